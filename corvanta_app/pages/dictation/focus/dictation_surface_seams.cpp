#include "dictation_surface_seams.h"

namespace corvanta {

DictationSurfaceSeams& DictationSurfaceSeams::current() {
    static DictationSurfaceSeams seams;
    return seams;
}

}  // namespace corvanta
