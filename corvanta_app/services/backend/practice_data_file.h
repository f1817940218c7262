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

    // The integer before the first "." of the name, 0 when that is no integer. Taken as it is:
    // a name in milliseconds gives milliseconds.
    qint64 timestamp() const;
    // Written by the maker's sister product ("BRIMWELL", trimmed, any case).
    bool isBrimwellData() const;

    bool operator==(const PracticeDataFile&) const = default;
};

}  // namespace corvanta
