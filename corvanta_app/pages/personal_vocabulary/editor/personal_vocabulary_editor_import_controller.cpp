/*
 * Adds batch and JSON import, section splitting and a self-saving draft to the vocabulary editor.
 * Imported words pass through appendWords, which gives each new row a word, a row id and a
 * speaker; import sections point to rows by their index in the word list. In import mode a change
 * starts a delayed write of the draft, and larger steps write it at once, with one write running
 * at a time. Discarding or completing the draft closes it to further writes. Waiting steps hold a
 * QPointer to the controller, because the editor may be gone when they resume.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_import_controller.h"

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_failure_log.h"

#include "l10n/uii18n.h"
#include "services/backup/file_dialogs.h"
#include "services/personal_vocabulary/personal_chapter_file_service.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <numeric>

namespace corvanta {

namespace {

// The message kinds as ints, the form in which showMessage is given them below.
constexpr int kSuccess = static_cast<int>(AppInfoMessageType::success);
constexpr int kError = static_cast<int>(AppInfoMessageType::error);

}  // namespace

PersonalVocabularyEditorImportController::PersonalVocabularyEditorImportController(
    PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api,
    QObject* parent)
    : PersonalVocabularyEditorWordProcessingController(std::move(arguments), std::move(api),
                                                       parent) {}

PersonalVocabularyEditorImportController::~PersonalVocabularyEditorImportController() = default;

// Fills in the timers, the clock and the draft store, so the rest of the class can use these
// without a check. The other hooks, such as batchImport, renameSection and openSplitPopup, may
// stay empty and are tested where they are used.
void PersonalVocabularyEditorImportController::setImportEnvironment(
    PersonalVocabularyEditorImportEnvironment environment) {
    m_importEnvironment = std::move(environment);
    if (!m_importEnvironment.timers) {
        m_importEnvironment.timers = qtTimerFactory();
    }
    if (!m_importEnvironment.clock) {
        m_importEnvironment.clock = systemClock();
    }
    m_importDraftStore = m_importEnvironment.draftStore
                             ? m_importEnvironment.draftStore
                             : PersonalVocabularyImportDraftStore::instance();
}

// Ties the draft to the editor's unsaved state: what marks a change here also schedules a draft
// write. Outside import mode the second call returns at once.
void PersonalVocabularyEditorImportController::markUnsavedChanges() {
    PersonalVocabularyEditorWordProcessingController::markUnsavedChanges();
    scheduleImportDraftSave();
}

void PersonalVocabularyEditorImportController::init() {
    // No timer factory means the defaults were not filled in yet. Passing the present environment
    // through the setter keeps the hooks it already holds.
    if (!m_importEnvironment.timers) {
        setImportEnvironment(PersonalVocabularyEditorImportEnvironment(m_importEnvironment));
    }
    PersonalVocabularyEditorWordProcessingController::init();
    if (!isImportMode()) {
        return;
    }
    const std::optional<PersonalVocabularyImportDraft>& opened = m_arguments.importDraft;
    // An opened draft keeps its id, so later saves and removals address that same draft.
    m_importDraftId = opened ? opened->id : newImportDraftId();
    m_importDraftAccountIdentity = opened ? jsTrim(opened->accountIdentity) : QString();
    // The draft's own account comes first and the user's is the fallback. If both are blank,
    // updateImportDraftAccountIdentity can still supply one later.
    if (m_importDraftAccountIdentity.isEmpty() && m_arguments.user) {
        m_importDraftAccountIdentity = jsTrim(m_arguments.user->accountIdentity());
    }
    if (opened) {
        restoreFromImportDraft(*opened);
    }
}

// Loads the draft straight into the fields. The setters are bypassed on purpose of order: going
// through them would schedule a write for values that have just been read.
void PersonalVocabularyEditorImportController::restoreFromImportDraft(
    const PersonalVocabularyImportDraft& draft) {
    m_importChapterName = draft.chapterName;
    m_sectionSizeText = QString::number(draft.sectionSize);
    m_words = draft.words;
    m_importSections = draft.sections;
    QStringList sources;
    for (const PersonalWord& word : m_words) {
        sources << word.audioSrc;
    }
    // The audio sources of the words decide the language before the stored code does. The code
    // counts only if the language found for it has exactly that id; otherwise m_language stays as
    // it was.
    if (const auto recognised = vocabularyLanguageForAudioSources(sources)) {
        m_language = *recognised;
    } else if (const auto named = vocabularyLanguageForIdentifier(draft.languageCode);
               named && named->id() == draft.languageCode) {
        m_language = *named;
    }
    // Goes through the language's own speakers, so the selection has their order and not the
    // draft's, and names the language doesn't know fall away.
    m_selectedSpeakers.clear();
    for (const VocabularySpeaker& speaker : m_language.speakers()) {
        if (draft.speakerNames.contains(speaker.name())) {
            m_selectedSpeakers << speaker;
        }
    }
    // The selection must not be empty, because first() is called on it right below.
    if (m_selectedSpeakers.isEmpty()) {
        m_selectedSpeakers << m_language.speakers().first();
    }
    m_speaker = m_selectedSpeakers.first();
    // Row ids run parallel to m_words, one for each row at the same index. They are not part of
    // the draft, so new ones are drawn.
    m_rowIds.clear();
    for (size_t i = 0; i < m_words.size(); ++i) {
        m_rowIds.push_back(nextRowId());
    }
    // Comes after the row ids, because speakers are stored by row id.
    initializeSpeakerAssignments(m_selectedSpeakers.first());
}

// The clock's milliseconds times 1000, written in base 36. A clock at 1 ms gives 1000, which is 27
// * 36 + 28 and so reads "rs".
QString PersonalVocabularyEditorImportController::newImportDraftId() const {
    return QString::number(m_importEnvironment.clock().toMSecsSinceEpoch() * 1000, 36);
}

// Keeps the text as typed, even when it isn't a number; sectionSize and createImportDraft parse it
// when they need it. Unchanged text returns early and so doesn't start another write.
void PersonalVocabularyEditorImportController::setSectionSizeText(const QString& text) {
    if (text == m_sectionSizeText) {
        return;
    }
    m_sectionSizeText = text;
    scheduleImportDraftSave();
}

void PersonalVocabularyEditorImportController::setImportChapterName(const QString& name) {
    if (name == m_importChapterName) {
        return;
    }
    m_importChapterName = name;
    scheduleImportDraftSave();
}

void PersonalVocabularyEditorImportController::stopImportDraftTimer() {
    // The timer is made by the first scheduled save, so there may be none yet.
    if (m_importDraftSaveTimer) {
        m_importDraftSaveTimer->stop();
    }
}

// Marks the change now and delays just the write. A closed draft, a disposed editor or an editor
// outside import mode is left alone, so no timer is created for them.
void PersonalVocabularyEditorImportController::scheduleImportDraftSave() {
    if (!isImportMode() || m_importDraftClosed || isDisposed()) {
        return;
    }
    markImportDraftChanged();
    if (!m_importDraftSaveTimer) {
        m_importDraftSaveTimer = m_importEnvironment.timers();
    }
    // The callback can come due after the controller is gone, so it asks the QPointer first. The
    // write is detached because nobody waits for it here.
    QPointer<PersonalVocabularyEditorImportController> self(this);
    m_importDraftSaveTimer->start(kImportDraftSaveDelayMs, false, [self] {
        if (self) {
            startDetached(self->saveImportDraft());
        }
    });
}

// Takes a copy of the import as it stands. No draft comes back when there are no words, and
// saveImportDraft and dispose answer that by removing the stored draft.
std::optional<PersonalVocabularyImportDraft>
PersonalVocabularyEditorImportController::createImportDraft() {
    if (!isImportMode() || !hasWords()) {
        return std::nullopt;
    }
    if (!m_importDraftId) {
        m_importDraftId = newImportDraftId();
    }
    PersonalVocabularyImportDraft draft;
    draft.id = *m_importDraftId;
    draft.accountIdentity = m_importDraftAccountIdentity;
    draft.isChapterImport = isChapterImportMode();
    draft.chapterName = jsTrim(m_importChapterName);
    draft.sectionName = currentSectionName();
    // The chapter's name is looked up at the time of saving. An index outside the list leaves the
    // name unset, while the index itself is still stored below.
    if (m_arguments.sectionImportManager && m_arguments.targetChapterIndex) {
        const std::vector<PersonalChapter>& chapters = m_arguments.sectionImportManager->chapters();
        const int target = *m_arguments.targetChapterIndex;
        if (target >= 0 && target < static_cast<int>(chapters.size())) {
            draft.targetChapterName = chapters[static_cast<size_t>(target)].chapterName;
        }
    }
    draft.targetChapterIndex = m_arguments.targetChapterIndex;
    // Text that doesn't parse is stored as the default size: " 12 " gives 12, "abc" gives
    // kDefaultSectionSize.
    bool ok = false;
    const int size = jsTrim(m_sectionSizeText).toInt(&ok);
    draft.sectionSize = ok ? size : PersonalVocabularyImportDraft::kDefaultSectionSize;
    draft.languageCode = m_language.id();
    for (const VocabularySpeaker& speaker : m_selectedSpeakers) {
        draft.speakerNames << speaker.name();
    }
    draft.words = m_words;
    draft.sections = m_importSections;
    draft.updatedAt = m_importEnvironment.clock();
    return draft;
}

// Writes the current state, or removes the stored draft when there are no words left. Errors of
// the store reach the caller; saveImportDraftNow is the variant that logs them.
QCoro::Task<> PersonalVocabularyEditorImportController::saveImportDraft() {
    if (!isImportMode() || m_importDraftClosed) {
        co_return;
    }
    // This write already covers the change the timer was waiting to save.
    stopImportDraftTimer();
    QPointer<PersonalVocabularyEditorImportController> self(this);
    if (m_importDraftWriteInFlight) {
        // The latch is copied, because the running write clears the member when it ends. After the
        // wait a new write starts only if something is still unsaved; going through the method
        // again also copes with another write that began in between.
        const CompletionLatch running = *m_importDraftWriteInFlight;
        co_await running.wait();
        if (self && !isDisposed() && m_importDraftDirty && !m_importDraftClosed) {
            co_await saveImportDraft();
        }
        co_return;
    }
    // Noted before the draft is built. If it is 4 now and an edit makes it 5 during the write, the
    // comparison at the end fails and the draft stays dirty, so that edit isn't lost.
    const qint64 revision = m_importDraftRevision;
    const std::optional<PersonalVocabularyImportDraft> draft = createImportDraft();
    // Without words and without an id there is nothing to write and nothing to remove.
    if (!draft && !m_importDraftId) {
        co_return;
    }
    // Local copies, since the controller may be deleted while the store is working.
    const std::shared_ptr<PersonalVocabularyImportDraftStore> store = m_importDraftStore;
    const std::function<void()> onChanged = m_arguments.onImportDraftsChanged;
    CompletionLatch write;
    // Stored before the first wait, so that a second call finds the running write and queues
    // behind it.
    m_importDraftWriteInFlight = write;
    // Runs after success and failure alike; a latch left closed would keep its waiters waiting
    // forever. The identity test makes sure that this write clears its own latch and not that of a
    // newer one.
    const auto finish = [&] {
        write.open();
        if (self && m_importDraftWriteInFlight && m_importDraftWriteInFlight->isSameAs(write)) {
            m_importDraftWriteInFlight.reset();
        }
    };
    try {
        if (draft) {
            co_await store->save(*draft);
        } else {
            co_await store->remove(m_importDraftAccountIdentity, *m_importDraftId);
        }
    } catch (...) {
        // The latch is opened before the error goes on to the caller. The dirty flag is not
        // touched on this path.
        finish();
        throw;
    }
    finish();
    if (self && m_importDraftRevision == revision) {
        m_importDraftDirty = false;
    }
    // Called even when the controller is gone, because the stored drafts have changed all the
    // same.
    if (onChanged) {
        onChanged();
    }
}

// For steps whose own result must not depend on the draft: a failed write is logged and the caller
// goes on.
QCoro::Task<> PersonalVocabularyEditorImportController::saveImportDraftNow() {
    try {
        co_await saveImportDraft();
    } catch (...) {
        // Still dirty: the next change or the disposal writes it.
        logEditorFailure("saving the import draft");
    }
}

// Fills in an account that was blank when the editor opened. One that is already set is never
// replaced, so the draft doesn't move between accounts. With words present the draft is written at
// once, now under the new account.
void PersonalVocabularyEditorImportController::updateImportDraftAccountIdentity(
    const std::optional<QString>& accountIdentity) {
    const QString identity = jsTrim(accountIdentity.value_or(QString()));
    if (identity.isEmpty() || !m_importDraftAccountIdentity.isEmpty()) {
        return;
    }
    m_importDraftAccountIdentity = identity;
    if (hasWords()) {
        markImportDraftChanged();
        startDetached(saveImportDraft());
    }
}

// Undoes what the automatic saves did: a draft that was opened is written back as it was at
// opening, and a newly started one is removed.
QCoro::Task<> PersonalVocabularyEditorImportController::discardImportDraft() {
    stopImportDraftTimer();
    // Set before any wait. Saves that are called from here on, or that wake from waiting for
    // another write, see it and stop.
    m_importDraftClosed = true;
    m_importDraftDirty = false;
    QPointer<PersonalVocabularyEditorImportController> self(this);
    const std::shared_ptr<PersonalVocabularyImportDraftStore> store = m_importDraftStore;
    const std::function<void()> onChanged = m_arguments.onImportDraftsChanged;
    const std::optional<PersonalVocabularyImportDraft> opened = m_arguments.importDraft;
    const std::optional<QString> id = m_importDraftId;
    const QString account = m_importDraftAccountIdentity;
    // A write still running could otherwise land after the restore or removal below and bring the
    // discarded state back.
    if (m_importDraftWriteInFlight) {
        const CompletionLatch running = *m_importDraftWriteInFlight;
        co_await running.wait();
    }
    if (opened) {
        co_await store->save(*opened);
    } else if (id) {
        co_await store->remove(account, *id);
    } else {
        co_return;
    }
    if (onChanged) {
        onChanged();
    }
}

// Removes the draft after its words were saved. Unlike discardImportDraft it also removes one that
// was opened from the list, because its content now lives in the vocabulary.
QCoro::Task<> PersonalVocabularyEditorImportController::completeImportDraft() {
    stopImportDraftTimer();
    m_importDraftClosed = true;
    m_importDraftDirty = false;
    if (!m_importDraftId) {
        co_return;
    }
    const std::function<void()> onChanged = m_arguments.onImportDraftsChanged;
    co_await m_importDraftStore->remove(m_importDraftAccountIdentity, *m_importDraftId);
    if (onChanged) {
        onChanged();
    }
}

// Writes unsaved changes a last time without making the caller wait. The test of isDisposed keeps
// a second call from writing again, and a closed draft is not revived.
void PersonalVocabularyEditorImportController::dispose() {
    stopImportDraftTimer();
    if (isImportMode() && !m_importDraftClosed && m_importDraftDirty && !isDisposed()) {
        // Built now and handed to the store: the write outlives this controller and reads
        // nothing of it.
        std::optional<PersonalVocabularyImportDraft> draft = createImportDraft();
        if (draft || m_importDraftId) {
            const std::shared_ptr<PersonalVocabularyImportDraftStore> store = m_importDraftStore;
            const std::function<void()> onChanged = m_arguments.onImportDraftsChanged;
            const QString account = m_importDraftAccountIdentity;
            const QString id = m_importDraftId.value_or(QString());
            // The lambda captures nothing and takes its data as parameters. Parameters are kept in
            // the coroutine's frame, whereas captures would die with the temporary lambda at the
            // end of this statement, while the write is still going on.
            startDetached([](std::shared_ptr<PersonalVocabularyImportDraftStore> store,
                             std::optional<PersonalVocabularyImportDraft> draft, QString account,
                             QString id, std::function<void()> onChanged) -> QCoro::Task<> {
                if (draft) {
                    co_await store->save(std::move(*draft));
                } else {
                    co_await store->remove(account, id);
                }
                if (onChanged) {
                    onChanged();
                }
            }(store, std::move(draft), account, id, onChanged));
        }
    }
    m_importDraftSaveTimer.reset();
    // Comes last, after the draft has been built from the editor's state.
    PersonalVocabularyEditorWordProcessingController::dispose();
}

// Runs the action for a known id; an unknown id does nothing.
QCoro::Task<> PersonalVocabularyEditorImportController::handleWordCreationAction(
    QString actionId) {
    if (actionId == QLatin1String("add_word")) {
        co_await addEmptyWordAndFocus();
    } else if (actionId == QLatin1String("batch_import_words")) {
        co_await showBatchAddDialog();
    } else if (actionId == QLatin1String("import_words_json")) {
        co_await importWordsFromJson();
    }
}

// Opens the batch import and then reports how the words arrived. The dialog calls onSubmit while
// it is still open; the message and the split popup follow once it has closed and has answered
// true.
QCoro::Task<> PersonalVocabularyEditorImportController::showBatchAddDialog() {
    if (!m_importEnvironment.batchImport) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorImportController> self(this);
    // Stays unset when there is no manager or when the chapter index is outside its list.
    QString chapterName;
    if (m_arguments.manager) {
        const std::vector<PersonalChapter>& chapters = m_arguments.manager->chapters();
        if (m_arguments.chapterIndex >= 0 &&
            m_arguments.chapterIndex < static_cast<int>(chapters.size())) {
            chapterName = chapters[static_cast<size_t>(m_arguments.chapterIndex)].chapterName;
        }
    }
    // What the submit callback learnt, read after the dialog closed; shared so that a callback
    // outliving this step writes to live memory.
    struct Outcome {
        bool hadHeaders = false;
        bool needsSplit = false;
    };
    auto outcome = std::make_shared<Outcome>();
    // Typed: a lambda turned into a function inside co_await is destroyed twice by this compiler.
    PersonalVocabularyEditorImportEnvironment::BatchSubmit onSubmit =
        [self, outcome](BatchVocabularyImportResult result) -> QCoro::Task<bool> {
        // The editor may have closed under the dialog. The answer false says that the words were
        // not taken.
        if (!self || !self->isMounted()) {
            co_return false;
        }
        // Must come before the append: the row count has to be the one from before the new words,
        // and the result is moved away in the next step. Just the presence of section drafts
        // matters here.
        outcome->hadHeaders = buildImportSectionDraftsFromParsedSections(
                                  static_cast<int>(self->words().size()), result.sections)
                                  .has_value();
        const bool added = co_await self->appendImportedResult(std::move(result));
        if (added && self) {
            // Asked after the append, so that the new rows and sections are counted.
            outcome->needsSplit = self->importNeedsSectionSplit();
        }
        co_return added;
    };
    bool added = false;
    try {
        added = co_await m_importEnvironment.batchImport(chapterName, !isChapterImportMode(),
                                                         std::move(onSubmit));
    } catch (...) {
        // A dialog that failed is treated like one that was cancelled.
        logEditorFailure("batch import");
        added = false;
    }
    if (!self || isDisposed() || !isMounted() || !added) {
        co_return;
    }
    if (!isImportMode()) {
        showMessage(UiI18n::tr(QStringLiteral("common.lot.words.addedSmallSection")), kSuccess);
        co_return;
    }
    // Words with section headers have been split already, so the message says so. The others ask
    // for a split, with one text for adding to a section import and one for a chapter import.
    const QString key = outcome->hadHeaders    ? QStringLiteral("common.auto.split.bySectionHeader")
                        : !isChapterImportMode() ? QStringLiteral("common.batch.words.addedPleaseSplit")
                                                 : QStringLiteral("common.volume.word.importedSetSplit");
    showMessage(UiI18n::tr(key), kSuccess);
    // After the toolbar has laid the new rows out.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The state is tested again because the editor may have changed or closed during the wait,
    // even a short one.
    if (self && !isDisposed() && isImportMode() && hasWords() && outcome->needsSplit &&
        m_importEnvironment.openSplitPopup) {
        m_importEnvironment.openSplitPopup();
    }
}

// Appends the words of all parsed sections as one run of rows. In import mode, sections that come
// with the result become new import sections; otherwise the words join the last section.
QCoro::Task<bool> PersonalVocabularyEditorImportController::appendImportedResult(
    BatchVocabularyImportResult result) {
    std::vector<PersonalWord> words;
    for (const BatchVocabularyImportSection& section : result.sections) {
        words.insert(words.end(), section.words.begin(), section.words.end());
    }
    // Section drafts refer to rows by index, so they are built from the row count before the
    // append. With 10 rows present, 10 is passed as the start.
    std::optional<std::vector<BatchImportSectionDraft>> drafts =
        buildImportSectionDraftsFromParsedSections(static_cast<int>(m_words.size()),
                                                   result.sections);
    const bool intoNewSections = isImportMode() && drafts.has_value();
    QPointer<PersonalVocabularyEditorImportController> self(this);
    // Both flags are off when new sections follow. Joining the last section would put the rows
    // into two sections, and saving at this point would store the words without their sections.
    const bool added = co_await appendWords(std::move(words), !intoNewSections, !intoNewSections);
    if (!added || !intoNewSections || !self || isDisposed()) {
        co_return added;
    }
    std::vector<BatchImportSectionDraft> sections = m_importSections;
    sections.insert(sections.end(), drafts->begin(), drafts->end());
    setImportSections(std::move(sections));
    markUnsavedChanges();
    notify();
    // The one write for this import, made when words and sections fit together.
    co_await saveImportDraftNow();
    co_return true;
}

QCoro::Task<bool> PersonalVocabularyEditorImportController::appendImportedWords(
    std::vector<PersonalWord> words) {
    co_return co_await appendWords(std::move(words), true, true);
}

// Drops words that are blank after trimming and numbers the rest without gaps. With 10 rows
// present, the input "a", " ", "b" gives "a" index 11 and "b" index 12.
std::vector<PersonalWord> PersonalVocabularyEditorImportController::prepareImportedAdditions(
    const std::vector<PersonalWord>& words) const {
    std::vector<PersonalWord> additions;
    for (const PersonalWord& word : words) {
        const QString text = jsTrim(word.word);
        if (text.isEmpty()) {
            continue;
        }
        // 1-based, continuing after the rows already there.
        const int index = static_cast<int>(m_words.size() + additions.size()) + 1;
        additions.push_back(word.copyWith({.word = text, .index = index}));
    }
    return additions;
}

// The common end of the imports. It gives false when no usable word is left, after telling the
// user, and also when the editor was deleted during the draft write.
QCoro::Task<bool> PersonalVocabularyEditorImportController::appendWords(
    std::vector<PersonalWord> words, bool appendToLastSection, bool persistDraft) {
    std::vector<PersonalWord> additions = prepareImportedAdditions(words);
    if (additions.empty()) {
        co_await showBlockingMessage(QStringLiteral("common.valid.word.imported"));
        co_return false;
    }
    QPointer<PersonalVocabularyEditorImportController> self(this);
    // The index of the first new row, needed below to tell new rows from old ones.
    const int first = static_cast<int>(m_words.size());
    for (PersonalWord& word : additions) {
        // Read before the word is moved into the list, because the speaker is chosen from it
        // afterwards.
        const QString source = jsTrim(word.audioSrc);
        const RowId rowId = nextRowId();
        // The word, its row id and its speaker are added together. The first two must stay equal
        // in length, since a row's id is found at the row's index.
        m_words.push_back(std::move(word));
        m_rowIds.push_back(rowId);
        // A word without audio gets a random speaker from the selection. A word with audio gets
        // the speaker its source belongs to, or the language's first when the source isn't
        // recognised.
        m_speakerByRowId.insert_or_assign(
            rowId, source.isEmpty() ? randomSelectedSpeaker()
                                    : vocabularySpeakerForAudioSource(source).value_or(
                                          m_language.speakers().first()));
    }
    markUnsavedChanges();
    if (appendToLastSection) {
        for (int row = first; row < static_cast<int>(m_words.size()); ++row) {
            appendWordToLastSection(row);
        }
    }
    notify();
    if (persistDraft && isImportMode()) {
        co_await saveImportDraftNow();
    }
    co_return self != nullptr;
}

// No value means that the user cancelled the dialog; an empty array means that the file chosen was
// empty. importWordsFromJson is silent about the first and reports the second.
QCoro::Task<std::optional<QByteArray>> PersonalVocabularyEditorImportController::pickJsonFile() {
    if (m_importEnvironment.pickJsonFile) {
        co_return co_await m_importEnvironment.pickJsonFile();
    }
    const QStringList filters{QStringLiteral("JSON (*.json)")};
    const QString path = co_await fileDialogs()->chooseOpenFile(
        UiI18n::tr(QStringLiteral("personalVocabulary.batch.import")), filters);
    if (path.isEmpty()) {
        co_return std::nullopt;
    }
    co_return readPersonalChapterImportFile(path);
}

// Reads a file, decodes it and appends its words. The editor is checked after each wait, and
// errors from any step end up in the two handlers below, which stay silent if the page is gone.
QCoro::Task<> PersonalVocabularyEditorImportController::importWordsFromJson() {
    QPointer<PersonalVocabularyEditorImportController> self(this);
    try {
        const std::optional<QByteArray> bytes = co_await pickJsonFile();
        if (!self || !isMounted() || !bytes) {
            co_return;
        }
        if (bytes->isEmpty()) {
            showMessage(UiI18n::tr(QStringLiteral("common.read.document")));
            co_return;
        }
        std::unique_ptr<PersonalChapterFileService> service =
            m_importEnvironment.fileService ? m_importEnvironment.fileService()
                                            : std::make_unique<PersonalChapterFileService>();
        const std::vector<PersonalChapter> chapters = co_await service->decodeChapterContent(
            QString::fromUtf8(*bytes), PersonalVocabularyJsonType::section);
        if (!self || !isMounted()) {
            co_return;
        }
        // The words of all chapters and sections in the file are joined in file order; their
        // grouping isn't kept.
        std::vector<PersonalWord> words;
        for (const PersonalChapter& chapter : chapters) {
            for (const PersonalTest& section : chapter.chapterData) {
                words.insert(words.end(), section.wordsData.begin(), section.wordsData.end());
            }
        }
        // Counted before the list is moved into the append.
        const int read = static_cast<int>(words.size());
        const bool added = co_await appendImportedWords(std::move(words));
        if (!self || !isMounted() || !added || isDisposed()) {
            co_return;
        }
        showMessage(UiI18n::tr(QStringLiteral("json.imported.successfully.totalValueWords"),
                               {QString::number(read)}),
                    kSuccess);
    } catch (const PersonalChapterFileException& error) {
        // This exception brings its own text for the user. Other errors are wrapped in the general
        // import message.
        if (self && isMounted()) {
            showMessage(error.message(), kError);
        }
    } catch (...) {
        if (self && isMounted()) {
            showMessage(UiI18n::tr(QStringLiteral("import.json.failed"),
                                   {UiI18nArg(std::current_exception())}),
                        kError);
        }
    }
}

QString PersonalVocabularyEditorImportController::currentSectionName() const {
    // A name given during the import is held here and goes before the name of the stored section.
    if (m_sectionName) {
        return *m_sectionName;
    }
    const PersonalTest* current = test();
    return current ? current->name : QString();
}

// The size as a usable number, or nothing. " 20 " gives 20, while "0", "-2" and "abc" give no
// value, so callers never have to handle a size below 1.
std::optional<int> PersonalVocabularyEditorImportController::sectionSize() const {
    bool ok = false;
    const int size = jsTrim(m_sectionSizeText).toInt(&ok);
    if (!ok || size < 1) {
        return std::nullopt;
    }
    return size;
}

// True if the words can't be saved in their present grouping: no valid size, no sections yet, or a
// section that is too large. Blank rows and indexes outside the list don't count. With size 20, a
// section of 20 filled rows passes and one of 21 needs a split.
bool PersonalVocabularyEditorImportController::importNeedsSectionSplit() const {
    if (!isImportMode() || !hasWords()) {
        return false;
    }
    const std::optional<int> size = sectionSize();
    if (!size || m_importSections.empty()) {
        return true;
    }
    const int rows = static_cast<int>(m_words.size());
    return std::any_of(
        m_importSections.begin(), m_importSections.end(),
        [&](const BatchImportSectionDraft& section) {
            const auto held = std::count_if(
                section.wordIndexes.begin(), section.wordIndexes.end(), [&](int row) {
                    return row >= 0 && row < rows &&
                           !jsTrim(m_words[static_cast<size_t>(row)].word).isEmpty();
                });
            return held > *size;
        });
}

// Works out the grouping for the given size and changes nothing itself, so callers can compare it
// with the present one first. Blank rows are left out, and only a section import lends its section
// name as the fallback.
std::vector<BatchImportSectionDraft> PersonalVocabularyEditorImportController::
    regroupedImportSections(int size) const {
    std::vector<int> withText;
    for (int row = 0; row < static_cast<int>(m_words.size()); ++row) {
        if (!jsTrim(m_words[static_cast<size_t>(row)].word).isEmpty()) {
            withText.push_back(row);
        }
    }
    const QString fallback = isChapterImportMode() ? QString() : currentSectionName();
    return splitImportSectionsByOriginalBoundary(fallback, isChapterImportMode(), m_importSections,
                                                 size, withText);
}

QCoro::Task<> PersonalVocabularyEditorImportController::splitChapterWords() {
    const std::optional<int> size = sectionSize();
    if (!size) {
        showMessage(UiI18n::tr(QStringLiteral("common.number.words.mustGreater0")));
        co_return;
    }
    if (!hasWords()) {
        showMessage(UiI18n::tr(QStringLiteral("common.enter.word.first")));
        co_return;
    }
    std::vector<BatchImportSectionDraft> regrouped = regroupedImportSections(*size);
    // An unchanged grouping ends here, so pressing split again neither marks the editor as changed
    // nor writes the draft.
    if (sameImportSections(regrouped, m_importSections)) {
        co_return;
    }
    setImportSections(std::move(regrouped));
    markUnsavedChanges();
    notify();
    co_await saveImportDraftNow();
}

// Applies the size once more before saving, in case it or the words changed after the last split.
// It doesn't mark, notify or write the draft. An empty section list is left as it is, and
// saveImportedChapter then asks for a split.
void PersonalVocabularyEditorImportController::ensureImportSectionsSplitForSave() {
    const std::optional<int> size = sectionSize();
    if (!isImportMode() || m_importSections.empty() || !size) {
        return;
    }
    std::vector<BatchImportSectionDraft> regrouped = regroupedImportSections(*size);
    if (!sameImportSections(regrouped, m_importSections)) {
        setImportSections(std::move(regrouped));
    }
}

bool PersonalVocabularyEditorImportController::sameImportSections(
    const std::vector<BatchImportSectionDraft>& a, const std::vector<BatchImportSectionDraft>& b) {
    return a == b;
}

// Gives true only when the section was really removed. While audio is being generated for all
// words, no dialog is opened.
QCoro::Task<bool> PersonalVocabularyEditorImportController::confirmRemoveImportSectionAt(
    int sectionIndex) {
    if (m_isGeneratingAllAudio || sectionIndex < 0 ||
        sectionIndex >= static_cast<int>(m_importSections.size())) {
        co_return false;
    }
    QPointer<PersonalVocabularyEditorImportController> self(this);
    const bool confirmed = co_await confirmDialog(QStringLiteral("personalVocabulary.delete.section.title"),
                                                  QStringLiteral("common.delete.section.draftWarning"),
                                                  QStringLiteral("common.delete"));
    // Removal is the last condition, so it runs only after a yes in an editor that still exists.
    // Its own result is tested because the list may have changed while the dialog was open.
    if (!self || isDisposed() || !confirmed || !removeImportSectionAt(sectionIndex)) {
        co_return false;
    }
    co_await saveImportDraftNow();
    co_return true;
}

// Outside import mode the new name goes straight to the stored section. In import mode it is held
// in m_sectionName and travels with the draft until the import is saved.
QCoro::Task<> PersonalVocabularyEditorImportController::showRenameSectionDialog() {
    if (!test() || !m_importEnvironment.renameSection) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorImportController> self(this);
    std::optional<QString> name;
    try {
        name = co_await m_importEnvironment.renameSection(currentSectionName());
    } catch (...) {
        logEditorFailure("rename dialog");
        name.reset();
    }
    // A blank name is treated like a cancelled dialog.
    if (!self || isDisposed() || !name || jsTrim(*name).isEmpty()) {
        co_return;
    }
    const QString trimmed = jsTrim(*name);
    if (!isImportMode()) {
        // This copy of the shared pointer keeps the manager alive for the whole rename, even if
        // the editor goes first.
        std::shared_ptr<PersonalWordManager> manager = m_arguments.manager;
        try {
            co_await manager->renameTest(m_arguments.chapterIndex, m_arguments.testIndex, trimmed);
        } catch (...) {
            if (self) {
                showFailure(std::current_exception());
            }
        }
    } else {
        m_sectionName = trimmed;
        markUnsavedChanges();
    }
    if (self && !isDisposed()) {
        notify();
    }
}

// Picks a section's words by row index, in the section's order, and skips blank rows and indexes
// outside the list. importNeedsSectionSplit counts by the same rule.
std::vector<PersonalWord> PersonalVocabularyEditorImportController::wordsOfImportSection(
    const BatchImportSectionDraft& section) const {
    const int rows = static_cast<int>(m_words.size());
    std::vector<PersonalWord> words;
    for (int row : section.wordIndexes) {
        if (row >= 0 && row < rows && !jsTrim(m_words[static_cast<size_t>(row)].word).isEmpty()) {
            words.push_back(m_words[static_cast<size_t>(row)]);
        }
    }
    return words;
}

std::vector<PersonalTest> PersonalVocabularyEditorImportController::buildTestsFromImportSections()
    const {
    std::vector<PersonalTest> tests;
    // The position counts skipped sections too. Of three unnamed sections with an empty second
    // one, the results are called "Test 1" and "Test 3".
    for (int position = 1; position <= static_cast<int>(m_importSections.size()); ++position) {
        const BatchImportSectionDraft& section = m_importSections[static_cast<size_t>(position - 1)];
        std::vector<PersonalWord> words = wordsOfImportSection(section);
        if (words.empty()) {
            continue;
        }
        const QString name = jsTrim(section.name);
        PersonalTest test(name.isEmpty() ? QStringLiteral("Test %1").arg(position) : name,
                          std::move(words));
        // Taken from the test itself, because `words` was moved into it above.
        test.wordsNumber = static_cast<int>(test.wordsData.size());
        test.correctRate = 0;
        test.dictionaryName = m_language.id();
        tests.push_back(std::move(test));
    }
    return tests;
}

// Checks for sections, a name and usable words in that order and tells the user the first thing
// that is missing. Then it adds the chapter, removes the draft and closes the page.
QCoro::Task<> PersonalVocabularyEditorImportController::saveImportedChapter() {
    if (m_importSections.empty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.please.click.splitConfirmSection")));
        co_return;
    }
    const QString name = jsTrim(m_importChapterName);
    if (name.isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.enter.chapter.name")));
        co_return;
    }
    std::vector<PersonalTest> sections = buildTestsFromImportSections();
    if (sections.empty()) {
        showMessage(UiI18n::tr(QStringLiteral("common.there.valid.wordSplitResult")));
        co_return;
    }
    // Summed before the sections are moved into the chapter.
    const int total = std::accumulate(
        sections.begin(), sections.end(), 0,
        [](int sum, const PersonalTest& section) { return sum + section.wordsNumber; });
    PersonalChapter chapter(std::move(sections), name);
    chapter.chapterWordsNumber = total;
    chapter.chapterCorrectRate = 0;
    QPointer<PersonalVocabularyEditorImportController> self(this);
    QPointer<PersonalWordManager> target = m_arguments.chapterImportManager;
    // Copied now, because it is called after two waits.
    std::function<void()> onVocabularyChanged = m_arguments.onVocabularyChanged;
    if (!target) {
        co_return;
    }
    std::vector<PersonalChapter> added;
    added.push_back(std::move(chapter));
    co_await target->addChapters(std::move(added));
    if (!self) {
        co_return;
    }
    // Comes after the chapter was added: if addChapters throws, this line isn't reached and the
    // draft remains.
    co_await completeImportDraft();
    if (self) {
        finishSave(onVocabularyChanged);
    }
}

void PersonalVocabularyEditorImportController::finishSave(
    const std::function<void()>& onVocabularyChanged) {
    // Done first, so that the callback and the closing find an editor without unsaved changes.
    markChangesSaved();
    if (onVocabularyChanged) {
        onVocabularyChanged();
    }
    // Tested after the callback, which may itself have led to the page being closed.
    if (!isDisposed() && isMounted()) {
        closePage(true);
    }
}

// Gives false when there is no manager or no target chapter, and true once the sections were
// added. An error from the manager goes on to the caller.
QCoro::Task<bool> PersonalVocabularyEditorImportController::saveImportedSections(
    std::vector<PersonalTest> sections) {
    QPointer<PersonalWordManager> target = m_arguments.sectionImportManager;
    if (!target || !m_arguments.targetChapterIndex) {
        co_return false;
    }
    co_await target->addTestsToChapter(*m_arguments.targetChapterIndex, std::move(sections));
    co_return true;
}

}  // namespace corvanta
