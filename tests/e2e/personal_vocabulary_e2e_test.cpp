// The module's entry against the stand-in backend on the offscreen platform: the demo account
// stars the current word of a demo section into a new chapter of its own vocabulary through the
// favourite dialog (wide) or sheet (narrow), and after a restart the dialog starts at the same
// destination and the word is not stored twice.
#include "app_end_to_end.h"

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "preference_store.h"
#include "services/personal_vocabulary/personal_vocabulary_favorite_service.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class PersonalVocabularyEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    // Wide windows star in the listen-only view (the focus view shows its star only when
    // compact).
    void openListenOnly() {
        ASSERT_NO_FATAL_FAILURE(enterSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 1280, 0));
        ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("listen")));
        // The mode settings asked for on entering close with their start button.
        ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-listening-play-pause")));
    }

    QString wideStarIcon() {
        QQuickItem* toggle = shownOne(QStringLiteral("dictation-listening-favorite-toggle"));
        return toggle ? toggle->property("icon").toString() : QString();
    }

    QString favouriteLabel() {
        QQuickItem* button = shownOne(QStringLiteral("dictation-focus-prompt-favorite-button"));
        return button ? button->property("label").toString() : QString();
    }

    void starTheCurrentWord(const QString& star = QStringLiteral(
                                "dictation-focus-prompt-favorite-button")) {
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* button = shownOne(star);
            return button && !button->property("disabled").toBool();
        }, 30000)) << describe(star).toStdString();
        ASSERT_NO_FATAL_FAILURE(clickShown(star));
    }

    // Each item of the name: shown, width, disabled; for a failure message.
    QString describe(const QString& name) const {
        QStringList parts;
        for (QQuickItem* candidate : testing::findItems(window->contentItem(), name)) {
            parts << QStringLiteral("visible=%1 width=%2 disabled=%3")
                         .arg(candidate->isVisible())
                         .arg(candidate->width())
                         .arg(candidate->property("disabled").toBool());
        }
        return name + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }

    static std::vector<PersonalChapter> storedChapters() {
        StoredPersonalCorpusRepository repository;
        return test::awaitOutcome(repository.readChapters()).value.value_or(
            std::vector<PersonalChapter>{});
    }
};

// GIVEN the demo account in a demo section on a wide window WHEN it stars the current word into
// a new chapter "My words", section "Day 1" THEN the dialog closes, the star shows it collected
// and the vocabulary holds the word; AND after a restart the dialog starts at "My words"/"Day 1"
// and the same word again is skipped, not stored twice.
TEST_F(PersonalVocabularyEndToEnd, aStarredWordIsStoredOnceAndTheDestinationIsRemembered) {
    const QString star = QStringLiteral("dictation-listening-favorite-toggle");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openListenOnly());
    EXPECT_EQ(wideStarIcon(), QStringLiteral("star_border"));
    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord(star));
    // The words move on by themselves; the dialog took the one shown at the tap.
    const QString word = state()->wordList().value(state()->currentIndex).word;

    QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
    ASSERT_TRUE(panel) << "no favourite dialog";
    EXPECT_EQ(panel->property("pendingWordCount").toInt(), 1);
    // The fields take new names as their entries.
    ASSERT_NO_FATAL_FAILURE(chooseInChipField(
        QStringLiteral("personal-vocabulary-favorite-chapter-field"), QStringLiteral("My words")));
    ASSERT_NO_FATAL_FAILURE(chooseInChipField(
        QStringLiteral("personal-vocabulary-favorite-section-field"), QStringLiteral("Day 1")));
    ASSERT_TRUE(waitFor([&] { return panel->property("canConfirm").toBool(); }));
    screenshot(QStringLiteral("personal_vocabulary_e2e_dialog.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));

    ASSERT_TRUE(waitFor([&] { return wideStarIcon() == QStringLiteral("star"); }, 30000))
        << wideStarIcon().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("personal-vocabulary-favorite-dialog")));
    std::vector<PersonalChapter> chapters = storedChapters();
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].chapterName, QStringLiteral("My words"));
    ASSERT_EQ(chapters[0].chapterData.size(), 1u);
    EXPECT_EQ(chapters[0].chapterData[0].name, QStringLiteral("Day 1"));
    ASSERT_EQ(chapters[0].chapterData[0].wordsData.size(), 1u);
    EXPECT_EQ(chapters[0].chapterData[0].wordsData[0].word, word);

    ASSERT_NO_FATAL_FAILURE(restart());
    // The session outlives the restart.
    ASSERT_TRUE(waitFor([&] {
        return AuthSessionController::instance() &&
               AuthSessionController::instance()->isAuthenticated();
    }, 30000));
    ASSERT_NO_FATAL_FAILURE(openListenOnly());
    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord(star));
    panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
    ASSERT_TRUE(panel) << "no favourite dialog after the restart";
    EXPECT_EQ(panel->property("selectedChapterName").toString(), QStringLiteral("My words"));
    EXPECT_EQ(panel->property("selectedSectionName").toString(), QStringLiteral("Day 1"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("personal-vocabulary-favorite-dialog")); }));
    chapters = storedChapters();
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].chapterData[0].wordsData.size(), 1u);
}

// GIVEN a narrow window WHEN the learner stars the current word THEN the panel comes as a bottom
// sheet, and cancelling it, or Escape while the dictation keeps the focus, leaves the word
// uncollected and the vocabulary empty.
TEST_F(PersonalVocabularyEndToEnd, aNarrowWindowShowsTheBottomSheetAndCancelStoresNothing) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 480));
    const QString before = favouriteLabel();
    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord());
    QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-bottom-sheet"));
    ASSERT_TRUE(panel) << "no favourite sheet";
    screenshot(QStringLiteral("personal_vocabulary_e2e_bottom_sheet.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-cancel")));
    ASSERT_TRUE(waitFor(
        [&] { return !shown(QStringLiteral("personal-vocabulary-favorite-bottom-sheet")); }));
    EXPECT_EQ(favouriteLabel(), before);

    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord());
    ASSERT_TRUE(panelState(QStringLiteral("personal-vocabulary-favorite-bottom-sheet")));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor(
        [&] { return !shown(QStringLiteral("personal-vocabulary-favorite-bottom-sheet")); }));
    EXPECT_EQ(favouriteLabel(), before);
    EXPECT_TRUE(shown(QStringLiteral("dictation-page")));
    EXPECT_TRUE(storedChapters().empty());
}

// GIVEN wrong words of the learner's own book on the wrong-words page WHEN two are ticked and
// collected from the batch menu into "My words"/"Day 1" THEN both are stored there.
TEST_F(PersonalVocabularyEndToEnd, twoWrongWordsCollectedFromTheBatchMenuAreStored) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    window->resize(1280, 800);
    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-wrong-input-0")); },
                        30000))
        << location().toStdString();
    QObject* page = item(QStringLiteral("wrong-words-page"));
    ASSERT_TRUE(page);
    QObject* controller = page->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitFor([&] { return !controller->property("isBusy").toBool(); }, 30000));
    click(QStringLiteral("pdf-word-card-number-0"));
    click(QStringLiteral("pdf-word-card-number-1"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-add-personal")); }, 10000));
    EXPECT_EQ(item(QStringLiteral("wrong-words-selection-count"))->property("text").toString(),
              QStringLiteral("2/3"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("wrong-words-add-personal")));

    QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
    if (!panel) {
        screenshot(QStringLiteral("personal_vocabulary_e2e_batch_stuck.png"));
    }
    ASSERT_TRUE(panel) << "no favourite dialog; busy "
                       << controller->property("isBusy").toBool();
    EXPECT_EQ(panel->property("pendingWordCount").toInt(), 2);
    ASSERT_NO_FATAL_FAILURE(chooseInChipField(
        QStringLiteral("personal-vocabulary-favorite-chapter-field"), QStringLiteral("My words")));
    ASSERT_NO_FATAL_FAILURE(chooseInChipField(
        QStringLiteral("personal-vocabulary-favorite-section-field"), QStringLiteral("Day 1")));
    ASSERT_TRUE(waitFor([&] { return panel->property("canConfirm").toBool(); }));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("personal-vocabulary-favorite-dialog")); }));

    ASSERT_TRUE(waitFor([&] {
        const std::vector<PersonalChapter> chapters = storedChapters();
        return chapters.size() == 1 && chapters[0].chapterData.size() == 1 &&
               chapters[0].chapterData[0].wordsData.size() == 2;
    }, 10000));
    screenshot(QStringLiteral("personal_vocabulary_e2e_wrong_words_collected.png"));
}

// GIVEN a learner whose last favourites went to "My words"/"Day 1" WHEN the study panel's
// dictionary tab collects the looked-up word THEN the dialog starts there, the word joins the
// section and the dictionary marks it collected.
TEST_F(PersonalVocabularyEndToEnd, aDictionaryWordGoesToTheRememberedDestination) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    PersonalVocabularyFavoriteService service;
    ASSERT_FALSE(test::awaitOutcome(service.addWords(QStringLiteral("My words"),
                                                     QStringLiteral("Day 1"),
                                                     {PersonalWord(QStringLiteral("kiwi"))}))
                     .error);
    const QString key = PersonalVocabularyFavoritePanelState::userKey(
        AuthSessionController::instance()->currentUser());
    appPreferenceStore().setString(PersonalVocabularyFavoritePanelState::lastChapterKey(key),
                                   QStringLiteral("My words"));
    appPreferenceStore().setString(PersonalVocabularyFavoritePanelState::lastSectionKey(key),
                                   QStringLiteral("Day 1"));

    ASSERT_NO_FATAL_FAILURE(enterSection(QString::fromLatin1(kBook),
                                         QStringLiteral("Everyday English Words"), 1280, 0));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-settings-close-button")));
    // The practice audio is prepared behind the blocking overlay all the same.
    ASSERT_NO_FATAL_FAILURE(waitForPracticeAudioPrepared());
    DictationDictionaryController* dictionary =
        DictationStudyAidsFactory::dictionaryOf(scope()->session()->dependencies());
    ASSERT_TRUE(dictionary);
    ASSERT_NO_FATAL_FAILURE(openStudyTab(5));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictionary-result-card")); }, 30000));
    const QString word = dictionary->result()->headword;
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("dictionary-favorite")));

    QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
    ASSERT_TRUE(panel) << "no favourite dialog";
    EXPECT_EQ(panel->property("selectedChapterName").toString(), QStringLiteral("My words"));
    EXPECT_EQ(panel->property("selectedSectionName").toString(), QStringLiteral("Day 1"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));
    ASSERT_TRUE(waitFor([&] {
        return dictionary->favoritedTerms().contains(DictationDictionaryController::termKey(word));
    }, 10000));
    const std::vector<PersonalChapter> chapters = storedChapters();
    ASSERT_EQ(chapters.size(), 1u);
    ASSERT_EQ(chapters[0].chapterData[0].wordsData.size(), 2u);
    EXPECT_EQ(chapters[0].chapterData[0].wordsData[1].word, word);
}

}  // namespace
}  // namespace corvanta
