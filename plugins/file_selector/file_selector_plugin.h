#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QQmlEngine;

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

inline constexpr char kFileSelectorPluginName[] = "CorvantaFileSelectorPlugin";

// What the host publishes: a file dialog (Qt Quick Dialogs) reached by name and meta-call.
// `pickFile` opens it for one file and returns a request number; `finished(request, path)`
// follows, with an empty path when the learner picked nothing.
class FileSelectorPluginService : public QObject {
    Q_OBJECT
public:
    explicit FileSelectorPluginService(QQmlEngine* engine, QObject* parent = nullptr);

    // `extensions` without the dot ("mp3"); none allows every file.
    Q_INVOKABLE int pickFile(const QString& title, const QStringList& extensions);

Q_SIGNALS:
    void finished(int request, const QString& path);

private:
    QPointer<QQmlEngine> m_engine;
    int m_nextRequest = 0;
};

// Hands one dialog's outcome to its request; owned by the dialog.
class FileDialogRelay : public QObject {
    Q_OBJECT
public:
    FileDialogRelay(QObject* dialog, std::function<void(const QString&)> answer);

public Q_SLOTS:
    void accept();
    void reject();

private:
    void finish(const QString& path);
    QObject* m_dialog;
    std::function<void(const QString&)> m_answer;
    bool m_done = false;
};

// The host's registration, owned by the engine's QML engine.
void registerFileSelectorPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
