// The module's entry against the stand-in backend, wide and narrow: word-book and learner texts
// that look like markup or like an interface key ("<b>x</b>", an <img> pointing at the
// stand-in's probe picture, "common.delete") show as typed on the pages and dialogs that list
// them, nothing crashes, and the probe is never fetched.
#include "app_end_to_end.h"

#include "services/backend/backend_api.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/learning_notes/learning_notes_api.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/json.h"

#include <QQmlContext>
#include <QQmlProperty>

namespace corvanta {
namespace {

const QString kBold = QStringLiteral("<b>x</b>");

// The shown items whose name begins with `prefix`, under `root`.
void shownItemsByPrefix(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& found) {
    if (!root || !root->isVisible()) {
        return;
    }
    if (root->objectName().startsWith(prefix)) {
        found << root;
    }
    for (QQuickItem* child : root->childItems()) {
        shownItemsByPrefix(child, prefix, found);
    }
}
const QString kKey = QStringLiteral("common.delete");
// Only the probe words' example sentences hold it.
const QString kExample = QStringLiteral("<i>said</i>");

class DataMarkupEndToEnd : public AppEndToEnd, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
    }

    void TearDown() override {
        expectNoSecondReplyError();
        AppEndToEnd::TearDown();
    }

    QString image() const {
        return QStringLiteral("<img src=\"%1\">").arg(server.probeUrl(QStringLiteral("probe.png")));
    }

    QString layout() const {
        return GetParam() < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
    }

    QStringList readable() { return testing::visibleTexts(*window); }
    bool readableContains(const QString& text) {
        for (const QString& shown : readable()) {
            if (shown.contains(text)) {
                return true;
            }
        }
        return false;
    }

    int probeRequests() {
        const QByteArray counters = server.probeCounters();
        const Json parsed = Json::parse(counters.constBegin(), counters.constEnd(), nullptr, false);
        return parsed.is_object() ? parsed.value("probe.png", 0) : -1;
    }

    // Every data field of the probe words holds one of the three probes.
    Json probeWords() const {
        const std::string bold = kBold.toStdString();
        const std::string picture = image().toStdString();
        const std::string key = kKey.toStdString();
        Json words = Json::array();
        words.push_back(Json{{"word", bold}, {"phonetic", picture}, {"trans_str", key}});
        words.push_back(Json{{"word", picture}, {"phonetic", key}, {"trans_str", bold}});
        words.push_back(Json{{"word", key}, {"phonetic", bold}, {"trans_str", picture}});
        // Each word's example sentence holds it, the probes and a marker of its own.
        for (Json& word : words) {
            const std::string text = word["word"].get<std::string>();
            word["sentence"] = Json::array(
                {Json{{"sentence", text + ' ' + kExample.toStdString() + ' ' + key + ' ' + picture},
                      {"translation", bold + ' ' + key}}});
        }
        return words;
    }

    void installProbeBook() {
        const Json book{
            {"corpus_name", "probe-book"},
            {"name", (kBold + u' ' + kKey).toStdString()},
            {"language", "english"},
            {"type", "word"},
            {"tag", (kBold + u'|' + kKey).toStdString()},
            {"trans_languages", Json::array({"zh_cn"})},
            {"update_time", "1000"},
            {"chapters",
             Json::array({Json{{"chapter_name", image().toStdString()},
                               {"sections", Json::array({Json{{"id", "probe-book-s1"},
                                                              {"name", kKey.toStdString()},
                                                              {"words", probeWords()}}})}}})}};
        ASSERT_TRUE(server.installCorpusBook(QByteArray::fromStdString(jsonDump(book))));
    }

    // The probe words answered wrong once, in a book of the learner's own ("probe_wrong_book",
    // chapter <img>, section "common.delete"), as the wrong-words pages and the history read it.
    void givenProbeWrongAnswers() {
        ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        Json words = probeWords();
        for (Json& word : words) {
            word["input_history"] = Json::array({Json{{"t", now - 60}, {"v", "zzq"}}});
        }
        const Json section{{"name", kKey.toStdString()}, {"words_data", words}};
        const Json chapter{{"chapter_name", image().toStdString()},
                           {"chapter_data", Json::array({section})}};
        PracticeDataStorage storage;
        ASSERT_TRUE(test::awaitOutcome(storage.saveField(QStringLiteral("probe_wrong_book"),
                                                         Json::array({chapter}), true))
                        .value.value_or(false));
        const Json row{{"corpus_name", "probe_wrong_book"},
                       {"corpus_label", (kBold + u' ' + kKey).toStdString()},
                       {"type", "word"},
                       {"language", "english"},
                       {"words_number", 3}};
        ASSERT_TRUE(test::awaitOutcome(
                        storage.saveField(QStringLiteral("corpus_info"), Json::array({row}), true))
                        .value.value_or(false));
        ASSERT_TRUE(test::awaitOutcome(storage.saveField(QStringLiteral("personal_book_ids"),
                                                         Json::array({"probe_wrong_book"}), true))
                        .value.value_or(false));
        PracticeDataStorage::notifyCorpusDataReplaced();
    }

    // An article book whose sentences and translations hold the probes, like the probe book's.
    void installProbeArticle() {
        const std::string bold = kBold.toStdString();
        const std::string key = kKey.toStdString();
        const Json sentences = Json::array(
            {Json{{"word", "It was " + bold + " today."},
                  {"trans_str", key + ' ' + bold},
                  {"new_paragraph", true}},
             Json{{"word", "He said " + key + " there."}, {"trans_str", image().toStdString()}}});
        const Json book{
            {"corpus_name", "probe-article"},
            {"name", (kBold + u' ' + kKey).toStdString()},
            {"language", "english"},
            {"type", "article"},
            {"trans_languages", Json::array({"zh_cn"})},
            {"update_time", "1000"},
            {"chapters",
             Json::array({Json{{"chapter_name", image().toStdString()},
                               {"sections", Json::array({Json{{"id", "probe-article-s1"},
                                                              {"name", key},
                                                              {"words", sentences}}})}}})}};
        ASSERT_TRUE(server.installCorpusBook(QByteArray::fromStdString(jsonDump(book))));
    }

    // The signed-in account's notes on the stand-in: one on each probe word, its text the
    // probes as a learner types them (the editor stores them escaped).
    void givenProbeNotes() {
        ASSERT_TRUE(AuthSessionController::instance() &&
                    AuthSessionController::instance()->currentUser());
        const LoginUser learner = *AuthSessionController::instance()->currentUser();
        LearningNotesApi api(new BackendApi());
        for (const QString& word : {kBold, kKey}) {
            const QString html =
                QStringLiteral("<p>%1 %2</p>").arg((kBold + u' ' + image()).toHtmlEscaped(), kKey);
            const auto saved = test::awaitOutcome(api.saveWordNote(
                learningNoteCharacterCount(html), std::nullopt, html, learner, word));
            ASSERT_FALSE(saved.error) << word.toStdString();
        }
        api.dispose();
    }

    // Leaves the study panel. On a narrow window it is a sheet, which the learner closes by its
    // close control: a sheet left open lies under the next one, whose controls then cover its
    // own (a tap aimed at a tab of the lower sheet's bar went past the window's edge).
    void closeStudyPanel() {
        if (GetParam() >= 600) {
            QTest::keyClick(window.get(), Qt::Key_Escape);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("dictation-study-panel-close")));
        ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("dictation-mobile-study-sheet")); }));
    }

    // The texts every probe view must show as typed. Views made over frames (the vocabulary's
    // section cards) show one before the other.
    void expectLiteral(const char* where) {
        EXPECT_TRUE(waitFor([&] { return readableContains(kBold) && readableContains(kKey); },
                            10000))
            << where << ":\n" << readable().join(u'\n').toStdString();
        EXPECT_EQ(probeRequests(), 0) << where;
    }
};

// GIVEN a word book whose words, phonetics, translations, section, chapter, book name and tags
// hold the probes WHEN the dictation, its word list, its study panel, the word error report
// (which listed "N. word" with the toolkit's label, crashing on the <img>) and the section
// editor are opened THEN each shows the probes as typed, the section stays "common.delete", and
// the stand-in's probe picture is never fetched (screenshots).
TEST_P(DataMarkupEndToEnd, wordBookProbesShowAsTypedAndFetchNothing) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(installProbeBook());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("probe-book"),
                                             (kBold + u' ' + kKey), GetParam()));
    ASSERT_EQ(state()->wordList().size(), 3);
    expectLiteral("dictation");
    screenshot(QStringLiteral("data_markup_e2e_dictation_%1.png").arg(layout()));

    // The list mode's rows and the listen-only view.
    ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("list")));
    expectLiteral("list mode");
    screenshot(QStringLiteral("data_markup_e2e_list_mode_%1.png").arg(layout()));
    ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("listen")));
    expectLiteral("listen-only");
    screenshot(QStringLiteral("data_markup_e2e_listen_only_%1.png").arg(layout()));
    ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("focus")));

    ASSERT_NO_FATAL_FAILURE(openWordListPanel());
    ASSERT_TRUE(waitFor([&] { return readableContains(kKey); }, 10000));
    expectLiteral("word list");
    screenshot(QStringLiteral("data_markup_e2e_word_list_%1.png").arg(layout()));
    ASSERT_NO_FATAL_FAILURE(closeStudyPanel());

    ASSERT_NO_FATAL_FAILURE(openStudyPanel());
    testing::waitForFrame(*window, 300);
    expectLiteral("study panel");
    screenshot(QStringLiteral("data_markup_e2e_study_panel_%1.png").arg(layout()));
    // Its example sentences (the word's own) and its dictionary look-up of the current word.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(1));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("example-card-0")); }, 30000));
    EXPECT_TRUE(waitFor([&] { return readableContains(kExample); }, 10000))
        << readable().join(u'\n').toStdString();
    expectLiteral("example sentences");
    screenshot(QStringLiteral("data_markup_e2e_examples_%1.png").arg(layout()));
    // The dictionary's tab lies past the end of the tab bar: the learner swipes the bar first.
    ASSERT_NO_FATAL_FAILURE(openStudyTab(5));
    const bool looked =
        waitFor([&] { return shown(QStringLiteral("dictionary-result-card")); }, 30000);
    if (!looked) {
        screenshot(QStringLiteral("data_markup_e2e_dictionary_missing_%1.png").arg(layout()));
    }
    ASSERT_TRUE(looked) << readable().join(u'\n').toStdString();
    EXPECT_TRUE(waitFor([&] { return readableContains(kBold); }, 10000))
        << readable().join(u'\n').toStdString();
    EXPECT_EQ(probeRequests(), 0);
    screenshot(QStringLiteral("data_markup_e2e_dictionary_%1.png").arg(layout()));
    ASSERT_NO_FATAL_FAILURE(closeStudyPanel());

    ASSERT_NO_FATAL_FAILURE(openWordErrorReport());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("word-error-report-form")); }, 30000));
    // The list shows each word after its number, as typed; a narrow window lists the words a
    // search finds, so it searches for "<".
    if (GetParam() < 600) {
        QQuickItem* filter = shownOne(QStringLiteral("word-error-report-filter"));
        ASSERT_TRUE(filter);
        filter->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return filter->hasActiveFocus(); }));
        QTest::keyClick(window.get(), '<');
    }
    const QStringList rows{QStringLiteral("1. ") + kBold, QStringLiteral("2. ") + image(),
                           QStringLiteral("3. ") + kKey};
    const qsizetype listed = GetParam() < 600 ? 2 : 3;
    EXPECT_TRUE(waitFor([&] {
        const QStringList shownTexts = readable();
        for (qsizetype i = 0; i < listed; ++i) {
            if (!shownTexts.contains(rows.at(i))) {
                return false;
            }
        }
        return true;
    })) << readable().join(u'\n').toStdString();
    EXPECT_EQ(probeRequests(), 0);
    screenshot(QStringLiteral("data_markup_e2e_word_error_report_%1.png").arg(layout()));
    click(QStringLiteral("word-error-report-close"));
    ASSERT_TRUE(waitFor([&] { return !shown(QStringLiteral("word-error-report-form")); }));

    ASSERT_NO_FATAL_FAILURE(openEditorForTheRunningSection());
    expectLiteral("section editor");
    EXPECT_TRUE(waitFor([&] { return readableContains(image()); }, 10000));
    screenshot(QStringLiteral("data_markup_e2e_section_editor_%1.png").arg(layout()));
    EXPECT_EQ(probeRequests(), 0);
}

// GIVEN the learner's own chapter "<b>x</b>" tagged with the probes, whose section is named
// "common.delete" and holds the probe words WHEN the vocabulary page shows the chapter THEN the
// chapter and its section show as typed, the section card's tooltip and accessible name are
// "common.delete" (not the interface text "删除"), and the probe is never fetched (screenshot).
TEST_P(DataMarkupEndToEnd, personalVocabularyProbesShowAsTypedAndAreNotLookedUp) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    const Json raw{{"chapter_name", kBold.toStdString()},
                   {"tags", Json::array({kBold.toStdString(), image().toStdString(),
                                         kKey.toStdString()})},
                   {"chapter_data", Json::array({Json{{"name", kKey.toStdString()},
                                                      {"words_data", probeWords()}}})}};
    const std::optional<PersonalChapter> chapter = StoredPersonalCorpusRepository::chapterFromRaw(raw);
    ASSERT_TRUE(chapter);
    StoredPersonalCorpusRepository repository;
    ASSERT_TRUE(test::awaitOutcome(repository.writeChapters({*chapter}, true)).value.value_or(false));

    window->resize(GetParam(), 800);
    go(QStringLiteral("/vocabulary"));
    ASSERT_TRUE(waitFor([&] { return readableContains(kBold); }, 30000))
        << readable().join(u'\n').toStdString();
    QQuickItem* menu = nullptr;
    const auto menuShown = [&] {
        QList<QQuickItem*> found;
        shownItemsByPrefix(window->contentItem(),
                           QStringLiteral("personal-vocabulary-section-menu-"), found);
        menu = found.value(0);
        return menu != nullptr;
    };
    // On narrow windows the chapter's sections show once its card is tapped; a tap while the
    // list still settles is lost, so it taps until they show. The cards are made over frames:
    // none shown yet is not the chapter open.
    const auto cardShown = [&] {
        QList<QQuickItem*> cards;
        shownItemsByPrefix(window->contentItem(), QStringLiteral("personal-vocabulary-book-card-"),
                           cards);
        return !cards.isEmpty();
    };
    ASSERT_TRUE(waitFor([&] { return menuShown() || cardShown(); }, 30000))
        << readable().join(u'\n').toStdString();
    for (int attempt = 0; GetParam() < 600 && attempt < 10 && !menuShown(); ++attempt) {
        QList<QQuickItem*> cards;
        shownItemsByPrefix(window->contentItem(), QStringLiteral("personal-vocabulary-book-card-"),
                           cards);
        if (cards.isEmpty()) {
            break;  // the chapter is open already
        }
        // Near its start: a long tag can make the card wider than the window.
        const QPointF start = cards.first()->mapToScene(QPointF(40, cards.first()->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, start.toPoint());
        // The cards are made over the frames after the list: on a busy machine a while.
        waitFor(menuShown, 5000);
    }
    ASSERT_TRUE(waitFor(menuShown, 30000)) << readable().join(u'\n').toStdString();
    EXPECT_EQ(menu->property("translatedLabel").toString(), kKey);
    EXPECT_EQ(QQmlProperty(menu, QStringLiteral("Accessible.name"), qmlContext(menu)).read().toString(),
              kKey);
    expectLiteral("vocabulary page");
    screenshot(QStringLiteral("data_markup_e2e_vocabulary_%1.png").arg(layout()));
}

// GIVEN the probe words answered wrong in a book of the learner's own WHEN the wrong-words cards
// and the practice history of that section are opened THEN both show the probes as typed and
// the probe is never fetched (screenshots).
TEST_P(DataMarkupEndToEnd, wrongWordsAndHistoryShowProbesAsTyped) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(givenProbeWrongAnswers());
    window->resize(GetParam(), 800);
    go(QStringLiteral("/home/words-card"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-words-grid")); }, 30000))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("wrong-word-card-wrong-input-0")); }));
    expectLiteral("wrong-words cards");
    EXPECT_TRUE(readableContains(image()));
    screenshot(QStringLiteral("data_markup_e2e_wrong_words_%1.png").arg(layout()));

    // The chosen words' PDF word book: its preview of the cards.
    for (int card = 0; card < 3; ++card) {
        ASSERT_NO_FATAL_FAILURE(selectWrongWordCard(card));
    }
    const QString preview = QStringLiteral("pdf-word-book-preview-page-0");
    const QString exportItem = QStringLiteral("wrong-words-export-selected");
    for (int attempt = 0; attempt < 3 && !shown(preview); ++attempt) {
        if (!waitFor([&] { return shown(exportItem); }, 3000)) {
            click(QStringLiteral("wrong-words-batch-actions-menu"));
            waitFor([&] { return shown(exportItem); }, 3000);
        }
        if (shown(exportItem)) {
            click(exportItem);
        }
        waitFor([&] { return shown(preview); }, 20000);
    }
    ASSERT_TRUE(shown(preview)) << location().toStdString();
    expectLiteral("PDF preview");
    screenshot(QStringLiteral("data_markup_e2e_pdf_preview_%1.png").arg(layout()));

    // The statistics of the practice, which names none of the probes.
    ASSERT_NO_FATAL_FAILURE(openLearningStatisticsPage());
    testing::waitForFrame(*window, 300);
    EXPECT_EQ(probeRequests(), 0);
    screenshot(QStringLiteral("data_markup_e2e_statistics_%1.png").arg(layout()));

    // The learner's notes on the probe words.
    ASSERT_NO_FATAL_FAILURE(givenProbeNotes());
    goToTool(ToolDestination::Notes);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("learning-note-card-2")); }, 30000))
        << location().toStdString();
    expectLiteral("notes");
    EXPECT_TRUE(readableContains(image()));
    screenshot(QStringLiteral("data_markup_e2e_notes_%1.png").arg(layout()));

    QObject* history = nullptr;
    ASSERT_NO_FATAL_FAILURE(openHistoryWrongWords(kBold + u' ' + kKey, false,
                                                  QStringLiteral("data_markup_e2e_history_%1_")
                                                          .arg(layout()) +
                                                      QStringLiteral("%1.png"),
                                                  history));
    ASSERT_TRUE(waitFor([&] { return history->property("totalCount").toInt() == 3; }))
        << history->property("totalCount").toInt();
    expectLiteral("history");
    screenshot(QStringLiteral("data_markup_e2e_history_%1.png").arg(layout()));
}

// GIVEN the probe book WHEN a plan is made for it from the study hub and its active plan, its
// section list and its catalogue of chapters are opened THEN book, chapter and section show as
// typed and the probe is never fetched (screenshots of each step).
TEST_P(DataMarkupEndToEnd, aPlanForTheProbeBookShowsItsTextsAsTyped) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(installProbeBook());
    window->resize(GetParam(), 800);
    ASSERT_NO_FATAL_FAILURE(createPlanFromTheHub(QStringLiteral("probe-book"), [&](const QString& step) {
        EXPECT_EQ(probeRequests(), 0) << step.toStdString();
        screenshot(QStringLiteral("data_markup_e2e_plan_%1_%2.png").arg(step, layout()));
    }));
    expectLiteral("active plan");

    // The hub's today section: its menu names the section and the book.
    go(QStringLiteral("/study"));
    QQuickItem* todayMenu = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            QList<QQuickItem*> found;
            shownItemsByPrefix(window->contentItem(), QStringLiteral("today-section-menu-"), found);
            todayMenu = found.value(0);
            return todayMenu != nullptr;
        },
        30000))
        << readable().join(u'\n').toStdString();
    const QString header = QStringLiteral("today-section-menu-header-");
    const auto headerShown = [&] {
        QList<QQuickItem*> found;
        shownItemsByPrefix(window->contentItem(), header, found);
        return !found.isEmpty();
    };
    for (int attempt = 0; attempt < 5 && !headerShown(); ++attempt) {
        testing::clickCentre(window.get(), todayMenu);
        waitFor(headerShown, 3000);
    }
    ASSERT_TRUE(headerShown());
    expectLiteral("today menu");
    screenshot(QStringLiteral("data_markup_e2e_today_menu_%1.png").arg(layout()));
    QTest::keyClick(window.get(), Qt::Key_Escape);

    // No click leads to the section list stage: its address.
    goToAddress(QStringLiteral("/study/plan/sections"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("section-list-card-0")); }, 30000))
        << location().toStdString();
    // The narrow list names its sections by number; the wide one by name, with the book's.
    if (GetParam() >= 600) {
        expectLiteral("plan sections");
    }
    EXPECT_EQ(probeRequests(), 0);
    screenshot(QStringLiteral("data_markup_e2e_plan_sections_%1.png").arg(layout()));

    ASSERT_NO_FATAL_FAILURE(openPlanOf(QStringLiteral("probe-book")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("active-plan-other-sections-button")); },
                        30000));
    click(QStringLiteral("active-plan-other-sections-button"));
    const QString chapter = QStringLiteral("dictation-chapter-header-probe-book-0");
    ASSERT_TRUE(waitFor([&] { return shown(chapter); }, 30000));
    EXPECT_TRUE(waitFor([&] { return readableContains(image()); }, 10000))
        << readable().join(u'\n').toStdString();
    click(chapter);
    ASSERT_TRUE(waitFor([&] { return readableContains(kKey); }, 10000))
        << readable().join(u'\n').toStdString();
    EXPECT_EQ(probeRequests(), 0);
    screenshot(QStringLiteral("data_markup_e2e_plan_other_sections_%1.png").arg(layout()));
}

// GIVEN the probe word "<b>x</b>" answered wrong in the probe book WHEN the review plan's manager
// lists a day plan's words and its calendar lists the section, whose source shows in a tooltip
// when tapped THEN word, translation, section and chapter show as typed and the probe is never
// fetched (screenshots).
TEST_P(DataMarkupEndToEnd, theReviewPlanShowsProbesAsTyped) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(installProbeBook());
    ASSERT_NO_FATAL_FAILURE(openFirstSection(QStringLiteral("probe-book"),
                                             (kBold + u' ' + kKey), GetParam()));
    QStringList wrong;
    ASSERT_NO_FATAL_FAILURE(answerFirstWordsWrong(1, wrong));
    ASSERT_EQ(wrong, QStringList{kBold});
    // Leaving the dictation rebuilds the review plan from the answers. A day plan's words: its
    // tile's menu, then edit.
    go(QStringLiteral("/"));
    ASSERT_TRUE(waitFor([&] { return reviewDaysStored() == 6; }, 30000)) << reviewDaysStored();
    go(QStringLiteral("/home/review-manager"));
    const QString menuPrefix = QStringLiteral("review-plan-tile-menu-button-");
    QList<QQuickItem*> menus;
    ASSERT_TRUE(waitFor([&] {
        menus.clear();
        shownItemsByPrefix(window->contentItem(), menuPrefix, menus);
        return !menus.isEmpty();
    }, 30000)) << readable().join(u'\n').toStdString();
    const QString day = menus.first()->objectName().mid(menuPrefix.size());
    ASSERT_NO_FATAL_FAILURE(openMenuTo(menuPrefix + day, QStringLiteral("review-plan-tile-edit-") + day));
    click(QStringLiteral("review-plan-tile-edit-") + day);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("review-word-list-row-0")); }, 30000));
    ASSERT_TRUE(waitFor([&] { return readableContains(kBold); }, 10000))
        << readable().join(u'\n').toStdString();
    EXPECT_TRUE(readableContains(kKey));
    screenshot(QStringLiteral("data_markup_e2e_review_manager_%1.png").arg(layout()));
    EXPECT_EQ(probeRequests(), 0);

    // The calendar's table lists the section with its source ("book-chapter") once a month
    // holding its review days shows: this one or the next.
    ASSERT_NO_FATAL_FAILURE(openReviewTab(2));
    for (int month = 0; month < 2 && !waitFor([&] { return readableContains(kKey); },
                                              month == 0 ? 15000 : 0);
         ++month) {
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("calendar-next-month")));
    }
    ASSERT_TRUE(waitFor([&] { return readableContains(kKey); }, 30000))
        << readable().join(u'\n').toStdString();
    // Tapping the section shows its source (book and chapter) in a tooltip.
    QQuickItem* section = nullptr;
    for (const QString& shownText : readable()) {
        if (shownText.endsWith(kKey)) {
            section = testing::visibleTextItem(*window, shownText);
            break;
        }
    }
    ASSERT_TRUE(section);
    testing::clickCentre(window.get(), section);
    EXPECT_TRUE(waitFor([&] { return readableContains(image()); }, 10000))
        << readable().join(u'\n').toStdString();
    screenshot(QStringLiteral("data_markup_e2e_review_calendar_%1.png").arg(layout()));
    EXPECT_EQ(probeRequests(), 0);
}

// GIVEN an article book whose sentences, translations, section, chapter and book name hold the
// probes WHEN its first section is dictated in the article view THEN the texts show as typed
// and the probe is never fetched (screenshot).
TEST_P(DataMarkupEndToEnd, theArticleModeShowsProbesAsTyped) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    ASSERT_NO_FATAL_FAILURE(installProbeArticle());
    ASSERT_NO_FATAL_FAILURE(
        openFirstSection(QStringLiteral("probe-article"), (kBold + u' ' + kKey), GetParam()));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("dictation-article-view")); }, 30000));
    expectLiteral("article mode");
    screenshot(QStringLiteral("data_markup_e2e_article_%1.png").arg(layout()));
}

INSTANTIATE_TEST_SUITE_P(Widths, DataMarkupEndToEnd, ::testing::Values(1280, 420));

}  // namespace
}  // namespace corvanta
