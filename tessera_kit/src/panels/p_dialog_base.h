#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace tessera {

// The root of PDialog. Its close button is enabled only when someone handles
// close(), so the handler's presence is tracked here, where connections can be
// counted.
class PDialogBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCloseHandler READ hasCloseHandler NOTIFY hasCloseHandlerChanged)

public:
    explicit PDialogBase(QQuickItem* parent = nullptr);

    bool hasCloseHandler() const { return m_hasCloseHandler; }

Q_SIGNALS:
    void close();
    void hasCloseHandlerChanged();

protected:
    void componentComplete() override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void refreshCloseHandler();

    bool m_hasCloseHandler = false;
};

}  // namespace tessera
