/*
 * Checks how dictation page preferences travel between stored text, a snapshot of values and the
 * live page state. The first tests need no controller: they cover the storage key of an account,
 * the rules that repair odd stored values, and the text written back. The later ones run the
 * settings controller on an in-memory store whose loads and saves can be held at a gate, so that a
 * page close, a reset or an account switch can fall in the middle of one. Expected values are
 * mostly read back from the stored object, which covers the whole path from a setter to storage.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include "recording_audio_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "case_names.h"
#include "memory_preference_store.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/settings/dictation_page_preferences.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "task_gate.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

using Snapshot = DictationPagePreferenceSnapshot;
using Store = DictationPagePreferencesStore;

// Follows the path of a real load without a store: decode the text, fall back to empty preferences
// if it can't be decoded, then apply the rules. The article flag is a separate input because it
// overrides some stored values.
Snapshot loadedFrom(const std::string& text, bool article = false) {
    return Snapshot::fromStorage(
        Store::decode(QString::fromStdString(text)).value_or(DictationPagePreferences()),
        article);
}

// ---- Storage key ------------------------------------------------------------------------

TEST(DictationPagePreferencesKey, isTheDigestOfTheNormalisedAccount) {
    // The prefix is followed by the SHA-256 digest of the account in hexadecimal, so the account
    // name itself doesn't appear in the key.
    const QString expected =
        QStringLiteral("corvanta_dictation_page_preferences_v1_") +
        QString::fromLatin1(
            QCryptographicHash::hash("alice@example.com", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(Store::storageKeyForAccount(QStringLiteral("alice@example.com")), expected);
    // The practice data store's trimming: ideographic spaces count as blanks.
    EXPECT_EQ(Store::storageKeyForAccount(QStringLiteral(" \u3000Alice@Example.COM\t")), expected);
    // An account that is empty or only blanks shares one key with the literal account "anonymous".
    const QString anonymous = Store::storageKeyForAccount(QStringLiteral("anonymous"));
    EXPECT_EQ(Store::storageKeyForAccount(QString()), anonymous);
    EXPECT_EQ(Store::storageKeyForAccount(QStringLiteral("  ")), anonymous);
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal characters after the prefix.
    EXPECT_EQ(anonymous.size(), QStringLiteral("corvanta_dictation_page_preferences_v1_").size() + 64);
}

// ---- Stored against loaded values -------------------------------------------------------

struct LoadCase {
    // Names the case in the test output, after caseName() has processed it.
    std::string name;
    // The raw text as found in storage, which may be blank, cut off, or valid JSON of the wrong
    // kind. An empty array, null, blanks and an unclosed object all load as defaults.
    std::string stored;
    // When true, stored list mode, listen-only mode, its section loop and its auto advance are all
    // overridden on loading: the mode becomes "focus" and the other three become false.
    bool article;
    // The keys of the saved-back object that the stored text must give.
    std::string expected;
};

// Runs one body over all the rows, so a new storage rule needs only a new row.
class StoredPreferences : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StoredPreferences, loadAsTheRulesSay) {
    const LoadCase& row = GetParam();
    // Checks by saving the loaded snapshot again, so a row describes what the next save would
    // write, including values that were repaired on the way in.
    const Json saved = loadedFrom(row.stored, row.article).toStorage();
    const Json expected = Json::parse(row.expected);
    // Only the keys named in the row are compared, so a row says nothing about the other values.
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(saved.at(key), value) << row.stored << " key " << key;
    }
}

// Numbers are cut to whole ones, parsed from text and then limited: a repeat count of 2.9 gives 2,
// "7" gives 7, an interval of 0 gives 1 and a count of 250 gives 100. A boolean is no number and
// gives the default 3. Playback speed stays within 0.5 to 3.0 and the panel width within 320 to
// 720. The old numeric mode counts only if the text mode is missing or empty. A tab of 3 without a
// version becomes 4 when the panel is hidden, stays 3 with version 1, and becomes 0 when the panel
// is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredPreferences,
    ::testing::Values(
        LoadCase{"emptyArray", "[]", false,
                 R"({"dictation_show_translation":true,"dictation_audio_repeat_count":1})"},
        LoadCase{"jsonNull", "null", false, R"({"dictation_mode_str":"focus"})"},
        LoadCase{"blankText", "  ", false, R"({"dictation_page_study_panel_width":460.0})"},
        LoadCase{"malformed", "{\"dictation_show_translation\":false", false,
                 R"({"dictation_show_translation":true})"},
        LoadCase{"boolFromTextOrNumber",
                 R"({"dictation_show_translation":"false","dictation_show_original":0})", false,
                 R"({"dictation_show_translation":true,"dictation_show_original":true})"},
        LoadCase{"intTruncatedParsedClamped",
                 R"({"dictation_audio_repeat_count":2.9,"dictation_practice_repeat_count":"7",
                     "dictation_audio_repeat_interval_seconds":0,
                     "dictation_wrong_word_correct_count":250,
                     "dictation_play_wrong_loop_interval":true})",
                 false,
                 R"({"dictation_audio_repeat_count":2,"dictation_practice_repeat_count":7,
                     "dictation_audio_repeat_interval_seconds":1,
                     "dictation_wrong_word_correct_count":100,
                     "dictation_play_wrong_loop_interval":3})"},
        LoadCase{"speedClamped", R"({"dictation_playback_speed":5})", false,
                 R"({"dictation_playback_speed":3.0})"},
        LoadCase{"speedFromText", R"({"dictation_playback_speed":" 0.1"})", false,
                 R"({"dictation_playback_speed":0.5})"},
        LoadCase{"legacyListMode", R"({"dictation_mode":1})", false,
                 R"({"dictation_mode_str":"list","dictation_show_example_sentence":false})"},
        LoadCase{"modeTextWinsOverLegacy", R"({"dictation_mode_str":"focus","dictation_mode":1})",
                 false, R"({"dictation_mode_str":"focus","dictation_show_example_sentence":true})"},
        LoadCase{"emptyModeTextFallsBackToLegacy",
                 R"({"dictation_mode_str":"","dictation_mode":1})", false,
                 R"({"dictation_mode_str":"list"})"},
        LoadCase{"unknownModeReadsAsFocus", R"({"dictation_mode_str":"grid"})", false,
                 R"({"dictation_mode_str":"focus","dictation_show_example_sentence":true})"},
        LoadCase{"articleOverrides",
                 R"({"dictation_mode_str":"list","dictation_listen_only_mode":true,
                     "dictation_listen_only_section_loop_enabled":true,
                     "dictation_listen_only_auto_advance_enabled":true})",
                 true,
                 R"({"dictation_mode_str":"focus","dictation_listen_only_mode":false,
                     "dictation_listen_only_section_loop_enabled":false,
                     "dictation_listen_only_auto_advance_enabled":false})"},
        LoadCase{"loopSuppressesAutoAdvance",
                 R"({"dictation_listen_only_section_loop_enabled":true,
                     "dictation_listen_only_auto_advance_enabled":true})",
                 false,
                 R"({"dictation_listen_only_section_loop_enabled":true,
                     "dictation_listen_only_auto_advance_enabled":false})"},
        LoadCase{"tabWithPanelShown",
                 R"({"dictation_page_show_study_panel":true,"dictation_page_study_panel_tab":3})",
                 false, R"({"dictation_page_study_panel_tab":0})"},
        LoadCase{"tabVersionOne",
                 R"({"dictation_page_show_study_panel":false,"dictation_page_study_panel_tab":3,
                     "dictation_page_study_panel_tab_version":1})",
                 false, R"({"dictation_page_study_panel_tab":3})"},
        LoadCase{"tabBeforeVersionOne",
                 R"({"dictation_page_show_study_panel":false,"dictation_page_study_panel_tab":3})",
                 false, R"({"dictation_page_study_panel_tab":4})"},
        LoadCase{"tabOutOfRangeBeforeVersionOne",
                 R"({"dictation_page_show_study_panel":false,"dictation_page_study_panel_tab":9})",
                 false, R"({"dictation_page_study_panel_tab":5})"},
        LoadCase{"tabMissing", R"({"dictation_page_show_study_panel":false})", false,
                 R"({"dictation_page_study_panel_tab":0})"},
        LoadCase{"widthLow", R"({"dictation_page_study_panel_width":100})", false,
                 R"({"dictation_page_study_panel_width":320.0})"},
        LoadCase{"widthHigh", R"({"dictation_page_study_panel_width":2000})", false,
                 R"({"dictation_page_study_panel_width":720.0})"},
        LoadCase{"unknownAccent", R"({"dictation_audio_accent":"en-AU"})", false,
                 R"({"dictation_audio_accent":"mixed"})"},
        LoadCase{"britishRecognition", R"({"dictation_voice_recognition_language":"en-GB"})",
                 false, R"({"dictation_voice_recognition_language":"en-US"})"},
        LoadCase{"chineseRecognition", R"({"dictation_voice_recognition_language":"zh-CN"})",
                 false, R"({"dictation_voice_recognition_language":"cmn-CN"})"},
        LoadCase{"keptRecognition", R"({"dictation_voice_recognition_language":"nb-NO"})", false,
                 R"({"dictation_voice_recognition_language":"nb-NO"})"},
        LoadCase{"otherRecognition", R"({"dictation_voice_recognition_language":"en-AU"})",
                 false, R"({"dictation_voice_recognition_language":"en-US"})"},
        LoadCase{"singleLineNotChosen", R"({"dictation_article_single_line_input":"yes"})", false,
                 R"({"dictation_article_single_line_input":null})"},
        LoadCase{"singleLineChosen", R"({"dictation_article_single_line_input":false})", false,
                 R"({"dictation_article_single_line_input":false})"}),
    [](const auto& info) { return testing::caseName(info.param.name); });

TEST(DictationPagePreferencesSave, writesEveryKeyInOrderWithRealsAsReals) {
    // Starts from a default snapshot, so the values found below are also the defaults.
    const std::string text = jsonDump(Snapshot().toStorage());
    const Json saved = Json::parse(text);
    // A new preference changes this count. The first and last keys are checked next to it, so a
    // key added at either end is noticed as well.
    EXPECT_EQ(saved.size(), 52u);
    EXPECT_EQ(saved.begin().key(), "dictation_audio_accent");
    EXPECT_EQ(std::prev(saved.end()).key(), "dictation_wrong_word_correct_count");
    // Searches the text itself, which shows that whole reals keep their decimal, 460.0 and not
    // 460, and that these neighbouring keys follow each other in this order.
    EXPECT_NE(text.find(R"("dictation_page_study_panel_width":460.0,"dictation_page_study_panel_tab":0,"dictation_page_study_panel_tab_version":1,)"),
              std::string::npos);
    EXPECT_NE(text.find(R"("dictation_playback_speed":1.0,)"), std::string::npos);
    EXPECT_NE(text.find(R"("dictation_mode_str":"focus","dictation_listen_only_mode":false,)"),
              std::string::npos);
}

// The values chosen lie within the limits, so loading must not alter them: 512.5 is between 320
// and 720, and 1.25 is between 0.5 and 3.0. Tab 2 survives because the panel is hidden and the
// save writes tab version 1.
TEST(DictationPagePreferencesSave, roundTripsEveryValue) {
    Snapshot changed;
    changed.audioAccent = QStringLiteral("en-GB");
    changed.showStudyPanel = false;
    changed.studyPanelTab = 2;
    changed.studyPanelWidth = 512.5;
    changed.playbackSpeed = 1.25;
    changed.modeStr = QStringLiteral("list");
    // List mode would give false by default, so getting true back shows that a stored choice wins
    // over the mode's default.
    changed.showExampleSentence = true;
    changed.articleSingleLineInput = true;
    changed.wrongWordCorrectCount = 9;
    const Json saved = changed.toStorage();
    const Json again =
        Snapshot::fromStorage(DictationPagePreferences(saved), false).toStorage();
    // Compares the dumped texts, so key order and number format have to match too.
    EXPECT_EQ(jsonDump(again), jsonDump(saved));
}

TEST(DictationPagePreferencesStore, unreadableTextLoadsDefaultsAndIsLeftAsItIs) {
    MemoryPreferenceStore preferences;
    const QString key = Store::storageKeyForAccount(QStringLiteral("a@b.c"));
    preferences.setString(key, QStringLiteral("{broken"));
    // Removes the entry for the seeding above, so any write found later comes from the load.
    preferences.clearWriteLog();
    Store store(&preferences);
    auto loaded = test::awaitOutcome(store.load(QStringLiteral("a@b.c")));
    ASSERT_TRUE(loaded.value);
    // The load succeeds with an empty set of values instead of failing. The damaged text stays in
    // place and nothing is written until something saves.
    EXPECT_TRUE(loaded.value->values().empty());
    EXPECT_EQ(preferences.getString(key), QStringLiteral("{broken"));
    EXPECT_TRUE(preferences.writeLog().isEmpty());
}

// ---- Gateway and controller -------------------------------------------------------------

// Records each save with its account; loads and saves can be held by a gate.
class RecordingStore final : public DictationPagePreferencesStore {
public:
    // Passes the real store its backing preferences, so apart from recording and waiting, loads
    // and saves behave as in the base class.
    explicit RecordingStore(PreferenceStore* preferences)
        : DictationPagePreferencesStore(preferences) {}

    QCoro::Task<DictationPagePreferences> load(QString accountId) override {
        // The wait comes before the read, so a held load reads storage only after the release.
        if (holdLoads) {
            auto wait = loadGate.wait();
            co_await wait;
        }
        DictationPagePreferences loaded =
            co_await DictationPagePreferencesStore::load(std::move(accountId));
        co_return loaded;
    }
    QCoro::Task<> save(QString accountId, Json map) override {
        // Recorded on entry, before the gate, while saves is filled after it. The difference
        // between the two shows which writes have reached the store and which have passed the
        // gate.
        started.push_back(accountId);
        if (holdSaves) {
            auto wait = saveGate.wait();
            co_await wait;
        }
        // Copies both values before the next line moves them away; in the other order, the record
        // would hold moved-from values.
        saves.push_back({accountId, map});
        co_await DictationPagePreferencesStore::save(std::move(accountId), std::move(map));
    }

    bool holdLoads = false;
    bool holdSaves = false;
    test::TaskGate loadGate;
    test::TaskGate saveGate;
    std::vector<QString> started;
    std::vector<std::pair<QString, Json>> saves;
};

// The members are public because the StaleCase functions change them from outside the class.
class SettingsControllerTest : public ::testing::Test {
public:
    void SetUp() override {
        store = std::make_shared<RecordingStore>(&preferences);
        state = std::make_unique<DictationState>();
        player = std::make_unique<testing::RecordingAudioPlayer>();
        DictationPageSettingsController::Collaborators c;
        // The account, the mounted flag and the article flag are passed as functions, so a test
        // can change them after the controller is built and the controller sees the new value on
        // its next call.
        c.accountId = [this] { return account; };
        c.wordPlayer = player.get();
        c.clearResolvedAudioSources = [this] { ++resolverClears; };
        c.state = state.get();
        c.mounted = [this] { return mounted; };
        c.article = [this] { return state->modeState->isArticle; };
        // Runs the change at once and counts it, so a test can tell whether the controller went
        // through the page's update step.
        c.updateRunner = [this](std::function<void()> change) {
            ++updates;
            change();
        };
        c.store = store;
        controller = std::make_unique<DictationPageSettingsController>(std::move(c));
    }

    // Writes straight to the preferences and not through the store, so seeding adds nothing to
    // started or saves.
    void givenStored(const QString& forAccount, const std::string& text) {
        preferences.setString(Store::storageKeyForAccount(forAccount), QString::fromStdString(text));
    }
    // An account with nothing stored reads as JSON null, so a missing save shows up as a failed
    // comparison and not as a parse error.
    Json storedFor(const QString& forAccount) {
        return Json::parse(
            preferences.getString(Store::storageKeyForAccount(forAccount)).value_or("null").toStdString());
    }
    // A failed ASSERT inside a helper returns only from the helper, so the calling test carries on
    // with its next line.
    void load() { ASSERT_TRUE(test::awaitOutcome(controller->load()).value); }
    void settle(QCoro::Task<> task) { ASSERT_TRUE(test::awaitOutcome(std::move(task)).value); }

    // The store, the state and the player below are used by the controller through pointers. They
    // are declared before it and are therefore destroyed after it.
    MemoryPreferenceStore preferences;
    std::shared_ptr<RecordingStore> store;
    std::unique_ptr<DictationState> state;
    std::unique_ptr<testing::RecordingAudioPlayer> player;
    std::unique_ptr<DictationPageSettingsController> controller;
    QString account = QStringLiteral("alice@example.com");
    bool mounted = true;
    int updates = 0;
    int resolverClears = 0;
};

// The loaded values end up in several places: the controller's display, the page state with its
// parts, and the audio player.
TEST_F(SettingsControllerTest, loadCopiesIntoStateAndSetsThePlayerRate) {
    givenStored(account, R"({"dictation_playback_speed":1.5,"dictation_show_phonetic":false,
        "dictation_audio_repeat_count":4,"dictation_voice_recognition_language":"ja-JP",
        "dictation_play_wrong_loop_interval":7,"dictation_article_show_image":true,
        "dictation_mode_str":"list","dictation_listen_only_mode":true})");
    const int revision = state->settingsRevision();
    load();
    EXPECT_FALSE(controller->display.showPhonetic);
    EXPECT_EQ(state->audioRepeatCount, 4);
    EXPECT_EQ(state->audioState->voiceRecognitionLanguage, QStringLiteral("ja-JP"));
    EXPECT_EQ(state->reviewState.playWrongLoopInterval, 7);
    EXPECT_TRUE(state->modeState->articleShowImage);
    EXPECT_EQ(state->modeState->activeMode, QStringLiteral("list"));
    EXPECT_TRUE(state->modeState->listenOnlyActive);
    EXPECT_DOUBLE_EQ(player->speed, 1.5);
    // Eight stored values change, yet the revision goes up by exactly one, so a load counts as a
    // single change.
    EXPECT_EQ(state->settingsRevision(), revision + 1);
}

// The article override isn't limited to the display. The next save writes the overridden values,
// so the stored "list" is replaced by "focus".
TEST_F(SettingsControllerTest, articleLoadShowsFocusAndTheNextSaveStoresIt) {
    // GIVEN list and listen-only stored, WHEN an article's settings load and are saved
    givenStored(account, R"({"dictation_mode_str":"list","dictation_listen_only_mode":true})");
    // Has to be set before the load, because the controller asks for the article flag while it
    // applies the values.
    state->modeState->isArticle = true;
    load();
    EXPECT_EQ(state->modeState->activeMode, QStringLiteral("focus"));
    EXPECT_FALSE(state->modeState->listenOnlyActive);
    settle(controller->save());
    // THEN the stored values are focus and listen-only off
    EXPECT_EQ(storedFor(account)["dictation_mode_str"], "focus");
    EXPECT_EQ(storedFor(account)["dictation_listen_only_mode"], false);
}

// Translation is shown by default, so the value still being true means that the toggle did
// nothing. There was also no update step and no save.
TEST_F(SettingsControllerTest, toggleAfterCloseChangesAndWritesNothing) {
    mounted = false;
    settle(controller->toggleShowTranslation());
    EXPECT_TRUE(controller->display.showTranslation);
    EXPECT_TRUE(store->started.empty());
    EXPECT_EQ(updates, 0);
}

TEST_F(SettingsControllerTest, togglesFlipOneValueAndSaveIt) {
    settle(controller->toggleShowSyllables());
    EXPECT_TRUE(controller->display.showSyllables);
    EXPECT_EQ(storedFor(account)["dictation_show_syllables"], true);

    // For an article, the same toggle works on another value: the article's own flag turns false,
    // while display.showOriginal stays true.
    state->modeState->isArticle = true;
    settle(controller->toggleShowOriginal());
    EXPECT_TRUE(controller->display.showOriginal);
    EXPECT_FALSE(state->modeState->articleInputShowOriginal);
    EXPECT_EQ(storedFor(account)["dictation_article_input_show_original"], false);

    settle(controller->toggleShowWordImage());
    EXPECT_FALSE(state->reviewState.showWordImage);
    // Three toggles give three saves, so each one writes once.
    EXPECT_EQ(store->saves.size(), 3u);
}

// The limits are 1 and 100: a delay of 0 is stored as 1, and 500 as 100.
TEST_F(SettingsControllerTest, readTranslationDelayIsClamped) {
    settle(controller->setReadTranslationAudioDelaySeconds(0));
    EXPECT_EQ(storedFor(account)["dictation_read_translation_audio_delay_seconds"], 1);
    settle(controller->setReadTranslationAudioDelaySeconds(500));
    EXPECT_EQ(storedFor(account)["dictation_read_translation_audio_delay_seconds"], 100);
}

// Until the user chooses, the example sentence follows the mode: hidden in list mode, shown in
// focus mode.
TEST_F(SettingsControllerTest, modeDefaultFollowsTheModeUntilTheChoiceIsExplicit) {
    settle(controller->applyDictationModeDefault(QStringLiteral("list")));
    EXPECT_FALSE(controller->showExampleSentence());
    EXPECT_EQ(storedFor(account)["dictation_show_example_sentence"], false);
    settle(controller->applyDictationModeDefault(QStringLiteral("focus")));
    EXPECT_TRUE(controller->showExampleSentence());

    // The value is already true here, so only the mark of an explicit choice is new. That mark is
    // what keeps the next switch to list mode from hiding the sentence.
    controller->update([this] { controller->setShowExampleSentence(true); });
    settle(controller->applyDictationModeDefault(QStringLiteral("list")));
    EXPECT_TRUE(controller->showExampleSentence());

    // A reload of the stored object, which holds the key after any save, is explicit too.
    controller->reset();
    // A reset drops the mark as well as the value.
    EXPECT_FALSE(controller->exampleSentenceExplicit());
    load();
    EXPECT_TRUE(controller->exampleSentenceExplicit());
}

// The first save is still held at the gate when showPhonetic changes. It must write the value from
// the time of its call, true, and the second save must write false. If the map were built only
// when the write runs, both would hold false.
TEST_F(SettingsControllerTest, saveFixesItsMapWhenCalled) {
    store->holdSaves = true;
    QCoro::Task<> first = controller->save();
    controller->display.showPhonetic = false;
    QCoro::Task<> second = controller->save();
    // Each held save gets a release of its own.
    store->saveGate.release();
    settle(std::move(first));
    store->saveGate.release();
    settle(std::move(second));
    ASSERT_EQ(store->saves.size(), 2u);
    EXPECT_EQ(store->saves[0].second["dictation_show_phonetic"], true);
    EXPECT_EQ(store->saves[1].second["dictation_show_phonetic"], false);
    // The later save also lands last, so storage ends with the newest value.
    EXPECT_EQ(storedFor(account)["dictation_show_phonetic"], false);
}

// Both the account and the values belong to the moment save() is called. The first account has
// showPhonetic off in two pending writes. The reset turns it back on, so the second account's save
// holds true. If the account were looked up only when a write runs, the queued one would go to the
// second account.
TEST_F(SettingsControllerTest, aWriteQueuedBeforeAnAccountSwitchLandsUnderItsOwnAccount) {
    // GIVEN a write held in the queue for alice, and one queued behind it
    store->holdSaves = true;
    controller->display.showPhonetic = false;
    QCoro::Task<> alice = controller->save();
    QCoro::Task<> aliceAgain = controller->save();
    // WHEN the page switches to bob, resets and saves
    account = QStringLiteral("bob@example.com");
    controller->reset();
    QCoro::Task<> bob = controller->save();
    // One release for each of the three saves.
    for (int i = 0; i < 3; ++i) {
        store->saveGate.release();
    }
    settle(std::move(alice));
    settle(std::move(aliceAgain));
    settle(std::move(bob));
    // THEN alice's writes stay under alice's key and bob has only his own
    EXPECT_EQ(storedFor(QStringLiteral("alice@example.com"))["dictation_show_phonetic"], false);
    EXPECT_EQ(storedFor(QStringLiteral("bob@example.com"))["dictation_show_phonetic"], true);
    // The starting order matches the order of the calls, so the second account's write doesn't
    // overtake the queued one.
    EXPECT_EQ(store->started,
              (std::vector<QString>{QStringLiteral("alice@example.com"),
                                    QStringLiteral("alice@example.com"),
                                    QStringLiteral("bob@example.com")}));
}

// One way in which a load can become outdated while it is still waiting for the store.
struct StaleCase {
    std::string name;
    // Runs after the load has started and before the gate opens.
    std::function<void(SettingsControllerTest&)> meanwhile;
};

// Combines the existing fixture with a parameter, so each case gets a fresh controller and store.
class StaleLoad : public SettingsControllerTest,
                  public ::testing::WithParamInterface<StaleCase> {};

// Storage says false and the default is true. If the outdated result were applied, showPhonetic
// would turn false, so still being true means that it was dropped.
TEST_P(StaleLoad, appliesNothing) {
    givenStored(account, R"({"dictation_show_phonetic":false})");
    store->holdLoads = true;
    QCoro::Task<> running = controller->load();
    GetParam().meanwhile(*this);
    // The held load now reads the stored value for real and finishes normally; the result is
    // discarded only after that.
    store->loadGate.release();
    settle(std::move(running));
    EXPECT_TRUE(controller->display.showPhonetic);
}

// Closing the page or changing the account changes only what the fixture's functions answer, so
// the controller has to ask again after the wait. The other two cases go through a call to the
// controller itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleLoad,
    ::testing::Values(
        StaleCase{"pageClosed", [](SettingsControllerTest& t) { t.mounted = false; }},
        StaleCase{"invalidated", [](SettingsControllerTest& t) { t.controller->invalidate(); }},
        StaleCase{"reset", [](SettingsControllerTest& t) { t.controller->reset(); }},
        StaleCase{"accountChanged",
                  [](SettingsControllerTest& t) { t.account = QStringLiteral("bob@x.y"); }}),
    [](const auto& info) { return testing::caseName(info.param.name); });

// Loads values that differ from the defaults first, so that each check after the reset shows a
// real change back.
TEST_F(SettingsControllerTest, resetRestoresDefaultsButKeepsThePanelTab) {
    givenStored(account, R"({"dictation_playback_speed":2.0,"dictation_mode_str":"list",
        "dictation_article_single_line_input":true,"dictation_audio_accent":"en-GB"})");
    load();
    // The open tab of the settings panel isn't a stored preference: the snapshot at the end equals
    // the default one although this stays 3.
    controller->settingsPanelTab = 3;
    controller->reset();
    EXPECT_EQ(controller->settingsPanelTab, 3);
    // The count covers the load and the reset together, so resolved audio sources are cleared once
    // in total.
    EXPECT_EQ(resolverClears, 1);
    EXPECT_EQ(state->modeState->activeMode, QStringLiteral("focus"));
    // No value means that the user hasn't chosen, which is different from a chosen false and is
    // stored as null.
    EXPECT_FALSE(state->modeState->articleSingleLineInput.has_value());
    EXPECT_EQ(state->audioAccent, QStringLiteral("mixed"));
    EXPECT_DOUBLE_EQ(player->speed, 1.0);
    // Compares the whole object as text, which covers the values that aren't checked one by one
    // above.
    EXPECT_EQ(jsonDump(controller->currentSnapshot().toStorage()), jsonDump(Snapshot().toStorage()));
}

}  // namespace
}  // namespace corvanta
