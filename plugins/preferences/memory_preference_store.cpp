/*
 * Logs the operation before the fail switch decides the result, so refused writes count too.
 */
#include "memory_preference_store.h"

namespace corvanta {

bool MemoryPreferenceStore::persist(const Json& values, const QString& operation) {
    m_writeLog.append(operation);
    return !m_failWrites;
}

}  // namespace corvanta
