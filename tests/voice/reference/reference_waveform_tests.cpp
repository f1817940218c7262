/*
 * Tests how the reference waveform of the current dictation word is chosen, loaded and installed
 * in the audio state. The controller's callbacks are answered from the fixture's maps and lists,
 * so a test sets up candidates, levels and failures and then changes the word. Gates hold chosen
 * extractions open, which lets tests put a word change, a reset or a cancellation in the middle of
 * a decode. No event loop is used: unless held by a gate, a load finishes inside the call that
 * started it.
 */
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/voice/dictation_reference_waveform_controller.h"
#include "services/voice/waveform_levels.h"

#include "task_gate.h"

#include <gtest/gtest.h>

#include <map>

namespace corvanta {
namespace {

using namespace std::chrono_literals;

// A word's candidates come from `candidates`; a remote candidate is "downloaded" to
// "file:///cache/<name>" unless it is listed in `failingDownloads`; an extraction of a file
// gives the levels of `decoded` (none: the empty result) once its gate, if any, opens.
class ReferenceWaveformTest : public ::testing::Test {
protected:
    void SetUp() override {
        QList<WordData> words;
        for (const char* text : {"apple", "pear", "plum"}) {
            WordData word;
            word.word = QString::fromLatin1(text);
            word.id = word.word + QStringLiteral("-id");
            // Read before the append, so the words get 0, 1 and 2.
            word.originalIndex = words.size();
            words << word;
        }
        state.setWordList(words);
        state.currentIndex = 0;
        make();
    }

    // The callbacks read the fixture's fields when they are called, so a test can alter them after
    // the controller has been made.
    void make() {
        DictationReferenceWaveformController::Inputs in;
        in.state = &state;
        in.isActive = [this] { return active; };
        in.windowWidth = [this] { return windowWidth; };
        in.showAudioWaveform = [this] { return showWaveform; };
        in.ensureWordAudioSource = [](WordData word) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("source:") + word.word;
        };
        in.candidatesForWord = [this](const WordData& word) { return candidates[word.word]; };
        in.sourceForWord = [](const WordData& word) { return QStringLiteral("source:") + word.word; };
        in.prepareLocalAudio = [this](QString source) -> QCoro::Task<std::optional<QString>> {
            // Noted before the failure check, so attempts that fail are listed too.
            downloads << source;
            if (failingDownloads.contains(source)) {
                // Thrown inside a coroutine, so the controller meets it when it awaits the task
                // and not at the call itself.
                throw std::runtime_error("offline");
            }
            co_return QStringLiteral("file:///cache/") + source.section(QLatin1Char('/'), -1);
        };
        // The still-wanted check is ignored here, so a decode runs to its end even when outdated,
        // and discarding its result is left to the controller.
        in.extract = [this](QString file, double leading, double trailing,
                            RecordedWaveformExtractor::StillWanted) -> QCoro::Task<RecordedWaveformResult> {
            extracted << file;
            EXPECT_DOUBLE_EQ(leading, 1.5);
            EXPECT_DOUBLE_EQ(trailing, 2.0);
            // Looked up with count() because operator[] would create a gate for a file that should
            // pass straight through.
            if (gates.count(file)) {
                co_await gates[file].wait();
            }
            RecordedWaveformResult result;
            if (decoded.count(file)) {
                result.levels = WaveformLevels(kReferenceWaveformBars, decoded[file]);
                result.duration = 800ms;
            }
            co_return result;
        };
        in.notifyUi = [this] { ++refreshes; };
        controller = std::make_unique<DictationReferenceWaveformController>(std::move(in));
    }

    void moveTo(int index) {
        // The index must change before the notification, since listeners look up the current word
        // from it.
        state.currentIndex = index;
        state.notifyCurrentWordChanged();
    }

    // The fake extraction gives all bars of a word the same level, so the first one identifies the
    // waveform; -1 means there are no bars.
    double shownLevel() const {
        const auto& bars = state.audioState->idleWaveformLevels;
        return bars.empty() ? -1 : bars.front();
    }

    DictationState state;
    bool active = true;
    double windowWidth = 1024;
    bool showWaveform = true;
    int refreshes = 0;
    std::map<QString, QStringList> candidates{
        {"apple", {"file:///words/apple.mp3"}},
        {"pear", {"file:///words/pear.mp3"}},
        {"plum", {"file:///words/plum.mp3"}}};
    std::map<QString, double> decoded{{"file:///words/apple.mp3", 0.5},
                                      {"file:///words/pear.mp3", 0.7},
                                      {"file:///words/plum.mp3", 0.3}};
    std::map<QString, test::TaskGate> gates;
    QStringList failingDownloads;
    QStringList downloads;
    QStringList extracted;
    // Declared last and so destroyed first, while the state and the maps its callbacks use still
    // exist.
    std::unique_ptr<DictationReferenceWaveformController> controller;
};

TEST_F(ReferenceWaveformTest, aWordChangeInstallsTheWordsWaveformAndDuration) {
    moveTo(1);
    EXPECT_EQ(extracted, QStringList{"file:///words/pear.mp3"});
    EXPECT_DOUBLE_EQ(shownLevel(), 0.7);
    ASSERT_TRUE(state.audioState->referenceAudioDurationUs);
    // 800 ms in microseconds.
    EXPECT_EQ(*state.audioState->referenceAudioDurationUs, 800000);
    EXPECT_GE(refreshes, 2);
    // A page that is gone takes no word changes.
    active = false;
    moveTo(2);
    EXPECT_DOUBLE_EQ(shownLevel(), 0.7);
}

TEST_F(ReferenceWaveformTest, aNarrowWindowLoadsOnlyWhenForcedOrWithTheCompactPanelOpen) {
    // Width 600 is the first that counts as wide. At 599 the setting alone is not enough and the
    // compact panel has to be open; at 600 the setting decides. Forcing loads in both situations,
    // even with the setting off.
    struct Case {
        double width;
        bool compactOpen;
        bool setting;
        bool force;
        bool loads;
    };
    const Case cases[] = {
        {599, false, true, false, false}, {599, false, true, true, true},
        {599, true, true, false, true},   {600, false, true, false, true},
        {600, false, false, false, false}, {600, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " compact " << c.compactOpen << " setting "
                                        << c.setting << " force " << c.force);
        // The word stays the same through all cases, so an emptied list also shows that an already
        // loaded word is loaded again when asked for.
        extracted.clear();
        windowWidth = c.width;
        state.audioState->mobileAudioPanelOpen = c.compactOpen;
        showWaveform = c.setting;
        controller->updateCurrentWordAudio(c.force);
        EXPECT_EQ(!extracted.isEmpty(), c.loads);
    }
}

TEST_F(ReferenceWaveformTest, onlyTheLastOfTwoQuickWordChangesIsInstalled) {
    // Mentioning the key creates a closed gate, which holds that file's extraction until
    // release().
    gates["file:///words/pear.mp3"];
    gates["file:///words/plum.mp3"];
    moveTo(1);
    moveTo(2);
    // The newer word finishes first, the older one afterwards: the older one writes nothing.
    gates["file:///words/plum.mp3"].release();
    EXPECT_DOUBLE_EQ(shownLevel(), 0.3);
    gates["file:///words/pear.mp3"].release();
    EXPECT_DOUBLE_EQ(shownLevel(), 0.3);
}

TEST_F(ReferenceWaveformTest, aFailedDownloadFallsThroughToTheNextCandidate) {
    candidates["pear"] = {"https://cdn.example/pear.mp3", "file:///words/pear.mp3"};
    failingDownloads << "https://cdn.example/pear.mp3";
    moveTo(1);
    // Only the remote candidate is downloaded; the file URL goes to extraction directly.
    EXPECT_EQ(downloads, QStringList{"https://cdn.example/pear.mp3"});
    EXPECT_EQ(extracted, QStringList{"file:///words/pear.mp3"});
    EXPECT_DOUBLE_EQ(shownLevel(), 0.7);
}

TEST_F(ReferenceWaveformTest, aCandidateThatDecodesToNothingMovesOnAndNoneKeepsThePreviousWaveform) {
    // The first file has no entry in `decoded`, so its extraction succeeds with an empty result,
    // which must count as a miss just like a failed download.
    candidates["pear"] = {"file:///words/broken.mp3", "https://cdn.example/pear2.mp3"};
    decoded["file:///cache/pear2.mp3"] = 0.9;
    moveTo(1);
    EXPECT_EQ(extracted, (QStringList{"file:///words/broken.mp3", "file:///cache/pear2.mp3"}));
    EXPECT_DOUBLE_EQ(shownLevel(), 0.9);
    // A word without a usable candidate keeps the bars but loses the duration.
    candidates["plum"] = {"file:///words/silent.mp3"};
    moveTo(2);
    EXPECT_DOUBLE_EQ(shownLevel(), 0.9);
    // The old bars may stay on view, but a duration kept from "pear" would be wrong for "plum".
    EXPECT_FALSE(state.audioState->referenceAudioDurationUs);
}

TEST_F(ReferenceWaveformTest, aSectionChangeOrCancelDuringADecodeLeavesTheIdleWaveform) {
    gates["file:///words/pear.mp3"];
    moveTo(1);
    // The reset arrives while the decode is parked; when it resumes, its 0.7 must not replace the
    // idle bars.
    controller->resetForSectionChange();
    gates["file:///words/pear.mp3"].release();
    // shownLevel() looks at the first bar only, so the number of bars is checked separately.
    ASSERT_EQ(state.audioState->idleWaveformLevels.size(), size_t(kReferenceWaveformBars));
    EXPECT_DOUBLE_EQ(shownLevel(), kIdleWaveformLevel);
    EXPECT_FALSE(state.audioState->referenceAudioDurationUs);

    gates["file:///words/plum.mp3"];
    moveTo(2);
    // The bars are idle at this point, so a result that slipped past the cancellation would show
    // as 0.3.
    controller->cancelPendingWork();
    gates["file:///words/plum.mp3"].release();
    EXPECT_DOUBLE_EQ(shownLevel(), kIdleWaveformLevel);

    // Disposed: word changes no longer load.
    controller->dispose();
    extracted.clear();
    moveTo(0);
    EXPECT_TRUE(extracted.isEmpty());
}

}  // namespace
}  // namespace corvanta
