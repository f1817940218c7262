/*
 * Runs the dictation page in listen-only mode in a window and checks what is visible at narrow and
 * wide sizes, what the view model reports and which jumps reach the log. A test first fills the
 * session state through load(), then builds the page with show(), and then clicks or drags items
 * found by their object names. The lookup helpers read the item tree of the shared window, so they
 * give useful answers only after show(). Results that follow a click or a drag are awaited with a
 * time limit, since the page need not have changed when the input call returns.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../../dictation_session/session/dictation_shell_views.h"
#include "fake_timers.h"
#include "pages/dictation/listening/dictation_listening_view_model.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/page/dictation_page_state.h"
#include "qml_test_helpers.h"
#include "widgets/app_processing_controller.h"
#include "eventually.h"

namespace corvanta {
namespace {

// Reports a keyboard that is never open, so no test here depends on one covering part of the page.
class NoKeyboard : public DictationSoftKeyboard {
public:
    bool visible() const override { return false; }
    void hide() override {}
};

// The page shell in listen-only mode, on a session of recording fakes.
class ListeningViews : public testing::DictationShellViews {
protected:
    // Hands out the address of a fixture member; the fixture keeps ownership.
    DictationSoftKeyboard* softKeyboard() override { return &keyboard; }

    // Replaces the session's words and switches it to listen-only mode. The index `current` is
    // zero-based and is not checked against the list, so a caller must keep it in range; with an
    // empty list it stays 0 and points at no word.
    void load(const QStringList& texts, bool article = false, int current = 0) {
        DictationState& state = page->session()->state();
        page->runUpdate([&] {
            QList<WordData> words;
            qint64 index = 0;
            for (const QString& text : texts) {
                WordData word;
                word.word = text;
                word.originalIndex = index++;
                word.phonetic = QStringLiteral("/%1/").arg(text);
                word.transStr = QStringLiteral("n. ") + text;
                InputHistory wrong;
                // Gives each word one wrong input made of its first two characters and an x:
                // "apple" yields "apx". Because no word lacks one, the number of wrong-input items
                // on screen depends on which rows show them, not on the data.
                wrong.value = text.left(2) + QStringLiteral("x");
                word.inputHistory.append(wrong);
                words.append(word);
            }
            state.setWordList(words);
            state.currentIndex = current;
            state.corpusLabel = QStringLiteral("Fruit book");
            state.modeState->listenOnlyActive = true;
            state.modeState->isArticle = article;
            state.isLoading = false;
        });
    }

    void show(int width, int height = 800) { showShell(width, height); }

    QQuickItem* find(const char* name) const {
        return testing::findItem(window.contentItem(), QString::fromLatin1(name));
    }
    // Tells whether an item and all its ancestors are visible and not fully transparent. A missing
    // item counts as not shown, so a false result does not prove that the item exists. Position is
    // not looked at: an item scrolled or placed outside the window still counts as shown.
    static bool onScreen(QQuickItem* item) {
        if (!item) {
            return false;
        }
        // Opacity has to be read at every level, because an item keeps its own value of 1 even
        // when a parent has faded to 0.
        for (QQuickItem* at = item; at; at = at->parentItem()) {
            if (!at->isVisible() || at->opacity() == 0) {
                return false;
            }
        }
        return true;
    }
    bool shown(const char* name) const { return onScreen(find(name)); }
    // Counts shown items among all that share the name, as the rows of a list do, where find()
    // would give a single item.
    int shownCount(const char* name) const {
        int count = 0;
        for (QQuickItem* item :
             testing::findItems(window.contentItem(), QString::fromLatin1(name))) {
            count += onScreen(item) ? 1 : 0;
        }
        return count;
    }
    DictationListeningViewModel* viewModel() const {
        // The view's own child.
        QQuickItem* view = find("dictation-listening-view");
        return view ? view->findChild<DictationListeningViewModel*>() : nullptr;
    }
    // A missing item gives an empty text, so comparing with a number such as "2" also fails when
    // the label is absent.
    QString textOf(const char* name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // Counts the log entries that contain "jump" anywhere in their text, whatever their target.
    int jumps() const { return log->filter(QStringLiteral("jump")).size(); }

    NoKeyboard keyboard;
};

TEST_F(ListeningViews, NarrowPageShowsTheTurntableAndSwitchesToTheList) {
    load({"apple", "pear", "plum"}, false, 1);
    show(420, 860);
    ASSERT_TRUE(shown("dictation-listening-view"));
    EXPECT_TRUE(shown("dictation-listening-mobile-turntable-layer"));
    EXPECT_TRUE(shown("dictation-listening-turntable-stage"));
    EXPECT_TRUE(shown("dictation-listening-play-pause"));
    EXPECT_TRUE(shown("dictation-listening-mobile-mastery-toggle"));
    // The label counts from one, so the loaded index 1 reads "2".
    EXPECT_EQ(textOf("dictation-listening-position"), QStringLiteral("2"));
    EXPECT_EQ(textOf("dictation-listening-count"), QStringLiteral("3"));
    testing::saveScreenshot(window, QStringLiteral("listening_narrow_turntable.png"), 300);

    testing::clickCentre(&window, find("dictation-listening-mobile-display-toggle"));
    ASSERT_EVENTUALLY(shown("dictation-listening-word-list"), 3000);
    EXPECT_FALSE(shown("dictation-listening-mobile-turntable-layer"));
    EXPECT_TRUE(shown("dictation-listening-section-_ListeningSection.phonetic"));
    // The list was built while hidden: the current row still shows its details, and only it
    // shows the wrong inputs.
    ASSERT_EVENTUALLY_EQ(shownCount("dictation-listening-wrong-inputs"), 1, 3000);
    testing::saveScreenshot(window, QStringLiteral("listening_narrow_list.png"), 400);
}

TEST_F(ListeningViews, WidePageHoldsTheStudyPanelClosedUntilTheWordListIsAskedFor) {
    load({"apple", "pear", "plum"});
    show(1280, 800);
    // The page scope already asks for the study panel here, so its absence below is the listening
    // view's own decision and not a missing request.
    ASSERT_TRUE(page->scope()->showStudyPanel());
    EXPECT_FALSE(shown("dictation-listening-study-panel"));
    EXPECT_TRUE(shown("dictation-listening-default-image"));
    EXPECT_TRUE(shown("dictation-listening-word-list"));

    testing::clickCentre(&window, find("dictation-listening-display-toggle"));
    ASSERT_EVENTUALLY(shown("dictation-listening-turntable-stage"), 3000);
    EXPECT_FALSE(shown("dictation-study-panel"));
    testing::saveScreenshot(window, QStringLiteral("listening_wide_turntable.png"), 300);

    testing::clickCentre(&window, find("dictation-playlist-button"));
    ASSERT_EVENTUALLY(shown("dictation-listening-study-panel"), 3000);
    EXPECT_TRUE(viewModel()->desktopPanelsEnabled());
    ASSERT_EVENTUALLY(shown("dictation-study-panel"), 3000);
    testing::saveScreenshot(window, QStringLiteral("listening_wide_study_panel.png"), 300);
}

// GIVEN words whose pictures are secure references WHEN the wide page shows the picture side and
// the turntable THEN each picture goes through the secure-image loader: no image element is
// handed the reference, whose scheme the network layer does not know (it logged "Protocol
// "secure-image" is unknown", and a reference replaced before its fetch began made it report
// one failure twice).
TEST_F(ListeningViews, SecurePicturesGoThroughTheSecureImageLoader) {
    load({"apple", "pear"});
    page->runUpdate([&] {
        DictationState& state = page->session()->state();
        // This list is a copy; the changed words reach the page only through setWordList() below.
        QList<WordData> words = state.wordList();
        for (WordData& word : words) {
            word.setImageSrc(QStringLiteral("secure-image:demo-word-") + word.word);
        }
        state.setWordList(words);
        state.reviewState.showWordImage = true;
    });
    show(1280, 800);
    QQuickItem* picture = find("dictation-listening-word-image");
    ASSERT_TRUE(picture);
    ASSERT_EVENTUALLY(testing::findItem(picture, QStringLiteral("secure-image-picture")), 3000);
    testing::clickCentre(&window, find("dictation-listening-display-toggle"));
    ASSERT_EVENTUALLY(shown("dictation-listening-turntable-stage"), 3000);
    QQuickItem* vinyl = find("dictation-listening-vinyl-image");
    ASSERT_TRUE(vinyl);
    ASSERT_EVENTUALLY(testing::findItem(vinyl, QStringLiteral("secure-image-picture")), 3000);
    // Leaves time for late warnings to arrive. Without the wait, the checks for empty results
    // could pass before a failed load had been reported.
    QTest::qWait(200);
    const QStringList lines = warnings->warnings();
    EXPECT_TRUE(lines.filter(QStringLiteral("secure-image")).isEmpty())
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("must only be called once")).isEmpty());
}

TEST_F(ListeningViews, DraggingTheSliderFollowsTheDragAndOnlyReleaseJumps) {
    load({"apple", "pear", "plum", "fig", "kiwi"});
    show(1280, 800);
    QQuickItem* slider = find("dictation-listening-progress-slider");
    ASSERT_TRUE(slider);
    const double y = slider->height() / 2;
    // Turns a fraction of the slider's travel into a window point, leaving 6 units free at both
    // ends so that 0 and 1 still land inside the item. With a width of 212, 0.76 gives 6 + 200 *
    // 0.76 = 158.
    const auto at = [&](double fraction) {
        return slider->mapToScene(QPointF(6 + (slider->width() - 12) * fraction, y)).toPoint();
    };
    QTest::mousePress(&window, Qt::LeftButton, {}, at(0.0));
    QTest::mouseMove(&window, at(0.5));
    // Five words lie four steps apart, so 0.76 is at 3.04 of 4 and closest to index 3, "fig",
    // which the label shows as "4".
    QTest::mouseMove(&window, at(0.76));
    ASSERT_EVENTUALLY_EQ(textOf("dictation-listening-position"), QStringLiteral("4"), 3000);
    EXPECT_EQ(viewModel()->effectiveIndex(), 3);
    EXPECT_TRUE(viewModel()->currentRow().value(QStringLiteral("word")) == QStringLiteral("fig"));
    // Has to be checked before the release, which is what adds the one expected jump.
    EXPECT_EQ(jumps(), 0);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at(0.76));
    ASSERT_EVENTUALLY_EQ(jumps(), 1, 3000);
    // The log names the zero-based index, so "jump3" is the word at position 4.
    EXPECT_TRUE(log->contains(QStringLiteral("jump3 prepare=1 play=1:practiceNavigation")))
        << log->join(u' ').toStdString();
    EXPECT_FALSE(viewModel()->dragging());
}

TEST_F(ListeningViews, OneWordDisablesTheSlider) {
    load({"apple"});
    show(420, 860);
    QQuickItem* slider = find("dictation-listening-progress-slider");
    ASSERT_TRUE(slider);
    EXPECT_FALSE(slider->property("enabled").toBool());
    // A single word leaves no distance to travel, so the value must be a plain 0 and not the
    // result of dividing by zero steps.
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 0.0);
    EXPECT_EQ(textOf("dictation-listening-position"), QStringLiteral("1"));
    EXPECT_EQ(textOf("dictation-listening-count"), QStringLiteral("1"));
}

TEST_F(ListeningViews, AnArticleSectionOffersTwoTagsAndHidesPhoneticLines) {
    load({"The sun rose over the hills.", "Birds sang."}, true);
    show(1280, 800);
    // Uses find() and not shown(): for an article these two tags must not exist at all, not merely
    // be hidden.
    EXPECT_FALSE(find("dictation-listening-section-_ListeningSection.phonetic"));
    EXPECT_FALSE(find("dictation-listening-section-_ListeningSection.example"));
    EXPECT_TRUE(shown("dictation-listening-section-_ListeningSection.meaning"));
    EXPECT_TRUE(shown("dictation-listening-section-_ListeningSection.wrong"));
    const QVariantMap row = viewModel()->currentRow();
    // load() gave the sentence a phonetic text, so an empty value here shows that the row leaves
    // it out for articles.
    EXPECT_TRUE(row.value(QStringLiteral("phonetic")).toString().isEmpty());
    EXPECT_FALSE(row.value(QStringLiteral("meaning")).toString().isEmpty());

    // The first sentence carries the wrong input "Thx"; clicking the tag must empty that field in
    // the current row although the word's data stays the same.
    testing::clickCentre(&window, find("dictation-listening-section-_ListeningSection.wrong"));
    ASSERT_EVENTUALLY(viewModel()->currentRow().value(QStringLiteral("wrongInputs")).toString().isEmpty(), 3000);
}

TEST_F(ListeningViews, ASectionWithoutWordsShowsTheEmptyPageWithItsBackButton) {
    load({});
    show(420, 860);
    EXPECT_TRUE(shown("dictation-listening-empty"));
    EXPECT_TRUE(shown("dictation-listening-back"));
}

}  // namespace
}  // namespace corvanta
