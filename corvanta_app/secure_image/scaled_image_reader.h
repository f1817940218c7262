#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace corvanta {

// Decodes the first frame of `bytes` at `width` pixels wide (the height following the aspect
// ratio; 0 = natural size). A null image on failure, with the codec's reason in `error`.
QImage readScaledImage(const QByteArray& bytes, int width, QString* error = nullptr);

}  // namespace corvanta
