/*
 * Decodes image bytes through QImageReader, asking the codec to scale while it reads.
 */
#include "scaled_image_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace corvanta {

QImage readScaledImage(const QByteArray& bytes, int width, QString* error) {
    QByteArray data = bytes;  // shares; QBuffer only reads
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize natural = reader.size();
    // When the size is not known before decoding, the image is read unscaled.
    if (width > 0 && natural.width() > 0 && natural.height() > 0) {
        // 1000x500 at width 200 gives height 100; 2000x3 at width 100 rounds to 0 and is raised to
        // 1.
        const int height = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(natural.height()) * width /
                                            natural.width())));
        reader.setScaledSize(QSize(width, height));
    }
    QImage image = reader.read();
    if (error != nullptr) {
        *error = image.isNull() ? reader.errorString() : QString();
    }
    return image;
}

}  // namespace corvanta
