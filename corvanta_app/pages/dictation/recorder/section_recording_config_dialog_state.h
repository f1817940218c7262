#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "models/dictation_selection.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/section_recorder/section_recording_rules.h"
#include "services/utils/timers.h"

namespace corvanta {

// The section recorder's configuration dialog: the mode, the accuracy and speed inputs, the two
// switches, and the start that prepares the words' audio, closes the dialog and starts a typing
// run or a listening synthesis on the page's session.
class SectionRecordingConfigDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showSectionRecordingConfigDialog")
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY changed)
    Q_PROPERTY(bool listeningMode READ listeningMode WRITE setListeningMode NOTIFY changed)
    Q_PROPERTY(double accuracy READ accuracy NOTIFY changed)
    Q_PROPERTY(qint64 speedMs READ speedMs NOTIFY changed)
    Q_PROPERTY(QString accuracyText READ accuracyText NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(bool autoExport READ autoExport WRITE setAutoExport NOTIFY changed)
    Q_PROPERTY(bool showOverlay READ showOverlay WRITE setShowOverlay NOTIFY changed)
    Q_PROPERTY(bool preparing READ preparing NOTIFY changed)
    Q_PROPERTY(int preparedCount READ preparedCount NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(int typoCount READ typoCount NOTIFY changed)
    Q_PROPERTY(QString sectionName READ sectionName CONSTANT)
    // One map per word of the section: position, word, phonetic, translation.
    Q_PROPERTY(QVariantList vocabulary READ vocabulary CONSTANT)
    Q_PROPERTY(QString progressStatusText READ progressStatusText NOTIFY changed)
    Q_PROPERTY(QString progressCountText READ progressCountText NOTIFY changed)
    Q_PROPERTY(QString headerChipText READ headerChipText NOTIFY changed)
    Q_PROPERTY(QString summaryWordsText READ summaryWordsText NOTIFY changed)
    Q_PROPERTY(QString accuracyBreakdownText READ accuracyBreakdownText NOTIFY changed)
    Q_PROPERTY(QString vocabularyTitleText READ vocabularyTitleText CONSTANT)
    // The start control's label in the wide and in the narrow layout.
    Q_PROPERTY(QString startLabelWide READ startLabelWide NOTIFY changed)
    Q_PROPERTY(QString startLabelNarrow READ startLabelNarrow NOTIFY changed)

public:
    static constexpr int kStartWaitMs = 300;

    SectionRecordingConfigDialogState(DictationSelection selection,
                                      DictationSessionController* session,
                                      std::function<void()> onStart,
                                      QObject* parent = nullptr);

    void setTimers(TimerFactory timers) { m_timers = std::move(timers); }
    // The recorder the start drives; the process-wide one unless a test hands its own.
    void setRecorder(AutoTypingRecorderController* recorder) { m_recorder = recorder; }
    // What cancels the platform exporter's recording; the process-wide exporter's by default.
    void setExportCancel(std::function<void()> cancel) { m_exportCancel = std::move(cancel); }

    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool listeningMode() const { return m_listeningMode; }
    void setListeningMode(bool listening);
    double accuracy() const { return m_accuracy; }
    qint64 speedMs() const { return m_speedMs; }
    QString accuracyText() const { return m_accuracyText; }
    QString speedText() const { return m_speedText; }
    bool autoExport() const { return *m_autoExport; }
    void setAutoExport(bool on);
    bool showOverlay() const { return m_showOverlay; }
    void setShowOverlay(bool on);
    bool preparing() const { return m_preparing; }
    int preparedCount() const { return m_preparedCount; }
    int totalCount() const { return m_totalCount; }
    int typoCount() const;
    QString sectionName() const { return m_selection.test.name; }
    QVariantList vocabulary() const;
    bool isClosed() const { return m_closed; }

    QString progressStatusText() const;
    QString progressCountText() const;
    QString headerChipText() const;
    QString summaryWordsText() const;
    QString accuracyBreakdownText() const;
    QString vocabularyTitleText() const;
    // The start control's label, first match wins: preparing, listening, export, practice.
    QString startLabel(bool narrow) const;
    QString startLabelWide() const { return startLabel(false); }
    QString startLabelNarrow() const { return startLabel(true); }

    Q_INVOKABLE static double narrowPanelHeight(double screenHeight, double keyboardHeight) {
        return sectionRecordingNarrowPanelHeight(screenHeight, keyboardHeight);
    }

    Q_INVOKABLE void onAccuracyInput(const QString& text);
    Q_INVOKABLE void onSpeedInput(const QString& text);
    Q_INVOKABLE void start();
    // A close button, the barrier or the dialog's end: cancels a preparation in flight.
    Q_INVOKABLE void close();
    Q_INVOKABLE void dismissed();

    QCoro::Task<> startPreloadAndRecord();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    QList<WordData> wordsToRecord(bool wrongWordMode) const;
    bool active() const { return !m_closed && m_session; }

    DictationSelection m_selection;
    QPointer<DictationSessionController> m_session;
    std::function<void()> m_onStart;
    TimerFactory m_timers = qtTimerFactory();
    QPointer<AutoTypingRecorderController> m_recorder;
    int m_selectedTab = 0;
    bool m_listeningMode = false;
    double m_accuracy = 0.8;
    qint64 m_speedMs = 150;
    QString m_accuracyText;
    QString m_speedText;
    // Shared with a preparation in flight, which outlives a dialog closed meanwhile and must
    // still cancel the exporter's recording.
    std::shared_ptr<bool> m_autoExport = std::make_shared<bool>(false);
    std::function<void()> m_exportCancel;
    bool m_showOverlay = false;
    bool m_preparing = false;
    int m_preparedCount = 0;
    int m_totalCount = 0;
    bool m_closed = false;
};

// Opens the dialog over the page and completes when it has closed. `beforeRecording` runs once,
// after it closed itself and before a run starts.
QCoro::Task<> showSectionRecordingConfigDialog(DictationSelection selection,
                                               std::function<void()> beforeRecording,
                                               QObject* session);

}  // namespace corvanta
