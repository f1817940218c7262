#pragma once

#include <qcoro/qcorotask.h>

namespace corvanta {

class PreferenceStore;

// Applies the learner's saved dictation font scale to the app-wide font sizes.
class DictationTypographyController {
public:
    static constexpr const char* kFontScalePreferenceKey = "dictation_page_font_scale";

    // The first call reads the preference; every later call waits on that same load.
    static QCoro::Task<> ensureLoaded();
    // Clamped to 0.75..1.25; the font sizes notify only when the value changes.
    static void update(double scale);
    // The stored scale as saved, 1.0 when there is none.
    static double storedScale(const PreferenceStore& preferences);

private:
    DictationTypographyController() = delete;
};

}  // namespace corvanta
