#include "services/storage/app_preferences.h"

#include <vector>

#include "json_file_preference_store.h"
#include "memory_preference_store.h"
#include "services/storage/app_directories.h"

namespace corvanta {

namespace {

struct Stores {
    PreferenceStore* current = nullptr;
    // Every store ever installed: callers may still hold references to an earlier one.
    std::vector<std::unique_ptr<PreferenceStore>> owned;
};

Stores& stores() {
    static Stores* instance = new Stores;
    return *instance;
}

}  // namespace

PreferenceStore& appPreferenceStore() {
    Stores& s = stores();
    if (s.current == nullptr) {
        const QString folder = AppDirectories::applicationSupport();
        if (folder.isEmpty()) {
            // Never a shared folder: without a private one, nothing outlives the run.
            qWarning("No per-user application-support folder: preferences last for this run only");
            installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        } else {
            installAppPreferenceStore(std::make_unique<JsonFilePreferenceStore>(
                folder + QStringLiteral("/preferences.json")));
        }
    }
    return *s.current;
}

void installAppPreferenceStore(std::unique_ptr<PreferenceStore> store) {
    Stores& s = stores();
    s.current = store.get();
    s.owned.push_back(std::move(store));
}

}  // namespace corvanta
