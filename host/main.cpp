#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host_main.h"
#include "platform/posix_host_platform.h"
#include "web_view_platform.h"

int main(int argc, char** argv) {
    // The raw command line, before Qt takes its own options out of it.
    corvanta::host::PosixHostPlatform platform(argc, argv);

    // The web view cannot be set up once the application object exists; the web engine itself
    // loads only when a page opens one.
    corvanta::prepareWebViewBeforeApplication();
    // Nothing here shows a widget: without Qt Widgets its library is neither loaded nor
    // relocated before the splash.
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Corvanta"));
    QGuiApplication::setOrganizationName(QStringLiteral("Corvanta"));
    QGuiApplication::setApplicationVersion(QStringLiteral("0.8.6+1"));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Headless platforms have no GPU surface: draw in software there.
    const QString platformName = QGuiApplication::platformName();
    if ((platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal")) &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    return corvanta::host::RunHost(platform, QStringLiteral("data"));
}
