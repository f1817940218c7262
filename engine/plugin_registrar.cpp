/*
 * Forwards each lookup to the engine at the time of the call; the engine is not owned and must
 * outlive the registrar.
 */
#include "plugin_registrar.h"

#include "engine.h"

namespace velo {

PluginRegistrar::PluginRegistrar(Engine* engine, QString pluginName)
    : m_engine(engine), m_pluginName(std::move(pluginName)) {}

Messenger* PluginRegistrar::messenger() const {
    return m_engine->messenger();
}

QQmlEngine* PluginRegistrar::qmlEngine() const {
    return m_engine->qmlEngine();
}

QQuickWindow* PluginRegistrar::window() const {
    return m_engine->window();
}

}  // namespace velo
