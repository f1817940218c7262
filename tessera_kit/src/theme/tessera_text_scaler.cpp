#include "tessera_text_scaler.h"

#include <algorithm>
#include <cmath>

namespace tessera {

int TesseraTextScaler::scaledSize(double size, double factor) {
    if (!std::isfinite(size) || size <= 0) {
        return 0;
    }
    const double f = std::isfinite(factor) && factor > 0 ? factor : 1.0;
    // std::round rounds halves away from zero.
    return std::max(1, static_cast<int>(std::round(size * f)));
}

}  // namespace tessera
