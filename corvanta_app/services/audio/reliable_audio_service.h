#pragma once

#include "services/audio/audio_url_candidates.h"
#include "services/network/media_download_limits.h"
#include "services/utils/app_exception.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioCacheFileStore;
class AudioMp3Converter;
class AudioPlayer;
class BufferedNetworkRequest;
class NetworkClient;
class SharedAudioSession;

struct ReliableAudioLoadResult {
    std::optional<std::chrono::milliseconds> duration;
    // A later load started on the same player before this one could set its source: this one
    // set nothing, and the player belongs to the later load.
    bool superseded = false;
};

// A local source refused for lack of permission.
class AudioLocalSourcePermissionException : public AppException {
public:
    AudioLocalSourcePermissionException(QString source, QString cause)
        : AppException(QStringLiteral("AudioLocalSourcePermissionException(source: ") + source +
                       QStringLiteral(", cause: ") + cause + QLatin1Char(')')),
          m_source(std::move(source)), m_cause(std::move(cause)) {}

    const QString& source() const { return m_source; }
    const QString& cause() const { return m_cause; }

private:
    QString m_source;
    QString m_cause;
};

// A load into a player that failed; the message is an interface text naming the source.
class AudioLoadStateError : public AppException {
public:
    using AppException::AppException;
};

// Bytes received so far and the total, when the server announced one.
using AudioProgressCallback = std::function<void(qint64 received, std::optional<qint64> total)>;

struct ReliableAudioServiceOptions {
    std::shared_ptr<NetworkClient> http;
    std::shared_ptr<AudioCacheFileStore> store;
    std::shared_ptr<AudioMp3Converter> converter;
    SharedAudioSession* session = nullptr;
    TimerFactory timers;
    std::function<AudioUrlHosts()> hosts;
    // One download is cut off past this many bytes, whatever the server announced.
    qint64 maxDownloadBytes = kMediaDownloadLimits.maxBytes;
    int maxRedirects = 5;
};

// Turns an audio source (an object key on the audio host, a URL, a local URI) into an MP3 file
// in the audio disk cache, and loads sources into players. One instance serves the process.
class ReliableAudioService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultRequestTimeout = kMediaDownloadLimits.timeout;
    static constexpr std::chrono::milliseconds kBackgroundMusicTimeout{600000};
    static constexpr std::chrono::milliseconds kCacheWriteTimeout{4000};
    static constexpr std::chrono::milliseconds kPlayerLockWait{3000};
    static constexpr std::chrono::milliseconds kSourceChangeWait{3000};
    static constexpr std::chrono::milliseconds kLoadingEndWait{2000};
    static constexpr std::chrono::milliseconds kPlayerLoadLimit{5000};

    // Unset options take the real parts: a WireNetworkClient of its own, the disk store, the
    // FFmpeg converter, the process's audio session, Qt timers and the configured hosts.
    explicit ReliableAudioService(ReliableAudioServiceOptions options = {},
                                  QObject* parent = nullptr);
    ~ReliableAudioService() override;

    // Created on first use, never destroyed.
    static ReliableAudioService& shared();

    // The local URI to play, or none when every candidate failed; never throws. Concurrent
    // callers of one source text share one load.
    QCoro::Task<std::optional<QString>> preload(
        QString source, AudioProgressCallback onProgress = {},
        std::optional<std::chrono::milliseconds> requestTimeout = std::nullopt);
    QCoro::Task<std::optional<QString>> prepareLocalAudio(QString source);
    QCoro::Task<std::optional<QString>> preloadWithProgress(QString source,
                                                            AudioProgressCallback onProgress);
    QCoro::Task<std::optional<QString>> cachedUri(QString key);
    QCoro::Task<std::optional<QByteArray>> readBytes(QString source);
    QCoro::Task<std::optional<QString>> persistLocalAudio(QString key, QByteArray bytes);
    QCoro::Task<> removeCache(QString source);
    QCoro::Task<qint64> audioCacheSizeBytes();
    QCoro::Task<> clearAudioCache();

    // Makes `player` ready to play `source`. Throws AudioLoadStateError or
    // AudioLocalSourcePermissionException.
    QCoro::Task<ReliableAudioLoadResult> loadPlayer(
        AudioPlayer* player, QString source,
        std::optional<std::chrono::milliseconds> requestTimeout = std::nullopt);

private:
    struct PlayerLock;

    QCoro::Task<std::optional<QString>> load(QString source, AudioProgressCallback onProgress,
                                             std::chrono::milliseconds timeout);
    QCoro::Task<std::optional<QString>> download(QString source,
                                                 AudioProgressCallback onProgress,
                                                 std::chrono::milliseconds timeout);
    QCoro::Task<std::optional<QString>> tryCandidate(QUrl url, QString source,
                                                     AudioProgressCallback onProgress,
                                                     std::chrono::milliseconds timeout);
    QCoro::Task<QByteArray> fetch(std::shared_ptr<BufferedNetworkRequest> request,
                                  AudioProgressCallback onProgress);
    QCoro::Task<std::optional<QString>> lookup(QString key);
    // Joins the run pending under `key`, or starts one there, and drops it once it ends.
    QCoro::Task<std::optional<QString>> joinOrStart(
        QHash<QString, SharedTask<std::optional<QString>>>& pending, QString key,
        const std::function<QCoro::Task<std::optional<QString>>()>& start);
    QCoro::Task<std::optional<QString>> boundedWrite(QString key, QByteArray bytes);
    QCoro::Task<ReliableAudioLoadResult> loadPlayerLocked(AudioPlayer* player, QString source,
                                                          std::optional<std::chrono::milliseconds>
                                                              requestTimeout,
                                                          quint64 ticket);
    QCoro::Task<std::optional<std::chrono::milliseconds>> setSourceOnPlayer(AudioPlayer* player,
                                                                             QUrl uri);
    QCoro::Task<> waitUntilNotLoading(AudioPlayer* player);
    // Drops resolved sources whose value is this URI.
    void forgetResolvedUri(const QString& uri);
    std::optional<QUrl> localUriOf(const QString& source) const;
    AudioUrlHosts hosts() const;

    ReliableAudioServiceOptions m_options;
    QHash<QString, QString> m_resolved;
    // URIs stored by persistLocalAudio: they have no remote copy, so a failed load keeps them.
    QSet<QString> m_persisted;
    QHash<QString, SharedTask<std::optional<QString>>> m_pendingLookups;
    QHash<QString, SharedTask<std::optional<QString>>> m_pendingLoads;
    QHash<const AudioPlayer*, std::shared_ptr<PlayerLock>> m_playerLocks;
};

// Whether an error raised while loading `source` means a local source was refused for lack of
// permission.
bool isAudioLocalSourcePermissionError(std::exception_ptr error, const QString& source);

}  // namespace corvanta
