#pragma once

#include "app_update_results.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>

class QQuickItem;

namespace corvanta {

class AppUpdateController;
class AppUpdateService;

// The update dialog's state: one newer release, the launch of its download, silencing or
// postponing an optional release, and the re-check of a mandatory one on each resume.
class AppUpdateDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showAppUpdateDialog")
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString notesText READ notesText CONSTANT)
    Q_PROPERTY(bool mandatory READ mandatory CONSTANT)
    Q_PROPERTY(bool installing READ installing NOTIFY stateChanged)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)

public:
    AppUpdateDialogState(AppUpdateController* controller, AppUpdateService* service,
                         AppUpdateCheckResult result, QObject* parent = nullptr);

    QString versionLabel() const { return m_result.latestVersion.displayLabel(); }
    QString notesText() const;
    bool mandatory() const { return m_result.isMandatory(); }
    bool installing() const { return m_installing; }
    bool primaryEnabled() const;
    const QString& message() const { return m_message; }
    const AppUpdateCheckResult& result() const { return m_result; }

    Q_INVOKABLE void install();
    Q_INVOKABLE void openDownloadPage();
    Q_INVOKABLE void neverShowAgain();
    Q_INVOKABLE void later();
    // The dialog is gone: awaited steps drop their outcome.
    Q_INVOKABLE void dismissed();
    // The application came back to the foreground (connected to the application's state).
    void applicationResumed();

Q_SIGNALS:
    void stateChanged();
    void closeRequested();

private:
    QCoro::Task<> recheckMandatoryUpdate();
    void setMessage(const QString& message);

    QPointer<AppUpdateController> m_controller;
    QPointer<AppUpdateService> m_service;
    AppUpdateCheckResult m_result;
    bool m_installing = false;
    bool m_dismissed = false;
    QString m_message;
};

// Opens the update dialog over the whole window; completes when it closes. A mandatory
// release's dialog cannot be dismissed by the barrier or back navigation.
QCoro::Task<> showAppUpdateDialog(QQuickItem* context, AppUpdateController* controller,
                                  AppUpdateCheckResult result, AppUpdateService* service);

// Tests present the dialog state without a window; null restores the overlay.
using AppUpdateDialogPresenter = std::function<QCoro::Task<>(QQuickItem*, AppUpdateDialogState*)>;
void setAppUpdateDialogPresenter(AppUpdateDialogPresenter presenter);

}  // namespace corvanta
