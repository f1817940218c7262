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
    // Registered from the on-demand plug-in library when its service is first asked for.
    bool onDemand = false;
};

// The library of on-demand plug-ins, in the folder of the application module.
inline constexpr char kOnDemandPluginLibrary[] = "corvanta_on_demand_plugins";

// The platform plug-ins, in the order they are registered.
std::span<const PluginEntry> platformPlugins();

void RegisterPlugins(velo::Engine* engine);

}  // namespace corvanta::host
