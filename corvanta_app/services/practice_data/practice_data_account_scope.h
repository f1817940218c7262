#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// Which account the practice data belongs to, and the storage keys and folder names derived
// from it. Process-wide, UI thread only. Unbound (before the first bind) keys stay as they are:
// the layout from before accounts were separated. Bound without an e-mail nobody is signed in,
// and the practice data store neither stores nor yields anything.
class PracticeDataAccountScope {
public:
    PracticeDataAccountScope() = delete;

    // Nothing changes when the normalized e-mail equals the bound one (none equals none);
    // otherwise the scope is bound to it and the revision rises by one.
    static void bind(const std::optional<QString>& email);

    static QString keyFor(const QString& base);
    // Independent of the current binding.
    static QString keyForAccount(const QString& base, const std::optional<QString>& email);
    // Trimmed and lower-cased; none for a missing or blank e-mail.
    static std::optional<QString> normalizeEmail(const std::optional<QString>& email);
    static QString directoryName();
    static QString directoryNameForAccount(const std::optional<QString>& email);

    static int revision();
    static bool isBound();
    static const std::optional<QString>& boundEmail();
    // Bound with nobody signed in: nothing is stored or read.
    static bool isBoundWithoutAccount();

    // The lower-case SHA-256 hex of the normalized e-mail.
    static QString accountHash(const QString& normalizedEmail);
};

// The binding as it was when a piece of work started. Work that spans awaits derives every key
// from its token, so a switch half-way never sends its writes to another account's files, and
// checks isCurrent() before each write.
class PracticeDataScopeToken {
public:
    // The current binding.
    PracticeDataScopeToken();

    QString keyFor(const QString& base) const;
    int revision() const { return m_revision; }
    bool refusesData() const { return m_bound && !m_email.has_value(); }
    // Same binding as now and somebody (or the legacy layout) to store for.
    bool isCurrent() const;

private:
    int m_revision = 0;
    bool m_bound = false;
    std::optional<QString> m_email;
    QString m_suffix;
};

}  // namespace corvanta
