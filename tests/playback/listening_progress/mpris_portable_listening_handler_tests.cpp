#include <gtest/gtest.h>

#include <QDBusObjectPath>

#include <chrono>
#include <memory>

#include "mpris_client.h"
#include "services/portable_listening/mpris_portable_listening_handler.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

WordData givenWord(const QString& text, const QString& phonetic, const QString& meaning) {
    WordData word;
    word.word = text;
    word.phonetic = phonetic;
    word.transStr = meaning;
    return word;
}

class MprisPortableListeningHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MprisPortableListeningHandler::sessionBusAvailable()) {
            GTEST_SKIP() << "no session bus";
        }
        m_parameters.repetitions = 1;
        m_parameters.repetitionInterval = seconds(2);
        MprisListeningInputs inputs;
        inputs.now = [this] { return m_now; };
        m_handler = std::make_shared<MprisPortableListeningHandler>(std::move(inputs));
        m_words = {givenWord("apple", "/ˈæpəl/", "苹果"), givenWord("pear", "", "梨"),
                   givenWord("plum", "", "")};
        ASSERT_TRUE(m_handler->activate(m_words, m_parameters, 0));
        PortableListeningControls controls;
        controls.onNext = [this] { m_calls << "next"; };
        controls.onPrevious = [this] { m_calls << "previous"; };
        controls.onPause = [this] { m_calls << "pause"; };
        controls.onPlay = [this] { m_calls << "play"; };
        controls.onStop = [this] { m_calls << "stop"; };
        controls.onSeek = [this](int index, qint64 ms) {
            m_calls << QStringLiteral("seek %1 %2").arg(index).arg(ms);
        };
        m_handler->configureControls(std::move(controls));
        m_name = m_handler->busName();
    }

    qlonglong positionOnTheBus() {
        return m_client.property(m_name, QStringLiteral("Position")).toLongLong();
    }

    std::chrono::steady_clock::time_point m_now{};
    PortableListeningPlaybackParameters m_parameters;
    QList<WordData> m_words;
    std::shared_ptr<MprisPortableListeningHandler> m_handler;
    QString m_name;
    QStringList m_calls;
    test::MprisClient m_client;
};

TEST_F(MprisPortableListeningHandlerTest, TheSectionIsOneTrackTitledWithTheCurrentWord) {
    // THEN a client finds the player under the corvanta name with the first word
    EXPECT_TRUE(m_name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.corvanta")));
    EXPECT_EQ(m_client.ownPlayerName(), m_name);
    QVariantMap metadata = m_client.metadata(m_name);
    EXPECT_EQ(metadata.value("xesam:title").toString(), QStringLiteral("apple"));
    EXPECT_EQ(m_client.artist(m_name), QStringList{QStringLiteral("/ˈæpəl/  苹果")});
    // Three words of 1 s (not yet known) and their 2 s waits.
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), 9'000'000);
    EXPECT_EQ(m_client.property(m_name, "PlaybackStatus").toString(), QStringLiteral("Paused"));

    // WHEN the practice plays the second word's audio for half a second
    EXPECT_TRUE(test::awaitOutcome(m_handler->publishLogicalPlaybackState(true)).value);
    m_handler->publishCurrentWordIndex(1, std::nullopt);
    m_handler->publishPlaybackPhase(false, 1, 1);
    m_handler->publishAudioSourceReady();
    m_now += std::chrono::milliseconds(500);
    // THEN the track shows it, playing, at its cumulative position
    EXPECT_EQ(m_client.property(m_name, "PlaybackStatus").toString(), QStringLiteral("Playing"));
    EXPECT_EQ(m_client.metadata(m_name).value("xesam:title").toString(), QStringLiteral("pear"));
    // A blank phonetic leaves the meaning alone.
    EXPECT_EQ(m_client.artist(m_name), QStringList{QStringLiteral("梨")});
    EXPECT_EQ(positionOnTheBus(), 3'500'000);
    // AND a word with neither keeps the subtitle it had
    m_handler->publishCurrentWordIndex(2, std::nullopt);
    EXPECT_EQ(m_client.artist(m_name), QStringList{QStringLiteral("梨")});
    EXPECT_EQ(positionOnTheBus(), 6'000'000);
    // AND going back to the first word jumps the position back to its start
    m_handler->publishCurrentWordIndex(0, std::nullopt);
    EXPECT_EQ(positionOnTheBus(), 0);
}

TEST_F(MprisPortableListeningHandlerTest, TheControlsRunThePracticeCallbacks) {
    EXPECT_TRUE(test::awaitOutcome(m_handler->publishLogicalPlaybackState(true)).value);
    // WHEN the desktop sends next, play-pause (while playing), previous and stop
    EXPECT_TRUE(m_client.player(m_name, "Next"));
    EXPECT_TRUE(m_client.player(m_name, "PlayPause"));
    EXPECT_TRUE(m_client.player(m_name, "Previous"));
    EXPECT_TRUE(m_client.player(m_name, "Stop"));
    EXPECT_TRUE(test::awaitOutcome(m_handler->publishLogicalPlaybackState(false)).value);
    EXPECT_TRUE(m_client.player(m_name, "PlayPause"));
    // AND seeks into the second word's audio and past the first word's wait
    m_handler->recordWordDuration(0, 2000);
    EXPECT_TRUE(m_client.player(m_name, "SetPosition",
                                {QVariant::fromValue(QDBusObjectPath("/org/corvanta/listening/track")),
                                 qlonglong(4'300'000)}));
    EXPECT_TRUE(m_client.player(m_name, "Seek", {qlonglong(3'000'000)}));
    // A stale track's position is ignored.
    EXPECT_TRUE(m_client.player(m_name, "SetPosition",
                                {QVariant::fromValue(QDBusObjectPath("/other")), qlonglong(0)}));
    // THEN each reached its callback, the seeks as word and position in its audio
    EXPECT_EQ(m_calls, (QStringList{"next", "pause", "previous", "stop", "play", "seek 1 300",
                                    "seek 0 2000"}));
}

TEST_F(MprisPortableListeningHandlerTest, LoadingShowsItsLabelAndPercentageThenTheWordAgain) {
    m_handler->publishProcessingStatus(QStringLiteral("  加载音频 3/20 "), 0.456);
    EXPECT_EQ(m_client.metadata(m_name).value("xesam:title").toString(), QStringLiteral("加载音频"));
    EXPECT_EQ(m_client.artist(m_name), QStringList{QStringLiteral("3/20 · 46%")});
    m_handler->clearProcessingStatus();
    EXPECT_EQ(m_client.metadata(m_name).value("xesam:title").toString(), QStringLiteral("apple"));
}

TEST_F(MprisPortableListeningHandlerTest, DeactivatingLeavesTheBus) {
    EXPECT_TRUE(test::awaitOutcome(m_handler->deactivate()).value);
    EXPECT_FALSE(m_handler->isActive());
    EXPECT_EQ(m_client.ownPlayerName(), std::nullopt);
    // Requests that still arrive change nothing.
    m_handler->requestNext();
    EXPECT_TRUE(m_calls.isEmpty());
}

struct ProcessingCase {
    const char* text;
    std::optional<double> progress;
    const char* title;
    const char* artist;
};

TEST(MprisProcessingStatus, LabelCountAndPercentage) {
    const ProcessingCase cases[] = {
        {"加载 3/20", 0.456, "加载", "3/20 · 46%"},
        {"正在准备", 0.5, "正在准备", "50%"},
        {"正在准备 12/40", std::nullopt, "正在准备", "12/40"},
        {"x 1/2", 1.7, "x", "1/2 · 100%"},
    };
    for (const ProcessingCase& c : cases) {
        const auto [title, artist] = MprisPortableListeningHandler::processingTitleAndArtist(
            QString::fromUtf8(c.text), c.progress);
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(artist, QString::fromUtf8(c.artist)) << c.text;
    }
}

}  // namespace
}  // namespace corvanta
