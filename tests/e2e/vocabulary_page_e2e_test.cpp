// The module's entry against the stand-in backend on the offscreen platform: the demo account
// builds a chapter on the vocabulary tab through its menus and dialogs, collects words into it
// from a dictation, exports, deletes and imports it back, filters and searches it, dictates its
// first section, and finds everything again after a restart. Screenshots wide and narrow.
#include "vocabulary_end_to_end.h"

#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"

namespace corvanta {
namespace {

constexpr const char* kBook = "everyday-english-words";

class VocabularyPageEndToEnd : public VocabularyEndToEnd {
protected:
    // The card of the first chapter named `name`.
    QQuickItem* chapterCard(const QString& name) {
        PersonalVocabularyController* controller = vocabulary();
        for (const auto& [index, chapter] : controller->displayChapters()) {
            if (chapter.chapterName == name) {
                return shownOne(QStringLiteral("personal-vocabulary-book-card-") +
                                QString::number(chapter.screenIdentity()));
            }
        }
        return nullptr;
    }

    void chapterMenu(const QString& name, const QString& entry) {
        QQuickItem* card = nullptr;
        ASSERT_TRUE(waitFor([&] { return (card = chapterCard(name)) != nullptr; }))
            << name.toStdString();
        QQuickItem* button =
            testing::findItem(card, QStringLiteral("p-vocabulary-book-card-menu-button"));
        ASSERT_TRUE(button);
        const QString itemName = QStringLiteral("personal-chapter-menu-") + entry;
        // A menu closed a moment ago may still be fading out.
        ASSERT_TRUE(waitFor([&] { return shownOne(itemName) == nullptr; }));
        for (int attempt = 0; attempt < 5 && !shownOne(itemName); ++attempt) {
            testing::clickCentre(window.get(), button);
            waitFor([&] { return shownOne(itemName) != nullptr; }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(itemName));
    }

    // Adds a section through the floating button's menu; the new section opens in the editor,
    // and the test goes back from it.
    void addSection(const QString& name) {
        const int before = vocabulary()->manager().chapters()[0].chapterData.size();
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(QStringLiteral("personal-vocabulary-add-section"),
                       QStringLiteral("personal-add-section-new_empty_section")));
        ASSERT_NO_FATAL_FAILURE(
            clickSettled(QStringLiteral("personal-add-section-new_empty_section")));
        ASSERT_NO_FATAL_FAILURE(answerNameDialog(name));
        ASSERT_TRUE(waitFor([&] {
            return static_cast<int>(vocabulary()->manager().chapters()[0].chapterData.size()) ==
                   before + 1;
        }));
        ASSERT_TRUE(waitFor([&] {
            return location().contains(QStringLiteral("vocabulary-editor"));
        })) << location().toStdString();
        ASSERT_NO_FATAL_FAILURE(backTo(QStringLiteral("/vocabulary")));
    }

    // Drags a section card by its handle onto another card.
    void dragSection(int from, int onto) {
        QQuickItem* handle = shownOne(QStringLiteral("personal-vocabulary-section-handle-") +
                                      QString::number(sectionIdentity(0, from)));
        QQuickItem* target = shownOne(QStringLiteral("personal-vocabulary-section-card-") +
                                      QString::number(sectionIdentity(0, onto)));
        ASSERT_TRUE(handle && target);
        const QPoint start = testing::settledCentre(handle).toPoint();
        const QPoint end =
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(window.get(), start + (end - start) * step / 12, 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
    }

    QStringList sectionNames() {
        QStringList names;
        for (const PersonalTest& test : vocabulary()->manager().chapters()[0].chapterData) {
            names << test.name;
        }
        return names;
    }

    // Stars the current word of the running listen-only dictation into Travel / its first section.
    void collectCurrentWord(const QString& section) {
        const QString star = QStringLiteral("dictation-listening-favorite-toggle");
        ASSERT_TRUE(waitFor(
            [&] {
                QQuickItem* toggle = shownOne(star);
                return toggle && !toggle->property("disabled").toBool() &&
                       toggle->property("icon").toString() == QStringLiteral("star_border");
            },
            30000));
        ASSERT_NO_FATAL_FAILURE(clickShown(star));
        QQuickItem* panel = nullptr;
        ASSERT_TRUE(waitFor([&] {
            return (panel = shownOne(QStringLiteral("personal-vocabulary-favorite-dialog"))) !=
                   nullptr;
        }));
        QObject* state = panel->property("panelState").value<QObject*>();
        ASSERT_TRUE(state && waitFor([&] { return !state->property("isLoading").toBool(); }));
        ASSERT_NO_FATAL_FAILURE(chooseInChipField(
            QStringLiteral("personal-vocabulary-favorite-chapter-field"), QStringLiteral("Travel")));
        ASSERT_NO_FATAL_FAILURE(chooseInChipField(
            QStringLiteral("personal-vocabulary-favorite-section-field"), section));
        ASSERT_TRUE(waitFor([&] { return state->property("canConfirm").toBool(); }));
        ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-favorite-confirm")));
        ASSERT_TRUE(
            waitFor([&] { return !shown(QStringLiteral("personal-vocabulary-favorite-dialog")); }));
    }

    // The words of every import draft the signed-in learner has stored.
    static QStringList storedDraftWords() {
        const std::optional<LoginUser> user = AuthSessionController::instance()->currentUser();
        if (!user) {
            return {};
        }
        const auto drafts = test::awaitOutcome(PersonalVocabularyImportDraftStore::instance()->load(
                                                   user->accountIdentity()))
                                .value.value_or(std::vector<PersonalVocabularyImportDraft>{});
        QStringList words;
        for (const PersonalVocabularyImportDraft& draft : drafts) {
            for (const PersonalWord& word : draft.words) {
                words << word.word;
            }
        }
        return words;
    }

    // The first chapter's sections as "word+word", a word without audio left blank.
    QStringList voicedSections() const {
        QStringList out;
        for (const PersonalTest& test : vocabulary()->manager().chapters()[0].chapterData) {
            QStringList voiced;
            for (const PersonalWord& w : test.wordsData) {
                voiced << (w.audioSrc.isEmpty() ? QString() : w.word);
            }
            out << voiced.join(u'+');
        }
        return out;
    }
};

// GIVEN a fresh start and the demo login WHEN the learner builds the chapter "Travel" with a tag
// and two sections (one renamed, then dragged before the other), collects two dictation words
// into it, exports, deletes and imports it back, filters by its tag, searches a section and
// dictates it THEN the two words are dictated, and after a restart the order, names, tag and
// words are all still there.
TEST_F(VocabularyPageEndToEnd, aChapterBuiltOnTheTabSurvivesExportImportAndARestart) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    EXPECT_TRUE(shown(QStringLiteral("personal-vocabulary-select-chapter")));

    // The chapter, through the add-chapter menu and the name dialog.
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("personal-vocabulary-add-chapter-action"),
                                       QStringLiteral("personal-vocabulary-add-new_empty")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-add-new_empty")));
    ASSERT_NO_FATAL_FAILURE(answerNameDialog(QStringLiteral("Travel")));
    ASSERT_TRUE(
        waitFor([&] { return vocabulary()->chapterCount() == 1 && chapterCard("Travel"); }));
    EXPECT_EQ(vocabulary()->selectedChapterIndex(), 0);

    // Its tag, typed into the tag dialog.
    ASSERT_NO_FATAL_FAILURE(chapterMenu(QStringLiteral("Travel"), QStringLiteral("edit_tags")));
    ASSERT_TRUE(waitFor([&] { return shownOne(QStringLiteral("personal-vocabulary-tag-field")); }));
    // The tag field is an autocomplete with chips: the learner types into its chip input.
    QQuickItem* tagField =
        testing::findItem(shownOne(QStringLiteral("personal-vocabulary-tag-field")),
                          QStringLiteral("p-auto-complete-chip-input"));
    ASSERT_NE(tagField, nullptr);
    testing::clickCentre(window.get(), tagField);
    ASSERT_TRUE(waitFor([&] { return tagField->hasActiveFocus(); }));
    for (const QChar ch : QStringLiteral("trip")) {
        QTest::keyClick(window.get(), ch.toLatin1());
    }
    // The suggestion list hangs over the footer; Escape folds it and keeps the typed text,
    // which Save adds.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-tag-save")));
    ASSERT_TRUE(waitFor([&] {
        return vocabulary()->manager().chapters()[0].tags == QStringList{QStringLiteral("trip")};
    }));

    // Two sections; the second renamed, then dragged before the first.
    ASSERT_NO_FATAL_FAILURE(addSection(QStringLiteral("Day one")));
    ASSERT_NO_FATAL_FAILURE(addSection(QStringLiteral("Day two")));
    ASSERT_NO_FATAL_FAILURE(sectionMenu(1, QStringLiteral("rename")));
    ASSERT_NO_FATAL_FAILURE(answerNameDialog(QStringLiteral("Airport")));
    ASSERT_TRUE(waitFor([&] {
        return sectionNames() == QStringList{"Day one", "Airport"};
    })) << sectionNames().join(u',').toStdString();
    screenshot(QStringLiteral("vocabulary_page_e2e_sections_wide.png"));
    ASSERT_NO_FATAL_FAILURE(dragSection(1, 0));
    ASSERT_TRUE(waitFor([&] {
        return sectionNames() == QStringList{"Airport", "Day one"};
    })) << sectionNames().join(u',').toStdString();

    // Two words of a dictation go into Travel / Airport through the favourite dialog.
    ASSERT_NO_FATAL_FAILURE(enterSection(QString::fromLatin1(kBook),
                                         QStringLiteral("Everyday English Words"), window->width(),
                                         0));
    ASSERT_NO_FATAL_FAILURE(chooseDictationMode(QStringLiteral("listen")));
    ASSERT_NO_FATAL_FAILURE(startPractice(QStringLiteral("dictation-listening-play-pause")));
    QStringList collected;
    collected << state()->wordList().value(state()->currentIndex).word;
    ASSERT_NO_FATAL_FAILURE(collectCurrentWord(QStringLiteral("Airport")));
    const int first = state()->currentIndex;
    ASSERT_TRUE(waitFor([&] { return state()->currentIndex != first; }, 60000));
    collected << state()->wordList().value(state()->currentIndex).word;
    ASSERT_NO_FATAL_FAILURE(collectCurrentWord(QStringLiteral("Airport")));
    ASSERT_NO_FATAL_FAILURE(go(QStringLiteral("/vocabulary")));
    ASSERT_TRUE(waitFor(
        [&] {
            return vocabulary() && vocabulary()->isLoaded() && vocabulary()->chapterCount() == 1 &&
                   vocabulary()->manager().chapters()[0].chapterData[0].wordsData.size() == 2;
        },
        30000));

    // Export through the scripted save dialog, delete, and import the file back.
    const QString file = files.filePath(QStringLiteral("travel.json"));
    dialogs->savePath = file;
    ASSERT_NO_FATAL_FAILURE(chapterMenu(QStringLiteral("Travel"), QStringLiteral("export")));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(file).size() > 0; }));
    ASSERT_NO_FATAL_FAILURE(chapterMenu(QStringLiteral("Travel"), QStringLiteral("delete")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] { return vocabulary()->chapterCount() == 0; }));
    dialogs->openPaths = {file};
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("personal-vocabulary-add-chapter-action"),
                                       QStringLiteral("personal-vocabulary-add-import_json")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-add-import_json")));
    ASSERT_TRUE(
        waitFor([&] { return vocabulary()->chapterCount() == 1 && chapterCard("Travel"); }));

    // Filter by its tag and search a section's name; then dictate the first section.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-tag-filter-trip")));
    ASSERT_TRUE(waitFor([&] { return vocabulary()->selectedTags() == QStringList{"trip"}; }));
    vocabulary()->openChapter(0);
    QQuickItem* search = item(QStringLiteral("personal-vocabulary-search-surface"));
    ASSERT_TRUE(search);
    QQuickItem* searchField =
        testing::findItem(search, QStringLiteral("learning-plan-search-input"));
    if (!searchField) {
        searchField = search;
    }
    searchField->forceActiveFocus();
    for (const QChar ch : QStringLiteral("airp")) {
        QTest::keyClick(window.get(), ch.toLatin1());
    }
    ASSERT_TRUE(waitFor([&] {
        return vocabulary()->searchQuery() == QStringLiteral("airp") &&
               vocabulary()->displayChapters().size() == 1;
    })) << vocabulary()->searchQuery().toStdString();
    screenshot(QStringLiteral("vocabulary_page_e2e_filtered_wide.png"));
    window->resize(480, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("personal-vocabulary-page-scroll")); }));
    screenshot(QStringLiteral("vocabulary_page_e2e_filtered_narrow.png"));
    window->resize(1280, 800);
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("personal-vocabulary-master-pane")); }));
    ASSERT_NO_FATAL_FAILURE(sectionMenu(0, QStringLiteral("dictate_test")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/dictation"); }))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return state() && !state()->isLoading; }, 60000));
    QStringList dictated;
    for (const WordData& word : state()->wordList()) {
        dictated << word.word;
    }
    EXPECT_EQ(dictated, collected);
    screenshot(QStringLiteral("vocabulary_page_e2e_dictation.png"));

    // After a restart everything is still there.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(waitFor(
        [&] {
            return AuthSessionController::instance() &&
                   AuthSessionController::instance()->isAuthenticated();
        },
        30000));
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    const std::vector<PersonalChapter>& chapters = vocabulary()->manager().chapters();
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_EQ(chapters[0].chapterName, QStringLiteral("Travel"));
    EXPECT_EQ(chapters[0].tags, QStringList{QStringLiteral("trip")});
    ASSERT_EQ(chapters[0].chapterData.size(), 2u);
    EXPECT_EQ(chapters[0].chapterData[0].name, QStringLiteral("Airport"));
    EXPECT_EQ(chapters[0].chapterData[1].name, QStringLiteral("Day one"));
    QStringList words;
    for (const PersonalWord& word : chapters[0].chapterData[0].wordsData) {
        words << word.word;
    }
    EXPECT_EQ(words, collected);
    EXPECT_EQ(storedChapters().size(), 1u);
    screenshot(QStringLiteral("vocabulary_page_e2e_restarted_wide.png"));
}

// The editor in the running application: a new section of a new chapter opens in it empty, takes
// three words typed into rows the creation popup adds, gets their audio from the stand-in's
// speech, saves, and opens again with the words and their audio; narrow, the rows are cards.
// Opened once more, a word edited loses its audio, is voiced and played again, another row is
// translated, a third is removed after the confirm, and the save keeps all that across a restart.
TEST_F(VocabularyPageEndToEnd, theEditorAddsWordsVoicesThemSavesAndReopensTheSection) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(addChapter(QStringLiteral("Travel")));

    // A new empty section opens in the editor, on its empty state.
    ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("personal-vocabulary-add-section"),
                                       QStringLiteral("personal-add-section-new_empty_section")));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-add-section-new_empty_section")));
    ASSERT_NO_FATAL_FAILURE(answerNameDialog(QStringLiteral("Airport")));
    ASSERT_TRUE(waitFor([&] {
        return shown(QStringLiteral("personal-vocabulary-editor-empty-state"));
    })) << location().toStdString();
    EXPECT_TRUE(location().contains(QStringLiteral("/immersive/vocabulary-editor")))
        << location().toStdString();
    ASSERT_TRUE(waitFor([&] { return editor() && editor()->isReady(); }));

    // Three rows through the toolbar's creation popup, each focused to be typed into.
    const QStringList words{QStringLiteral("gate"), QStringLiteral("ticket"),
                            QStringLiteral("hotel")};
    ASSERT_NO_FATAL_FAILURE(addEditorRows(words));
    EXPECT_TRUE(shown(QStringLiteral("personal-vocabulary-editor-table-header")));
    screenshot(QStringLiteral("vocabulary_editor_e2e_rows_wide.png"));

    // The title renames the section in the vocabulary at once.
    ASSERT_NO_FATAL_FAILURE(clickShown(QStringLiteral("personal-vocabulary-editor-title-button")));
    ASSERT_TRUE(waitFor(
        [&] { return shownOne(QStringLiteral("personal-vocabulary-editor-section-name-field")); }));
    QQuickItem* name = shownOne(QStringLiteral("personal-vocabulary-editor-section-name-field"));
    name->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return name->hasActiveFocus(); }));
    QTest::keySequence(window.get(), QKeySequence::SelectAll);
    for (const QChar ch : QStringLiteral("Gates")) {
        QTest::keyClick(window.get(), ch.toLatin1());
    }
    ASSERT_NO_FATAL_FAILURE(
        clickSettled(QStringLiteral("personal-vocabulary-editor-section-name-confirm")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("tool-page-title-Gates")); }));
    EXPECT_EQ(vocabulary()->manager().chapters()[0].chapterData[0].name, QStringLiteral("Gates"));

    // All audio from the stand-in's batch speech.
    ASSERT_NO_FATAL_FAILURE(generateAllEditorAudio());
    EXPECT_TRUE(shown(QStringLiteral("personal-vocabulary-editor-audio-progress")));
    EXPECT_EQ(editor()->audioProgressDone(), 3);
    screenshot(QStringLiteral("vocabulary_editor_e2e_audio_wide.png"));

    // Saving closes the page; the section holds the words with their audio.
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-workflow-save-button")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }))
        << location().toStdString();
    const auto savedWords = [&] {
        QStringList out;
        // Empty until the vocabulary has loaded, as after a restart.
        const std::vector<PersonalChapter>& chapters = vocabulary()->manager().chapters();
        if (chapters.empty() || chapters[0].chapterData.empty()) {
            return out;
        }
        for (const PersonalWord& w : chapters[0].chapterData[0].wordsData) {
            out << (w.audioSrc.isEmpty() ? QString() : w.word);
        }
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return savedWords() == words; }))
        << savedWords().join(u',').toStdString();

    // Reopened, then narrow: the rows come back as cards.
    ASSERT_NO_FATAL_FAILURE(sectionMenu(0, QStringLiteral("edit_test")));
    ASSERT_TRUE(
        waitFor([&] { return editor() && editor()->isReady() && editor()->rowCount() == 3; }));
    window->resize(500, 800);
    ASSERT_TRUE(waitFor([&] { return editor()->isNarrow(); }));
    const qint64 firstRow = editor()->controller()->rowIds()[0];
    ASSERT_TRUE(
        waitFor([&] { return shown(QStringLiteral("personal-word-row-%1").arg(firstRow)); }));
    EXPECT_FALSE(shown(QStringLiteral("personal-vocabulary-editor-table-header")));
    EXPECT_FALSE(shown(QStringLiteral("editor-workflow-import-button")));
    EXPECT_TRUE(shown(QStringLiteral("personal-vocabulary-editor-add-word-button")));
    const QStringList texts = testing::visibleTexts(*window);
    EXPECT_TRUE(texts.contains(QStringLiteral("gate"))) << texts.join(u'|').toStdString();
    screenshot(QStringLiteral("vocabulary_editor_e2e_cards_narrow.png"));

    // Nothing changed: Escape leaves at once.
    shownOne(QStringLiteral("personal-vocabulary-editor-page"))->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }))
        << location().toStdString();

    // Wide again: a word edited loses its audio and is voiced and played again, another row is
    // translated by the stand-in, and the save keeps both.
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(sectionMenu(0, QStringLiteral("edit_test")));
    ASSERT_TRUE(
        waitFor([&] { return editor() && editor()->isReady() && editor()->rowCount() == 3; }));
    const std::vector<qint64> rows = editor()->controller()->rowIds();
    const auto row = [&](int index) { return editor()->controller()->words()[index]; };
    const auto control = [&](const char* kind, int index) {
        return QStringLiteral("editor-word-%1-%2").arg(QLatin1String(kind)).arg(rows[index]);
    };
    QQuickItem* field = nullptr;
    ASSERT_TRUE(waitFor(
        [&] { return (field = shownOne(QStringLiteral("word-%1").arg(rows[0]))) != nullptr; }));
    field->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), 's');
    ASSERT_TRUE(waitFor([&] { return row(0).word == QStringLiteral("gates"); }));
    EXPECT_TRUE(row(0).audioSrc.isEmpty());
    // The row's actions show the cleared audio from their next redraw on: the regenerate
    // action voices it whatever they show.
    ASSERT_NO_FATAL_FAILURE(tapUntil(control("regenerate", 0), [&] {
        return !row(0).audioSrc.isEmpty() &&
               !editor()->controller()->generatingAudioRowIds().count(rows[0]);
    }));
    ASSERT_NO_FATAL_FAILURE(tapUntil(
        control("audio", 0), [&] { return editor()->controller()->playingRowId() == rows[0]; }));
    ASSERT_NO_FATAL_FAILURE(tapUntil(control("translate", 1), [&] {
        return shown(QStringLiteral("editor-word-translate-confirm-%1").arg(rows[1]));
    }));
    ASSERT_NO_FATAL_FAILURE(
        clickSettled(QStringLiteral("editor-word-translate-confirm-%1").arg(rows[1])));
    ASSERT_TRUE(waitFor([&] { return row(1).trans.contains(QStringLiteral("票")); }))
        << row(1).trans.toStdString();
    screenshot(QStringLiteral("vocabulary_editor_e2e_edited_wide.png"));
    // The last row's delete button asks first; confirmed, the row is gone.
    ASSERT_NO_FATAL_FAILURE(tapUntil(control("delete", 2), [&] {
        return shown(QStringLiteral("app-confirm-confirm"));
    }));
    screenshot(QStringLiteral("vocabulary_editor_e2e_remove_row_wide.png"));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("app-confirm-confirm")));
    ASSERT_TRUE(waitFor([&] {
        return editor()->rowCount() == 2 && !shown(QStringLiteral("app-confirm-confirm"));
    }));
    EXPECT_FALSE(shown(QStringLiteral("personal-word-row-%1").arg(rows[2])));
    EXPECT_FALSE(testing::visibleTexts(*window).contains(QStringLiteral("hotel")));
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("editor-workflow-save-button"),
                                     [&] { return location() == QStringLiteral("/vocabulary"); }));
    const QStringList edited{QStringLiteral("gates"), QStringLiteral("ticket")};
    ASSERT_TRUE(waitFor([&] { return savedWords() == edited; }))
        << savedWords().join(u',').toStdString();
    EXPECT_TRUE(vocabulary()->manager().chapters()[0].chapterData[0].wordsData[1].trans.contains(
        QStringLiteral("票")));

    // After a restart the removed word stays gone.
    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_TRUE(waitFor([&] { return savedWords() == edited; }))
        << savedWords().join(u',').toStdString();
}

// A section import into an existing chapter: rows added and typed in the editor, split into
// sections of two through the split popup, shown as the import section list, voiced by the
// stand-in and saved as new sections of the chapter, which a restart finds with their audio.
TEST_F(VocabularyPageEndToEnd, aSectionImportSplitsVoicesAndSavesNewSectionsThatARestartKeeps) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(addChapter(QStringLiteral("Travel")));
    ASSERT_NO_FATAL_FAILURE(openSectionImport());

    const QStringList words{QStringLiteral("pilot"), QStringLiteral("ticket"),
                            QStringLiteral("baggage")};
    ASSERT_NO_FATAL_FAILURE(addEditorRows(words));

    // Sections of two: the section list replaces the rows, the first section open.
    ASSERT_NO_FATAL_FAILURE(splitEditorRows(2));
    ASSERT_TRUE(waitFor([&] { return editor()->importSectionCount() == 2; }));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("editor-import-section-header-1")); }));
    EXPECT_TRUE(shown(QStringLiteral("editor-import-desktop-word-0")));
    EXPECT_FALSE(shown(QStringLiteral("editor-import-desktop-word-2")));
    screenshot(QStringLiteral("vocabulary_editor_e2e_sections_wide.png"));

    ASSERT_NO_FATAL_FAILURE(generateAllEditorAudio());
    ASSERT_TRUE(waitFor([&] {
        return shownOne(QStringLiteral("editor-import-section-audio-0")) &&
               shownOne(QStringLiteral("editor-import-section-audio-0"))->property("text") ==
                   QStringLiteral("100 %");
    }));
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-workflow-save-button")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }))
        << location().toStdString();
    const auto sections = [&] { return voicedSections(); };
    ASSERT_TRUE(waitFor([&] {
        return sections() == QStringList{QStringLiteral("pilot+ticket"), QStringLiteral("baggage")};
    })) << sections().join(u',').toStdString();

    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_TRUE(waitFor([&] {
        return sections() == QStringList{QStringLiteral("pilot+ticket"), QStringLiteral("baggage")};
    })) << sections().join(u',').toStdString();
}

// GIVEN a section import with three typed words WHEN the learner quits and starts again THEN
// the chapter lists the import draft, which resumes in the editor with the three words; voiced
// and saved without a split, they are one new section of the chapter, the draft is gone from
// the list and the store, and a restart finds it all so.
TEST_F(VocabularyPageEndToEnd, aQuitSectionImportWaitsAsADraftThatResumesAndSavesAsASection) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(addChapter(QStringLiteral("Travel")));
    ASSERT_NO_FATAL_FAILURE(openSectionImport());
    const QStringList words{QStringLiteral("pilot"), QStringLiteral("ticket"),
                            QStringLiteral("baggage")};
    ASSERT_NO_FATAL_FAILURE(addEditorRows(words));
    // The autosave has written the draft before the learner quits.
    ASSERT_TRUE(waitFor([&] { return storedDraftWords() == words; }, 10000))
        << storedDraftWords().join(u',').toStdString();

    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_TRUE(waitFor([&] { return vocabulary()->importDrafts().size() == 1; }));
    const QString draft = QStringLiteral("personal-vocabulary-section-draft-") +
                          vocabulary()->importDrafts().front().id;
    ASSERT_TRUE(waitFor([&] { return shownOne(draft) != nullptr; })) << draft.toStdString();
    screenshot(QStringLiteral("vocabulary_page_e2e_draft_wide.png"));

    // Resumed: the editor holds the three words; saved, the draft is gone.
    for (int attempt = 0; attempt < 5 && !editor(); ++attempt) {
        if (shownOne(draft)) {
            testing::clickCentre(window.get(), shownOne(draft));
        }
        waitFor([&] { return editor() != nullptr; }, 5000);
    }
    ASSERT_TRUE(waitFor([&] {
        return editor() && editor()->isReady() && editor()->rowCount() == 3;
    })) << location().toStdString();
    EXPECT_TRUE(editor()->isSectionImportMode());
    QStringList resumed;
    for (const PersonalWord& w : editor()->controller()->words()) {
        resumed << w.word;
    }
    EXPECT_EQ(resumed, words);
    screenshot(QStringLiteral("vocabulary_page_e2e_draft_resumed_wide.png"));

    // The words have no audio yet: the first save stops there and opens the audio popup, whose
    // run voices them; the second save writes the section.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("editor-workflow-save-button"), [&] {
        return shown(QStringLiteral("editor-confirm-generate-audio"));
    }));
    EXPECT_TRUE(location().endsWith(QStringLiteral("/vocabulary-section-import-draft")))
        << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(generateAllEditorAudio());
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("editor-workflow-save-button"),
                                     [&] { return location() == QStringLiteral("/vocabulary"); }));
    const QStringList saved{QStringLiteral("pilot+ticket+baggage")};
    ASSERT_TRUE(waitFor([&] { return voicedSections() == saved; }))
        << voicedSections().join(u',').toStdString();
    ASSERT_TRUE(waitFor([&] { return vocabulary()->importDrafts().empty(); }));
    ASSERT_TRUE(waitFor([&] { return shownOne(draft) == nullptr; }));
    EXPECT_TRUE(storedDraftWords().isEmpty()) << storedDraftWords().join(u',').toStdString();
    screenshot(QStringLiteral("vocabulary_page_e2e_draft_saved_wide.png"));

    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_TRUE(waitFor([&] { return voicedSections() == saved; }))
        << voicedSections().join(u',').toStdString();
    EXPECT_TRUE(vocabulary()->importDrafts().empty());
    EXPECT_FALSE(shownOne(draft));
    EXPECT_TRUE(storedDraftWords().isEmpty()) << storedDraftWords().join(u',').toStdString();
}

}  // namespace
}  // namespace corvanta
