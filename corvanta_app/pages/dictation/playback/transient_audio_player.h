#pragma once

#include "models/word_data.h"
#include "services/audio/dictation_audio_preloader.h"
#include "services/audio/reliable_audio_service.h"
#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioPlayer;
class DictationState;

struct TransientAudioPlayerInputs {
    DictationState* state = nullptr;
    DictationAudioLoader ensureWordAudioSource;
    DictationAudioLoader reloadWordAudioSourceFromOnline;
    // The controller's cancelMainPlayback with notify on.
    std::function<void()> stopMainPlayback;
    std::function<bool()> mounted;
    std::function<void(const QString& message, std::chrono::milliseconds visibleFor)> reportError;
    std::function<void(const QString& message)> showInfo;
    // A real playback counts as an unlock of the audio output.
    std::function<void()> markUnlocked;
    // Unset: ReliableAudioService::shared().loadPlayer.
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    // Unset: createAudioPlayer().
    std::function<std::unique_ptr<AudioPlayer>()> createPlayer;
    TimerFactory timers;
};

struct TransientAudioRequest {
    std::optional<QString> audioSrc;
    std::optional<LongSentenceToken> token;
    std::optional<WordData> word;
};

// One-off audio outside the playback timeline: a tapped word, a sentence token from its place in
// the audio, or a given source. Each play runs on a fresh player that is disposed afterwards; a
// play that is running is never interrupted by another request.
class TransientAudioPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFailureVisible{1000};

    explicit TransientAudioPlayer(TransientAudioPlayerInputs inputs, QObject* parent = nullptr);
    ~TransientAudioPlayer() override;

    // Completes when the one-off playback has ended.
    QCoro::Task<> playAudio(TransientAudioRequest request);
    void stopAudio();

    bool isPlaying() const { return m_playing; }
    quint64 generation() const { return m_generation; }

    // Where the last one-off playback began in its audio, and that audio's length when known.
    struct StartPoint {
        std::chrono::milliseconds position{0};
        std::optional<std::chrono::milliseconds> duration;
    };
    std::optional<StartPoint> lastStart() const { return m_lastStart; }

private:
    bool isCurrent(quint64 generation) const;
    bool mounted() const;
    QCoro::Task<> waitForCompletion(AudioPlayer* player, quint64 generation,
                                    std::chrono::milliseconds limit);
    static void dispose(std::shared_ptr<AudioPlayer> player);

Q_SIGNALS:
    void stopped();

private:

    TransientAudioPlayerInputs m_inputs;
    bool m_playing = false;
    quint64 m_generation = 0;
    // Shared with the running play: a stop forgets it here while the play may still be awaiting
    // the player, which goes with the last holder.
    std::shared_ptr<AudioPlayer> m_currentPlayer;
    std::optional<StartPoint> m_lastStart;
};

}  // namespace corvanta
