#pragma once

#include "services/utils/json.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace corvanta {

using ShardKeySet = std::unordered_set<std::string>;

// An RFC 6902 patch (add, remove and replace only) that, applied in order to `source`, gives
// `target`, as a JSON array of operations. With `changedShardKeys`, keys present on both sides
// at the top level and inside "corpus_data" are compared only when they are metadata keys or
// listed; everything below those two levels is compared in full.
Json buildJsonPatch(const Json& source, const Json& target,
                    const std::optional<ShardKeySet>& changedShardKeys = std::nullopt);

// The same on a worker thread, which reads the documents where they are: a whole account's
// data is not copied for it. Neither may change until the task has finished.
QCoro::Task<Json> buildJsonPatchAsync(
    std::shared_ptr<const Json> source, std::shared_ptr<const Json> target,
    std::optional<std::vector<std::string>> changedShardKeys = std::nullopt);

// The worker's entry: {"source", "target", "changedShardKeys": list of texts or null}.
Json buildJsonPatchForCompute(Json message);

// Equality as the patch sees it: containers are equal when their JSON texts are, scalars by
// value (so 1 and 1.0 are equal, but [1] and [1.0] are not).
bool jsonPatchValuesEqual(const Json& a, const Json& b);

// One RFC 6901 reference token: "~" becomes "~0", then "/" becomes "~1".
std::string escapeJsonPointerToken(const std::string& token);

}  // namespace corvanta
