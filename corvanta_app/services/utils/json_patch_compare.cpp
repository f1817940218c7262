/*
 * Builds a JSON Patch, an array of remove, add and replace operations, that leads from one Json
 * document to another. A recursive comparison walks both together, drops pairs that count as equal
 * and appends operations for the rest in the order they are to be applied. A set of shard keys can
 * leave members near the top uncompared. The same builder serves a direct call, a call with all
 * inputs in one message, and an asynchronous call that hands shared documents to a background
 * worker.
 */
#include "services/utils/json_patch_compare.h"

#include "services/utils/background_task.h"
#include "services/utils/json_equality.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace corvanta {

namespace {

// Members with these names are compared even when the changed shard keys do not list them.
constexpr std::array<std::string_view, 9> kMetadataKeys = {
    "version",     "timestamp",           "selected_corpus_name", "config",
    "corpus_info", "article_corpus_info", "online_corpus_info",   "cloud_file_name",
    "metadata",
};

constexpr std::string_view kCorpusDataKey = "corpus_data";
constexpr std::string_view kCorpusDataPath = "/corpus_data";

bool isMetadataKey(std::string_view key) {
    for (std::string_view metadata : kMetadataKeys) {
        if (metadata == key) {
            return true;
        }
    }
    return false;
}

bool isScalar(const Json& value) {
    return value.is_number() || value.is_string() || value.is_boolean();
}

// Two numbers print the same JSON text when they have the same kind (integer or real) and
// value; -0.0 prints apart from 0.0, and every non-finite real prints as null.
bool sameNumberText(const Json& a, const Json& b) {
    if (a.is_number_float() != b.is_number_float()) {
        return false;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) {
            return !std::isfinite(x) && !std::isfinite(y);
        }
        return x == y && std::signbit(x) == std::signbit(y);
    }
    return jsonIntegersEqual(a, b);
}

// Whether jsonDump(a) == jsonDump(b), without writing either text.
bool sameJsonText(const Json& a, const Json& b) {
    // Numbers go before the type test because 5 may be stored as signed on one side and unsigned
    // on the other and still print the same.
    if (a.is_number() && b.is_number()) {
        return sameNumberText(a, b);
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Json::value_t::object: {
            const auto& left = a.get_ref<const Json::object_t&>();
            const auto& right = b.get_ref<const Json::object_t&>();
            if (left.size() != right.size()) {
                return false;
            }
            // Members are paired by position, so the same members in another order count as
            // different, as their texts are.
            for (auto l = left.begin(), r = right.begin(); l != left.end(); ++l, ++r) {
                if (l->first != r->first || !sameJsonText(l->second, r->second)) {
                    return false;
                }
            }
            return true;
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!sameJsonText(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        case Json::value_t::string:
            return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
        default:
            return a == b;
    }
}

Json removeOperation(const std::string& path) {
    return Json{{"op", "remove"}, {"path", path}};
}

Json valueOperation(const char* op, const std::string& path, const Json& value) {
    return Json{{"op", op}, {"path", path}, {"value", value}};
}

class PatchBuilder {
public:
    PatchBuilder(const std::optional<ShardKeySet>& changedShardKeys, Json& operations)
        : m_changedShardKeys(changedShardKeys), m_operations(operations) {}

    // The path is the JSON Pointer to both values, empty for the whole document, with its tokens
    // already escaped. Two objects or two arrays are compared inside; any other unequal pair, a
    // change of kind included, gets one replace.
    void compare(const Json& source, const Json& target, const std::string& path) {
        if (jsonPatchValuesEqual(source, target)) {
            return;
        }
        if (source.is_object() && target.is_object()) {
            compareObjects(source, target, path);
        } else if (source.is_array() && target.is_array()) {
            compareArrays(source, target, path);
        } else {
            m_operations.push_back(valueOperation("replace", path, target));
        }
    }

private:
    using KeyIndex = std::unordered_map<std::string_view, const Json*>;

    // Ordered objects look keys up linearly; big maps (books, words) get a hash index.
    static constexpr std::size_t kIndexThreshold = 16;

    // The index holds views of the keys and pointers to the values, so the object must stay
    // unchanged while it is in use.
    static KeyIndex indexOf(const Json::object_t& object) {
        KeyIndex index;
        index.reserve(object.size());
        for (const auto& [key, value] : object) {
            index.emplace(key, &value);
        }
        return index;
    }

    // The index is read only from kIndexThreshold members up. The caller must build it by the same
    // limit, or every key of a big object would seem absent.
    static const Json* find(const Json::object_t& object, const KeyIndex& index,
                            const std::string& key) {
        if (object.size() < kIndexThreshold) {
            for (const auto& [candidate, value] : object) {
                if (candidate == key) {
                    return &value;
                }
            }
            return nullptr;
        }
        const auto found = index.find(key);
        return found == index.end() ? nullptr : found->second;
    }

    // Filters the members of the root and of corpus_data; corpus_data itself is never skipped, so
    // that its members can be judged one by one. With only "books" changed, /words and
    // /corpus_data/words are passed over even if they differ, while /books and /version are
    // compared.
    bool isSkipped(const std::string& path, const std::string& key) const {
        if (!m_changedShardKeys) {
            return false;
        }
        const bool filtered = (path.empty() && key != kCorpusDataKey) || path == kCorpusDataPath;
        if (!filtered) {
            return false;
        }
        return !isMetadataKey(key) && !m_changedShardKeys->contains(key);
    }

    // Shard keys filter only members found on both sides; a key found on one side is always
    // reported. Members merely moved yield nothing: {"a":1,"b":2} against {"b":2,"a":1} gives no
    // operation.
    void compareObjects(const Json& source, const Json& target, const std::string& path) {
        const auto& from = source.get_ref<const Json::object_t&>();
        const auto& to = target.get_ref<const Json::object_t&>();
        const KeyIndex fromIndex = from.size() < kIndexThreshold ? KeyIndex() : indexOf(from);
        const KeyIndex toIndex = to.size() < kIndexThreshold ? KeyIndex() : indexOf(to);
        for (const auto& [key, value] : from) {
            if (find(to, toIndex, key) == nullptr) {
                m_operations.push_back(removeOperation(childPath(path, key)));
            }
        }
        for (const auto& [key, value] : to) {
            const Json* old = find(from, fromIndex, key);
            if (old == nullptr) {
                m_operations.push_back(valueOperation("add", childPath(path, key), value));
            } else if (!isSkipped(path, key)) {
                compare(*old, value, childPath(path, key));
            }
        }
    }

    // Pairs elements by index and does not look for shifted ones: [1,2,3] to [1,3] replaces /1
    // with 3, then removes /2.
    void compareArrays(const Json& source, const Json& target, const std::string& path) {
        const std::size_t common = std::min(source.size(), target.size());
        for (std::size_t i = 0; i < common; ++i) {
            compare(source[i], target[i], indexPath(path, i));
        }
        // Removing from the end keeps every earlier index valid while the patch is applied.
        for (std::size_t i = source.size(); i > target.size(); --i) {
            m_operations.push_back(removeOperation(indexPath(path, i - 1)));
        }
        // Ascending order matters: each add lands at the array's current length, so [1] to [1,2,3]
        // adds /1, then /2.
        for (std::size_t i = common; i < target.size(); ++i) {
            m_operations.push_back(valueOperation("add", indexPath(path, i), target[i]));
        }
    }

    static std::string childPath(const std::string& path, const std::string& key) {
        return path + '/' + escapeJsonPointerToken(key);
    }

    static std::string indexPath(const std::string& path, std::size_t index) {
        return path + '/' + std::to_string(index);
    }

    const std::optional<ShardKeySet>& m_changedShardKeys;
    Json& m_operations;
};

}  // namespace

// Two containers are compared as JSON text, other pairs by value. So [1] and [1.0] differ here,
// yet PatchBuilder then finds 1 and 1.0 equal and writes no operation.
bool jsonPatchValuesEqual(const Json& a, const Json& b) {
    if (&a == &b) {
        return true;
    }
    if (!a.is_null() && !b.is_null() && !isScalar(a) && !isScalar(b)) {
        return sameJsonText(a, b);
    }
    // NaN never equals itself under ==, so without this an unchanged NaN would give a replace.
    if (a.is_number_float() && b.is_number_float() && std::isnan(a.get<double>()) &&
        std::isnan(b.get<double>())) {
        return true;
    }
    return jsonScalarsEqual(a, b);
}

std::string escapeJsonPointerToken(const std::string& token) {
    if (token.find_first_of("~/") == std::string::npos) {
        return token;
    }
    std::string escaped;
    escaped.reserve(token.size() + 4);
    // One pass over the original characters never escapes an inserted tilde again: "a/b" becomes
    // "a~1b" and "~1" becomes "~01".
    for (char ch : token) {
        if (ch == '~') {
            escaped += "~0";
        } else if (ch == '/') {
            escaped += "~1";
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

Json buildJsonPatch(const Json& source, const Json& target,
                    const std::optional<ShardKeySet>& changedShardKeys) {
    Json operations = Json::array();
    PatchBuilder(changedShardKeys, operations).compare(source, target, std::string());
    return operations;
}

namespace {

// Shared ownership keeps both documents alive while the worker reads them. Both pointers must be
// set, as buildPatchOnWorker dereferences them.
struct PatchInput {
    std::shared_ptr<const Json> source;
    std::shared_ptr<const Json> target;
    std::optional<ShardKeySet> keys;
};

Json buildPatchOnWorker(PatchInput input) {
    return buildJsonPatch(*input.source, *input.target, input.keys);
}

}  // namespace

Json buildJsonPatchForCompute(Json message) {
    std::optional<ShardKeySet> keys;
    const Json& listed = message["changedShardKeys"];
    // A missing or non-array list leaves keys unset, so everything is compared; an empty array
    // makes an empty set, which does filter. A key that is not a string goes in as its JSON text,
    // 12 as "12".
    if (listed.is_array()) {
        keys.emplace();
        for (const Json& key : listed) {
            keys->insert(key.is_string() ? key.get<std::string>() : jsonDump(key));
        }
    }
    return buildJsonPatch(message["source"], message["target"], keys);
}

QCoro::Task<Json> buildJsonPatchAsync(std::shared_ptr<const Json> source,
                                      std::shared_ptr<const Json> target,
                                      std::optional<std::vector<std::string>> changedShardKeys) {
    PatchInput input{std::move(source), std::move(target), std::nullopt};
    if (changedShardKeys) {
        input.keys.emplace(changedShardKeys->begin(), changedShardKeys->end());
    }
    QCoro::Task<Json> building = runBackgroundTask(&buildPatchOnWorker, std::move(input));
    Json result = co_await std::move(building);
    Json operations = Json::array();
    // Only objects are passed on; a null result has no elements, so the caller still gets an
    // array.
    for (Json& operation : result) {
        if (operation.is_object()) {
            operations.push_back(std::move(operation));
        }
    }
    co_return operations;
}

}  // namespace corvanta
