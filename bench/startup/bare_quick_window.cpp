// The least a Qt Quick program does to show a window: one window, one rectangle, one frame.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    const bool quitAfterFirstFrame =
        QCoreApplication::arguments().contains(QStringLiteral("--quit-after-first-frame"));

    QQuickWindow window;
    window.setTitle(QStringLiteral("bare"));
    window.resize(1280, 720);
    window.setColor(Qt::white);
    if (quitAfterFirstFrame) {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &application, [] { QCoreApplication::quit(); },
            Qt::QueuedConnection);
    }
    window.show();
    return QGuiApplication::exec();
}
