#pragma once

#include <QString>

#include <span>

namespace velo {
class Engine;
class PluginRegistrar;
}  // namespace velo

namespace corvanta::host {

using PluginRegistration = void (*)(velo::PluginRegistrar* registrar);

struct PluginEntry {
    const char* name;
    // Null for a plug-in not built yet: its registrar is still taken, and it registers nothing.
    PluginRegistration registerWith;
};

// The platform plug-ins, in the order they are registered.
std::span<const PluginEntry> platformPlugins();

void RegisterPlugins(velo::Engine* engine);

}  // namespace corvanta::host
