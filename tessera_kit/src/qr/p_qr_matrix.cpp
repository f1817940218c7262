/*
 * Copies libqrencode's result into a plain matrix of dark flags, so no library object outlives
 * encode. The queries on it check their bounds and answer false outside the code.
 */
#include "p_qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace tessera {

namespace {

constexpr int kFinderSize = 7;

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

PQrMatrix PQrMatrix::encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The deleter frees the library's code on both the early and the normal return.
    std::unique_ptr<QRcode, QrCodeDeleter> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L));
    PQrMatrix matrix;
    if (!code || code->width <= 0)
        return matrix;
    matrix.m_size = code->width;
    // The cast comes first so that the product is computed in size_t.
    matrix.m_dark.resize(static_cast<size_t>(code->width) * code->width);
    for (size_t i = 0; i < matrix.m_dark.size(); ++i)
        matrix.m_dark[i] = (code->data[i] & 0x01) != 0;  // bit 0: dark module
    return matrix;
}

bool PQrMatrix::isFinderModule(int size, int row, int column) {
    if (size < kFinderSize || row < 0 || column < 0 || row >= size || column >= size)
        return false;
    const bool top = row < kFinderSize;
    const bool left = column < kFinderSize;
    // For size 21 the right and bottom bands start at 14, so (0, 14) is in a finder and (0, 13) is
    // not. The bottom right corner has no finder pattern.
    const bool right = column >= size - kFinderSize;
    const bool bottom = row >= size - kFinderSize;
    return (top && left) || (top && right) || (bottom && left);
}

bool PQrMatrix::isDark(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_size || column >= m_size)
        return false;
    // Rows are stored one after another: (2, 3) in a code of size 21 is index 45.
    return m_dark[static_cast<size_t>(row) * m_size + column];
}

}  // namespace tessera
