/*
 * Holds the encoded matrix of the current text and paints it module by module. The setters return
 * early on an equal value, otherwise they store it, notify and request a repaint; encoding happens
 * only in setText, so painting and colour changes reuse the matrix.
 */
#include "p_qr_code_item.h"

#include <QPainter>

#include <algorithm>

namespace tessera {

PQrCode::PQrCode(QQuickItem* parent) : PPaintedItem(parent) {
    setAntialiasing(false);
}

void PQrCode::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // Encoded before the signal, because moduleCount also notifies through textChanged and is read
    // from the new matrix.
    m_matrix = PQrMatrix::encode(text);
    Q_EMIT textChanged();
    update();
}

void PQrCode::setFinderColor(const QColor& color) {
    if (color == m_finderColor)
        return;
    m_finderColor = color;
    Q_EMIT colorsChanged();
    update();
}

void PQrCode::setDataColor(const QColor& color) {
    if (color == m_dataColor)
        return;
    m_dataColor = color;
    Q_EMIT colorsChanged();
    update();
}

void PQrCode::setPadding(double padding) {
    if (padding == m_padding)
        return;
    m_padding = padding;
    Q_EMIT paddingChanged();
    update();
}

void PQrCode::paint(QPainter* painter) {
    const int n = m_matrix.size();
    if (n == 0)
        return;
    // The shorter side sets the square, and the longer one gets the spare room on both ends. At
    // 230 x 250 with padding 10 and 21 modules, side is 210, module 10, left 10 and top 20.
    const double side = std::min(width(), height()) - 2 * m_padding;
    if (side <= 0)
        return;
    const double module = side / n;
    const double left = (width() - side) / 2;
    const double top = (height() - side) / 2;
    painter->setPen(Qt::NoPen);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            if (!m_matrix.isDark(row, column))
                continue;
            painter->setBrush(PQrMatrix::isFinderModule(n, row, column) ? m_finderColor
                                                                        : m_dataColor);
            // A hair of overlap hides the seams between neighbouring modules.
            painter->drawRect(
                QRectF(left + column * module, top + row * module, module + 0.5, module + 0.5));
        }
    }
}

}  // namespace tessera
