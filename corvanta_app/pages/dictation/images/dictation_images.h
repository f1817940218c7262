#pragma once

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The word-image rules for QML. Creating it puts the "dictation-image" provider on the engine,
// so every view that reaches these rules can show what the provider serves.
class DictationImages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DictationImages* create(QQmlEngine* engine, QJSEngine*);

    // The resolved source, or "" when it does not resolve.
    Q_INVOKABLE QString resolveSource(const QString& text) const;
    Q_INVOKABLE QStringList parseImageSources(const QVariant& value) const;
    Q_INVOKABLE QSizeF calculateImageSize(const QSizeF& size, double maxWidth,
                                          double maxHeight) const;
    Q_INVOKABLE QSizeF contentBox(int count, double singleWidth, double singleHeight) const;
    Q_INVOKABLE QVariantList gridRows(int count) const;
    Q_INVOKABLE int gridColumns(int count) const;
    Q_INVOKABLE double gridCellSize(int count, double availableWidth, double maxHeight) const;
    Q_INVOKABLE int decodeWidth(double devicePixelRatio, double width) const;
    // The image URL of a source at a decode width (through the image cache); empty when the
    // source does not resolve.
    Q_INVOKABLE QUrl imageUrl(const QString& source, int decodeWidth) const;
    Q_INVOKABLE bool isSecure(const QString& source) const;
    Q_INVOKABLE QString secureImageId(const QString& source) const;
    // Starts loading into the cache (the view's precache).
    Q_INVOKABLE void precache(const QString& source, int decodeWidth) const;

private:
    explicit DictationImages(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace corvanta
