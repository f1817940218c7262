/*
 * Drives the background music controller from start to dispose against fakes and checks what a
 * listener would notice: the enabled and loading flags, the error key, the saved choice and the
 * player's calls. A test seeds the preference store where it needs a saved choice, calls make(),
 * which builds the controller and waits for its preferences, and then acts through the controller.
 * A failed load shows in error() while the awaited task still completes normally. The fakes belong
 * to the fixture and the controller reaches them by pointer or callback, so it has to go before
 * them.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "fake_audio_service.h"
#include "memory_preference_store.h"
#include "no_frames.h"
#include "pages/dictation/playback/dictation_background_music_controller.h"
#include "recording_audio_player.h"
#include "services/utils/json_parse.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

using Controller = DictationBackgroundMusicController;

// A controller on a fake audio service (hosts "https://files.example"), a recording player, an
// in-memory preference store, an overlay without frames and a picker the test sets.
class BackgroundMusic : public ::testing::Test {
protected:
    void SetUp() override {
        overlay = std::make_unique<AppProcessingController>(std::make_shared<testing::NoFrames>(),
                                                            audio.timers.timers());
    }
    // The controller was given raw pointers to the audio service and the overlay and callbacks
    // into this fixture, so it is destroyed here while those still exist.
    void TearDown() override { music.reset(); }

    // Returns a controller whose saved choice is already settled. store() and persisted()
    // therefore have to run before this call if a test wants their data restored.
    Controller& make() {
        DictationBackgroundMusicInputs inputs;
        inputs.audio = audio.service.get();
        inputs.createPlayer = [this] {
            auto made = std::make_unique<testing::RecordingAudioPlayer>();
            // Ownership moves to the controller and the fixture keeps a bare pointer for its
            // assertions. It is null until the controller asks for a player and dangles once music
            // is reset.
            player = made.get();
            return made;
        };
        inputs.preferences = [this]() -> PreferenceStore& { return preferences; };
        inputs.processing = overlay.get();
        // Reads picked when the picker is called, not when the controller is built, so a test can
        // change the answer between two picks.
        inputs.pickFile = [this]() -> QCoro::Task<std::optional<PickedMusicFile>> {
            co_return picked;
        };
        inputs.audioHost = [] { return testing::kFakeAudioFileHost; };
        music = std::make_unique<Controller>(std::move(inputs));
        EXPECT_TRUE(test::awaitOutcome(music->preferencesReady()).value);
        return *music;
    }

    void store(const Json& object) {
        preferences.setString(Controller::kPreferenceKey, QString::fromStdString(object.dump()));
    }
    Json stored() const {
        return jsonParse(preferences.getString(Controller::kPreferenceKey).value_or(QString())
                             .toStdString());
    }
    // Derives the key with the controller's own function, so the bytes lie where the controller
    // will look for that same file when it restores the choice.
    QString persisted(const QByteArray& bytes) {
        const QString key = Controller::localCacheKeyFor(bytes);
        EXPECT_TRUE(test::awaitOutcome(audio.service->persistLocalAudio(key, bytes)).value);
        return key;
    }
    // The name is appended as it stands, so spaces must already be percent-encoded: rain on the
    // roof.mp3 is passed as rain%20on%20the%20roof.mp3.
    static QString trackUrl(const char* file) {
        return testing::kFakeAudioFileHost + QStringLiteral("/brimwell/bgm/") +
               QString::fromLatin1(file);
    }

    testing::FakeAudioService audio;
    MemoryPreferenceStore preferences;
    std::unique_ptr<AppProcessingController> overlay;
    std::optional<PickedMusicFile> picked;
    testing::RecordingAudioPlayer* player = nullptr;
    std::unique_ptr<Controller> music;
};

TEST_F(BackgroundMusic, StartsOffAtFullVolumeOnTheDefaultTrack) {
    Controller& c = make();
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(c.loading());
    EXPECT_DOUBLE_EQ(c.volume(), 1.0);
    EXPECT_EQ(c.selectedTrackId(), QStringLiteral("rain_on_roof"));
    EXPECT_EQ(c.selectionOptions(),
              QStringList({"rain_on_roof", "rain", "wind_and_rain"}));
    EXPECT_EQ(c.trackLabel(QStringLiteral("something")), QStringLiteral("something"));
    EXPECT_EQ(c.trackLabel(QStringLiteral("rain")),
              QStringLiteral("dictation.backgroundMusic.track.rain"));
    EXPECT_EQ(c.trackLabel(QStringLiteral("local")),
              QStringLiteral("dictation.backgroundMusic.local"));
    EXPECT_TRUE(c.error().isEmpty());
}

// One saved preference and what must survive it. With localInCache the test adds localCacheKey
// itself, because the key depends on the bytes it stores; a null localName skips the label check.
struct RestoreCase {
    const char* name;
    Json stored;
    bool localInCache;
    const char* selected;
    bool localOffered;
    const char* localName;
};

class RestoredChoice : public BackgroundMusic,
                       public ::testing::WithParamInterface<RestoreCase> {};

// The order matters: the file goes into the cache, its key into the saved object, and the
// controller is built last, since restoring checks the saved choice against the cache.
TEST_P(RestoredChoice, KeepsOnlyWhatStillHolds) {
    const RestoreCase& param = GetParam();
    Json object = param.stored;
    if (param.localInCache) {
        object["localCacheKey"] = persisted(testing::id3Bytes(200, 'm')).toStdString();
    }
    store(object);
    Controller& c = make();
    EXPECT_EQ(c.selectedTrackId(), QString::fromLatin1(param.selected));
    EXPECT_EQ(c.selectionOptions().contains(QStringLiteral("local")), param.localOffered);
    if (param.localName) {
        EXPECT_EQ(c.trackLabel(QStringLiteral("local")), QString::fromLatin1(param.localName));
    }
}

// A local choice needs its file in the cache, or the default track returns and local is no longer
// offered. A cached file stays on offer even when another track is selected. Names are trimmed, so
// "  walk.mp3 " reads walk.mp3 and " " becomes local.mp3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoredChoice,
    ::testing::Values(
        RestoreCase{"LocalFileLeftTheCache",
                    Json{{"selectedTrackId", "local"},
                         {"localCacheKey", "corvanta/background-music/local/gone"},
                         {"localMusicName", "walk.mp3"}},
                    false, "rain_on_roof", false, nullptr},
        RestoreCase{"LocalFileStillCached",
                    Json{{"selectedTrackId", "local"}, {"localMusicName", "  walk.mp3 "}}, true,
                    "local", true, "walk.mp3"},
        RestoreCase{"BlankNameFallsBack",
                    Json{{"selectedTrackId", "rain"}, {"localMusicName", " "}}, true, "rain",
                    true, "local.mp3"},
        RestoreCase{"UnknownTrackKeepsTheDefault", Json{{"selectedTrackId", "ocean"}}, false,
                    "rain_on_roof", false, nullptr},
        RestoreCase{"NotAnObject", Json::array({"rain"}), false, "rain_on_roof", false,
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Percentages are limited to 0 to 100 and kept as a fraction: 150 gives 1.0, -5 gives 0.0 and 40
// gives 0.4. The value set before the start is what the player starts with, and 70 during playback
// reaches the same player at once.
TEST_F(BackgroundMusic, VolumeIsClampedAndReachesAPlayingPlayer) {
    audio.network->answer(trackUrl("rain%20on%20the%20roof.mp3"), testing::FakeAudioService::mp3());
    Controller& c = make();
    c.setVolumePercent(150);
    EXPECT_DOUBLE_EQ(c.volume(), 1.0);
    c.setVolumePercent(-5);
    EXPECT_DOUBLE_EQ(c.volume(), 0.0);
    c.setVolumePercent(40);
    ASSERT_TRUE(test::awaitOutcome(c.applyEnabled(true)).value);
    ASSERT_TRUE(c.enabled()) << c.lastError().value_or(QString()).toStdString();
    EXPECT_FALSE(c.loading());
    EXPECT_DOUBLE_EQ(player->volume, 0.4);
    ASSERT_EVENTUALLY_EQ(player->plays, 1, 5000);
    c.setVolumePercent(70);
    EXPECT_DOUBLE_EQ(player->volume, 0.7);
    EXPECT_EQ(overlay->entryCount(), 0);
}

TEST_F(BackgroundMusic, SelectingATrackTurnsTheMusicOnAndIsRemembered) {
    audio.network->answer(trackUrl("rain.mp3"), testing::FakeAudioService::mp3());
    Controller& c = make();
    ASSERT_TRUE(test::awaitOutcome(c.applyTrack(QStringLiteral("rain"))).value);
    EXPECT_TRUE(c.enabled());
    EXPECT_EQ(audio.network->count(trackUrl("rain.mp3")), 1);
    EXPECT_EQ(stored()["selectedTrackId"], "rain");
    EXPECT_TRUE(stored()["localCacheKey"].is_null());
    ASSERT_TRUE(test::awaitOutcome(c.applyEnabled(false)).value);
    EXPECT_FALSE(c.enabled());
    EXPECT_TRUE(player->calls.contains(QStringLiteral("pause")));
}

// A failed download does not fail the awaited task: it completes, the switch falls back to off and
// the reason can be read from error().
TEST_F(BackgroundMusic, AFailedLoadTurnsTheMusicOffAndKeepsTheError) {
    Controller& c = make();  // No reply for the track: every host fails.
    ASSERT_TRUE(test::awaitOutcome(c.applyEnabled(true)).value);
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(c.loading());
    EXPECT_EQ(c.error(), QStringLiteral("audio.play.failure"));
    EXPECT_EQ(overlay->entryCount(), 0);
    // The next start clears it.
    audio.network->answer(trackUrl("rain%20on%20the%20roof.mp3"), testing::FakeAudioService::mp3());
    ASSERT_TRUE(test::awaitOutcome(c.applyEnabled(true)).value);
    EXPECT_TRUE(c.enabled());
    EXPECT_TRUE(c.error().isEmpty());
}

TEST_F(BackgroundMusic, CancellingTheOverlayTurnsTheMusicOffWithoutAnError) {
    audio.network->answer(trackUrl("rain%20on%20the%20roof.mp3"),
                          testing::FakeAudioService::mp3(/*hold=*/true));
    Controller& c = make();
    // Started without waiting, because the held reply keeps the load open and the overlay has to
    // be cancelled in the middle of it.
    c.setEnabled(true);
    ASSERT_EVENTUALLY(overlay->isVisible() && audio.network->count(
                                 trackUrl("rain%20on%20the%20roof.mp3")) == 1, 5000);
    EXPECT_TRUE(c.loading());
    overlay->cancelActive();
    EXPECT_FALSE(c.enabled());
    EXPECT_FALSE(c.loading());
    EXPECT_TRUE(c.error().isEmpty());
    audio.network->release();
    // The download's late end changes nothing and plays nothing.
    QTest::qWait(50);
    EXPECT_FALSE(c.enabled());
    EXPECT_EQ(player->sourceChanges(), 0);
}

TEST_F(BackgroundMusic, AWavNamedMp3IsRefused) {
    Controller& c = make();
    // The bytes are a WAV while the name says mp3, so the content decides. The refusal leaves the
    // earlier track selected and the music off.
    picked = PickedMusicFile{QStringLiteral("song.mp3"), testing::sineWav(), {}};
    ASSERT_TRUE(test::awaitOutcome(c.pickLocal()).value);
    EXPECT_EQ(c.error(), QStringLiteral("audio.play.failure"));
    EXPECT_EQ(c.selectedTrackId(), QStringLiteral("rain_on_roof"));
    EXPECT_FALSE(c.selectionOptions().contains(QStringLiteral("local")));
    EXPECT_FALSE(c.enabled());
}

TEST_F(BackgroundMusic, OneMp3PickedTwiceGivesOneKeyAndPlaysFromTheCache) {
    Controller& c = make();
    const QByteArray bytes = testing::id3Bytes(500, 'q');
    picked = PickedMusicFile{QStringLiteral("  evening.mp3 "), bytes, {}};
    ASSERT_TRUE(test::awaitOutcome(c.pickLocal()).value);
    // The key comes from the bytes, not from the name or the path, which is why the second pick
    // below, with no name and another path, gives the same one.
    const std::optional<QString> first = c.localCacheKey();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->startsWith(QStringLiteral("corvanta/background-music/local/")));
    EXPECT_EQ(first->size(), QStringLiteral("corvanta/background-music/local/").size() + 64);
    EXPECT_EQ(c.selectedTrackId(), QStringLiteral("local"));
    EXPECT_EQ(c.trackLabel(QStringLiteral("local")), QStringLiteral("evening.mp3"));
    EXPECT_TRUE(c.enabled());
    EXPECT_EQ(stored()["localCacheKey"], first->toStdString());
    EXPECT_EQ(stored()["localMusicName"], "evening.mp3");

    // From a path this time, while playing: same key, a restart.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.mp3"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // With no bytes given, the controller has to read the file at path. The blank name gives
    // local.mp3, not the copy.mp3 of the path.
    picked = PickedMusicFile{QString(), std::nullopt, path};
    ASSERT_TRUE(test::awaitOutcome(c.pickLocal()).value);
    EXPECT_EQ(c.localCacheKey(), first);
    EXPECT_EQ(c.trackLabel(QStringLiteral("local")), QStringLiteral("local.mp3"));
    EXPECT_TRUE(c.enabled());
    // The restart paused the track and played it again; nothing was downloaded.
    EXPECT_TRUE(player->calls.contains(QStringLiteral("pause")));
    ASSERT_EVENTUALLY_EQ(player->plays, 2, 5000);
    EXPECT_TRUE(audio.network->urls.isEmpty());
}

TEST_F(BackgroundMusic, PickingNothingChangesNothing) {
    Controller& c = make();
    const int before = c.revision();
    picked.reset();
    ASSERT_TRUE(test::awaitOutcome(c.pickLocal()).value);
    EXPECT_EQ(c.revision(), before);
    EXPECT_TRUE(c.error().isEmpty());
}

TEST_F(BackgroundMusic, DisposeEndsALoadAndSilencesItsResults) {
    audio.network->answer(trackUrl("rain%20on%20the%20roof.mp3"),
                          testing::FakeAudioService::mp3(/*hold=*/true));
    Controller& c = make();
    c.setEnabled(true);
    ASSERT_EVENTUALLY(overlay->isVisible(), 5000);
    // Taken before dispose, so both the dispose and the late reply must leave it as it is.
    const int revision = c.revision();
    c.dispose();
    EXPECT_EQ(overlay->entryCount(), 0);
    audio.network->release();
    QTest::qWait(50);
    EXPECT_EQ(c.revision(), revision);
    // A disposed controller ignores the setter: the volume stays at 1.0 and does not become 0.1.
    c.setVolumePercent(10);
    EXPECT_DOUBLE_EQ(c.volume(), 1.0);
}

}  // namespace
}  // namespace corvanta
