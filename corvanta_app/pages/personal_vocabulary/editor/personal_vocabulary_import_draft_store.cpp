/*
 * Keeps the import drafts of all accounts as one JSON array in the preference store. Each change
 * is a job on a queue shared by the process: it reads the whole list, edits it and writes it back.
 * Loading waits for that queue, gives drafts without an owner to the asking account, then filters
 * and sorts. Jobs hold a plain pointer to their store object, so it must live until they have run.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft_store.h"

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_failure_log.h"

#include "models/agreement_consent_record.h"
#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/storage/stored_json_value.h"
#include "services/utils/json_parse.h"
#include "services/utils/serial_queue.h"
#include "services/utils/text_semantics.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace corvanta {

namespace {

// Returned by reference so that instance() and setInstance() work on the same slot.
std::shared_ptr<PersonalVocabularyImportDraftStore>& installedStore() {
    static std::shared_ptr<PersonalVocabularyImportDraftStore> store;
    return store;
}

// One queue for every store object: the drafts of all accounts share one stored value.
SerialQueue& writeQueue() {
    static SerialQueue queue;
    return queue;
}

QString normalized(const QString& account) {
    return AgreementConsentRecord::normalizeAccountId(account);
}

}  // namespace

// The preference store is looked up at each access through the function, not when this object is
// built.
PersonalVocabularyImportDraftStore::PersonalVocabularyImportDraftStore()
    : PersonalVocabularyImportDraftStore(
          []() -> PreferenceStore& { return appPreferenceStore(); }) {}

PersonalVocabularyImportDraftStore::PersonalVocabularyImportDraftStore(
    std::function<PreferenceStore&()> preferences)
    : m_preferences(std::move(preferences)) {}

// Two blank accounts are equal here, so callers that need a real account must test for an empty
// one themselves.
bool PersonalVocabularyImportDraftStore::sameAccount(const QString& a, const QString& b) {
    return normalized(a) == normalized(b);
}

std::vector<PersonalVocabularyImportDraft> PersonalVocabularyImportDraftStore::readAll() const {
    try {
        // A damaged value is kept aside (and the learner told) rather than read as no drafts
        // and replaced by the next write.
        const std::optional<Json> value = readStoredJsonValue(
            m_preferences(), kStorageKey, [](const Json& stored) { return stored.is_array(); });
        if (!value) {
            return {};
        }
        std::vector<PersonalVocabularyImportDraft> drafts;
        for (const Json& element : *value) {
            if (element.is_object()) {
                drafts.push_back(PersonalVocabularyImportDraft::fromJson(element));
            }
        }
        return drafts;
    } catch (...) {
        logEditorFailure("reading the import drafts");
        return {};
    }
}

void PersonalVocabularyImportDraftStore::writeAll(
    const std::vector<PersonalVocabularyImportDraft>& drafts) {
    Json list = Json::array();
    for (const PersonalVocabularyImportDraft& draft : drafts) {
        list.push_back(draft.toJson());
    }
    // The whole list is replaced in one call. A refusal becomes an exception, which is how save
    // and remove come to fail.
    if (!m_preferences().setString(kStorageKey, QString::fromStdString(jsonDump(list)))) {
        throw std::runtime_error("the import drafts could not be stored");
    }
}

// Runs as a queue job, so no other write falls between its read and its write. Once a draft has
// its owner it may share account and id with one the account already had, hence the second pass.
void PersonalVocabularyImportDraftStore::adopt(const QString& accountIdentity) {
    std::vector<PersonalVocabularyImportDraft> drafts = readAll();
    // Trimmed but not lower-cased: the draft stores the account's own spelling, and only
    // comparisons normalise it.
    const QString owner = jsTrim(accountIdentity);
    for (PersonalVocabularyImportDraft& draft : drafts) {
        if (normalized(draft.accountIdentity).isEmpty()) {
            draft = draft.copyWith(owner);
        }
    }
    // One draft per account and id: the first keeps its place, a strictly newer one its content.
    std::vector<PersonalVocabularyImportDraft> kept;
    std::map<QString, size_t> positions;
    for (PersonalVocabularyImportDraft& draft : drafts) {
        // The null character keeps the two parts apart; without it account "ab" with id "c" and
        // account "a" with id "bc" would give the same key.
        const QString key = normalized(draft.accountIdentity) + QChar(u'\0') + draft.id;
        const auto found = positions.find(key);
        if (found == positions.end()) {
            // Stores the index the draft is about to get, so it must come before the push. An
            // index also stays valid when the vector grows.
            positions.emplace(key, kept.size());
            kept.push_back(std::move(draft));
        } else if (draft.updatedAt > kept[found->second].updatedAt) {
            kept[found->second] = std::move(draft);
        }
    }
    writeAll(kept);
}

QCoro::Task<std::vector<PersonalVocabularyImportDraft>> PersonalVocabularyImportDraftStore::load(
    QString accountIdentity) {
    try {
        // Lets saves and removals queued earlier finish, so the list read next includes them.
        co_await writeQueue().whenIdle();
        std::vector<PersonalVocabularyImportDraft> drafts = readAll();
        const bool anyUnassigned =
            std::any_of(drafts.begin(), drafts.end(), [](const PersonalVocabularyImportDraft& d) {
                return normalized(d.accountIdentity).isEmpty();
            });
        // A load writes only when there is an owner to give and a draft that needs one.
        if (!normalized(accountIdentity).isEmpty() && anyUnassigned) {
            // Named first: this compiler destroys a braced temporary operand of co_await twice.
            SerialQueue::Job job = [this, accountIdentity]() -> QCoro::Task<> {
                adopt(accountIdentity);
                co_return;
            };
            try {
                co_await writeQueue().enqueue(std::move(job));
            } catch (...) {
                // The drafts stay unassigned until a later load.
                logEditorFailure("adopting the import drafts");
            }
            co_await writeQueue().whenIdle();
            // The list read before still shows the adopted drafts without an owner, and the filter
            // below would miss them.
            drafts = readAll();
        }
        std::vector<PersonalVocabularyImportDraft> mine;
        for (PersonalVocabularyImportDraft& draft : drafts) {
            // With a blank account this selects the drafts that have no owner.
            if (sameAccount(draft.accountIdentity, accountIdentity)) {
                mine.push_back(std::move(draft));
            }
        }
        // Stable, so drafts with equal times stay in stored order.
        std::stable_sort(
            mine.begin(), mine.end(),
            [](const PersonalVocabularyImportDraft& a, const PersonalVocabularyImportDraft& b) {
                return a.updatedAt > b.updatedAt;
            });
        co_return mine;
    } catch (...) {
        logEditorFailure("loading the import drafts");
        co_return {};
    }
}

// The draft is moved into the job, which may run after other queued writes; the list is therefore
// read inside the job and not here.
QCoro::Task<> PersonalVocabularyImportDraftStore::save(PersonalVocabularyImportDraft draft) {
    SerialQueue::Job job = [this, draft = std::move(draft)]() -> QCoro::Task<> {
        std::vector<PersonalVocabularyImportDraft> drafts = readAll();
        const auto found =
            std::find_if(drafts.begin(), drafts.end(), [&](const PersonalVocabularyImportDraft& d) {
                // An ownerless draft with this id counts as the same draft, and replacing it gives
                // it the new draft's account. A draft of another account with the same id is left
                // alone.
                return d.id == draft.id && (sameAccount(d.accountIdentity, draft.accountIdentity) ||
                                            normalized(d.accountIdentity).isEmpty());
            });
        if (found != drafts.end()) {
            *found = draft;
        } else {
            drafts.push_back(draft);
        }
        writeAll(drafts);
        co_return;
    };
    // Awaited without a catch, so a failed write reaches the caller.
    co_await writeQueue().enqueue(std::move(job));
}

QCoro::Task<> PersonalVocabularyImportDraftStore::remove(QString accountIdentity, QString id) {
    SerialQueue::Job job = [this, accountIdentity, id]() -> QCoro::Task<> {
        std::vector<PersonalVocabularyImportDraft> drafts = readAll();
        // Both id and account must match, so a named account does not remove an ownerless draft.
        // Without a match the list is written back as read.
        std::erase_if(drafts, [&](const PersonalVocabularyImportDraft& d) {
            return d.id == id && sameAccount(d.accountIdentity, accountIdentity);
        });
        writeAll(drafts);
        co_return;
    };
    co_await writeQueue().enqueue(std::move(job));
}

std::shared_ptr<PersonalVocabularyImportDraftStore> PersonalVocabularyImportDraftStore::instance() {
    std::shared_ptr<PersonalVocabularyImportDraftStore>& store = installedStore();
    // Created on first use, and again after setInstance has been given null.
    if (!store) {
        store = std::make_shared<PersonalVocabularyImportDraftStore>();
    }
    return store;
}

void PersonalVocabularyImportDraftStore::setInstance(
    std::shared_ptr<PersonalVocabularyImportDraftStore> store) {
    // Callers that still hold the earlier store keep it alive through their own shared pointer.
    installedStore() = std::move(store);
}

}  // namespace corvanta
