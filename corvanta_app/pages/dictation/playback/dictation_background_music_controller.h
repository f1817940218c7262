#pragma once

#include "audio_player.h"
#include "services/utils/generation_counter.h"
#include "services/utils/shared_task.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AppProcessingController;
class AppProcessingTask;
class PreferenceStore;
class ReliableAudioService;

struct DictationBackgroundMusicTrack {
    QString id;
    QString labelKey;
    // On the audio file host.
    QString path;
};

// The built-in tracks, the default first.
const QList<DictationBackgroundMusicTrack>& dictationBackgroundMusicTracks();

// What the file picker gives back: the name, and the bytes or a path to read them from.
struct PickedMusicFile {
    QString name;
    std::optional<QByteArray> bytes;
    QString path;
};
// One MP3 file chosen by the learner; none when nothing was picked. Throws when picking fails.
using MusicFilePicker = std::function<QCoro::Task<std::optional<PickedMusicFile>>()>;

struct DictationBackgroundMusicInputs {
    // Unset: ReliableAudioService::shared().
    ReliableAudioService* audio = nullptr;
    // Unset: createAudioPlayer().
    AudioPlayerFactory createPlayer;
    // Unset: appPreferenceStore().
    std::function<PreferenceStore&()> preferences;
    // Unset: AppProcessingController::instance().
    AppProcessingController* processing = nullptr;
    // Unset: the picker installed for the process (the host's file selector), else none.
    MusicFilePicker pickFile;
    // "https://host[:port]"; unset: the configured audio file host.
    std::function<QString()> audioHost;
};

// A looping ambience track (built in, or one MP3 of the learner's) on a player of its own, beside
// the word players. Only the choice is remembered; on/off and volume start fresh: off, full.
// Every start, stop, restart and overlay cancel raises the load generation, so an older load's
// results are dropped.
class DictationBackgroundMusicController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(QString selectedTrackId READ selectedTrackId NOTIFY changed)
    // The warning to show; empty when nothing failed.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QStringList selectionOptions READ selectionOptions NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static inline const QString kPreferenceKey =
        QStringLiteral("corvanta.dictation.background_music.v2");
    static inline const QString kLocalKeyPrefix =
        QStringLiteral("corvanta/background-music/local/");
    static inline const QString kLocalId = QStringLiteral("local");
    static inline const QString kDefaultTrackId = QStringLiteral("rain_on_roof");
    static inline const QString kLocalFallbackName = QStringLiteral("local.mp3");

    explicit DictationBackgroundMusicController(DictationBackgroundMusicInputs inputs = {},
                                                QObject* parent = nullptr);
    ~DictationBackgroundMusicController() override;

    bool enabled() const { return m_enabled; }
    bool loading() const { return m_loading; }
    double volume() const { return m_volume; }
    QString selectedTrackId() const { return m_selectedTrackId; }
    QString error() const;
    // The failure as it was raised.
    std::optional<QString> lastError() const { return m_lastError; }
    QStringList selectionOptions() const;
    int revision() const { return m_revision; }
    std::optional<QString> localCacheKey() const { return m_localCacheKey; }
    std::optional<QString> localMusicName() const { return m_localMusicName; }
    bool isDisposed() const { return m_disposed; }
    AudioPlayer* player() const { return m_player.get(); }

    Q_INVOKABLE QString trackLabel(const QString& id) const;
    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void selectTrack(const QString& id);
    Q_INVOKABLE void pickLocalMusic();
    Q_INVOKABLE void setVolumePercent(int percent);

    // The awaitable forms of the operations above.
    QCoro::Task<> applyEnabled(bool enabled);
    QCoro::Task<> applyTrack(QString id);
    QCoro::Task<> pickLocal();
    // Completes once the stored choice has been restored.
    QCoro::Task<> preferencesReady() const;

    void dispose();

    // The cache key of a picked file's bytes.
    static QString localCacheKeyFor(const QByteArray& bytes);
    // The picker every controller without one of its own uses; null removes it.
    static void installFilePicker(MusicFilePicker picker);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> restorePreferences();
    void persistPreferences();
    QCoro::Task<> restartPlaybackForSelection();
    QCoro::Task<> loadAndPlay(GenerationCounter::Value generation);
    QCoro::Task<> observePlayback(GenerationCounter::Value generation);
    bool isLive(GenerationCounter::Value generation) const;
    void closeLoadingTask();
    void fail(GenerationCounter::Value generation, const QString& message);
    void notify();
    ReliableAudioService& audio() const;
    PreferenceStore& preferences() const;
    QString trackUrl(const DictationBackgroundMusicTrack& track) const;

    DictationBackgroundMusicInputs m_inputs;
    std::unique_ptr<AudioPlayer> m_player;
    SharedTask<bool> m_preferencesReady;
    std::shared_ptr<AppProcessingTask> m_loadingTask;
    GenerationCounter m_generation;
    bool m_disposed = false;
    bool m_enabled = false;
    bool m_loading = false;
    double m_volume = 1.0;
    std::optional<QString> m_lastError;
    QString m_selectedTrackId = kDefaultTrackId;
    std::optional<QString> m_localCacheKey;
    std::optional<QString> m_localMusicName;
    int m_revision = 0;
};

}  // namespace corvanta
