#pragma once

#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace corvanta {

class AudioPlayer;
class DictationAudioState;
class DictationState;

struct WebAudioUnlockServiceInputs {
    DictationState* state = nullptr;
    // Unset: the bundled silent clip, copied into the cache folder when missing there.
    std::function<QUrl()> silentClip;
    TimerFactory timers;
};

// Gets the session's two players ready before the first real playback: a silent clip in each,
// and on the learner's first pointer press a 200 ms play of it at volume 0. A successful real
// playback counts as an unlock too; after an unlock the press filter goes for the session.
class WebAudioUnlockService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kUnlockPlay{200};
    static constexpr char kSilentClipAsset[] = "assets/dictation_audio/silent_1000.mp3";

    explicit WebAudioUnlockService(WebAudioUnlockServiceInputs inputs, QObject* parent = nullptr);
    ~WebAudioUnlockService() override;

    // Runs once; false when it had been started before.
    bool initializeAudioControls();
    QCoro::Task<> whenAudioControlsInitialized() const;
    void installAudioGestureListener();
    void removeAudioGestureListener();
    QCoro::Task<> activateAudioControlsFromGesture();
    QCoro::Task<> waitForActivationIfPending();
    void markActivatedAfterPlayback();

    bool isUnlocked() const;
    bool gestureListenerInstalled() const;

    // The bundled clip as a file of the cache folder (players cannot all read resources), copied
    // there on a worker; empty when it cannot be written.
    static QCoro::Task<QUrl> cachedSilentClip();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<bool> activateAudioControls();
    QCoro::Task<bool> activateSingleAudioControl(QPointer<AudioPlayer> player);
    QCoro::Task<> loadSilentClip(QPointer<AudioPlayer> player);

    WebAudioUnlockServiceInputs m_inputs;
    // Seen by the press filter, which may outlive the page's state by a turn.
    QPointer<DictationAudioState> m_audio;
    SharedTask<bool> m_initialization;
    SharedTask<bool> m_unlockInFlight;
};

}  // namespace corvanta
