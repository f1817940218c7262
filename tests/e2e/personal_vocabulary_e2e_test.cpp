// The module's entry against the stand-in backend on the offscreen platform: the demo account
// stars the current word of a demo section into a new chapter of its own vocabulary through the
// favourite dialog (wide) or sheet (narrow), and after a restart the dialog starts at the same
// destination and the word is not stored twice.
#include "app_end_to_end.h"

#include "l10n/uii18n.h"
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

    void restart() {
        engine.reset();
        window.reset();
        ASSERT_NO_FATAL_FAILURE(startApp());
    }

    QObject* panelState(const QString& frame) {
        QQuickItem* panel = nullptr;
        if (!waitFor([&] { return (panel = shownOne(frame)) != nullptr; })) {
            return nullptr;
        }
        auto* state = panel->property("panelState").value<QObject*>();
        if (!state || !waitFor([&] { return !state->property("isLoading").toBool(); })) {
            return nullptr;
        }
        return state;
    }

    QString favouriteLabel() {
        QQuickItem* button = shownOne(QStringLiteral("dictation-focus-prompt-favorite-button"));
        return button ? button->property("label").toString() : QString();
    }

    void starTheCurrentWord() {
        const QString star = QStringLiteral("dictation-focus-prompt-favorite-button");
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* button = shownOne(star);
            return button && !button->property("disabled").toBool();
        }, 30000));
        ASSERT_NO_FATAL_FAILURE(clickShown(star));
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
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 1280));
    const QString word = state()->wordList().value(state()->currentIndex).word;
    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord());

    QObject* panel = panelState(QStringLiteral("personal-vocabulary-favorite-dialog"));
    ASSERT_TRUE(panel) << "no favourite dialog";
    EXPECT_EQ(panel->property("pendingWordCount").toInt(), 1);
    // The fields take new names as their entries.
    QMetaObject::invokeMethod(panel, "chooseChapter",
                              Q_ARG(QVariantList, QVariantList{QStringLiteral("My words")}));
    QMetaObject::invokeMethod(panel, "chooseSection",
                              Q_ARG(QVariantList, QVariantList{QStringLiteral("Day 1")}));
    ASSERT_TRUE(waitFor([&] { return panel->property("canConfirm").toBool(); }));
    screenshot(QStringLiteral("personal_vocabulary_e2e_dialog.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));

    const QString collected = UiI18n::tr(QStringLiteral("common.favorited.badge"));
    ASSERT_TRUE(waitFor([&] { return favouriteLabel() == collected; }, 30000))
        << favouriteLabel().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("personal-vocabulary-favorite-dialog")));
    std::vector<PersonalChapter> chapters = storedChapters();
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].chapterName, QStringLiteral("My words"));
    ASSERT_EQ(chapters[0].chapterData.size(), 1u);
    EXPECT_EQ(chapters[0].chapterData[0].name, QStringLiteral("Day 1"));
    ASSERT_EQ(chapters[0].chapterData[0].wordsData.size(), 1u);
    EXPECT_EQ(chapters[0].chapterData[0].wordsData[0].word, word);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QString::fromLatin1(kBook),
                                             QStringLiteral("Everyday English Words"), 1280));
    ASSERT_NO_FATAL_FAILURE(starTheCurrentWord());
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
// sheet, and cancelling it leaves the word uncollected and the vocabulary empty.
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
    EXPECT_TRUE(storedChapters().empty());
}

}  // namespace
}  // namespace corvanta
