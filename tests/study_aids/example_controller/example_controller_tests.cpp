/*
 * Tests the example sentence controller in two layers: its static text rules through tables of
 * input and expected output, and its loading, audio and favourite behaviour through a fixture. The
 * fixture replaces the corpus, timers, audio and dialogs with in-memory versions, so time passes
 * for the controller when a test advances it. Loading tests follow one pattern: ask for a word,
 * wait until its load is under way, advance the fake time, then wait for the result. Counts of
 * corpus reads show whether loads share one reading of the corpus.
 */
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "coroutine_gate.h"
#include "eventually.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/utils/json.h"
#include "task_outcome.h"
#include "widgets/app_processing_controller.h"

using namespace corvanta;

namespace {

// The index matters beyond ordering: it becomes part of the key under which the controller files a
// word's examples.
WordData word(const char* text, const char* id, qint64 index) {
    WordData data;
    data.word = QString::fromUtf8(text);
    data.id = QString::fromUtf8(id);
    data.originalIndex = index;
    return data;
}

// A corpus in memory whose reads a gate can hold, counting the reads.
struct Corpus {
    Json records = Json::array();
    int reads = 0;
    corvanta::testing::CoroutineGate* gate = nullptr;

    // The loader captures this, so the Corpus has to outlive the service built from these options.
    // It looks at gate and records when it runs, not when the options are made, so a test may
    // change either after make() as long as the read has not got that far.
    ExampleSentenceServiceOptions options() {
        ExampleSentenceServiceOptions options;
        options.assetLoader = [this](QString) -> QCoro::Task<QByteArray> {
            // Counted before the gate, so a read that is still parked is already included in
            // reads.
            ++reads;
            if (gate) {
                auto wait = gate->wait();
                co_await wait;
            }
            co_return QByteArray::fromStdString(jsonDump(records));
        };
        return options;
    }
};

// Owns everything the controller under test is wired to. Most inputs are lambdas over the
// fixture's fields, so a test steers the controller by setting a field and reads back what it
// asked for from the recording lists.
class ExampleControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::awaitOutcome(UiI18n::initialize());
        // The overlay runs on the same fake timers as the controller, so a single advance moves
        // both.
        overlay = std::make_unique<AppProcessingController>(std::make_shared<corvanta::testing::NoFrames>(),
                                                            timers.timers());
        state.setWordList({word("apple", "w1", 0), word("pear", "w2", 1), word("plum", "w3", 2)});
        state.currentIndex = 0;
        // Each sentence holds exactly one of the three words, so a word's result is one known
        // sentence and a mix-up between words would show.
        for (const char* sentence : {"An apple a day.", "A pear tree.", "A plum pie."}) {
            corpus.records.push_back({{"sentence", sentence}, {"translation", "译"}});
        }
    }

    // The favourite dialog is dismissed unless the test answers it.
    ExampleSentenceController& make(
        std::function<QCoro::Task<bool>(DictationFavoriteDialogRequest)> favorite =
            [](DictationFavoriteDialogRequest) -> QCoro::Task<bool> { co_return false; }) {
        ExampleSentenceControllerInputs inputs;
        inputs.showFavoriteDialog = std::move(favorite);
        inputs.mounted = [this] { return mounted; };
        inputs.state = &state;
        inputs.longSentenceEnabled = [] { return false; };
        inputs.showSentenceTranslation = [] { return true; };
        inputs.processingSuspended = [] { return false; };
        inputs.service = corpus.options();
        inputs.timers = timers.timers();
        inputs.processing = overlay.get();
        inputs.showError = [this](QString message) { errors.append(message); };
        // Records each source asked about, found or not, and answers true just for those a test
        // has put in cachedSources.
        inputs.audioCached = [this](QString source) -> QCoro::Task<bool> {
            preloaded.append(source);
            co_return cachedSources.contains(source);
        };
        // The returned address ends with the text, so a test can read from the result exactly what
        // was sent to be spoken.
        inputs.generateAudio = [this](VocabularySpeaker, QString text) -> QCoro::Task<QString> {
            generated.append(text);
            co_return QStringLiteral("https://speech.example/") + text;
        };
        // A second call in the same test would destroy the earlier controller and leave the
        // reference returned for it dangling.
        controller = std::make_unique<ExampleSentenceController>(std::move(inputs));
        return *controller;
    }

    // The index is set before the notification so that listeners already see the new word. Setting
    // the index alone would tell the controller nothing of the change.
    void setCurrent(int index) {
        state.currentIndex = index;
        state.notifyCurrentWordChanged();
    }

    // The key joins id, original index and lower-cased word, so key(2) is "w3:2:plum".
    QString key(int index) const {
        return ExampleSentenceController::exampleWordKey(state.wordList().at(index));
    }

    corvanta::testing::FakeTimers timers;
    std::unique_ptr<AppProcessingController> overlay;
    DictationState state;
    Corpus corpus;
    bool mounted = true;
    QStringList errors;
    QStringList preloaded;
    QStringList cachedSources;
    QStringList generated;
    // Declared last and so destroyed first: the controller holds pointers to state and overlay,
    // which must still exist when it goes.
    std::unique_ptr<ExampleSentenceController> controller;
};

}  // namespace

TEST(ExampleTextRulesTest, MatchTermAndShortening) {
    struct Match {
        const char* sentence;
        const char* word;
        const char* term;
    };
    // The term comes back in the sentence's own casing, as TAKE for take. If a phrase is not there
    // as a whole, its first word can stand in: "take care of" gives "take" for "He will take
    // care." With no match at all, the word itself is returned, as for xyz.
    const Match matches[] = {
        {"I TAKE it", "take", "TAKE"},
        {"I TAKE it", "xyz", "xyz"},
        {"Look after them, please.", "look after them", "Look after them"},
        {"He will take care.", "take care of", "take"},
        {"A concatenate call", "cat", "cat"},
    };
    for (const Match& m : matches) {
        EXPECT_EQ(ExampleSentenceController::exampleMatchTerm(QString::fromUtf8(m.sentence),
                                                              QString::fromUtf8(m.word)),
                  QString::fromUtf8(m.term))
            << m.sentence << " / " << m.word;
    }

    struct Shorten {
        const char* sentence;
        const char* term;
        const char* shortened;
    };
    // The window keeps three words on either side of the term and puts dots where something was
    // cut. For "a b c d e. f g h i j" and E, the match is the fifth word, so b to h remain. Case
    // and punctuation around the term are ignored, and a blank or absent term leaves the sentence
    // whole.
    const Shorten cases[] = {
        {"a b c d e f g h", "e", "...b c d e f g h"},
        {"a b c d e f g h", "z", "a b c d e f g h"},
        {"a b c d e f g h", "(E)", "...b c d e f g h"},
        {"a b c d e. f g h i j", "E", "...b c d e. f g h..."},
        {"a b c d", "b", "a b c d"},
        {"He said that he would take care of the dog tonight", "take care of",
         "...that he would take care of the dog tonight"},
        {"a b c", "   ", "a b c"},
    };
    for (const Shorten& c : cases) {
        EXPECT_EQ(ExampleSentenceController::shortenSentence(QString::fromUtf8(c.sentence),
                                                             QString::fromUtf8(c.term)),
                  QString::fromUtf8(c.shortened))
            << c.sentence << " / " << c.term;
    }
}

TEST(ExampleTextRulesTest, SpeechNormalisationAndKnownAudioNames) {
    struct Speech {
        const char* text;
        const char* speech;
    };
    // Question numbers in plain or full-width brackets and double quotes are dropped, a dash
    // becomes a comma, runs of spaces shrink to one, and no space is left before a comma.
    const Speech speeches[] = {
        {"(Q1) Where is it?", "Where is it?"},
        {"Go（Q 2&3） now", "Go now"},
        {"He said \u201cyes\u201d \"twice\"", "He said yes twice"},
        {"Wait\u2014then go", "Wait, then go"},
        {"Red \u2013 blue", "Red, blue"},
        {"  one   two ,  three  ", "one two, three"},
    };
    for (const Speech& s : speeches) {
        EXPECT_EQ(ExampleSentenceController::normalizeExampleSpeech(QString::fromUtf8(s.text)),
                  QString::fromUtf8(s.speech))
            << s.text;
    }

    const VocabularySpeaker voice(QStringLiteral("US"), QStringLiteral("en-US"),
                                  QStringLiteral("en-US-Standard-D"));
    // These two sit on either side of the length limit: 50 characters still serve as the file
    // name, while 51 are replaced by the MD5 hex digest of the UTF-8 text.
    const QString fifty(50, u'a');
    const QString fiftyOne(51, u'a');
    struct Name {
        QString text;
        QString source;
    };
    // Characters unfit for file names are spelled out, so "What?" becomes "What_question_". The
    // result is also percent-encoded where needed: in "%231" the "%23" is the number sign and the
    // 1 is from the text. A line break turns into a space.
    const Name names[] = {
        {QStringLiteral("What?"), QStringLiteral("/audios/en-US/en-US-Standard-D/What_question_.mp3")},
        {QStringLiteral("a\\b/c:d*e\"f<g>h|i"),
         QStringLiteral("/audios/en-US/en-US-Standard-D/"
                        "a_backslash_b_slash_c_colon_d_asterisk_e_quote_f_less_g_greater_h_pipe_i.mp3")},
        {QStringLiteral("No. #1 at 5%"), QStringLiteral("/audios/en-US/en-US-Standard-D/No. %231 at 5%25.mp3")},
        {QStringLiteral("line\nbreak"), QStringLiteral("/audios/en-US/en-US-Standard-D/line break.mp3")},
        {fifty, QStringLiteral("/audios/en-US/en-US-Standard-D/") + fifty + QStringLiteral(".mp3")},
        {fiftyOne, QStringLiteral("/audios/en-US/en-US-Standard-D/") +
                       QString::fromLatin1(QCryptographicHash::hash(fiftyOne.toUtf8(),
                                                                    QCryptographicHash::Md5)
                                               .toHex()) +
                       QStringLiteral(".mp3")},
    };
    for (const Name& n : names) {
        EXPECT_EQ(ExampleSentenceController::knownExampleAudioSource(n.text, voice), n.source)
            << n.text.toStdString();
    }
}

TEST(ExampleTextRulesTest, SkipRuleAndKeys) {
    // With the first argument true, matching is skipped even for a single word. With false the
    // word count decides: five words are still matched, six are not.
    EXPECT_TRUE(ExampleSentenceController::shouldSkipExampleMatchingFor(true, QStringLiteral("cat")));
    EXPECT_FALSE(ExampleSentenceController::shouldSkipExampleMatchingFor(
        false, QStringLiteral("one two three four five.")));
    EXPECT_TRUE(ExampleSentenceController::shouldSkipExampleMatchingFor(
        false, QStringLiteral("one two three four five six")));
    // The trailing space survives: a word key lower-cases the word but does not trim it, whereas
    // the sentence key below does both.
    EXPECT_EQ(ExampleSentenceController::exampleWordKey(word("Apple ", "w12", 3)),
              QStringLiteral("w12:3:apple "));
    EXPECT_EQ(ExampleSentenceController::sentenceKey({QStringLiteral(" The Cat sat. "), {}, {}}),
              QStringLiteral("the cat sat."));
    EXPECT_FALSE(ExampleSentenceController::pickRandomExampleSentence({}).has_value());
}

TEST_F(ExampleControllerTest, FirstCorpusLoadWaits260msAndANewerLoadReleasesTheOlder) {
    ExampleSentenceController& examples = make();
    // GIVEN the first load of apple, waiting before the corpus load
    examples.ensureExamplesLoaded(state.wordList().at(0));
    ASSERT_EVENTUALLY(examples.loadingWordKey() == key(0), 2000);
    // One millisecond short of the wait. Events are then processed so that a load released too
    // early would have its chance to raise the read count.
    timers.advance(259);
    QCoreApplication::processEvents();
    EXPECT_EQ(corpus.reads, 0);
    EXPECT_FALSE(examples.processingTask());

    // WHEN the learner moves to plum (the last word: nothing to preload) before the wait ends
    setCurrent(2);
    examples.ensureExamplesLoaded(state.wordList().at(2));
    ASSERT_EVENTUALLY(examples.loadingWordKey() == key(2), 2000);

    // THEN only the newest load waits out its 260 ms and shows the overlay
    EXPECT_FALSE(examples.processingTask());
    EXPECT_EQ(corpus.reads, 0);
    // Plum's load began at fake time 259, so its own 260 ms end at 519; the time apple had already
    // waited does not count for it.
    timers.advance(260);
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(2), 5000);
    EXPECT_EQ(examples.shownSentences().size(), 1);
    EXPECT_EQ(examples.shownSentences().first().sentence, QStringLiteral("A plum pie."));
    EXPECT_FALSE(examples.hasExamplesFor(key(0)));
    EXPECT_FALSE(examples.loadingWordKey().has_value());
    EXPECT_FALSE(examples.processingTask());
    EXPECT_FALSE(overlay->state().visible);
    // The superseded load never reached the loader, so the single read belongs to plum.
    EXPECT_EQ(corpus.reads, 1);
}

TEST_F(ExampleControllerTest, AWordChangePreloadsTheNextWordSilently) {
    ExampleSentenceController& examples = make();
    // Moving to pear preloads plum, which starts the corpus load without the wait or overlay.
    setCurrent(1);
    ASSERT_EVENTUALLY(examples.hasExamplesFor(key(2)), 5000);
    EXPECT_FALSE(examples.processingTask());
    // A preload stores its result for the word but does not make it the shown one; that takes a
    // load of the word itself.
    EXPECT_FALSE(examples.shownWordKey().has_value());
    // Pear's own load then finds the corpus loaded and is silent.
    examples.ensureExamplesLoaded(state.wordList().at(1));
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(1), 5000);
    EXPECT_FALSE(examples.processingTask());
    EXPECT_EQ(corpus.reads, 1);
}

TEST_F(ExampleControllerTest, LoadsAfterTheCorpusStartedAreSilentAndKeptPerWord) {
    ExampleSentenceController& examples = make();
    examples.ensureExamplesLoaded(state.wordList().at(0));
    // Time may be advanced only once the load is under way, because fake time that passes before
    // its timer is set would not count towards the 260 ms.
    ASSERT_EVENTUALLY(examples.loadingWordKey().has_value(), 2000);
    timers.advance(260);
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(0), 5000);

    // A later word loads without the wait or the overlay; the page keeps every word's result.
    setCurrent(2);
    examples.ensureExamplesLoaded(state.wordList().at(2));
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(2), 5000);
    EXPECT_FALSE(examples.processingTask());
    EXPECT_EQ(examples.examplesForWord(state.wordList().at(0)).first().sentence,
              QStringLiteral("An apple a day."));
    EXPECT_EQ(corpus.reads, 1);
}

TEST_F(ExampleControllerTest, OwnSentencesNeverReachTheCorpus) {
    ExampleSentenceController& examples = make();
    WordData own = state.wordList().at(0);
    own.setSentences({ExampleSentence{QStringLiteral("My own apple."), {}, {}}});
    examples.ensureExamplesLoaded(own);
    // The word's own sentences are there straight after the call, with no event processed and no
    // time advanced.
    EXPECT_EQ(examples.examplesForWord(own).first().sentence, QStringLiteral("My own apple."));
    // Gives a wrongly queued load the chance to start before the checks that none did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(examples.loadingWordKey().has_value());
    EXPECT_FALSE(examples.service().corpusLoadStarted());
}

TEST_F(ExampleControllerTest, ALoadThatReceivesAnotherLoadsCancellationStaysUnloadedWithoutError) {
    // GIVEN a first load whose overlay the learner dismisses while the corpus is still read
    corvanta::testing::CoroutineGate gate;
    corpus.gate = &gate;
    ExampleSentenceController& examples = make();
    examples.ensureExamplesLoaded(state.wordList().at(0));
    ASSERT_EVENTUALLY(examples.loadingWordKey().has_value(), 2000);
    timers.advance(260);
    // One parked reader means the read has begun and cannot finish, which is the moment at which
    // the overlay has to be dismissed.
    ASSERT_EVENTUALLY(gate.parked() == 1, 5000);
    ASSERT_TRUE(examples.processingTask());
    overlay->cancelActive();
    EXPECT_FALSE(examples.loadingWordKey().has_value());

    // WHEN the rebuilt tab loads the same word again, sharing the dismissed search
    examples.ensureExamplesLoaded(state.wordList().at(0));
    ASSERT_EVENTUALLY(examples.loadingWordKey() == key(0), 2000);
    // Clearing the pointer keeps later reads from parking but does not wake the one already held;
    // release() does that. It also leaves the fixture without a pointer to this local gate after
    // the test.
    corpus.gate = nullptr;
    gate.release();
    ASSERT_EVENTUALLY(!examples.loadingWordKey().has_value(), 5000);

    // THEN the word counts as not loaded, with no error, and the next build searches afresh
    EXPECT_FALSE(examples.errorMessage().has_value());
    EXPECT_FALSE(examples.hasExamplesFor(key(0)));
    examples.ensureExamplesLoaded(state.wordList().at(0));
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(0), 5000);
    EXPECT_EQ(examples.shownSentences().first().sentence, QStringLiteral("An apple a day."));
    // The new search reuses the corpus from the read that was held at the gate, so dismissing the
    // overlay did not throw that read away.
    EXPECT_EQ(corpus.reads, 1);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ExampleControllerTest, AFailedCorpusCountsTheWordLoadedWithTheErrorText) {
    // An object in place of the array makes the read itself succeed but the corpus unusable, which
    // leads to the "not a list" message.
    corpus.records = Json::object();
    ExampleSentenceController& examples = make();
    examples.ensureExamplesLoaded(state.wordList().at(0));
    ASSERT_EVENTUALLY(examples.loadingWordKey().has_value(), 2000);
    timers.advance(260);
    ASSERT_EVENTUALLY(examples.shownWordKey() == key(0), 5000);
    ASSERT_TRUE(examples.errorMessage().has_value());
    EXPECT_TRUE(examples.errorMessage()->contains(QStringLiteral("not a list")));
    // Here having examples means that the load is settled, not that there are sentences: the
    // stored list is empty.
    EXPECT_TRUE(examples.hasExamplesFor(key(0)));
    EXPECT_TRUE(examples.examplesForWord(state.wordList().at(0)).isEmpty());
}

TEST_F(ExampleControllerTest, SpeakingMovesTheAudioSurfaceAndAWordChangeClearsIt) {
    ExampleSentenceController& examples = make();
    const ExampleSentence first{QStringLiteral("An apple a day."), {}, {}};
    const ExampleSentence second{QStringLiteral("A pear tree."), {}, {}};
    auto speak = [&](const ExampleSentence& sentence, const QString& surface) {
        const DictationTextActionMaterial actions = examples.exampleSentenceActions(sentence, surface);
        test::awaitOutcome(actions.handle(DictationTextAction::speak, sentence.sentence, false));
    };
    speak(first, QStringLiteral("study:a"));
    EXPECT_EQ(examples.exampleAudioSurfaceKey(), QStringLiteral("study:a"));
    speak(second, QStringLiteral("study:b"));
    EXPECT_EQ(examples.exampleAudioSurfaceKey(), QStringLiteral("study:b"));
    EXPECT_EQ(examples.exampleAudioText(), QStringLiteral("A pear tree."));
    setCurrent(1);
    EXPECT_FALSE(examples.exampleAudioSurfaceKey().has_value());
    EXPECT_FALSE(examples.exampleAudioText().has_value());
}

TEST_F(ExampleControllerTest, SentenceAudioPrefersTheKnownFileAndElseGeneratesSpeech) {
    ExampleSentenceController& examples = make();
    const QString known = QStringLiteral("/audios/en-US/en-US-Standard-D/What_question_.mp3");
    cachedSources = {known};
    auto outcome = test::awaitOutcome(
        examples.loadExampleAudioFallback(QStringLiteral("\u201cWhat?\u201d"), std::nullopt));
    // The curly quotes are removed first, so the name is built from "What?" and matches the cached
    // file; no speech is generated.
    EXPECT_EQ(outcome.value, known);
    EXPECT_TRUE(generated.isEmpty());

    auto fallback = test::awaitOutcome(
        examples.loadExampleAudioFallback(QStringLiteral("Why  not ?"), std::nullopt));
    EXPECT_EQ(fallback.value, QStringLiteral("https://speech.example/Why not ?"));
    // The double space is collapsed but the space before the question mark stays, as only the one
    // before a comma is removed. The single entry also confirms that the first call generated
    // nothing.
    EXPECT_EQ(generated, QStringList{QStringLiteral("Why not ?")});
}

TEST_F(ExampleControllerTest, FavouritingACancelledDialogLeavesTheSentenceExpandedButNotCollected) {
    ExampleSentenceController& examples = make();
    const ExampleSentence sentence{QStringLiteral("An apple a day."), {}, {}};
    test::awaitOutcome(examples.favoriteSentences({sentence}));
    const QString key = ExampleSentenceController::sentenceKey(sentence);
    // The default dialog answers false, so the sentence is expanded without being collected, and
    // the set of sentences in progress is empty again afterwards.
    EXPECT_TRUE(examples.expandedSentenceKeys().contains(key));
    EXPECT_FALSE(examples.favoriteSentenceKeys().contains(key));
    EXPECT_TRUE(examples.favoritingSentenceKeys().isEmpty());
}

TEST_F(ExampleControllerTest, OnlyAStoredSentenceIsMarkedCollected) {
    ExampleSentenceController& examples =
        make([](DictationFavoriteDialogRequest request) -> QCoro::Task<bool> {
            // The request carries the sentence in its word field, so its opening text decides
            // which of the two dialogs reports success.
            co_return request.word.word.startsWith(QStringLiteral("Stored"));
        });
    const ExampleSentence stored{QStringLiteral("Stored one."), {}, {}};
    const ExampleSentence dropped{QStringLiteral("Dropped one."), {}, {}};
    test::awaitOutcome(examples.favoriteSentences({stored, dropped}));
    EXPECT_TRUE(examples.favoriteSentenceKeys().contains(ExampleSentenceController::sentenceKey(stored)));
    EXPECT_FALSE(
        examples.favoriteSentenceKeys().contains(ExampleSentenceController::sentenceKey(dropped)));
}
