// The least a Qt Quick program does to show a window: one window, one rectangle, one frame.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QString platformName = QGuiApplication::platformName();
    if (platformName == QLatin1String("offscreen") &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    const QStringList arguments = QCoreApplication::arguments();
    const bool quitAfterFirstFrame = arguments.contains(QStringLiteral("--quit-after-first-frame"));
    const bool printStartUpMarks = arguments.contains(QStringLiteral("--print-start-up-marks"));

    QQuickWindow window;
    window.setTitle(QStringLiteral("bare"));
    window.resize(1280, 720);
    window.setColor(Qt::white);
    // The same marks as the host's, so the benchmark reads both programs alike.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &application,
        [quitAfterFirstFrame, printStartUpMarks, done = false]() mutable {
            if (std::exchange(done, true)) {
                return;
            }
            if (printStartUpMarks) {
                std::fputs("first frame\n", stdout);
                std::fflush(stdout);
            }
            if (quitAfterFirstFrame) {
                QCoreApplication::quit();
            }
        },
        Qt::QueuedConnection);
    window.show();
    return QGuiApplication::exec();
}
