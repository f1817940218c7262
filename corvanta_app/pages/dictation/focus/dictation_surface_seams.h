#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvanta {

struct WordData;

// The calls the practice surfaces make into parts of the page that are built elsewhere (the
// settings panel and image widgets, the examples, the favourite dialog, the
// practice-data sync). Each does nothing until the page installs the real one; this is the one
// place they go through.
struct DictationSurfaceSeams {
    // The dictation settings panel on a tab (2 is the display tab).
    std::function<void(int tab)> openSettingsTab = [](int) {};
    // A typed change counts as user activity for the practice-data sync.
    std::function<void()> reportUserInteraction = [] {};
    // The example sentences offered for a word, and the preload of the next word's ones.
    std::function<QStringList(const WordData&)> examplesForWord = [](const WordData&) {
        return QStringList();
    };
    std::function<void(const WordData&)> preloadNextExampleFor = [](const WordData&) {};
    // The translation of one of those sentences; empty when it has none.
    std::function<QString(const WordData&, const QString& sentence)> exampleTranslation =
        [](const WordData&, const QString&) { return QString(); };
    // Calls back, while the context lives, whenever the offered sentences change.
    std::function<QMetaObject::Connection(QObject* context, std::function<void()>)> watchExamples =
        [](QObject*, std::function<void()>) { return QMetaObject::Connection(); };
    // The add-to-personal-vocabulary dialog; reports whether the word was stored.
    std::function<void(const WordData&, std::function<void(bool added)>)> showFavoriteDialog =
        [](const WordData&, std::function<void(bool)>) {};
    // The image popup's source rule; until it is built a non-blank source is used as given.
    std::function<std::optional<QString>(const QString&)> resolveImageSource =
        [](const QString& source) -> std::optional<QString> {
        return source.isEmpty() ? std::nullopt : std::optional<QString>(source);
    };
    // The image popup's reading of a stored image text; until it is built the word record's
    // own split.
    std::function<QStringList(const QString&)> parseImageSources;
    // The default word picture was tapped.
    std::function<void()> defaultImageTap = [] {};

    static DictationSurfaceSeams& current();
};

}  // namespace corvanta
