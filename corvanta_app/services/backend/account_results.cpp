/*
 * Turns backend replies into plain result objects, tolerating missing or oddly typed fields: each
 * falls back to a default, so a thin reply still gives a complete object.
 */
#include "services/backend/account_results.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"

namespace corvanta {

VerifyCodeResult VerifyCodeResult::fromReply(const Json& reply) {
    VerifyCodeResult result;
    result.message = backend_reply::textAt(reply, "msg");
    const Json& flag = jsonValueAt(jsonValueAt(reply, "data"), "is_test_account");
    // Only a JSON true counts; the number 1 or the string "true" leaves the flag false.
    result.isTestAccount = flag.is_boolean() && flag.get<bool>();
    return result;
}

AccountDeletionResult AccountDeletionResult::fromJson(const Json& data) {
    AccountDeletionResult result;
    const Json& changes = jsonValueAt(data, "database_changes");
    // Anything but an object leaves the map empty.
    if (changes.is_object()) {
        for (const auto& [table, count] : changes.items()) {
            result.databaseChanges.insert(QString::fromStdString(table),
                                          backend_reply::tolerantInt(count, 0));
        }
    }
    // An absent field and a null one both leave the optional unset, which callers can tell apart
    // from an empty address.
    if (const Json* email = jsonFind(data, "deleted_email"); email && !email->is_null()) {
        result.deletedEmail = backend_reply::text(*email);
    }
    const Json& renamed = jsonValueAt(data, "local_practice_folder_renamed");
    result.localPracticeFolderRenamed = renamed.is_boolean() && renamed.get<bool>();
    result.localPracticeFiles =
        backend_reply::tolerantInt(jsonValueAt(data, "local_practice_files"), 0);
    result.cosPracticeFiles =
        backend_reply::tolerantInt(jsonValueAt(data, "cos_practice_files"), 0);
    result.deviceSessionsInvalidated =
        backend_reply::tolerantInt(jsonValueAt(data, "device_sessions_invalidated"), 0);
    return result;
}

}  // namespace corvanta
