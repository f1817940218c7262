#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "qml_test_helpers.h"
#include "services/storage/app_preferences.h"
#include "task_outcome.h"
#include "theme/app_theme_builder.h"
#include "theme_controller.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::findItem;

// Each view of the hub, the settings and the theme in a window, without a session: it loads
// without a QML warning and shows its parts.
class ProfileViewsTest : public ::testing::TestWithParam<std::tuple<const char*, int, const char*>> {
protected:
    void SetUp() override {
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        AppThemeBuilder::attach(ThemeController::instance());
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_warnings = std::make_unique<testing::QmlWarningCollector>(&m_engine);
    }
    void TearDown() override {
        m_object.reset();
        EXPECT_TRUE(m_warnings->warnings().isEmpty())
            << m_warnings->warnings().join('\n').toStdString();
    }

    QQmlEngine m_engine;
    std::unique_ptr<testing::QmlWarningCollector> m_warnings;
    std::unique_ptr<QObject> m_object;
};

TEST_P(ProfileViewsTest, loadsAndShowsItsParts) {
    const auto [view, width, part] = GetParam();
    const QByteArray source = QStringLiteral(R"(
import QtQuick
import Corvanta.Profile
Window {
    width: %1
    height: 760
    visible: true
    %2 { anchors.fill: parent }
}
)")
                                  .arg(width)
                                  .arg(QString::fromLatin1(view))
                                  .toUtf8();
    m_object = testing::createQmlObjectFromSource(m_engine, source);
    ASSERT_TRUE(m_object);
    auto* window = qobject_cast<QQuickWindow*>(m_object.get());
    ASSERT_TRUE(window);
    ASSERT_TRUE(testing::waitForFrame(*window));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* shown = findItem(window->contentItem(), QString::fromLatin1(part));
        return shown && shown->isVisible();
    }, 10000)) << view << " " << part;
    testing::saveScreenshot(*window, QStringLiteral("profile_view_%1_%2.png")
                                         .arg(QString::fromLatin1(view).toLower())
                                         .arg(width),
                            100);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ProfileViewsTest,
    ::testing::Values(
        // Narrow: the menu alone (the wide hub shows in the end-to-end case).
        std::make_tuple("ProfilePage", 600, "profile-menu-about-agreements"),
        std::make_tuple("SettingsPage", 900, "daily-task-reminder-time"),
        std::make_tuple("LanguageSettingsPage", 900, "language-selected-indicator"),
        std::make_tuple("ProfileConfigurationView", 700, "tessera-theme-color-7"),
        std::make_tuple("CacheManagementPage", 700, "audio-cache-size"),
        std::make_tuple("MyAccountContent", 700, "settings-delete-account-entry"),
        std::make_tuple("AboutAgreementsContent", 700, "about-row-version-info"),
        std::make_tuple("OpenSourceLicensesPage", 700, "open-source-license-1")));

}  // namespace
}  // namespace corvanta
