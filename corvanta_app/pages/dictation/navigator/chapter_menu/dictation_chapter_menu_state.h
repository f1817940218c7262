#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace corvanta {

// The chapter list of the word-book navigator and of the wrong-word export page. Each item is
// a map with "key", "title", "wordCount", "accuracy" and optionally "child" and "builder"
// (components; the builder wins). `tiles` is what the view draws, one map per item in order:
// "key", "label", "expanded", "headerShown", "dividerAbove", "content" (the component to show
// when expanded, or null) and "item" (the item as given).
class DictationChapterMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(QStringList expandedKeys READ expandedKeys WRITE setExpandedKeys NOTIFY
                   expandedKeysChanged)
    Q_PROPERTY(QStringList hiddenHeaderKeys READ hiddenHeaderKeys WRITE setHiddenHeaderKeys NOTIFY
                   hiddenHeaderKeysChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)

public:
    explicit DictationChapterMenuState(QObject* parent = nullptr);

    QVariantList items() const { return m_items; }
    void setItems(const QVariantList& items);
    QStringList expandedKeys() const { return m_expandedKeys; }
    void setExpandedKeys(const QStringList& keys);
    QStringList hiddenHeaderKeys() const { return m_hiddenHeaderKeys; }
    void setHiddenHeaderKeys(const QStringList& keys);
    QVariantList tiles() const { return m_tiles; }

    // "common.corpus.section.itemSummaryFormat" with the accuracy at 2 decimals.
    Q_INVOKABLE static QString headerLabel(const QString& title, int wordCount, double accuracy);

Q_SIGNALS:
    void itemsChanged();
    void expandedKeysChanged();
    void hiddenHeaderKeysChanged();
    void tilesChanged();

private:
    void rebuildTiles();

    QVariantList m_items;
    QStringList m_expandedKeys;
    QStringList m_hiddenHeaderKeys;
    QVariantList m_tiles;
};

}  // namespace corvanta
