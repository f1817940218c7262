/*
 * Holds the values read from the verification-code and account-deletion replies, with defaults
 * that stand when a field is missing.
 */
#pragma once

#include "services/utils/json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace corvanta {

class VerifyCodeResult {
public:
    QString message;
    bool isTestAccount = false;

    static VerifyCodeResult fromReply(const Json& reply);
};

class AccountDeletionResult {
public:
    QMap<QString, qint64> databaseChanges;
    // Unset when the reply names no address.
    std::optional<QString> deletedEmail;
    bool localPracticeFolderRenamed = false;
    qint64 localPracticeFiles = 0;
    qint64 cosPracticeFiles = 0;
    qint64 deviceSessionsInvalidated = 0;

    static AccountDeletionResult fromJson(const Json& data);
};

}  // namespace corvanta
