/*
 * Declares a painted item whose state is a text, the matrix derived from it, two colours and a
 * padding. Writing a property goes through a setter that notifies and repaints, while paint only
 * reads this state.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QString>
#include "p_painted_item.h"

#include "p_qr_matrix.h"

namespace tessera {

// A QR code of `text`, drawn into the item's square with a quiet zone of `padding`; finder
// patterns and data modules take their own colours.
class PQrCode : public PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor finderColor READ finderColor WRITE setFinderColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor dataColor READ dataColor WRITE setDataColor NOTIFY colorsChanged)
    Q_PROPERTY(double padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

public:
    explicit PQrCode(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor finderColor() const { return m_finderColor; }
    void setFinderColor(const QColor& color);
    QColor dataColor() const { return m_dataColor; }
    void setDataColor(const QColor& color);
    double padding() const { return m_padding; }
    void setPadding(double padding);
    // Is 0 while there is no text or when the text could not be encoded; paint then draws nothing.
    int moduleCount() const { return m_matrix.size(); }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();
    // Shared by both colours, so a binding to either one is evaluated again when the other
    // changes.
    void colorsChanged();
    void paddingChanged();

private:
    QString m_text;
    // Derived from m_text and replaced only in setText, so the two must change together.
    PQrMatrix m_matrix;
    QColor m_finderColor = Qt::black;
    QColor m_dataColor = Qt::black;
    // Taken off each side of the square, in item units rather than modules.
    double m_padding = 0;
};

}  // namespace tessera
