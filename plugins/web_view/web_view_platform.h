#pragma once

#include <memory>

class QQmlEngine;

namespace corvanta {

// What a page asks of the platform before it builds an embedded web view.
class WebViewPlatform {
public:
    WebViewPlatform() = default;
    virtual ~WebViewPlatform() = default;

    WebViewPlatform(const WebViewPlatform&) = delete;
    WebViewPlatform& operator=(const WebViewPlatform&) = delete;

    // True when a web view can be built in this process.
    virtual bool isAvailable() const = 0;
};

// What the web engine needs set before the application object exists, without loading it: the
// shared OpenGL contexts its views draw with. The host calls this first thing in main().
void prepareWebViewBeforeApplication();

// The registration name the host gives the plug-in, also the published service's name.
inline constexpr char kWebViewPluginName[] = "CorvantaWebViewPlugin";

// A platform for the whole process that wins over the one the host registered (tests install
// theirs here); null puts the host's back.
void installWebViewPlatform(std::shared_ptr<WebViewPlatform> platform);

// The installed platform's answer, else whether the host registered an available web view with
// this QML engine; false when neither is there.
bool isWebViewAvailable(QQmlEngine* engine);

}  // namespace corvanta
