/*
 * Opens the real ClassmateNotesPanel QML component in a window and works it with simulated clicks,
 * with a GatedNotesApi answering in place of the server. A test first puts its account into the
 * root context as givenUser, then opens the window, which binds to that name. The panel's state
 * gets its api from the factory set in SetUp, and the fixture keeps a pointer to that api so that
 * a test can read the recorded calls, hold an answer and release it. Screen changes are awaited by
 * polling with a time limit, because they arrive through the event loop.
 */
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "chinese_texts.h"
#include "gated_notes_api.h"
#include "pages/learning_notes/classmates/classmate_notes_panel_state.h"
#include "qml_test_helpers.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// The word is fixed to "apple", the same key SetUp stores its one note under, so a different word
// here would leave the panel with nothing to list. The name givenUser is resolved in the root
// context, so it has to be set before the window is opened.
QByteArray panelWindow() {
    return testing::overlayWindowSource(
        "Corvanta.LearningNotes",
        R"(ClassmateNotesPanel { anchors.fill: parent; user: givenUser; word: "apple" })",
        QSize(420, 640));
}

class ClassmateNotesPanelView : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp and GoogleTest then skips the test body, so no test
        // compares Chinese wording without its texts.
        ASSERT_FALSE(test::awaitOutcome(test::loadChineseTexts()).error);
        engine.addImportPath(QStringLiteral("qrc:/"));
        ClassmateNotesPanelState::setApiFactory([this] {
            auto api = std::make_unique<testing::GatedNotesApi>();
            LearningNote shared;
            shared.id = QStringLiteral("1");
            shared.userEmail = QStringLiteral("lin@example.com");
            // The entities decode to literal angle brackets, so the first paragraph reads as a
            // script tag without being one. The second carries a real bold tag that has to vanish
            // from the shown text.
            shared.html = QStringLiteral("<p>&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;</p>"
                                         "<p><b>apple</b> 苹果</p>");
            shared.thumbsCount = 2;
            shared.noteCharNumber = 35;
            shared.updatedTime = QStringLiteral("2026-12-01 09:30:00");
            api->classmateNotes[QStringLiteral("apple")] = {shared};
            // Ownership leaves with the return value, so this pointer is good only while the
            // receiver keeps the api. Another call of the factory would make it point to the newer
            // one.
            client = api.get();
            return api;
        });
    }
    void TearDown() override {
        // The window closes while the factory is still set. The factory is then cleared because
        // its lambda captures this fixture, which is about to be destroyed.
        view.close();
        ClassmateNotesPanelState::setApiFactory({});
    }

    testing::GatedNotesApi* client = nullptr;
    // Declared before the view, so that the view is destroyed first and never outlives its engine.
    QQmlEngine engine;
    testing::QmlSourceWindow view;
};

TEST_F(ClassmateNotesPanelView, showsASharedNoteAsPlainTextAndCountsAThumbsUp) {
    // GIVEN an account that shares and a classmate's note whose text looks like markup
    LoginUser user;
    user.email = QStringLiteral("view-sharing@example.com");
    user.shareNote = QStringLiteral("1");
    engine.rootContext()->setContextProperty(QStringLiteral("givenUser"), QVariant::fromValue(user));
    // Created before the window opens, so that warnings raised while the QML loads are collected
    // too.
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, panelWindow(), 420, QStringLiteral("classmate-note-card-0"), 640));
    // THEN the author and the text show as they are, nothing of it run or drawn as markup
    EXPECT_EQ(view.text(QStringLiteral("classmate-note-author-0")), QStringLiteral("lin@example.com"));
    // Two paragraphs become two lines: the entities turn into visible characters, the paragraph
    // break into a newline, and the bold tag is dropped around "apple".
    EXPECT_EQ(view.text(QStringLiteral("classmate-note-text-0")),
              QStringLiteral("</script><script>alert(1)</script>\napple 苹果"));
    // WHEN the learner gives a thumbs-up
    testing::clickCentre(view.window(), view.item(QStringLiteral("classmate-note-like-0")));
    // THEN the count shows it at once and the call names the note
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.text(QStringLiteral("classmate-note-thumbs-0")) == QLatin1String("3"); },
        3000));
    // The call reads note id 1, then 0 for a thumbs-up, then the change to the count, here 1,
    // which takes the shown 2 to 3.
    EXPECT_TRUE(client->calls.contains(QStringLiteral("operate:1:0:1")));
    testing::saveScreenshot(*view.window(), QStringLiteral("classmate_notes_panel.png"), 100);
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST_F(ClassmateNotesPanelView, offersSharingWithTheWordWhenTheAccountDoesNotShare) {
    // shareNote stays unset, which the panel has to treat like an account that does not share.
    LoginUser user;
    user.email = QStringLiteral("view-private@example.com");
    engine.rootContext()->setContextProperty(QStringLiteral("givenUser"), QVariant::fromValue(user));
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, panelWindow(), 420, QStringLiteral("classmate-notes-enable-sharing"), 640))
        << warnings.warnings().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(client->calls.isEmpty());
    EXPECT_TRUE(testing::visibleTexts(*view.window()).join('\n').contains(QStringLiteral("apple")));
    testing::clickCentre(view.window(), view.item(QStringLiteral("classmate-notes-enable-sharing")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("classmate-note-card-0")); }, 3000));
    // The order matters: the switch goes out before the list is asked for, and nothing was sent
    // before the click.
    EXPECT_EQ(client->calls, QStringList({"share:1", "list:apple"}));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST_F(ClassmateNotesPanelView, aReportAsksFirstAndRemovesTheNoteOnceTheServerAccepted) {
    LoginUser user;
    user.email = QStringLiteral("view-reporter@example.com");
    user.shareNote = QStringLiteral("1");
    engine.rootContext()->setContextProperty(QStringLiteral("givenUser"), QVariant::fromValue(user));
    testing::QmlWarningCollector warnings(&engine);
    ASSERT_TRUE(view.open(engine, panelWindow(), 420, QStringLiteral("classmate-note-card-0"), 640));
    // WHEN the learner reports the note and cancels the dialog
    testing::clickCentre(view.window(), view.item(QStringLiteral("classmate-note-report-0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("app-confirm-cancel")); }, 3000));
    EXPECT_EQ(view.text(QStringLiteral("app-confirm-message")),
              QStringLiteral("举报提交后无法撤销，核实违规的账号将被封禁。确定举报吗？"));
    testing::clickCentre(view.window(), view.item(QStringLiteral("app-confirm-cancel")));
    // Waiting for the dialog to go means its answer has been handled before the absence of a call
    // is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.shown(QStringLiteral("app-confirm-cancel")); }, 3000));
    // THEN nothing is sent and the note stays
    EXPECT_FALSE(client->calls.join(' ').contains(QStringLiteral("operate:1:1")));
    EXPECT_TRUE(view.shown(QStringLiteral("classmate-note-card-0")));
    // WHEN the report is confirmed while the server has not answered yet
    client->held << QStringLiteral("operate");
    testing::clickCentre(view.window(), view.item(QStringLiteral("classmate-note-report-0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("app-confirm-confirm")); }, 3000));
    testing::clickCentre(view.window(), view.item(QStringLiteral("app-confirm-confirm")));
    // Once the call is parked at the gate, the request is known to be out. Without this wait the
    // card could still be showing merely because the click had not been handled yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->gates[QStringLiteral("operate")].parked() == 1; }, 3000));
    // THEN the note stays until the server accepts the report, then goes
    EXPECT_TRUE(client->calls.contains(QStringLiteral("operate:1:1:0")));
    EXPECT_TRUE(view.shown(QStringLiteral("classmate-note-card-0")));
    client->gates[QStringLiteral("operate")].release();
    // The list held a single note, so removing it leaves the panel in its empty view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown(QStringLiteral("classmate-notes-empty")); }, 3000));
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace corvanta
