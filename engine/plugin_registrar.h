#pragma once

#include <QString>

#include "velo_export.h"

class QQmlEngine;
class QQuickWindow;

namespace velo {

class Engine;
class Messenger;

// What a platform plug-in receives when the host registers it: the engine's messenger for its
// channels, the QML engine for its types, the window for top-level events and a place to publish
// services that the application module looks up by name.
class VELO_EXPORT PluginRegistrar {
public:
    PluginRegistrar(Engine* engine, QString pluginName);

    const QString& pluginName() const { return m_pluginName; }
    Engine* engine() const { return m_engine; }
    Messenger* messenger() const;
    QQmlEngine* qmlEngine() const;
    QQuickWindow* window() const;

private:
    Engine* m_engine;
    QString m_pluginName;
};

// A library of plug-ins the host opens only when one of their services is first asked for, so
// that the libraries they link (media, the keyring) are not loaded at start. Its one entry
// registers the named plug-in with `registrar`, and returns false for a name it does not hold.
using OnDemandPluginEntry = bool (*)(const char* pluginName, PluginRegistrar* registrar);
inline constexpr char kOnDemandPluginEntrySymbol[] = "velo_register_on_demand_plugin";

}  // namespace velo
