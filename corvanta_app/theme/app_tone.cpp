/*
 * Maps a semantic tone to the matching text colour of the given design, with neutral taking the
 * secondary text colour.
 */
#include "app_tone.h"

namespace corvanta {

QColor AppToneColors::foreground(AppTone tone, const AppDesignTheme& design) {
    switch (tone) {
        case AppTone::neutral:
            return design.textSecondary;
        case AppTone::primary:
            return design.primary;
        case AppTone::success:
            return design.success;
        case AppTone::warning:
            return design.warning;
        case AppTone::danger:
            return design.danger;
        case AppTone::info:
            return design.info;
    }
    // Reached only by a value outside the enumerators.
    return design.textSecondary;
}

}  // namespace corvanta
