#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_import_controller.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

namespace corvanta {

// What saving and leaving ask of the page; the views supply them, tests fake them.
struct PersonalVocabularyEditorPersistenceEnvironment {
    // The three-button unsaved-changes dialog: true to save, false not to, none to stay.
    std::function<QCoro::Task<std::optional<bool>>(QString title, QString message)> exitChoice;
    // Runs a write under the blocking "common.processing" overlay; the app's when unset.
    std::function<QCoro::Task<>(std::function<QCoro::Task<>()> write)> runProcessing;
    // Opens the audio generation popup.
    std::function<void()> openAudioPopup;
};

// The fourth layer of the editor's chain: the save in the editor's mode (the edited section
// replaced by one or more sections, a new chapter, or new sections of a chapter) and the exit
// guard that asks what happens to unsaved changes or to an import draft.
class PersonalVocabularyEditorPersistenceController
    : public PersonalVocabularyEditorImportController {
    Q_OBJECT
    Q_PROPERTY(bool isExitPromptOpen READ isExitPromptOpen NOTIFY changed)

public:
    void setPersistenceEnvironment(PersonalVocabularyEditorPersistenceEnvironment environment) {
        m_persistenceEnvironment = std::move(environment);
    }

    // Stops at a check (a message says which) and leaves everything as it was; a failed write
    // is said, with the changes still unsaved.
    QCoro::Task<> saveWords();
    QCoro::Task<> requestExit();
    QCoro::Task<> onPopInvoked(bool didPop);
    bool isExitPromptOpen() const { return m_isExitPromptOpen; }

    // The sections that replace the edited one. Later sections take ids the chapter does not
    // use yet, so a second split never repeats the first one's.
    std::vector<PersonalTest> buildTestsToSave(const std::vector<PersonalWord>& nonBlankRows) const;

protected:
    PersonalVocabularyEditorPersistenceController(PersonalVocabularyEditorArguments arguments,
                                                  std::shared_ptr<PersonalVocabularyApi> api,
                                                  QObject* parent = nullptr);

private:
    QCoro::Task<> runProcessing(std::function<QCoro::Task<>()> write);
    // The write under the overlay; false, with its failure shown, when it failed.
    QCoro::Task<bool> runProcessingSaying(std::function<QCoro::Task<>()> write);
    QCoro::Task<> promptAudioGeneration(int missingCount);

    PersonalVocabularyEditorPersistenceEnvironment m_persistenceEnvironment;
    bool m_isExitPromptOpen = false;
};

// The editor page's controller: the whole chain.
class PersonalVocabularyEditorController final
    : public PersonalVocabularyEditorPersistenceController {
    Q_OBJECT

public:
    explicit PersonalVocabularyEditorController(PersonalVocabularyEditorArguments arguments,
                                                std::shared_ptr<PersonalVocabularyApi> api = {},
                                                QObject* parent = nullptr)
        : PersonalVocabularyEditorPersistenceController(std::move(arguments), std::move(api),
                                                        parent) {}
};

}  // namespace corvanta
