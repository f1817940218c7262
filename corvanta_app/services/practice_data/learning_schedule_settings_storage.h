#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

#include "models/learning_schedule_settings.h"
#include "services/practice_data/practice_data_storage.h"

namespace corvanta {

// Raised by save when the preference store refuses the write.
class LearningScheduleSettingsWriteError : public AppException {
public:
    using AppException::AppException;
};

// Rises by one after every save, changed or not.
class LearningScheduleSettingsRevision : public RevisionCounter {
public:
    static LearningScheduleSettingsRevision& instance();

private:
    LearningScheduleSettingsRevision() = default;
};

// The account's reminder and word-card schedule in the preference store. Holds nothing:
// construct one wherever it is needed.
class LearningScheduleSettingsStorage {
public:
    static constexpr const char* kStorageKey = "corvanta_learning_schedule_settings_v1";

    // Nothing when nobody is signed in or nothing readable is stored.
    QCoro::Task<std::optional<LearningScheduleSettings>> read() const;
    // read(), or the defaults.
    QCoro::Task<LearningScheduleSettings> load() const;
    // Does nothing when nobody is signed in.
    QCoro::Task<> save(LearningScheduleSettings settings) const;

    static LearningScheduleSettingsRevision& revision() {
        return LearningScheduleSettingsRevision::instance();
    }
};

}  // namespace corvanta
