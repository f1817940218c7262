// The module's entry against the stand-in serving the word books scripts/setup builds from open
// word data: the book selection lists the English books and, under its German filter, the
// German ones; a German book is added and its first word dictated, its translation and
// phonetics on the prompt; the listening catalogue shows the public-domain book; screenshots.
#include "app_end_to_end.h"

namespace corvanta {
namespace {

class DemoBooksEndToEnd : public AppEndToEnd {
protected:
    DemoBooksEndToEnd() : AppEndToEnd(testing::DevServer::Books::WithGenerated) {}

    void SetUp() override {
        ASSERT_TRUE(QFile::exists(testing::DevServer::generatedBooksDir() + QStringLiteral("/.key")))
            << "run scripts/setup first";
        AppEndToEnd::SetUp();
    }

    QString readableText() { return testing::visibleTexts(*window).join(u'\n'); }
};

TEST_F(DemoBooksEndToEnd, theGeneratedBooksAreListedAndAGermanWordIsDictated) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());

    // The book selection of the study hub lists the English books.
    go(QStringLiteral("/study"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("plan-empty-books-hero")); }, 30000))
        << location().toStdString();
    for (int attempt = 0; attempt < 5; ++attempt) {
        click(QStringLiteral("empty-plan-tap-area"));
        if (waitFor([&] { return location() != QStringLiteral("/study"); }, 5000)) {
            break;
        }
    }
    for (const char* book : {"everyday-english-words", "english-nouns-core", "english-verbs-core",
                             "english-adjectives-adverbs-core"}) {
        EXPECT_TRUE(waitFor(
            [&] { return shown(QStringLiteral("book-selection-card-") + QLatin1String(book)); },
            30000))
            << book;
    }
    EXPECT_TRUE(readableText().contains(QStringLiteral("Core English Nouns")))
        << readableText().toStdString();
    screenshot(QStringLiteral("demo_books_e2e_english_wide.png"));

    // Its German filter lists the German ones.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("book-language-german")); }, 30000));
    click(QStringLiteral("book-language-german"));
    const QString germanCard = QStringLiteral("book-selection-card-german-nouns-core");
    ASSERT_TRUE(waitFor([&] { return shown(germanCard); }, 30000));
    EXPECT_TRUE(shown(QStringLiteral("book-selection-card-german-verbs-adjectives-core")));
    EXPECT_FALSE(shown(QStringLiteral("book-selection-card-english-nouns-core")));
    screenshot(QStringLiteral("demo_books_e2e_german_wide.png"));

    // The learner adds the German nouns.
    click(germanCard);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("book-selection-add")); }));
    click(QStringLiteral("book-selection-add"));
    ASSERT_TRUE(waitFor(
        [&] { return shown(QStringLiteral("book-added-ribbon-german-nouns-core")); }, 30000));

    // Its first section is dictated: the German word, with its English translation and its
    // phonetics on the prompt.
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("german-nouns-core"),
                                             QStringLiteral("Deutsch: Grundwortschatz Nomen"), 1280));
    const QList<WordData> words = state()->wordList();
    ASSERT_GE(words.size(), 2);
    const WordData first = words.first();
    EXPECT_FALSE(first.phonetic.isEmpty());
    EXPECT_TRUE(first.transStr.startsWith(QStringLiteral("n. ("))) << first.transStr.toStdString();
    EXPECT_EQ(first.transLanguages(), QStringList{QStringLiteral("en")});
    ASSERT_TRUE(waitFor([&] { return readableText().contains(first.transStr); }, 30000))
        << first.transStr.toStdString() << "\n" << readableText().toStdString();
    screenshot(QStringLiteral("demo_books_e2e_german_dictation_wide.png"));

    // The learner writes the word down and the next one comes.
    ASSERT_TRUE(waitFor([&] { return state()->currentIndex == 0; }, 30000));
    ASSERT_NO_FATAL_FAILURE(answer(first.word, [&] { return state()->currentIndex == 1; }));
    EXPECT_TRUE(waitFor([&] { return readableText().contains(words.at(1).transStr); }, 30000))
        << words.at(1).transStr.toStdString();

    // The listening catalogue's classics hold the public-domain book beside the demo one.
    go(QStringLiteral("/home/article-listening"));
    ASSERT_TRUE(waitFor(
        [&] { return shown(QStringLiteral("article-listening-card-english-news-digest")); }, 30000))
        << location().toStdString();
    // A tap while the catalogue still settles can be lost: tap until the classics show.
    const QString devil = QStringLiteral("article-listening-card-devils-dictionary");
    for (int attempt = 0; attempt < 5 && !shown(devil); ++attempt) {
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("article-listening-type-book")));
        waitFor([&] { return shown(devil); }, 5000);
    }
    ASSERT_TRUE(shown(devil)) << readableText().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("article-listening-card-classic-tales")));
    EXPECT_TRUE(readableText().contains(QStringLiteral("The Devil's Dictionary")));
    ASSERT_TRUE(waitFor([&] { return !AppProcessingController::instance()->showsBarrier(); }));
    screenshot(QStringLiteral("demo_books_e2e_classics_wide.png"));
}

}  // namespace
}  // namespace corvanta
