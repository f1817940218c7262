// The module's entry against the stand-in backend on the test's session bus: a section opened
// listen-only from the dictation settings panel shows on the desktop's media controls (MPRIS2) with
// its current word, and the controls' next and pause move the practice on and pause it.
#include "app_end_to_end.h"

#include "mpris_client.h"
#include "pages/dictation/page/dictation_page_scope.h"

namespace corvanta {
namespace {

class ListeningMediaControlsEndToEnd : public AppEndToEnd {
protected:
    // The demo book's first section, switched to listen-only in the settings panel it opens
    // with, and started there.
    void openListenOnlyAndPlay() {
        ASSERT_NO_FATAL_FAILURE(enterSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280, 0));
        ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("listen")));
        ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-listening-play-pause")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-listening-view")); }));
    }

    DictationPageScope* shownScope() const {
        QQuickItem* page = shownOne(QStringLiteral("dictation-page"));
        return page ? page->property("scope").value<DictationPageScope*>() : nullptr;
    }

    QString currentWord() const {
        const DictationState* s = state();
        return s->wordList().value(s->currentIndex).word.trimmed();
    }

    test::MprisClient client;
};

// GIVEN the demo account WHEN it opens a section, picks listen-only and starts it
// THEN a desktop client finds "org.mpris.MediaPlayer2.corvanta" playing with the current word
// as the title, the section's length and a position; its Next moves the practice to the next
// word (the title follows) and its Pause pauses the practice.
TEST_F(ListeningMediaControlsEndToEnd, listenOnlyPracticeShowsOnTheMediaControlsAndFollowsThem) {
    ASSERT_TRUE(client.connected()) << "the tests run on a session bus";
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    EXPECT_EQ(client.ownPlayerName(), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(openListenOnlyAndPlay());

    std::optional<QString> name;
    ASSERT_TRUE(waitFor([&] { return (name = client.ownPlayerName()).has_value(); }, 30000));
    EXPECT_TRUE(name->startsWith(QStringLiteral("org.mpris.MediaPlayer2.corvanta")));
    ASSERT_TRUE(waitFor([&] {
        return client.property(*name, QStringLiteral("PlaybackStatus")).toString() ==
               QStringLiteral("Playing");
    }, 30000));
    ASSERT_TRUE(waitFor([&] {
        return client.metadata(*name).value(QStringLiteral("xesam:title")).toString() ==
               currentWord();
    }, 30000)) << currentWord().toStdString();
    EXPECT_GT(client.metadata(*name).value(QStringLiteral("mpris:length")).toLongLong(), 0);
    EXPECT_EQ(client.property(*name, QStringLiteral("Identity"),
                              QStringLiteral("org.mpris.MediaPlayer2"))
                  .toString(),
              QStringLiteral("Corvanta"));
    screenshot(QStringLiteral("listening_media_controls_e2e_playing_1280.png"));

    // Next from the desktop: the practice moves on, and the controls show the new word.
    const int before = state()->currentIndex;
    const qlonglong positionBefore = client.property(*name, QStringLiteral("Position")).toLongLong();
    ASSERT_TRUE(client.player(*name, QStringLiteral("Next")));
    ASSERT_TRUE(waitFor([&] { return state()->currentIndex == before + 1; }, 30000))
        << state()->currentIndex;
    ASSERT_TRUE(waitFor([&] {
        return client.metadata(*name).value(QStringLiteral("xesam:title")).toString() ==
               currentWord();
    }, 30000)) << currentWord().toStdString();
    EXPECT_GT(client.property(*name, QStringLiteral("Position")).toLongLong(), positionBefore);

    // Pause from the desktop: the practice flow pauses and the controls say so.
    ASSERT_TRUE(client.player(*name, QStringLiteral("Pause")));
    ASSERT_TRUE(waitFor([&] { return state()->isPracticeFlowPaused(); }, 10000));
    ASSERT_TRUE(waitFor([&] {
        return client.property(*name, QStringLiteral("PlaybackStatus")).toString() ==
               QStringLiteral("Paused");
    }, 10000));
    const int pausedAt = state()->currentIndex;
    screenshot(QStringLiteral("listening_media_controls_e2e_paused_1280.png"));
    testing::waitForFrame(*window, 100);
    EXPECT_EQ(state()->currentIndex, pausedAt);

    // Leaving the page takes the player off the bus.
    click(QStringLiteral("dictation-back-button"));
    ASSERT_TRUE(waitFor([&] { return location() != QStringLiteral("/dictation"); }, 30000));
    EXPECT_TRUE(waitFor([&] { return !client.ownPlayerName().has_value(); }, 30000));
}

}  // namespace
}  // namespace corvanta
