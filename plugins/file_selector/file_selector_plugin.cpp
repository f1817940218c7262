/*
 * Opens a QML file dialog for each request and reports the choice through the finished signal.
 * pickFile creates the dialog and a relay that is its child; the relay turns accepted or rejected
 * into one path and has the dialog deleted. Failures to open a dialog take the same answer route
 * with an empty path, so a caller handles them like a cancel.
 */
#include "file_selector_plugin.h"

#include "engine.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

namespace corvanta {

namespace {

// The first visible Qt Quick window in Qt's list, or null; the dialog then opens without a parent
// window.
QQuickWindow* dialogParent() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) {
            return quick;
        }
    }
    return nullptr;
}

}  // namespace

FileDialogRelay::FileDialogRelay(QObject* dialog, std::function<void(const QString&)> answer)
    : QObject(dialog), m_dialog(dialog), m_answer(std::move(answer)) {}

void FileDialogRelay::accept() {
    // toLocalFile gives an empty string for a URL that is not a local file, which reads as nothing
    // picked.
    finish(m_dialog->property("selectedFile").toUrl().toLocalFile());
}

void FileDialogRelay::reject() {
    finish({});
}

void FileDialogRelay::finish(const QString& path) {
    // Only the first outcome counts, so a request is answered once even if the dialog signals
    // again.
    if (std::exchange(m_done, true)) {
        return;
    }
    m_answer(path);
    // Deferred because this runs inside the dialog's own signal. The relay is the dialog's child
    // and goes with it.
    m_dialog->deleteLater();
}

FileSelectorPluginService::FileSelectorPluginService(QQmlEngine* engine, QObject* parent)
    : QObject(parent), m_engine(engine) {}

int FileSelectorPluginService::pickFile(const QString& title, const QStringList& extensions) {
    const int request = ++m_nextRequest;
    // Answered on a later turn in every case, so that a caller connects before it hears back.
    const auto answer = [this, request](const QString& path) {
        // The service is the timer's context object, so a pending answer is dropped if the service
        // is destroyed first.
        QTimer::singleShot(0, this, [this, request, path] { Q_EMIT finished(request, path); });
    };
    // m_engine is a QPointer and turns null once the QML engine is destroyed.
    if (!m_engine) {
        answer({});
        return request;
    }
    QQmlComponent component(m_engine);
    component.setData("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.OpenFile }",
                      QUrl(QStringLiteral("qrc:/corvanta_file_selector.qml")));
    QObject* dialog = component.create();
    if (!dialog) {
        qWarning().noquote() << "Corvanta: no file dialog:" << component.errorString();
        answer({});
        return request;
    }
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension;
    }
    if (!patterns.isEmpty()) {
        // One filter covers all the extensions: mp3 and wav give "MP3 WAV (*.mp3 *.wav)". With no
        // extensions the property is left alone.
        dialog->setProperty("nameFilters",
                            QStringList{extensions.join(QLatin1Char(' ')).toUpper() +
                                        QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                                        QLatin1Char(')')});
    }
    dialog->setProperty("title", title);
    if (QQuickWindow* parent = dialogParent()) {
        dialog->setProperty("parentWindow", QVariant::fromValue(static_cast<QWindow*>(parent)));
    }
    auto* relay = new FileDialogRelay(dialog, answer);
    // The dialog's type exists only in QML, so its signals and its open method are reached by name
    // at run time.
    connect(dialog, SIGNAL(accepted()), relay, SLOT(accept()));
    connect(dialog, SIGNAL(rejected()), relay, SLOT(reject()));
    QMetaObject::invokeMethod(dialog, "open");
    return request;
}

void registerFileSelectorPlugin(velo::PluginRegistrar* registrar) {
    // Without a registrar or a QML engine nothing is published, and the caller is not told.
    QQmlEngine* qmlEngine = registrar != nullptr ? registrar->qmlEngine() : nullptr;
    if (qmlEngine == nullptr) {
        return;
    }
    auto* service = new FileSelectorPluginService(qmlEngine, qmlEngine);
    service->setObjectName(QLatin1String(kFileSelectorPluginName));
    registrar->engine()->publishService(QLatin1String(kFileSelectorPluginName), service);
}

}  // namespace corvanta
