/*
 * Declares the playback sequence for one dictation word as a chain of QCoro coroutines, together
 * with the callbacks through which it reaches the rest of the page. playAudio is the public way
 * in; the private stages take a DictationPlaybackRequest, which ties them to one generation, one
 * word and one source. The outcome leaves through the completion callback, the error reporter in
 * the inputs or the autoAdvanceRequested signal. The stages share m_generation, m_pendingWaiter
 * and m_disposed.
 */
#pragma once

#include "dictation_translation_audio_playback.h"
#include "models/word_data.h"
#include "services/audio/dictation_audio_preloader.h"
#include "services/audio/reliable_audio_service.h"
#include "services/utils/completion_latch.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

// Forward declarations are enough because this header uses these classes only through pointers.
class AudioPlayer;
class DictationState;
class PortableListeningAudioService;

// What the timeline asks of the page's other playback parts; the controller fills these from its
// resolver, translation playback and preload manager, tests pass plain functions.
struct DictationPlaybackTimelineInputs {
    // A plain pointer, null by default; the struct does not keep the state object alive.
    DictationState* state = nullptr;
    std::function<bool()> translationAudioEnabled;
    std::function<bool()> mounted;
    std::function<void(std::function<void()>)> applyPageChange;
    std::function<void(const QString& message, std::chrono::milliseconds visibleFor)>
        reportPlaybackError;
    std::function<QCoro::Task<std::shared_ptr<DictationAudioPreloadTask>>()> ensurePracticeAudioPreload;
    std::function<std::optional<QString>(const WordData&)> preloadedSourceFor;
    DictationAudioLoader ensureWordAudioSource;
    DictationAudioLoader reloadWordAudioSourceFromOnline;
    // Has the signature of DictationTranslationAudioPlayback::ensureAudioReadyForWord.
    std::function<QCoro::Task<>(WordData)> ensureTranslationAudioReady;
    // Has the signature of playableSourcesFor, where an empty list means that there is no
    // translation to read out.
    std::function<QList<TranslationAudioPlaybackSource>(const WordData&)> translationSources;
    // Has the signature of cloudSourceFor, which passes over the preloaded copy and gives the
    // remote source, or nullopt when there is none.
    std::function<std::optional<QString>(const WordData&, const QString&)> translationCloudSource;
    // Unset: ReliableAudioService::shared().loadPlayer.
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    std::function<PortableListeningAudioService*()> portableListening;
    TimerFactory timers;
};

// The coroutine stages take this by value, so each keeps its own copy in its frame while
// suspended. Passing a reference instead would leave a stage reading a request that its caller may
// have destroyed.
struct DictationPlaybackRequest {
    quint64 generation = 0;
    int wordIndex = 0;
    WordData word;
    QString source;
    bool autoAdvance = true;
    bool singlePlay = false;
    // Unset means that no seek was asked for, which is distinct from a seek to 0 ms.
    std::optional<std::chrono::milliseconds> initialSeekPosition;
};

// Plays the current word on the main word player: its repeats, the translation read-out after
// each, the intervals, then settles or asks for the next word. One request at a time; a newer
// request or a cancel moves the generation and every stage drops out after its next wait.
class DictationPlaybackTimeline : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWaitStep{200};
    // Added after the duration is divided by the speed: a 6000 ms clip at speed 1.5 gives 4000 +
    // 3000 = 7000 ms.
    static constexpr std::chrono::milliseconds kCompletionSlack{3000};
    static constexpr std::chrono::milliseconds kUnknownDuration{10000};
    static constexpr std::chrono::milliseconds kFailureVisible{1000};
    static constexpr std::chrono::milliseconds kAdvanceAfterFailure{1000};

    explicit DictationPlaybackTimeline(DictationPlaybackTimelineInputs inputs,
                                       QObject* parent = nullptr);

    // The callbacks are taken by value because the coroutine can outlast the caller's full
    // expression.
    QCoro::Task<> playAudio(bool autoAdvance, std::function<bool()> isRequestCurrent,
                            std::optional<std::chrono::milliseconds> initialSeekPosition,
                            std::function<void()> onCompleted,
                            std::function<void()> onPlaybackStarted, bool singlePlay);
    void cancel(bool notify);
    // The result may be unset when the load yields no duration; waitForPlaybackCompletion accepts
    // the same optional type.
    QCoro::Task<std::optional<std::chrono::milliseconds>> ensureAudioSourceLoaded(
        QString source, bool allowPermissionRecovery, bool recordPortableDuration, WordData word,
        int wordIndex);
    void dispose();

    quint64 generation() const { return m_generation; }
    // The completion wait of a repetition: this load's duration, else the player's, ÷ speed + 3 s.
    static std::chrono::milliseconds completionLimit(
        std::optional<std::chrono::milliseconds> duration, double speed);

Q_SIGNALS:
    // The word whose playback has ended; delivered synchronously.
    void autoAdvanceRequested(int wordIndex);

private:
    // The defaults describe a plain repetition: the request's own source, no seek, permission
    // recovery allowed and the duration recorded.
    struct RepetitionOptions {
        bool allowPermissionRecovery = true;
        std::optional<QString> audioSourceOverride;
        std::optional<std::chrono::milliseconds> initialSeekPosition;
        std::function<void()> onPlaybackStarted;
        bool recordPortableDuration = true;
    };

    QCoro::Task<> executePlaybackLoop(DictationPlaybackRequest request,
                                      std::function<void()> onCompleted,
                                      std::function<void()> onPlaybackStarted);
    QCoro::Task<> playSingleRepetition(DictationPlaybackRequest request, RepetitionOptions options);
    QCoro::Task<> waitForPlaybackCompletion(DictationPlaybackRequest request,
                                            std::optional<std::chrono::milliseconds> loaded);
    QCoro::Task<> playTranslationAfterWord(DictationPlaybackRequest request);
    QCoro::Task<> waitWhileActive(quint64 generation, std::chrono::milliseconds duration);
    QCoro::Task<> stopOptionalTranslationAudio();
    void finishPlaybackRequest(const DictationPlaybackRequest& request, bool advance);
    // The error arrives as an exception_ptr because C++ does not allow co_await inside a catch
    // handler. It has to be captured there and handled once the handler has been left.
    QCoro::Task<> handlePlaybackFailure(DictationPlaybackRequest request, std::exception_ptr error,
                                        std::function<void()> onCompleted);
    bool isPlaybackCurrent(const DictationPlaybackRequest& request) const;
    void publishPortableListeningPhase(bool inInterval, int repetition, int wordIndex);
    void keepPortableListeningAliveAfterSourceFailure(const DictationPlaybackRequest& request);
    bool sameTranslationContent(const WordData& current, const WordData& word) const;
    bool listenOnly() const;
    bool continuousMode() const;
    bool mounted() const;
    AudioPlayer* player() const;
    DictationAudioPreloader* preloader() const;
    PortableListeningAudioService* portable() const;
    void retryPreload(const WordData& word);

    DictationPlaybackTimelineInputs m_inputs;
    quint64 m_generation = 0;
    // Holds at most one latch, and is empty when no wait is registered.
    std::optional<CompletionLatch> m_pendingWaiter;
    bool m_disposed = false;
};

}  // namespace corvanta
