#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace tessera {

// The two icon fonts: Material icons are drawn by glyph name (the font's ligatures), Lucide
// icons by code point. load() makes both fonts known to the application once.
class TesseraIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString materialFamily READ materialFamily CONSTANT)
    Q_PROPERTY(QString lucideFamily READ lucideFamily CONSTANT)
    Q_PROPERTY(bool lucideAvailable READ lucideAvailable CONSTANT)

public:
    explicit TesseraIcons(QObject* parent = nullptr);

    static void load();
    QString materialFamily() const;
    QString lucideFamily() const;
    bool lucideAvailable() const;

    // The text that draws a Lucide code point.
    Q_INVOKABLE static QString lucide(int codePoint);
};

}  // namespace tessera
