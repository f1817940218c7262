#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_processing_controller.h"

#include "l10n/uii18n.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

#include <QRandomGenerator>

namespace corvanta {

PersonalVocabularyEditorWordProcessingController::PersonalVocabularyEditorWordProcessingController(
    PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api,
    QObject* parent)
    : PersonalVocabularyEditorWordEditingController(std::move(arguments), parent),
      m_vocabularyApi(api ? std::move(api) : std::make_shared<PersonalVocabularyApi>()),
      m_random(QRandomGenerator::global()->generate()) {}

VocabularySpeaker PersonalVocabularyEditorWordProcessingController::randomSelectedSpeaker() {
    if (m_selectedSpeakers.isEmpty()) {
        return m_speaker;
    }
    std::uniform_int_distribution<qsizetype> pick(0, m_selectedSpeakers.size() - 1);
    return m_selectedSpeakers[pick(m_random)];
}

void PersonalVocabularyEditorWordProcessingController::applySpeakersToAllWords() {
    const QList<VocabularySpeaker> pool =
        m_selectedSpeakers.isEmpty() ? QList<VocabularySpeaker>{m_speaker} : m_selectedSpeakers;
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        m_speakerByRowId.insert_or_assign(m_rowIds[static_cast<size_t>(i)], pool[pick(m_random)]);
        // Audio of the old voice no longer fits: every row is voiced again.
        writeRowAudio(i, QString());
    }
}

int PersonalVocabularyEditorWordProcessingController::completedAudioCount() const {
    int count = 0;
    for (const PersonalWord& word : m_words) {
        if (!jsTrim(word.word).isEmpty() && !jsTrim(word.audioSrc).isEmpty()) {
            ++count;
        }
    }
    return count;
}

void PersonalVocabularyEditorWordProcessingController::refreshAudioProgress() {
    m_audioGenerationCompleted = completedAudioCount();
    notify();
}

VocabularySpeaker PersonalVocabularyEditorWordProcessingController::speakerForWord(
    const PersonalWord& word) {
    for (int i = 0; i < static_cast<int>(m_words.size()); ++i) {
        if (&m_words[static_cast<size_t>(i)] == &word) {
            return speakerForRow(i);
        }
    }
    return vocabularySpeakerForEditingWord(word.audioSrc, m_language);
}

PersonalVocabularyEditorWordProcessingController::AudioSnapshot
PersonalVocabularyEditorWordProcessingController::audioSnapshotByRowId() const {
    AudioSnapshot snapshot;
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        const RowId rowId = m_rowIds[static_cast<size_t>(i)];
        const PersonalWord& word = m_words[static_cast<size_t>(i)];
        snapshot.emplace(
            rowId, AudioSnapshotEntry{word.audioSrc, jsTrim(word.word), audioWritesOf(rowId)});
    }
    return snapshot;
}

void PersonalVocabularyEditorWordProcessingController::restoreSnapshotAudio(
    const AudioSnapshot& snapshot, std::optional<RowId> except) {
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        const RowId rowId = m_rowIds[static_cast<size_t>(i)];
        const auto entry = snapshot.find(rowId);
        if (rowId == except || entry == snapshot.end()) {
            continue;  // rows added since the snapshot keep what they have
        }
        const PersonalWord& word = m_words[static_cast<size_t>(i)];
        // Only a row that still reads as it did and that no other operation wrote since: an
        // overlapping generation, a voice change or an edit keeps its own result.
        if (word.audioSrc != entry->second.audioSource &&
            jsTrim(word.word) == entry->second.trimmedWord &&
            audioWritesOf(rowId) == entry->second.audioWrites) {
            writeRowAudio(i, entry->second.audioSource);
        }
    }
}

bool PersonalVocabularyEditorWordProcessingController::writeGeneratedAudioForRow(
    const QString& audioSource, const AudioSnapshot& snapshot, const QString& voicedText,
    RowId rowId, const VocabularySpeaker& speaker) {
    const std::optional<int> index = indexForRowId(rowId);
    if (!index || jsTrim(m_words[static_cast<size_t>(*index)].word) != voicedText) {
        return false;
    }
    writeRowAudio(*index, audioSource);
    m_speakerByRowId.insert_or_assign(rowId, speaker);
    markUnsavedChanges();
    restoreSnapshotAudio(snapshot, rowId);
    notify();
    return true;
}

void PersonalVocabularyEditorWordProcessingController::showFailure(
    const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AppException& failure) {
        text = failure.userMessage();
    } catch (const std::exception& failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
    }
    showMessage(UiI18n::tr(QStringLiteral("login.operation.failed"), {text}),
                static_cast<int>(AppInfoMessageType::error));
}

QCoro::Task<> PersonalVocabularyEditorWordProcessingController::generateAudio(int index,
                                                                              RowId rowId) {
    const qint64 generation = m_pageOperationGeneration;
    if (isDisposed() || index < 0 || index >= static_cast<int>(m_words.size()) ||
        index >= static_cast<int>(m_rowIds.size()) ||
        m_rowIds[static_cast<size_t>(index)] != rowId) {
        co_return;
    }
    const QString text = jsTrim(m_words[static_cast<size_t>(index)].word);
    if (text.isEmpty()) {
        // Nothing to voice: the row stays as it is.
        showMessage(UiI18n::tr(QStringLiteral("vocabularyEditor.word.required")));
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    const AudioSnapshot snapshot = audioSnapshotByRowId();
    m_generatingAudioRowIds.insert(rowId);
    notify();
    const VocabularySpeaker speaker = speakerForWord(m_words[static_cast<size_t>(index)]);
    std::shared_ptr<PersonalVocabularyApi> api = m_vocabularyApi;
    std::exception_ptr failure;
    try {
        const QString source = co_await api->generateAudio(speaker, text);
        if (self && !isDisposed() && m_pageOperationGeneration == generation &&
            writeGeneratedAudioForRow(source, snapshot, text, rowId, speaker)) {
            refreshAudioProgress();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || isDisposed() || m_pageOperationGeneration != generation) {
        co_return;
    }
    if (failure) {
        showFailure(failure);
    }
    m_generatingAudioRowIds.erase(rowId);
    notify();
}

QCoro::Task<> PersonalVocabularyEditorWordProcessingController::translateWord(
    int index, RowId rowId, VocabularyLanguage source, VocabularyLanguage target) {
    const qint64 generation = m_pageOperationGeneration;
    if (isDisposed() || index < 0 || index >= static_cast<int>(m_words.size()) ||
        index >= static_cast<int>(m_rowIds.size()) ||
        m_rowIds[static_cast<size_t>(index)] != rowId) {
        co_return;
    }
    const QString text = jsTrim(m_words[static_cast<size_t>(index)].word);
    if (text.isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("vocabularyEditor.word.required")));
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    m_translatingRowIds.insert(rowId);
    notify();
    std::shared_ptr<PersonalVocabularyApi> api = m_vocabularyApi;
    std::exception_ptr failure;
    try {
        const QString translation = co_await api->translateWord(source, text, target);
        if (self && !isDisposed() && m_pageOperationGeneration == generation) {
            const std::optional<int> now = indexForRowId(rowId);
            if (now && jsTrim(m_words[static_cast<size_t>(*now)].word) == text &&
                m_words[static_cast<size_t>(*now)].trans != translation) {
                PersonalWord& word = m_words[static_cast<size_t>(*now)];
                word = word.copyWith({.trans = translation});
                markUnsavedChanges();
                notify();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || isDisposed() || m_pageOperationGeneration != generation) {
        co_return;
    }
    if (failure) {
        showFailure(failure);
    }
    m_translatingRowIds.erase(rowId);
    notify();
}

}  // namespace corvanta
