// The module's entry against the stand-in backend on the offscreen platform: on a demo section
// the examples tab shows the corpus sentences of the current word, one sentence is spoken
// through the sentence player, the dictionary tab shows the word's entry, and a selection opens
// the dictionary as a side panel at 600 px and as a sheet at 599 px.
#include "app_end_to_end.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"

namespace corvanta {
namespace {

class StudyAidsEndToEnd : public AppEndToEnd {
protected:
    DictationSessionDependencies& dependencies() const {
        return scope()->session()->dependencies();
    }
    QQuickItem* overlay() const { return item(QStringLiteral("dictation-dictionary-overlay")); }

    // The sentence text of the shown example card `index`, or null.
    QQuickItem* sentenceOf(int index) const {
        QQuickItem* card = onScreen(QStringLiteral("example-card-%1").arg(index));
        return card ? testing::findItem(card, QStringLiteral("example-sentence-rich-text")) : nullptr;
    }

    // The first shown example card whose sentence holds `word`, or -1.
    int cardHolding(const QString& word) const {
        for (int index = 0; QQuickItem* text = sentenceOf(index); ++index) {
            if (text->property("visibleText").toString().contains(word, Qt::CaseInsensitive)) {
                return index;
            }
        }
        return -1;
    }

    // Where the cursor position `at` of the sentence text lies in the window: the middle of
    // the span of points that put the cursor there, on the first line that has it.
    static QPointF placeOf(QQuickItem* text, int at) {
        const qreal line = text->property("lineHeightPixels").toReal();
        for (qreal y = line / 2; line > 0 && y < text->height(); y += line) {
            qreal first = -1;
            qreal last = -1;
            for (qreal x = 0; x <= text->width(); x += 1) {
                int position = -1;
                QMetaObject::invokeMethod(text, "positionAt", Q_RETURN_ARG(int, position),
                                          Q_ARG(double, x), Q_ARG(double, y));
                if (position == at) {
                    first = first < 0 ? x : first;
                    last = x;
                } else if (first >= 0) {
                    break;
                }
            }
            if (first >= 0) {
                return text->mapToScene(QPointF((first + last) / 2, y));
            }
        }
        return {};
    }

    // Chooses the entry `action` of the menu over the example card `index`'s sentence: opened
    // by a tap on the sentence, or, given a `word`, by a drag across that word of it.
    void chooseOnTheSentence(int index, const QString& action, const QString& word = {}) {
        const QString entry = QStringLiteral("example-action-") + action;
        for (int attempt = 0; attempt < 5 && !shown(entry); ++attempt) {
            QQuickItem* text = nullptr;
            ASSERT_TRUE(waitFor([&] { return (text = sentenceOf(index)) != nullptr; }, 30000));
            if (word.isEmpty()) {
                testing::clickCentre(window.get(), text);
            } else {
                const QString shownText = text->property("visibleText").toString();
                const qsizetype from = shownText.indexOf(word, 0, Qt::CaseInsensitive);
                ASSERT_GE(from, 0) << shownText.toStdString();
                const QPointF start = placeOf(text, int(from));
                const QPointF end = placeOf(text, int(from + word.size()));
                ASSERT_FALSE(start.isNull() || end.isNull()) << shownText.toStdString();
                QTest::mousePress(window.get(), Qt::LeftButton, {}, start.toPoint());
                for (int step = 1; step <= 5; ++step) {
                    QTest::mouseMove(window.get(), (start + (end - start) * step / 5.0).toPoint(),
                                     16);
                }
                QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end.toPoint());
            }
            QCoreApplication::processEvents();
            waitFor([&] { return shown(entry); }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
    }
};

// GIVEN the demo account on the fruit section with the study panel WHEN it opens the examples
// tab, speaks a sentence, opens the dictionary tab and looks a selection up at two widths THEN
// each shows what the stand-in and the corpus hold (screenshots).
TEST_F(StudyAidsEndToEnd, examplesSpeechDictionaryAndTheOverlayAtBothWidths) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(enterSection(QStringLiteral("everyday-english-words"),
                                         QStringLiteral("Everyday English Words"), 1280, 0));
    ASSERT_EQ(state()->wordList().value(0).word, QStringLiteral("apple"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-settings-close-button")));
    DictationDictionaryController* dictionary =
        DictationStudyAidsFactory::dictionaryOf(dependencies());
    ASSERT_TRUE(dictionary);

    // The examples tab: the corpus's apple sentences as cards.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(1));
    ASSERT_TRUE(waitFor([&] { return sentenceOf(0); }, 30000));
    screenshot(QStringLiteral("study_aids_e2e_examples.png"));

    // Speak the first sentence from its menu: its known file is not on the stand-in, so speech
    // is generated.
    const QByteArray before = server.audioCounters();
    const QString sentence = sentenceOf(0)->parentItem()->property("sentenceText").toString();
    ASSERT_FALSE(sentence.isEmpty());
    ASSERT_NO_FATAL_FAILURE(chooseOnTheSentence(0, QStringLiteral("speak")));
    const QString player = QStringLiteral("example-audio-player-") + sentence;
    ASSERT_TRUE(waitFor([&] { return shown(player); }, 10000));
    QQuickItem* playerItem = item(player);
    ASSERT_TRUE(waitFor(
        [&] {
            QObject* stateObject = playerItem->property("playerState").value<QObject*>();
            return stateObject && !stateObject->property("loading").toBool();
        },
        60000));
    QObject* playerState = playerItem->property("playerState").value<QObject*>();
    EXPECT_TRUE(playerState->property("errorText").toString().isEmpty())
        << playerState->property("errorText").toString().toStdString();
    EXPECT_NE(server.audioCounters(), before);
    screenshot(QStringLiteral("study_aids_e2e_sentence_player.png"));
    click(QStringLiteral("example-audio-close"));
    ASSERT_TRUE(waitFor([&] { return !shown(player); }));

    // The dictionary tab looks the current word up by itself.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(5));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictionary-result-card")); }, 30000));
    EXPECT_EQ(dictionary->result()->headword, QStringLiteral("apple"));
    EXPECT_EQ(dictionary->result()->translations, QStringList{QStringLiteral("苹果")});
    screenshot(QStringLiteral("study_aids_e2e_dictionary.png"));

    // A word of an example sentence selected and looked up: the side panel at 600, the sheet
    // at 599. The word is another of the book's than the current one, which the dictionary tab
    // shows already.
    struct Width {
        int width;
        bool sidePanel;
    };
    for (const Width w : {Width{600, true}, Width{599, false}}) {
        SCOPED_TRACE(w.width);
        window->resize(w.width, 800);
        ASSERT_TRUE(waitFor([&] { return scope()->windowWidth() == w.width; }, 5000));
        ASSERT_NO_FATAL_FAILURE(openStudyTab(1));
        QString word;
        int card = -1;
        ASSERT_TRUE(waitFor([&] {
            for (const char* bookWord : {"banana", "juice"}) {
                if ((card = cardHolding(QLatin1String(bookWord))) >= 0) {
                    word = QLatin1String(bookWord);
                    return true;
                }
            }
            return false;
        }, 30000));
        scrollIntoView(QStringLiteral("example-card-%1").arg(card));
        ASSERT_NO_FATAL_FAILURE(chooseOnTheSentence(card, QStringLiteral("translate"), word));
        ASSERT_TRUE(waitFor([&] { return overlay() && overlay()->isVisible(); }, 10000));
        const auto headword = [&] {
            QQuickItem* shownWord =
                overlay() ? testing::findItem(overlay(), QStringLiteral("dictionary-headword"))
                          : nullptr;
            return shownWord && shownWord->isVisible() ? shownWord->property("text").toString()
                                                       : QString();
        };
        EXPECT_TRUE(waitFor([&] { return headword() == word; }, 30000))
            << headword().toStdString() << " for " << word.toStdString();
        if (w.sidePanel) {
            EXPECT_LT(overlay()->width(), w.width * 0.5);
        } else {
            EXPECT_EQ(overlay()->width(), w.width);
        }
        screenshot(QStringLiteral("study_aids_e2e_overlay_%1.png").arg(w.width));
        click(QStringLiteral("dictation-dictionary-overlay-close"));
        ASSERT_TRUE(waitFor([&] { return !overlay() || !overlay()->isVisible(); }, 10000));
    }
}

}  // namespace
}  // namespace corvanta
