#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_editing_controller.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/timers.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace corvanta {

class AudioPlayer;
struct ReliableAudioLoadResult;

// How the editor plays a row: a fresh player for every playback, loaded through the reliable
// audio service, and the timers of the completion wait. Unset members take the application's.
struct PersonalVocabularyEditorPlayback {
    std::function<std::shared_ptr<AudioPlayer>()> createPlayer;
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    TimerFactory timers;
};

// The second layer of the editor's chain: speech for one row, translation, the random voice
// picks and the progress of the audio popup. A result is matched to its row by row id and by
// the text that was sent, never by index alone, and dropped once the page's operations moved on.
class PersonalVocabularyEditorWordProcessingController
    : public PersonalVocabularyEditorWordEditingController {
    Q_OBJECT

public:
    // What a row looked like before a generation: its audio, its trimmed word, and how often its
    // audio had been written by then.
    struct AudioSnapshotEntry {
        QString audioSource;
        QString trimmedWord;
        quint64 audioWrites = 0;
    };
    using AudioSnapshot = std::map<RowId, AudioSnapshotEntry>;

    // Every row with text and no audio in one batch request (partial answers land as they come),
    // then one by one what the batch left out; the last message says what is still missing.
    QCoro::Task<> generateAllAudio();
    QCoro::Task<> generateAudio(int index, RowId rowId);
    QCoro::Task<> translateWord(int index, RowId rowId, VocabularyLanguage source,
                                VocabularyLanguage target);
    // Plays the row's audio on a fresh player and waits for its end: completed or idle, an
    // error, a newer playback or the duration plus 3 s (30 s when unknown).
    QCoro::Task<> playWordAudioAt(RowId rowId);
    void setPlayback(PersonalVocabularyEditorPlayback playback) {
        m_playback = std::move(playback);
    }
    void dispose() override;

    VocabularySpeaker randomSelectedSpeaker() override;
    // Every row gets a random selected voice and loses its audio; the caller notifies.
    void applySpeakersToAllWords() override;

    // Rows with text and audio.
    int completedAudioCount() const;
    void refreshAudioProgress();
    qint64 audioGenerationCompleted() const { return m_audioGenerationCompleted; }
    qint64 audioGenerationTotal() const { return m_audioGenerationTotal; }
    VocabularySpeaker speakerForWord(const PersonalWord& word);
    AudioSnapshot audioSnapshotByRowId() const;
    // Writes the audio when the row still holds the voiced text, and gives other rows their
    // snapshot audio back where nothing wrote them since; whether it wrote.
    bool writeGeneratedAudioForRow(const QString& audioSource, const AudioSnapshot& snapshot,
                                   const QString& voicedText, RowId rowId,
                                   const VocabularySpeaker& speaker);
    static double audioGenerationPopupWidth(double screenWidth) {
        return screenWidth >= 600 ? 400 : 300;
    }

    void setRandomSeed(unsigned seed) { m_random.seed(seed); }

protected:
    // What one batch run sent: the items, and per item and row what the answer must match.
    struct PendingAudioBatch {
        QList<PersonalVocabularyAudioBatchItem> items;
        std::map<int, RowId> rowIdByIndex;
        std::map<RowId, VocabularySpeaker> sentSpeakerByRowId;
        std::map<RowId, QString> sentWordByRowId;
    };

    PersonalVocabularyEditorWordProcessingController(PersonalVocabularyEditorArguments arguments,
                                                     std::shared_ptr<PersonalVocabularyApi> api,
                                                     QObject* parent = nullptr);

    // Stops and lets go of the current player; its errors are swallowed.
    void stopPlayer() override;
    void restoreSnapshotAudio(const AudioSnapshot& snapshot, const std::set<RowId>& except);
    PendingAudioBatch collectPendingAudioBatch();
    // The rows the answer landed on.
    std::set<RowId> applyBatchAudio(const QMap<int, QString>& sources,
                                    const PendingAudioBatch& batch);
    QCoro::Task<> retryMissingAudioSequentially(std::vector<RowId> rowIds, qint64 generation);
    int wordsWithText() const;
    // The row's trimmed word when the index still holds the row and the word is not blank
    // (which is said); none otherwise.
    std::optional<QString> textToSend(int index, RowId rowId);
    void showFailure(const std::exception_ptr& error);
    // The end of one row's speech or translation: while the operation is still current, its
    // failure is said and the row's busy mark goes.
    void endRowOperation(std::set<RowId>& markers, RowId rowId, qint64 generation,
                         const std::exception_ptr& failure);

    std::shared_ptr<PersonalVocabularyApi> m_vocabularyApi;
    std::mt19937 m_random;
    PersonalVocabularyEditorPlayback m_playback;
    std::shared_ptr<AudioPlayer> m_audioPlayer;
};

}  // namespace corvanta
