#pragma once

#include "app_design_theme.h"
#include "tailwind_theme.h"
#include "tessera_component_theme.h"
#include "tessera_theme_data.h"

namespace corvanta {

// The kit theme `base` with its accent, focus ring and surface scale taken from the design;
// every other kit field, the two text colours among them, keeps the base's value.
tessera::TesseraThemeData tesseraThemeForDesign(const tessera::TesseraThemeData& base,
                                                const AppDesignTheme& design);

// The toolkit theme's component looks in the kit's terms, for the kit components that draw a
// standard component. Text sizes stay base sizes: the kit scales them where they are drawn.
tessera::TesseraComponentTheme tesseraComponentThemeFor(const AppToolkitTheme& theme);

}  // namespace corvanta
