// The real Qt Quick file dialogs open over the host window, and a closed dialog answers "".
#include "services/backup/quick_file_dialogs.h"

#include "l10n/uii18n.h"
#include "services/storage/app_directories.h"

#include "qml_test_helpers.h"
#include "task_outcome.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// Opens the dialogs over a host item in a real window under a temporary application root. Each
// test hands its chooser task to showAndReject, which waits for the dialog, records its buttons
// and closes it.
class QuickFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(m_root.isValid());
        AppDirectories::setRootOverride(m_root.path());
        m_engine = std::make_unique<QQmlEngine>();
        m_window = testing::createQmlObjectFromSource(
            *m_engine, "import QtQuick\nimport QtQuick.Window\n"
                       "Window { width: 900; height: 640; visible: true; color: \"white\"\n"
                       "  Item { objectName: \"host\"; anchors.fill: parent } }\n");
        auto* window = qobject_cast<QQuickWindow*>(m_window.get());
        ASSERT_NE(window, nullptr);
        QuickFileDialogs::setHost(testing::findItem(window->contentItem(), QStringLiteral("host")));
    }
    void TearDown() override {
        // The host item belongs to the window, so the static pointer to it is cleared first. The
        // window then goes before the engine that its QML objects depend on.
        QuickFileDialogs::setHost(nullptr);
        m_window.reset();
        m_engine.reset();
        AppDirectories::setRootOverride(std::nullopt);
    }

    QQuickWindow* window() { return qobject_cast<QQuickWindow*>(m_window.get()); }

    // The labels of the buttons shown on the window, the dialog's among them.
    static void collectButtonLabels(QQuickItem* item, QStringList& labels) {
        // An item that is not visible hides its children too, so the whole branch can be skipped.
        if (!item || !item->isVisible()) {
            return;
        }
        // Matched by class name, which also covers derived buttons and needs no private Qt header.
        if (item->inherits("QQuickAbstractButton")) {
            labels.append(item->property("text").toString());
        }
        for (QQuickItem* child : item->childItems()) {
            collectButtonLabels(child, labels);
        }
    }

    // Shows the dialog, saves what the window looks like, then closes it without a choice.
    QString showAndReject(QCoro::Task<QString> task, const QString& screenshot) {
        // Differs from the empty answer of a closed dialog, so a task that has not answered cannot
        // pass for a rejected one.
        QString answer = QStringLiteral("unset");
        bool done = false;
        // The lambda captures nothing and takes its state as parameters, because parameters are
        // kept in the coroutine frame while captures would vanish with the temporary lambda at the
        // first suspension.
        [](QCoro::Task<QString> inner, QString* out, bool* finished) -> QCoro::Task<> {
            *out = co_await std::move(inner);
            *finished = true;
        }(std::move(task), &answer, &done);
        // The dialog may exist before it is shown, so both are awaited; qWaitFor keeps the event
        // loop running meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([] { return QuickFileDialogs::openDialog() != nullptr &&
                                                QuickFileDialogs::openDialog()->property("visible").toBool(); },
                                    5000));
        testing::saveScreenshot(*window(), screenshot, 300);
        // The labels are gathered while the dialog is open, since hidden buttons are skipped once
        // it has closed.
        shownButtons.clear();
        collectButtonLabels(window()->contentItem(), shownButtons);
        QMetaObject::invokeMethod(QuickFileDialogs::openDialog(), "reject");
        // The answer arrives through the coroutine, so it may be read only after done is set.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        return answer;
    }

    QStringList shownButtons;
    QTemporaryDir m_root;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_window;
};

TEST_F(QuickFileDialogsTest, theSaveDialogOpensWithItsTitleAndARejectAnswersNothing) {
    QuickFileDialogs dialogs;
    const QString answer = showAndReject(
        dialogs.chooseSaveFile(QStringLiteral("保存文件"), QStringLiteral("水果-第一章-小节.json")),
        QStringLiteral("quick_save_dialog.png"));
    EXPECT_EQ(answer, QString());
    // Its buttons say what they do: save, not open.
    EXPECT_TRUE(shownButtons.contains(UiI18n::tr(QStringLiteral("common.save"))))
        << shownButtons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownButtons.contains(UiI18n::tr(QStringLiteral("common.cancel"))));
    EXPECT_FALSE(shownButtons.contains(QStringLiteral("Open")));
}

TEST_F(QuickFileDialogsTest, theOpenDialogOpensForJsonFiles) {
    QuickFileDialogs dialogs;
    // An empty title is passed along with a name filter in Qt's form, a label followed by its
    // pattern in brackets.
    const QString answer = showAndReject(
        dialogs.chooseOpenFile(QString(), {QStringLiteral("JSON (*.json)")}),
        QStringLiteral("quick_open_dialog.png"));
    EXPECT_EQ(answer, QString());
}

TEST(QuickFileDialogsWithoutHost, throwSoThatCallersFallBack) {
    // The host is static, so it is cleared here rather than relying on which test ran before.
    // Without a host the chooser must fail with an error, because an empty answer would look like
    // a dialog the user had closed.
    QuickFileDialogs::setHost(nullptr);
    QuickFileDialogs dialogs;
    EXPECT_TRUE(awaitOutcome(dialogs.chooseSaveFile(QString(), QStringLiteral("a.json"))).error);
}

}  // namespace
}  // namespace corvanta
