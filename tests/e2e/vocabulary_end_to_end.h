#pragma once

// What the vocabulary tab's end-to-end runs share: the scripted file pickers with a folder for
// their files, the tab's controller, opening the tab and answering its name dialog, and the
// editor's page: adding a chapter, typing rows and voicing them all.

#include "app_end_to_end.h"

#include "pages/personal_vocabulary/editor/view/personal_vocabulary_editor_page_state.h"
#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"
#include "scripted_file_dialogs.h"
#include "services/backup/file_dialogs.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "toast_texts.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace corvanta {

class VocabularyEndToEnd : public AppEndToEnd {
protected:
    void SetUp() override {
        if (!isFirstServerOfProcess()) {
            GTEST_SKIP() << "run one case per process (as CTest does)";
        }
        AppEndToEnd::SetUp();
        ASSERT_TRUE(files.isValid());
        dialogs = std::make_shared<testing::ScriptedFileDialogs>();
        setFileDialogs(dialogs);
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        AppEndToEnd::TearDown();
    }

    PersonalVocabularyController* vocabulary() const {
        QQuickItem* page = item(QStringLiteral("personal-vocabulary-page"));
        return page ? page->property("controller").value<PersonalVocabularyController*>() : nullptr;
    }

    void openVocabularyTab() {
        go(QStringLiteral("/vocabulary"));
        ASSERT_TRUE(waitFor(
            [&] {
                return vocabulary() && vocabulary()->isLoaded() && !vocabulary()->showsLoading() &&
                       shown(QStringLiteral("personal-vocabulary-hero"));
            },
            30000))
            << location().toStdString();
    }

    // The learner's own chapters as stored.
    static std::vector<PersonalChapter> storedChapters() {
        StoredPersonalCorpusRepository repository;
        return test::awaitOutcome(repository.readChapters())
            .value.value_or(std::vector<PersonalChapter>{});
    }

    int sectionIdentity(int chapterIndex, int sectionIndex) {
        return vocabulary()
            ->manager()
            .chapters()[chapterIndex]
            .chapterData[sectionIndex]
            .screenIdentity();
    }

    // Opens the menu of the first chapter's section card and picks its entry `entry`.
    void sectionMenu(int sectionIndex, const QString& entry) {
        const QString card = QStringLiteral("personal-vocabulary-section-card-") +
                             QString::number(sectionIdentity(0, sectionIndex));
        const QString itemName = QStringLiteral("personal-section-menu-") + entry;
        ASSERT_TRUE(waitFor([&] { return shownOne(card) != nullptr; }));
        ASSERT_TRUE(waitFor([&] { return shownOne(itemName) == nullptr; }));
        for (int attempt = 0; attempt < 5 && !shownOne(itemName); ++attempt) {
            click(card);
            waitFor([&] { return shownOne(itemName) != nullptr; }, 3000);
        }
        ASSERT_NO_FATAL_FAILURE(clickSettled(itemName));
    }

    // Types into the name dialog's field (clearing what it holds) and confirms it.
    void answerNameDialog(const QString& text) {
        ASSERT_TRUE(
            waitFor([&] { return shownOne(QStringLiteral("personal-vocabulary-name-field")); }));
        QQuickItem* field = shownOne(QStringLiteral("personal-vocabulary-name-field"));
        field->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        field->setProperty("text", QString());
        for (const QChar ch : text) {
            QTest::keyClick(window.get(), ch.toLatin1());
        }
        ASSERT_TRUE(waitFor([&] { return field->property("text").toString() == text; }));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-name-confirm")));
        ASSERT_TRUE(
            waitFor([&] { return !shownOne(QStringLiteral("personal-vocabulary-name-field")); }));
    }

    // The editor page on screen, once it stands.
    PersonalVocabularyEditorPageState* editor() const {
        QQuickItem* page = shownOne(QStringLiteral("personal-vocabulary-editor-page"));
        return page ? page->property("pageState").value<PersonalVocabularyEditorPageState*>()
                    : nullptr;
    }

    // A new empty chapter through the add-chapter menu and the name dialog.
    void addChapter(const QString& name) {
        const int before = vocabulary()->chapterCount();
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("personal-vocabulary-add-chapter-action"),
                                           QStringLiteral("personal-vocabulary-add-new_empty")));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("personal-vocabulary-add-new_empty")));
        ASSERT_NO_FATAL_FAILURE(answerNameDialog(name));
        ASSERT_TRUE(waitFor([&] { return vocabulary()->chapterCount() == before + 1; }));
    }

    // An import opens the batch import over the editor's page; its close button leaves the
    // editor empty.
    void closeBatchImport() {
        const QString close = QStringLiteral("batch-import-close-button");
        ASSERT_TRUE(waitFor([&] { return shownOne(close) != nullptr; }))
            << location().toStdString();
        for (int attempt = 0; attempt < 5 && shownOne(close); ++attempt) {
            testing::clickCentre(window.get(), shownOne(close));
            waitFor([&] { return shownOne(close) == nullptr; }, 3000);
        }
        ASSERT_TRUE(waitFor([&] { return shownOne(close) == nullptr; }));
    }

    // A section import into the chapter on show, from the floating add-section menu: the editor
    // opens in section-import mode with the batch import over it, which the learner closes to
    // type the words instead.
    void openSectionImport() {
        ASSERT_NO_FATAL_FAILURE(
            openMenuTo(QStringLiteral("personal-vocabulary-add-section"),
                       QStringLiteral("personal-add-section-batch_import_section_words")));
        ASSERT_NO_FATAL_FAILURE(
            clickSettled(QStringLiteral("personal-add-section-batch_import_section_words")));
        ASSERT_TRUE(waitFor([&] { return editor() && editor()->isReady(); }))
            << location().toStdString();
        EXPECT_TRUE(location().contains(QStringLiteral("/immersive/vocabulary-section-import")))
            << location().toStdString();
        EXPECT_TRUE(editor()->isSectionImportMode());
        ASSERT_NO_FATAL_FAILURE(closeBatchImport());
    }

    // One editor row per word through the toolbar's creation popup, each focused and typed into.
    void addEditorRows(const QStringList& words) {
        const int before = editor()->rowCount();
        for (int i = 0; i < words.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("editor-workflow-import-button"),
                                               QStringLiteral("editor-word-creation-add_word")));
            ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-word-creation-add_word")));
            const int row = before + i;
            ASSERT_TRUE(waitFor([&] { return editor()->rowCount() == row + 1; }));
            const QString field = QStringLiteral("word-%1").arg(
                editor()->controller()->rowIds()[static_cast<size_t>(row)]);
            ASSERT_TRUE(waitFor([&] {
                return shownOne(field) && shownOne(field)->hasActiveFocus();
            })) << field.toStdString();
            for (const QChar ch : words[i]) {
                QTest::keyClick(window.get(), ch.toLatin1());
            }
            ASSERT_TRUE(waitFor([&] {
                return editor()->controller()->words()[static_cast<size_t>(row)].word == words[i];
            }));
        }
    }

    // The split popup's size typed in (one digit) and confirmed.
    void splitEditorRows(int size) {
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("editor-workflow-split-button"),
                                           QStringLiteral("editor-import-section-size")));
        QQuickItem* field =
            testing::findItem(shownOne(QStringLiteral("editor-import-section-size")),
                              QStringLiteral("p-input-text-field"));
        ASSERT_NE(field, nullptr);
        field->forceActiveFocus();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        QTest::keySequence(window.get(), QKeySequence::SelectAll);
        QTest::keyClick(window.get(), static_cast<char>('0' + size));
        ASSERT_TRUE(waitFor([&] { return editor()->sectionSizeText() == QString::number(size); }));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-confirm-chapter-split")));
    }

    // The audio popup's batch run, until every row has audio from the stand-in's speech.
    void generateAllEditorAudio() {
        ASSERT_NO_FATAL_FAILURE(openMenuTo(QStringLiteral("editor-workflow-audio-button"),
                                           QStringLiteral("editor-confirm-generate-audio")));
        ASSERT_NO_FATAL_FAILURE(clickSettled(QStringLiteral("editor-confirm-generate-audio")));
        ASSERT_TRUE(waitFor(
            [&] {
                const auto& rows = editor()->controller()->words();
                return !editor()->isGeneratingAllAudio() &&
                       std::all_of(rows.begin(), rows.end(),
                                   [](const PersonalWord& w) { return !w.audioSrc.isEmpty(); });
            },
            120000));
    }

    QTemporaryDir files;
    std::shared_ptr<testing::ScriptedFileDialogs> dialogs;
};

}  // namespace corvanta
