/*
 * Runs the wrong-word audio export against in-memory recorders and checks which clips, file names,
 * progress steps and errors come out. A test fills a Fakes, builds a service from its options,
 * waits for the coroutine through awaitOutcome and then reads the recorded lists. The hooks in
 * Fakes let a test cancel in the middle of a download or a save. The later tests reach the same
 * service through runWithExportProgress and an AppProcessingController. The options point back
 * into the Fakes, so the Fakes has to outlive each service built from it.
 */
#include "no_frames.h"
#include "app_processing_controller.h"
#include "l10n/uii18n.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/wrong_words/wrong_word_export_service.h"

#include "audio_bytes.h"
#include "fake_timers.h"
#include "practice_json.h"
#include "outcome_text.h"
#include "task_outcome.h"

#include <QHash>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing_json::j;

// The length is given because the last byte is zero: a constructor taking a plain C string would
// stop after three bytes.
const QByteArray kFrame("\xFF\xFB\x90\x00", 4);

// Joins the four frame bytes, 16 zero bytes and the tag, so mp3("a1") is 22 bytes long. Clips with
// different tags compare unequal, which lets a test read the order of a merge from the bytes.
QByteArray mp3(const char* tag) {
    return kFrame + QByteArray(16, '\0') + tag;
}

// Appends the key and input of a conversion in call order and returns `answer`. No real encoding
// takes place.
class RecordingConverter : public AudioMp3Converter {
public:
    QCoro::Task<std::optional<QByteArray>> convertBytesToMp3(QByteArray bytes,
                                                             QString key) override {
        keys.append(key);
        inputs.append(bytes);
        co_return answer;
    }
    QStringList keys;
    QList<QByteArray> inputs;
    // Setting this to nullopt makes the conversion fail.
    std::optional<QByteArray> answer = mp3("converted");
};

// Every part of the service replaced by a recorder; sources resolve through `remote`.
struct Fakes {
    // A source missing from this map reads as nullopt, which is how a test makes a download fail.
    // The silence clip is there from the start, so a test that wants no gaps must remove it.
    QHash<QString, QByteArray> remote{
        {WrongWordExportService::kSilenceSource, mp3("S")},
    };
    // Given for whatever asset is asked for. In the expected clip lists, mp3("M") therefore marks
    // the start of a section.
    std::optional<QByteArray> asset = mp3("M");
    QStringList downloads;
    QList<QByteArray> mergedClips;
    // While empty, the merge answers with an MP3 clip. Tests set it to get another format or bytes
    // that are no audio.
    std::optional<WrongWordMergedAudio> mergeAnswer;
    QStringList savedNames;
    QString savedPath = QStringLiteral("/home/learner/out.mp3");
    // Both hooks run inside the faked call, before it returns, so a test can cancel while the
    // export is waiting for it.
    std::function<void()> onSave;
    std::function<void(const QString&)> onDownload;
    // Shared so that the service can hold the converter while the test still reads its keys
    // afterwards.
    std::shared_ptr<RecordingConverter> converter = std::make_shared<RecordingConverter>();

    // The lambdas capture this object's address, so a Fakes must not be moved or destroyed while a
    // service made from these options is in use. Their coroutines await nothing and so finish
    // within the call.
    WrongWordExportServiceOptions options() {
        WrongWordExportServiceOptions o;
        o.readBytes = [this](QString source) -> QCoro::Task<std::optional<QByteArray>> {
            // Recorded before the hook and the lookup, so a source that throws or is missing is
            // still listed.
            downloads.append(source);
            if (onDownload) {
                onDownload(source);
            }
            // A reader may raise an error as well as return nullopt. This source name covers the
            // first way.
            if (source == QLatin1String("throws")) {
                throw std::runtime_error("network");
            }
            co_return remote.contains(source) ? std::optional<QByteArray>(remote.value(source))
                                              : std::nullopt;
        };
        // Finds nothing for any path, so the clips in these tests come from `remote` and `asset`.
        o.readLocal = [](QString) -> QCoro::Task<std::optional<QByteArray>> {
            co_return std::nullopt;
        };
        o.readAsset = [this](QString) { return asset; };
        o.merge = [this](QList<QByteArray> clips) -> QCoro::Task<WrongWordMergedAudio> {
            mergedClips = clips;
            co_return mergeAnswer.value_or(WrongWordMergedAudio{
                mp3("merged"), QStringLiteral("mp3"), QStringLiteral("audio/mpeg")});
        };
        o.save = [this](QString name, QByteArray) -> QCoro::Task<QString> {
            savedNames.append(name);
            if (onSave) {
                onSave();
            }
            co_return savedPath;
        };
        o.converter = converter;
        // A fixed clock makes the saved name predictable: this moment gives the stamp
        // 20250307_0905.
        o.now = [] { return QDateTime(QDate(2025, 3, 7), QTime(9, 5)); };
        return o;
    }
};

// Goes through WordData::fromJson, as stored words do not need to be set up field by field. An
// empty audio string gives a word without a source.
WrongWordEntry entry(const QString& word, const QString& audio) {
    Json map = j(R"({"practiced":true})");
    map["word"] = word.toStdString();
    map["audio_src"] = audio.toStdString();
    return WrongWordEntry{"book", "Book", "ch", "s", 0, 0, WordData::fromJson(map)};
}

WrongWordExportSection section(QList<WrongWordEntry> entries) {
    return WrongWordExportSection{"book", "s", 0, 0, std::move(entries)};
}

class ExportServiceTest : public ::testing::Test {
protected:
    // Fails the test without stopping it when the export gives no value. The empty result returned
    // then keeps the caller's own checks from reading an empty optional.
    WrongWordAudioExportResult exportOk(const WrongWordExportSelection& selection,
                                        WrongWordExportCancellationTokenPtr token = nullptr) {
        WrongWordExportService service(fakes.options());
        auto out = awaitOutcome(service.exportAudioSelection(
            selection, [this](const WrongWordExportProgress& p) { progress.append(p); }, token));
        EXPECT_TRUE(out.value) << test::errorText(out);
        return out.value.value_or(WrongWordAudioExportResult{});
    }

    // Turns the way an export ended into one comparable string: "cancelled:" plus the message, the
    // bare user message, or a fixed text in angle brackets for no error or an unexpected type.
    QString failureOf(const WrongWordExportSelection& selection,
                      WrongWordExportCancellationTokenPtr token = nullptr) {
        WrongWordExportService service(fakes.options());
        auto out = awaitOutcome(service.exportAudioSelection(selection, {}, token));
        if (!out.error) {
            return QStringLiteral("<no error>");
        }
        // An exception_ptr shows its type only when rethrown. The cancelled type is caught before
        // the general export error, so its prefix would not be lost if it derived from that one.
        try {
            std::rethrow_exception(out.error);
        } catch (const WrongWordExportCancelledException& error) {
            return QStringLiteral("cancelled:") + error.userMessage();
        } catch (const WrongWordExportException& error) {
            return error.userMessage();
        } catch (...) {
            return QStringLiteral("<other error>");
        }
    }

    Fakes fakes;
    QList<WrongWordExportProgress> progress;
};

TEST_F(ExportServiceTest, threeSectionsOfTwoWordsGiveEighteenClipsInOrder) {
    for (const char* w : {"a1", "a2", "b1", "b2", "c1", "c2"}) {
        fakes.remote.insert(QString(w) + ".mp3", mp3(w));
    }
    const WrongWordExportSelection selection{
        {section({entry("a1", "a1.mp3"), entry("a2", "a2.mp3")}),
         section({entry("b1", "b1.mp3"), entry("b2", "b2.mp3")}),
         section({entry("c1", "c1.mp3"), entry("c2", "c2.mp3")})}};
    const WrongWordAudioExportResult result = exportOk(selection);
    // A section gives marker, silence, first word, silence, second word, silence. That is six
    // clips, and three sections make the eighteen of the test's name.
    QList<QByteArray> expected;
    for (const char* s : {"a", "b", "c"}) {
        expected << mp3("M") << mp3("S") << mp3((std::string(s) + "1").c_str()) << mp3("S")
                 << mp3((std::string(s) + "2").c_str()) << mp3("S");
    }
    EXPECT_EQ(fakes.mergedClips, expected);
    EXPECT_EQ(result.totalCount, 6);
    EXPECT_EQ(result.exportedCount, 6);
    EXPECT_TRUE(result.failedWords.isEmpty());
    EXPECT_EQ(result.savedPath, "/home/learner/out.mp3");
    // The marker came from the asset: only silence and words were downloaded.
    EXPECT_EQ(fakes.downloads.first(), WrongWordExportService::kSilenceSource);
    EXPECT_FALSE(fakes.downloads.contains(WrongWordExportService::kSectionMarkerSource));
    EXPECT_EQ(fakes.savedNames, QStringList{UiI18n::tr("common.wrong.word.audioValueValue",
                                                       {"20250307_0905", "mp3"})});
    // Progress counts processed words and ends at total of total.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().completed, 0);
    EXPECT_EQ(progress.last().completed, 6);
    EXPECT_EQ(progress.last().total, 6);
}

// Five of the six words fail, each in its own way: no source, the marker recording as source, a
// throwing reader, a playlist text and a concat text. Only "ok" is left, so two clips are merged.
TEST_F(ExportServiceTest, failedWordsAndSilentSectionsLeaveNoTrace) {
    fakes.remote.insert("ok.mp3", mp3("ok"));
    // The frame bytes stand inside both texts but not at their start, so finding them somewhere in
    // a download must not be enough to accept it as a clip.
    fakes.remote.insert("playlist.mp3", "#EXTM3U\n" + kFrame + "\nfile:///etc/passwd\n");
    fakes.remote.insert("concat.mp3", "ffconcat version 1.0\n" + kFrame);
    fakes.remote.remove(WrongWordExportService::kSilenceSource);
    const WrongWordExportSelection selection{
        {section({entry("none", ""), entry("marker", "x/audio_of_new_test.mp3"),
                  entry("throws", "throws"), entry("playlist", "playlist.mp3")}),
         section({}), section({entry("ok", "ok.mp3"), entry("concat", "concat.mp3")})}};
    const WrongWordAudioExportResult result = exportOk(selection);
    EXPECT_EQ(result.failedWords, (QStringList{"none", "marker", "throws", "playlist", "concat"}));
    EXPECT_EQ(result.exportedCount, 1);
    EXPECT_EQ(result.totalCount, 6);
    // No silence: words follow without a gap; the first section had no audio, so no marker.
    EXPECT_EQ(fakes.mergedClips, (QList<QByteArray>{mp3("M"), mp3("ok")}));
    // This source is turned down before any download is tried.
    EXPECT_FALSE(fakes.downloads.contains("x/audio_of_new_test.mp3"));
}

// Walks through the failures in the order of the export's stages: nothing selected, no word
// downloaded, a merge that is no audio, and a merge that cannot be converted. The number 1 in the
// messages is the single word of the selection.
TEST_F(ExportServiceTest, errorsWithoutEntriesAudioOrMergedBytes) {
    EXPECT_EQ(failureOf(WrongWordExportSelection{{section({})}}),
              UiI18n::tr("common.there.wrong.word"));
    EXPECT_EQ(failureOf(WrongWordExportSelection{{section({entry("a", "missing.mp3")})}}),
              UiI18n::tr("audio.download.failed.tryValueWord", {1}));
    EXPECT_TRUE(fakes.savedNames.isEmpty());

    fakes.remote.insert("a.mp3", mp3("a"));
    const WrongWordExportSelection one{{section({entry("a", "a.mp3")})}};
    // The merge itself succeeds here. Its bytes have no audio header, so the export has to fail
    // after looking at the result.
    fakes.mergeAnswer = WrongWordMergedAudio{"neither", "x", "y"};
    EXPECT_EQ(failureOf(one), UiI18n::tr("audio.compilation.fails.tryValueWord", {1}));
    // Now the merged bytes are a real WAV and the converter gives nothing, so the message carries
    // the reason beside the count.
    fakes.mergeAnswer = WrongWordMergedAudio{testing::sineWav(20), "wav", "audio/wav"};
    fakes.converter->answer = std::nullopt;
    EXPECT_EQ(failureOf(one),
              UiI18n::tr("audio.compilation.fails.tryValueWord",
                         {QStringLiteral("1 (merged audio was not converted to MP3)")}));
    EXPECT_TRUE(fakes.savedNames.isEmpty());
}

TEST_F(ExportServiceTest, aWavMergeIsConvertedToMp3UnderItsKey) {
    fakes.remote.insert("a.mp3", mp3("a"));
    const QByteArray wav = testing::sineWav(20);
    fakes.mergeAnswer = WrongWordMergedAudio{wav, "wav", "audio/wav"};
    exportOk(WrongWordExportSelection{{section({entry("a", "a.mp3")})}});
    // Fatal, because the lines below index keys[0] and would read past an empty list.
    ASSERT_EQ(fakes.converter->keys.size(), 1);
    EXPECT_TRUE(fakes.converter->keys[0].startsWith("wrong-word-export-"));
    // The key ends in the byte count of the merged WAV, not of the converted MP3.
    EXPECT_TRUE(fakes.converter->keys[0].endsWith("-" + QString::number(wav.size())));
    EXPECT_EQ(fakes.savedNames.size(), 1);
}

// Each check point ends the export as cancelled; the one after saving keeps the saved file.
struct CancelCase {
    const char* name;
    const char* at;  // the download (or "save") during which the learner cancels
    bool saved;
};

// Gives the export fixture a CancelCase parameter, so one test body covers the four moments of
// cancelling.
class CancelTest : public ExportServiceTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, cancellingAtACheckPointEndsQuietly) {
    fakes.remote.insert("a.mp3", mp3("a"));
    fakes.remote.insert("b.mp3", mp3("b"));
    auto token = std::make_shared<WrongWordExportCancellationToken>();
    const QString at = GetParam().at;
    // The hooks capture locals by reference. That holds because failureOf destroys its service
    // before these locals go out of scope.
    fakes.onDownload = [&](const QString& source) {
        if (source == at) {
            token->cancel();
        }
    };
    fakes.onSave = [&] {
        if (at == QLatin1String("save")) {
            token->cancel();
        }
    };
    // Two sections of one word fix the download order as silence, a.mp3, b.mp3. Cancelling at
    // b.mp3 therefore comes after the last read but still before a save.
    const WrongWordExportSelection selection{
        {section({entry("a", "a.mp3")}), section({entry("b", "b.mp3")})}};
    // Cancelling during the save is reported as cancelled too, although the save was already
    // called once.
    EXPECT_EQ(failureOf(selection, token), "cancelled:" + UiI18n::tr("error.cancelled"));
    EXPECT_EQ(fakes.savedNames.size(), GetParam().saved ? 1 : 0);
}

// The silence path must match the source the service asks for, or the cancel never fires and that
// case fails. The names may hold only letters, digits and underscores, since GoogleTest builds the
// test name from them.
INSTANTIATE_TEST_SUITE_P(ExportService, CancelTest,
                         ::testing::Values(CancelCase{"duringSilence",
                                                      "/sounds/silent/silent_2000.mp3", false},
                                           CancelCase{"duringFirstWord", "a.mp3", false},
                                           CancelCase{"duringLastWord", "b.mp3", false},
                                           CancelCase{"duringSave", "save", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportServiceTest, aCancelledTokenStopsAtOnceAndClosesTheService) {
    auto token = std::make_shared<WrongWordExportCancellationToken>();
    token->cancel();
    // The token was cancelled before the call, so the export ends before its first download.
    EXPECT_TRUE(failureOf(WrongWordExportSelection{{section({entry("a", "a.mp3")})}}, token)
                    .startsWith("cancelled:"));
    EXPECT_TRUE(fakes.downloads.isEmpty());

    auto live = std::make_shared<WrongWordExportCancellationToken>();
    int calls = 0;
    live->addListener([&] { ++calls; });
    WrongWordExportService service(fakes.options());
    // Cancels from within the download, while the service is working with this token.
    fakes.onDownload = [&](const QString&) { live->cancel(); };
    awaitOutcome(service.exportAudioSelection(
        WrongWordExportSelection{{section({entry("a", "a.mp3")})}}, {}, live));
    EXPECT_TRUE(service.isClosed());
    // A second cancel must not notify again, so the count stays 1.
    live->cancel();
    EXPECT_EQ(calls, 1);
    // A listener added to a cancelled token is called at once, which brings the count to 2.
    live->addListener([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

// Separators, control characters and leading dots are dropped, while other scripts are kept. When
// nothing usable remains, as with "/..", a fixed name is used. In the second input the hex escape
// ends at the dot, so it stands for one character.
TEST(ExportFileName, isOneSafeBaseName) {
    EXPECT_EQ(WrongWordExportService::safeFileName("../../etc/x.mp3"), "etcx.mp3");
    EXPECT_EQ(WrongWordExportService::safeFileName("a\\b\n\x01.mp3"), "ab.mp3");
    EXPECT_EQ(WrongWordExportService::safeFileName("错词_1.mp3"), "错词_1.mp3");
    EXPECT_EQ(WrongWordExportService::safeFileName("/.."), "wrong_word_audio.mp3");
    // The year is written without padding: 987 gives three digits, then month 12, day 01 and the
    // time 2300.
    EXPECT_EQ(WrongWordExportService::dateStamp(QDateTime(QDate(987, 12, 1), QTime(23, 0))),
              "9871201_2300");
}

// --- the progress task every caller uses ---

using testing::NoFrames;

// Runs the export as a task of a real AppProcessingController, with fake timers and NoFrames in
// place of rendered frames.
class ExportProgressTest : public ::testing::Test {
protected:
    ExportProgressTest() : processing(std::make_shared<NoFrames>(), timers.timers()) {}

    std::unique_ptr<WrongWordExportService> makeService() {
        return std::make_unique<WrongWordExportService>(fakes.options());
    }

    // Must stay above `processing`, which takes its timers from here in the constructor. Members
    // are built in this order and destroyed in reverse.
    testing::FakeTimers timers;
    AppProcessingController processing;
    Fakes fakes;
    // Only its address counts: it identifies the owner when the task starts and again in
    // cancelOwner.
    int owner = 0;
};

// b.mp3 is not in `remote`, so that word fails but still counts as processed.
TEST_F(ExportProgressTest, showsProgressAndClosesTheTaskWhenDone) {
    fakes.remote.insert("a.mp3", mp3("a"));
    QStringList messages;
    // Messages are kept only while the task is visible, so the state change that hides it adds
    // nothing to the list.
    QObject::connect(&processing, &AppProcessingController::stateChanged, [&] {
        if (processing.isVisible()) {
            messages.append(processing.message());
        }
    });
    const auto out = awaitOutcome(runWithExportProgress(
        WrongWordExportSelection{{section({entry("a", "a.mp3"), entry("b", "b.mp3")})}}, &owner,
        &processing, [this] { return makeService(); }));
    // The outer value says that the coroutine ended without an error, the inner one that there is
    // a result. Cancelling leaves the inner one empty.
    ASSERT_TRUE(out.value && *out.value);
    EXPECT_EQ((*out.value)->exportedCount, 1);
    EXPECT_FALSE(processing.isVisible());
    const QString text = UiI18n::tr("common.exporting.wrong.wordAudio");
    EXPECT_TRUE(messages.contains("0% · " + text + " · 0/2"));
    // One of two words processed gives 1/2 and so 50%.
    EXPECT_TRUE(messages.contains("50% · " + text + " · 1/2"));
}

TEST_F(ExportProgressTest, theOwnersCancelStopsTheExportAndShowsNothing) {
    fakes.remote.insert("a.mp3", mp3("a"));
    // Cancels through the controller instead of a token. The same &owner must be passed to both
    // calls for the cancel to reach this export.
    fakes.onDownload = [&](const QString& source) {
        if (source == QLatin1String("a.mp3")) {
            processing.cancelOwner(&owner);
        }
    };
    const auto out = awaitOutcome(
        runWithExportProgress(WrongWordExportSelection{{section({entry("a", "a.mp3")})}}, &owner,
                              &processing, [this] { return makeService(); }));
    // A cancel by the owner is no error for the caller: the task ends normally and holds an empty
    // optional.
    ASSERT_FALSE(out.error);
    ASSERT_TRUE(out.value);
    EXPECT_EQ(*out.value, std::nullopt);
    EXPECT_TRUE(fakes.savedNames.isEmpty());
    EXPECT_FALSE(processing.isVisible());
}

// Unlike a cancel, a failed download reaches the caller as an error, and the task must be hidden
// by then.
TEST_F(ExportProgressTest, otherFailuresPassOnAfterClosingTheTask) {
    const auto out = awaitOutcome(
        runWithExportProgress(WrongWordExportSelection{{section({entry("a", "missing.mp3")})}},
                              &owner, &processing, [this] { return makeService(); }));
    EXPECT_TRUE(out.error);
    EXPECT_FALSE(processing.isVisible());
}

}  // namespace
}  // namespace corvanta
