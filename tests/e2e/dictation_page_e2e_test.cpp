// The module's entry against the stand-in backend on the offscreen platform: the demo account
// opens a demo section through the launcher, hears it, types every answer, sees the completion
// dialog and goes back to the shell, in the wide and the narrow layout.
#include "app_end_to_end.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/navigation/dictation_launcher.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "router/dictation_route_request_store.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class DictationPageEndToEnd : public AppEndToEnd {
protected:
    DictationPageScope* scope() const {
        QQuickItem* page = item(QStringLiteral("dictation-page"));
        return page ? page->property("scope").value<DictationPageScope*>() : nullptr;
    }
    DictationState* state() const {
        DictationPageScope* current = scope();
        return current ? current->state() : nullptr;
    }

    // Types the answer into the focus surface's field and submits it with Enter. An Enter within
    // 200 ms of the last accepted submit is dropped by the session's throttle, so Enter is
    // pressed again until the session has taken the answer.
    void answer(const QString& text, const std::function<bool()>& taken) {
        QQuickItem* box = item(QStringLiteral("focusModeInput"));
        ASSERT_TRUE(box);
        QQuickItem* editor = testing::findItem(box, QStringLiteral("double-layer-editor"));
        ASSERT_TRUE(editor);
        editor->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return editor->hasActiveFocus(); }));
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            if (waitFor(taken, 300)) {
                return;
            }
        }
        FAIL() << "the answer " << text.toStdString() << " was not taken";
    }

    // Opens a demo section through the launcher at `width`, plays it, types every word and
    // finishes; then closes the dialog and goes back.
    void practiseSection(int width, int testIndex) {
        const QString tag = QString::number(width);
        window->resize(width, 800);
        const QString home = location();

        auto* launcher = new DictationLauncher(window->contentItem());
        launcher->open(
            QString::fromLatin1(kBook), QStringLiteral("Everyday English Words"),
            {{QStringLiteral("chapterIndex"), 0}, {QStringLiteral("testIndex"), testIndex}});
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
        ASSERT_TRUE(scope()->loadError().isEmpty()) << scope()->loadError().toStdString();
        const QList<WordData> words = state()->wordList();
        ASSERT_EQ(words.size(), 10);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("focusModeInput")); }));
        screenshot(QStringLiteral("dictation_page_e2e_page_%1.png").arg(tag));
        // The play button resumes the practice flow. The word audio itself does not reach the
        // stand-in yet (the playback's sources for words without audio), so its playing is not
        // awaited here.
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-bottom-play-button")); }));
        ASSERT_TRUE(state()->isPracticeFlowPaused());
        click(QStringLiteral("dictation-bottom-play-button"));
        EXPECT_TRUE(waitFor([&] { return !state()->isPracticeFlowPaused(); }, 10000));

        for (int i = 0; i < words.size(); ++i) {
            ASSERT_TRUE(waitFor([&] { return state()->currentIndex == i; }, 30000))
                << "at " << i << " now " << state()->currentIndex;
            const bool last = i + 1 == words.size();
            ASSERT_NO_FATAL_FAILURE(answer(words.at(i).word, [&] {
                return last ? state()->modeState->sectionCompleted : state()->currentIndex > i;
            }));
        }
        ASSERT_TRUE(waitFor(
            [&] {
                return shown(QStringLiteral("dictation-completion-dialog")) ||
                       item(QStringLiteral("dictation-completion-retry"));
            },
            60000));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-completion-retry")); }));
        screenshot(QStringLiteral("dictation_page_e2e_dialog_%1.png").arg(tag));
        click(QStringLiteral("dictation-completion-close"));
        ASSERT_TRUE(waitFor([&] { return !item(QStringLiteral("dictation-completion-retry")); }));

        // Back leaves through the session's exit; the session is freed once it has closed.
        const QPointer<QObject> session = scope()->sessionObject();
        click(QStringLiteral("dictation-back-button"));
        ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
        EXPECT_EQ(location(), home);
        EXPECT_TRUE(waitFor([&] { return !DictationRouteRequestStore::instance().current(); }));
        EXPECT_FALSE(item(QStringLiteral("dictation-page")));
        EXPECT_TRUE(waitFor([&] { return session.isNull(); }, 30000));
    }
};

// GIVEN the demo account WHEN it opens a demo section through the launcher, plays it, types
// every word and finishes THEN the completion dialog shows, and back returns to the shell with
// no stored request left; on a wide window, then on a narrow one. One sign-in serves both: the
// stand-in mails a second login code to no line the fixture reads.
TEST_F(DictationPageEndToEnd, practiseASectionToTheCompletionDialogAndBack) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(practiseSection(1280, 0));
    ASSERT_NO_FATAL_FAILURE(practiseSection(800, 1));
}

}  // namespace
}  // namespace corvanta
