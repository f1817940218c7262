/*
 * Reads the saved font scale once and passes it, normalized, to the app-wide font sizes.
 */
#include "dictation_typography_controller.h"

#include "app_font_sizes.h"
#include "preference_store.h"
#include "services/storage/app_preferences.h"
#include "services/utils/shared_task.h"

namespace corvanta {

namespace {

QCoro::Task<bool> loadScale() {
    DictationTypographyController::update(
        DictationTypographyController::storedScale(appPreferenceStore()));
    co_return true;
}

}  // namespace

QCoro::Task<> DictationTypographyController::ensureLoaded() {
    // The static starts the load on the first call only, so a later call cannot read the
    // preference again and override a scale set through update in the meantime.
    static SharedTask<bool> load = SharedTask<bool>::start(loadScale());
    co_await load.result();
}

void DictationTypographyController::update(double scale) {
    AppFontSizes::updateScale(AppFontSizes::normalizeScale(scale));
}

double DictationTypographyController::storedScale(const PreferenceStore& preferences) {
    return preferences.getDouble(QLatin1String(kFontScalePreferenceKey)).value_or(1.0);
}

}  // namespace corvanta
