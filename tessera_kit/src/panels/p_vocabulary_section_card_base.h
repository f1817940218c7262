#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QVariant>

namespace tessera {

// Root of PVocabularySectionCard: its three actions as signals (handlers onStartDictation,
// onListening, onEdit) and the dispatch of a collapsed-menu value to them.
class PVocabularySectionCardBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PVocabularySectionCardBase(QQuickItem* parent = nullptr);

    Q_INVOKABLE void handleCollapsedMenuSelected(const QVariant& value);

Q_SIGNALS:
    void startDictation();
    void listening();
    void edit();
};

}  // namespace tessera
