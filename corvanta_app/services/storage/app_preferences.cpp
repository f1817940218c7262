#include "services/storage/app_preferences.h"

#include <vector>

#include "json_file_preference_store.h"
#include "memory_preference_store.h"
#include "services/storage/app_directories.h"
#include "services/storage/stored_data_damage.h"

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

std::unique_ptr<PreferenceStore> openAppPreferenceFile(const QString& path) {
    auto store = std::make_unique<JsonFilePreferenceStore>(path);
    if (!store->movedAsideTo().isEmpty()) {
        // Every member that still reads comes back: the pending answers, the sign-in, the
        // settings.
        store->restoreReadableMembers();
        reportStoredDataDamage(StoredDataDamage::preferences);
    }
    return store;
}

PreferenceStore& appPreferenceStore() {
    Stores& s = stores();
    if (s.current == nullptr) {
        const QString folder = AppDirectories::applicationSupport();
        if (folder.isEmpty()) {
            // Never a shared folder: without a private one, nothing outlives the run.
            qWarning("No per-user application-support folder: preferences last for this run only");
            installAppPreferenceStore(std::make_unique<MemoryPreferenceStore>());
        } else {
            installAppPreferenceStore(
                openAppPreferenceFile(folder + QStringLiteral("/preferences.json")));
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
