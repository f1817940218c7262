#pragma once

#include "services/utils/generation_counter.h"
#include <QFuture>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class PreferenceStore;

// Moves large entries that older versions kept in the preference store into the app file store.
// An entry that cannot be moved stays where it is and leaves the cleanup undone, so that a
// later call tries again; one bad entry never stops the others. The process-wide instance
// behind cleanupLegacyLargePreferences() is the one the application uses. For the UI thread.
class LegacyLargePreferenceCleanup {
public:
    // The key prefixes of the entries that belong in files.
    static const QStringList& legacyKeyPrefixes();
    static bool isLegacyKey(const QString& key);

    // Completes at once after a complete run; concurrent callers share the run in flight.
    QCoro::Task<> run(PreferenceStore& store);

    bool isDone() const { return m_done; }

private:
    // True when every legacy entry was moved or dropped.
    static QCoro::Task<bool> moveEntries(PreferenceStore& store);

    bool m_done = false;
    std::optional<QFuture<void>> m_inFlight;
    GenerationCounter m_runGeneration;
};

}  // namespace corvanta
