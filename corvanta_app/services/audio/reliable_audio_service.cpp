/*
 * Resolves audio sources to local URIs and makes players ready to play them. A remote source is
 * looked for in m_resolved, then in the disk store, then fetched from its candidate URLs in turn,
 * converted to MP3 and written to the store under the source text itself. Concurrent callers share
 * runs through m_pendingLoads and m_pendingLookups. Loads into one player are ordered by a ticket
 * and a latch, and a load that fails on the player drops its cache entry unless the URI is in
 * m_persisted. The work runs in coroutines, so code that resumes after a wait checks its QPointer
 * before touching a member.
 */
#include "reliable_audio_service.h"

#include "audio_player.h"
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_local_sources.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/audio_payload.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_interface_text.h"
#include "services/network/wire_network_client.h"
#include "services/utils/completion_latch.h"
#include "services/utils/first_of.h"
#include "services/utils/text_semantics.h"
#include "services/utils/with_timeout.h"

#include <QLoggingCategory>
#include <QTimer>

#include <coroutine>
#include <vector>

namespace corvanta {

namespace {

Q_LOGGING_CATEGORY(lcAudio, "corvanta.audio")

const char* const kPermissionTexts[] = {
    "not allowed to load local resource",
    "permission denied",
    "operation not permitted",
    "access denied",
    "securityerror",
    "notallowederror",
    "eacces",
    "errno = 13",
};

// The key selects an interface text; each "{0}" in that text becomes the source, and a text
// without the mark stays as it is.
QString audioText(const char* key, const QString& source) {
    QString text = BackendInterfaceText::tr(QLatin1String(key));
    text.replace(QStringLiteral("{0}"), source);
    return text;
}

// Rethrowing is how the stored exception's type is recovered. The pointer must not be null, since
// std::rethrow_exception has no defined behaviour for that.
QString errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& failure) {
        return failure.userMessage();
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Both ends count: 200 and 299 pass, while 199, 304 and 404 do not.
bool isSuccessStatus(int status) {
    return status >= 200 && status <= 299;
}

// Thrown by fetch when it refuses a response, which ends that candidate and lets download go on to
// the next.
class DownloadRejected : public AppException {
public:
    using AppException::AppException;
};

}  // namespace

// Orders the loads of one player. `last` is the latch of the newest load, on which the next one
// waits; `latestTicket` is the newest load's number, so a load holding a smaller number knows it
// has been overtaken.
struct ReliableAudioService::PlayerLock {
    std::optional<CompletionLatch> last;
    quint64 latestTicket = 0;
};

// Only unset options are filled in, so a caller can replace single parts. The session is a plain
// pointer that this class never deletes: one passed in has to outlive the service.
ReliableAudioService::ReliableAudioService(ReliableAudioServiceOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    if (!m_options.http) {
        m_options.http = std::make_shared<WireNetworkClient>();
    }
    if (!m_options.store) {
        m_options.store = createAudioCacheFileStore();
    }
    if (!m_options.converter) {
        m_options.converter = createAudioMp3Converter();
    }
    if (m_options.session == nullptr) {
        m_options.session = &SharedAudioSession::shared();
    }
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
    if (!m_options.hosts) {
        m_options.hosts = &AudioUrlHosts::configured;
    }
}

ReliableAudioService::~ReliableAudioService() = default;

ReliableAudioService& ReliableAudioService::shared() {
    static ReliableAudioService* const instance = new ReliableAudioService();
    return *instance;
}

// Asked anew on each call, so a change in what the callback returns reaches the next download or
// removal.
AudioUrlHosts ReliableAudioService::hosts() const {
    return m_options.hosts();
}

// The one gate for local sources: preload, readBytes and loadPlayerLocked use the URI it returns
// and treat an empty result as a refusal.
std::optional<QUrl> ReliableAudioService::localUriOf(const QString& source) const {
    return permittedLocalAudioUri(parseAudioSource(source));
}

QCoro::Task<std::optional<QString>> ReliableAudioService::preload(
    QString source, AudioProgressCallback onProgress,
    std::optional<std::chrono::milliseconds> requestTimeout) {
    if (isLocalAudioSource(source)) {
        // Local sources come from outside data too: only the app's own files are handed on.
        const std::optional<QUrl> local = localUriOf(source);
        if (!local) {
            qCInfo(lcAudio) << "local audio source refused outside the app's folders";
            co_return std::nullopt;
        }
        if (onProgress) {
            onProgress(1, 1);
        }
        co_return local->toString();
    }
    // Has to be read before joinOrStart, which may add an entry for this very call. A joining
    // caller's progress callback and time limit are not used by the run, which keeps those of the
    // caller that started it.
    const bool joining = m_pendingLoads.contains(source);
    // Named: this compiler mishandles temporaries inside a co_await expression.
    const std::function<QCoro::Task<std::optional<QString>>()> start = [&] {
        return load(source, onProgress, requestTimeout.value_or(kDefaultRequestTimeout));
    };
    QCoro::Task<std::optional<QString>> run = joinOrStart(m_pendingLoads, source, start);
    const std::optional<QString> result = co_await std::move(run);
    // A caller that joined a running load hears only of its end.
    if (joining && onProgress) {
        onProgress(1, 1);
    }
    co_return result;
}

// `start` is called only when no run is pending under the key, and before the first suspension, so
// callers may let it refer to their own locals.
QCoro::Task<std::optional<QString>> ReliableAudioService::joinOrStart(
    QHash<QString, SharedTask<std::optional<QString>>>& pending, QString key,
    const std::function<QCoro::Task<std::optional<QString>>()>& start) {
    // The service may be destroyed during the wait, and `pending` is one of its members, so the
    // hash is touched afterwards only while `self` still stands.
    QPointer self(this);
    SharedTask<std::optional<QString>> task = pending.value(key);
    if (!task.isValid()) {
        task = SharedTask<std::optional<QString>>::start(start());
        // A run that finished without suspending, such as a quick cache hit, has nobody left to
        // join it and is not stored.
        if (!task.isDone()) {
            pending.insert(key, task);
        }
    }
    const std::optional<QString> result = co_await task.result();
    // Dropped only when it still holds this run: removeCache may have dropped it meanwhile.
    if (self) {
        if (auto it = pending.find(key); it != pending.end() && it->isSameAs(task)) {
            pending.erase(it);
        }
    }
    co_return result;
}

QCoro::Task<std::optional<QString>> ReliableAudioService::prepareLocalAudio(QString source) {
    return preload(std::move(source));
}

// The longer limit covers the fetch of one candidate, not the whole load: with two candidates of
// 600000 ms each, the fetches alone may take 20 minutes.
QCoro::Task<std::optional<QString>> ReliableAudioService::preloadWithProgress(
    QString source, AudioProgressCallback onProgress) {
    return preload(std::move(source), std::move(onProgress), kBackgroundMusicTimeout);
}

QCoro::Task<std::optional<QString>> ReliableAudioService::load(QString source,
                                                               AudioProgressCallback onProgress,
                                                               std::chrono::milliseconds timeout) {
    QPointer self(this);
    const std::optional<QString> hit = co_await cachedUri(source);
    if (!self) {
        co_return std::nullopt;
    }
    // A cache hit has no byte counts to report, so progress goes straight to 1 of 1.
    if (hit) {
        if (onProgress) {
            onProgress(1, 1);
        }
        co_return hit;
    }
    co_return co_await download(source, onProgress, timeout);
}

// Tries the candidates in list order and stops at the first that yields a cached file. An empty
// list gives none, just as when all of them fail.
QCoro::Task<std::optional<QString>> ReliableAudioService::download(
    QString source, AudioProgressCallback onProgress, std::chrono::milliseconds timeout) {
    QPointer self(this);
    const QList<QUrl> candidates = audioUrlCandidates(source, hosts());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        // Bytes counted for the failed candidate no longer apply, so the progress falls back to 0
        // with an unknown total.
        if (i > 0 && onProgress) {
            onProgress(0, std::nullopt);
        }
        const std::optional<QString> uri =
            co_await tryCandidate(candidates[i], source, onProgress, timeout);
        if (!self) {
            co_return std::nullopt;
        }
        if (uri) {
            // Stored under the caller's source, not the candidate's URL, so the next request for
            // the same text finds it whichever candidate worked.
            m_resolved.insert(source, *uri);
            co_return uri;
        }
    }
    co_return std::nullopt;
}

// Failures of the download, the conversion and the write come back as none, which tells download
// to go on with the next candidate.
QCoro::Task<std::optional<QString>> ReliableAudioService::tryCandidate(
    QUrl url, QString source, AudioProgressCallback onProgress,
    std::chrono::milliseconds timeout) {
    QPointer self(this);
    // These shared pointers are held by the coroutine itself, so both objects outlast a service
    // destroyed during a wait.
    const std::shared_ptr<NetworkClient> http = m_options.http;
    const std::shared_ptr<AudioMp3Converter> converter = m_options.converter;
    auto request = std::make_shared<BufferedNetworkRequest>(QStringLiteral("GET"), url);
    // Foreign hosts stay allowed; a redirect loop or chain still ends.
    request->maximumRedirects = m_options.maxRedirects;
    QByteArray body;
    try {
        body = co_await withTimeout(fetch(request, onProgress), timeout, m_options.timers);
    } catch (const TaskTimedOut&) {
        // The time limit ends only the wait; the request itself has to be aborted, or it could go
        // on receiving.
        http->abort(request.get());
        qCInfo(lcAudio) << "audio download timed out";
        co_return std::nullopt;
    } catch (const std::exception& error) {
        qCInfo(lcAudio) << "audio candidate skipped:" << error.what();
        co_return std::nullopt;
    }
    if (!self) {
        co_return std::nullopt;
    }
    std::optional<QByteArray> mp3;
    try {
        mp3 = co_await converter->convertBytesToMp3(body, source);
    } catch (...) {
        co_return std::nullopt;
    }
    // The converter's output is checked by its content too, so only a non-empty payload recognised
    // as MP3 enters the cache from here.
    if (!self || !mp3 || mp3->isEmpty() || audioPayloadFormat(*mp3) != AudioPayloadFormat::mp3) {
        co_return std::nullopt;
    }
    co_return co_await boundedWrite(source, *mp3);
}

// Refuses a response as early as it can: by status, then content type, then announced size, and
// last by the bytes that really arrive. Members are read only before the first suspension, so the
// service may go away while the body streams.
QCoro::Task<QByteArray> ReliableAudioService::fetch(std::shared_ptr<BufferedNetworkRequest> request,
                                                    AudioProgressCallback onProgress) {
    const std::shared_ptr<NetworkClient> http = m_options.http;
    const qint64 cap = m_options.maxDownloadBytes;
    NetworkStreamedResponse head = co_await http->send(request);
    // Cancels the stream and hands the exception back for the caller to throw, so no refusal
    // leaves the rest of the body arriving.
    const auto reject = [&head](const QString& why) {
        head.stream->cancel();
        return DownloadRejected(why);
    };
    if (!isSuccessStatus(head.statusCode)) {
        throw reject(QStringLiteral("status %1").arg(head.statusCode));
    }
    if (!isAcceptableAudioContentType(head.headers.value(QStringLiteral("content-type")))) {
        throw reject(QStringLiteral("not an audio content type"));
    }
    if (head.contentLength && *head.contentLength > cap) {
        throw reject(QStringLiteral("announced size over the cap"));
    }
    QByteArray body;
    while (true) {
        const std::optional<QByteArray> chunk = co_await head.stream->next();
        if (!chunk) {
            break;
        }
        // Checked before appending, so the buffer never grows past the cap. With a cap of 100 and
        // 90 bytes held, a chunk of 10 is taken and a chunk of 11 is refused.
        if (body.size() + chunk->size() > cap) {
            throw reject(QStringLiteral("body over the size cap"));
        }
        body.append(*chunk);
        if (onProgress) {
            onProgress(body.size(), head.contentLength);
        }
    }
    // The stream has already ended here, so there is nothing to cancel.
    if (body.isEmpty()) {
        throw DownloadRejected(QStringLiteral("empty body"));
    }
    co_return body;
}

// A write that fails or takes longer than kCacheWriteTimeout gives none. The caller must then not
// record the key in m_resolved.
QCoro::Task<std::optional<QString>> ReliableAudioService::boundedWrite(QString key,
                                                                       QByteArray bytes) {
    try {
        co_return co_await withTimeout(m_options.store->write(key, bytes), kCacheWriteTimeout,
                                       m_options.timers);
    } catch (...) {
        co_return std::nullopt;
    }
}

// An entry in m_resolved is returned without asking the store, so code that deletes a cached file
// must also drop its entries there.
QCoro::Task<std::optional<QString>> ReliableAudioService::cachedUri(QString key) {
    if (auto it = m_resolved.constFind(key); it != m_resolved.constEnd()) {
        co_return *it;
    }
    const std::function<QCoro::Task<std::optional<QString>>()> start = [&] { return lookup(key); };
    QCoro::Task<std::optional<QString>> run = joinOrStart(m_pendingLookups, key, start);
    co_return co_await std::move(run);
}

// Only hits are remembered: after a miss the next call asks the store again. A store that throws
// counts as a miss.
QCoro::Task<std::optional<QString>> ReliableAudioService::lookup(QString key) {
    QPointer self(this);
    const std::shared_ptr<AudioCacheFileStore> store = m_options.store;
    std::optional<QString> uri;
    try {
        uri = co_await store->existing(key);
    } catch (...) {
        co_return std::nullopt;
    }
    if (self && uri) {
        m_resolved.insert(key, *uri);
    }
    co_return uri;
}

// Gives the audio bytes of a source, downloading it first if needed. A refused, unreadable, empty
// or unrecognised file gives none.
QCoro::Task<std::optional<QByteArray>> ReliableAudioService::readBytes(QString source) {
    QPointer self(this);
    const bool local = isLocalAudioSource(jsTrim(source));
    std::optional<QString> uri;
    if (local) {
        if (const std::optional<QUrl> permitted = localUriOf(jsTrim(source))) {
            uri = permitted->toString();
        }
    } else {
        uri = co_await preload(source);
    }
    if (!self || !uri) {
        co_return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readAudioCacheBytes(*uri);
    if (!bytes || bytes->isEmpty()) {
        co_return std::nullopt;
    }
    const AudioPayloadFormat format = audioPayloadFormat(*bytes);
    if (format == AudioPayloadFormat::unknown) {
        co_return std::nullopt;
    }
    // A local file is returned in its own format; only cached copies of remote sources are
    // rewritten as MP3.
    if (format == AudioPayloadFormat::mp3 || local) {
        co_return bytes;
    }
    // WAV that passed the cache's validity rule: replaced by its MP3.
    try {
        const std::shared_ptr<AudioCacheFileStore> store = m_options.store;
        const std::optional<QByteArray> mp3 =
            co_await m_options.converter->convertBytesToMp3(*bytes, source);
        if (!self || !mp3 || audioPayloadFormat(*mp3) != AudioPayloadFormat::mp3) {
            co_return std::nullopt;
        }
        co_await store->remove(source);
        if (!self) {
            co_return std::nullopt;
        }
        // Forgotten before the new write, so if that write fails no entry points at the removed
        // file.
        m_resolved.remove(source);
        const std::optional<QString> written = co_await boundedWrite(source, *mp3);
        if (self && written) {
            m_resolved.insert(source, *written);
        }
        // The converted bytes are returned even when writing them failed; the cache then simply
        // has no entry for this source.
        co_return mp3;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Stores bytes that are already MP3 under a key of the caller's choice; other formats are refused,
// not converted.
QCoro::Task<std::optional<QString>> ReliableAudioService::persistLocalAudio(QString key,
                                                                            QByteArray bytes) {
    if (bytes.isEmpty() || audioPayloadFormat(bytes) != AudioPayloadFormat::mp3) {
        co_return std::nullopt;
    }
    QPointer self(this);
    const std::optional<QString> hit = co_await cachedUri(key);
    if (!self) {
        co_return std::nullopt;
    }
    // An existing entry wins: the new bytes are dropped, and the URI found is marked as persisted.
    // To replace the audio, the key has to be removed first.
    if (hit) {
        m_persisted.insert(*hit);
        co_return hit;
    }
    const std::optional<QString> uri = co_await boundedWrite(key, bytes);
    if (self && uri) {
        m_resolved.insert(key, *uri);
        m_persisted.insert(*uri);
    }
    co_return uri;
}

// Several keys can map to one URI, so the whole hash is walked. erase already returns the
// following entry, which is why the loop advances only when nothing was erased.
void ReliableAudioService::forgetResolvedUri(const QString& uri) {
    for (auto it = m_resolved.begin(); it != m_resolved.end();) {
        it = it.value() == uri ? m_resolved.erase(it) : std::next(it);
    }
    m_persisted.remove(uri);
}

// Clears a source from memory and disk, along with entries stored under its candidate URLs.
QCoro::Task<> ReliableAudioService::removeCache(QString source) {
    QPointer self(this);
    const std::shared_ptr<AudioCacheFileStore> store = m_options.store;
    // Taken out before the first wait, so a cachedUri call made meanwhile cannot get the old URI
    // from memory. The value is kept because the file is also removed by its URI.
    const std::optional<QString> resolved =
        m_resolved.contains(source) ? std::optional<QString>(m_resolved.take(source))
                                    : std::nullopt;
    // Callers already waiting keep their own handle to the run; a new caller starts a fresh one
    // instead of joining it.
    m_pendingLookups.remove(source);
    m_pendingLoads.remove(source);
    co_await store->remove(source);
    if (resolved) {
        co_await store->remove(*resolved);
    }
    if (!self) {
        co_return;
    }
    // Other keys that resolved to the deleted file would hand it out again.
    if (resolved) {
        forgetResolvedUri(*resolved);
    }
    // A caller may also pass the file's URI itself, which then appears in m_resolved as a value,
    // not as a key.
    if (source.startsWith(QLatin1String("file://"))) {
        forgetResolvedUri(source);
    }
    for (const QUrl& candidate : audioUrlCandidates(source, hosts())) {
        const QString text = candidate.toString(QUrl::FullyEncoded);
        m_resolved.remove(text);
        m_pendingLookups.remove(text);
        m_pendingLoads.remove(text);
        co_await store->remove(text);
        if (!self) {
            co_return;
        }
    }
}

QCoro::Task<qint64> ReliableAudioService::audioCacheSizeBytes() {
    return m_options.store->audioCacheSizeBytes();
}

// The maps are cleared after the disk, so URIs resolved while the store was being emptied are
// forgotten too.
QCoro::Task<> ReliableAudioService::clearAudioCache() {
    QPointer self(this);
    co_await m_options.store->clearAudioCache();
    if (self) {
        m_resolved.clear();
        m_pendingLookups.clear();
        m_pendingLoads.clear();
        m_persisted.clear();
    }
}

// For example, load A takes ticket 1 and load B ticket 2. B waits on A's latch; when A's source is
// ready, A sees that 2 is the latest, returns as superseded without touching the player and opens
// its latch, and B goes on.
QCoro::Task<ReliableAudioLoadResult> ReliableAudioService::loadPlayer(
    AudioPlayer* player, QString source, std::optional<std::chrono::milliseconds> requestTimeout) {
    QPointer self(this);
    QPointer<AudioPlayer> guarded(player);
    co_await m_options.session->configure();
    if (!self || !guarded) {
        throw AudioLoadStateError(audioText("audio.resources.fail.cacheAccess", source));
    }
    std::shared_ptr<PlayerLock>& slot = m_playerLocks[player];
    // Runs once per player, so there is one destroyed connection however many loads follow.
    // Removing the entry also keeps a later player at the same address from inheriting the old
    // tickets.
    if (!slot) {
        slot = std::make_shared<PlayerLock>();
        // The entry goes with its player.
        connect(player, &QObject::destroyed, this,
                [this, player] { m_playerLocks.remove(player); });
    }
    // `slot` refers into the hash and is good only until the hash changes, so the pointer is
    // copied before the next wait.
    const std::shared_ptr<PlayerLock> lock = slot;
    const quint64 ticket = ++lock->latestTicket;
    // Read before `last` is overwritten, since otherwise this load would wait on its own latch. No
    // suspension lies between taking the ticket and storing the latch, so loads queue in ticket
    // order.
    const std::optional<CompletionLatch> previous = lock->last;
    CompletionLatch mine;
    lock->last = mine;
    if (previous && !previous->isOpen()) {
        // At most 3 s for the load before: after that this one goes ahead regardless.
        auto race = FirstOf<bool>::create();
        race->add(previous->wait());
        const std::shared_ptr<Timer> timer = m_options.timers();
        timer->start(static_cast<int>(kPlayerLockWait.count()), false, race->settler(false));
        co_await race->result();
        timer->stop();
    }
    // The latch has to open on success and on failure alike, or the next load would sit out the
    // full 3000 ms.
    try {
        if (!self || !guarded) {
            throw AudioLoadStateError(audioText("audio.resources.fail.cacheAccess", source));
        }
        ReliableAudioLoadResult result =
            co_await loadPlayerLocked(guarded, source, requestTimeout, ticket);
        mine.open();
        co_return result;
    } catch (...) {
        mine.open();
        throw;
    }
}

// Runs once loadPlayer has let the load through. The ticket is compared after the source is
// resolved and again after a failure, the two points where a later load may have taken over.
QCoro::Task<ReliableAudioLoadResult> ReliableAudioService::loadPlayerLocked(
    AudioPlayer* player, QString source, std::optional<std::chrono::milliseconds> requestTimeout,
    quint64 ticket) {
    QPointer self(this);
    QPointer<AudioPlayer> guarded(player);
    const std::shared_ptr<PlayerLock> lock = m_playerLocks.value(player);
    const auto superseded = [lock, ticket] { return !lock || lock->latestTicket != ticket; };
    std::optional<QString> uri;
    if (isLocalAudioSource(source)) {
        if (const std::optional<QUrl> local = localUriOf(source)) {
            uri = local->toString();
        }
    } else {
        uri = co_await preload(source, {}, requestTimeout);
    }
    // Tested before the ticket, so a load that found no URI throws even if it was overtaken.
    if (!self || !guarded || !uri) {
        throw AudioLoadStateError(audioText("audio.resources.fail.cacheAccess", source));
    }
    if (superseded()) {
        co_return ReliableAudioLoadResult{std::nullopt, true};
    }
    // co_await is not allowed inside a catch block, so the exception is kept and the cleanup
    // happens below.
    std::exception_ptr failure;
    try {
        const std::optional<std::chrono::milliseconds> duration = co_await withTimeout(
            setSourceOnPlayer(guarded, QUrl(*uri)), kPlayerLoadLimit, m_options.timers);
        co_return ReliableAudioLoadResult{duration, false};
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        std::rethrow_exception(failure);
    }
    if (superseded()) {
        // The player now belongs to the later load; this one's entry is not to blame.
        co_return ReliableAudioLoadResult{std::nullopt, true};
    }
    // The file may be what the player could not open, so it is dropped and the next load fetches
    // it again.
    if (!m_persisted.contains(*uri)) {
        co_await removeCache(source);
    }
    // Judged by the resolved URI and not by `source`, which may be a remote address.
    if (isAudioLocalSourcePermissionError(failure, *uri)) {
        throw AudioLocalSourcePermissionException(*uri, errorText(failure));
    }
    throw AudioLoadStateError(audioText("local.audio.play.failedCleaned", source));
}

// Its two waits, 3000 ms for the change of source and 2000 ms for loading to end, add up to the
// 5000 ms that loadPlayerLocked allows.
QCoro::Task<std::optional<std::chrono::milliseconds>> ReliableAudioService::setSourceOnPlayer(
    AudioPlayer* player, QUrl uri) {
    QPointer<AudioPlayer> guarded(player);
    const TimerFactory timers = m_options.timers;
    const auto gone = [] { return AudioPlayerException(QStringLiteral("the player was released")); };
    // The player already has this source, so it is not set again and playback is not paused. This
    // path lies outside the try, so the cleanup below does not apply to it.
    if (player->currentUriSource() == uri) {
        co_await waitUntilNotLoading(player);
        if (!guarded) {
            throw gone();
        }
        co_return guarded->duration();
    }
    std::exception_ptr failure;
    try {
        if (player->playing()) {
            player->pause();
        }
        std::optional<std::chrono::milliseconds> duration;
        try {
            duration = co_await withTimeout(player->setUriSource(uri), kSourceChangeWait, timers);
        } catch (const TaskTimedOut&) {
            // The source may still open: go on without a duration.
        }
        if (!guarded) {
            throw gone();
        }
        co_await waitUntilNotLoading(guarded);
        if (!guarded) {
            throw gone();
        }
        // The duration is empty after a time-out above; the player may know it by now.
        co_return duration ? duration : guarded->duration();
    } catch (...) {
        failure = std::current_exception();
    }
    // Stopping and clearing are best effort: their own errors are swallowed so that the first
    // failure is the one rethrown. The player is checked again in between, as it may go away
    // during stop.
    if (guarded) {
        try {
            co_await guarded->stop();
        } catch (...) {
        }
    }
    if (guarded && guarded->hasSources()) {
        try {
            co_await guarded->clearSources();
        } catch (...) {
        }
    }
    std::rethrow_exception(failure);
}

// Ends on the first of three events: a state other than loading, the player's destruction, or the
// time limit. The outcome is not passed on, so callers check their own pointer to the player
// afterwards.
QCoro::Task<> ReliableAudioService::waitUntilNotLoading(AudioPlayer* player) {
    if (player->processingState() != AudioProcessingState::loading) {
        co_return;
    }
    auto race = FirstOf<bool>::create();
    // Ties the handlers to this coroutine: once it ends, the context is destroyed and the
    // destroyed connection goes with it.
    QObject context;
    player->subscribe(&context, [weak = std::weak_ptr<FirstOf<bool>>(race)](
                                    const AudioPlayerState& state) {
        if (state.processingState != AudioProcessingState::loading) {
            if (const auto live = weak.lock()) {
                live->settle(true);
            }
        }
    });
    connect(player, &QObject::destroyed, &context, [race] { race->settle(false); });
    const std::shared_ptr<Timer> timer = m_options.timers();
    // A time-out here is ignored: the load goes on.
    timer->start(static_cast<int>(kLoadingEndWait.count()), false, race->settler(false));
    co_await race->result();
    timer->stop();
}

// The error's type is looked at first, then the source's scheme, then the message text.
bool isAudioLocalSourcePermissionError(std::exception_ptr error, const QString& source) {
    bool playerError = false;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AudioLocalSourcePermissionException&) {
        return true;
    } catch (const AudioPlayerException& failure) {
        playerError = true;
        text = QString::fromUtf8(failure.what());
    } catch (const AppException& failure) {
        text = failure.userMessage();
    } catch (const std::exception& failure) {
        text = QString::fromUtf8(failure.what());
    } catch (...) {
    }
    const QUrl parsed = parseAudioSource(jsTrim(source));
    const QString scheme = parsed.scheme();
    // Remote and scheme-less sources are not local, so their errors are never permission errors,
    // even with a text such as "access denied".
    if (!parsed.isValid() || scheme.isEmpty() || scheme == QLatin1String("http") ||
        scheme == QLatin1String("https")) {
        return false;
    }
    // For these two schemes a player error counts as a refusal whatever its message says.
    if (playerError && (scheme == QLatin1String("file") || scheme == QLatin1String("blob"))) {
        return true;
    }
    // The needles are all lower case, so the message is lowered first: "Permission denied" then
    // matches "permission denied".
    const QString lower = jsToLowerCase(text);
    for (const char* needle : kPermissionTexts) {
        if (lower.contains(QLatin1String(needle))) {
            return true;
        }
    }
    return false;
}

}  // namespace corvanta
