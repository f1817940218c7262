#pragma once

#include "services/utils/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

// The backups a cloud download writes: the replaced data before, the day's file after. The
// local backup files supply the real one; without a handle no backup is written.
class DailyBackupService {
public:
    virtual ~DailyBackupService() = default;
    virtual QCoro::Task<> createBeforeCloudRestore(Json data, QString timestamp) = 0;
    virtual QCoro::Task<> createOrUpdate(Json data, QString timestamp) = 0;
};

}  // namespace corvanta
