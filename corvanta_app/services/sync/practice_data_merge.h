#pragma once

#include "services/utils/json.h"

namespace corvanta {

// The outcome of bringing one computer's practice changes together with another's.
struct PracticeDataMerge {
    Json data;
    // Answers that were not on this computer came in from the cloud.
    bool answersMergedIn = false;
};

// A three-way merge of the practice data: `baseline` is what both sides last agreed on, `local`
// and `cloud` what each made of it since. A key only one side changed takes that side; a word
// both answered keeps every answer of both (each once, newest first, within the word's cap) and
// its other fields from the side that answered it last; any other value both changed, and
// differently, follows `localIsLater`. Something one side changed is never lost to the other
// side's removal of it. "timestamp" and "cloud_file_name" are left to the caller.
PracticeDataMerge mergePracticeData(const Json& baseline, const Json& local, const Json& cloud,
                                    bool localIsLater);

// The data without the two sync keys, for telling whether a side changed since the baseline.
Json practiceRecordsOf(const Json& data);

}  // namespace corvanta
