#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "host_main.h"
#include "platform/posix_host_platform.h"
#include "web_view_platform.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The start allocates on the main thread and on the QML loader's thread at once. Grown page
    // by page, the loader's heap changed its protection (and the main heap its break) hundreds of
    // times, each taking the address space's lock that the other thread's page faults wait for.
    // With 4 MiB of padding the main heap grows 4 MiB at a time and a thread's heap starts with
    // 4 MiB usable; what is never touched is never resident.
    mallopt(M_TOP_PAD, 4 << 20);
#endif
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
