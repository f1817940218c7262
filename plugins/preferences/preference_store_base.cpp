/*
 * Presents one JSON object held in memory as typed settings. Reads go through find(), which hides
 * any value that kindOf() cannot map to a supported type. Changes meet in apply(), which edits a
 * copy, passes it to persist() and adopts it only when that succeeds. Hidden values stay in the
 * object, so later writes carry them along until a setter replaces that very key.
 */
#include "preference_store_base.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace corvanta {

namespace {

using Json = PreferenceStoreBase::Json;

// Unsupported stands for null, nested objects, mixed arrays and integers beyond qint64: kept in
// the object, but reported as missing.
enum class Kind { String, Bool, Int, Double, StringList, Unsupported };

Kind kindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return Kind::String;
        case Json::value_t::boolean:
            return Kind::Bool;
        case Json::value_t::number_integer:
            return Kind::Int;
        // 9223372036854775807 is still an Int; one more is Unsupported, because reading it as
        // qint64 would not keep its value.
        case Json::value_t::number_unsigned:
            // The parser reads every non-negative integer as unsigned.
            return value.get<std::uint64_t>() <=
                           static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                       ? Kind::Int
                       : Kind::Unsupported;
        case Json::value_t::number_float:
            return Kind::Double;
        // An empty array passes the loop and counts as a string list, while ["a", 1] is refused at
        // its second item.
        case Json::value_t::array:
            for (const Json& item : value) {
                if (!item.is_string()) {
                    return Kind::Unsupported;
                }
            }
            return Kind::StringList;
        default:
            return Kind::Unsupported;
    }
}

std::string toKey(const QString& key) {
    return key.toStdString();
}

}  // namespace

// The pointer leads into m_values, so it must not be kept across a change or a replaceValues().
const Json* PreferenceStoreBase::find(const QString& key) const {
    const auto it = m_values.find(toKey(key));
    if (it == m_values.end() || kindOf(*it) == Kind::Unsupported) {
        return nullptr;
    }
    return &*it;
}

std::optional<QString> PreferenceStoreBase::getString(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get_ref<const std::string&>());
}

std::optional<bool> PreferenceStoreBase::getBool(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr || !value->is_boolean()) {
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<qint64> PreferenceStoreBase::getInt(const QString& key) const {
    const Json* value = find(key);
    // kindOf() accepts both the signed form that setInt() stores and the unsigned form the parser
    // yields for the same number.
    if (value == nullptr || kindOf(*value) != Kind::Int) {
        return std::nullopt;
    }
    return value->get<qint64>();
}

std::optional<double> PreferenceStoreBase::getDouble(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    switch (kindOf(*value)) {
        case Kind::Double:
            return value->get<double>();
        case Kind::Int:
            // Beyond 2^53 this rounds to a nearby double: 9007199254740993 reads as
            // 9007199254740992.
            return static_cast<double>(value->get<qint64>());
        default:
            return std::nullopt;
    }
}

std::optional<QStringList> PreferenceStoreBase::getStringList(const QString& key) const {
    const Json* value = find(key);
    if (value == nullptr || kindOf(*value) != Kind::StringList) {
        return std::nullopt;
    }
    QStringList list;
    list.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& item : *value) {
        list.append(QString::fromStdString(item.get_ref<const std::string&>()));
    }
    return list;
}

bool PreferenceStoreBase::contains(const QString& key) const {
    return find(key) != nullptr;
}

QStringList PreferenceStoreBase::keys() const {
    QStringList result;
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (kindOf(*it) != Kind::Unsupported) {
            result.append(QString::fromStdString(it.key()));
        }
    }
    return result;
}

bool PreferenceStoreBase::setString(const QString& key, const QString& value) {
    return put("setString", key, Json(value.toStdString()));
}

bool PreferenceStoreBase::setBool(const QString& key, bool value) {
    return put("setBool", key, Json(value));
}

bool PreferenceStoreBase::setInt(const QString& key, qint64 value) {
    return put("setInt", key, Json(static_cast<std::int64_t>(value)));
}

bool PreferenceStoreBase::setDouble(const QString& key, double value) {
    // The dump would write null, and memory would no longer match the file.
    if (!std::isfinite(value)) {
        return false;
    }
    return put("setDouble", key, Json(value));
}

bool PreferenceStoreBase::setStringList(const QString& key, const QStringList& value) {
    Json list = Json::array();
    for (const QString& item : value) {
        list.push_back(item.toStdString());
    }
    return put("setStringList", key, std::move(list));
}

// A key whose value is Unsupported counts as absent: the call succeeds, writes nothing and leaves
// that value in place.
bool PreferenceStoreBase::remove(const QString& key) {
    // Nothing to remove, nothing to write: callers clear keys that are usually absent.
    if (!contains(key)) {
        return true;
    }
    return apply(QStringLiteral("remove:") + key, [&](Json& values) {
        const auto it = values.find(toKey(key));
        if (it != values.end() && kindOf(*it) != Kind::Unsupported) {
            values.erase(it);
        }
    });
}

// Keeps what the getters cannot show: {"a": 1, "b": null} becomes {"b": null}. The moves are
// harmless if the write fails, since apply() hands in a copy.
bool PreferenceStoreBase::clear() {
    return apply(QStringLiteral("clear"), [](Json& values) {
        Json kept = Json::object();
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (kindOf(*it) == Kind::Unsupported) {
                kept[it.key()] = std::move(*it);
            }
        }
        values = std::move(kept);
    });
}

// Sets memory without calling persist(), for values just loaded or already written. Anything but
// an object becomes an empty one, because inserting by key throws on an array or a plain value.
void PreferenceStoreBase::replaceValues(Json values) {
    m_values = values.is_object() ? std::move(values) : Json::object();
}

// Replaces whatever the key held, of any type, Unsupported included. The operation text joins
// setter and key, as in "setInt:width".
bool PreferenceStoreBase::put(const char* setter, const QString& key, Json value) {
    return apply(QLatin1String(setter) + QLatin1Char(':') + key,
                 [&](Json& values) { values[toKey(key)] = std::move(value); });
}

// persist() receives the complete next object, not just the change, so an implementation can write
// it out whole.
bool PreferenceStoreBase::apply(const QString& operation, const std::function<void(Json&)>& edit) {
    // Edit a copy, so that a failed write leaves memory as it is on disk.
    Json next = m_values;
    edit(next);
    if (!persist(next, operation)) {
        return false;
    }
    m_values = std::move(next);
    return true;
}

}  // namespace corvanta
