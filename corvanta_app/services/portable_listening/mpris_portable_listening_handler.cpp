/*
 * Presents listen-only word playback as one MPRIS track on the session bus and passes the
 * desktop's requests back to the application. activate registers the object and the bus name; the
 * publish methods then update the handler's state and announce it through notifyChanged. Requests
 * arrive through the player adaptor and reach the callbacks set by configureControls. Position is
 * not read from a player but estimated from clock times stored when audio or an interval starts. A
 * separate player loops a silent clip, driven through a serial queue. Coroutines check m_alive
 * after an await before they touch the handler again.
 */
#include "mpris_portable_listening_handler.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "mpris_player_object.h"
#include "services/utils/detached_task.h"
#include "services/utils/with_timeout.h"

namespace corvanta {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

QString trimmed(const QString& text) {
    return text.trimmed();
}

}  // namespace

// ---- the D-Bus object ----

MprisPlayerObject::MprisPlayerObject(MprisPortableListeningHandler* handler) : m_handler(handler) {
    // Both adaptors are children of this object, which deletes them. Registering it with
    // ExportAdaptors exposes them through that relation.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

// Position and Volume are left out, so notifyChanged does not announce them. The constructor has
// added the player adaptor, hence the use of the pointer without a check.
QVariantMap MprisPlayerObject::playerProperties() const {
    const auto* player = findChild<MprisPlayerAdaptor*>();
    return {{QStringLiteral("PlaybackStatus"), player->playbackStatus()},
            {QStringLiteral("Metadata"), player->metadata()},
            {QStringLiteral("Rate"), player->rate()},
            {QStringLiteral("CanGoNext"), player->canControl()},
            {QStringLiteral("CanGoPrevious"), player->canControl()},
            {QStringLiteral("CanPlay"), player->canControl()},
            {QStringLiteral("CanPause"), player->canControl()},
            {QStringLiteral("CanSeek"), player->canControl()},
            {QStringLiteral("CanControl"), player->canControl()}};
}

// Compares the current properties with the last ones sent. A pause changes PlaybackStatus alone,
// so the signal then carries one entry. Without a difference nothing is sent, which lets callers
// announce after each state change without flooding the bus.
void MprisPlayerObject::notifyChanged() {
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (m_sent.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    m_sent = now;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(kPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The arguments are those of the standard signal: the interface, the changed values, and the
    // names of invalidated properties, of which there are none.
    signal << QLatin1String(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void MprisPlayerObject::notifySeeked(qint64 positionUs) {
    if (auto* player = findChild<MprisPlayerAdaptor*>()) {
        emit player->Seeked(positionUs);
    }
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisPlayerObject* parent) : QDBusAbstractAdaptor(parent) {
    // Only the properties listed in notifyChanged are announced; Position is read on demand.
    setAutoRelaySignals(true);
}

// The cast holds because the constructor accepts no other parent type than MprisPlayerObject.
MprisPortableListeningHandler* MprisPlayerAdaptor::handler() const {
    return static_cast<MprisPlayerObject*>(parent())->handler();
}

// Stopped depends on the item alone, so clearQueue has to drop the item for clients to see it. The
// other two follow the logical state, not whether a player is sounding at this moment, so the gaps
// between words still read as Playing.
QString MprisPlayerAdaptor::playbackStatus() const {
    const MprisPortableListeningHandler* h = handler();
    if (!h->mediaItem()) {
        return QStringLiteral("Stopped");
    }
    return h->logicalPlaying() && !h->interrupted() ? QStringLiteral("Playing")
                                                    : QStringLiteral("Paused");
}

double MprisPlayerAdaptor::rate() const {
    return 1.0;
}

// Title and artist follow the current word, while the track id and the length stand for the whole
// list.
QVariantMap MprisPlayerAdaptor::metadata() const {
    const std::optional<PortableListeningMediaItem>& item = handler()->mediaItem();
    if (!item) {
        return {};
    }
    QVariantMap map{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QLatin1String(MprisPlayerObject::kTrackPath)))},
        {QStringLiteral("mpris:length"), qlonglong(item->duration.count())},
        {QStringLiteral("xesam:title"), item->title},
        {QStringLiteral("xesam:artist"), QStringList{item->artist}},
        {QStringLiteral("xesam:album"), QStringLiteral("Corvanta")},
    };
    if (item->artwork && !item->artwork->isEmpty()) {
        map.insert(QStringLiteral("mpris:artUrl"), *item->artwork);
    }
    return map;
}

qlonglong MprisPlayerAdaptor::position() const {
    return handler()->position().count();
}

bool MprisPlayerAdaptor::canControl() const {
    return handler()->isActive() && handler()->mediaItem().has_value();
}

void MprisPlayerAdaptor::Next() {
    handler()->requestNext();
}
void MprisPlayerAdaptor::Previous() {
    handler()->requestPrevious();
}
void MprisPlayerAdaptor::Pause() {
    handler()->requestPause();
}
void MprisPlayerAdaptor::PlayPause() {
    handler()->requestPlayPause();
}
void MprisPlayerAdaptor::Stop() {
    handler()->requestStop();
}
void MprisPlayerAdaptor::Play() {
    handler()->requestPlay();
}
void MprisPlayerAdaptor::Seek(qlonglong offset) {
    // The offset is relative and may be negative, while requestSeekTo takes a position over the
    // whole list, hence the sum.
    handler()->requestSeekTo(handler()->position() + microseconds(offset));
}
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    // A request for another track is stale, as MPRIS says.
    if (trackId.path() == QLatin1String(MprisPlayerObject::kTrackPath)) {
        handler()->requestSeekTo(microseconds(position));
    }
}

// ---- the handler ----

MprisPortableListeningHandler::MprisPortableListeningHandler(MprisListeningInputs inputs)
    : m_inputs(std::move(inputs)) {
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
}

// Clearing the shared flag tells coroutines and queued jobs that hold a copy not to touch this
// object any more. An empty m_busName means that nothing is registered on the bus.
MprisPortableListeningHandler::~MprisPortableListeningHandler() {
    *m_alive = false;
    if (!m_busName.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(MprisPlayerObject::kPath));
        bus.unregisterService(m_busName);
    }
}

bool MprisPortableListeningHandler::sessionBusAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() != nullptr;
}

std::chrono::steady_clock::time_point MprisPortableListeningHandler::now() const {
    return m_inputs.now ? m_inputs.now() : std::chrono::steady_clock::now();
}

// Registers on the session bus when needed and starts the item at currentIndex. While m_busName is
// set, a further call keeps the registration and replaces the words, index and item. False means
// that there is no bus or that the object or name could not be registered; an object registered in
// this call is then taken off again.
bool MprisPortableListeningHandler::activate(const QList<WordData>& words,
                                             const PortableListeningPlaybackParameters& parameters,
                                             int currentIndex) {
    if (!sessionBusAvailable()) {
        return false;
    }
    attach(words, parameters);
    if (m_busName.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_object = std::make_unique<MprisPlayerObject>(this);
        // The object goes first, so a client that sees the name appear can reach the object at
        // once.
        if (!bus.registerObject(QLatin1String(MprisPlayerObject::kPath), m_object.get(),
                                QDBusConnection::ExportAdaptors)) {
            m_object.reset();
            return false;
        }
        QString name = m_inputs.serviceName;
        if (!bus.registerService(name)) {
            // Another process may hold the plain name. Process 4242 then tries it with
            // ".instance4242" added.
            name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
            if (!bus.registerService(name)) {
                bus.unregisterObject(QLatin1String(MprisPlayerObject::kPath));
                m_object.reset();
                return false;
            }
        }
        m_busName = name;
    }
    m_active = true;
    // The inner max keeps the upper bound from falling to -1 for an empty list, which std::clamp
    // does not allow. With five words, index 9 becomes 4.
    m_currentIndex = std::clamp(currentIndex, 0, std::max(0, int(words.size()) - 1));
    m_mediaItem = PortableListeningMediaItem{QStringLiteral("Corvanta"), QStringLiteral("Corvanta"),
                                             m_defaultArtwork, progress().totalDuration()};
    // Set directly, since monotonicPosition would not go back from a later position reported
    // before.
    m_lastPosition = startOfWord(m_currentIndex);
    updateSessionItemForWord(m_currentIndex);
    publishState();
    return true;
}

void MprisPortableListeningHandler::configureControls(PortableListeningControls controls) {
    m_controls = std::move(controls);
}

void MprisPortableListeningHandler::clearControls() {
    m_controls = {};
}

// With no audio ready and no time played, the cumulative position is where the word begins in the
// list.
microseconds MprisPortableListeningHandler::startOfWord(int index) const {
    return progress().cumulativePosition(false, index, microseconds(0));
}

// Keeps reported positions from running backwards when an estimate drops: after 5.0 s, an estimate
// of 4.8 s still gives 5.0 s. An intended move back needs m_lastPosition set directly, as
// activate, publishCurrentWordIndex and clearQueue do.
microseconds MprisPortableListeningHandler::monotonicPosition(microseconds position) {
    if (position < m_lastPosition) {
        return m_lastPosition;
    }
    m_lastPosition = position;
    return position;
}

microseconds MprisPortableListeningHandler::position() {
    if (!m_mediaItem || progress().wordCount() == 0) {
        return microseconds(0);
    }
    const auto at = now();
    microseconds player(0);
    // Played time is the clock time since the audio became ready, scaled by the speed: 2 s at
    // speed 1.5 count as 3 s. It is 0 in an interval, before the audio is ready and while not
    // logically playing. If the sum then falls below the last reported position, monotonicPosition
    // holds that one.
    if (m_audioReady && m_audioReadyAt && !m_inInterval && m_logicalPlaying) {
        player = std::chrono::duration_cast<microseconds>(
            (at - *m_audioReadyAt) * progress().parameters().safeSpeed());
    }
    const microseconds elapsed =
        m_intervalStartedAt ? std::chrono::duration_cast<microseconds>(at - *m_intervalStartedAt)
                            : microseconds(0);
    return monotonicPosition(progress().cumulativePosition(
        m_audioReady, m_currentIndex, player, m_inInterval, elapsed, m_repetition));
}

void MprisPortableListeningHandler::publishItem(PortableListeningMediaItem item) {
    m_mediaItem = std::move(item);
    publishState();
}

// Silent while inactive. Calling it after an update that has already been announced costs no
// signal, as notifyChanged then finds no difference.
void MprisPortableListeningHandler::publishState() {
    if (m_active && m_object) {
        m_object->notifyChanged();
    }
}

// Shows a word as the title, with its phonetic and translation as the artist. Nothing changes
// while a processing status is on display, when the word is blank, or when no word is given and
// the index lies outside the list. A word given by the caller takes precedence over the one in the
// list.
void MprisPortableListeningHandler::updateSessionItemForWord(int position,
                                                             const std::optional<WordData>& given) {
    if (!m_mediaItem || m_showingProcessing) {
        return;
    }
    std::optional<WordData> word = given;
    if (!word && position >= 0 && position < words().size()) {
        word = words().at(position);
    }
    if (!word || trimmed(word->word).isEmpty()) {
        return;
    }
    PortableListeningMediaItem item = *m_mediaItem;
    item.title = trimmed(word->word);
    QStringList parts;
    for (const QString& part : {word->phonetic, word->transStr}) {
        if (!trimmed(part).isEmpty()) {
            parts << part;
        }
    }
    item.artist = parts.isEmpty() ? (m_mediaItem->artist.isEmpty() ? QStringLiteral("Corvanta")
                                                                  : m_mediaItem->artist)
                                  : parts.join(QStringLiteral("  "));
    // The current word's own artwork comes first, then the default, then what the item already
    // shows.
    item.artwork = m_currentArtwork ? m_currentArtwork
                   : m_defaultArtwork ? m_defaultArtwork
                                      : m_mediaItem->artwork;
    if (item == *m_mediaItem) {
        return;
    }
    publishItem(std::move(item));
}

// Splits a trailing count from the label. "Loading audio 3/10" with progress 0.42 gives the title
// "Loading audio" and the artist "3/10 · 42%". The label "3/10" alone does not match, because the
// pattern wants whitespace before the count, and so stays the title.
std::pair<QString, QString> MprisPortableListeningHandler::processingTitleAndArtist(
    const QString& text, std::optional<double> progress) {
    static const QRegularExpression countPattern(QStringLiteral(R"(^(.*?)\s+(\d+/\d+)$)"));
    const QRegularExpressionMatch match = countPattern.match(text);
    const QString title = match.hasMatch() ? match.captured(1).trimmed() : text;
    QStringList parts;
    if (match.hasMatch()) {
        parts << match.captured(2);
    }
    if (progress) {
        parts << QString::number(std::clamp<long>(std::lround(*progress * 100), 0, 100)) +
                     QLatin1Char('%');
    }
    return {title, parts.join(QStringLiteral(" · "))};
}

void MprisPortableListeningHandler::publishProcessingItem() {
    if (!m_mediaItem || !m_processingText) {
        return;
    }
    const auto [title, artist] = processingTitleAndArtist(*m_processingText, m_processingProgress);
    PortableListeningMediaItem item = *m_mediaItem;
    item.title = title;
    item.artist = artist;
    if (item == *m_mediaItem) {
        return;
    }
    publishItem(std::move(item));
}

void MprisPortableListeningHandler::publishProcessingStatus(const QString& label,
                                                            std::optional<double> value) {
    if (!m_active) {
        return;
    }
    const QString text = trimmed(label);
    if (text.isEmpty()) {
        return;
    }
    // From here until clearProcessingStatus, updateSessionItemForWord leaves the item alone, so a
    // word change does not overwrite the status.
    m_showingProcessing = true;
    m_processingText = text;
    m_processingProgress =
        value ? std::optional<double>(std::clamp(*value, 0.0, 1.0)) : std::nullopt;
    publishProcessingItem();
}

void MprisPortableListeningHandler::clearProcessingStatus() {
    if (!m_active || !m_showingProcessing) {
        return;
    }
    // The flag must fall before the item is rebuilt, or updateSessionItemForWord would return
    // early. m_currentIndex may have moved on in the meantime, so the word that comes back is the
    // present one.
    m_showingProcessing = false;
    m_processingText.reset();
    m_processingProgress.reset();
    updateSessionItemForWord(m_currentIndex);
}

QCoro::Task<> MprisPortableListeningHandler::publishLogicalPlaybackState(bool playing) {
    if (!m_active) {
        co_return;
    }
    // This is the state that playbackStatus reports and requestPlayPause tests. The silent clip
    // follows it: started on play, paused otherwise.
    m_logicalPlaying = playing;
    m_interrupted = false;
    m_interruptionMessage.reset();
    if (playing) {
        startSilenceKeepAlive();
    } else {
        pauseSilenceKeepAlive();
    }
    publishState();
}

void MprisPortableListeningHandler::publishPlaybackPhase(bool inInterval, int repetition,
                                                         int wordPosition) {
    if (!m_active || !m_mediaItem || words().isEmpty()) {
        return;
    }
    const int position = std::clamp(wordPosition, 0, int(words().size()) - 1);
    if (position != m_currentIndex) {
        m_currentIndex = position;
        // Dropped before the item is rebuilt; otherwise the new word would show the previous
        // word's picture.
        m_currentArtwork.reset();
        updateSessionItemForWord(position);
    }
    // Repetitions count from 1, so 0 or a negative value is raised to 1.
    m_repetition = std::max(1, repetition);
    m_inInterval = inInterval;
    m_intervalStartedAt = inInterval ? std::optional(now()) : std::nullopt;
    // An interval counts as ready at once and is timed by m_intervalStartedAt. Outside an
    // interval, readiness waits for publishAudioSourceReady, so time spent loading is not counted
    // as played.
    m_audioReady = inInterval;
    m_audioReadyAt.reset();
    if (inInterval && m_logicalPlaying) {
        startSilenceKeepAlive();
    }
    publishState();
}

void MprisPortableListeningHandler::publishAudioSourceReady() {
    if (!m_active || !m_mediaItem || words().isEmpty()) {
        return;
    }
    m_audioReady = true;
    // The played time in position() counts from here. publishPlaybackPhase and
    // publishCurrentWordIndex both clear this value, so they must come before this call for the
    // same stretch of audio, not after it.
    m_audioReadyAt = now();
    publishState();
}

// The logical state stays playing while the source is gone. The audio clock is dropped and the
// silent clip is asked for, so clients keep seeing Playing, and position() holds its last value
// until the estimate passes it again.
void MprisPortableListeningHandler::publishAudioSourceInterrupted() {
    if (!m_active || !m_logicalPlaying) {
        return;
    }
    m_audioReady = false;
    m_audioReadyAt.reset();
    m_interrupted = false;
    m_interruptionMessage.reset();
    startSilenceKeepAlive();
    publishState();
}

void MprisPortableListeningHandler::recordWordDuration(int wordPosition,
                                                       std::optional<qint64> durationMs) {
    if (!m_active || !m_mediaItem) {
        return;
    }
    // Milliseconds become microseconds: 1500 turns into 1500000. An absent duration is passed on
    // as absent.
    const std::optional<microseconds> duration =
        durationMs ? std::optional(microseconds(*durationMs * 1000)) : std::nullopt;
    // The track length is the total for the list, so one word's duration can change it. The item
    // is replaced when the progress model returns true.
    if (progress().recordWordDuration(wordPosition, duration)) {
        PortableListeningMediaItem item = *m_mediaItem;
        item.duration = progress().totalDuration();
        publishItem(std::move(item));
    }
    publishState();
}

void MprisPortableListeningHandler::updatePlaybackParameters(
    const PortableListeningPlaybackParameters& parameters) {
    if (!m_active || !m_mediaItem) {
        return;
    }
    // New parameters can alter the total as well, so the announced length is taken again.
    if (progress().updateParameters(parameters)) {
        PortableListeningMediaItem item = *m_mediaItem;
        item.duration = progress().totalDuration();
        publishItem(std::move(item));
    }
    publishState();
}

// Puts a word at its first repetition, outside an interval and with no audio ready. This reset
// also runs when the index is unchanged, but then the reported position is not moved back and no
// Seeked signal goes out.
void MprisPortableListeningHandler::publishCurrentWordIndex(int wordPosition,
                                                            const std::optional<WordData>& word) {
    if (!m_active || !m_mediaItem || words().isEmpty()) {
        return;
    }
    const int position = std::clamp(wordPosition, 0, int(words().size()) - 1);
    const bool changed = position != m_currentIndex;
    m_currentIndex = position;
    m_repetition = 1;
    m_inInterval = false;
    m_intervalStartedAt.reset();
    m_audioReady = false;
    m_audioReadyAt.reset();
    if (changed) {
        // Assigned directly, so that a move to an earlier word can lower the reported position.
        m_lastPosition = startOfWord(position);
        m_currentArtwork.reset();
    }
    updateSessionItemForWord(position, word);
    publishState();
    // MPRIS clients work out the position themselves between reads, so a jump has to be announced.
    // It follows publishState, so that the new word's metadata is sent before it.
    if (changed && m_object) {
        m_object->notifySeeked(m_lastPosition.count());
    }
}

void MprisPortableListeningHandler::publishCurrentArtwork(int wordPosition, const QString& uri) {
    // Artwork that arrives for a word that is no longer current is dropped.
    if (!m_active || !m_mediaItem || wordPosition != m_currentIndex) {
        return;
    }
    // An empty uri means that the word has no artwork of its own; the default is then shown.
    const std::optional<QString> artwork = uri.isEmpty() ? std::nullopt : std::optional(uri);
    if (artwork == m_currentArtwork) {
        return;
    }
    m_currentArtwork = artwork;
    PortableListeningMediaItem item = *m_mediaItem;
    item.artwork = artwork ? artwork : m_defaultArtwork;
    publishItem(std::move(item));
}

// Takes the handler back to having no list, while m_active and the bus registration stay as they
// are. The controls go too, so configureControls must be called again before requests have any
// effect.
void MprisPortableListeningHandler::clearQueue() {
    startDetached(stopSilenceKeepAlive());
    m_mediaItem.reset();
    m_currentArtwork.reset();
    m_processingText.reset();
    m_processingProgress.reset();
    m_showingProcessing = false;
    m_currentIndex = 0;
    m_repetition = 1;
    m_inInterval = false;
    m_intervalStartedAt.reset();
    m_audioReadyAt.reset();
    m_logicalPlaying = false;
    m_interrupted = false;
    m_interruptionMessage.reset();
    m_audioReady = false;
    m_lastPosition = microseconds(0);
    m_controls = {};
    progress().reset(0);
    // Called directly instead of through publishState, which is silent while inactive: deactivate
    // clears m_active before it comes here, and clients still have to learn of the Stopped status.
    if (m_object) {
        m_object->notifyChanged();
    }
}

QCoro::Task<> MprisPortableListeningHandler::deactivate() {
    if (!m_active) {
        co_return;
    }
    // This copy lives in the coroutine's own frame, so the flag stays readable after the handler
    // is gone.
    const std::shared_ptr<bool> alive = m_alive;
    // Cleared before the await, so that requests and publish calls arriving meanwhile are ignored,
    // a second deactivate returns at once, and start jobs still waiting in the queue do nothing.
    m_active = false;
    auto stopping = stopSilenceKeepAlive();
    co_await std::move(stopping);
    if (!*alive) {
        co_return;
    }
    // Off the controls until the next listen-only playback takes the name again.
    clearQueue();
    if (!m_busName.isEmpty()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QLatin1String(MprisPlayerObject::kPath));
        bus.unregisterService(m_busName);
        m_busName.clear();
    }
    // Destroyed last, after it has been taken off the bus.
    m_object.reset();
}

QCoro::Task<> MprisPortableListeningHandler::stop() {
    const std::shared_ptr<bool> alive = m_alive;
    // Unlike requestStop, this runs the callback without asking for m_active. If the callback has
    // already set off a deactivation, the deactivate below returns at once.
    if (m_controls.onStop) {
        m_controls.onStop();
    }
    auto stopping = stopSilenceKeepAlive();
    co_await std::move(stopping);
    if (!*alive) {
        co_return;
    }
    auto deactivating = deactivate();
    co_await std::move(deactivating);
}

// ---- the system's requests ----

void MprisPortableListeningHandler::requestPlay() {
    // The desktop can send a request while playback is inactive or before a callback is set; it is
    // then ignored. The other requests follow the same rule.
    if (m_active && m_controls.onPlay) {
        m_controls.onPlay();
    }
}

void MprisPortableListeningHandler::requestPause() {
    if (m_active && m_controls.onPause) {
        m_controls.onPause();
    }
}

// Uses the same test as playbackStatus, so with an item present the button does the opposite of
// the status on display. The checks for activity and callbacks are left to the two methods it
// calls.
void MprisPortableListeningHandler::requestPlayPause() {
    if (m_logicalPlaying && !m_interrupted) {
        requestPause();
    } else {
        requestPlay();
    }
}

void MprisPortableListeningHandler::requestNext() {
    if (m_active && m_controls.onNext) {
        m_controls.onNext();
    }
}

void MprisPortableListeningHandler::requestPrevious() {
    if (m_active && m_controls.onPrevious) {
        m_controls.onPrevious();
    }
}

void MprisPortableListeningHandler::requestStop() {
    if (m_active && m_controls.onStop) {
        m_controls.onStop();
    }
}

void MprisPortableListeningHandler::requestSeekTo(microseconds target) {
    if (!m_active || !m_controls.onSeek || progress().wordCount() == 0) {
        return;
    }
    // The target lies on the time line of the whole list; locate turns it into a word and an
    // offset within that word. The offset is cut to whole milliseconds: 2500999 microseconds
    // become 2500.
    const auto [index, within] = progress().locate(target);
    m_controls.onSeek(index, std::chrono::duration_cast<milliseconds>(within).count());
}

// ---- the keep-alive ----

QCoro::Task<bool> MprisPortableListeningHandler::runSilenceOperation(QCoro::Task<> operation) {
    const std::shared_ptr<bool> alive = m_alive;
    // Set once the operation settles, so that the timeout branch can tell an unfinished operation
    // from one that ended just as the bound ran out.
    auto shared = std::make_shared<bool>(false);
    // The operation runs on to its end; when it settles after the bound, the silence is freed.
    auto settled = [](QCoro::Task<> op, std::shared_ptr<bool> done, std::shared_ptr<bool> alive,
                      MprisPortableListeningHandler* self) -> QCoro::Task<bool> {
        try {
            co_await std::move(op);
        } catch (...) {
        }
        *done = true;
        // A late end lifts the block. If playback has paused or ended by then, the silence has to
        // be stopped from here, because the jobs that ran while it was stuck skipped the player.
        if (*alive && self->m_silenceStuck) {
            self->m_silenceStuck = false;
            if (!self->m_active || !self->m_logicalPlaying) {
                startDetached(self->stopSilenceKeepAlive());
            }
        }
        co_return true;
    }(std::move(operation), shared, alive, this);
    try {
        auto bounded = withTimeout(std::move(settled), kSilenceBound, m_inputs.timers);
        co_await std::move(bounded);
        co_return true;
    } catch (const TaskTimedOut&) {
        // While m_silenceStuck is set, the start, pause and stop jobs leave the player alone, so
        // they do not call into it while an operation is still under way.
        if (*alive && !*shared) {
            m_silenceStuck = true;
        }
        co_return false;
    } catch (...) {
        co_return false;
    }
}

void MprisPortableListeningHandler::startSilenceKeepAlive() {
    if (!m_inputs.createSilencePlayer) {
        return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // The conditions are tested when the job runs, not when it is queued: the handler may have
    // been deactivated or got stuck while earlier jobs ran. The queue also keeps a start and a
    // pause that follows it in order.
    startDetached(m_silenceQueue.enqueue([this, alive]() -> QCoro::Task<> {
        if (!*alive || !m_active || m_silenceStuck) {
            co_return;
        }
        // Preparation is done once. If a step of it gives up, m_silencePrepared stays false and
        // the next start tries again, with the player already made if there is one.
        if (!m_silencePrepared) {
            if (!m_silencePlayer) {
                m_silencePlayer = m_inputs.createSilencePlayer();
            }
            if (!m_silencePlayer || !m_inputs.silentClip) {
                co_return;
            }
            auto finding = m_inputs.silentClip();
            const QUrl clip = co_await std::move(finding);
            if (!*alive || clip.isEmpty()) {
                co_return;
            }
            // A QPointer turns null when its object is destroyed, which can happen while the clip
            // loads.
            QPointer<AudioPlayer> player(m_silencePlayer.get());
            // Tasks are named before their await: this compiler destroys a temporary operand
            // of co_await twice.
            QCoro::Task<> loading = [](QPointer<AudioPlayer> player, QUrl clip) -> QCoro::Task<> {
                if (player) {
                    auto setting = player->setUriSource(clip);
                    co_await std::move(setting);
                }
            }(player, clip);
            auto bounded = runSilenceOperation(std::move(loading));
            const bool loaded = co_await std::move(bounded);
            if (!*alive || !loaded || !player) {
                co_return;
            }
            player->setLoopOne(true);
            player->setVolume(1.0);
            // Set after loading, looping and volume, so a prepared player needs nothing more than
            // play().
            m_silencePrepared = true;
        }
        // Several publish methods ask for the keep-alive during one playback; a clip that is
        // already playing is left running.
        if (m_silencePlayer && !m_silencePlayer->playing()) {
            // play() runs until the silence stops; it is started, not awaited.
            startDetached(m_silencePlayer->play());
        }
    }));
}

void MprisPortableListeningHandler::pauseSilenceKeepAlive() {
    const std::shared_ptr<bool> alive = m_alive;
    // Goes through the same queue, so a start asked for earlier has its turn first. The player
    // stays prepared, and a later start goes straight to play().
    startDetached(m_silenceQueue.enqueue([this, alive]() -> QCoro::Task<> {
        if (*alive && !m_silenceStuck && m_silencePlayer && m_silencePlayer->playing()) {
            m_silencePlayer->pause();
        }
        co_return;
    }));
}

QCoro::Task<> MprisPortableListeningHandler::stopSilenceKeepAlive() {
    const std::shared_ptr<bool> alive = m_alive;
    SerialQueue::Job job = [this, alive]() -> QCoro::Task<> {
        if (!*alive || m_silenceStuck || !m_silencePlayer || !m_silencePlayer->playing()) {
            co_return;
        }
        QPointer<AudioPlayer> player(m_silencePlayer.get());
        // The player is a parameter, not a capture: captures belong to this temporary lambda and
        // would be gone after the first suspension, while parameters are kept in the coroutine's
        // frame.
        QCoro::Task<> stopping = [](QPointer<AudioPlayer> player) -> QCoro::Task<> {
            if (player) {
                auto stop = player->stop();
                co_await std::move(stop);
            }
        }(player);
        auto bounded = runSilenceOperation(std::move(stopping));
        // The outcome is not used, so a stop that outlasts the bound does not hold up deactivate.
        // Its late end is handled in runSilenceOperation.
        co_await std::move(bounded);
    };
    auto queued = m_silenceQueue.enqueue(std::move(job));
    // Waits for this job and those queued before it, so deactivate goes on after the stop has
    // ended or timed out.
    co_await std::move(queued);
}

// Puts an MPRIS handler behind the facade, reusing the one it has if possible. When a handler is
// already active, it returns true and ignores the words, parameters, index and inputs given. An
// inactive MPRIS handler is activated again with the new words, and only the inputs go unused.
bool attachMprisPortableListeningHandler(PortableListeningAudioFacade& facade,
                                         const QList<WordData>& words,
                                         const PortableListeningPlaybackParameters& parameters,
                                         int currentIndex, MprisListeningInputs inputs) {
    if (facade.hasActiveHandler()) {
        return true;
    }
    // Null both for a missing handler and for one of another type; either way a new one is made.
    auto handler = std::dynamic_pointer_cast<MprisPortableListeningHandler>(facade.handler());
    if (!handler) {
        if (!MprisPortableListeningHandler::sessionBusAvailable()) {
            return false;
        }
        handler = std::make_shared<MprisPortableListeningHandler>(std::move(inputs));
    }
    // The handler is attached after activation has succeeded, so on failure attachHandler is not
    // called.
    if (!handler->activate(words, parameters, currentIndex)) {
        return false;
    }
    facade.attachHandler(handler);
    return true;
}

}  // namespace corvanta
