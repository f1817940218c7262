#pragma once

#include <QByteArray>

namespace corvanta::devserver {

// The QR code of `payload` as an SVG picture: square dark modules on white with a quiet zone of
// four modules, drawn with crisp edges so that any scale keeps the modules sharp. Empty when the
// payload cannot be encoded.
QByteArray qrCodeSvg(const QByteArray& payload);

}  // namespace corvanta::devserver
