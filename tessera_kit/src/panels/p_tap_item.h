#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace tessera {

// Root of a view that reacts to taps only when its caller gave an `onTap` handler.
class PTapItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tappable READ tappable NOTIFY tappableChanged)

public:
    explicit PTapItem(QQuickItem* parent = nullptr);

    bool tappable() const { return m_tappable; }

Q_SIGNALS:
    void tap();
    void tappableChanged();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateTappable();

    bool m_tappable = false;
};

}  // namespace tessera
