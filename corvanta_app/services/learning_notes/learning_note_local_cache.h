#pragma once

#include "models/login_user.h"
#include "services/learning_notes/learning_note.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class PreferenceStore;

struct LearningNoteLocalSnapshot {
    LearningNote note;
    // True while the backend has not confirmed the stored HTML.
    bool pendingUpload = false;
};

// One local record per account and word in the preference store: the HTML last saved in the
// editor and whether the backend has confirmed it. Never raises: a failed read is none, a
// failed save false.
class LearningNoteLocalCache {
public:
    // Over the process's preference store unless one is given.
    explicit LearningNoteLocalCache(PreferenceStore* store = nullptr);

    static QString cacheKey(const LoginUser& user, const QString& word);

    QCoro::Task<std::optional<LearningNoteLocalSnapshot>> read(LoginUser user, QString word) const;
    QCoro::Task<bool> save(qint64 charNumber, QString html, std::optional<LearningNote> note,
                           bool pendingUpload, LoginUser user, QString word) const;
    QCoro::Task<> remove(LoginUser user, QString word) const;
    // Every record whose "user_email" names one of the accounts (trimmed, any case): an
    // account's drafts go with its deletion.
    QCoro::Task<> removeForAccounts(QStringList emails) const;

    std::optional<LearningNoteLocalSnapshot> readNow(const LoginUser& user,
                                                     const QString& word) const;
    bool saveNow(qint64 charNumber, const QString& html, const std::optional<LearningNote>& note,
                 bool pendingUpload, const LoginUser& user, const QString& word) const;
    void removeNow(const LoginUser& user, const QString& word) const;

private:
    PreferenceStore& store() const;

    PreferenceStore* m_store;
};

}  // namespace corvanta
