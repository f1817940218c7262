#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/section_recorder/section_video_recording_result.h"

namespace corvanta {

// The recording overlay's pill: what it shows of the running typing run, and its pause, resume
// and stop. It keeps no run state of its own.
class SectionRecordingOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The process-wide recorder unless a test sets its own.
    Q_PROPERTY(QObject* recorder READ recorder WRITE setRecorder NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool paused READ paused NOTIFY changed)
    Q_PROPERTY(bool videoRecording READ videoRecording NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)

public:
    explicit SectionRecordingOverlayState(QObject* parent = nullptr);

    QObject* recorder() const;
    void setRecorder(QObject* recorder);
    bool shown() const;
    bool paused() const;
    bool videoRecording() const;
    QString statusText() const;
    QString timeText() const;
    QString progressText() const;

    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();

private:
    QPointer<AutoTypingRecorderController> m_recorder;
    QMetaObject::Connection m_connection;
};

// The recording completed dialog: the run's numbers as the recorder holds them when it opens,
// and the outcome card for the video there is, the export that failed, or none.
class SectionRecordingCompletedState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made when a recording ends")
    Q_PROPERTY(bool hasVideo READ hasVideo CONSTANT)
    // "video", "unsupported" or "failed".
    Q_PROPERTY(QString outcome READ outcome CONSTANT)
    Q_PROPERTY(QString sectionText READ sectionText CONSTANT)
    Q_PROPERTY(qint64 totalWords READ totalWords CONSTANT)
    Q_PROPERTY(QString accuracyText READ accuracyText CONSTANT)
    Q_PROPERTY(QString targetText READ targetText CONSTANT)
    Q_PROPERTY(qint64 elapsedSeconds READ elapsedSeconds CONSTANT)
    Q_PROPERTY(QString correctWordsText READ correctWordsText CONSTANT)
    Q_PROPERTY(QString wrongWordsText READ wrongWordsText CONSTANT)
    Q_PROPERTY(QString sizeText READ sizeText CONSTANT)
    Q_PROPERTY(QString fileNameText READ fileNameText CONSTANT)
    Q_PROPERTY(QString reasonText READ reasonText CONSTANT)
    // Where the download action put its copy; empty before.
    Q_PROPERTY(QString savedCopy READ savedCopy NOTIFY savedCopyChanged)

public:
    struct Counts {
        qint64 totalWords = 0;
        qint64 correctCount = 0;
        qint64 typoCount = 0;
        double targetAccuracy = 0.8;
        qint64 elapsedSeconds = 0;
    };

    SectionRecordingCompletedState(Counts counts, QString sectionName,
                                   std::optional<SectionVideoRecordingResult> given,
                                   std::optional<SectionVideoRecordingResult> last,
                                   QObject* parent = nullptr);

    bool hasVideo() const { return m_video.has_value(); }
    QString outcome() const;
    QString sectionText() const;
    qint64 totalWords() const { return m_counts.totalWords; }
    // "0.0" without words, else correct / total × 100 with one decimal, then "%".
    QString accuracyText() const;
    QString targetText() const;
    qint64 elapsedSeconds() const { return m_counts.elapsedSeconds; }
    QString correctWordsText() const;
    QString wrongWordsText() const;
    QString sizeText() const;
    QString fileNameText() const;
    QString reasonText() const;

    Q_INVOKABLE void download();
    Q_INVOKABLE void preview();
    QString savedCopy() const { return m_savedCopy; }

Q_SIGNALS:
    void savedCopyChanged();

private:
    QString m_savedCopy;
    Counts m_counts;
    QString m_sectionName;
    std::optional<SectionVideoRecordingResult> m_given;
    std::optional<SectionVideoRecordingResult> m_video;
};

}  // namespace corvanta
