#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvanta {

class PreferenceStore;

// The editor's import drafts of every account in one preference value (a JSON array under one
// global key). Writes run one at a time in call order through one queue for the whole process;
// each re-reads the stored list before it changes it, so no writer loses another's draft.
class PersonalVocabularyImportDraftStore {
public:
    static inline const QString kStorageKey =
        QStringLiteral("personal_vocabulary_editor_import_drafts");

    // Over the app's preference store.
    PersonalVocabularyImportDraftStore();
    explicit PersonalVocabularyImportDraftStore(std::function<PreferenceStore&()> preferences);
    virtual ~PersonalVocabularyImportDraftStore() = default;

    // The account's drafts, newest first, after the queued writes. Drafts written before any
    // account was known are first given to this account. Never fails.
    virtual QCoro::Task<std::vector<PersonalVocabularyImportDraft>> load(QString accountIdentity);
    // Inserts or replaces the draft (an unassigned one with its id is replaced); fails when the
    // write does.
    virtual QCoro::Task<> save(PersonalVocabularyImportDraft draft);
    // Deletes the account's drafts with that id; fails when the write does.
    virtual QCoro::Task<> remove(QString accountIdentity, QString id);

    static std::shared_ptr<PersonalVocabularyImportDraftStore> instance();
    // Null puts the app's store back.
    static void setInstance(std::shared_ptr<PersonalVocabularyImportDraftStore> store);

    // Equal after trimming and lower-casing; "" is no account.
    static bool sameAccount(const QString& a, const QString& b);

private:
    // Every stored draft; nothing on any read problem.
    std::vector<PersonalVocabularyImportDraft> readAll() const;
    // Throws when the store refuses the text.
    void writeAll(const std::vector<PersonalVocabularyImportDraft>& drafts);
    void adopt(const QString& accountIdentity);

    std::function<PreferenceStore&()> m_preferences;
};

}  // namespace corvanta
