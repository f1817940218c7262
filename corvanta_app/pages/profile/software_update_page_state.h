/*
 * Declares the state object a QML page binds to for showing the running version, checking for an
 * update and starting its download. The properties are read-only views over a few private fields,
 * apart from the context item, and they share one change signal. QML calls start() once, then
 * checkForUpdates(), then launchUpdate(), each step depending on what the one before left in the
 * optionals.
 */
#pragma once

#include "app_update_results.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// Forward declarations are enough, as the header uses both types only through pointers.
class AppUpdateController;
class AppUpdateService;

// The software update page: the running version, a check on the page's own service whose
// result goes to the shared controller (and opens the dialog when newer), and the download.
class SoftwareUpdatePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loadingVersion READ loadingVersion NOTIFY stateChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool launching READ launching NOTIFY stateChanged)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY stateChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
    Q_PROPERTY(bool resultIsNewer READ resultIsNewer NOTIFY stateChanged)
    Q_PROPERTY(QString latestLabel READ latestLabel NOTIFY stateChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY stateChanged)
    Q_PROPERTY(QString publishedText READ publishedText NOTIFY stateChanged)
    Q_PROPERTY(bool hasDownloadTarget READ hasDownloadTarget NOTIFY stateChanged)
    // The item the update dialog opens over.
    Q_PROPERTY(QQuickItem* contextItem READ contextItem WRITE setContextItem NOTIFY stateChanged)

public:
    explicit SoftwareUpdatePageState(QObject* parent = nullptr);
    ~SoftwareUpdatePageState() override;

    bool loadingVersion() const { return m_loadingVersion; }
    bool checking() const { return m_checking; }
    bool launching() const { return m_launching; }
    // Needs a loaded version, so it stays false after a failed load as well as during one.
    bool canCheck() const { return m_currentVersion && !m_checking && !m_loadingVersion; }
    QString versionText() const;
    const QString& errorText() const { return m_errorText; }
    bool hasResult() const { return m_result.has_value(); }
    // False both without a result and with one that is not newer; read hasResult() to tell the two
    // apart.
    bool resultIsNewer() const { return m_result && m_result->hasUpdate(); }
    QString latestLabel() const;
    QString releaseNotes() const;
    QString publishedText() const;
    bool hasDownloadTarget() const;
    QQuickItem* contextItem() const { return m_contextItem; }
    void setContextItem(QQuickItem* item);

    Q_INVOKABLE void start();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void launchUpdate();

    // Tests: the page's service (taken over).
    static void setServiceFactory(std::function<AppUpdateService*()> factory);

Q_SIGNALS:
    // Shared by all properties, so one emit makes QML read every binding again; change the fields
    // first, then emit once.
    void stateChanged();

private:
    QCoro::Task<> runCheck();
    AppUpdateController* controller() const;

    // Set in the constructor and owned as a QObject child.
    AppUpdateService* m_service = nullptr;
    // Becomes null by itself when the item is destroyed, which can happen while a check is
    // running.
    QPointer<QQuickItem> m_contextItem;
    std::optional<AppVersion> m_currentVersion;
    // Emptied when a check starts, so a failed check leaves no older result behind.
    std::optional<AppUpdateCheckResult> m_result;
    // Starts true so that the page shows loading before start() has run.
    bool m_loadingVersion = true;
    bool m_checking = false;
    bool m_launching = false;
    // Makes start() a one-time step, even if QML calls it again.
    bool m_started = false;
    // Failure of the version load or the last check; a new check clears it. Launch outcomes appear
    // as messages instead.
    QString m_errorText;
};

}  // namespace corvanta
