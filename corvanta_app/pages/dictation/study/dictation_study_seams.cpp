#include "dictation_study_seams.h"

namespace corvanta {

DictationStudySeams& DictationStudySeams::current() {
    static DictationStudySeams seams;
    return seams;
}

}  // namespace corvanta
