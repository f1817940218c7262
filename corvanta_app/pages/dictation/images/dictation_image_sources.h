#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace corvanta {

// How the dictation's image views read a word's image sources: one rule for the popup, the
// grid, the layers and the preloading.
struct DictationImagePopup {
    static constexpr int kMaxSources = 9;

    // An "assets/..." path inside the packaged assets, a "secure-image:<id>" reference, an
    // http(s) address, or a path joined textually onto the word-image file host (so stored
    // "%xx" and "?" suffixes reach the host as written). Nothing for a blank text, an asset path
    // that would leave the asset root, or a host path with a ".." segment.
    static std::optional<QString> resolveSource(const QString& text);
    static std::optional<QString> resolveSource(const QString& text, const QString& fileHostBaseUrl);

    // Up to nine resolved sources of a list, a JSON array text or a separated text (line breaks,
    // else ";", else ","). A web address holding "," or ";" is split like any other text.
    static QStringList parseImageSources(const QVariant& value);
    static QStringList parseImageSources(const QVariant& value, const QString& fileHostBaseUrl);
    // The resolved, first nine of an already split list.
    static QStringList resolveSources(const QStringList& list, const QString& fileHostBaseUrl);

    // The display size of a picture, never enlarged.
    static QSizeF calculateImageSize(const QSizeF& size, double maxWidth, double maxHeight);

    // The popup's content box for a number of sources (1: the single-image limits).
    static QSizeF contentBox(int sourceCount, double singleWidth, double singleHeight);
};

// The popup's source rule against the configured file host, for the surfaces' resolvers.
std::optional<QString> resolveDictationImageSourceText(const QString& text);
// The popup's reading of a stored image text against the configured file host.
QStringList parseDictationImageSourceText(const QString& text);

// The grid of two to nine pictures.
struct DictationImageGridLayout {
    static constexpr double kSpacing = 8;

    // Pictures per row from the top; empty below two pictures.
    static QList<int> rows(int count);
    static int columns(int count) { return count <= 4 ? 2 : 3; }
    // The side of a square cell; `maxHeight` 0, negative or infinite does not limit it.
    static double cellSize(int count, double availableWidth, double maxHeight);
};

}  // namespace corvanta
