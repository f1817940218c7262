#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "audio_player.h"
#include "portable_listening_audio_facade.h"
#include "services/utils/serial_queue.h"
#include "services/utils/timers.h"

namespace corvanta {

class MprisPlayerObject;

// The one media item that stands for a listening section.
struct PortableListeningMediaItem {
    QString title;
    QString artist;
    std::optional<QString> artwork;
    std::chrono::microseconds duration{0};

    bool operator==(const PortableListeningMediaItem&) const = default;
};

struct MprisListeningInputs {
    // The bus name; a second running copy takes "<name>.instance<pid>", as MPRIS asks.
    QString serviceName = QStringLiteral("org.mpris.MediaPlayer2.corvanta");
    // The keep-alive's player and its clip; unset: no keep-alive.
    std::function<std::unique_ptr<AudioPlayer>()> createSilencePlayer;
    std::function<QCoro::Task<QUrl>()> silentClip;
    std::function<std::chrono::steady_clock::time_point()> now;
    TimerFactory timers;
};

// Listen-only practice on the desktop's media controls: the section as one MPRIS2 track on the
// session bus ("org.mpris.MediaPlayer2.corvanta"), titled with the current word, its phonetic
// and meaning as the artist, its picture as the art, the section's expected time as its length
// and the cumulative position across words. The controls' requests run the practice's callbacks.
class MprisPortableListeningHandler : public PortableListeningAudioHandler {
public:
    static constexpr std::chrono::milliseconds kSilenceBound{800};

    explicit MprisPortableListeningHandler(MprisListeningInputs inputs = {});
    ~MprisPortableListeningHandler() override;

    // Whether a session bus answers here; without one no handler is made.
    static bool sessionBusAvailable();

    // Takes the bus name and starts serving the section; false when the bus refused.
    bool activate(const QList<WordData>& words,
                  const PortableListeningPlaybackParameters& parameters, int currentIndex);
    bool isActive() const { return m_active; }
    QString busName() const { return m_busName; }

    bool hasActiveHandler() const override { return m_active; }
    void configureControls(PortableListeningControls controls) override;
    void clearControls() override;
    QCoro::Task<> publishLogicalPlaybackState(bool playing) override;
    void publishPlaybackPhase(bool inInterval, int repetition, int wordPosition) override;
    void publishAudioSourceReady() override;
    void publishAudioSourceInterrupted() override;
    void recordWordDuration(int wordPosition, std::optional<qint64> durationMs) override;
    void publishCurrentWordIndex(int wordPosition, const std::optional<WordData>& word) override;
    void publishCurrentArtwork(int wordPosition, const QString& uri) override;
    void updatePlaybackParameters(const PortableListeningPlaybackParameters& parameters) override;
    void publishProcessingStatus(const QString& label, std::optional<double> progress) override;
    void clearProcessingStatus() override;
    QCoro::Task<> deactivate() override;
    QCoro::Task<> stop() override;
    void clearQueue();

    // What the controls show.
    const std::optional<PortableListeningMediaItem>& mediaItem() const { return m_mediaItem; }
    bool logicalPlaying() const { return m_logicalPlaying; }
    bool interrupted() const { return m_interrupted; }
    int currentIndex() const { return m_currentIndex; }
    std::chrono::microseconds position();

    // The system's requests.
    void requestPlay();
    void requestPause();
    void requestPlayPause();
    void requestNext();
    void requestPrevious();
    void requestStop();
    void requestSeekTo(std::chrono::microseconds position);

    // The status item's title and subtitle for a section-loading text.
    static std::pair<QString, QString> processingTitleAndArtist(const QString& text,
                                                                std::optional<double> progress);

private:
    void updateSessionItemForWord(int position, const std::optional<WordData>& word = {});
    void publishProcessingItem();
    void publishItem(PortableListeningMediaItem item);
    void publishState();
    std::chrono::microseconds monotonicPosition(std::chrono::microseconds position);
    std::chrono::microseconds startOfWord(int index) const;
    std::chrono::steady_clock::time_point now() const;
    void startSilenceKeepAlive();
    void pauseSilenceKeepAlive();
    QCoro::Task<> stopSilenceKeepAlive();
    QCoro::Task<bool> runSilenceOperation(QCoro::Task<> operation);

    MprisListeningInputs m_inputs;
    std::unique_ptr<MprisPlayerObject> m_object;
    QString m_busName;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::unique_ptr<AudioPlayer> m_silencePlayer;
    bool m_silencePrepared = false;
    bool m_silenceStuck = false;
    SerialQueue m_silenceQueue;

    std::optional<PortableListeningMediaItem> m_mediaItem;
    std::optional<QString> m_defaultArtwork;
    std::optional<QString> m_currentArtwork;
    std::optional<QString> m_processingText;
    std::optional<double> m_processingProgress;
    bool m_showingProcessing = false;
    int m_currentIndex = 0;
    int m_repetition = 1;
    bool m_inInterval = false;
    std::optional<std::chrono::steady_clock::time_point> m_intervalStartedAt;
    // The word player's position is read as the time since its audio became ready.
    std::optional<std::chrono::steady_clock::time_point> m_audioReadyAt;
    bool m_logicalPlaying = false;
    bool m_interrupted = false;
    std::optional<QString> m_interruptionMessage;
    bool m_audioReady = false;
    std::chrono::microseconds m_lastPosition{0};
    PortableListeningControls m_controls;
    bool m_active = false;
};

// Attaches a media-controls handler to a listen-only session's facade when a session bus
// answers; without one nothing changes. Serves the facade's whole life once attached.
bool attachMprisPortableListeningHandler(PortableListeningAudioFacade& facade,
                                         const QList<WordData>& words,
                                         const PortableListeningPlaybackParameters& parameters,
                                         int currentIndex, MprisListeningInputs inputs = {});

}  // namespace corvanta
