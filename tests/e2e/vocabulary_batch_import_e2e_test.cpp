// The module's entry against the stand-in backend on the offscreen platform: the demo account
// imports a chapter on the vocabulary tab, whose batch import opens as a dialog over the editor's
// page on a wide window. A GBK word list and a GBK CSV picked through the scripted picker are
// read as GBK unasked, join under their names, show in the preview as they will be split, and
// the list goes into the editor; there it is split into
// sections of two, one renamed, voiced by the stand-in (cancelled once) and saved, and a restart
// finds the sections with their audio. On a narrow window the batch import is a page, where a
// UTF-16LE file reads under "utf-16le"; in the editor's cards a held audio run is cancelled.
// Screenshots wide and narrow.
#include "fixture_files.h"
#include "vocabulary_end_to_end.h"

#include <QStringEncoder>

namespace corvanta {
namespace {

class VocabularyBatchImportEndToEnd : public VocabularyEndToEnd {
protected:
    // The chapter import through the add-chapter menu and the name dialog.
    void importChapter(const QString& name) {
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(QStringLiteral("personal-vocabulary-add-chapter-action"),
                       QStringLiteral("personal-vocabulary-add-batch_import_words")));
        ASSERT_NO_FATAL_FAILURE(
            clickSettled(QStringLiteral("personal-vocabulary-add-batch_import_words")));
        ASSERT_NO_FATAL_FAILURE(answerNameDialog(name));
    }

    QString fieldText() const {
        QQuickItem* field = shownOne(QStringLiteral("batch-import-content-field"));
        return field ? field->property("text").toString() : QString();
    }

    void chooseEncoding(const QString& id) {
        const QString entry = QStringLiteral("batch-import-encoding-") + id;
        for (int attempt = 0; attempt < 5 && !shownOne(entry); ++attempt) {
            testing::clickCentre(window.get(),
                                 shownOne(QStringLiteral("batch-import-encoding-menu")));
            waitFor([&] { return shownOne(entry) != nullptr; }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(entry));
        // The menu hands its choice over as it closes.
        ASSERT_TRUE(waitFor([&] { return batchImportEncoding() == id; }))
            << batchImportEncoding().toStdString();
    }

    QString batchImportEncoding() const {
        QQuickItem* view = shownOne(QStringLiteral("batch-vocabulary-import-view"));
        auto* controller = view ? view->property("controller").value<QObject*>() : nullptr;
        return controller ? controller->property("encodingId").toString() : QString();
    }

    // The chapter's sections as "name: word+word", a word without audio left blank.
    QStringList chapterSections(const QString& chapterName) {
        QStringList out;
        for (const PersonalChapter& chapter : vocabulary()->manager().chapters()) {
            if (chapter.chapterName != chapterName) {
                continue;
            }
            for (const PersonalTest& test : chapter.chapterData) {
                QStringList voiced;
                for (const PersonalWord& w : test.wordsData) {
                    voiced << (w.audioSrc.isEmpty() ? QString() : w.word);
                }
                out << test.name + QStringLiteral(": ") + voiced.join(u'+');
            }
        }
        return out;
    }

    // Starts the audio popup's batch run while the stand-in holds it, shows it in `shot`, and
    // cancels it from the progress row: the run ends and no row got audio.
    void cancelHeldAudioRun(const QString& shot) {
        ASSERT_TRUE(server.setAudioHook(QString(), QStringLiteral("/api/brimwell/speech/v2/batch"),
                                        R"({"pending_polls": 100000, "count": 1})"));
        testing::clearToasts();
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("editor-workflow-audio-button"),
                                           QStringLiteral("editor-confirm-generate-audio")));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-confirm-generate-audio")));
        const QString cancel = QStringLiteral("personal-vocabulary-editor-audio-cancel");
        ASSERT_TRUE(waitFor([&] { return editor()->isGeneratingAllAudio() && shownOne(cancel); }));
        testing::clearToasts();
        screenshot(shot);
        ASSERT_NO_FATAL_FAILURE(clickShown(cancel));
        ASSERT_TRUE(waitFor([&] { return !editor()->isGeneratingAllAudio(); }));
        EXPECT_FALSE(shownOne(cancel));
        for (const PersonalWord& word : editor()->controller()->words()) {
            EXPECT_TRUE(word.audioSrc.isEmpty()) << word.word.toStdString();
        }
    }

    QString file(const QString& name, const QByteArray& content) {
        return testing::writeFixtureFile(files.filePath(name), content);
    }
};

// GIVEN a fresh start and the demo login WHEN the learner imports a chapter, picks a GBK ".txt"
// and a GBK ".csv" with column names and a quoted field, and creates the list THEN the files read
// as GBK without a choice, the preview splits each line, and the editor shows the three words;
// split into sections of two, one renamed, voiced (a first run cancelled) and saved, the vocabulary
// tab shows the chapter, and after a restart its sections keep their words and audio. On a narrow
// window the import is the page "vocabulary-batch-import", where one UTF-16LE ".csv" picked under
// "utf-16le" fills the field; in the editor, split into its one section card, an audio run the
// stand-in holds is cancelled from the progress row.
TEST_F(VocabularyBatchImportEndToEnd, importsPickedFilesIntoTheEditorAndSavesTheChapter) {
    ASSERT_NO_FATAL_FAILURE(signInAsDemo());
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());

    ASSERT_NO_FATAL_FAILURE(importChapter(QStringLiteral("Fruit")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("batch-vocabulary-import-card")); }))
        << location().toStdString();
    EXPECT_TRUE(location().contains(QStringLiteral("vocabulary-chapter-import")))
        << location().toStdString();
    EXPECT_TRUE(shown(QStringLiteral("batch-import-heading")));

    // A GBK word list and a GBK CSV with column names and a quoted field holding a comma: read
    // as GBK without the learner choosing it, and said.
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    dialogs->openPaths = {
        file("fruit.txt", gbk.encode(QStringLiteral("apple, 苹果\nbanana, 香蕉"))),
        file("more.csv",
             gbk.encode(QStringLiteral("word,meaning\r\n\"pear, asian\",\"梨，亚洲梨\"\r\n")))};
    // The field shows the spreadsheet's line ends as plain ones.
    const QString combined = QStringLiteral(
        "## fruit\napple, 苹果\nbanana, 香蕉\n\n## more\nword,meaning\n\"pear, "
        "asian\",\"梨，亚洲梨\"\n");
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-import-button"), [&] {
        return fieldText().remove(u'\r') == combined;
    })) << fieldText().toStdString();
    EXPECT_EQ(batchImportEncoding(), QStringLiteral("gbk"));
    QQuickItem* notice = shownOne(QStringLiteral("batch-import-encoding-notice-text"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->property("text").toString().contains(QStringLiteral("GBK")))
        << notice->property("text").toString().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("batch-import-encoding-suggestion")));

    // The preview shows each line as it will be split: the column names are not a word, the
    // quoted field keeps its comma.
    QStringList previewWords;
    ASSERT_TRUE(waitFor([&] {
        previewWords.clear();
        for (QQuickItem* item : shownAll(QStringLiteral("batch-import-preview-word"))) {
            previewWords << item->property("text").toString();
        }
        return previewWords.size() == 4;
    })) << previewWords.join(u',').toStdString();
    EXPECT_EQ(previewWords,
              (QStringList{QStringLiteral("apple"), QStringLiteral("banana"),
                           QStringLiteral("word,meaning"), QStringLiteral("pear, asian")}));
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_dialog_wide.png"));

    // The list is created and handed over: the dialog closes on the editor with the words.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-generate-button"), [&] {
        return !shown(QStringLiteral("batch-vocabulary-import-card"));
    }));
    ASSERT_TRUE(waitFor([&] {
        return editor() && editor()->isReady() && editor()->rowCount() == 3;
    })) << location().toStdString();
    EXPECT_TRUE(editor()->isChapterImportMode());
    QStringList imported;
    for (const PersonalWord& word : editor()->controller()->words()) {
        imported << word.word + u'=' + word.trans;
    }
    EXPECT_EQ(imported, (QStringList{QStringLiteral("apple=苹果"), QStringLiteral("banana=香蕉"),
                                     QStringLiteral("pear, asian=梨，亚洲梨")}));

    // Sections of two through the split popup; the first one renamed in its header.
    ASSERT_NO_FATAL_FAILURE(splitEditorRows(2));
    ASSERT_TRUE(waitFor([&] {
        return editor()->importSectionCount() == 2 &&
               shown(QStringLiteral("editor-import-section-header-1"));
    }));
    QQuickItem* name = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (name = shownOne(QStringLiteral("editor-import-section-name-0-input"))) != nullptr;
    }));
    name->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return name->hasActiveFocus(); }));
    QTest::keySequence(window.get(), QKeySequence::SelectAll);
    for (const QChar ch : QStringLiteral("Sweet")) {
        QTest::keyClick(window.get(), ch.toLatin1());
    }
    ASSERT_TRUE(waitFor([&] {
        return editor()->importSection(0).value(QStringLiteral("name")) == QStringLiteral("Sweet");
    }));
    const QString second = editor()->importSection(1).value(QStringLiteral("name")).toString();

    // A first audio run the stand-in holds is cancelled from the progress row; the second
    // runs to the end.
    ASSERT_NO_FATAL_FAILURE(
        cancelHeldAudioRun(QStringLiteral("vocabulary_batch_import_e2e_generating_wide.png")));
    ASSERT_NO_FATAL_FAILURE(generateAllEditorAudio());
    ASSERT_TRUE(waitFor([&] {
        QQuickItem* audio = shownOne(QStringLiteral("editor-import-section-audio-0"));
        return audio && audio->property("text") == QStringLiteral("100 %");
    }));
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_sections_wide.png"));

    // Saved: the tab shows the chapter with its two sections.
    ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-workflow-save-button")));
    ASSERT_TRUE(waitFor([&] { return location() == QStringLiteral("/vocabulary"); }))
        << location().toStdString();
    const QStringList expected{QStringLiteral("Sweet: apple+banana"),
                               second + QStringLiteral(": pear, asian")};
    ASSERT_TRUE(waitFor([&] { return chapterSections(QStringLiteral("Fruit")) == expected; }))
        << chapterSections(QStringLiteral("Fruit")).join(u',').toStdString();
    EXPECT_TRUE(vocabulary()->importDrafts().empty());

    ASSERT_NO_FATAL_FAILURE(waitForStoredStatistics());
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_TRUE(waitFor([&] { return chapterSections(QStringLiteral("Fruit")) == expected; }))
        << chapterSections(QStringLiteral("Fruit")).join(u',').toStdString();
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_restarted_wide.png"));

    // Narrow: the batch import is a page over the editor.
    window->resize(480, 800);
    // The tab builds its narrow layout anew: its buttons are other items once that is drawn.
    for (int frame = 0; frame < 5; ++frame) {
        testing::waitForFrame(*window, 200);
    }
    ASSERT_NO_FATAL_FAILURE(openVocabularyTab());
    ASSERT_NO_FATAL_FAILURE(importChapter(QStringLiteral("Birds")));
    ASSERT_TRUE(waitFor([&] {
        return location().endsWith(QStringLiteral("/vocabulary-batch-import")) &&
               shown(QStringLiteral("batch-import-content-field"));
    })) << location().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseEncoding(QStringLiteral("utf-16le")));
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    for (const QChar ch : QStringLiteral("owl, 猫头鹰")) {
        utf16.append(static_cast<char>(ch.unicode() & 0xFF));
        utf16.append(static_cast<char>(ch.unicode() >> 8));
    }
    dialogs->openPaths = {file("birds.csv", utf16)};
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-import-button"),
                                     [&] { return fieldText() == QStringLiteral("owl, 猫头鹰"); }));
    screenshot(QStringLiteral("vocabulary_batch_import_e2e_page_narrow.png"));

    // The list goes into the editor and is split into its one section card; a held audio run is
    // cancelled from the progress row and leaves the row without audio.
    ASSERT_NO_FATAL_FAILURE(tapUntil(QStringLiteral("batch-import-generate-button"), [&] {
        return !location().endsWith(QStringLiteral("/vocabulary-batch-import"));
    }));
    ASSERT_TRUE(waitFor([&] {
        return editor() && editor()->isReady() && editor()->rowCount() == 1;
    })) << location().toStdString();
    ASSERT_TRUE(editor()->isNarrow());
    EXPECT_EQ(editor()->controller()->words()[0].word, QStringLiteral("owl"));
    testing::clearToasts();
    ASSERT_NO_FATAL_FAILURE(splitEditorRows(2));
    ASSERT_TRUE(waitFor([&] {
        return editor()->importSectionCount() == 1 &&
               shown(QStringLiteral("editor-import-section-header-0"));
    }));
    ASSERT_NO_FATAL_FAILURE(
        cancelHeldAudioRun(QStringLiteral("vocabulary_batch_import_e2e_generating_narrow.png")));
    EXPECT_TRUE(location().endsWith(QStringLiteral("/vocabulary-chapter-import")))
        << location().toStdString();
}

}  // namespace
}  // namespace corvanta
