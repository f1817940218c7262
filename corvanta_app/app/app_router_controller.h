#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "router/app_router.h"
#include "services/auth/auth_session_controller.h"

class QQuickWindow;

namespace corvanta {

// Owns the session controller and the router for the life of the root view, and runs the cold
// start once the first frame is on screen.
class AppRouterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The module entry makes the router controller.")
    Q_PROPERTY(corvanta::AuthSessionController* authSession READ authSession CONSTANT)
    Q_PROPERTY(corvanta::AppRouter* router READ router CONSTANT)
    Q_PROPERTY(bool startupFinished READ startupFinished NOTIFY startupFinishedChanged)
    Q_PROPERTY(bool startupSucceeded READ startupSucceeded NOTIFY startupFinishedChanged)

public:
    // Starts the sequence after the next frame of `window`; with no window, on the next turn
    // of the event loop.
    explicit AppRouterController(QQuickWindow* window, QObject* parent = nullptr);
    ~AppRouterController() override;

    AuthSessionController* authSession() const { return m_authSession; }
    AppRouter* router() const { return m_router.get(); }
    bool startupFinished() const { return m_startupFinished; }
    bool startupSucceeded() const { return m_startupSucceeded; }

    // The router first, then the session controller.
    void dispose();

Q_SIGNALS:
    void startupFinishedChanged();

private:
    void runStartup();

    QPointer<AuthSessionController> m_authSession;
    std::unique_ptr<AppRouter> m_router;
    bool m_startupStarted = false;
    bool m_startupFinished = false;
    bool m_startupSucceeded = false;
    bool m_disposed = false;
};

}  // namespace corvanta
