#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace corvanta {

// A typed key-value store for settings. Each getter returns nullopt when the key is missing or
// holds a value of another type; nothing is converted, except that an integer also reads as a
// double. Each setter, remove() and clear() return true once the change is durable; when it
// cannot be stored they return false and leave the values as they were. Removing a key that is
// not there writes nothing and succeeds.
class PreferenceStore {
public:
    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    virtual std::optional<double> getDouble(const QString& key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString& key) const = 0;

    virtual bool contains(const QString& key) const = 0;
    // In the order the keys were first stored.
    virtual QStringList keys() const = 0;

    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setBool(const QString& key, bool value) = 0;
    virtual bool setInt(const QString& key, qint64 value) = 0;
    // A NaN or an infinity has no JSON form and is refused.
    virtual bool setDouble(const QString& key, double value) = 0;
    virtual bool setStringList(const QString& key, const QStringList& value) = 0;
    virtual bool remove(const QString& key) = 0;
    virtual bool clear() = 0;

    // Drops the values held in memory and reads the stored ones again. False when they could not
    // be read; the store is then empty.
    virtual bool reload() = 0;
};

}  // namespace corvanta
