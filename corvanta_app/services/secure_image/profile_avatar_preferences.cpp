/*
 * Keeps one avatar index per account in the app's preference store. load, save and
 * deleteForAccounts build their key through storageKeyForAccount, so they agree on the entry.
 * Store errors are swallowed: a failed read gives avatar 0, and a failed write or removal stays
 * silent.
 */
#include "services/secure_image/profile_avatar_preferences.h"

#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"

#include <QCryptographicHash>
#include <QSet>

namespace corvanta {

QString ProfileAvatarPreferences::storageKeyForAccount(const QString& account) {
    QString normalized = jsToLowerCase(jsTrim(account));
    if (normalized.isEmpty()) {
        normalized = QStringLiteral("anonymous");
    }
    // A change to the prefix or to the normalisation above would leave saved choices under keys
    // that are no longer looked up.
    return QStringLiteral("corvanta_profile_avatar_v1_") +
           QString::fromLatin1(
               QCryptographicHash::hash(normalized.toUtf8(), QCryptographicHash::Sha256).toHex());
}

namespace {

// The process's preference store, or the one a test installed in its place.
PreferenceStore& store() {
    return appPreferenceStore();
}

}  // namespace

QCoro::Task<int> ProfileAvatarPreferences::load(QString account) {
    try {
        // getInt answers only for a stored integer: a text or a real reads as nothing.
        const std::optional<qint64> stored = store().getInt(storageKeyForAccount(account));
        // A stored 9 is returned; a stored 10 or -1 falls through to 0.
        if (stored && *stored >= 0 && *stored < kAvatarCount) {
            co_return static_cast<int>(*stored);
        }
    } catch (...) {
    }
    co_return 0;
}

QCoro::Task<> ProfileAvatarPreferences::save(QString account, int index) {
    if (index < 0 || index >= kAvatarCount) {
        co_return;
    }
    try {
        store().setInt(storageKeyForAccount(account), index);
    } catch (...) {
    }
}

QCoro::Task<> ProfileAvatarPreferences::deleteForAccounts(QStringList accounts) {
    QSet<QString> removed;
    for (const QString& account : accounts) {
        // A blank name would map to the "anonymous" key and delete that entry.
        if (jsIsBlank(account)) {
            continue;
        }
        const QString key = storageKeyForAccount(account);
        if (removed.contains(key)) {
            continue;
        }
        // Marked before the removal, so a duplicate does not retry a failed one.
        removed.insert(key);
        try {
            store().remove(key);
        } catch (...) {
        }
    }
    co_return;
}

}  // namespace corvanta
