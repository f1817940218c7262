#include "dev_qr_image.h"

#include <qrencode.h>

#include <memory>

namespace corvanta::devserver {

namespace {

constexpr int kQuietZoneModules = 4;
// Drawn at this many pixels per module, so that the picture has a natural size.
constexpr int kModulePixels = 8;

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QByteArray qrCodeSvg(const QByteArray& payload) {
    // Level M, as the pictures a login service hands out tend to use.
    std::unique_ptr<QRcode, QrCodeDeleter> code(
        QRcode_encodeString8bit(payload.constData(), 0, QR_ECLEVEL_M));
    if (!code || code->width <= 0) {
        return {};
    }
    const int width = code->width;
    const int span = width + 2 * kQuietZoneModules;
    QByteArray path;
    for (int row = 0; row < width; ++row) {
        for (int column = 0; column < width; ++column) {
            // Bit 0 of each byte is the module's colour.
            if ((code->data[row * width + column] & 0x01) != 0) {
                path += 'M' + QByteArray::number(column + kQuietZoneModules) + ' ' +
                        QByteArray::number(row + kQuietZoneModules) + "h1v1h-1z";
            }
        }
    }
    const QByteArray side = QByteArray::number(span * kModulePixels);
    const QByteArray box = QByteArray::number(span);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
           "\" viewBox=\"0 0 " + box + ' ' + box + "\" shape-rendering=\"crispEdges\">" +
           "<rect width=\"" + box + "\" height=\"" + box + "\" fill=\"#ffffff\"/>" +
           "<path fill=\"#000000\" d=\"" + path + "\"/></svg>";
}

}  // namespace corvanta::devserver
