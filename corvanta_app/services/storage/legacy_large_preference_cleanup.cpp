/*
 * Moves preference entries whose keys start with a legacy prefix into app files, and removes each
 * entry that is blank or has its file. The first caller of run() does the work and publishes a
 * future that callers arriving meanwhile await. m_done is set only when nothing was left behind;
 * after an incomplete pass the next call goes over the remaining entries again.
 */
#include "services/storage/legacy_large_preference_cleanup.h"

#include "preference_store.h"
#include "services/storage/app_file_store_io.h"
#include "services/utils/text_semantics.h"

#include <QPromise>
#include <QStringList>

#include <qcoro/qcorofuture.h>

namespace corvanta {

const QStringList& LegacyLargePreferenceCleanup::legacyKeyPrefixes() {
    static const QStringList prefixes = {
        QStringLiteral("corvanta_practice_corpus_data"),
        QStringLiteral("cloud_data"),
        QStringLiteral("corvanta_learning_statistics"),
        QStringLiteral("corvanta_cloud_practice_baseline_data"),
        QStringLiteral("practiced_tests"),
        QStringLiteral("dictation_session_"),
    };
    return prefixes;
}

// A plain prefix match: "dictation_session_42" is legacy, "my_dictation_session_42" is not.
bool LegacyLargePreferenceCleanup::isLegacyKey(const QString& key) {
    for (const QString& prefix : legacyKeyPrefixes()) {
        if (key.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

QCoro::Task<> LegacyLargePreferenceCleanup::run(PreferenceStore& store) {
    if (m_done) {
        co_return;
    }
    if (m_inFlight) {
        // Copied: the member is reset when the shared run ends.
        QFuture<void> shared = *m_inFlight;
        co_await shared;
        co_return;
    }
    QPromise<void> promise;
    promise.start();
    m_inFlight = promise.future();
    const GenerationCounter::Value generation = m_runGeneration.advance();

    const bool complete = co_await moveEntries(store);
    if (complete) {
        m_done = true;
    }
    // Cleared before finish(), so a waiter that calls run() again after an incomplete pass starts
    // a new one instead of joining a finished future.
    if (m_runGeneration.isCurrent(generation)) {
        m_inFlight.reset();
    }
    promise.finish();
}

QCoro::Task<bool> LegacyLargePreferenceCleanup::moveEntries(PreferenceStore& store) {
    bool complete = true;
    // The list is a copy, so the removals below do not disturb the loop.
    const QStringList keys = store.keys();
    for (const QString& key : keys) {
        if (!isLegacyKey(key)) {
            continue;
        }
        const std::optional<QString> value = store.getString(key);
        if (!value && store.contains(key)) {
            // Not text: no file form is known for it, so it stays for a later version to judge.
            complete = false;
            continue;
        }
        if (value && !jsIsBlank(*value)) {
            // A file already there was written by a newer version and wins.
            bool inFile = co_await appFileExists(key);
            if (!inFile) {
                inFile = co_await writeAppFileString(key, *value);
            }
            if (!inFile) {
                complete = false;
                continue;
            }
        }
        // Removal comes last: if the process ends between the write and this line, the next run
        // finds the file and only removes the entry.
        if (!store.remove(key)) {
            complete = false;
        }
    }
    co_return complete;
}

QCoro::Task<> cleanupLegacyLargePreferences(PreferenceStore& store) {
    static LegacyLargePreferenceCleanup cleanup;
    co_await cleanup.run(store);
}

}  // namespace corvanta
