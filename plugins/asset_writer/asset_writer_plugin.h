#pragma once

namespace velo {
class PluginRegistrar;
}

namespace corvanta {

// The host's registration: a writer that answers the asset-writer channel on the engine's
// messenger, owned by the messenger.
void registerAssetWriterPlugin(velo::PluginRegistrar* registrar);

}  // namespace corvanta
