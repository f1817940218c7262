#pragma once

#include "services/utils/json.h"

#include <QString>

#include <optional>

namespace corvanta {

class PreferenceStore;

// A JSON record kept as one value of the preference store (the import drafts, a note's local
// copy). Its JSON when the text reads within the reader's limits and `hasShape` takes it; none
// when nothing is stored. Text that does not read, or reads to another shape, is damage: it is
// copied to a file in the damaged-data folder for the learner, the value is removed so that no
// later write is built on it, and the learner is told once (StoredDataDamage::savedValue).
std::optional<Json> readStoredJsonValue(PreferenceStore& store, const QString& key,
                                        bool (*hasShape)(const Json&));

// Keeps `text` of the stored value `key` in the damaged-data folder, removes the value and tells
// the learner once. The copy's path, or "" when it could not be written (the value then stays).
QString setStoredValueAside(PreferenceStore& store, const QString& key, const QString& text);

// The folder the copies go to, under the application-support folder.
QString damagedStoredValuesFolder();

}  // namespace corvanta
