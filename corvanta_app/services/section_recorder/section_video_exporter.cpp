/*
 * Records a changing picture and the start times of sounds, then encodes them as a video in a
 * second stage. During capture a repeating timer grabs images, and each changed one goes to a
 * temporary folder as a PNG, numbered by the frame at which it appeared. Stopping waits for those
 * saves, reads the pictures back in order and hands them to the asset writer, each held until the
 * next begins. A capture is accepted only after a support check has succeeded, and one capture
 * runs at a time. The remaining methods copy a finished video or open it externally.
 */
#include "services/section_recorder/section_video_exporter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "services/storage/app_directories.h"
#include "url_launcher.h"

namespace corvanta {

// State of one capture. Its QTemporaryDir deletes the PNG files when destroyed, so stopRecording
// keeps the object alive until the last picture has been read back. The entries in written have
// strictly rising frame indexes.
struct SectionVideoExporterPlatform::Capture {
    std::function<QImage()> grab;
    QString fileName;
    std::unique_ptr<QTemporaryDir> frames;
    std::unique_ptr<Timer> timer;
    QElapsedTimer clock;
    QImage last;
    QSize size;
    std::vector<Frame> written;
    QList<QFuture<bool>> saving;
    QList<AssetWriterAudioClip> clips;
    bool existedAtStart = false;
};

SectionVideoExporterPlatform::SectionVideoExporterPlatform() = default;
SectionVideoExporterPlatform::~SectionVideoExporterPlatform() = default;

QCoro::Task<bool> SectionVideoExporterPlatform::refreshSupport() {
    // Named before the await: this compiler destroys a temporary operand of co_await twice.
    auto asking = AppleAvAssetWriterBridge::isAvailable();
    m_supported = co_await std::move(asking);
    co_return m_supported;
}

QString SectionVideoExporterPlatform::unsupportedReason() const {
    return QStringLiteral("当前桌面平台暂未适配系统硬件录像器");
}

// Whole frames since the clock started, rounded down: at 10 frames a second, 250 ms is frame 2.
qint64 SectionVideoExporterPlatform::nowFrame() const {
    return m_capture ? m_capture->clock.elapsed() * kFramesPerSecond / 1000 : 0;
}

bool SectionVideoExporterPlatform::startRecording(std::function<QImage()> grab, QString outputPath,
                                                  QString fileName, TimerFactory timers) {
    if (!m_supported || m_isRecording || !grab || outputPath.isEmpty()) {
        return false;
    }
    auto capture = std::make_unique<Capture>();
    capture->grab = std::move(grab);
    capture->fileName = std::move(fileName);
    capture->frames = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                      QStringLiteral("/corvanta_run_XXXXXX"));
    if (!capture->frames->isValid()) {
        return false;
    }
    // Noted before the writer is involved, so that cancelRecording can tell a file that was
    // already there from one made by this capture.
    capture->existedAtStart = QFileInfo::exists(outputPath);
    m_outputPath = std::move(outputPath);
    m_capture = std::move(capture);
    m_isRecording = true;
    // The clock must run before the first tick, which reads it for the frame number. That tick
    // tries for an opening picture at once instead of 100 ms later.
    m_capture->clock.start();
    tick();
    m_capture->timer = timers();
    m_capture->timer->start(1000 / kFramesPerSecond, true, [this] { tick(); });
    return true;
}

void SectionVideoExporterPlatform::tick() {
    if (!m_capture) {
        return;
    }
    QImage image = m_capture->grab();
    if (image.isNull()) {
        return;
    }
    // The first usable picture fixes the size for the whole capture: 1281x721 becomes 1280x720.
    if (m_capture->size.isEmpty()) {
        // H.264 in 4:2:0 wants even sides.
        m_capture->size = QSize(image.width() & ~1, image.height() & ~1);
    }
    image = image.convertToFormat(QImage::Format_RGBA8888);
    // Cut from the top left corner, not scaled. Where a later picture is smaller than the fixed
    // size, QImage::copy fills the rest with zero pixels.
    if (image.size() != m_capture->size) {
        image = image.copy(QRect(QPoint(0, 0), m_capture->size));
    }
    // A picture like the last only holds the last one longer.
    if (!m_capture->written.empty() && image == m_capture->last) {
        return;
    }
    // Two changed pictures can fall within the same 100 ms. If the clock still says 7 and the last
    // picture already has 7, this one gets 8, so no two share an index.
    const qint64 frame = std::max<qint64>(
        nowFrame(), m_capture->written.empty() ? 0 : m_capture->written.back().frameIndex + 1);
    const QString file = m_capture->frames->filePath(
        QStringLiteral("f%1.png").arg(qlonglong(m_capture->written.size()), 6, 10, QChar(u'0')));
    m_capture->written.push_back({frame, file});
    m_capture->last = image;
    // Written off the UI thread; the stop waits for every one.
    m_capture->saving.append(QtConcurrent::run([image, file] { return image.save(file, "PNG"); }));
}

// The offset is in milliseconds on the clock that also numbers the frames, which keeps sound and
// picture on one timeline. Outside a capture the call does nothing.
void SectionVideoExporterPlatform::addAudioClip(const QString& path) {
    if (m_capture && !path.isEmpty()) {
        m_capture->clips.append({path, m_capture->clock.elapsed()});
    }
}

QCoro::Task<std::optional<SectionVideoRecordingResult>>
SectionVideoExporterPlatform::stopRecording() {
    if (!m_isRecording || !m_capture) {
        co_return std::nullopt;
    }
    // Flag and capture are taken away before the first co_await, so while this stop is waiting a
    // second one gets nullopt and a stray tick returns early.
    m_isRecording = false;
    std::unique_ptr<Capture> capture = std::move(m_capture);
    capture->timer.reset();
    // The frame just past the end. The clock decides how long the last picture held, but it gets
    // at least one frame even if its index ran ahead of the clock.
    const qint64 endFrame = std::max<qint64>(
        capture->clock.elapsed() * kFramesPerSecond / 1000,
        capture->written.empty() ? 1 : capture->written.back().frameIndex + 1);
    const QString fileName = capture->fileName;
    if (capture->written.empty()) {
        co_return SectionVideoRecordingResult::failure(fileName,
                                                       QStringLiteral("未录制到任何画面"));
    }
    // The PNG files must be complete before they are read back below. One failed save ends the
    // stop before a writer session is opened.
    for (QFuture<bool>& saving : capture->saving) {
        const bool saved = co_await saving;
        if (!saved) {
            co_return SectionVideoRecordingResult::failure(
                fileName, QStringLiteral("视频帧写入失败（磁盘空间可能不足）"));
        }
    }
    const QSize size = capture->size;
    auto starting = AppleAvAssetWriterBridge::startSession(m_outputPath, size.width(),
                                                           size.height(), kFramesPerSecond,
                                                           kBitrate, capture->clips);
    if (!co_await std::move(starting)) {
        co_return SectionVideoRecordingResult::failure(
            fileName, QStringLiteral("未能初始化 Apple AVAssetWriter 硬件编码器"));
    }
    // Loading one picture at a time keeps the whole run out of memory. With pictures at frames 0,
    // 4 and 9 and endFrame 12, the durations are 4, 5 and 3.
    for (std::size_t i = 0; i < capture->written.size(); ++i) {
        const Frame& frame = capture->written[i];
        const qint64 until =
            i + 1 < capture->written.size() ? capture->written[i + 1].frameIndex : endFrame;
        QImage image(frame.file);
        image = image.convertToFormat(QImage::Format_RGBA8888);
        if (image.size() != size) {
            continue;
        }
        // Four bytes per pixel leave no padding between rows, so 1280x720 gives exactly 3686400
        // bytes.
        QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        auto appending = AppleAvAssetWriterBridge::appendRawFrame(
            frame.frameIndex, std::max<qint64>(1, until - frame.frameIndex), bytes);
        co_await std::move(appending);
    }
    auto finishing = AppleAvAssetWriterBridge::finishSession(fileName);
    const SectionVideoRecordingResult result = co_await std::move(finishing);
    // Handed over: a later cancel must not take it.
    m_outputPath.clear();
    co_return result;
}

void SectionVideoExporterPlatform::cancelRecording() {
    m_isRecording = false;
    // Only a file this capture made goes: a video finished before, or the learner's own file
    // at that name, stays.
    const bool ours = m_capture && !m_capture->existedAtStart;
    m_capture.reset();
    if (ours && !m_outputPath.isEmpty()) {
        QFile::remove(m_outputPath);
    }
    m_outputPath.clear();
}

QString SectionVideoExporterPlatform::copyInto(const QString& filePath, const QString& folder) {
    const QFileInfo source(filePath);
    if (!source.isFile() || folder.isEmpty() || !QDir().mkpath(folder)) {
        return QString();
    }
    // Only the last suffix is split off, so a second copy of "a.b.mp4" becomes "a.b (2).mp4".
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = QDir(folder).filePath(
            n == 1 ? source.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        // QFile::copy never replaces an existing file.
        if (QFileInfo(candidate).absoluteFilePath() == source.absoluteFilePath()) {
            // The source already lies in this folder under this name, so its path is returned
            // without a copy.
            return candidate;
        }
        // A taken name or a failed copy moves on to the next number; after 999 the result is
        // empty.
        if (!QFileInfo::exists(candidate) && QFile::copy(filePath, candidate)) {
            return candidate;
        }
    }
    return QString();
}

QString SectionVideoExporterPlatform::downloadVideo(const QString& filePath) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) {
        folder = AppDirectories::documents();
    }
    return copyInto(filePath, folder);
}

bool SectionVideoExporterPlatform::previewVideo(const QString& filePath, QQmlEngine* engine) {
    if (!QFileInfo(filePath).isFile()) {
        return false;
    }
    return launchUrl(QUrl::fromLocalFile(filePath), UrlLaunchMode::externalApplication, engine);
}

// Built on the first call and kept until the program exits, so callers share one support flag and
// one capture.
SectionVideoExporterPlatform& SectionVideoExporter::instance() {
    static SectionVideoExporterPlatform exporter;
    return exporter;
}

}  // namespace corvanta
