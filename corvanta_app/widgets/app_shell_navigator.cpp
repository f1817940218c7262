/*
 * Holds the navigator that shared views reach through appShellNavigator(), falling back to one
 * that ignores requests, so callers need no null check. Installing or removing one also signals
 * QML to read canPop again.
 */
#include "app_shell_navigator.h"

#include <QQmlEngine>

namespace corvanta {
namespace {

class NoNavigator final : public AppShellNavigator {
public:
    void go(const QString&) override {}
    bool canPop() const override { return false; }
    void maybePop() override {}
};

NoNavigator& noNavigator() {
    static NoNavigator navigator;
    return navigator;
}

AppShellNavigator* g_navigator = nullptr;

}  // namespace

void setAppShellNavigator(AppShellNavigator* navigator) {
    g_navigator = navigator;
    AppShellNavigation::instance()->notifyChanged();
}

AppShellNavigator& appShellNavigator() {
    return g_navigator ? *g_navigator : noNavigator();
}

AppShellNavigation* AppShellNavigation::instance() {
    static AppShellNavigation* shared = new AppShellNavigation;
    return shared;
}

AppShellNavigation* AppShellNavigation::create(QQmlEngine*, QJSEngine*) {
    AppShellNavigation* shared = instance();
    // Without this the QML engine could delete the object that C++ code keeps using through
    // instance().
    QQmlEngine::setObjectOwnership(shared, QQmlEngine::CppOwnership);
    return shared;
}

}  // namespace corvanta
