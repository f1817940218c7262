#pragma once

#include "indexed_ordered_map.h"
#include "preference_store.h"

#include <functional>

namespace corvanta {

// The value rules shared by every store. The values live in one ordered JSON object, so that
// keys keep their order and entries this version does not understand (nested objects, arrays of
// other things, null) are carried along untouched. Those entries are invisible through the
// interface, and only a setter on the same key replaces them; remove() and clear() leave them,
// since a later version sharing the file may still need them.
class PreferenceStoreBase : public PreferenceStore {
public:
    using Json = OrderedJson;

    std::optional<QString> getString(const QString& key) const final;
    std::optional<bool> getBool(const QString& key) const final;
    std::optional<qint64> getInt(const QString& key) const final;
    std::optional<double> getDouble(const QString& key) const final;
    std::optional<QStringList> getStringList(const QString& key) const final;

    bool contains(const QString& key) const final;
    QStringList keys() const final;

    bool setString(const QString& key, const QString& value) final;
    bool setBool(const QString& key, bool value) final;
    bool setInt(const QString& key, qint64 value) final;
    bool setDouble(const QString& key, double value) final;
    bool setStringList(const QString& key, const QStringList& value) final;
    bool remove(const QString& key) final;
    bool clear() final;

protected:
    // Stores the complete next set of values; they are taken over only when this returns true.
    // `operation` names the request, such as "setString:volume" or "clear".
    virtual bool persist(const Json& values, const QString& operation) = 0;

    const Json& values() const { return m_values; }
    // For loading: anything that is not an object becomes an empty store.
    void replaceValues(Json values);

private:
    const Json* find(const QString& key) const;
    bool apply(const QString& operation, const std::function<void(Json&)>& edit);
    bool put(const char* setter, const QString& key, Json value);

    Json m_values = Json::object();
};

}  // namespace corvanta
