#pragma once

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

#include "kit_timer.h"

namespace tessera {

// The animated splash's state: when each of the three bars starts pulsing, which message shows,
// and the status line. The bars' animations live in QML and run while their flag is set.
class PSplashAnimatedState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(QVariant progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(bool showProgress READ showProgress WRITE setShowProgress NOTIFY showProgressChanged)
    Q_PROPERTY(bool showSubtitle READ showSubtitle WRITE setShowSubtitle NOTIFY showSubtitleChanged)
    Q_PROPERTY(int messageIndex READ messageIndex NOTIFY statusChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusChanged)
    Q_PROPERTY(bool subtitleVisible READ subtitleVisible NOTIFY statusChanged)
    Q_PROPERTY(bool blueRunning READ blueRunning NOTIFY runningChanged)
    Q_PROPERTY(bool greenRunning READ greenRunning NOTIFY runningChanged)
    Q_PROPERTY(bool orangeRunning READ orangeRunning NOTIFY runningChanged)

public:
    static constexpr int kGreenDelayMs = 200;
    static constexpr int kOrangeDelayMs = 400;

    explicit PSplashAnimatedState(QObject* parent = nullptr);
    PSplashAnimatedState(KitTimerFactory timers, QObject* parent = nullptr);
    ~PSplashAnimatedState() override;

    // Starts the bars and the message timer; the QML view calls it once it is complete.
    void start();
    // Stops the message timer, every pending start and the bars; later timer callbacks do nothing.
    void dispose();

    QVariant messages() const { return m_messagesValue; }
    void setMessages(const QVariant& messages);
    QVariant progress() const { return m_progress; }
    void setProgress(const QVariant& progress);
    bool showProgress() const { return m_showProgress; }
    void setShowProgress(bool show);
    bool showSubtitle() const { return m_showSubtitle; }
    void setShowSubtitle(bool show);

    int messageIndex() const { return m_messageIndex; }
    QString statusLine() const;
    bool subtitleVisible() const;
    bool blueRunning() const { return m_running[0]; }
    bool greenRunning() const { return m_running[1]; }
    bool orangeRunning() const { return m_running[2]; }

    void classBegin() override {}
    void componentComplete() override { start(); }

Q_SIGNALS:
    void messagesChanged();
    void progressChanged();
    void showProgressChanged();
    void showSubtitleChanged();
    void statusChanged();
    void runningChanged();

private:
    void startBar(int bar);
    void startMessageTimer();
    void setMessageIndex(int index);

    KitTimerFactory m_timers;
    std::vector<std::unique_ptr<KitTimer>> m_pendingStarts;
    std::unique_ptr<KitTimer> m_messageTimer;
    QVariant m_messagesValue;
    QStringList m_messages;
    QVariant m_progress;
    bool m_showProgress = false;
    bool m_showSubtitle = false;
    int m_messageIndex = 0;
    bool m_running[3] = {false, false, false};
    bool m_started = false;
    bool m_disposed = false;
};

}  // namespace tessera
