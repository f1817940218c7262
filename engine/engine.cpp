#include "engine.h"

#include "idle_garbage_collection.h"
#include "next_frame.h"
#include "incubation_controller.h"
#include "library_pages.h"
#include "qml_module_import.h"

#include <QFile>
#include <QLibrary>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QtMath>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

// Importing Qt Quick imports Qt's worker-script module. Found on disk, its plug-in is opened and
// then initialised for the engine by a call that the QML loader's thread waits for the main
// thread to take. Linked here, the module registers from its library, its import opens no
// plug-in, and the loader never waits for the main thread while it loads the first page. The
// reference keeps the library linked in every build.
CORVANTA_REFERENCE_QML_MODULE(QtQml_WorkerScript)

namespace velo {

namespace {

// Short enough that a frame, a slice and the event loop's other work fit in one frame's time.
constexpr std::chrono::milliseconds kIncubationSlice{3};

}  // namespace

// Opens the module's library on a thread of its own while the main thread makes the QML engine:
// mapping, relocating and initialising the library overlap the engine's set-up. QLibrary's own
// load then finds it open (same flags as QLibrary's default). The handle is never closed: once
// initialised, the library has registered its types with Qt and must stay.
class ModuleOpening {
public:
    explicit ModuleOpening(const QString& path)
        : m_thread([this, file = QFile::encodeName(path)] {
              m_handle = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL);
          }) {}
    ~ModuleOpening() { wait(); }

    ModuleOpening(const ModuleOpening&) = delete;
    ModuleOpening& operator=(const ModuleOpening&) = delete;

    void wait() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Null until wait() has returned, and when the library did not open.
    void* handle() const { return m_handle; }

private:
    void* m_handle = nullptr;
    std::thread m_thread;
};

Engine::Engine(const Project& project, QQuickWindow* window, QObject* parent)
    : QObject(parent),
      m_project(project),
      m_window(window),
      m_incubation(window != nullptr
                       ? std::make_unique<SlicedIncubationController>(kIncubationSlice)
                       : nullptr),
      m_moduleOpening(std::make_unique<ModuleOpening>(m_project.modulePath())),
      m_qmlEngine(std::make_unique<QQmlEngine>()),
      m_messenger(new Messenger(this)) {
    // Qt 6.4 has no loadFromModule: modules are reached through their resource URLs.
    m_qmlEngine->addImportPath(QStringLiteral("qrc:/"));
    // Without a controller every asynchronous Loader is made in one turn.
    if (m_incubation) {
        m_qmlEngine->setIncubationController(m_incubation.get());
        m_idleCollection = std::make_unique<IdleGarbageCollector>(m_qmlEngine.get(), window);
        m_incubation->setCountObserver(
            [collector = m_idleCollection.get()](int count) {
                collector->incubatingObjectCountChanged(count);
            });
    }
}

Engine::~Engine() {
    QObject::disconnect(m_nextFrameConnection);
    m_nextFrameCallback = nullptr;
    // The module's objects live in the QML engine: they go before it does.
    for (auto it = m_shutdownHooks.rbegin(); it != m_shutdownHooks.rend(); ++it) {
        (*it)();
    }
    m_shutdownHooks.clear();
    m_importWarmUp.reset();
    m_topLevelDelegates.clear();
    m_servicesOnDemand.clear();
    m_services.clear();
    if (m_incubation) {
        m_incubation->setCountObserver(nullptr);
    }
    m_idleCollection.reset();
    m_qmlEngine.reset();
    // The library stays loaded: code of it may still be referenced by Qt's type registry.
    m_module.reset();
}

bool Engine::run() {
    if (m_running) {
        return true;
    }
    // Every view is Qt Quick, and importing it (registering its types) is a good part of loading
    // the first one: the QML loader's thread does it while the module's library finishes opening.
    m_importWarmUp = std::make_unique<QQmlComponent>(
        m_qmlEngine.get(), QUrl(QStringLiteral("qrc:/velo/QtQuickImport.qml")),
        QQmlComponent::Asynchronous);
    m_moduleOpening->wait();
    m_module = std::make_unique<QLibrary>(m_project.modulePath());
    if (!m_module->load()) {
        m_errorString =
            QStringLiteral("cannot load the application module: ") + m_module->errorString();
        return false;
    }
    auto entry = reinterpret_cast<ModuleEntry>(m_module->resolve(kModuleEntrySymbol));
    if (entry == nullptr) {
        m_errorString = QStringLiteral("the application module has no entry");
        return false;
    }
    // Connected before the module's entry, so that it comes before the module's own first-frame
    // work, and the host's next-frame work (taking its splash down) before it: the first frame
    // shows without waiting for them. The frame has drawn the root view's texts and its glyphs
    // are cached, so the font files' pages read for them go then, before the start-up's next
    // steps lay out texts of their own.
    if (m_window) {
        onNextFrameSwapped(m_window.data(), this, [this] {
            runNextFrameCallback();
            releaseFontFilePages();
        });
    }
    const auto& arguments = m_project.entrypointArguments();
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    int status = 0;
    try {
        status = entry(this, static_cast<int>(arguments.size()), argv.data());
    } catch (const std::exception& error) {
        m_errorString = QStringLiteral("the application module failed to start: ") +
                        QString::fromUtf8(error.what());
        return false;
    } catch (...) {
        m_errorString = QStringLiteral("the application module failed to start");
        return false;
    }
    if (status != 0) {
        m_errorString =
            QStringLiteral("the application module failed to start (status %1)").arg(status);
        return false;
    }
    // Opening the module read its relocation tables, its static initialisers touched a little
    // of every QML module's constants, and the root view read its documents and resources: with
    // the blocks the kernel maps around each touch, about 4 MiB of read-only pages that the
    // first frame does not read again. They come back from the page cache when something does.
    releaseReadOnlyDataPages(m_moduleOpening->handle());
    m_running = true;
    return true;
}

void Engine::releaseStartUpPages() {
    releaseReadOnlyDataPages(m_moduleOpening->handle());
    releaseFontFilePages();
}

PluginRegistrar* Engine::registrarForPlugin(const QString& pluginName) {
    auto it = m_registrars.find(pluginName);
    if (it == m_registrars.end()) {
        it = m_registrars.emplace(pluginName, std::make_unique<PluginRegistrar>(this, pluginName))
                 .first;
        m_registrarOrder.append(pluginName);
    }
    return it->second.get();
}

void Engine::publishService(const QString& name, QObject* service) {
    m_servicesOnDemand.remove(name);
    m_services.insert(name, QPointer<QObject>(service));
}

void Engine::publishServiceOnDemand(const QString& name, std::function<void()> publish) {
    m_services.remove(name);
    m_servicesOnDemand.insert(name, std::move(publish));
}

QObject* Engine::service(const QString& name) {
    if (auto it = m_servicesOnDemand.find(name); it != m_servicesOnDemand.end()) {
        const std::function<void()> publish = std::move(it.value());
        m_servicesOnDemand.erase(it);
        if (publish) {
            publish();
        }
    }
    return m_services.value(name).data();
}

void Engine::setNextFrameCallback(std::function<void()> callback) {
    QObject::disconnect(m_nextFrameConnection);
    m_nextFrameCallback = std::move(callback);
    if (!m_nextFrameCallback || !m_window) {
        return;
    }
    // frameSwapped may come from the render thread; the callback runs on ours.
    m_nextFrameConnection = connect(
        m_window.data(), &QQuickWindow::frameSwapped, this, [this] { runNextFrameCallback(); },
        Qt::QueuedConnection);
}

void Engine::runNextFrameCallback() {
    QObject::disconnect(m_nextFrameConnection);
    auto callback = std::move(m_nextFrameCallback);
    m_nextFrameCallback = nullptr;
    if (callback) {
        callback();
    }
}

int Engine::addTopLevelEventDelegate(TopLevelEventDelegate delegate) {
    const int id = m_nextDelegateId++;
    m_topLevelDelegates.emplace_back(id, std::move(delegate));
    return id;
}

void Engine::removeTopLevelEventDelegate(int id) {
    std::erase_if(m_topLevelDelegates, [id](const auto& entry) { return entry.first == id; });
}

std::optional<bool> Engine::handleTopLevelWindowEvent(QWindow* window, QEvent* event) {
    // Copy: a delegate may remove itself.
    const auto delegates = m_topLevelDelegates;
    for (const auto& [id, delegate] : delegates) {
        if (auto result = delegate(window, event)) {
            return result;
        }
    }
    return std::nullopt;
}

void Engine::reloadSystemFonts() {
    Q_EMIT systemFontsReloaded();
    if (m_window) {
        m_window->update();
    }
}

void Engine::addShutdownHook(std::function<void()> hook) {
    m_shutdownHooks.push_back(std::move(hook));
}

int monitorDpi(const QScreen* screen) {
    if (screen == nullptr) {
        return 96;
    }
    return qRound(96.0 * screen->devicePixelRatio());
}

void resyncOutputStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
}

}  // namespace velo
