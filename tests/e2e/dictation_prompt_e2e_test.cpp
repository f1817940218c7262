// The module's entry against the stand-in backend on the offscreen platform: the prompt's
// example sentence keeps the dictated word hidden unless the learner shows it, and word-book text
// that looks like markup shows as typed, fetching nothing.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>

#include "app_end_to_end.h"

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/playback/dictation_playback_controller.h"
#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"
#include "services/utils/detached_task.h"
#include "services/utils/json.h"
#include "viewmodels/text_input/double_layer_display.h"

namespace corvanta {
namespace {

class DictationPromptEndToEnd : public AppEndToEnd {
protected:
    QString readableText() { return testing::visibleTexts(*window).join(u'\n'); }

    // Whether a text the learner can read names the word (case-blind, as a whole word).
    bool readable(const QString& word) {
        const QRegularExpression pattern(
            QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)),
            QRegularExpression::CaseInsensitiveOption);
        return readableText().contains(pattern);
    }

    // A book of one chapter "C1" with one section "S1" holding `words`, served by the stand-in.
    void installOneSectionBook(const std::string& name, const std::string& label,
                               const std::string& type, const Json& words) {
        const Json book{{"corpus_name", name},
                        {"name", label},
                        {"language", "english"},
                        {"type", type},
                        {"trans_languages", Json::array({"zh_cn"})},
                        {"update_time", "1000"},
                        {"chapters", Json::array({Json{{"chapter_name", "C1"},
                                                       {"sections", Json::array({Json{
                                                                        {"id", name + "-s1"},
                                                                        {"name", "S1"},
                                                                        {"words", words}}})}}})}};
        ASSERT_TRUE(server.installCorpusBook(QByteArray::fromStdString(jsonDump(book))));
    }

    int probeRequests(const QString& name) {
        const QByteArray counters = server.probeCounters();
        const Json parsed = Json::parse(counters.constBegin(), counters.constEnd(), nullptr, false);
        return parsed.is_object() ? parsed.value(name.toStdString(), 0) : -1;
    }
};

// The fruit section ("apple" first, with corpus sentences) opened at one width.
class DictationPromptExample : public DictationPromptEndToEnd,
                               public ::testing::WithParamInterface<int> {};

// GIVEN the demo account on the fruit section with the prompt's own word hidden WHEN the prompt
// shows its example with the sentence settings at their defaults THEN no text of the page shows
// "apple"; WHEN the examples tab's word filter is switched on (wide) THEN the prompt's sentence
// shows it (screenshots).
TEST_P(DictationPromptExample, hidesTheWordUntilTheLearnerShowsIt) {
    const int width = GetParam();
    const QString layout = width < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), width));
    ASSERT_EQ(state()->wordList().value(0).word, QStringLiteral("apple"));
    // The prompt card's own word is a setting of its own, on by default: the display tab's row.
    const QString showOriginal = QStringLiteral("dictation-display-dictation_show_original");
    ASSERT_NO_FATAL_FAILURE(switchDictationSetting(2, showOriginal, showOriginal, false));
    auto sentenceShown = [&] {
        for (QQuickItem* sentence : testing::findItems(
                 window->contentItem(), QStringLiteral("dictation-prompt-example-sentence"))) {
            if (sentence->isVisible() &&
                sentence->property("sentenceText").toString().contains(QStringLiteral("apple"),
                                                                       Qt::CaseInsensitive)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitFor(sentenceShown, 30000)) << readableText().toStdString();
    ASSERT_TRUE(waitFor([&] { return !readable(QStringLiteral("apple")); }, 5000))
        << readableText().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_word_hidden_%1.png").arg(layout));
    // The sentence is drawn: its letters darken the picture of its place.
    QQuickItem* drawn = nullptr;
    for (QQuickItem* sentence : testing::findItems(
             window->contentItem(), QStringLiteral("dictation-prompt-example-sentence"))) {
        drawn = sentence->isVisible() ? sentence : drawn;
    }
    ASSERT_TRUE(drawn);
    EXPECT_LT(testing::meanLightness(testing::grabItem(drawn)), 0.97);
    if (width < 600) {
        return;
    }

    // The learner's switch: the examples tab's "original word" filter.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(1));
    const QString filter = QStringLiteral("dictation-example-filter-") +
                           UiI18n::tr(QStringLiteral("common.original.word.text"));
    ASSERT_TRUE(waitFor([&] { return shown(filter); }, 30000));
    click(filter);
    auto promptShowsWord = [&] {
        for (QQuickItem* sentence : testing::findItems(
                 window->contentItem(), QStringLiteral("dictation-prompt-example-sentence"))) {
            QQuickItem* text =
                testing::findItem(sentence, QStringLiteral("example-sentence-rich-text"));
            if (sentence->isVisible() && text &&
                text->property("readableText").toString().contains(QStringLiteral("apple"),
                                                                   Qt::CaseInsensitive)) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitFor(promptShowsWord, 10000)) << readableText().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_word_shown_wide.png"));
}

INSTANTIATE_TEST_SUITE_P(Widths, DictationPromptExample, ::testing::Values(1280, 420));

// GIVEN a word book whose words hold "<b>x</b>" and an <img> pointing at the stand-in WHEN the
// prompt shows each and the section editor lists them THEN both show as typed and the
// stand-in gets no request for the picture, while a text left to guess its format would have
// fetched it (screenshots).
TEST_F(DictationPromptEndToEnd, wordBookMarkupShowsLiterallyAndFetchesNothing) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    const QString bold = QStringLiteral("<b>x</b>");
    const QString image = QStringLiteral("<img src=\"%1\">").arg(server.probeUrl(QStringLiteral("probe.png")));
    Json words = Json::array();
    words.push_back(Json{{"word", bold.toStdString()}, {"trans_str", "n. 粗体"}});
    words.push_back(Json{{"word", image.toStdString()}, {"trans_str", image.toStdString()}});
    ASSERT_NO_FATAL_FAILURE(installOneSectionBook("markup-words", "Markup Words", "word", words));
    ASSERT_NO_FATAL_FAILURE(
        openFirstSection(QStringLiteral("markup-words"), QStringLiteral("Markup Words"), 1280));
    ASSERT_EQ(state()->wordList().size(), 2);

    // The prompt shows each word as it is ("dictation_show_original" is on by default).
    ASSERT_TRUE(waitFor([&] { return readableText().contains(bold); }, 30000))
        << readableText().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_markup_bold.png"));
    // With spaces in it the word is practised as a sentence: the prompt shows it token by token.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("dictation-bottom-next-button"),
                                     [&] { return state()->currentIndex == 1; }));
    ASSERT_TRUE(waitFor([&] { return testing::visibleTexts(*window).contains(QStringLiteral("<img")); },
                        30000))
        << readableText().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_markup_image.png"));

    ASSERT_NO_FATAL_FAILURE(openEditorForTheRunningSection());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitFor([&] { return readableText().contains(image); }, 10000))
        << readableText().toStdString();
    EXPECT_TRUE(readableText().contains(bold));
    screenshot(QStringLiteral("dictation_prompt_e2e_markup_editor.png"));

    // A text that guesses its format fetches the same kind of link: the probe sees it.
    const QString control =
        QStringLiteral("<img src=\"%1\">").arg(server.probeUrl(QStringLiteral("control.png")));
    QQmlComponent component(engine->qmlEngine());
    component.setData("import QtQuick\nText { }", QUrl(QStringLiteral("qrc:/probe_control.qml")));
    std::unique_ptr<QObject> guessing(component.createWithInitialProperties(
        {{QStringLiteral("text"), control}}));
    ASSERT_TRUE(guessing) << component.errorString().toStdString();
    qobject_cast<QQuickItem*>(guessing.get())->setParentItem(window->contentItem());
    ASSERT_TRUE(waitFor([&] { return probeRequests(QStringLiteral("control.png")) > 0; }, 10000));
    EXPECT_EQ(probeRequests(QStringLiteral("probe.png")), 0);
    expectNoSecondReplyError();
}

// GIVEN an article section whose sentence plays several seconds WHEN, once it has been heard,
// Ctrl+Space is pressed in the field of its last word THEN the sentence plays again from two
// seconds before that word, not from its start (screenshot).
TEST_F(DictationPromptEndToEnd, ctrlSpaceOnATokenReplaysFromJustBeforeIt) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    const char* sentence =
        "On the long walk home from the station, Maria stopped at the small bakery on the corner "
        "to buy warm bread for her whole family";
    Json words = Json::array();
    words.push_back(Json{{"word", sentence}, {"trans_str", "长句。"}, {"new_paragraph", true}});
    words.push_back(Json{{"word", "She was home by six."}, {"trans_str", "短句。"}});
    ASSERT_NO_FATAL_FAILURE(
        installOneSectionBook("long-sentences", "Long Sentences", "article", words));
    ASSERT_NO_FATAL_FAILURE(
        openFirstSection(QStringLiteral("long-sentences"), QStringLiteral("Long Sentences"), 1280));
    ASSERT_TRUE(state()->modeState->isArticle);

    // The last word's field: the highest-numbered one shown.
    QQuickItem* last = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (int index = 40; index >= 0 && !last; --index) {
            QQuickItem* field = item(QStringLiteral("article-double-layer-input-%1").arg(index));
            last = field && field->isVisible() && field->width() > 0 ? field : nullptr;
        }
        return last != nullptr;
    }, 30000));
    // The sentence plays once by itself first; a press while it plays would stop it.
    ASSERT_TRUE(waitFor([&] { return state()->isPlaying(); }, 30000));
    ASSERT_TRUE(waitFor([&] { return !state()->isPlaying(); }, 60000));

    auto* playback = dynamic_cast<DictationPlaybackController*>(&scope()->session()->playback());
    ASSERT_TRUE(playback);
    const TransientAudioPlayer& transient = playback->transientAudio();
    ASSERT_FALSE(transient.lastStart());
    QQuickItem* editor = testing::findItem(last, QStringLiteral("double-layer-editor"));
    ASSERT_TRUE(editor);
    editor->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return editor->hasActiveFocus(); }));
    QTest::keyClick(window.get(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return transient.lastStart().has_value(); }, 30000));
    screenshot(QStringLiteral("dictation_prompt_e2e_token_replay.png"));

    // The last word starts late in the sentence: two seconds before it is well past the start.
    const TransientAudioPlayer::StartPoint start = *transient.lastStart();
    ASSERT_TRUE(start.duration);
    EXPECT_GT(start.duration->count(), 4000);
    EXPECT_GT(start.position.count(), start.duration->count() / 2 - 2000);
    EXPECT_LT(start.position.count(), start.duration->count() - 2000 + 1);
}

// GIVEN a word book's long sentence, dictated in the tokenized input with its words shown under
// the fields WHEN the learner taps a shown word THEN the page's settings panel opens on its
// display tab, where that showing is set (screenshot).
TEST_F(DictationPromptEndToEnd, aTapOnAShownWordOfALongSentenceOpensTheDisplayTab) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    Json words = Json::array();
    words.push_back(Json{{"word", "The small bakery on the corner sells warm bread"},
                         {"trans_str", "街角的小面包店卖热面包。"}});
    ASSERT_NO_FATAL_FAILURE(installOneSectionBook("long-words", "Long Words", "word", words));
    ASSERT_NO_FATAL_FAILURE(
        openFirstSection(QStringLiteral("long-words"), QStringLiteral("Long Words"), 1280));
    ASSERT_FALSE(scope()->settingsPanelShown());
    const QString bakery = QStringLiteral("article-dictation-answer-2");
    ASSERT_TRUE(waitFor([&] { return shown(bakery); }, 30000));
    ASSERT_NO_FATAL_FAILURE(clickShown(bakery));
    ASSERT_TRUE(waitFor([&] { return scope()->settingsPanelShown(); }, 10000));
    EXPECT_EQ(scope()->settingsPanel()->property("currentTab").toInt(), 2);
    screenshot(QStringLiteral("dictation_prompt_e2e_shown_word_tap_display_tab.png"));
}

// GIVEN the fruit section practised on a wide window WHEN the window is resized back and forth
// between the wide and the narrow layout, whose answer fields both follow the one answer focus
// THEN the page neither locks up nor crashes, and the keys still reach the answer.
TEST_F(DictationPromptEndToEnd, resizingBetweenLayoutsKeepsTheAnswerTakingKeys) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280));
    for (int round = 0; round < 3; ++round) {
        for (const int width : {420, 1280, 600, 380, 800}) {
            window->resize(width, 800);
            testing::waitForFrame(*window, 500);
        }
    }
    window->resize(420, 800);
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QQuickItem* field : testing::findItems(window->contentItem(),
                                                    QStringLiteral("double-layer-editor"))) {
            editor = field->hasActiveFocus() ? field : editor;
        }
        return editor != nullptr;
    })) << "no answer field holds the focus";
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(window.get(), 'a');
    QTest::keyClick(window.get(), 'p');
    EXPECT_TRUE(waitFor([&] {
        return state()->inputState->answerController->text() == QStringLiteral("ap");
    })) << state()->inputState->answerController->text().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_after_resizing_420.png"));
}

// GIVEN the demo account on the fruit section, "apple" the word WHEN the learner types "appl"
// (every letter right, one missing) and presses Enter THEN the answer is recorded wrong and,
// while its review runs, the field shows it wrong: its letters in the mismatch colour, nothing
// drawn for the missing one (screenshot).
TEST_F(DictationPromptEndToEnd, anAnswerThatStopsShortOfTheWordShowsWrongInItsReview) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("everyday-english-words"),
                                             QStringLiteral("Everyday English Words"), 1280));
    ASSERT_EQ(state()->wordList().value(0).word, QStringLiteral("apple"));
    QQuickItem* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (QQuickItem* field : testing::findItems(window->contentItem(),
                                                    QStringLiteral("double-layer-editor"))) {
            editor = field->hasActiveFocus() && field->isVisible() ? field : editor;
        }
        return editor != nullptr;
    })) << "no answer field holds the focus";
    auto* letters = qobject_cast<DoubleLayerDisplay*>(testing::findItem(
        editor->parentItem(), QStringLiteral("double-layer-colored-text")));
    ASSERT_TRUE(letters);
    const auto marks = [&] {
        QString out;
        for (const DictationTextSpan& span : letters->spans()) {
            out += span.colour == QColor(kDictationMismatchColour) ? u'x' : u'm';
        }
        return out;
    };
    for (const char key : {'a', 'p', 'p', 'l'}) {
        QTest::keyClick(window.get(), key);
    }
    ASSERT_TRUE(waitFor([&] { return marks() == QStringLiteral("mmmm"); })) << marks().toStdString();

    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return state()->reviewState.reviewActive; }));
    EXPECT_FALSE(state()->wordList().value(0).correct);
    EXPECT_TRUE(waitFor([&] { return marks() == QStringLiteral("xxxx"); })) << marks().toStdString();
    screenshot(QStringLiteral("dictation_prompt_e2e_short_answer_review.png"));
}

}  // namespace
}  // namespace corvanta
