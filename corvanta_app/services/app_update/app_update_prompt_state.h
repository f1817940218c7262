#pragma once

#include "app_update_controller.h"
#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <qcoro/qcorotask.h>

namespace corvanta {

// The update prompt around the main page and its scope: the shared controller and the action
// that opens the available update. With `autoCheck` it forces one check 700 ms after the first
// frame and opens the dialog for a newer, unsilenced release while the home page shows.
class AppUpdatePromptState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool autoCheck READ autoCheck WRITE setAutoCheck NOTIFY autoCheckChanged)
    // The router's location; the dialog opens by itself only on "/".
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(QQuickItem* contextItem READ contextItem WRITE setContextItem NOTIFY contextItemChanged)
    Q_PROPERTY(AppUpdateController* controller READ controller CONSTANT)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogOpenChanged)

public:
    static constexpr int kCheckDelayMs = 700;

    explicit AppUpdatePromptState(QObject* parent = nullptr);
    ~AppUpdatePromptState() override;

    bool autoCheck() const { return m_autoCheck; }
    void setAutoCheck(bool autoCheck);
    const QString& location() const { return m_location; }
    void setLocation(const QString& location);
    QQuickItem* contextItem() const { return m_contextItem; }
    void setContextItem(QQuickItem* item);
    AppUpdateController* controller() const;
    bool dialogOpen() const { return m_dialogOpen; }

    // Called once the prompt is built: reloads the controller's state and queues the check.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openAvailableUpdate();

    bool isHomeRoute() const;

    // Tests: the prompt's timers.
    static void setTimerFactory(TimerFactory timers);

Q_SIGNALS:
    void autoCheckChanged();
    void locationChanged();
    void contextItemChanged();
    void dialogOpenChanged();

private:
    void scheduleCheck();
    QCoro::Task<> checkForUpdate();
    QCoro::Task<> showUpdatePage(AppUpdateCheckResult result, AppUpdateService* service);
    void setDialogOpen(bool open);

    bool m_autoCheck = false;
    bool m_checkScheduled = false;
    bool m_dialogOpen = false;
    QString m_location;
    QPointer<QQuickItem> m_contextItem;
};

}  // namespace corvanta
