#pragma once

#include <QObject>

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

// What the host publishes: the web view's availability, read by the module as a property
// because the host and the module each carry their own copy of this library's classes.
class WebViewPluginService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT)
public:
    explicit WebViewPluginService(bool available, QObject* parent = nullptr)
        : QObject(parent), m_available(available) {}

    bool available() const { return m_available; }

private:
    bool m_available;
};

// The host's registration: the QtWebEngine platform, owned by the engine's QML engine and
// published to the engine under kWebViewPluginName.
void registerWebViewPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
