// The article listening page in the application against the stand-in backend on the offscreen
// platform: the demo account browses the article books, switches to the classics and back,
// searches a tag, starts a section from a chapter popup and types two sentences; back on the
// page the card counts them, a restart keeps the book started and a delete takes it back. And
// City Parks of the news digest typed sentence by sentence with spaces, wide and narrow across a
// restart: every word in its own box and every sentence graded right.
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

    // Opens a section of an article book from its card's chapter popup and starts it.
    void openSectionFromCard(const QString& book, const QString& section) {
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("article-listening-card-") + book); },
                            30000));
        const QString row = QStringLiteral("p-card-section-row-tap");
        // A tap while the catalogue still settles can be lost: tap until the popup shows.
        for (int attempt = 0; attempt < 5 && !shownOne(row); ++attempt) {
            click(QStringLiteral("article-listening-book-card-surface-") + book);
            waitFor([&] { return shownOne(row) != nullptr; }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickShown(row));
        ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }, 30000))
            << location().toStdString();
        ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
        ASSERT_TRUE(state()->modeState->isArticle);
        ASSERT_TRUE(state()->currentTest);
        ASSERT_EQ(state()->currentTest->name, section);
        ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-play-button")));
    }

    static QStringList wordsOf(const QString& sentence) {
        return sentence.chopped(1).split(QLatin1Char(' '));
    }

    // Each box of the current sentence compares with its own word and shows it under it; when
    // `typed`, the word is in the box too, else the box is empty.
    void expectBoxesOf(int index, bool typed) {
        const QStringList words = wordsOf(state()->wordList().at(index).word);
        for (int token = 0; token < words.size(); ++token) {
            QQuickItem* box = shownOne(QStringLiteral("article-double-layer-input-%1").arg(token));
            ASSERT_TRUE(box) << token;
            QQuickItem* shownText =
                testing::findItem(box, QStringLiteral("double-layer-colored-text"));
            EXPECT_EQ(shownText->property("text").toString().toStdString(),
                      typed ? words[token].toStdString() : std::string());
            EXPECT_EQ(shownText->property("targetText").toString().toStdString(),
                      words[token].toStdString());
            QQuickItem* answer = shownOne(QStringLiteral("article-dictation-answer-%1").arg(token));
            ASSERT_TRUE(answer) << token;
            EXPECT_EQ(answer->childItems().at(0)->property("text").toString().toStdString(),
                      words[token].toStdString());
        }
    }

    // Waits until sentence `index` is current and its first box is its own.
    void waitForSentence(int index) {
        ASSERT_TRUE(waitFor([&] { return state()->currentIndex == index; }, 30000));
        const QString first = wordsOf(state()->wordList().at(index).word).first();
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* box = shownOne(QStringLiteral("article-double-layer-input-0"));
            return box && box->property("targetText").toString() == first;
        }, 30000)) << first.toStdString();
    }

    // The learner clicks the sentence's first box unless a box has the focus already, types
    // the sentence key by key with its spaces (no full stop), checks every box and presses
    // Enter.
    void typeSentenceInItsBoxes(int index) {
        const QString sentence = state()->wordList().at(index).word;
        ASSERT_NO_FATAL_FAILURE(waitForSentence(index));
        QQuickItem* first = testing::findItem(shownOne(QStringLiteral("article-double-layer-input-0")),
                                              QStringLiteral("double-layer-editor"));
        if (!first->hasActiveFocus()) {
            ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("article-dictation-token-frame-0")));
            ASSERT_TRUE(waitFor([&] { return first->hasActiveFocus(); }));
        }
        for (const QChar ch : sentence.chopped(1)) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        QCoreApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(expectBoxesOf(index, true));
        const bool last = index + 1 == state()->wordList().size();
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::keyClick(window.get(), Qt::Key_Return);
            if (waitFor([&] {
                    return last ? state()->modeState->sectionCompleted
                                : state()->currentIndex == index + 1;
                }, 300)) {
                return;
            }
        }
        FAIL() << "the sentence " << sentence.toStdString() << " was not taken";
    }

    // The transcript's words of a sentence, as the learner sees them: each in the colour of a
    // right answer.
    void expectTranscriptRight(int sentence) {
        const QString text = state()->wordList().at(sentence).word;
        const int words = static_cast<int>(wordsOf(text).size());
        for (int token = 0; token < words; ++token) {
            const QString name = QStringLiteral("article-transcript-token-%1-%2").arg(sentence).arg(token);
            EXPECT_TRUE(waitFor([&] {
                QQuickItem* shownToken = shownOne(name);
                return shownToken && shownToken->property("tokenClass").toString() ==
                                         QStringLiteral("letter");
            }, 5000)) << name.toStdString() << " "
                      << (shownOne(name) ? shownOne(name)->property("tokenClass").toString()
                                         : QStringLiteral("none")).toStdString();
        }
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

// GIVEN the demo account in City Parks of the English News Digest WHEN it types each sentence
// into its boxes with spaces, at full width and, after a restart, in a phone-wide window THEN
// every word lands in its own box, compared with its own word, every sentence is graded right,
// and the restart keeps what the first start answered.
TEST_F(ArticleListeningEndToEnd, citySentencesTypedWithSpacesAreEachGradedRight) {
    const QString book = QStringLiteral("english-news-digest");
    const QString section = QStringLiteral("City Parks");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_NO_FATAL_FAILURE(openSectionFromCard(book, section));
    ASSERT_EQ(state()->wordList().size(), 3);
    for (int sentence = 0; sentence < 2; ++sentence) {
        ASSERT_NO_FATAL_FAILURE(typeSentenceInItsBoxes(sentence));
        screenshot(QStringLiteral("article_city_parks_e2e_sentence_%1_1280.png").arg(sentence));
    }
    expectTranscriptRight(0);
    expectTranscriptRight(1);
    EXPECT_EQ(shownText(QStringLiteral("dictation-progress-accuracy")), QStringLiteral("66.67%"));

    // After a restart the card and the section still count both sentences right.
    ASSERT_NO_FATAL_FAILURE(restart());
    window->resize(540, 900);
    go(QStringLiteral("/home/article-listening"));
    const QString progressLabel = QStringLiteral("article-listening-progress-") + book;
    EXPECT_TRUE(waitFor([&] { return shownText(progressLabel) == QStringLiteral("2/6 sentences"); },
                        30000))
        << shownText(progressLabel).toStdString();
    ASSERT_NO_FATAL_FAILURE(openSectionFromCard(book, section));
    EXPECT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("dictation-progress-accuracy")) == QStringLiteral("66.67%");
    })) << shownText(QStringLiteral("dictation-progress-accuracy")).toStdString();
    screenshot(QStringLiteral("article_city_parks_e2e_restarted_540.png"));

    // The player's next button and the boxes' Shift+Enter land on each sentence's own words.
    // A move within 200 ms of the last is dropped by the session's throttle: press again until
    // the session has moved.
    const auto pressUntil = [&](const std::function<void()>& press, int index) {
        for (int attempt = 0; attempt < 20 && state()->currentIndex != index; ++attempt) {
            press();
            waitFor([&] { return state()->currentIndex == index; }, 300);
        }
    };
    ASSERT_NO_FATAL_FAILURE(waitForSentence(0));
    pressUntil([&] { clickShown(QStringLiteral("dictation-bottom-next-button")); }, 1);
    ASSERT_NO_FATAL_FAILURE(waitForSentence(1));
    ASSERT_NO_FATAL_FAILURE(expectBoxesOf(1, false));
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("article-dictation-token-frame-0")));
    pressUntil([&] { QTest::keyClick(window.get(), Qt::Key_Return, Qt::ShiftModifier); }, 0);
    ASSERT_NO_FATAL_FAILURE(waitForSentence(0));
    ASSERT_NO_FATAL_FAILURE(expectBoxesOf(0, false));

    // The section again, narrow: each sentence in its own boxes, to the end.
    for (int sentence = 0; sentence < 3; ++sentence) {
        ASSERT_NO_FATAL_FAILURE(typeSentenceInItsBoxes(sentence));
    }
    expectTranscriptRight(0);
    expectTranscriptRight(1);
    // The section's end counts the three right and none wrong.
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-completion-correct")); }));
    EXPECT_EQ(shownOne(QStringLiteral("dictation-completion-correct"))->property("value").toInt(), 3);
    EXPECT_EQ(shownOne(QStringLiteral("dictation-completion-wrong"))->property("value").toInt(), 0);
    screenshot(QStringLiteral("article_city_parks_e2e_done_540.png"));
}

}  // namespace
}  // namespace corvanta
