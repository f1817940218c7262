/*
 * Loads profile views by name in a window and checks that named parts appear, that clicks change
 * what is shown and that no QML warning is raised. showInWindow wraps the view in a small QML
 * document and the fixture keeps the resulting window; the tests then poll for items by name,
 * since a part may turn visible later than the first frame. One parameterised test covers views
 * that need no interaction, and two more click through the licence list and the hub. TearDown
 * turns collected warnings into a failure, so a test can still fail after its body has passed.
 */
#include "chinese_texts.h"
#include "l10n/uii18n.h"
#include "memory_preference_store.h"
#include "profile_page_state.h"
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

// Views of the hub, the settings and the theme in a window, without a session: they load
// without a QML warning.
class ProfileViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        AppThemeBuilder::attach(ThemeController::instance());
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // The collector is attached before a view is created, so warnings raised while the view
        // loads are counted too.
        m_warnings = std::make_unique<testing::QmlWarningCollector>(&m_engine);
    }
    void TearDown() override {
        // The window is destroyed before the warnings are read, so that warnings raised during its
        // destruction also fail the test.
        m_object.reset();
        EXPECT_TRUE(m_warnings->warnings().isEmpty())
            << m_warnings->warnings().join('\n').toStdString();
    }

    // Each arg() call fills the lowest marker left, so the width must come before the view:
    // "ProfilePage" with 600 gives "width: 600" and "ProfilePage { anchors.fill: parent }".
    // Returns null if the root object is no window. The window belongs to m_object, so the pointer
    // holds until the next call or TearDown.
    QQuickWindow* showInWindow(const QString& view, int width) {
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
                                      .arg(view)
                                      .toUtf8();
        m_object = testing::createQmlObjectFromSource(m_engine, source);
        auto* window = qobject_cast<QQuickWindow*>(m_object.get());
        if (window) {
            // EXPECT is used because the fatal ASSERT macros cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(testing::waitForFrame(*window));
        }
        return window;
    }
    // Gives null for a missing item and for a hidden one alike, so a caller can poll on it or
    // check that something is gone either way.
    QQuickItem* shown(QQuickWindow* window, const QString& name) const {
        QQuickItem* found = findItem(window->contentItem(), name);
        return found && found->isVisible() ? found : nullptr;
    }

    // Members are destroyed in reverse order: the object and the collector must stay declared
    // after the engine they depend on.
    QQmlEngine m_engine;
    std::unique_ptr<testing::QmlWarningCollector> m_warnings;
    std::unique_ptr<QObject> m_object;
};

// Each view shows its parts.
class ProfileViewsTest
    : public ProfileViewFixture,
      public ::testing::WithParamInterface<std::tuple<const char*, int, const char*>> {};

TEST_P(ProfileViewsTest, loadsAndShowsItsParts) {
    const auto [view, width, part] = GetParam();
    QQuickWindow* window = showInWindow(QString::fromLatin1(view), width);
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* shown = findItem(window->contentItem(), QString::fromLatin1(part));
        return shown && shown->isVisible();
    }, 10000)) << view << " " << part;
    // The name is built from view and width, so "ProfilePage" at 600 is saved as
    // profile_view_profilepage_600.png. Two rows with the same view and width would share one
    // name.
    testing::saveScreenshot(*window, QStringLiteral("profile_view_%1_%2.png")
                                         .arg(QString::fromLatin1(view).toLower())
                                         .arg(width),
                            100);
}

// Each row holds a view, a window width and the item to wait for. The view is pasted into the QML
// source as a type name, so it must be a type the two imports there provide.
INSTANTIATE_TEST_SUITE_P(
    Views, ProfileViewsTest,
    ::testing::Values(
        // Narrow: the menu alone (the wide hub shows in the end-to-end case).
        std::make_tuple("ProfilePage", 600, "profile-menu-about-agreements"),
        std::make_tuple("SettingsPage", 900, "daily-task-reminder-time"),
        std::make_tuple("LanguageSettingsPage", 900, "language-selected-indicator"),
        std::make_tuple("ProfileConfigurationView", 700, "tessera-theme-color-7"),
        std::make_tuple("CacheManagementPage", 700, "audio-cache-size"),
        std::make_tuple("NotificationManagementPage", 700, "word-card-notification-test"),
        std::make_tuple("MyAccountContent", 700, "settings-delete-account-entry"),
        std::make_tuple("AboutAgreementsContent", 700, "about-row-version-info"),
        std::make_tuple("OpenSourceLicensesPage", 700, "open-source-license-1")));

// GIVEN the licence list WHEN a component is tapped THEN its licence text shows under its name,
// and the back button brings the list back.
TEST_F(ProfileViewFixture, aTappedComponentShowsItsLicenceText) {
    QQuickWindow* window = showInWindow(QStringLiteral("OpenSourceLicensesPage"), 700);
    ASSERT_TRUE(window);
    QQuickItem* row = nullptr;
    // The lambda assigns the pointer and returns it as the condition, so once the wait succeeds
    // row is the visible item.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (row = shown(window, QStringLiteral("open-source-license-0"))); }, 10000));
    testing::clickCentre(window, row);
    QQuickItem* text = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (text = shown(window, QStringLiteral("open-source-license-text"))); }, 5000));
    // An item without a count property yields an invalid variant, which toInt() turns into 0, so
    // that fails here as well.
    EXPECT_GT(text->property("count").toInt(), 0);
    EXPECT_FALSE(shown(window, QStringLiteral("open-source-licenses-list")));
    testing::saveScreenshot(*window, QStringLiteral("profile_view_open_source_license_text.png"), 100);
    testing::clickCentre(window, shown(window, QStringLiteral("open-source-licenses-back")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown(window, QStringLiteral("open-source-licenses-list")); }, 5000));
}

// GIVEN the wide hub WHEN its notification entry is clicked THEN the notification page shows
// framed beside the menu; switching the word-card notification off closes and disables its time
// row.
TEST_F(ProfileViewFixture, theHubShowsTheNotificationPageFromItsEntry) {
    // 1000 is above the 700 at which the hub turns wide, so the entry selects a page beside the
    // menu instead of pushing one.
    QQuickWindow* window = showInWindow(QStringLiteral("ProfilePage"), 1000);
    ASSERT_TRUE(window);
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (entry = shown(window, QStringLiteral("profile-menu-notification-management")));
        },
        5000));
    testing::clickCentre(window, entry);
    // This wait covers the loading of the page; the frame, page and time row below are looked up
    // once, so they must be visible by the time the switch is.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown(window, QStringLiteral("word-card-notification-switch")); }, 10000));
    EXPECT_TRUE(shown(window, QStringLiteral("profile-secondary-page-frame")));
    EXPECT_TRUE(shown(window, QStringLiteral("notification-management-page")));
    QQuickItem* timeRow = shown(window, QStringLiteral("word-card-notification-time"));
    ASSERT_TRUE(timeRow);
    EXPECT_TRUE(timeRow->property("enabledTile").toBool());
    testing::saveScreenshot(*window,
                            QStringLiteral("profile_view_notification_management_1000.png"), 100);

    testing::clickCentre(window, shown(window, QStringLiteral("word-card-notification-switch")));
    // The same row pointer is read before and after the click: the row has to be disabled in
    // place, not rebuilt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timeRow->property("enabledTile").toBool(); }, 5000));
    // The search starts at the row, so a match elsewhere in the window does not count.
    EXPECT_EQ(findItem(timeRow, QStringLiteral("word-card-notification-time-value"))
                  ->property("text")
                  .toString(),
              UiI18n::tr(QStringLiteral("common.been.closed")));
}

}  // namespace
}  // namespace corvanta
