#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "app_router.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

// Carries out what the learner chose in the account menu of the main page.
class MainPageAccountActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)

public:
    explicit MainPageAccountActions(QObject* parent = nullptr);

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);

    // The visitor's login button: the account centre once the profile hub is there (its last
    // row leads to the login page), until then the login page itself.
    Q_INVOKABLE void openAccountCentreForGuest();

    // The theme-colour panel lives with the profile pages, above this library; the module's
    // entry installs what opens it over `context`.
    using ColorConfigOpener = std::function<void(QQuickItem* context)>;
    static void setColorConfigOpener(ColorConfigOpener opener);

    // Nothing without a signed-in user or once `context` is gone.
    Q_INVOKABLE void handle(int action, QQuickItem* context);
    QCoro::Task<> handleAction(int action, QPointer<QQuickItem> context);

Q_SIGNALS:
    void routerChanged();
    // The theme-colour panel and the client download belong to the profile and update pages.
    void colorConfigRequested();
    void clientDownloadRequested();

private:
    QPointer<AppRouter> m_router;
};

}  // namespace corvanta
