#pragma once

#include "wrong_word_audio_codec.h"
#include "wrong_word_export_data.h"
#include "wrong_word_export_errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

class AudioMp3Converter;

// Stops one running export at its next check.
class WrongWordExportCancellationToken {
public:
    bool isCancelled() const { return m_cancelled; }
    void cancel();
    void addListener(std::function<void()> listener);
    void throwIfCancelled() const;

private:
    bool m_cancelled = false;
    std::vector<std::function<void()>> m_listeners;
};

using WrongWordExportCancellationTokenPtr = std::shared_ptr<WrongWordExportCancellationToken>;

struct WrongWordAudioExportResult {
    qint64 totalCount = 0;
    qint64 exportedCount = 0;
    QStringList failedWords;
    // Where the file went; empty when the learner dismissed the save dialog.
    QString savedPath;
};

// The success message of an export, with the failed-clip count when any; none when nothing was
// saved (a dismissed save dialog).
std::optional<QString> wrongWordAudioExportedMessage(const WrongWordAudioExportResult& result);

using WrongWordExportProgressCallback = std::function<void(const WrongWordExportProgress&)>;

// The parts an export uses; unset ones take the real parts.
struct WrongWordExportServiceOptions {
    std::function<QCoro::Task<std::optional<QByteArray>>(QString source)> readBytes;
    std::function<QCoro::Task<std::optional<QByteArray>>(QString source)> readLocal;
    std::function<std::optional<QByteArray>(QString assetPath)> readAsset;
    std::function<QCoro::Task<WrongWordMergedAudio>(QList<QByteArray> clips)> merge;
    std::function<QCoro::Task<QString>(QString fileName, QByteArray bytes)> save;
    std::shared_ptr<AudioMp3Converter> converter;
    std::function<QDateTime()> now;
};

// Turns a selection of wrong words into one MP3 the learner saves: per section a spoken marker,
// then each word, every clip followed by two seconds of silence. One service per export.
class WrongWordExportService {
public:
    static inline const QString kSilenceSource = QStringLiteral("/sounds/silent/silent_2000.mp3");
    static inline const QString kSectionMarkerSource =
        QStringLiteral("/audios/en-US/en-US-Standard-C/audio of new test.mp3");
    static inline const QString kSectionMarkerAsset =
        QStringLiteral("assets/dictation_audio/audio_of_new_test.mp3");

    explicit WrongWordExportService(WrongWordExportServiceOptions options = {});

    QCoro::Task<WrongWordAudioExportResult> exportAudioSelection(
        WrongWordExportSelection selection, WrongWordExportProgressCallback onProgress = {},
        WrongWordExportCancellationTokenPtr cancellation = nullptr);
    void close() { *m_closed = true; }
    bool isClosed() const { return *m_closed; }

    // The learner's file name as one plain base name: an interface text may hold separators.
    static QString safeFileName(const QString& text);
    // Local time as YYYYMMDD_HHMM, the year unpadded.
    static QString dateStamp(const QDateTime& time);

private:
    QCoro::Task<std::optional<QByteArray>> downloadAudio(QString source,
                                                         WrongWordExportCancellationTokenPtr token);
    QCoro::Task<WrongWordMergedAudio> mergeToMp3(QList<QByteArray> clips, qint64 total);

    WrongWordExportServiceOptions m_options;
    // Shared with the token's listener, which may run after the service is gone.
    std::shared_ptr<bool> m_closed = std::make_shared<bool>(false);
};

class AppProcessingController;

// The one way pages run an audio export: a processing task owned by `owner` shows progress, and
// its dismissal or the owner's cancel stops the export. Answers nothing when cancelled; any
// other failure passes on. The task and the service are closed however it ends.
using WrongWordExportServiceFactory = std::function<std::unique_ptr<WrongWordExportService>()>;
// The same progress task around an export the caller runs itself, of `total` words. Answers
// false when it was cancelled; any other failure passes on once the task is closed.
using WrongWordExportWork = std::function<QCoro::Task<>(
    WrongWordExportProgressCallback onProgress, WrongWordExportCancellationTokenPtr cancellation)>;
QCoro::Task<bool> runWithExportProgressTask(qint64 total, const void* owner,
                                            AppProcessingController* processing,
                                            WrongWordExportWork work);
QCoro::Task<std::optional<WrongWordAudioExportResult>> runWithExportProgress(
    WrongWordExportSelection selection, const void* owner,
    AppProcessingController* processing = nullptr, WrongWordExportServiceFactory makeService = {});
QString wrongWordExportProgressMessage(const WrongWordExportProgress& progress);

}  // namespace corvanta
