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

}  // namespace velo
