// The article listening page in the application against the stand-in backend on the offscreen
// platform: the demo account browses the article books, switches to the classics and back,
// searches a tag, starts a section from a chapter popup and types two sentences; back on the
// page the card counts them, a restart keeps the book started and a delete takes it back.
#include "app_end_to_end.h"

#include "pages/article_listening/article_listening_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "widgets/app_processing_controller.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "short-english-stories";

class ArticleListeningEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    QString card() const { return QStringLiteral("article-listening-card-") + kBook; }

    ArticleListeningController* controller() const {
        QQuickItem* page = item(QStringLiteral("article-listening-page"));
        return page ? page->findChild<ArticleListeningController*>() : nullptr;
    }

    void openPage() {
        go(QStringLiteral("/home/article-listening"));
        ASSERT_TRUE(waitFor([&] { return shown(card()); }, 30000)) << location().toStdString();
    }

    QString progress() const {
        QQuickItem* label = item(QStringLiteral("article-listening-progress-") + kBook);
        return label ? label->property("text").toString() : QString();
    }

    void search(const QString& text) {
        AppEndToEnd::search(QStringLiteral("article-listening-search-field"), text);
    }

    // Types a sentence from its first word's field, a space moving on to the next word, and
    // submits it with Enter until the session has moved to the next sentence.
    void typeSentence(const QString& sentence, int next) {
        QQuickItem* first = nullptr;
        ASSERT_TRUE(waitFor([&] {
            first = item(QStringLiteral("article-double-layer-input-0"));
            return first && first->isVisible() && first->width() > 0;
        }, 30000));
        QQuickItem* editor = testing::findItem(first, QStringLiteral("double-layer-editor"));
        ASSERT_TRUE(editor);
        editor->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return editor->hasActiveFocus(); }));
        for (const QChar ch : sentence) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            if (waitFor([&] { return state()->currentIndex == next; }, 300)) {
                return;
            }
        }
        FAIL() << "the sentence " << sentence.toStdString() << " was not taken";
    }

    bool started() const {
        for (const QVariant& book : controller() ? controller()->visibleBooks() : QVariantList()) {
            if (book.toMap().value(QStringLiteral("corpusName")).toString() ==
                QLatin1String(kBook)) {
                return book.toMap().value(QStringLiteral("practiced")).toBool();
            }
        }
        return false;
    }
};

// GIVEN the demo account WHEN it browses, searches, starts a section and types two sentences,
// restarts and deletes the record THEN the card counts the sentences, the book stays started
// across the restart and the delete takes it back.
TEST_F(ArticleListeningEndToEnd, browsesStartsASectionAndDeletesItsRecord) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openPage());
    EXPECT_EQ(progress(), QStringLiteral("0/16 sentences"));
    screenshot(QStringLiteral("article_listening_e2e_catalog_1280.png"));

    // The listed article books, not the one whose status withdrew it.
    EXPECT_TRUE(shown(QStringLiteral("article-listening-card-english-news-digest")));
    EXPECT_FALSE(item(QStringLiteral("article-listening-card-retired-readings")));

    // The classics, then back to the exam materials.
    click(QStringLiteral("article-listening-type-book"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("article-listening-card-classic-tales")); }));
    EXPECT_FALSE(shown(card()));
    screenshot(QStringLiteral("article_listening_e2e_classics_1280.png"));
    click(QStringLiteral("article-listening-type-article"));
    ASSERT_TRUE(waitFor([&] { return shown(card()); }));

    // A tag in capitals finds its book alone; a miss shows the no-results message.
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("EXAM")));
    ASSERT_TRUE(waitFor([&] { return !shown(card()); }));
    EXPECT_TRUE(shown(QStringLiteral("article-listening-card-english-news-digest")));
    ASSERT_NO_FATAL_FAILURE(search(QStringLiteral("zzz")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("article-listening-no-results")); }));
    ASSERT_NO_FATAL_FAILURE(search(QString()));
    ASSERT_TRUE(waitFor([&] { return shown(card()); }));

    // The chapter popup, then its first section.
    click(QStringLiteral("article-listening-book-card-surface-") + kBook);
    ASSERT_TRUE(waitFor([&] { return shownOne(QStringLiteral("p-card-section-row-tap")); }));
    screenshot(QStringLiteral("article_listening_e2e_popup_1280.png"));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("p-card-section-row-tap")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    EXPECT_TRUE(state()->modeState->isArticle);
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-play-button")));
    screenshot(QStringLiteral("article_listening_e2e_dictation_1280.png"));
    const QStringList sentences{QStringLiteral("It was raining when Tom woke up."),
                                QStringLiteral("He looked for his umbrella by the door.")};
    for (int i = 0; i < sentences.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(typeSentence(sentences[i], i + 1));
    }

    // Back from the dictation, the card counts the two sentences.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("dictation-back-button")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/home/article-listening"); }))
        << location().toStdString();
    EXPECT_TRUE(waitFor([&] { return progress() == QStringLiteral("2/16 sentences"); }))
        << progress().toStdString();
    EXPECT_TRUE(started());

    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(600, 900);
    ASSERT_NO_FATAL_FAILURE(openPage());
    EXPECT_TRUE(waitFor([&] { return started(); }));
    screenshot(QStringLiteral("article_listening_e2e_started_600.png"));

    // Deleting the record, confirmed: the book is no longer started.
    // The start-up sync can still cover the page after the restart: tap until the question shows.
    ASSERT_TRUE(waitFor([&] {
        if (QQuickItem* remove = shownOne(QStringLiteral("article-listening-delete"))) {
            testing::clickCentre(window.get(), remove);
        }
        return waitFor([&] { return shown(QStringLiteral("app-confirm-confirm")); }, 1000);
    }, 30000));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("app-confirm-confirm")));
    EXPECT_TRUE(waitFor([&] { return !started() && !shown(QStringLiteral("article-listening-delete")); }));
    EXPECT_EQ(progress(), QStringLiteral("0/16 sentences"));
    screenshot(QStringLiteral("article_listening_e2e_deleted_600.png"));
}

}  // namespace
}  // namespace corvanta
