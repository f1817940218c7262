/*
 * Voices and translates the words of an editable vocabulary list and plays their audio. Each
 * request notes the row id, the trimmed text and the current m_pageOperationGeneration before it
 * suspends; when the answer comes, the row is looked up again by id and written only if its text
 * still matches. A bulk run sends one batch, applies partial answers as they arrive, then voices
 * the leftovers through the single-row path. Coroutines hold a QPointer to the controller and must
 * test it before touching members after a co_await. Playback is ordered by a request token, so the
 * newest request owns the playing mark.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_processing_controller.h"

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_failure_log.h"

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "services/audio/audio_playback_completion.h"
#include "services/audio/reliable_audio_service.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

#include <QRandomGenerator>

#include <algorithm>

namespace corvanta {

// A null api is replaced by a default one, so the coroutines below can copy and call
// m_vocabularyApi without testing it. The generator is seeded from Qt's global one; setRandomSeed
// replaces that seed when the voice picks must be repeatable.
PersonalVocabularyEditorWordProcessingController::PersonalVocabularyEditorWordProcessingController(
    PersonalVocabularyEditorArguments arguments, std::shared_ptr<PersonalVocabularyApi> api,
    QObject* parent)
    : PersonalVocabularyEditorWordEditingController(std::move(arguments), parent),
      m_vocabularyApi(api ? std::move(api) : std::make_shared<PersonalVocabularyApi>()),
      m_random(QRandomGenerator::global()->generate()) {}

// With no voices selected the answer is m_speaker. The early return also keeps the distribution
// valid, since an empty list would ask for the range 0 to -1.
VocabularySpeaker PersonalVocabularyEditorWordProcessingController::randomSelectedSpeaker() {
    if (m_selectedSpeakers.isEmpty()) {
        return m_speaker;
    }
    std::uniform_int_distribution<qsizetype> pick(0, m_selectedSpeakers.size() - 1);
    return m_selectedSpeakers[pick(m_random)];
}

// Each row draws its own voice, so two rows may get the same one. The pool is never empty because
// m_speaker stands in for a missing selection.
void PersonalVocabularyEditorWordProcessingController::applySpeakersToAllWords() {
    const QList<VocabularySpeaker> pool =
        m_selectedSpeakers.isEmpty() ? QList<VocabularySpeaker>{m_speaker} : m_selectedSpeakers;
    // Both bounds are inclusive, hence the minus one: three voices give indexes 0, 1 and 2.
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    // m_words and m_rowIds are read as parallel lists; stopping at the shorter one keeps both
    // lookups in range.
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        m_speakerByRowId.insert_or_assign(m_rowIds[static_cast<size_t>(i)], pool[pick(m_random)]);
        // Audio of the old voice no longer fits: every row is voiced again.
        writeRowAudio(i, QString());
    }
}

// A row counts only when word and audio are both non-blank after trimming, so audio left on a row
// whose word was cleared does not raise the progress.
int PersonalVocabularyEditorWordProcessingController::completedAudioCount() const {
    int count = 0;
    for (const PersonalWord& word : m_words) {
        if (!jsTrim(word.word).isEmpty() && !jsTrim(word.audioSrc).isEmpty()) {
            ++count;
        }
    }
    return count;
}

// Recounts from the rows instead of adding to a counter, so repeated calls, retyped rows and
// cleared audio cannot make the number drift. The total is left as generateAllAudio set it.
void PersonalVocabularyEditorWordProcessingController::refreshAudioProgress() {
    m_audioGenerationCompleted = completedAudioCount();
    notify();
}

VocabularySpeaker PersonalVocabularyEditorWordProcessingController::speakerForWord(
    const PersonalWord& word) {
    // The match is by address, not by content, because two rows may hold equal words with
    // different voices. A caller must pass the element inside m_words; a copy falls through to the
    // guess from the audio source and language below.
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
        // The word is stored trimmed because later comparisons trim too, while the audio source is
        // kept exactly as it was so that it can be written back unchanged.
        snapshot.emplace(
            rowId, AudioSnapshotEntry{word.audioSrc, jsTrim(word.word), audioWritesOf(rowId)});
    }
    return snapshot;
}

// Puts the snapshot's audio back on rows outside the except set. All three tests must hold: the
// audio differs, the trimmed word is the same and the write count has not moved. A row at count 2
// in the snapshot and 3 now is left alone.
void PersonalVocabularyEditorWordProcessingController::restoreSnapshotAudio(
    const AudioSnapshot& snapshot, const std::set<RowId>& except) {
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        const RowId rowId = m_rowIds[static_cast<size_t>(i)];
        const auto entry = snapshot.find(rowId);
        if (except.count(rowId) > 0 || entry == snapshot.end()) {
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
    // Rows may have been moved or removed while the request ran, so the position is found again
    // from the id. Since the text is compared trimmed, adding a space after the word does not
    // discard the result.
    const std::optional<int> index = indexForRowId(rowId);
    if (!index || jsTrim(m_words[static_cast<size_t>(*index)].word) != voicedText) {
        return false;
    }
    // The voice is recorded together with the audio it produced, so the row's speaker matches what
    // is heard. The row itself is then excluded from the restore, which would otherwise be
    // comparing it with its old state.
    writeRowAudio(*index, audioSource);
    m_speakerByRowId.insert_or_assign(rowId, speaker);
    markUnsavedChanges();
    restoreSnapshotAudio(snapshot, {rowId});
    notify();
    return true;
}

// A stale index or a disposed page ends quietly, since the row asked for is no longer there; only
// a blank word is reported to the user.
std::optional<QString> PersonalVocabularyEditorWordProcessingController::textToSend(int index,
                                                                                    RowId rowId) {
    if (isDisposed() || index < 0 || index >= static_cast<int>(m_words.size()) ||
        index >= static_cast<int>(m_rowIds.size()) ||
        m_rowIds[static_cast<size_t>(index)] != rowId) {
        return std::nullopt;
    }
    const QString text = jsTrim(m_words[static_cast<size_t>(index)].word);
    if (text.isEmpty()) {
        // Nothing to send: the row stays as it is.
        showMessage(UiI18n::tr(QStringLiteral("vocabularyEditor.word.required")));
        return std::nullopt;
    }
    return text;
}

void PersonalVocabularyEditorWordProcessingController::showFailure(
    const std::exception_ptr& error) {
    showMessage(UiI18n::tr(QStringLiteral("login.operation.failed"), {UiI18nArg(error)}),
                static_cast<int>(AppInfoMessageType::error));
}

// Serves as the total of the progress, with completedAudioCount as its done part. Four rows, three
// with text and one of those voiced, read as 1 of 3.
int PersonalVocabularyEditorWordProcessingController::wordsWithText() const {
    return static_cast<int>(
        std::count_if(m_words.begin(), m_words.end(),
                      [](const PersonalWord& w) { return !jsTrim(w.word).isEmpty(); }));
}

// Freezes what is about to be sent. The three maps are filled in the same step as the item list,
// so a row found in one of them is found in the others.
PersonalVocabularyEditorWordProcessingController::PendingAudioBatch
PersonalVocabularyEditorWordProcessingController::collectPendingAudioBatch() {
    PendingAudioBatch batch;
    for (int i = 0; i < static_cast<int>(m_words.size()) && i < static_cast<int>(m_rowIds.size());
         ++i) {
        const QString text = jsTrim(m_words[static_cast<size_t>(i)].word);
        if (text.isEmpty() || !m_words[static_cast<size_t>(i)].audioSrc.isEmpty()) {
            continue;
        }
        const RowId rowId = m_rowIds[static_cast<size_t>(i)];
        const VocabularySpeaker speaker = speakerForRow(i);
        // The answer is keyed by this index, which holds only for the moment of sending. If row id
        // 7 is sent as index 2 and a row above it is deleted, key 2 still leads to id 7, now at
        // index 1.
        batch.items.append(PersonalVocabularyAudioBatchItem{i, text, speaker});
        batch.rowIdByIndex.emplace(i, rowId);
        batch.sentSpeakerByRowId.insert_or_assign(rowId, speaker);
        batch.sentWordByRowId.insert_or_assign(rowId, text);
    }
    return batch;
}

// Used for partial answers and for the final one alike. Keys that were not in the batch are
// skipped, and the returned set names only the rows really written, which lets the caller decide
// whether there is anything to save.
std::set<PersonalVocabularyEditorWordProcessingController::RowId>
PersonalVocabularyEditorWordProcessingController::applyBatchAudio(const QMap<int, QString>& sources,
                                                                  const PendingAudioBatch& batch) {
    std::set<RowId> applied;
    for (auto it = sources.begin(); it != sources.end(); ++it) {
        const auto row = batch.rowIdByIndex.find(it.key());
        if (row == batch.rowIdByIndex.end()) {
            continue;
        }
        const RowId rowId = row->second;
        const std::optional<int> index = indexForRowId(rowId);
        const auto speaker = batch.sentSpeakerByRowId.find(rowId);
        if (!index || speaker == batch.sentSpeakerByRowId.end()) {
            continue;  // the row went while the batch ran
        }
        // A row retyped meanwhile keeps what it has; the retry voices its new text.
        if (jsTrim(m_words[static_cast<size_t>(*index)].word) != batch.sentWordByRowId.at(rowId)) {
            continue;
        }
        writeRowAudio(*index, it.value());
        m_speakerByRowId.insert_or_assign(rowId, speaker->second);
        applied.insert(rowId);
        // The busy mark goes as soon as this row has its audio, without waiting for the rest of
        // the batch.
        m_generatingAudioRowIds.erase(rowId);
    }
    return applied;
}

// The ids are taken by value so that they live in the coroutine's own frame. Rows are voiced one
// after another, and a failed request does not stop the loop because generateAudio catches and
// reports it itself.
QCoro::Task<> PersonalVocabularyEditorWordProcessingController::retryMissingAudioSequentially(
    std::vector<RowId> rowIds, qint64 generation) {
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    std::vector<RowId> missing;
    for (RowId rowId : rowIds) {
        const std::optional<int> index = indexForRowId(rowId);
        if (index && !jsTrim(m_words[static_cast<size_t>(*index)].word).isEmpty() &&
            m_words[static_cast<size_t>(*index)].audioSrc.isEmpty()) {
            missing.push_back(rowId);
        }
    }
    for (RowId rowId : missing) {
        // self is tested first: after an await the controller may be destroyed, and isDisposed
        // would then be called on a dead object.
        if (!self || isDisposed() || m_pageOperationGeneration != generation) {
            co_return;
        }
        const std::optional<int> index = indexForRowId(rowId);
        if (!index) {
            continue;
        }
        QCoro::Task<> single = generateAudio(*index, rowId);
        co_await std::move(single);
    }
}

QCoro::Task<> PersonalVocabularyEditorWordProcessingController::generateAllAudio() {
    if (m_isGeneratingAllAudio || isDisposed()) {
        co_return;
    }
    const PendingAudioBatch batch = collectPendingAudioBatch();
    const int total = wordsWithText();
    // Tested before the empty batch, because both cases leave nothing to send: no words at all
    // asks the user to add one, while words that are all voiced already count as done.
    if (total == 0) {
        showMessage(UiI18n::tr(QStringLiteral("common.add.word.first")));
        co_return;
    }
    m_audioGenerationTotal = total;
    m_audioGenerationCompleted = completedAudioCount();
    notify();
    if (batch.items.isEmpty()) {
        showMessage(UiI18n::tr(QStringLiteral("audio.done")),
                    static_cast<int>(AppInfoMessageType::success));
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    const AudioSnapshot snapshot = audioSnapshotByRowId();
    const qint64 generation = m_pageOperationGeneration;
    std::vector<RowId> batchRows;
    for (const auto& [index, rowId] : batch.rowIdByIndex) {
        batchRows.push_back(rowId);
        m_generatingAudioRowIds.insert(rowId);
    }
    m_isGeneratingAllAudio = true;
    notify();
    // Captures by value and reaches members only through self, so it can still be called after the
    // controller is gone. It is asked again after each suspension below.
    const auto current = [self, generation] {
        return self && !self->isDisposed() && self->m_pageOperationGeneration == generation;
    };
    try {
        std::shared_ptr<PersonalVocabularyApi> api = m_vocabularyApi;
        // The callback carries its own copy of the batch, so it does not depend on how long this
        // coroutine's locals live. Each partial answer that lands on a row moves the progress at
        // once.
        PersonalVocabularyBatchProgress progress =
            [self, current, batch](const PersonalVocabularyBatchSources& added, int, int) {
                if (!current()) {
                    return;
                }
                if (!self->applyBatchAudio(added, batch).empty()) {
                    self->markUnsavedChanges();
                    self->refreshAudioProgress();
                }
            };
        PersonalVocabularyBatchSources sources;
        std::exception_ptr failure;
        // The inner catch keeps the exception instead of leaving the run, so the final count and
        // message are still reached and can name the reason. Audio from partial answers stays on
        // its rows.
        try {
            QCoro::Task<PersonalVocabularyBatchSources> request =
                api->generateBatchAudio(batch.items, QStringLiteral("studio"), progress);
            sources = co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (current()) {
            if (!failure) {
                const std::set<RowId> applied = applyBatchAudio(sources, batch);
                if (!applied.empty()) {
                    markUnsavedChanges();
                }
                // Rows written by the final answer are excluded by id. After that, only a
                // successful batch goes on to the one-by-one retry; a failed one goes straight to
                // the closing message.
                restoreSnapshotAudio(snapshot, applied);
                refreshAudioProgress();
                QCoro::Task<> retry = retryMissingAudioSequentially(batchRows, generation);
                co_await std::move(retry);
            } else {
                refreshAudioProgress();
            }
        }
        if (current()) {
            refreshAudioProgress();
            // Counted afresh over the present rows, so words added or retyped during the run are
            // included, not just those that were sent.
            const int missing = static_cast<int>(
                std::count_if(m_words.begin(), m_words.end(), [](const PersonalWord& w) {
                    return !jsTrim(w.word).isEmpty() && jsTrim(w.audioSrc).isEmpty();
                }));
            if (missing > 0) {
                const QString reason =
                    failure ? QString(QChar(0xFF1A)) + UiI18nArg(failure).text() : QString();
                showMessage(
                    UiI18n::tr(QStringLiteral("common.automatically.generated.missingAudio"),
                               {missing, reason}));
            } else {
                showMessage(UiI18n::tr(QStringLiteral("audio.done")),
                            static_cast<int>(AppInfoMessageType::success));
            }
        }
    } catch (...) {
        // The run ends below whatever went wrong on the way.
        logEditorFailure("generating all audio");
    }
    // Clears the marks for the whole batch, including rows that got no answer. Erasing an id that
    // applyBatchAudio already removed does nothing.
    if (current()) {
        m_isGeneratingAllAudio = false;
        for (RowId rowId : batchRows) {
            m_generatingAudioRowIds.erase(rowId);
        }
        notify();
    }
}

// Voices one row, from a direct call or as a step of the bulk retry. Text, voice and generation
// are read before the await, so the answer is judged against what was sent and not against later
// edits.
QCoro::Task<> PersonalVocabularyEditorWordProcessingController::generateAudio(int index,
                                                                              RowId rowId) {
    const qint64 generation = m_pageOperationGeneration;
    const std::optional<QString> sent = textToSend(index, rowId);
    if (!sent) {
        co_return;
    }
    const QString text = *sent;
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    const AudioSnapshot snapshot = audioSnapshotByRowId();
    m_generatingAudioRowIds.insert(rowId);
    notify();
    // The element of m_words itself is passed, which lets speakerForWord recognise the row by its
    // address.
    const VocabularySpeaker speaker = speakerForWord(m_words[static_cast<size_t>(index)]);
    // The local copy keeps the api alive through the await even if the controller is destroyed
    // meanwhile.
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
    if (self) {
        endRowOperation(m_generatingAudioRowIds, rowId, generation, failure);
    }
}

// Follows the same pattern as generateAudio but with its own set of busy marks, so one row can be
// voiced and translated at the same time. A translation equal to the present one does not mark the
// page as changed.
QCoro::Task<> PersonalVocabularyEditorWordProcessingController::translateWord(
    int index, RowId rowId, VocabularyLanguage source, VocabularyLanguage target) {
    const qint64 generation = m_pageOperationGeneration;
    const std::optional<QString> sent = textToSend(index, rowId);
    if (!sent) {
        co_return;
    }
    const QString text = *sent;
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
    if (self) {
        endRowOperation(m_translatingRowIds, rowId, generation, failure);
    }
}

// The caller must have checked that the controller still exists; disposal and generation are
// checked here. Once either has moved on, neither a message nor a mark is touched.
void PersonalVocabularyEditorWordProcessingController::endRowOperation(
    std::set<RowId>& markers, RowId rowId, qint64 generation, const std::exception_ptr& failure) {
    if (isDisposed() || m_pageOperationGeneration != generation) {
        return;
    }
    if (failure) {
        showFailure(failure);
    }
    markers.erase(rowId);
    notify();
}

void PersonalVocabularyEditorWordProcessingController::stopPlayer() {
    // Moving the pointer out empties the member first, so a second call finds nothing to stop and
    // a new player can be stored while the old one is still stopping.
    std::shared_ptr<AudioPlayer> player = std::move(m_audioPlayer);
    if (!player) {
        return;
    }
    // The player is passed as a parameter, not captured: parameters are kept in the coroutine's
    // frame, while captures would vanish with the temporary lambda. The inner catch covers the
    // stop itself, the outer one a failure to start the task.
    try {
        // The task keeps the player until its stop has run.
        startDetached([](std::shared_ptr<AudioPlayer> stopping) -> QCoro::Task<> {
            try {
                QCoro::Task<> stop = stopping->stop();
                co_await std::move(stop);
            } catch (...) {
                logEditorFailure("stopping the player");
            }
        }(std::move(player)));
    } catch (...) {
        logEditorFailure("stopping the player");
    }
}

void PersonalVocabularyEditorWordProcessingController::dispose() {
    stopPlayer();
    PersonalVocabularyEditorWordEditingController::dispose();
}

// Returns without any message when the row is gone or has no audio. Otherwise the row is marked as
// playing before loading begins, so the indicator also covers the load.
QCoro::Task<> PersonalVocabularyEditorWordProcessingController::playWordAudioAt(RowId rowId) {
    const std::optional<int> index = indexForRowId(rowId);
    if (isDisposed() || !index) {
        co_return;
    }
    const QString source = jsTrim(m_words[static_cast<size_t>(*index)].audioSrc);
    if (source.isEmpty()) {
        co_return;
    }
    QPointer<PersonalVocabularyEditorWordProcessingController> self(this);
    // Raised before stopPlayer, so the earlier playback is already outdated when its player is
    // told to stop. If row A plays under token 4 and row B starts with 5, A's wait is no longer
    // wanted and its ending leaves B's mark alone. Replaying the same row is told apart in the
    // same way.
    const qint64 token = ++m_playbackRequestId;
    const qint64 generation = m_pageOperationGeneration;
    m_playingRowId = rowId;
    notify();
    stopPlayer();
    const auto current = [self, generation, token] {
        return self && !self->isDisposed() && self->m_pageOperationGeneration == generation &&
               self->m_playbackRequestId == token;
    };
    std::exception_ptr failure;
    try {
        std::shared_ptr<AudioPlayer> player(m_playback.createPlayer ? m_playback.createPlayer()
                                                                    : createAudioPlayer());
        if (!player) {
            // Thrown so that a missing player takes the same way out as a failed load: the message
            // is shown and the playing mark is cleared.
            throw AudioPlayerException(QStringLiteral("no audio player"));
        }
        // The member lets stopPlayer reach this player, while the local pointer keeps it alive for
        // the load and the wait, which receive only a raw pointer.
        m_audioPlayer = player;
        ReliableAudioLoadResult loaded;
        QCoro::Task<ReliableAudioLoadResult> loading =
            m_playback.loadPlayer ? m_playback.loadPlayer(player.get(), source)
                                  : ReliableAudioService::shared().loadPlayer(player.get(), source);
        loaded = co_await std::move(loading);
        // A load that was superseded, or one that finished after a newer request, must not go on
        // to play.
        if (current() && !loaded.superseded) {
            PlaybackEndWait wait;
            // The duration reported by the load comes first and the player's own is the fallback.
            // The limit bounds the wait in case no end is ever signalled.
            wait.limit =
                playbackCompletionLimit(loaded.duration ? loaded.duration : player->duration());
            wait.timers = m_playback.timers;
            wait.stillWanted = current;
            QCoro::Task<> playing = playUntilEnd(player.get(), std::move(wait));
            co_await std::move(playing);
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
    // A newer playback keeps its own indicator.
    if (m_playbackRequestId == token && m_playingRowId == rowId) {
        m_playingRowId.reset();
        notify();
    }
}

}  // namespace corvanta
