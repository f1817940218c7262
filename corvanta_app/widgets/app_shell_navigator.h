#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// What the shell's shared views need of the router: go to a route path, pop the current page,
// and whether there is a page to pop. The router installs its own; until then nothing moves.
class AppShellNavigator {
public:
    virtual ~AppShellNavigator() = default;
    virtual void go(const QString& path) = 0;
    virtual bool canPop() const = 0;
    virtual void maybePop() = 0;
};

// The navigator every shared view uses; nullptr puts back the one that does nothing. The
// caller keeps ownership and uninstalls before destroying it.
void setAppShellNavigator(AppShellNavigator* navigator);
AppShellNavigator& appShellNavigator();

// The QML face: AppShellNavigation.go(path), .maybePop(), and .canPop, re-read whenever the
// router calls notifyChanged().
class AppShellNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canPop READ canPop NOTIFY changed)

public:
    static AppShellNavigation* instance();
    static AppShellNavigation* create(QQmlEngine*, QJSEngine*);

    bool canPop() const { return appShellNavigator().canPop(); }
    Q_INVOKABLE void go(const QString& path) { appShellNavigator().go(path); }
    Q_INVOKABLE void maybePop() { appShellNavigator().maybePop(); }
    void notifyChanged() { emit changed(); }

Q_SIGNALS:
    void changed();

private:
    AppShellNavigation() = default;
};

}  // namespace corvanta
