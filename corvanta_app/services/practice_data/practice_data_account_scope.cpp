/*
 * Keeps one process-wide binding and turns it into key suffixes and folder names. bind()
 * normalizes the e-mail, caches the suffix and raises the revision; the key and folder functions
 * then read that state, while the ForAccount variants compute from their argument alone. A scope
 * token copies the binding at construction, so its keys stay fixed while its revision shows
 * whether a later bind changed anything.
 */
#include "services/practice_data/practice_data_account_scope.h"

#include "services/utils/text_semantics.h"

#include <QCryptographicHash>

namespace corvanta {

namespace {

struct ScopeState {
    bool bound = false;
    std::optional<QString> email;
    int revision = 0;
    // What every key of the binding ends with, made once: a book save derives hundreds of keys.
    QString suffix;
};

ScopeState& scopeState() {
    static ScopeState state;
    return state;
}

// Unbound gives no suffix, so base "x" stays "x"; bound without an e-mail gives "x_guest"; with
// one, "x_account_" and 64 hex digits.
QString scopedSuffix(bool bound, const std::optional<QString>& email) {
    if (!bound) {
        return QString();
    }
    if (!email) {
        return QStringLiteral("_guest");
    }
    return QStringLiteral("_account_") + PracticeDataAccountScope::accountHash(*email);
}

}  // namespace

void PracticeDataAccountScope::bind(const std::optional<QString>& email) {
    ScopeState& state = scopeState();
    std::optional<QString> normalized = normalizeEmail(email);
    // The bound check matters for a first bind without an e-mail: the e-mails already match as
    // none, yet the scope must still leave the unbound state.
    if (state.bound && state.email == normalized) {
        return;
    }
    state.bound = true;
    state.email = std::move(normalized);
    // Built from state.email because normalized has just been moved from.
    state.suffix = scopedSuffix(state.bound, state.email);
    ++state.revision;
}

QString PracticeDataAccountScope::keyFor(const QString& base) {
    return base + scopeState().suffix;
}

QString PracticeDataAccountScope::keyForAccount(const QString& base,
                                                const std::optional<QString>& email) {
    return base + scopedSuffix(true, normalizeEmail(email));
}

std::optional<QString> PracticeDataAccountScope::normalizeEmail(
    const std::optional<QString>& email) {
    if (!email) {
        return std::nullopt;
    }
    const QString trimmed = jsTrim(*email);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return jsToLowerCase(trimmed);
}

QString PracticeDataAccountScope::directoryName() {
    const ScopeState& state = scopeState();
    if (!state.bound) {
        return QStringLiteral("legacy");
    }
    return state.email ? accountHash(*state.email) : QStringLiteral("guest");
}

// Has no "legacy" result, unlike directoryName(), since naming an account implies a bound scope.
QString PracticeDataAccountScope::directoryNameForAccount(const std::optional<QString>& email) {
    const std::optional<QString> normalized = normalizeEmail(email);
    return normalized ? accountHash(*normalized) : QStringLiteral("guest");
}

int PracticeDataAccountScope::revision() {
    return scopeState().revision;
}

bool PracticeDataAccountScope::isBound() {
    return scopeState().bound;
}

const std::optional<QString>& PracticeDataAccountScope::boundEmail() {
    return scopeState().email;
}

bool PracticeDataAccountScope::isBoundWithoutAccount() {
    const ScopeState& state = scopeState();
    return state.bound && !state.email;
}

// Hashes the text as given, so callers must normalize first: a different letter case would yield
// another key and folder.
QString PracticeDataAccountScope::accountHash(const QString& normalizedEmail) {
    return QString::fromLatin1(
        QCryptographicHash::hash(normalizedEmail.toUtf8(), QCryptographicHash::Sha256).toHex());
}

PracticeDataScopeToken::PracticeDataScopeToken()
    : m_revision(scopeState().revision),
      m_bound(scopeState().bound),
      m_email(scopeState().email),
      m_suffix(scopeState().suffix) {}

QString PracticeDataScopeToken::keyFor(const QString& base) const {
    return base + m_suffix;
}

bool PracticeDataScopeToken::isCurrent() const {
    // Comparing revisions rather than e-mails also catches a round trip: a token taken at revision
    // 1 is stale after switching to another account and back, which leaves revision 3.
    return !refusesData() && m_revision == scopeState().revision;
}

}  // namespace corvanta
