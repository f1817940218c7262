#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace corvanta {

// Which of the ten built-in avatars each account picked, in the preference store.
class ProfileAvatarPreferences {
public:
    static constexpr int kAvatarCount = 10;

    // "corvanta_profile_avatar_v1_" + the SHA-256 hex of the trimmed, lower-cased account
    // ("anonymous" for a blank one).
    static QString storageKeyForAccount(const QString& account);

    // 0 when nothing valid is stored, or on any error.
    static QCoro::Task<int> load(QString account);
    // Stores 0..9; any other index is ignored, as are errors.
    static QCoro::Task<> save(QString account, int index);
    // Removes the choice of every non-blank account, each key once.
    static QCoro::Task<> deleteForAccounts(QStringList accounts);
};

}  // namespace corvanta
