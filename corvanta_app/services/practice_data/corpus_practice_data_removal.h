#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

#include "services/practice_data/learning_plan_practice_data.h"
#include "services/utils/json.h"

namespace corvanta {

// The learning-statistics write that clears a book's calendar marks: by default the statistics
// store's own; tests replace it with setCorpusCalendarDataWriter.
class CorpusCalendarDataWriter {
public:
    virtual ~CorpusCalendarDataWriter() = default;
    // Queued on the statistics write queue; `corpusId` is trimmed and not empty.
    virtual QCoro::Task<void> clearCorpusCalendarData(QString corpusId) = 0;
};

void setCorpusCalendarDataWriter(std::shared_ptr<CorpusCalendarDataWriter> writer);
std::shared_ptr<CorpusCalendarDataWriter> corpusCalendarDataWriter();

// The statistics after a reset of one book: its days list no started or completed sections and
// no pending review words (everything else they hold stays), and the statistics are stamped
// with the practice data's timestamp (kept when that is blank) and replacement revision, so
// that they are not rebuilt from the reset data.
Json clearCorpusCalendarDays(const Json& statistics, const QString& corpusId,
                             const QString& practiceDataTimestamp, qint64 replacementRevision);

}  // namespace corvanta
