#pragma once

#include "models/login_user.h"
#include "models/personal_corpus.h"
#include "models/vocabulary_language.h"
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft.h"

#include "viewmodels/personal_word_manager.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace tessera {
class PTextController;
}

namespace corvanta {

// What the editor page hands its controller; the same ten values in every mode.
struct PersonalVocabularyEditorArguments {
    std::shared_ptr<PersonalWordManager> manager;
    int chapterIndex = 0;
    int testIndex = 0;
    // Set in the chapter-import modes: it receives the new chapter.
    QPointer<PersonalWordManager> chapterImportManager;
    // Set in the section-import modes: it receives the new sections of `targetChapterIndex`.
    QPointer<PersonalWordManager> sectionImportManager;
    std::optional<int> targetChapterIndex;
    std::optional<PersonalVocabularyImportDraft> importDraft;
    std::function<void()> onImportDraftsChanged;
    std::optional<LoginUser> user;
    std::function<void()> onVocabularyChanged;
};

// How the editor reaches its dialogs; the application's own by default, tests replace them.
struct PersonalVocabularyEditorDialogs {
    // True only when the learner confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirm)> confirm;
    // A modal message with one button; completes when it closes in any way.
    std::function<QCoro::Task<>(QString title, QString message)> blockingMessage;
};

// The base of the editor's controller chain: all of the editor's state (rows with their stable
// ids, the voices, the search, the import sections, the flags of running work) and the word
// editing. Per-row state is keyed by row id, never by index, so it follows its row when rows
// before it go. Later layers supply the speech, import and saving; every change goes through
// the most derived markUnsavedChanges.
class PersonalVocabularyEditorWordEditingController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY unsavedChangesChanged)
    Q_PROPERTY(QString wordSearchQuery READ wordSearchQuery WRITE setWordSearchQuery NOTIFY changed)
    Q_PROPERTY(bool isGeneratingAllAudio READ isGeneratingAllAudio NOTIFY changed)
    Q_PROPERTY(bool isImportMode READ isImportMode CONSTANT)

public:
    using RowId = qint64;

    ~PersonalVocabularyEditorWordEditingController() override;

    // Runs once: loads the edited section's rows and picks the language and voices.
    virtual void init();
    virtual void dispose();
    // Every change of the rows goes through the most derived version.
    virtual void markUnsavedChanges();
    void markChangesSaved();

    void setView(QQuickItem* view) { m_view = view; }
    void setDialogs(PersonalVocabularyEditorDialogs dialogs) { m_dialogs = std::move(dialogs); }
    void setUser(std::optional<LoginUser> user) { m_arguments.user = std::move(user); }
    void setOnVocabularyChanged(std::function<void()> callback) {
        m_arguments.onVocabularyChanged = std::move(callback);
    }

    bool isImportMode() const {
        return m_arguments.chapterImportManager || m_arguments.sectionImportManager;
    }
    bool isChapterImportMode() const { return !m_arguments.chapterImportManager.isNull(); }
    bool isSectionImportMode() const { return !m_arguments.sectionImportManager.isNull(); }
    bool isDisposed() const { return m_isDisposed; }

    // The edited section; null when the manager no longer holds it.
    const PersonalTest* test() const;
    const std::vector<PersonalWord>& words() const { return m_words; }
    const std::vector<RowId>& rowIds() const { return m_rowIds; }
    bool hasWords() const;
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    std::optional<int> indexForRowId(RowId rowId) const;
    // The rows the search lets through, as (index in words, word), in row order.
    std::vector<std::pair<int, PersonalWord>> visibleWords() const;

    const VocabularyLanguage& language() const { return m_language; }
    const VocabularySpeaker& speaker() const { return m_speaker; }
    const QList<VocabularySpeaker>& selectedSpeakers() const { return m_selectedSpeakers; }
    // The row's voice, assigned from its audio on first read.
    VocabularySpeaker speakerForRow(int index);
    QList<VocabularySpeaker> speakersUsedByWords();
    QString speakerSummary() const;
    void initializeSpeakerAssignments(std::optional<VocabularySpeaker> fallbackSpeaker = {});
    void setSpeakerForRow(int index, const VocabularySpeaker& speaker);
    // Whether the voice is selected afterwards; the last selected voice stays selected.
    bool setSpeakerSelected(const VocabularySpeaker& speaker, bool selected);
    void changeLanguage(const VocabularyLanguage& language);

    QString wordSearchQuery() const { return m_wordSearchQuery; }
    void setWordSearchQuery(const QString& text);
    Q_INVOKABLE void clearWordSearchQuery();

    // The row fields' text, made on first request; a later request with other text puts that
    // text in (the model changed underneath the field). A keystroke writes the row's field
    // directly, without a model notification.
    tessera::PTextController* wordTextControllerForRow(RowId rowId, const QString& text);
    tessera::PTextController* translationTextControllerForRow(RowId rowId, const QString& text);
    tessera::PTextController* phoneticTextControllerForRow(RowId rowId, const QString& text);

    QCoro::Task<> addEmptyWordAndFocus();
    QCoro::Task<> confirmRemoveWordAt(int index);
    void removeWordAt(int index);
    // False, changing nothing, during a batch generation or for an index out of range.
    bool removeImportSectionAt(int sectionIndex);
    // A section title edited in the section list: written in place, without a notification.
    void setImportSectionName(int sectionIndex, const QString& name);
    const std::vector<BatchImportSectionDraft>& importSections() const { return m_importSections; }

    // Stops translations, speech generation and playback; their late results are dropped.
    Q_INVOKABLE void cancelPageOperations();

    QString displayMessage(const QString& message) const;
    void showMessage(const QString& message, int type = -1);
    // At most one at a time.
    QCoro::Task<> showBlockingMessage(QString message);
    bool isBlockingMessageVisible() const { return m_isBlockingMessageVisible; }

    bool isGeneratingAllAudio() const { return m_isGeneratingAllAudio; }
    qint64 pageOperationGeneration() const { return m_pageOperationGeneration; }
    qint64 playbackRequestId() const { return m_playbackRequestId; }
    const std::set<RowId>& translatingRowIds() const { return m_translatingRowIds; }
    const std::set<RowId>& generatingAudioRowIds() const { return m_generatingAudioRowIds; }
    std::optional<RowId> playingRowId() const { return m_playingRowId; }
    QString importChapterName() const { return m_importChapterName; }
    QString sectionSizeText() const { return m_sectionSizeText; }

    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void unsavedChangesChanged();
    // The view moves the list to its end and focuses the row's word field.
    void focusRowRequested(qint64 rowId);

protected:
    explicit PersonalVocabularyEditorWordEditingController(
        PersonalVocabularyEditorArguments arguments, QObject* parent = nullptr);

    // Supplied by the processing layer: every row gets a random selected voice and loses its
    // audio; a random selected voice; the player stops (errors swallowed).
    virtual void applySpeakersToAllWords() = 0;
    virtual VocabularySpeaker randomSelectedSpeaker() = 0;
    virtual void stopPlayer() = 0;

    RowId nextRowId() { return m_rowIdCounter++; }
    // True only when the learner confirmed; a dialog that fails reads as declined.
    QCoro::Task<bool> confirmDialog(QString title, QString message, QString confirmLabel);
    // Every write of a row's audio source goes through here, so a later restore can tell
    // whether another operation wrote the row since it looked.
    void writeRowAudio(int index, const QString& audioSource);
    quint64 audioWritesOf(RowId rowId) const {
        const auto found = m_audioWritesByRowId.find(rowId);
        return found == m_audioWritesByRowId.end() ? 0 : found->second;
    }
    void releaseRowState(RowId rowId);
    void appendWordToLastSection(int index);
    void setImportSections(std::vector<BatchImportSectionDraft> sections) {
        m_importSections = std::move(sections);
    }
    QQuickItem* view() const { return m_view; }

    PersonalVocabularyEditorArguments m_arguments;
    PersonalVocabularyEditorDialogs m_dialogs;
    std::vector<PersonalWord> m_words;
    std::vector<RowId> m_rowIds;
    std::map<RowId, VocabularySpeaker> m_speakerByRowId;
    VocabularyLanguage m_language;
    VocabularySpeaker m_speaker;
    QList<VocabularySpeaker> m_selectedSpeakers;
    std::set<RowId> m_translatingRowIds;
    std::set<RowId> m_generatingAudioRowIds;
    std::optional<RowId> m_playingRowId;
    qint64 m_playbackRequestId = 0;
    bool m_isGeneratingAllAudio = false;
    qint64 m_pageOperationGeneration = 0;
    qint64 m_audioGenerationCompleted = 0;
    qint64 m_audioGenerationTotal = 0;
    QString m_importChapterName;
    QString m_sectionSizeText = QStringLiteral("100");
    std::vector<BatchImportSectionDraft> m_importSections;
    VocabularyLanguage m_translationTargetLanguage;

private:
    enum class RowField { Word, Translation, Phonetic };
    tessera::PTextController* textControllerForRow(RowField field, RowId rowId,
                                                   const QString& text);
    VocabularyLanguage initialLanguage() const;

    QPointer<QQuickItem> m_view;
    bool m_isDisposed = false;
    bool m_initialized = false;
    bool m_unsavedChanges = false;
    bool m_isBlockingMessageVisible = false;
    RowId m_rowIdCounter = 0;
    QString m_wordSearchQuery;
    std::map<RowId, quint64> m_audioWritesByRowId;
    std::map<RowId, std::unique_ptr<tessera::PTextController>> m_textControllers[3];
};

}  // namespace corvanta
