#pragma once

#include "app_locale.h"

namespace corvanta {

// The root application's localisation hook: Qt has no delegate list, so the root view calls
// these when it resolves the system's locale.
class UiI18nDelegate {
public:
    // One of the 17 languages has the same language and, when both carry one, the same script.
    static bool isSupported(const AppLocale& locale);
    // Starts loading the locale's texts without waiting; sets the controller's locale (unstored)
    // on the next turn of the event loop when it differs.
    static void load(const AppLocale& locale);
    static bool shouldReload() { return false; }
};

}  // namespace corvanta
