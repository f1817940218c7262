#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

#include "models/learning_schedule_settings.h"

namespace corvanta {

// Raised by save when the preference store refuses the write.
class LearningScheduleSettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rises by one after every save, changed or not.
class LearningScheduleSettingsRevision : public QObject {
    Q_OBJECT
    Q_PROPERTY(int value READ value NOTIFY valueChanged)

public:
    static LearningScheduleSettingsRevision& instance();
    int value() const { return m_value; }
    void bump();

signals:
    void valueChanged(int value);

private:
    LearningScheduleSettingsRevision() = default;
    int m_value = 0;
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
