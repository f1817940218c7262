/*
 * Passes damage reports to one installed handler and queues them while there is none. `reported`
 * holds the kinds already seen, so a repeat stops in reportStoredDataDamage(). Installing a
 * handler hands it the queue and starts `reported` afresh from the kinds that were waiting.
 */
#include "services/storage/stored_data_damage.h"

#include <set>
#include <utility>
#include <vector>

namespace corvanta {

namespace {

struct DamageReports {
    std::function<void(StoredDataDamage)> handler;
    std::set<StoredDataDamage> reported;
    std::vector<StoredDataDamage> waiting;
};

DamageReports& reports() {
    // Never deleted, so a report made during static destruction still finds it.
    static DamageReports* instance = new DamageReports;
    return *instance;
}

}  // namespace

QString storedDataDamageMessageKey(StoredDataDamage kind) {
    switch (kind) {
        case StoredDataDamage::preferences:
            return QStringLiteral("storage.preferences.damagedReset");
        case StoredDataDamage::practiceData:
            return QStringLiteral("storage.practiceData.damagedRecovered");
        case StoredDataDamage::practiceDataLost:
            return QStringLiteral("storage.practiceData.damagedLost");
        case StoredDataDamage::savedValue:
            return QStringLiteral("storage.savedValue.damagedSetAside");
    }
    // Reached only by a value outside the enumeration, since the switch covers each enumerator.
    return QStringLiteral("storage.practiceData.damagedRecovered");
}

void reportStoredDataDamage(StoredDataDamage kind) {
    DamageReports& r = reports();
    if (!r.reported.insert(kind).second) {
        return;
    }
    if (r.handler) {
        r.handler(kind);
    } else {
        r.waiting.push_back(kind);
    }
}

void setStoredDataDamageHandler(std::function<void(StoredDataDamage)> handler) {
    DamageReports& r = reports();
    r.handler = std::move(handler);
    if (!r.handler) {
        return;
    }
    const std::vector<StoredDataDamage> waiting = std::exchange(r.waiting, {});
    // Kinds told to an earlier handler are forgotten: with only savedValue waiting, preferences
    // can be reported again, while another savedValue stays silent.
    r.reported = std::set<StoredDataDamage>(waiting.begin(), waiting.end());
    for (const StoredDataDamage kind : waiting) {
        r.handler(kind);
    }
}

}  // namespace corvanta
