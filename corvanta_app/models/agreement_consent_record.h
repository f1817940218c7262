#pragma once

#include "services/utils/json.h"

#include <QDateTime>
#include <QString>

namespace corvanta {

// The learner's acceptance of the current terms of use and privacy policy, bound to one account.
class AgreementConsentRecord {
public:
    static inline const QString currentVersion = QStringLiteral("2026-10-29");

    bool accepted = false;
    QString termsVersion;
    QString privacyVersion;
    QDateTime acceptedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // Empty marks a consent given before the account was known.
    QString accountId;

    static AgreementConsentRecord fromJson(const Json& object);
    Json toJson() const;

    static QString normalizeAccountId(const QString& id);
    static AgreementConsentRecord acceptNow(const QString& accountId);

    bool isCurrentVersion() const;
    bool isValidForAccount(const QString& accountId) const;
    AgreementConsentRecord copyWith(const QString& accountId) const;

    bool operator==(const AgreementConsentRecord&) const = default;
};

}  // namespace corvanta
