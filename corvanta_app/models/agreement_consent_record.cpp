/*
 * Turns a consent record into JSON and back, creates new acceptances and decides whether one still
 * holds. Account ids pass through normalizeAccountId on reading, on creation, on rebinding and on
 * comparison, so letter case and outer spaces do not separate two spellings of one account.
 * Consent holds for an account only if the flag, both versions and the id agree.
 */
#include "models/agreement_consent_record.h"

#include "models/account_json_readers.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

QDateTime parseAcceptedAt(const QString& text) {
    // A zone offset names an instant, which the parser gives in UTC.
    return parseLenientDateTime(jsTrim(text)).value_or(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
}

QString formatAcceptedAt(const QDateTime& time) {
    // Local times are written as their own clock reading without a suffix; others are moved to UTC
    // first and get the "Z" added below. So 10:00 at offset +02:00 becomes "08:00:00.000Z" after
    // the date.
    const QDateTime shown = time.timeSpec() == Qt::LocalTime ? time : time.toUTC();
    QString text = shown.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (shown.timeSpec() != Qt::LocalTime) {
        text += QLatin1Char('Z');
    }
    return text;
}

}  // namespace

AgreementConsentRecord AgreementConsentRecord::fromJson(const Json& object) {
    using namespace account_json;
    AgreementConsentRecord record;
    record.accepted = readStrictBool(object, "accepted");
    record.termsVersion = readText(object, "terms_version");
    record.privacyVersion = readText(object, "privacy_version");
    record.acceptedAt = parseAcceptedAt(readText(object, "accepted_at"));
    record.accountId = normalizeAccountId(readText(object, "account_id"));
    return record;
}

Json AgreementConsentRecord::toJson() const {
    Json json = Json::object();
    json["accepted"] = accepted;
    json["terms_version"] = termsVersion.toStdString();
    json["privacy_version"] = privacyVersion.toStdString();
    json["accepted_at"] = formatAcceptedAt(acceptedAt).toStdString();
    json["account_id"] = accountId.toStdString();
    return json;
}

QString AgreementConsentRecord::normalizeAccountId(const QString& id) {
    return jsToLowerCase(jsTrim(id));
}

AgreementConsentRecord AgreementConsentRecord::acceptNow(const QString& accountId) {
    AgreementConsentRecord record;
    record.accepted = true;
    record.termsVersion = currentVersion;
    record.privacyVersion = currentVersion;
    record.acceptedAt = clockNow();
    record.accountId = normalizeAccountId(accountId);
    return record;
}

bool AgreementConsentRecord::isCurrentVersion() const {
    // Changing currentVersion makes consents stored under the earlier value fail here, since both
    // versions are compared with the same constant.
    return accepted && termsVersion == currentVersion && privacyVersion == currentVersion;
}

bool AgreementConsentRecord::isValidForAccount(const QString& id) const {
    // A record with an empty id does not match a named account until copyWith binds it.
    return isCurrentVersion() && accountId == normalizeAccountId(id);
}

AgreementConsentRecord AgreementConsentRecord::copyWith(const QString& id) const {
    AgreementConsentRecord copy = *this;
    copy.accountId = normalizeAccountId(id);
    return copy;
}

}  // namespace corvanta
