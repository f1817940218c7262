/*
 * Holds the editor's rows in memory and applies the learner's edits to them: words, voices, search
 * and import sections. Words and row ids sit in two parallel lists that must grow and shrink
 * together, while voices, text controllers and running-work flags hang on the id, so they survive
 * index shifts. A typical edit changes the rows, calls markUnsavedChanges and then notify, which
 * makes the view read again; typing in a field skips the notify. init must run before the rows are
 * used, and dispose ends the object's work. Coroutines check after a wait that the controller
 * still exists and is not disposed.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_editing_controller.h"

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_failure_log.h"

#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "viewmodels/personal_word_manager.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

#include "p_text_controller.h"

#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace corvanta {

namespace {

// An unknown id falls back to the first language, so callers get a usable value without a check.
// The list of languages must not be empty, because first() has no defined result on an empty list.
VocabularyLanguage languageWithId(const QString& id) {
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    for (const VocabularyLanguage& language : languages) {
        if (language.id() == id) {
            return language;
        }
    }
    return languages.first();
}

// Requires a language with at least one speaker; an empty speaker list would break first().
const VocabularySpeaker& firstSpeakerOf(const VocabularyLanguage& language) {
    return language.speakers().first();
}

}  // namespace

// The initialisers follow the order of the members in the header: m_speaker reads m_language, so
// m_language has to stay declared before it. These languages and voices are only starting values;
// init replaces the language and voice once the section's rows can be examined.
PersonalVocabularyEditorWordEditingController::PersonalVocabularyEditorWordEditingController(
    PersonalVocabularyEditorArguments arguments, QObject* parent)
    : QObject(parent),
      m_arguments(std::move(arguments)),
      m_language(vocabularyLanguages().first()),
      m_speaker(firstSpeakerOf(m_language)),
      m_translationTargetLanguage(languageWithId(QStringLiteral("chinese"))) {}

// Defined here and not in the header because the header only forward-declares PTextController, and
// destroying the unique_ptr values in m_textControllers needs the complete type.
PersonalVocabularyEditorWordEditingController::~PersonalVocabularyEditorWordEditingController() =
    default;

// Looks the section up again on each call instead of caching it, so a chapter or section that has
// gone gives null and not a stale pointer. The result is not owned and points into chapter data
// that may change; use it at once and do not keep it across a co_await.
const PersonalTest* PersonalVocabularyEditorWordEditingController::test() const {
    if (!m_arguments.manager) {
        return nullptr;
    }
    const std::vector<PersonalChapter>& chapters = m_arguments.manager->chapters();
    if (m_arguments.chapterIndex < 0 ||
        m_arguments.chapterIndex >= static_cast<int>(chapters.size())) {
        return nullptr;
    }
    const PersonalChapter& chapter = chapters[static_cast<size_t>(m_arguments.chapterIndex)];
    if (m_arguments.testIndex < 0 ||
        m_arguments.testIndex >= static_cast<int>(chapter.chapterData.size())) {
        return nullptr;
    }
    return &chapter.chapterData[static_cast<size_t>(m_arguments.testIndex)];
}

// Tries the strongest evidence first: the audio sources of the rows, then the section's dictionary
// name, and last the first known language. Without a section, as when the manager is null, it goes
// straight to that last choice.
VocabularyLanguage PersonalVocabularyEditorWordEditingController::initialLanguage() const {
    const PersonalTest* section = test();
    if (!section) {
        return vocabularyLanguages().first();
    }
    QStringList sources;
    for (const PersonalWord& word : section->wordsData) {
        sources << word.audioSrc;
    }
    if (const auto recognised = vocabularyLanguageForAudioSources(sources)) {
        return *recognised;
    }
    if (const auto named =
            vocabularyLanguageForIdentifier(section->dictionaryName.value_or(QString()))) {
        return *named;
    }
    return vocabularyLanguages().first();
}

// The order matters: the language comes first because the voices are chosen from it, then the
// rows, then the voice of each row, and last the selection, which is read back from those rows.
// Loading neither marks unsaved changes nor notifies.
void PersonalVocabularyEditorWordEditingController::init() {
    Q_ASSERT(!m_initialized);
    m_initialized = true;
    if (m_arguments.manager) {
        const std::vector<PersonalChapter>& chapters = m_arguments.manager->chapters();
        if (m_arguments.chapterIndex >= 0 &&
            m_arguments.chapterIndex < static_cast<int>(chapters.size())) {
            m_importChapterName =
                chapters[static_cast<size_t>(m_arguments.chapterIndex)].chapterName;
        }
    }
    m_language = initialLanguage();
    m_speaker = firstSpeakerOf(m_language);
    m_words.clear();
    m_rowIds.clear();
    if (const PersonalTest* section = test()) {
        for (const PersonalWord& word : section->wordsData) {
            m_words.push_back(word);
            // Ids come from a counter that only rises, so the id of a removed row is not given out
            // again.
            m_rowIds.push_back(nextRowId());
        }
    }
    initializeSpeakerAssignments();
    m_selectedSpeakers = speakersUsedByWords();
    // first() has an element even for a section without rows, because speakersUsedByWords then
    // returns the current m_speaker.
    m_speaker = m_selectedSpeakers.first();
}

// Rows whose word is only white space do not count, even when they carry a translation or a
// phonetic.
bool PersonalVocabularyEditorWordEditingController::hasWords() const {
    return std::any_of(m_words.begin(), m_words.end(),
                       [](const PersonalWord& word) { return !jsTrim(word.word).isEmpty(); });
}

// Work that waits should keep the row id and ask for the index afterwards, since an index can
// shift meanwhile. No value means that the row has been removed.
std::optional<int> PersonalVocabularyEditorWordEditingController::indexForRowId(RowId rowId) const {
    const auto found = std::find(m_rowIds.begin(), m_rowIds.end(), rowId);
    if (found == m_rowIds.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - m_rowIds.begin());
}

// Rebuilds the whole voice map from the audio sources. A row with blank audio takes the fallback;
// a row whose audio is not recognised takes the language's first speaker instead. For example,
// with fallback B, rows with audio of voice A, no audio and unrecognised audio get A, B and the
// first speaker.
void PersonalVocabularyEditorWordEditingController::initializeSpeakerAssignments(
    std::optional<VocabularySpeaker> fallbackSpeaker) {
    m_speakerByRowId.clear();
    if (!fallbackSpeaker) {
        QStringList sources;
        for (const PersonalWord& word : m_words) {
            sources << word.audioSrc;
        }
        fallbackSpeaker = vocabularySpeakerForAudioSources(sources);
    }
    const VocabularySpeaker fallback = fallbackSpeaker.value_or(firstSpeakerOf(m_language));
    // Stops at the shorter list, so a word without an id is skipped and not read out of bounds.
    const size_t rows = std::min(m_words.size(), m_rowIds.size());
    for (size_t i = 0; i < rows; ++i) {
        const QString& source = m_words[i].audioSrc;
        const VocabularySpeaker own =
            vocabularySpeakerForAudioSource(source).value_or(firstSpeakerOf(m_language));
        m_speakerByRowId.insert_or_assign(m_rowIds[i], jsTrim(source).isEmpty() ? fallback : own);
    }
}

// Not const because a row without a voice gets one stored on first read, which keeps later reads
// the same. An index out of range returns the language's first speaker and stores nothing.
VocabularySpeaker PersonalVocabularyEditorWordEditingController::speakerForRow(int index) {
    if (index < 0 || index >= static_cast<int>(m_words.size()) ||
        index >= static_cast<int>(m_rowIds.size())) {
        return firstSpeakerOf(m_language);
    }
    const RowId rowId = m_rowIds[static_cast<size_t>(index)];
    auto found = m_speakerByRowId.find(rowId);
    if (found == m_speakerByRowId.end()) {
        found = m_speakerByRowId
                    .emplace(rowId, vocabularySpeakerForEditingWord(
                                        m_words[static_cast<size_t>(index)].audioSrc, m_language))
                    .first;
    }
    return found->second;
}

// Lists voices in order of first use without repeats: rows voiced A, B, A give A, B. The result is
// never empty, which lets init call first() on it. Reading through speakerForRow may also store
// missing assignments.
QList<VocabularySpeaker> PersonalVocabularyEditorWordEditingController::speakersUsedByWords() {
    QList<VocabularySpeaker> used;
    for (int i = 0; i < static_cast<int>(m_words.size()); ++i) {
        const VocabularySpeaker speaker = speakerForRow(i);
        if (!used.contains(speaker)) {
            used << speaker;
        }
    }
    return used.isEmpty() ? QList<VocabularySpeaker>{m_speaker} : used;
}

QString PersonalVocabularyEditorWordEditingController::speakerSummary() const {
    if (m_selectedSpeakers.isEmpty()) {
        return m_speaker.label();
    }
    // One or two voices are named in full; from three on, the text gets the first label and the
    // total count, so A, B and C pass A and 3.
    if (m_selectedSpeakers.size() <= 2) {
        QStringList labels;
        for (const VocabularySpeaker& speaker : m_selectedSpeakers) {
            labels << speaker.label();
        }
        return labels.join(QChar(0x3001));
    }
    return UiI18n::tr(
        QStringLiteral("common.value.wait.valueSpecies"),
        {m_selectedSpeakers.first().label(), QString::number(m_selectedSpeakers.size())});
}

void PersonalVocabularyEditorWordEditingController::setSpeakerForRow(
    int index, const VocabularySpeaker& speaker) {
    if (index < 0 || index >= static_cast<int>(m_words.size()) ||
        index >= static_cast<int>(m_rowIds.size())) {
        return;
    }
    // Choosing the voice the row already has returns early, so its audio is kept and nothing is
    // marked as changed.
    if (speakerForRow(index) == speaker) {
        return;
    }
    m_speakerByRowId.insert_or_assign(m_rowIds[static_cast<size_t>(index)], speaker);
    if (!m_words[static_cast<size_t>(index)].audioSrc.isEmpty()) {
        // Audio of the old voice no longer fits the row.
        writeRowAudio(index, QString());
    }
    markUnsavedChanges();
    notify();
}

bool PersonalVocabularyEditorWordEditingController::setSpeakerSelected(
    const VocabularySpeaker& speaker, bool selected) {
    const bool isSelected = m_selectedSpeakers.contains(speaker);
    // The last selected voice cannot be switched off, since the random choice for rows needs at
    // least one. Returning true tells the caller that it is still selected. With A and B selected,
    // switching off A leaves B and returns false; switching off B after that changes nothing and
    // returns true.
    if (!selected && isSelected && m_selectedSpeakers.size() == 1) {
        return true;
    }
    if (selected && !isSelected) {
        m_selectedSpeakers << speaker;
    } else if (!selected) {
        m_selectedSpeakers.removeAll(speaker);
    }
    if (!m_selectedSpeakers.isEmpty()) {
        // m_speaker follows the head of the selection, so removing the first voice moves it to the
        // next one.
        m_speaker = m_selectedSpeakers.first();
    }
    applySpeakersToAllWords();
    markUnsavedChanges();
    notify();
    return m_selectedSpeakers.contains(speaker);
}

// Languages are compared by id, so choosing the current one again keeps the voices and audio.
// Otherwise the selection shrinks to the new language's first speaker.
void PersonalVocabularyEditorWordEditingController::changeLanguage(
    const VocabularyLanguage& language) {
    if (language.id() == m_language.id()) {
        return;
    }
    m_language = language;
    markUnsavedChanges();
    // The selection must be replaced before applySpeakersToAllWords runs, because that call draws
    // the rows' voices from it; the other way round, rows would get voices of the old language.
    m_selectedSpeakers = {firstSpeakerOf(language)};
    m_speaker = m_selectedSpeakers.first();
    applySpeakersToAllWords();
    notify();
}

void PersonalVocabularyEditorWordEditingController::setWordSearchQuery(const QString& text) {
    m_wordSearchQuery = text;
    notify();
}

void PersonalVocabularyEditorWordEditingController::clearWordSearchQuery() {
    m_wordSearchQuery.clear();
    notify();
}

// Matches without regard to case or surrounding white space, and a blank query lets all rows
// through. The number in each pair is the index in m_words, not the position in the result: if
// only rows 1 and 4 match, the pairs carry 1 and 4, and edits must use those.
std::vector<std::pair<int, PersonalWord>>
PersonalVocabularyEditorWordEditingController::visibleWords() const {
    const QString query = jsToLowerCase(jsTrim(m_wordSearchQuery));
    std::vector<std::pair<int, PersonalWord>> out;
    for (int i = 0; i < static_cast<int>(m_words.size()); ++i) {
        const PersonalWord& word = m_words[static_cast<size_t>(i)];
        bool shown = query.isEmpty();
        if (!shown) {
            // The row's voice as the view shows it; a row not yet assigned reads as its audio's.
            const RowId rowId =
                i < static_cast<int>(m_rowIds.size()) ? m_rowIds[static_cast<size_t>(i)] : -1;
            const auto assigned = m_speakerByRowId.find(rowId);
            const VocabularySpeaker voice =
                assigned != m_speakerByRowId.end()
                    ? assigned->second
                    : vocabularySpeakerForEditingWord(word.audioSrc, m_language);
            for (const QString& text :
                 {word.word, word.trans, word.phonetic, voice.name(), voice.label()}) {
                if (jsToLowerCase(text).contains(query)) {
                    shown = true;
                    break;
                }
            }
        }
        if (shown) {
            out.emplace_back(i, word);
        }
    }
    return out;
}

// Keeps one controller per field and row id, owned by m_textControllers. The returned pointer
// stays valid until releaseRowState drops the row or dispose clears the maps, so the view must not
// use it after that.
tessera::PTextController* PersonalVocabularyEditorWordEditingController::textControllerForRow(
    RowField field, RowId rowId, const QString& text) {
    auto& controllers = m_textControllers[static_cast<int>(field)];
    auto found = controllers.find(rowId);
    if (found == controllers.end()) {
        auto controller = std::make_unique<tessera::PTextController>(text);
        tessera::PTextController* raw = controller.get();
        // A keystroke writes the row's field in place: no notification, so the list keeps its
        // delegates and the field its focus.
        connect(raw, &tessera::PTextController::textChanged, this, [this, field, rowId, raw] {
            // The index is looked up on each change, as rows before this one may have gone since
            // the controller was made.
            const std::optional<int> index = indexForRowId(rowId);
            if (!index || m_isDisposed) {
                return;
            }
            PersonalWord& word = m_words[static_cast<size_t>(*index)];
            QString& target = field == RowField::Word          ? word.word
                              : field == RowField::Translation ? word.trans
                                                               : word.phonetic;
            if (target != raw->text()) {
                // markUnsavedChanges is virtual and runs while word and target refer into m_words.
                // An override that added or removed rows here would leave both references
                // dangling.
                markUnsavedChanges();
                // Stored before writeRowAudio, which copies the whole word with new audio and so
                // has to see the new text.
                target = raw->text();
                if (field == RowField::Word && !word.audioSrc.isEmpty()) {
                    // The audio spoke the old word.
                    writeRowAudio(*index, QString());
                }
            }
        });
        found = controllers.emplace(rowId, std::move(controller)).first;
    } else if (found->second->text() != text) {
        // The model's text wins over the field's. When the caller passes the row's current text, a
        // textChanged from this finds the row already equal and marks nothing.
        found->second->replaceText(text);
    }
    return found->second.get();
}

tessera::PTextController* PersonalVocabularyEditorWordEditingController::wordTextControllerForRow(
    RowId rowId, const QString& text) {
    return textControllerForRow(RowField::Word, rowId, text);
}

tessera::PTextController*
PersonalVocabularyEditorWordEditingController::translationTextControllerForRow(
    RowId rowId, const QString& text) {
    return textControllerForRow(RowField::Translation, rowId, text);
}

tessera::PTextController*
PersonalVocabularyEditorWordEditingController::phoneticTextControllerForRow(RowId rowId,
                                                                            const QString& text) {
    return textControllerForRow(RowField::Phonetic, rowId, text);
}

// Does nothing without import sections, where rows belong to no draft section. The index must be
// that of a row already added.
void PersonalVocabularyEditorWordEditingController::appendWordToLastSection(int index) {
    if (m_importSections.empty()) {
        return;
    }
    BatchImportSectionDraft last = m_importSections.back();
    last.wordIndexes.push_back(index);
    m_importSections.back() = std::move(last);
}

// Refused while audio is generated for all rows, so the batch does not see the rows grow.
QCoro::Task<> PersonalVocabularyEditorWordEditingController::addEmptyWordAndFocus() {
    if (m_isGeneratingAllAudio) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordEditingController> self(this);
    const VocabularySpeaker speaker = randomSelectedSpeaker();
    const RowId rowId = nextRowId();
    // A blank row could be hidden by the running search, and the focus request would then have no
    // visible field to reach.
    if (!m_wordSearchQuery.isEmpty()) {
        m_wordSearchQuery.clear();
    }
    m_words.emplace_back();
    // At this point m_words is one entry longer than m_rowIds, so an override of
    // markUnsavedChanges cannot rely on equal lengths.
    markUnsavedChanges();
    m_rowIds.push_back(rowId);
    m_speakerByRowId.insert_or_assign(rowId, speaker);
    // The new row is the last one: with three rows before, its index is 3. The section has to list
    // it before notify, so the view reads rows and sections that agree.
    appendWordToLastSection(static_cast<int>(m_words.size()) - 1);
    notify();
    // After the list has laid the new row out.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // self is tested first because m_isDisposed can be read only while the object still exists.
    if (!self || m_isDisposed) {
        co_return;
    }
    Q_EMIT focusRowRequested(rowId);
}

QCoro::Task<> PersonalVocabularyEditorWordEditingController::confirmRemoveWordAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_words.size())) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordEditingController> self(this);
    const QString title = QStringLiteral("common.delete.word");
    const QString message = QStringLiteral("common.remove.word.afterDeleteConfirmation");
    const QString confirmLabel = QStringLiteral("common.delete");
    const bool confirmed = co_await confirmDialog(title, message, confirmLabel);
    // The controller may be destroyed while the dialog is open, so self is tested before any
    // member is read.
    if (!self || m_isDisposed || !confirmed) {
        co_return;
    }
    removeWordAt(index);
}

QCoro::Task<bool> PersonalVocabularyEditorWordEditingController::confirmDialog(
    QString title, QString message, QString confirmLabel) {
    try {
        // Chosen before any await: this compiler runs a co_await in an untaken branch of ?:,
        // which called the empty hook and never showed the shared dialog.
        QCoro::Task<bool> asking =
            m_dialogs.confirm ? m_dialogs.confirm(title, message, confirmLabel)
                              : showAppConfirm(m_view, AppDialogText(title), AppDialogText(message),
                                               confirmLabel);
        co_return co_await std::move(asking);
    } catch (...) {
        // The exception stops here, so a caller sees a plain refusal and a failed dialog never
        // leads to a deletion.
        logEditorFailure("confirm dialog");
        co_return false;
    }
}

// Raises the row's write count even when the new source equals the old one. An operation that
// remembered count 2 and later finds 3 knows that another write came between, which comparing the
// text alone could miss.
void PersonalVocabularyEditorWordEditingController::writeRowAudio(int index,
                                                                  const QString& audioSource) {
    if (index < 0 || index >= static_cast<int>(m_words.size())) {
        return;
    }
    PersonalWord& word = m_words[static_cast<size_t>(index)];
    word = word.copyWith({.audioSrc = audioSource});
    if (index < static_cast<int>(m_rowIds.size())) {
        ++m_audioWritesByRowId[m_rowIds[static_cast<size_t>(index)]];
    }
}

// Drops what is stored under the row's id; ids without an entry are harmless. It destroys the
// row's text controllers and leaves m_words, m_rowIds and m_playingRowId to the caller.
void PersonalVocabularyEditorWordEditingController::releaseRowState(RowId rowId) {
    m_speakerByRowId.erase(rowId);
    m_audioWritesByRowId.erase(rowId);
    m_translatingRowIds.erase(rowId);
    m_generatingAudioRowIds.erase(rowId);
    for (auto& controllers : m_textControllers) {
        controllers.erase(rowId);
    }
}

// Removes the word, its id and its per-row state, then renumbers the import sections, which refer
// to rows by index.
void PersonalVocabularyEditorWordEditingController::removeWordAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_words.size())) {
        return;
    }
    m_words.erase(m_words.begin() + index);
    markUnsavedChanges();
    if (index < static_cast<int>(m_rowIds.size())) {
        // The id is copied before the erase, since afterwards this position holds the next row's
        // id or nothing.
        const RowId rowId = m_rowIds[static_cast<size_t>(index)];
        m_rowIds.erase(m_rowIds.begin() + index);
        releaseRowState(rowId);
    }
    std::vector<BatchImportSectionDraft> remapped;
    for (const BatchImportSectionDraft& section : m_importSections) {
        BatchImportSectionDraft copy{section.name, {}, section.sourceSectionKey};
        for (int row : section.wordIndexes) {
            // Rows before the removed one keep their index, later ones move down by one, and the
            // removed one drops out. Removing row 2 turns a section of rows 0, 2, 3 into 0, 2. A
            // section left without rows stays in the list.
            if (row < index) {
                copy.wordIndexes.push_back(row);
            } else if (row > index) {
                copy.wordIndexes.push_back(row - 1);
            }
        }
        remapped.push_back(std::move(copy));
    }
    m_importSections = std::move(remapped);
    notify();
}

// Removes the section together with its rows. The new lists are built completely from the old
// indexes and swapped in at the end, so no step mixes old and new numbering.
bool PersonalVocabularyEditorWordEditingController::removeImportSectionAt(int sectionIndex) {
    if (m_isGeneratingAllAudio || sectionIndex < 0 ||
        sectionIndex >= static_cast<int>(m_importSections.size())) {
        return false;
    }
    const int rows = static_cast<int>(std::min(m_words.size(), m_rowIds.size()));
    // A set, so a row listed twice in the section is removed and released once; indexes outside
    // m_words are ignored.
    std::set<int> removed;
    for (int row : m_importSections[static_cast<size_t>(sectionIndex)].wordIndexes) {
        if (row >= 0 && row < static_cast<int>(m_words.size())) {
            removed.insert(row);
        }
    }
    std::vector<PersonalWord> keptWords;
    std::vector<RowId> keptIds;
    std::map<int, int> newIndexOf;
    for (int row = 0; row < rows; ++row) {
        if (removed.count(row) > 0) {
            continue;
        }
        // The new index is the number of rows kept so far. With five rows and 1 and 3 removed,
        // rows 0, 2 and 4 become 0, 1 and 2.
        newIndexOf.emplace(row, static_cast<int>(keptWords.size()));
        keptWords.push_back(m_words[static_cast<size_t>(row)]);
        keptIds.push_back(m_rowIds[static_cast<size_t>(row)]);
    }
    bool playingRemoved = false;
    for (int row : removed) {
        if (row >= rows) {
            continue;
        }
        // Still reads the old m_rowIds, so this loop must stay ahead of the swap below.
        const RowId rowId = m_rowIds[static_cast<size_t>(row)];
        playingRemoved = playingRemoved || m_playingRowId == rowId;
        releaseRowState(rowId);
    }
    if (playingRemoved) {
        m_playingRowId.reset();
        // The id moves on before the player stops, so a playback request that remembered the old
        // id can tell it is no longer current.
        ++m_playbackRequestId;
        stopPlayer();
    }
    std::vector<BatchImportSectionDraft> sections;
    for (int i = 0; i < static_cast<int>(m_importSections.size()); ++i) {
        if (i == sectionIndex) {
            continue;
        }
        const BatchImportSectionDraft& section = m_importSections[static_cast<size_t>(i)];
        BatchImportSectionDraft copy{section.name, {}, section.sourceSectionKey};
        for (int row : section.wordIndexes) {
            // A row that also belonged to the removed section has no entry in the map and drops
            // out of this section too.
            const auto mapped = newIndexOf.find(row);
            if (mapped != newIndexOf.end()) {
                copy.wordIndexes.push_back(mapped->second);
            }
        }
        sections.push_back(std::move(copy));
    }
    m_words = std::move(keptWords);
    m_rowIds = std::move(keptIds);
    m_importSections = std::move(sections);
    markUnsavedChanges();
    notify();
    return true;
}

void PersonalVocabularyEditorWordEditingController::setImportSectionName(int sectionIndex,
                                                                         const QString& name) {
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(m_importSections.size()) ||
        m_importSections[static_cast<size_t>(sectionIndex)].name == name) {
        return;
    }
    m_importSections[static_cast<size_t>(sectionIndex)].name = name;
    markUnsavedChanges();
}

// Signals only on the step from saved to unsaved, so typing many characters emits once. After
// dispose it does nothing.
void PersonalVocabularyEditorWordEditingController::markUnsavedChanges() {
    if (m_isDisposed || m_unsavedChanges) {
        return;
    }
    m_unsavedChanges = true;
    Q_EMIT unsavedChangesChanged();
}

// The counterpart of markUnsavedChanges: it signals only if there were unsaved changes, and the
// next edit can then signal again.
void PersonalVocabularyEditorWordEditingController::markChangesSaved() {
    if (m_isDisposed || !m_unsavedChanges) {
        return;
    }
    m_unsavedChanges = false;
    Q_EMIT unsavedChangesChanged();
}

// Nothing is waited for. Raising both counters lets running work see that it is outdated when it
// resumes, and clearing the flags frees the rows at once.
void PersonalVocabularyEditorWordEditingController::cancelPageOperations() {
    ++m_pageOperationGeneration;
    ++m_playbackRequestId;
    // Read before the flags are cleared; afterwards it would always be false and the view would
    // not be told that the work has ended.
    const bool wasRunning = m_isGeneratingAllAudio || !m_translatingRowIds.empty() ||
                            !m_generatingAudioRowIds.empty() || m_playingRowId.has_value();
    m_isGeneratingAllAudio = false;
    m_translatingRowIds.clear();
    m_generatingAudioRowIds.clear();
    m_playingRowId.reset();
    stopPlayer();
    if (wasRunning && !m_isDisposed) {
        notify();
    }
}

// A blank message is replaced by a general translated text, so the learner never gets an empty
// box. Other text is only trimmed, not translated here.
QString PersonalVocabularyEditorWordEditingController::displayMessage(
    const QString& message) const {
    const QString trimmed = jsTrim(message);
    return trimmed.isEmpty()
               ? UiI18n::tr(QStringLiteral("operation.completed.check.inputReExamination"))
               : trimmed;
}

// A negative type, the default, means a warning. Any other number is cast directly, so it must be
// a value of AppInfoMessageType.
void PersonalVocabularyEditorWordEditingController::showMessage(const QString& message, int type) {
    if (m_isDisposed) {
        return;
    }
    AppInfoMessage::show(displayMessage(message), type < 0 ? AppInfoMessageType::warn
                                                           : static_cast<AppInfoMessageType>(type));
}

// A call made while a message is open returns at once and its text is dropped, not queued. The
// message is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<> PersonalVocabularyEditorWordEditingController::showBlockingMessage(QString message) {
    if (m_isDisposed || m_isBlockingMessageVisible) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordEditingController> self(this);
    m_isBlockingMessageVisible = true;
    const QString title = QStringLiteral("common.tip");
    try {
        if (m_dialogs.blockingMessage) {
            co_await m_dialogs.blockingMessage(title, displayMessage(message));
        } else {
            co_await showAppConfirm(m_view, AppDialogText(title),
                                    AppDialogText(displayMessage(message)),
                                    QStringLiteral("common.confirm"), QString());
        }
    } catch (...) {
        // The dialog is gone either way.
        logEditorFailure("message dialog");
    }
    // Reached after a failure too, so one broken dialog does not block later messages. The flag is
    // written only if the controller survived the wait.
    if (self) {
        m_isBlockingMessageVisible = false;
    }
}

// May be called more than once; only the first call acts. It emits nothing and leaves words and
// row ids readable, but the text controllers are destroyed, so the view has to let go of them
// first.
void PersonalVocabularyEditorWordEditingController::dispose() {
    if (m_isDisposed) {
        return;
    }
    // Set before the rest, so code that checks the flag already stops while the state is being
    // cleared.
    m_isDisposed = true;
    ++m_pageOperationGeneration;
    m_speakerByRowId.clear();
    ++m_playbackRequestId;
    for (auto& controllers : m_textControllers) {
        controllers.clear();
    }
}

}  // namespace corvanta
