/*
 * Turns the chapter items and the two key lists into the tile maps that the view draws. Each
 * setter stores its value, emits its own signal and then rebuilds all tiles, so a handler of that
 * signal which reads tiles still gets the previous ones; tilesChanged marks the new list.
 */
#include "dictation_chapter_menu_state.h"

#include "l10n/uii18n.h"

#include <QSet>

namespace corvanta {

DictationChapterMenuState::DictationChapterMenuState(QObject* parent) : QObject(parent) {}

// Unlike the key setters this does not compare first, so setting an equal list still emits and
// rebuilds.
void DictationChapterMenuState::setItems(const QVariantList& items) {
    m_items = items;
    Q_EMIT itemsChanged();
    rebuildTiles();
}

void DictationChapterMenuState::setExpandedKeys(const QStringList& keys) {
    if (m_expandedKeys == keys) {
        return;
    }
    m_expandedKeys = keys;
    Q_EMIT expandedKeysChanged();
    rebuildTiles();
}

void DictationChapterMenuState::setHiddenHeaderKeys(const QStringList& keys) {
    if (m_hiddenHeaderKeys == keys) {
        return;
    }
    m_hiddenHeaderKeys = keys;
    Q_EMIT hiddenHeaderKeysChanged();
    rebuildTiles();
}

// The number is formatted before translation: 87.5 is passed on as "87.50".
QString DictationChapterMenuState::headerLabel(const QString& title, int wordCount,
                                               double accuracy) {
    return UiI18n::tr(QStringLiteral("common.corpus.section.itemSummaryFormat"),
                      {title, wordCount, QString::number(accuracy, 'f', 2)});
}

void DictationChapterMenuState::rebuildTiles() {
    const QSet<QString> expanded(m_expandedKeys.begin(), m_expandedKeys.end());
    const QSet<QString> hidden(m_hiddenHeaderKeys.begin(), m_hiddenHeaderKeys.end());
    QVariantList tiles;
    tiles.reserve(m_items.size());
    for (const QVariant& value : m_items) {
        const QVariantMap item = value.toMap();
        const QString key = item.value(QStringLiteral("key")).toString();
        const bool headerShown = !hidden.contains(key);
        const bool isExpanded = expanded.contains(key);
        QVariant content;
        // A collapsed chapter gets null content. For an expanded one the builder counts only if it
        // really holds an object; otherwise the child is tried, and it too must be an object to be
        // passed on.
        if (isExpanded) {
            const QVariant builder = item.value(QStringLiteral("builder"));
            content = builder.value<QObject*>() ? builder : item.value(QStringLiteral("child"));
        }
        // The tiles.isEmpty() test runs before this tile is appended, so the first tile has no
        // divider. A tile with a hidden header still counts: with A hidden and B shown, B gets
        // one.
        tiles.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("label"),
             headerLabel(item.value(QStringLiteral("title")).toString(),
                         item.value(QStringLiteral("wordCount")).toInt(),
                         item.value(QStringLiteral("accuracy")).toDouble())},
            {QStringLiteral("expanded"), isExpanded},
            {QStringLiteral("headerShown"), headerShown},
            {QStringLiteral("dividerAbove"), headerShown && !tiles.isEmpty()},
            {QStringLiteral("content"), content.value<QObject*>() ? content : QVariant()},
            {QStringLiteral("item"), item},
        });
    }
    m_tiles = tiles;
    Q_EMIT tilesChanged();
}

}  // namespace corvanta
