#pragma once

#include "preference_store_base.h"

#include <QStringList>

namespace corvanta {

// A store without a file, for the tests of the code that uses preferences. It follows the same
// value rules, can be told to fail its writes, and records every write it was asked for.
class MemoryPreferenceStore final : public PreferenceStoreBase {
public:
    // While on, every write returns false and changes nothing.
    void setFailWrites(bool fail) { m_failWrites = fail; }

    // Every write in order, failed ones included: "setString:key", "remove:key", "clear", ...
    QStringList writeLog() const { return m_writeLog; }
    void clearWriteLog() { m_writeLog.clear(); }

    // Memory is all there is, so there is nothing to read again.
    bool reload() override { return true; }

protected:
    bool persist(const Json& values, const QString& operation) override;

private:
    bool m_failWrites = false;
    QStringList m_writeLog;
};

}  // namespace corvanta
