/*
 * Plays looping background music during a dictation, from built-in tracks or one local MP3 file,
 * and remembers the selection in the preferences. Enabling, selecting and picking wait until the
 * stored preferences are restored, then end in loadAndPlay(), which fetches the file, loads the
 * player and starts observePlayback(). Each start, stop or change of track advances m_generation;
 * work that resumes after a co_await compares its own number through isLive() and leaves the state
 * alone if it is out of date. notify() tells listeners about changes and falls silent after
 * dispose().
 */
#include "dictation_background_music_controller.h"

#include "l10n/uii18n.h"
#include "preference_store.h"
#include "services/audio/audio_payload.h"
#include "services/audio/audio_url_candidates.h"
#include "services/audio/reliable_audio_service.h"
#include "services/storage/app_preferences.h"
#include "services/utils/detached_task.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_processing_controller.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace corvanta {

namespace {

MusicFilePicker& installedPicker() {
    static MusicFilePicker picker;
    return picker;
}

// The pointer leads into the static track list, so it stays valid while the program runs. An
// unknown id gives nullptr, which callers use as the test for a built-in track.
const DictationBackgroundMusicTrack* builtInTrack(const QString& id) {
    for (const DictationBackgroundMusicTrack& track : dictationBackgroundMusicTracks()) {
        if (track.id == id) {
            return &track;
        }
    }
    return nullptr;
}

QString failureText() {
    return UiI18n::tr(QStringLiteral("audio.play.failure"));
}

// Turns a caught exception into text. An empty message or a type not derived from std::exception
// gives the general failure text, so the result serves as a message in each case.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? failureText() : text;
    } catch (...) {
        return failureText();
    }
}

// A missing key, a JSON null and a value of another type all read as no value. The nulls that
// nullableString() writes therefore come back as unset.
std::optional<QString> jsonString(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

Json nullableString(const std::optional<QString>& value) {
    return value ? Json(value->toStdString()) : Json(nullptr);
}

}  // namespace

const QList<DictationBackgroundMusicTrack>& dictationBackgroundMusicTracks() {
    // The id is what the preferences store, so a renamed id makes a saved selection fall back to
    // the default. The paths are already percent-encoded, because trackUrl() only joins strings.
    static const QList<DictationBackgroundMusicTrack> tracks{
        {QStringLiteral("rain_on_roof"), QStringLiteral("dictation.backgroundMusic.track.rainOnRoof"),
         QStringLiteral("/brimwell/bgm/rain%20on%20the%20roof.mp3")},
        {QStringLiteral("rain"), QStringLiteral("dictation.backgroundMusic.track.rain"),
         QStringLiteral("/brimwell/bgm/rain.mp3")},
        {QStringLiteral("wind_and_rain"),
         QStringLiteral("dictation.backgroundMusic.track.windAndRain"),
         QStringLiteral("/brimwell/bgm/wind%20and%20rain.mp3")},
    };
    return tracks;
}

DictationBackgroundMusicController::DictationBackgroundMusicController(
    DictationBackgroundMusicInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    m_player = m_inputs.createPlayer ? m_inputs.createPlayer() : createAudioPlayer();
    // Restoring starts at once, and its shared task lets several operations wait for the same run.
    m_preferencesReady = SharedTask<bool>::start(restorePreferences());
}

DictationBackgroundMusicController::~DictationBackgroundMusicController() {
    dispose();
}

// The stored message only decides whether there is an error; the text returned is the general one
// in each case.
QString DictationBackgroundMusicController::error() const {
    return m_lastError ? failureText() : QString();
}

// The local entry appears only while a cache key is known, that is, after a successful pick or a
// restore that found the file.
QStringList DictationBackgroundMusicController::selectionOptions() const {
    QStringList options;
    for (const DictationBackgroundMusicTrack& track : dictationBackgroundMusicTracks()) {
        options << track.id;
    }
    if (m_localCacheKey) {
        options << kLocalId;
    }
    return options;
}

QString DictationBackgroundMusicController::trackLabel(const QString& id) const {
    if (id == kLocalId) {
        return m_localMusicName ? *m_localMusicName
                                : UiI18n::tr(QStringLiteral("dictation.backgroundMusic.local"));
    }
    if (const auto* track = builtInTrack(id)) {
        return UiI18n::tr(track->labelKey);
    }
    return id;
}

void DictationBackgroundMusicController::setEnabled(bool enabled) {
    startDetached(applyEnabled(enabled));
}

void DictationBackgroundMusicController::selectTrack(const QString& id) {
    startDetached(applyTrack(id));
}

void DictationBackgroundMusicController::pickLocalMusic() {
    startDetached(pickLocal());
}

// The copy of the shared task keeps the wait independent of this object, which may be destroyed
// meanwhile. Callers check their QPointer afterwards.
QCoro::Task<> DictationBackgroundMusicController::preferencesReady() const {
    const SharedTask<bool> ready = m_preferencesReady;
    co_await ready.result();
}

// Each part is restored only as far as it is usable, and unreadable preferences leave the
// defaults. If "rain" was selected and the local file has left the cache, "rain" is restored and
// the local entry is missing.
QCoro::Task<bool> DictationBackgroundMusicController::restorePreferences() {
    QPointer self(this);
    try {
        const std::optional<QString> stored = preferences().getString(kPreferenceKey);
        if (stored && !stored->isEmpty()) {
            const Json decoded = jsonParse(stored->toStdString());
            if (decoded.is_object()) {
                bool localRestored = false;
                const std::optional<QString> key = jsonString(decoded, "localCacheKey");
                if (key && !key->isEmpty()) {
                    const std::optional<QString> uri = co_await audio().cachedUri(*key);
                    if (!self) {
                        co_return false;
                    }
                    if (uri) {
                        m_localCacheKey = *key;
                        const std::optional<QString> name = jsonString(decoded, "localMusicName");
                        const QString trimmed = name ? jsTrim(*name) : QString();
                        m_localMusicName = trimmed.isEmpty() ? kLocalFallbackName : trimmed;
                        localRestored = true;
                    }
                }
                const std::optional<QString> selected = jsonString(decoded, "selectedTrackId");
                // The local selection counts only if its file was found above; otherwise the
                // default track stays selected.
                if (selected && (builtInTrack(*selected) || (*selected == kLocalId && localRestored))) {
                    m_selectedTrackId = *selected;
                }
            }
        }
    } catch (...) {
    }
    if (self) {
        notify();
    }
    co_return true;
}

// A failed write is ignored: the selection still holds for this run. The volume isn't part of what
// is stored.
void DictationBackgroundMusicController::persistPreferences() {
    try {
        const Json object{{"selectedTrackId", m_selectedTrackId.toStdString()},
                          {"localCacheKey", nullableString(m_localCacheKey)},
                          {"localMusicName", nullableString(m_localMusicName)}};
        preferences().setString(kPreferenceKey, QString::fromStdString(object.dump()));
    } catch (...) {
    }
}

QCoro::Task<> DictationBackgroundMusicController::applyEnabled(bool enabled) {
    QPointer self(this);
    co_await preferencesReady();
    if (!self || m_disposed) {
        co_return;
    }
    if (enabled && !m_enabled) {
        const auto generation = m_generation.advance();
        // Must be set before loadAndPlay(), because isLive() takes a load as current only while
        // music is enabled.
        m_enabled = true;
        m_loading = true;
        m_lastError.reset();
        notify();
        co_await loadAndPlay(generation);
    } else if (!enabled && (m_enabled || m_loading)) {
        // Makes a running load or playback observer out of date, so that it can't start the music
        // or report an error after the switch-off.
        m_generation.advance();
        m_enabled = false;
        m_loading = false;
        m_lastError.reset();
        closeLoadingTask();
        notify();
        if (m_player) {
            m_player->pause();
        }
    }
}

// Choosing a track also turns the music on. Choosing the current track again writes no preferences
// but still restarts it. An unknown id, or the local one without a file, is ignored.
QCoro::Task<> DictationBackgroundMusicController::applyTrack(QString id) {
    QPointer self(this);
    co_await preferencesReady();
    if (!self || m_disposed) {
        co_return;
    }
    if (!builtInTrack(id) && !(id == kLocalId && m_localCacheKey)) {
        co_return;
    }
    const bool differs = id != m_selectedTrackId;
    m_selectedTrackId = id;
    if (differs) {
        persistPreferences();
        notify();
    }
    if (m_enabled) {
        co_await restartPlaybackForSelection();
    } else {
        co_await applyEnabled(true);
    }
}

QCoro::Task<> DictationBackgroundMusicController::restartPlaybackForSelection() {
    if (m_disposed || !m_enabled) {
        co_return;
    }
    const auto generation = m_generation.advance();
    m_loading = true;
    m_lastError.reset();
    closeLoadingTask();
    notify();
    if (m_player) {
        m_player->pause();
    }
    // Listeners run inside notify() and may have switched the music off or chosen another track,
    // so the number is checked again before the load.
    if (isLive(generation)) {
        co_await loadAndPlay(generation);
    }
}

bool DictationBackgroundMusicController::isLive(GenerationCounter::Value generation) const {
    return !m_disposed && m_enabled && m_generation.isCurrent(generation);
}

// Records a failure only for the current load. Listeners aren't told here; loadAndPlay() does that
// once m_loading is false too, so they see both changes together.
void DictationBackgroundMusicController::fail(GenerationCounter::Value generation,
                                              const QString& message) {
    if (isLive(generation)) {
        m_enabled = false;
        m_lastError = message;
    }
}

QCoro::Task<> DictationBackgroundMusicController::loadAndPlay(
    GenerationCounter::Value generation) {
    QPointer self(this);
    AppProcessingController* processing =
        m_inputs.processing ? m_inputs.processing : AppProcessingController::instance();
    AppProcessingOptions options;
    options.progress = 0.0;
    options.dismissible = true;
    options.blocksInteraction = false;
    options.owner = this;
    // The entry can outlive the controller or belong to an earlier load, hence the QPointer and
    // the number check. Cancelling switches the music off without an error and makes the running
    // load out of date.
    options.onCancel = [self, generation] {
        if (!self || self->m_disposed || !self->m_generation.isCurrent(generation)) {
            return;
        }
        self->m_generation.advance();
        self->m_enabled = false;
        self->m_loading = false;
        self->m_lastError.reset();
        self->m_loadingTask.reset();
        self->notify();
        if (self->m_player) {
            self->m_player->pause();
        }
    };
    const std::shared_ptr<AppProcessingTask> entry =
        processing->show(UiI18n::tr(QStringLiteral("dictation.backgroundMusic.loading")),
                         std::move(options));
    m_loadingTask = entry;

    const AudioProgressCallback progress = [self, generation, entry](
                                               qint64 received, std::optional<qint64> total) {
        if (!self || !self->isLive(generation)) {
            return;
        }
        // Without a usable total no share can be computed, so the entry shows no fixed progress,
        // and a division by zero is avoided. Otherwise 30 of 120 bytes give 0.25, and the clamp
        // keeps a count beyond the total at 1.0.
        if (!total || *total < 1) {
            entry->update({.clearProgress = true});
        } else {
            entry->update({.progress = std::clamp(static_cast<double>(received) /
                                                      static_cast<double>(*total),
                                                  0.0, 1.0)});
        }
        self->notify();
    };

    try {
        QCoro::Task<> shown = entry->whenShown();
        co_await std::move(shown);
        if (!self) {
            co_return;
        }
        std::optional<QString> uri;
        if (m_selectedTrackId == kLocalId) {
            if (!m_localCacheKey) {
                throw std::runtime_error(failureText().toStdString());
            }
            const QString key = *m_localCacheKey;
            uri = co_await audio().cachedUri(key);
            if (uri) {
                // A cached local file needs no download, so the progress jumps to full.
                progress(1, 1);
            }
        } else {
            const DictationBackgroundMusicTrack* track = builtInTrack(m_selectedTrackId);
            if (!track) {
                throw std::runtime_error(failureText().toStdString());
            }
            const QString url = trackUrl(*track);
            uri = co_await audio().preloadWithProgress(url, progress);
        }
        if (self && isLive(generation)) {
            // Thrown so that a missing file takes the same path as a failed download: the catch
            // below, then fail().
            if (!uri) {
                throw std::runtime_error(failureText().toStdString());
            }
            entry->update({.progress = 1.0});
            notify();
            const QString source = *uri;
            co_await audio().loadPlayer(m_player.get(), source,
                                        ReliableAudioService::kBackgroundMusicTimeout);
            // The wait for the player may have seen a stop or a new selection, and only the
            // current load may start the sound. The volume is set here because setVolumePercent()
            // doesn't pass changes to the player during loading.
            if (self && isLive(generation) && m_player) {
                m_player->setLoopOne(true);
                m_player->setVolume(m_volume);
                // Detached, so that the loading entry can be closed without waiting for play() to
                // finish.
                startDetached(observePlayback(generation));
            }
        }
    } catch (...) {
        const QString message = errorText(std::current_exception());
        if (self) {
            fail(generation, message);
        }
    }
    if (!self) {
        entry->close();
        co_return;
    }
    // m_loading belongs to the newest load. If load 5 ends after a selection has started load 6,
    // the flag stays true until load 6 is done. After a failure m_enabled is false, and
    // m_lastError is what lets the flag be cleared.
    if (!m_disposed && m_generation.isCurrent(generation) &&
        (m_enabled || m_lastError)) {
        m_loading = false;
        notify();
    }
    // A newer load may have put its own entry here, which must stay. This load's entry is closed
    // below in any case, possibly a second time after closeLoadingTask().
    if (m_loadingTask == entry) {
        m_loadingTask.reset();
    }
    entry->close();
}

// Waits for play() only to catch its failure. An error switches the music off if this playback is
// still the current one; after a stop or a track change it is dropped.
QCoro::Task<> DictationBackgroundMusicController::observePlayback(
    GenerationCounter::Value generation) {
    QPointer self(this);
    if (!m_player) {
        co_return;
    }
    try {
        co_await m_player->play();
    } catch (...) {
        const QString message = errorText(std::current_exception());
        if (self && isLive(generation)) {
            m_enabled = false;
            m_lastError = message;
            notify();
        }
    }
}

// Values outside 0 to 100 are clamped, so 150 gives 1.0 and 35 gives 0.35. With music off or
// loading the value is only kept, and loadAndPlay() applies it later.
void DictationBackgroundMusicController::setVolumePercent(int percent) {
    if (m_disposed) {
        return;
    }
    m_volume = std::clamp(percent, 0, 100) / 100.0;
    notify();
    if (m_enabled && !m_loading && m_player) {
        m_player->setVolume(m_volume);
    }
}

// Lets the user choose a file, stores its bytes through the audio service and plays it as the
// local track. No picker or a cancelled choice ends silently. A failure sets the error but leaves
// the previous selection and local file in place.
QCoro::Task<> DictationBackgroundMusicController::pickLocal() {
    QPointer self(this);
    co_await preferencesReady();
    if (!self || m_disposed) {
        co_return;
    }
    const MusicFilePicker picker = m_inputs.pickFile ? m_inputs.pickFile : installedPicker();
    std::optional<QByteArray> bytes;
    QString name;
    try {
        if (!picker) {
            co_return;
        }
        const std::optional<PickedMusicFile> picked = co_await picker();
        if (!self || m_disposed) {
            co_return;
        }
        if (!picked) {
            co_return;
        }
        name = picked->name;
        bytes = picked->bytes;
        // The picker may deliver the content itself or only a path; the file is read only when the
        // content is missing.
        if (!bytes && !picked->path.isEmpty()) {
            QFile file(picked->path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw std::runtime_error(file.errorString().toStdString());
            }
            bytes = file.readAll();
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_lastError = errorText(std::current_exception());
        notify();
    }
    // The content decides, not the file name. Other formats, and a pick with neither bytes nor
    // path, fall through to the error at the end.
    if (bytes && audioPayloadFormat(*bytes) == AudioPayloadFormat::mp3) {
        const QString key = localCacheKeyFor(*bytes);
        const std::optional<QString> uri = co_await audio().persistLocalAudio(key, *bytes);
        if (!self || m_disposed) {
            co_return;
        }
        if (uri) {
            // The local key, name and selection change only after the bytes are stored, so the
            // saved preferences don't point to audio that was never written.
            m_localCacheKey = key;
            const QString trimmed = jsTrim(name);
            m_localMusicName = trimmed.isEmpty() ? kLocalFallbackName : trimmed;
            m_selectedTrackId = kLocalId;
            persistPreferences();
            m_lastError.reset();
            notify();
            if (m_enabled) {
                co_await restartPlaybackForSelection();
            } else {
                co_await applyEnabled(true);
            }
            co_return;
        }
    }
    m_lastError = failureText();
    notify();
}

void DictationBackgroundMusicController::closeLoadingTask() {
    // The member is emptied before close() is called, so anything that close() sets off finds no
    // task here and can't close it again.
    if (auto task = std::exchange(m_loadingTask, nullptr)) {
        task->close();
    }
}

void DictationBackgroundMusicController::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before the other steps, so that a cancel callback or listener reached from them returns
    // at once and notify() stays silent. It also makes the destructor's call harmless after an
    // explicit dispose().
    m_disposed = true;
    m_generation.advance();
    closeLoadingTask();
    if (m_player) {
        // Silent at once; deleted later, because a play still running holds it for a turn.
        m_player->pause();
        m_player.release()->deleteLater();
    }
}

void DictationBackgroundMusicController::notify() {
    if (m_disposed) {
        return;
    }
    // Raised before the signal, so that listeners already read the new number.
    ++m_revision;
    Q_EMIT changed();
}

// The key depends on the content alone: the prefix and the 64 hex digits of the SHA-256 hash. The
// same file picked again, even under another name, gets the same key.
QString DictationBackgroundMusicController::localCacheKeyFor(const QByteArray& bytes) {
    return kLocalKeyPrefix +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Applies to the whole program. pickLocal() looks the picker up at each pick, so it can be
// installed after controllers exist, and a picker given in the inputs comes before it.
void DictationBackgroundMusicController::installFilePicker(MusicFilePicker picker) {
    installedPicker() = std::move(picker);
}

ReliableAudioService& DictationBackgroundMusicController::audio() const {
    return m_inputs.audio ? *m_inputs.audio : ReliableAudioService::shared();
}

PreferenceStore& DictationBackgroundMusicController::preferences() const {
    return m_inputs.preferences ? m_inputs.preferences() : appPreferenceStore();
}

QString DictationBackgroundMusicController::trackUrl(const DictationBackgroundMusicTrack& track) const {
    QString host = m_inputs.audioHost ? m_inputs.audioHost() : AudioUrlHosts::configured().audioFileHost;
    // The track paths begin with a slash, so all slashes at the end of the host are dropped to
    // leave exactly one at the join.
    while (host.endsWith(QLatin1Char('/'))) {
        host.chop(1);
    }
    return host + track.path;
}

}  // namespace corvanta
