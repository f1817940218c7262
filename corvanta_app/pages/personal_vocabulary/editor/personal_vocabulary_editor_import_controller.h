#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_processing_controller.h"
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"
#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

class PersonalChapterFileService;

// What the import layer asks of its surroundings; the views and the app supply them, tests fake
// them. An unset dialog is not shown.
struct PersonalVocabularyEditorImportEnvironment {
    using BatchSubmit = std::function<QCoro::Task<bool>(BatchVocabularyImportResult)>;
    // The batch import dialog (a page on a narrow screen); true when it added words.
    std::function<QCoro::Task<bool>(QString initialChapterName, bool addsToExistingChapter,
                                    BatchSubmit onSubmit)>
        batchImport;
    // The new name of the section, trimmed and not blank; none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(QString currentName)> renameSection;
    // The bytes of one picked JSON file; none when nothing was picked. The app's picker by
    // default.
    std::function<QCoro::Task<std::optional<QByteArray>>()> pickJsonFile;
    std::function<std::unique_ptr<PersonalChapterFileService>()> fileService;
    // Opens the split popup of the workflow toolbar.
    std::function<void()> openSplitPopup;
    // Closes the editor page with its result.
    std::function<void(bool)> closePage;
    // Whether the view that started a step is still shown; true when unset.
    std::function<bool()> isMounted;
    // Where import drafts go, the timers of their autosave and their time stamps; the app's
    // when unset.
    std::shared_ptr<PersonalVocabularyImportDraftStore> draftStore;
    TimerFactory timers;
    Clock clock;
};

// The third layer of the editor's chain: words come in from the batch import, a section JSON
// file or as empty rows, and in import mode they are grouped into import sections that the
// learner splits, renames and removes before they are saved as a new chapter or as new sections
// of an existing one.
class PersonalVocabularyEditorImportController
    : public PersonalVocabularyEditorWordProcessingController {
    Q_OBJECT

public:
    static constexpr int kImportDraftSaveDelayMs = 300;

    ~PersonalVocabularyEditorImportController() override;

    // Before init.
    void setImportEnvironment(PersonalVocabularyEditorImportEnvironment environment);

    // In import mode also takes up the draft the page was opened with.
    void init() override;
    // The last unsaved state goes to the draft store without this controller.
    void dispose() override;

    // "add_word", "batch_import_words" or "import_words_json"; any other id does nothing.
    QCoro::Task<> handleWordCreationAction(QString actionId);
    QCoro::Task<> showBatchAddDialog();
    // Whether words were added; parsed sections with titles become import sections.
    QCoro::Task<bool> appendImportedResult(BatchVocabularyImportResult result);
    QCoro::Task<bool> appendImportedWords(std::vector<PersonalWord> words);
    QCoro::Task<> importWordsFromJson();

    void markUnsavedChanges() override;

    // The edited section's name; in import mode as renamed, which only the save writes.
    QString currentSectionName() const;
    // The words per section the learner typed; none unless a whole number of at least 1.
    std::optional<int> sectionSize() const;
    void setSectionSizeText(const QString& text);
    void setImportChapterName(const QString& name);
    bool importNeedsSectionSplit() const;
    QCoro::Task<> splitChapterWords();
    // Regroups quietly before a save; the save uses the new sections.
    void ensureImportSectionsSplitForSave();
    QCoro::Task<bool> confirmRemoveImportSectionAt(int sectionIndex);
    QCoro::Task<> showRenameSectionDialog();
    QCoro::Task<> saveImportedChapter();
    // Appends the sections to the target chapter; the write's failure passes to the caller.
    QCoro::Task<bool> saveImportedSections(std::vector<PersonalTest> sections);

    // The draft is written 300 ms after the last change.
    void scheduleImportDraftSave();
    // One write at a time: a call during a write waits for it and then writes again if
    // changes came meanwhile. A failed write leaves the draft dirty and passes on.
    QCoro::Task<> saveImportDraft();
    // The first account the page reports owns the draft.
    void updateImportDraftAccountIdentity(const std::optional<QString>& accountIdentity);
    // Leaving without saving: the opened draft comes back as it was, a new one goes.
    QCoro::Task<> discardImportDraft();
    QCoro::Task<> completeImportDraft();
    // None outside import mode or while no word has text.
    std::optional<PersonalVocabularyImportDraft> createImportDraft();
    const std::optional<QString>& importDraftId() const { return m_importDraftId; }
    QString importDraftAccountIdentity() const { return m_importDraftAccountIdentity; }
    bool isImportDraftDirty() const { return m_importDraftDirty; }
    bool isImportDraftClosed() const { return m_importDraftClosed; }

    static bool sameImportSections(const std::vector<BatchImportSectionDraft>& a,
                                   const std::vector<BatchImportSectionDraft>& b);
    // The sections a save writes: blank or vanished rows left out, empty sections skipped.
    std::vector<PersonalTest> buildTestsFromImportSections() const;

protected:
    PersonalVocabularyEditorImportController(PersonalVocabularyEditorArguments arguments,
                                             std::shared_ptr<PersonalVocabularyApi> api,
                                             QObject* parent = nullptr);

    // An immediate save whose failure stays quiet: the draft stays dirty and is tried again.
    QCoro::Task<> saveImportDraftNow();

    // The rows of an import section that a save writes: in range and with text, in its order.
    std::vector<PersonalWord> wordsOfImportSection(const BatchImportSectionDraft& section) const;
    // After a successful write: the changes are saved, the vocabulary told, the page closed.
    void finishSave(const std::function<void()>& onVocabularyChanged);
    bool isMounted() const {
        return !m_importEnvironment.isMounted || m_importEnvironment.isMounted();
    }
    void closePage(bool result) {
        if (m_importEnvironment.closePage) {
            m_importEnvironment.closePage(result);
        }
    }

    PersonalVocabularyEditorImportEnvironment m_importEnvironment;
    std::optional<QString> m_sectionName;

private:
    QCoro::Task<bool> appendWords(std::vector<PersonalWord> words, bool appendToLastSection,
                                  bool persistDraft);
    std::vector<PersonalWord> prepareImportedAdditions(const std::vector<PersonalWord>& words) const;
    std::vector<BatchImportSectionDraft> regroupedImportSections(int size) const;
    QCoro::Task<std::optional<QByteArray>> pickJsonFile();
    void restoreFromImportDraft(const PersonalVocabularyImportDraft& draft);
    QString newImportDraftId() const;
    void stopImportDraftTimer();
    void markImportDraftChanged() {
        m_importDraftDirty = true;
        ++m_importDraftRevision;
    }

    std::shared_ptr<PersonalVocabularyImportDraftStore> m_importDraftStore;
    std::unique_ptr<Timer> m_importDraftSaveTimer;
    std::optional<QString> m_importDraftId;
    QString m_importDraftAccountIdentity;
    bool m_importDraftClosed = false;
    bool m_importDraftDirty = false;
    qint64 m_importDraftRevision = 0;
    std::optional<CompletionLatch> m_importDraftWriteInFlight;
};

}  // namespace corvanta
