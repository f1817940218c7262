// The module's entry against the stand-in backend on the offscreen platform: the demo account,
// given wrong answers in its practice data, sees them as cards, selects two and gets the batch
// menu, cancels an audio export at its overlay without a message, and opens the export page in
// both of its layouts; the personal vocabulary opens the export page pointed at its own book.
#include "app_end_to_end.h"
#include "models/personal_corpus_repository.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/practice_data/practice_data_storage.h"
#include "task_outcome.h"
#include "toast_texts.h"

namespace corvanta {
namespace {

class WrongWordsEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }
};

TEST_F(WrongWordsEndToEnd, cardsSelectionBatchMenuAndACancelledAudioExport) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    window->resize(1280, 800);
    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-grid")); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-wrong-input-0")); }));
    screenshot(QStringLiteral("wrong_words_e2e_cards.png"));

    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(1));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-export-audio")); }, 10000));
    EXPECT_EQ(item(QStringLiteral("wrong-words-selection-count"))->property("text").toString(),
              QStringLiteral("2/3"));
    screenshot(QStringLiteral("wrong_words_e2e_batch_menu.png"));

    click(QStringLiteral("wrong-words-export-audio"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("global-processing-close")); }, 10000));
    click(QStringLiteral("global-processing-close"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("global-processing-message")); }, 10000));
    QObject* page = item(QStringLiteral("wrong-words-page"));
    ASSERT_TRUE(page);
    auto* controller = page->property("controller").value<QObject*>();
    ASSERT_TRUE(controller);
    EXPECT_TRUE(waitFor([&] { return !controller->property("isBusy").toBool(); }, 10000));
    EXPECT_FALSE(shown(QStringLiteral("app-info-message-error")));
    screenshot(QStringLiteral("wrong_words_e2e_export_cancelled.png"));
}

// GIVEN the demo account's wrong-words cards in English with two of them chosen
// WHEN it asks to remove them from the batch menu and, with the question open, switches the
// interface to Chinese
// THEN the open question's title, message (with its count) and buttons read in Chinese, and
// cancelling it removes nothing
TEST_F(WrongWordsEndToEnd, anOpenRemoveQuestionFollowsALanguageSwitch) {
    const AppLocale english{QStringLiteral("en"), {}, {}};
    const AppLocale chinese{QStringLiteral("zh"), QStringLiteral("Hans"), {}};
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    ASSERT_NO_FATAL_FAILURE(switchLanguage(english));
    window->resize(1280, 800);
    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-wrong-input-0")); },
                        30000))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(0));
    ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(1));
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("wrong-words-batch-actions-menu"),
                                       QStringLiteral("wrong-words-delete-selected")));
    click(QStringLiteral("wrong-words-delete-selected"));
    if (!waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 10000)) {
        screenshot(QStringLiteral("wrong_words_e2e_no_question.png"));
        FAIL() << "no question; toasts: " << testing::toastTexts().toStdString();
    }

    const auto shownTexts = [&] {
        const auto text = [&](const char* name, const char* property) {
            QQuickItem* found = item(QString::fromLatin1(name));
            return found ? found->property(property).toString() : QString();
        };
        return QStringList{text("app-confirm-title", "text"), text("app-confirm-message", "text"),
                           text("app-confirm-cancel", "translatedLabel"),
                           text("app-confirm-confirm", "translatedLabel")};
    };
    EXPECT_EQ(shownTexts(),
              (QStringList{QStringLiteral("Remove wrong words"),
                           QStringLiteral("Remove the 2 selected words from the wrong-words list? "
                                          "Your practice history is kept."),
                           QStringLiteral("Cancel"), QStringLiteral("Remove")}));
    screenshot(QStringLiteral("wrong_words_e2e_remove_question_english.png"));

    ASSERT_NO_FATAL_FAILURE(switchLanguage(chinese));
    const QStringList inChinese{QString::fromUtf8("移除错词"),
                                QString::fromUtf8("将所选 2 个单词移出错词本？练习记录会保留。"),
                                QString::fromUtf8("取消"), QString::fromUtf8("移除")};
    EXPECT_TRUE(waitFor([&] { return shownTexts() == inChinese; }, 5000))
        << shownTexts().join(QStringLiteral(" | ")).toStdString();
    screenshot(QStringLiteral("wrong_words_e2e_remove_question_chinese.png"));

    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("app-confirm-cancel"),
                                     [&] { return !shown(QStringLiteral("app-confirm-confirm")); }));
    EXPECT_TRUE(shown(QStringLiteral("wrong-word-card-wrong-input-1")));
    EXPECT_EQ(item(QStringLiteral("wrong-words-selection-count"))->property("text").toString(),
              QStringLiteral("2/3"));
}

class WrongWordExportLayouts : public WrongWordsEndToEnd,
                               public ::testing::WithParamInterface<int> {};

TEST_P(WrongWordExportLayouts, exportPageAtItsBreakpoint) {
    const int width = GetParam();
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    window->resize(width, 800);
    go(QStringLiteral("/home/wrong-word-export"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-export-page")); }, 30000))
        << location().toStdString();
    QObject* page = item(QStringLiteral("wrong-word-export-page"));
    ASSERT_TRUE(page);
    auto* state = page->property("pageState").value<QObject*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor([&] { return !state->property("loading").toBool(); }, 30000));
    // Once the bound plan has loaded, the list holds only its directory's books: the seeded
    // book is among them, so it is listed and chosen.
    const auto planLoaded = [&] {
        auto* plan = state->property("planController").value<QObject*>();
        return plan && !plan->property("loading").toBool();
    };
    ASSERT_TRUE(waitFor(planLoaded, 30000)) << "no plan bound, or it never finished loading";
    ASSERT_TRUE(waitFor([&] {
        return planLoaded() && state->property("selectedCorpusHasChapters").toBool() &&
               shown(QStringLiteral("wrong-word-export-corpus-card-demo_wrong_book"));
    }, 60000));
    if (width >= 1000) {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-export-right-pane")); }));
        EXPECT_TRUE(waitFor([&] {
            return shown(QStringLiteral("wrong-word-export-corpus-summary-demo_wrong_book"));
        }));
    } else {
        EXPECT_FALSE(shown(QStringLiteral("wrong-word-export-right-pane")));
        click(QStringLiteral("wrong-word-export-corpus-card-demo_wrong_book"));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-export-details-page")); }))
            << location().toStdString();
        // The details page holds a selection pane of its own, beside the hidden right pane's.
        QQuickItem* details = item(QStringLiteral("wrong-word-export-details-page"));
        EXPECT_TRUE(waitFor([&] {
            QQuickItem* summary = testing::findItem(
                details, QStringLiteral("wrong-word-export-corpus-summary-demo_wrong_book"));
            return summary && summary->isVisible() && summary->width() > 0;
        }));
    }
    screenshot(QStringLiteral("wrong_word_export_e2e_%1.png").arg(width));
}

INSTANTIATE_TEST_SUITE_P(Widths, WrongWordExportLayouts, ::testing::Values(999, 1000));

// Two words of the learner's own vocabulary, answered wrong.
Json personalVocabularyWithWrongAnswers() {
    Json words = Json::array();
    for (const char* word : {"harbor", "lantern"}) {
        words.push_back({{"word", word}, {"trans_str", "n. 示例"}, {"is_practiced", true},
                         {"is_correct", false}});
    }
    Json section = {{"name", "My lesson"}, {"words_data", words}};
    return Json::array({Json{{"chapter_name", "My words"}, {"chapter_data", Json::array({section})}}});
}

TEST_F(WrongWordsEndToEnd, theVocabularyOpensTheExportPagePointedAtItsOwnBook) {
    // GIVEN a signed-in learner whose own vocabulary holds wrong answers, beside a book with
    // wrong answers of its own; the stored field puts the vocabulary in the plan's book directory
    const Json vocabulary = personalVocabularyWithWrongAnswers();
    setDictationPersonalCorpusRepository(
        std::make_shared<InMemoryPersonalCorpusRepository>(vocabulary));
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenWrongAnswers());
    PracticeDataStorage storage;
    ASSERT_TRUE(test::awaitOutcome(storage.saveField(QStringLiteral("personal_corpus"), vocabulary,
                                                     true))
                    .value.value_or(false));
    PracticeDataStorage::notifyCorpusDataReplaced();
    window->resize(1280, 800);
    go(QStringLiteral("/vocabulary"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("app-route-page:/vocabulary")); }, 30000))
        << location().toStdString();

    // WHEN the chapter card's menu exports its audio
    const QString exportAudio = QStringLiteral("personal-chapter-menu-export_audio");
    ASSERT_NO_FATAL_FAILURE(
        openMenuTo(QStringLiteral("p-vocabulary-book-card-menu-button"), exportAudio));
    ASSERT_NO_FATAL_FAILURE(clickSettled(exportAudio));

    // THEN the export page shows as its secondary page, the primary navigation kept
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-export-page")); }, 30000))
        << location().toStdString();
    EXPECT_EQ(location(), QStringLiteral("/vocabulary/secondary/vocabulary-export-destination"));
    EXPECT_TRUE(primaryNavigationShown());
    QObject* page = item(QStringLiteral("wrong-word-export-page"));
    ASSERT_TRUE(page);
    auto* state = page->property("pageState").value<QObject*>();
    ASSERT_TRUE(state);
    // AND, once the main page's plan has loaded, both books are listed and the vocabulary's own
    // is chosen
    const auto planLoaded = [&] {
        auto* plan = state->property("planController").value<QObject*>();
        return plan && !plan->property("loading").toBool();
    };
    ASSERT_TRUE(waitFor(planLoaded, 30000)) << "no plan bound, or it never finished loading";
    EXPECT_TRUE(waitFor([&] {
        return !state->property("loading").toBool() &&
               state->property("selectedCorpusName").toString() ==
                   QStringLiteral("personal_corpus") &&
               shown(QStringLiteral("wrong-word-export-corpus-card-demo_wrong_book")) &&
               shown(QStringLiteral("wrong-word-export-corpus-summary-personal_corpus"));
    }, 30000)) << state->property("selectedCorpusName").toString().toStdString();
    screenshot(QStringLiteral("wrong_word_export_e2e_vocabulary.png"));
    setDictationPersonalCorpusRepository(nullptr);
}

}  // namespace
}  // namespace corvanta
