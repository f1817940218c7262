// Whether a rendered picture shows a QR code, checked without decoding it: a square block of
// modules inside a light quiet zone, finder squares (1:1:3:1:1 across) at three corners and none
// at the fourth, and a data area with both colours.
#pragma once

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace corvanta::testing {

// A module pixel: dark and opaque enough to read.
inline bool isDarkQrPixel(QRgb pixel) {
    return qAlpha(pixel) > 128 && qGray(pixel) < 128;
}

inline ::testing::AssertionResult showsQrCode(
    const QImage& picture, const std::function<bool(QRgb)>& isModule = isDarkQrPixel) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return ::testing::AssertionFailure() << "no picture";
    }
    const auto module = [&](int x, int y) {
        return image.rect().contains(x, y) && isModule(image.pixel(x, y));
    };
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (module(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (box.isEmpty()) {
        return ::testing::AssertionFailure() << "no module pixel at all";
    }
    // The top left finder's first row is seven modules, then its light separator. A scaled
    // picture blurs the edge rows, so the longest run of the first rows counts.
    int run = 0;
    for (int dy = 0; dy < std::max(1, box.height() / 16); ++dy) {
        int length = 0;
        while (module(box.left() + length, box.top() + dy)) {
            ++length;
        }
        run = std::max(run, length);
    }
    const double estimate = run / 7.0;
    // Whole modules span the block, 17 + 4 × version of them: the width gives the module's side
    // more exactly.
    const int count =
        estimate > 0 ? 17 + 4 * std::max(1, qRound((box.width() / estimate - 17) / 4)) : 0;
    const double side = count > 0 ? double(box.width()) / count : 0;
    if (side < 2) {
        return ::testing::AssertionFailure() << "no finder row at the top left (run " << run
                                             << " px in box " << box.width() << "x"
                                             << box.height() << ")";
    }
    if (std::abs(box.width() - box.height()) > side || count < 21) {
        return ::testing::AssertionFailure()
               << "not a square block of at least 21 modules: " << box.width() << "x"
               << box.height() << " px, module " << side << " px";
    }
    if (box.left() < side || box.top() < side || image.width() - box.right() - 1 < side ||
        image.height() - box.bottom() - 1 < side) {
        return ::testing::AssertionFailure() << "no light quiet zone around the code";
    }
    // Module (column, row) of the block, sampled at its centre.
    const auto at = [&](double column, double row) {
        return module(qRound(box.left() + (column + 0.5) * side),
                      qRound(box.top() + (row + 0.5) * side));
    };
    const auto finderAt = [&](int column, int row) {
        static const bool across[7] = {true, false, true, true, true, false, true};
        for (int i = 0; i < 7; ++i) {
            if (at(column + i, row + 3) != across[i] || at(column + 3, row + i) != across[i]) {
                return false;
            }
        }
        return true;
    };
    if (!finderAt(0, 0) || !finderAt(count - 7, 0) || !finderAt(0, count - 7)) {
        return ::testing::AssertionFailure() << "a finder square is missing (" << count
                                             << " modules of " << side << " px)";
    }
    if (finderAt(count - 7, count - 7)) {
        return ::testing::AssertionFailure() << "a fourth finder square: not a QR code";
    }
    int dark = 0;
    int all = 0;
    for (int row = 9; row < count - 9; ++row) {
        for (int column = 9; column < count - 9; ++column) {
            dark += at(column, row) ? 1 : 0;
            ++all;
        }
    }
    if (all == 0 || dark < all / 5 || dark > all * 4 / 5) {
        return ::testing::AssertionFailure() << "the data area is not a mix of modules: " << dark
                                             << " dark of " << all;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace corvanta::testing
