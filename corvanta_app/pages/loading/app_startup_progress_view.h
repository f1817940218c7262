#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

class StartupProgressTracker;

// The process's start-up progress as the loading pages read it; every change of the tracker
// (and each tick of its 1 s ticker) notifies.
class AppStartupProgressView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppStartupProgress)
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY changed)
    Q_PROPERTY(QString stageKey READ stageKey NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString diagnosticText READ diagnosticText NOTIFY changed)
    Q_PROPERTY(QVariant progress READ progress NOTIFY changed)
    Q_PROPERTY(bool shouldShowDiagnostics READ shouldShowDiagnostics NOTIFY changed)
    Q_PROPERTY(QString stageElapsedText READ stageElapsedText NOTIFY changed)
    Q_PROPERTY(QString totalElapsedText READ totalElapsedText NOTIFY changed)

public:
    explicit AppStartupProgressView(StartupProgressTracker* tracker, QObject* parent = nullptr);

    static AppStartupProgressView* create(QQmlEngine*, QJSEngine*);

    bool isActive() const;
    QString stageKey() const;
    QString message() const;
    QString diagnosticText() const;
    QVariant progress() const;
    bool shouldShowDiagnostics() const;
    QString stageElapsedText() const;
    QString totalElapsedText() const;

    // Whole seconds: "45s" under a minute, else "1m 15s".
    Q_INVOKABLE static QString formatDuration(qint64 seconds);

Q_SIGNALS:
    void changed();

private:
    QPointer<StartupProgressTracker> m_tracker;
};

// The brand texts of the splash pages, following the catalogue: the Chinese name (empty while
// the catalogue has none) and the two logo words, which fall back to "Corv" and "Anta".
class AppStartupBrand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString logoFirst READ logoFirst NOTIFY changed)
    Q_PROPERTY(QString logoSecond READ logoSecond NOTIFY changed)

public:
    static AppStartupBrand* create(QQmlEngine*, QJSEngine*);

    QString name() const;
    QString logoFirst() const;
    QString logoSecond() const;

Q_SIGNALS:
    void changed();

private:
    using QObject::QObject;
};

// The module's readiness call to the host ("engineReady" on "corvanta/native_startup"). The
// module entry installs the sender; without one the call goes nowhere.
class NativeStartup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int readyCallCount READ readyCallCount NOTIFY readyCallCountChanged)

public:
    static NativeStartup* instance();
    static NativeStartup* create(QQmlEngine*, QJSEngine*);
    static void setSender(std::function<void()> sender);

    // Never fails: a host without a handler, or a throwing sender, is ignored.
    Q_INVOKABLE void notifyReady();
    int readyCallCount() const { return m_calls; }

Q_SIGNALS:
    void readyCallCountChanged();

private:
    using QObject::QObject;
    int m_calls = 0;
};

}  // namespace corvanta
