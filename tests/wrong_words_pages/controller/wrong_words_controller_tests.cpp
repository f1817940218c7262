/*
 * Drives WrongWordsController through loading, filtering, paging, selection, removal and playback,
 * with injected functions standing in for storage, audio and time. Those functions read and write
 * fixture fields, so a test sets its input fields before a call and checks counters and captured
 * arguments after it. Coroutines are run to their end with awaitOutcome. A filter run takes two
 * steps: the fake clock passes the delay, then the real event loop is spun until the background
 * result arrives. One test uses the real PracticeDataStorage, and another checks image attaching
 * without a controller.
 */
#include "pages/wrong_words/wrong_words_controller.h"

#include "l10n/uii18n.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

#include "eventually.h"
#include "practice_account_fixture.h"
#include "fake_timers.h"
#include "practice_json.h"
#include "recording_audio_player.h"
#include "task_outcome.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeTimers;
using testing::RecordingAudioPlayer;
using testing_json::j;

LoginUser demoUser() {
    return LoginUser::fromJson(j(R"({"id":"u1","nickname":"demo","cookie":"c"})"));
}

// A practice-data map of one book whose words were all answered wrong once, newest last.
std::shared_ptr<const Json> practiceWith(const QStringList& words) {
    Json list = Json::array();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < words.size(); ++i) {
        Json word = Json::object();
        word["word"] = words.at(i).toStdString();
        word["audio_src"] = "https://audio.example/en/" + words.at(i).toStdString() + ".mp3";
        word["input_history"] = Json::array();
        // A later word gets a later time, so three words are stamped now-100, now-99 and now-98
        // and the last one is the newest. The answer "x" is wrong for the words used here.
        word["input_history"].push_back({{"t", now - 100 + i}, {"v", "x"}});
        list.push_back(word);
    }
    Json data = Json::object();
    data["book"] = j(R"([{"chapter_data":[{"words_data":[]}]}])");
    data["book"][0]["chapter_data"][0]["words_data"] = list;
    return std::make_shared<const Json>(data);
}

QStringList textsOf(const QList<WordData>& words) {
    QStringList texts;
    for (const WordData& word : words) {
        texts.append(word.word);
    }
    return texts;
}

// Sets the three fields that a row's key is made of (id, index, text). Words made with the same
// text and the defaults for the rest share one key.
WordData wordNamed(const QString& text, qint64 index = 0, const QString& id = QString()) {
    WordData word;
    word.word = text;
    word.originalIndex = index;
    word.id = id;
    return word;
}

// Holds the fake dependencies and what they record. The lambdas from deps() capture this fixture,
// so a controller must not outlive the test that made it.
class WrongWordsControllerTest : public ::testing::Test {
protected:
    // The page-data cache outlives a single test, so a list left there by an earlier one could be
    // served instead of the data set here.
    void SetUp() override { invalidateWrongWordsPageDataCache(); }

    // Builds a fresh set on each call, so a test can replace one function without touching the
    // others. The lambdas read the fixture fields when they run, so values set after the
    // controller was made still count.
    WrongWordsControllerDependencies deps() {
        WrongWordsControllerDependencies d;
        d.readCorpusData = [this]() -> QCoro::Task<std::shared_ptr<const Json>> {
            ++reads;
            // Hands out a second reference to the same data. A null pointer stands for an account
            // without practice data.
            co_return std::shared_ptr<const Json>(data);
        };
        d.readReviewWrongWords = [this]() -> QCoro::Task<Json> {
            ++reviewReads;
            co_return Json(reviewWrongWords);
        };
        d.removeWordsFromPlan = [this](QStringList texts) -> QCoro::Task<> {
            // Recorded before the possible throw, so the requested words are known for a failed
            // removal too.
            removedTexts = texts;
            if (!removeFailure.isEmpty()) {
                throw std::runtime_error(removeFailure.toStdString());
            }
            // Makes the lambda a coroutine, so the exception above is delivered when the task is
            // awaited and not at the call.
            co_return;
        };
        d.deleteWordsFromSection = [this](int, QMap<qint64, QString> targets,
                                          int) -> QCoro::Task<PersonalSectionDeletion> {
            ++deletions;
            deletedTargets = targets;
            // Answers with whatever the test put into deletion; the two int arguments are ignored.
            co_return PersonalSectionDeletion(deletion);
        };
        d.attachImages = [](QList<WordData> words) -> QCoro::Task<QList<WordData>> {
            co_return words;
        };
        d.createPlayer = [this] {
            auto player = std::make_unique<RecordingAudioPlayer>();
            player->reportedDuration = clipDuration;
            // The controller takes ownership of the player, and the fixture keeps a QPointer that
            // turns null once the player is deleted. That is why tests check an entry before they
            // use it.
            players.append(player.get());
            return player;
        };
        d.loadPlayer = [](AudioPlayer* player, QString source)
            -> QCoro::Task<ReliableAudioLoadResult> {
            const auto duration = co_await player->setUriSource(QUrl(source));
            co_return ReliableAudioLoadResult{duration, false};
        };
        // Completes at once, so a step that waits for a frame is not held up where nothing is
        // painted.
        d.afterFrame = []() -> QCoro::Task<> { co_return; };
        // Time stands still until a test calls timers.advance, which lets the tests check the
        // millisecond before and the one at which a limit is reached.
        d.timers = timers.timers();
        return d;
    }

    // Makes a signed-in controller without a section by default. Pass std::nullopt as the user for
    // the case without an account.
    std::unique_ptr<WrongWordsController> make(SharedSectionContext section = nullptr,
                                               std::optional<LoginUser> user = demoUser()) {
        return std::make_unique<WrongWordsController>(std::move(section), std::move(user),
                                                      deps());
    }

    // Fires the pending filter run and waits for its background result.
    void runFilter(WrongWordsController& controller, int before) {
        timers.advance(WrongWordsController::kFilterDelayMs);
        // Works only if the test has connected changed to the changes counter; otherwise the wait
        // runs out after 5 s. The count in before is taken before the clock moves, so a result
        // that arrives quickly is not missed. A failed assertion leaves this helper but not the
        // calling test.
        ASSERT_EVENTUALLY(changes > before, 5000);
        Q_UNUSED(controller);
    }

    FakeTimers timers;
    std::shared_ptr<const Json> data;
    Json reviewWrongWords = Json::array();
    int reads = 0;
    int reviewReads = 0;
    // Moves only in tests that connect the controller's changed signal to it.
    int changes = 0;
    QStringList removedTexts;
    // A non-empty text makes removeWordsFromPlan throw with that text as its message.
    QString removeFailure;
    int deletions = 0;
    QMap<qint64, QString> deletedTargets;
    // The answer that the next personal-section deletion will get; it has to be set before the
    // call.
    PersonalSectionDeletion deletion;
    QList<QPointer<RecordingAudioPlayer>> players;
    // The length that new players report. Without a value the player knows no duration.
    std::optional<std::chrono::milliseconds> clipDuration = std::chrono::milliseconds(1200);
};

TEST_F(WrongWordsControllerTest, withoutAccountTheListIsEmptyAndNothingIsRead) {
    // The data does hold a wrong word, so a read made in spite of the missing account would show
    // up in the list as well as in the counter.
    data = practiceWith({QStringLiteral("apple")});
    auto controller = make(nullptr, std::nullopt);
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(controller->isLoading());
    EXPECT_TRUE(controller->allWords().isEmpty());
}

TEST_F(WrongWordsControllerTest, loadsWrongWordsNewestFirst) {
    data = practiceWith({QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("fig")});
    auto controller = make();
    // The controller counts as loading from its construction on, before loadWords is called.
    EXPECT_TRUE(controller->isLoading());
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(textsOf(controller->visibleWords()),
              (QStringList{QStringLiteral("fig"), QStringLiteral("pear"), QStringLiteral("apple")}));
    // The review list is a fallback and is left unread when the practice data gives words.
    EXPECT_EQ(reviewReads, 0);
}

TEST_F(WrongWordsControllerTest, fallsBackToTheReviewStateList) {
    reviewWrongWords = j(R"([{"word":"legacy","correct":false}])");
    for (bool withData : {false, true}) {
        SCOPED_TRACE(withData);
        // Both rounds share the fixture, so the counter starts again to show one read per round.
        reviewReads = 0;
        // Practice data without any section word counts as not loaded.
        data = withData ? std::make_shared<const Json>(j(R"({"settings":{}})")) : nullptr;
        auto controller = make();
        ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
        EXPECT_EQ(reviewReads, 1);
        EXPECT_EQ(textsOf(controller->allWords()), QStringList{QStringLiteral("legacy")});
    }
}

// The words point into the practice-data revision they were collected from. A field save that
// copies it (since they hold it) leaves them on the older one: when the save changed nothing
// they were read from, the page moves to the newer revision unseen and the older is freed; else
// it keeps what it shows until it loads again. A save that lands while the words are collected
// counts as well.
TEST_F(WrongWordsControllerTest, aFieldSaveThatCopiesTheRevisionMovesTheWordsOffTheOldOne) {
    // One save to try. moves says whether the words should leave the old revision, duringLoad puts
    // the save in the middle of loading, and withImage gives one word an image, so that the page's
    // list differs from the cached one.
    struct Case {
        const char* key;
        Json value;
        bool moves;
        bool duringLoad = false;
        bool withImage = true;
    };
    // Lacks "fig", so saving this book changes the data that the shown words were read from.
    // Statistics and plans do not feed the list, whereas the book and the review list do.
    Json changedBook = *practiceWith({QStringLiteral("apple"), QStringLiteral("pear")});
    const std::vector<Case> cases = {
        {"learning_statistics", j(R"({"days":{"2026-01-01":3}})"), true},
        {"learning_statistics", j(R"({"days":{"2026-01-01":3}})"), true, true},
        {"learning_statistics", j(R"({"days":{"2026-01-01":3}})"), true, false, false},
        {"learning_plans", j(R"([{"id":"book"}])"), true},
        {"book", changedBook["book"], false},
        {"review_data", j(R"({"filter_wrong_words":[{"word":"pear"}]})"), false},
        {"review_data", j(R"({"filter_wrong_words":[{"word":"pear"}]})"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.duringLoad ? " during the load" : ""));
        // SetUp runs once for the whole test, so each row has to clear the cache itself.
        invalidateWrongWordsPageDataCache();
        testing::PracticeAccountFixture account(QStringLiteral("learner@example.com"));
        PracticeDataStorage storage;
        const QStringList texts{QStringLiteral("apple"), QStringLiteral("pear"),
                                QStringLiteral("fig")};
        ASSERT_TRUE(awaitOutcome(storage.saveCorpusData(*practiceWith(texts))).value);
        WrongWordsControllerDependencies d = deps();
        // With an empty function here the controller reads the corpus from the stored revision and
        // not from the fixture's data, which is null in this test.
        d.readCorpusData = {};
        // Watches the revision without owning it. A shared pointer would keep it alive, and the
        // check that it has been freed could not succeed.
        std::weak_ptr<const Json> collected;
        // Notes the cached revision just before the save replaces it. The coroutine reaches its
        // captures through this lambda object, so the object has to stay alive until the task has
        // finished.
        const auto save = [&]() -> QCoro::Task<bool> {
            collected = PracticeDataStorage::cachedCorpusData();
            co_return co_await storage.saveField(QString::fromLatin1(c.key), c.value, false);
        };
        // An image found for one word, which the moved word keeps; the words are collected by
        // then.
        d.attachImages = [&](QList<WordData> words) -> QCoro::Task<QList<WordData>> {
            if (c.duringLoad) {
                // EXPECT and not ASSERT, since ASSERT expands to a plain return, which a coroutine
                // may not contain.
                EXPECT_TRUE(co_await save());
            }
            for (WordData& word : words) {
                if (c.withImage && word.word == QLatin1String("pear")) {
                    word = word.copyWith({.imageSources = QStringList{"https://img.example/p.png"},
                                          .imageSrc = QStringLiteral("https://img.example/p.png"),
                                          .indexImageSources =
                                              QStringList{"https://img.example/p.png"}});
                }
            }
            co_return words;
        };
        auto controller = std::make_unique<WrongWordsController>(nullptr, demoUser(), d);
        ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
        // For a save during the load the old revision was already noted inside save(). Reading the
        // cache again here would pick up the newer one and watch the wrong object.
        if (!c.duringLoad) {
            collected = PracticeDataStorage::cachedCorpusData();
        }
        // Puts page, selection and cards into a state that a reload would not leave as it is: with
        // two rows per page, page 1 holds just "apple", while the selected word "pear" sits on
        // page 0.
        controller->setRowsPerPage(2);
        controller->setPageIndex(1);
        controller->toggleSelectionByKey(WrongWordsController::key(controller->allWords().at(1)));
        const QVariantList cards = controller->pageCards();
        const QStringList selected = controller->selectedKeys();
        int changed = 0;
        // Connected after the setup above, so the counter covers just what the save brings about.
        QObject::connect(controller.get(), &WrongWordsController::changed, [&] { ++changed; });

        if (!c.duringLoad) {
            ASSERT_TRUE(awaitOutcome(save()).value.value_or(false));
        }
        // Makes sure the save produced a new revision. Had it edited the old one in place, the
        // checks below would prove nothing. The pointer from lock() ends with this statement and
        // does not hold the old revision.
        ASSERT_NE(PracticeDataStorage::cachedCorpusData(), collected.lock());

        if (c.moves) {
            // The move happens some time after the save, so the test spins the event loop until
            // the last reference to the old revision is gone.
            EXPECT_EVENTUALLY(collected.expired(), 5000);
        } else {
            // That something does not happen can only be shown by giving it time, so the event
            // loop runs for 100 ms before the check.
            QTest::qWait(100);
            EXPECT_FALSE(collected.expired());
        }
        // Nothing the page shows changed, and it was not told of anything.
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(controller->pageCards(), cards);
        EXPECT_EQ(controller->selectedKeys(), selected);
        EXPECT_EQ(controller->pageIndex(), 1);
        EXPECT_EQ(textsOf(controller->visibleWords()),
                  (QStringList{QStringLiteral("fig"), QStringLiteral("pear"),
                               QStringLiteral("apple")}));
        EXPECT_EQ(controller->selectedWords().size(), 1);
        if (c.moves && !c.withImage) {
            // Without images the page's list is the cache's own, as before the move.
            const auto cached =
                awaitOutcome(loadWrongWordsPageData(PracticeDataStorage::cachedCorpusData()));
            ASSERT_TRUE(cached.value);
            // Compares the storage and not the contents: an equal but separate copy of the list
            // would fail here.
            EXPECT_TRUE(controller->allWords().isSharedWith(cached.value->words));
        }
        // The connected lambda refers to changed, which was declared after the controller and
        // would otherwise be destroyed first.
        controller.reset();
    }
}

// A learner's long list is read and attached in slices with the event loop between them, and
// every attached word comes back at its own place; words with their own image or without a
// language are left as they are.
TEST(WrongWordImages, aLongListIsAttachedInSlicesAndPutBackInPlace) {
    const QString audio = QStringLiteral("https://audio.example/en-us/w.mp3");
    // One full read slice and a second one of 700 words, so the pause between read slices is
    // exercised.
    const int count = kWrongWordImageReadSlice + 700;
    QList<WordData> words;
    for (int i = 0; i < count; ++i) {
        WordData word = wordNamed(QStringLiteral("w%1").arg(i), i);
        // The index modulo 3 decides the kind of word: 0 has audio and needs an image, 1 has audio
        // and its own image, 2 has no audio and so no language.
        if (i % 3 != 2) {
            word.audioSrc = audio;
        }
        if (i % 3 == 1) {
            word.setImageSrc(QStringLiteral("own.png"));
        }
        words.append(word);
    }
    int prepared = 0;
    int pauses = 0;
    std::vector<qsizetype> slices;
    const auto attached = awaitOutcome(attachWrongWordImagesByAudioLanguage(
        words,
        [&](QString) -> QCoro::Task<> {
            ++prepared;
            co_return;
        },
        [&](QList<WordData> group, QString) -> QCoro::Task<QList<WordData>> {
            slices.push_back(group.size());
            for (WordData& word : group) {
                // The image name is made from the word, so a result put back at the wrong place
                // shows up as a mismatch below.
                word.setImageSrc(QStringLiteral("found-") + word.word);
            }
            co_return group;
        },
        [&]() -> QCoro::Task<> {
            ++pauses;
            co_return;
        }));
    ASSERT_TRUE(attached.value);
    const QList<WordData>& result = *attached.value;
    ASSERT_EQ(result.size(), count);
    for (int i = 0; i < count; ++i) {
        const QString expected = i % 3 == 0   ? QStringLiteral("found-w%1").arg(i)
                                 : i % 3 == 1 ? QStringLiteral("own.png")
                                              : QString();
        // ASSERT stops at the first wrong index instead of reporting thousands of them.
        ASSERT_EQ(result.at(i).imageSrc(), expected) << i;
        ASSERT_EQ(result.at(i).word, words.at(i).word);
    }
    // Every audio address here has the same language, so one preparation serves both attached
    // slices.
    EXPECT_EQ(prepared, 1);
    // A third of the words, 900, need an image; with an attach slice of 500 that gives 500 and
    // then 400. These numbers depend on both slice constants, so a change to either calls for new
    // ones here.
    EXPECT_EQ(slices, (std::vector<qsizetype>{kWrongWordImageAttachSlice, 900 - 500}));
    // One between the two read slices, one before each attached slice.
    EXPECT_EQ(pauses, 3);
    // The caller's list must stay as it was; the images appear in the returned list alone.
    EXPECT_TRUE(words.at(0).imageSrc().isEmpty());
}

TEST_F(WrongWordsControllerTest, changesClearTheSelectionAndReturnToPageZero) {
    data = practiceWith({QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("fig")});
    auto controller = make();
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    QObject::connect(controller.get(), &WrongWordsController::changed, [this] { ++changes; });
    // The changes run one after another on the same controller, so each starts from the search
    // text, filters and sort order that the earlier ones left.
    const std::vector<std::pair<const char*, std::function<void()>>> changesToTry = {
        {"search", [&] { controller->onSearchChanged(QStringLiteral("p")); }},
        {"clear", [&] { controller->onSearchClear(); }},
        {"filter", [&] { controller->toggleFilter(WrongWordsFilter::repeated); }},
        {"language", [&] { controller->toggleLanguageFilter(QStringLiteral("english")); }},
        {"sort", [&] { controller->handleSort(UiI18n::tr(QStringLiteral("common.number.errors"))); }},
        {"direction", [&] { controller->toggleSortDirection(); }},
    };
    for (const auto& [name, change] : changesToTry) {
        SCOPED_TRACE(name);
        controller->setRowsPerPage(1);
        // Taken from allWords because the visible list may have been narrowed by an earlier change
        // in the table.
        controller->toggleSelection(controller->allWords().at(0));
        controller->setPageIndex(2);
        ASSERT_EQ(controller->selectedKeys().size(), 1);
        change();
        // Selection and page are reset by the change itself, before the delayed filter run has
        // started.
        EXPECT_TRUE(controller->selectedKeys().isEmpty());
        EXPECT_EQ(controller->pageIndex(), 0);
        // Read after the change, so signals it sent at once do not satisfy the wait. Letting the
        // run finish also keeps it from mixing with the next row.
        const int before = changes;
        runFilter(*controller, before);
    }
}

TEST_F(WrongWordsControllerTest, filterRunsAreDebouncedAndOnlyTheLatestCounts) {
    data = practiceWith({QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("fig")});
    auto controller = make();
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    controller->onSearchChanged(QStringLiteral("a"));
    timers.advance(WrongWordsController::kFilterDelayMs - 1);
    // The second input restarts the delay. After the next advance nearly two delays have passed
    // since the first input, yet the list still has all three words.
    controller->onSearchChanged(QStringLiteral("ap"));
    timers.advance(WrongWordsController::kFilterDelayMs - 1);
    EXPECT_EQ(controller->visibleWords().size(), 3);
    timers.advance(1);
    // "a" would also have matched "pear", so a list with just "apple" shows that the run used the
    // latest text.
    ASSERT_EVENTUALLY_EQ(textsOf(controller->visibleWords()), QStringList{QStringLiteral("apple")},
                         5000);
}

TEST_F(WrongWordsControllerTest, handleSortMapsTranslatedLabels) {
    struct Case {
        QString label;
        WrongWordsSort sort;
    };
    auto controller = make();
    // The labels are looked up in the current language, as they are what handleSort receives. Any
    // other text, or none, means latest. Each latest row follows a different order, so it cannot
    // pass on a value left over from the row before.
    const QList<Case> cases = {
        {UiI18n::tr(QStringLiteral("common.number.errors")), WrongWordsSort::mistakes},
        {UiI18n::tr(QStringLiteral("common.alphabetical.order")), WrongWordsSort::alphabetic},
        {QStringLiteral("anything else"), WrongWordsSort::latest},
        {UiI18n::tr(QStringLiteral("common.alphabetical.order")), WrongWordsSort::alphabetic},
        {QString(), WrongWordsSort::latest},
    };
    for (const Case& c : cases) {
        controller->handleSort(c.label);
        EXPECT_EQ(controller->sort(), c.sort) << c.label.toStdString();
        EXPECT_FALSE(controller->ascending());
    }
}

TEST_F(WrongWordsControllerTest, pagingClampsToTheLastPage) {
    auto controller = make();
    QList<WordData> words;
    for (int i = 0; i < 5; ++i) {
        words.append(wordNamed(QStringLiteral("w%1").arg(i), i));
    }
    controller->setRowsPerPage(2);
    // An empty list has no last page to clamp to and must give an empty page.
    EXPECT_TRUE(controller->currentPageWords({}).isEmpty());
    controller->setPageIndex(1);
    EXPECT_EQ(textsOf(controller->currentPageWords(words)),
              (QStringList{QStringLiteral("w2"), QStringLiteral("w3")}));
    // Five words at two per page fill pages 0 to 2, so index 9 falls back to page 2 with "w4"
    // alone. The limit comes from the list passed in, as this controller has loaded no words
    // itself.
    controller->setPageIndex(9);
    EXPECT_EQ(textsOf(controller->currentPageWords(words)), QStringList{QStringLiteral("w4")});
    controller->setPageIndex(-3);
    EXPECT_EQ(textsOf(controller->currentPageWords(words)),
              (QStringList{QStringLiteral("w0"), QStringLiteral("w1")}));
}

TEST_F(WrongWordsControllerTest, sameKeyRowsSelectTogether) {
    auto section = std::make_shared<const WrongWordsSectionContext>(WrongWordsSectionContext{
        .corpusName = QStringLiteral("book"),
        .sectionName = QStringLiteral("s"),
        .words = {wordNamed(QStringLiteral("a"), 0, QStringLiteral("id")),
                  wordNamed(QStringLiteral("a"), 0, QStringLiteral("id")),
                  wordNamed(QStringLiteral("b"), 1)}});
    auto controller = make(section);
    // The section brings its own words, so no loadWords call is needed before selecting.
    controller->setSectionContext(section);
    EXPECT_EQ(WrongWordsController::key(section->words.at(0)), QStringLiteral("id|0|a"));
    // The first two rows have the same id, index and text and therefore one key; selecting the
    // second yields a single selected word.
    controller->toggleSelection(section->words.at(1));
    EXPECT_EQ(controller->selectedWords().size(), 1);
    // One key is already selected but "b" is not, so this call adds what is missing. The next call
    // finds everything selected and clears it.
    controller->toggleSelectAll(section->words);
    EXPECT_EQ(controller->selectedKeys().size(), 2);
    controller->toggleSelectAll(section->words);
    EXPECT_TRUE(controller->selectedKeys().isEmpty());
}

// The selection is counted and looked up through indexes of the lists, which must follow every
// change of them: a filter run, a removal.
TEST_F(WrongWordsControllerTest, selectionFollowsTheListsThroughFiltersAndRemovals) {
    data = practiceWith({QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("fig")});
    auto controller = make();
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    QObject::connect(controller.get(), &WrongWordsController::changed, [this] { ++changes; });
    // Keeps copies of the words, so their keys can still be built after the controller has dropped
    // them.
    QHash<QString, WordData> byText;
    for (const WordData& word : controller->allWords()) {
        byText.insert(word.word, word);
    }
    const auto keyOf = [&](const char* text) {
        return WrongWordsController::key(byText.value(QString::fromLatin1(text)));
    };
    EXPECT_EQ(controller->selectedVisibleCount(), 0);
    EXPECT_EQ(controller->selectedCount(), 0);

    controller->onSearchChanged(QStringLiteral("p"));
    runFilter(*controller, changes);
    ASSERT_EQ(controller->visibleWords().size(), 2);
    controller->toggleSelectionByKey(keyOf("apple"));
    // "fig" is hidden by the search "p" but still belongs to the full list, so it can be selected.
    // It counts in selectedCount and not in selectedVisibleCount.
    controller->toggleSelectionByKey(keyOf("fig"));
    EXPECT_EQ(controller->selectedCount(), 2);
    EXPECT_EQ(controller->selectedVisibleCount(), 1);
    // The words come in the order they were selected; by time "fig" would be first.
    EXPECT_EQ(textsOf(controller->selectedWords()),
              (QStringList{QStringLiteral("apple"), QStringLiteral("fig")}));

    ASSERT_TRUE(awaitOutcome(controller->removeWordsFromPlan({byText.value(QStringLiteral("apple"))},
                                                             {}, {}))
                    .value);
    // The removed word's key leaves the selection at once, without waiting for a filter run.
    EXPECT_EQ(controller->selectedKeys(), QStringList{keyOf("fig")});
    // A removed word is no row any more, before and after the filter reruns.
    controller->toggleSelectionByKey(keyOf("apple"));
    EXPECT_EQ(controller->selectedKeys(), QStringList{keyOf("fig")});
    EXPECT_EQ(controller->selectedCount(), 1);
    runFilter(*controller, changes);
    // The search "p" is still in force, so "fig" stays hidden, and of the two matches "pear" is
    // the one left.
    EXPECT_EQ(textsOf(controller->visibleWords()), QStringList{QStringLiteral("pear")});
    EXPECT_EQ(controller->selectedVisibleCount(), 0);
    controller->toggleSelectionByKey(keyOf("pear"));
    EXPECT_EQ(controller->selectedVisibleCount(), 1);
    EXPECT_EQ(controller->selectedCount(), 2);
}

// Selecting all of a learner's list and back, with one word toggled between: the selection
// keeps its order and its counts at every step.
TEST_F(WrongWordsControllerTest, selectingAllOfALongListAndBack) {
    QList<WordData> words;
    // The index keeps the keys apart, since all words share one id. At this size, scanning the
    // whole list for each word could take up to 20000 x 20000, or 400 million, comparisons.
    for (int i = 0; i < 20000; ++i) {
        words.append(wordNamed(QStringLiteral("w%1").arg(i), i, QStringLiteral("id")));
    }
    auto section = std::make_shared<const WrongWordsSectionContext>(WrongWordsSectionContext{
        .corpusName = QStringLiteral("book"), .sectionName = QStringLiteral("s"), .words = words});
    auto controller = make(section);
    controller->setSectionContext(section);
    controller->toggleSelectAll(controller->visibleWords());
    EXPECT_EQ(controller->selectedCount(), 20000);
    EXPECT_EQ(controller->selectedVisibleCount(), 20000);
    controller->toggleSelection(words.at(7));
    EXPECT_EQ(controller->selectedVisibleCount(), 19999);
    // With "w7" missing, select-all adds that one word at the end and leaves the others in place.
    // Position 6 is therefore "w6", position 7 is "w8" and the last is "w7".
    controller->toggleSelectAll(controller->visibleWords());
    const QList<WordData> selected = controller->selectedWords();
    ASSERT_EQ(selected.size(), 20000);
    EXPECT_EQ(selected.at(6).word, QStringLiteral("w6"));
    EXPECT_EQ(selected.at(7).word, QStringLiteral("w8"));
    EXPECT_EQ(selected.last().word, QStringLiteral("w7"));
    controller->toggleSelectAll(controller->visibleWords());
    EXPECT_TRUE(controller->selectedKeys().isEmpty());
    EXPECT_EQ(controller->selectedVisibleCount(), 0);
}

TEST_F(WrongWordsControllerTest, removingFromThePlanDropsWordsAtOnceAndListsThemAsRemoved) {
    data = practiceWith({QStringLiteral("apple"), QStringLiteral("pear")});
    auto controller = make();
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    const auto found = std::find_if(controller->allWords().begin(), controller->allWords().end(),
                                    [](const WordData& w) { return w.word == QLatin1String("pear"); });
    ASSERT_NE(found, controller->allWords().end());
    // A copy, because the removal changes the list that the iterator points into.
    const WordData pear = *found;
    QString success;
    ASSERT_TRUE(awaitOutcome(controller->removeWordsFromPlan(
                                 {pear}, [](const QString&) { FAIL(); },
                                 [&](const QString& message) { success = message; }))
                    .value);
    EXPECT_EQ(removedTexts, QStringList{QStringLiteral("pear")});
    // The clock has not been advanced, so the word went at once and not through a filter run.
    EXPECT_EQ(textsOf(controller->allWords()), QStringList{QStringLiteral("apple")});
    ASSERT_EQ(controller->removedWordEntries().size(), 1);
    EXPECT_EQ(controller->removedWordEntries().at(0), pear.toJson());
    EXPECT_FALSE(success.isEmpty());
    EXPECT_FALSE(controller->isBusy());
}

TEST_F(WrongWordsControllerTest, aFailedRemovalKeepsTheLists) {
    data = practiceWith({QStringLiteral("apple")});
    auto controller = make();
    ASSERT_TRUE(awaitOutcome(controller->loadWords()).value);
    // Set after loading; the fake reads it when the removal runs.
    removeFailure = QStringLiteral("offline");
    QString error;
    // The task itself ends normally: the controller catches the exception and passes its text to
    // the error callback inside a translated message.
    ASSERT_TRUE(awaitOutcome(controller->removeWordsFromPlan(
                                 controller->allWords(),
                                 [&](const QString& message) { error = message; }, {}))
                    .value);
    EXPECT_EQ(error, UiI18n::tr(QStringLiteral("common.removal.failed.value"),
                                {QStringLiteral("offline")}));
    EXPECT_EQ(controller->allWords().size(), 1);
    EXPECT_TRUE(controller->removedWordEntries().isEmpty());
}

TEST_F(WrongWordsControllerTest, personalDeletionRenumbersAndStopsWithoutTarget) {
    auto section = std::make_shared<const WrongWordsSectionContext>(WrongWordsSectionContext{
        .corpusName = QStringLiteral("personal_corpus"),
        .chapterName = QStringLiteral("Ch"),
        .sectionName = QStringLiteral("S"),
        .words = {wordNamed(QStringLiteral("a"), 0), wordNamed(QStringLiteral("b"), 1),
                  wordNamed(QStringLiteral("c"), 2)}});
    auto controller = make(section);
    controller->setSectionContext(section);

    QStringList errors;
    const auto onError = [&](const QString& message) { errors.append(message); };
    // Index -1 names no place in the section, so the error is reported and the deletion function
    // is not called.
    ASSERT_TRUE(awaitOutcome(controller->deleteWordsFromPersonalSection(
                                 {wordNamed(QStringLiteral("x"), -1)}, onError, {}))
                    .value);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(deletions, 0);

    // The answer carries the section's remaining words as JSON, and the new list is built from
    // them. " box " is trimmed into an id. "c" has no box id, so its id is put together from
    // chapter, section and text as "Ch-S-c", and its index moves from 2 to 1.
    deletion = {true, 1, {j(R"({"word":"a","input_box_id":" box "})"), j(R"({"text":"c"})")}};
    QString success;
    ASSERT_TRUE(awaitOutcome(controller->deleteWordsFromPersonalSection(
                                 {section->words.at(1)}, onError,
                                 [&](const QString& message) { success = message; }))
                    .value);
    // Targets are passed as original index to text, here 1 to "b".
    EXPECT_EQ(deletedTargets, (QMap<qint64, QString>{{1, QStringLiteral("b")}}));
    ASSERT_EQ(controller->allWords().size(), 2);
    EXPECT_EQ(controller->allWords().at(0).id, QStringLiteral("box"));
    EXPECT_EQ(controller->allWords().at(1).id, QStringLiteral("Ch-S-c"));
    EXPECT_EQ(controller->allWords().at(1).originalIndex, 1);
    EXPECT_FALSE(success.isEmpty());
    EXPECT_EQ(errors.size(), 1);

    // An answer that reports no success ends in the error callback, which raises the count to two.
    deletion = {false, 0, {}};
    ASSERT_TRUE(awaitOutcome(controller->deleteWordsFromPersonalSection(
                                 {controller->allWords().at(0)}, onError, {}))
                    .value);
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(WrongWordsControllerTest, aSecondWordStopsTheFirstAndMovesTheMarker) {
    auto controller = make();
    WordData first = wordNamed(QStringLiteral("one"));
    first.audioSrc = QStringLiteral("https://audio.example/one.mp3");
    WordData second = wordNamed(QStringLiteral("two"), 1);
    second.audioSrc = QStringLiteral("https://audio.example/two.mp3");
    // The task is kept and not awaited, since the recorded clip ends only when the test says so.
    auto playingFirst = controller->play(first, {});
    ASSERT_EVENTUALLY(!players.isEmpty() && players.at(0) && players.at(0)->plays == 1, 5000);
    EXPECT_EQ(controller->playingKey(), WrongWordsController::key(first));
    auto playingSecond = controller->play(second, {});
    // The marker moves during the call, before the second player has started.
    EXPECT_EQ(controller->playingKey(), WrongWordsController::key(second));
    ASSERT_GE(players.size(), 2);
    // The first player may already be deleted, in which case its pointer is null; otherwise it
    // must have been told to stop.
    EXPECT_TRUE(!players.at(0) || players.at(0)->calls.contains(QStringLiteral("stop")));
    ASSERT_EVENTUALLY(players.at(1) && players.at(1)->plays == 1, 5000);
    players.at(1)->finishPlayback();
    ASSERT_TRUE(awaitOutcome(std::move(playingSecond)).value);
    // The first clip was never finished, so this shows that stopping it also releases the task
    // that was waiting for its end.
    ASSERT_TRUE(awaitOutcome(std::move(playingFirst)).value);
    EXPECT_TRUE(controller->playingKey().isEmpty());
}

TEST_F(WrongWordsControllerTest, aSilentClipEndsAfterItsDurationPlusSlack) {
    using std::chrono::milliseconds;
    // The clip's duration plus 3 s, or 30 s when the player knows no duration.
    for (const auto& [duration, limit] :
         std::vector<std::pair<std::optional<milliseconds>, qint64>>{{milliseconds(1200), 4200},
                                                                     {std::nullopt, 30000}}) {
        SCOPED_TRACE(limit);
        clipDuration = duration;
        // Entry 0 must be this round's player and not the one from the round before.
        players.clear();
        auto controller = make();
        WordData word = wordNamed(QStringLiteral("one"));
        word.audioSrc = QStringLiteral("https://audio.example/one.mp3");
        bool done = false;
        // Wraps play so that its end can be polled through done while the test moves the clock.
        // The coroutine uses the captures of run, which therefore has to outlive the task.
        auto run = [&]() -> QCoro::Task<> {
            co_await controller->play(word, {});
            done = true;
        };
        auto task = run();
        ASSERT_EVENTUALLY(!players.isEmpty() && players.at(0) && players.at(0)->plays == 1, 5000);
        timers.advance(limit - 1);
        // Lets anything already due run first. Without it, done could still be false merely
        // because the event loop had no turn.
        QCoreApplication::processEvents();
        EXPECT_FALSE(done);
        EXPECT_EQ(controller->playingKey(), WrongWordsController::key(word));
        timers.advance(1);
        ASSERT_EVENTUALLY(done, 5000);
        EXPECT_TRUE(controller->playingKey().isEmpty());
    }
}

TEST_F(WrongWordsControllerTest, aFailedPlayReportsAndClearsTheMarker) {
    auto controller = make();
    WordData word = wordNamed(QStringLiteral("one"));
    word.audioSrc = QStringLiteral("https://audio.example/one.mp3");
    auto base = deps();
    QString error;
    auto failing = std::make_unique<WrongWordsController>(
        nullptr, demoUser(), [&] {
            auto d = deps();
            // The co_return after the throw is never reached, but it makes the lambda a coroutine,
            // so the exception arrives where the controller awaits the load.
            d.loadPlayer = [](AudioPlayer*, QString) -> QCoro::Task<ReliableAudioLoadResult> {
                throw std::runtime_error("gone");
                co_return ReliableAudioLoadResult{};
            };
            return d;
        }());
    // The failure reaches the caller through the callback, while the task itself completes
    // normally.
    ASSERT_TRUE(awaitOutcome(failing->play(word, [&](const QString& m) { error = m; })).value);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(failing->playingKey().isEmpty());
    // A word without audio is not played at all.
    players.clear();
    WordData silent = wordNamed(QStringLiteral("mute"));
    ASSERT_TRUE(awaitOutcome(controller->play(silent, {})).value);
    // Not even a player is created for a word without an audio source.
    EXPECT_TRUE(players.isEmpty());
}

}  // namespace
}  // namespace corvanta
