#pragma once

#include "services/utils/json.h"

#include <QString>

namespace corvanta {

// One cloud history file of the learner's practice data.
class PracticeDataFile {
public:
    QString name;
    QString source;
    QString url;
    qint64 size = 0;

    static PracticeDataFile fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const PracticeDataFile&) const = default;
};

}  // namespace corvanta
