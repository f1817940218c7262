#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "method_channel.h"
#include "plugin_registrar.h"
#include "project.h"
#include "velo_export.h"

class QEvent;
class QLibrary;
class QQmlComponent;
class QQmlEngine;
class QScreen;
class QWindow;

namespace velo {

class Engine;
class IdleGarbageCollector;
class ModuleOpening;
class SlicedIncubationController;

// The one symbol the application module exports. It receives the running engine and the
// entry-point arguments as UTF-8, and returns 0 once its root view is in place.
using ModuleEntry = int (*)(Engine* engine, int argc, const char* const* argv);
inline constexpr const char* kModuleEntrySymbol = "velo_module_main";

// A top-level window event offered to the engine: a delegate that takes it returns its result.
using TopLevelEventDelegate = std::function<std::optional<bool>(QWindow*, QEvent*)>;

// Runs the application module inside one QML engine and one view window.
class VELO_EXPORT Engine : public QObject {
    Q_OBJECT
public:
    Engine(const Project& project, QQuickWindow* window, QObject* parent = nullptr);
    ~Engine() override;

    // Loads the module from the project and calls its entry. False when the module is missing,
    // has no entry, or its entry reports a failure; errorString() then says why.
    bool run();
    bool isRunning() const { return m_running; }
    QString errorString() const { return m_errorString; }

    const Project& project() const { return m_project; }
    QQmlEngine* qmlEngine() const { return m_qmlEngine.get(); }
    QQuickWindow* window() const { return m_window; }
    Messenger* messenger() const { return m_messenger; }

    // One registrar per plug-in name; the order of first requests is kept.
    PluginRegistrar* registrarForPlugin(const QString& pluginName);
    QStringList pluginRegistrarNames() const { return m_registrarOrder; }

    // Services that plug-ins publish for the module. The engine does not own them.
    void publishService(const QString& name, QObject* service);
    // A service whose code is opened only when it is first asked for: `publish` runs then, once,
    // and publishes it under `name` (or publishes nothing, and the service stays absent).
    void publishServiceOnDemand(const QString& name, std::function<void()> publish);
    QObject* service(const QString& name);

    // Called once, on this thread, after the view has drawn its next frame. Set before the
    // first frame, it runs before what the module and the engine do after that frame.
    void setNextFrameCallback(std::function<void()> callback);

    int addTopLevelEventDelegate(TopLevelEventDelegate delegate);
    void removeTopLevelEventDelegate(int id);
    std::optional<bool> handleTopLevelWindowEvent(QWindow* window, QEvent* event);

    // The system's fonts changed: views re-resolve their text.
    void reloadSystemFonts();

    // For a module that makes its first view after the first frame, once that view is in place:
    // making it read the module's compiled documents and the fonts' tables again, pages the
    // engine dropped around the first frame (see run()). They go again.
    void releaseStartUpPages();

    // The module frees what it created through these, newest first, before the QML engine goes.
    void addShutdownHook(std::function<void()> hook);

Q_SIGNALS:
    void systemFontsReloaded();

private:
    void runNextFrameCallback();

    Project m_project;
    QPointer<QQuickWindow> m_window;
    // Outlives the QML engine, which it incubates for.
    std::unique_ptr<SlicedIncubationController> m_incubation;
    // Before the QML engine: its opening starts first and overlaps the engine's making.
    std::unique_ptr<ModuleOpening> m_moduleOpening;
    std::unique_ptr<QQmlEngine> m_qmlEngine;
    // Goes before the QML engine, which it collects for.
    std::unique_ptr<IdleGarbageCollector> m_idleCollection;
    Messenger* m_messenger;
    std::unique_ptr<QLibrary> m_module;
    std::unique_ptr<QQmlComponent> m_importWarmUp;
    bool m_running = false;
    QString m_errorString;
    std::map<QString, std::unique_ptr<PluginRegistrar>> m_registrars;
    QStringList m_registrarOrder;
    QHash<QString, QPointer<QObject>> m_services;
    QHash<QString, std::function<void()>> m_servicesOnDemand;
    std::function<void()> m_nextFrameCallback;
    QMetaObject::Connection m_nextFrameConnection;
    std::vector<std::pair<int, TopLevelEventDelegate>> m_topLevelDelegates;
    int m_nextDelegateId = 1;
    std::vector<std::function<void()>> m_shutdownHooks;
};

// The monitor's DPI in the Windows sense: 96 at a scale of 1, 144 at 1.5.
VELO_EXPORT int monitorDpi(const QScreen* screen);

// Flush and resynchronise the C and C++ standard streams after they were redirected.
VELO_EXPORT void resyncOutputStreams();

}  // namespace velo
