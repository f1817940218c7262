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

    // The text that draws a Lucide icon given by the code point the screens name. Those code
    // points come from another build of the font, so each is looked up by the icon's name in
    // the font that ships here; unknown ones are drawn as given.
    Q_INVOKABLE static QString lucide(int codePoint);
    // The code point of a Lucide icon by name in the shipped font, or 0.
    Q_INVOKABLE static int lucideCodePoint(const QString& name);
};

}  // namespace tessera
