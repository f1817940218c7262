/*
 * Reads JSON records from the preference store and moves damaged ones out of it.
 * readStoredJsonValue() returns a value only when it parses and passes `hasShape`; otherwise
 * setStoredValueAside() writes the raw text to a file of its own, and only then removes the value
 * and reports the damage.
 */
#include "services/storage/stored_json_value.h"

#include "services/storage/app_directories.h"
#include "services/storage/stored_data_damage.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

#include "preference_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QSaveFile>

namespace corvanta {

QString damagedStoredValuesFolder() {
    return AppDirectories::applicationSupport() + QStringLiteral("/damaged_values");
}

QString setStoredValueAside(PreferenceStore& store, const QString& key, const QString& text) {
    const QString folder = damagedStoredValuesFolder();
    // Keys hold e-mail addresses and words: the name is the key's digest, unique per key.
    const QString name =
        QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24)) +
        QStringLiteral(".damaged-") +
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
    // The name has 51 characters: 24 of the digest, 9 of the marker and 18 of the UTC time, whose
    // milliseconds keep later copies of the same key apart.
    const QString path = folder + QLatin1Char('/') + name;
    QSaveFile file(path);
    // The order matters: open() needs the folder, and the file gets its final name only in
    // commit(), after the whole text was written.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(text.toUtf8()) < 0 || !file.commit()) {
        qWarning().noquote() << "Stored value" << key << "is damaged; it could not be set aside";
        return QString();
    }
    store.remove(key);
    qWarning().noquote() << "Stored value" << key << "was damaged; moved to" << path;
    reportStoredDataDamage(StoredDataDamage::savedValue);
    return path;
}

std::optional<Json> readStoredJsonValue(PreferenceStore& store, const QString& key,
                                        bool (*hasShape)(const Json&)) {
    const std::optional<QString> text = store.getString(key);
    if (!text || jsIsBlank(*text)) {
        return std::nullopt;
    }
    Json value = jsonParse(text->toStdString());
    if (!value.is_discarded() && hasShape(value)) {
        return value;
    }
    // The result is not needed: when the copy fails the value stays stored, and the next read
    // tries again.
    setStoredValueAside(store, key, *text);
    return std::nullopt;
}

}  // namespace corvanta
