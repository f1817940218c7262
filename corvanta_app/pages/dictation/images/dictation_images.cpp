/*
 * Exposes the source, grid and loading rules to QML as a singleton that holds no state of its own.
 * Its methods forward to the plain C++ functions and turn their optional results into values QML
 * can test, such as an empty string or URL. Views resolve or parse a text first, then ask for a
 * URL at a decode width; the engine hands that URL to the image provider registered in create.
 */
#include "dictation_images.h"

#include <QQmlEngine>

#include "dictation_image_loading.h"
#include "dictation_image_sources.h"
#include "services/secure_image/secure_image_reference.h"

namespace corvanta {

DictationImages* DictationImages::create(QQmlEngine* engine, QJSEngine*) {
    // Registered before the object exists for QML, so a URL from imageUrl already has its provider
    // when a view uses it.
    DictationImageQmlProvider::registerOn(engine);
    return new DictationImages();
}

QString DictationImages::resolveSource(const QString& text) const {
    return DictationImagePopup::resolveSource(text).value_or(QString());
}

QStringList DictationImages::parseImageSources(const QVariant& value) const {
    // QML hands arrays over as QJSValue; a list of texts reads as a list.
    const QVariant plain = value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString
                               ? QVariant(value.toList())
                               : value;
    // Text skips the list conversion above because it still has to go through the JSON and
    // separator rules; only real lists arrive as lists.
    return DictationImagePopup::parseImageSources(plain);
}

QSizeF DictationImages::calculateImageSize(const QSizeF& size, double maxWidth,
                                           double maxHeight) const {
    return DictationImagePopup::calculateImageSize(size, maxWidth, maxHeight);
}

QSizeF DictationImages::contentBox(int count, double singleWidth, double singleHeight) const {
    return DictationImagePopup::contentBox(count, singleWidth, singleHeight);
}

QVariantList DictationImages::gridRows(int count) const {
    // Boxed into a variant list so that QML sees an ordinary array; it is empty for fewer than two
    // pictures.
    QVariantList out;
    for (const int n : DictationImageGridLayout::rows(count)) {
        out << n;
    }
    return out;
}

int DictationImages::gridColumns(int count) const {
    return DictationImageGridLayout::columns(count);
}

double DictationImages::gridCellSize(int count, double availableWidth, double maxHeight) const {
    return DictationImageGridLayout::cellSize(count, availableWidth, maxHeight);
}

int DictationImages::decodeWidth(double devicePixelRatio, double width) const {
    return dictationImageDecodeWidth(devicePixelRatio, width);
}

QUrl DictationImages::imageUrl(const QString& source, int decodeWidth) const {
    // The width is part of the cache key. A view gains from precache only if it passes the same
    // source and the same width here.
    const auto provider = dictationImageProviderForSource(source, decodeWidth);
    return provider ? provider->url() : QUrl();
}

bool DictationImages::isSecure(const QString& source) const {
    return SecureImageReference::tryParse(source).has_value();
}

QString DictationImages::secureImageId(const QString& source) const {
    const auto reference = SecureImageReference::tryParse(source);
    return reference ? reference->imageId : QString();
}

void DictationImages::precache(const QString& source, int decodeWidth) const {
    // An unresolved source is passed on as an empty optional rather than filtered here.
    precacheDictationImage(dictationImageProviderForSource(source, decodeWidth));
}

}  // namespace corvanta
