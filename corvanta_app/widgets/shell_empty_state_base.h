#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace corvanta {

// The root of the shell's empty states: which of the retry and back handlers the caller
// connected (`onRetry`, `onBack`), since only a handled callback adds its button.
class ShellEmptyStateBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasRetry READ hasRetry NOTIFY handlersChanged)
    Q_PROPERTY(bool hasBack READ hasBack NOTIFY handlersChanged)

public:
    explicit ShellEmptyStateBase(QQuickItem* parent = nullptr);

    bool hasRetry() const { return m_hasRetry; }
    bool hasBack() const { return m_hasBack; }

Q_SIGNALS:
    void retry();
    void back();
    void handlersChanged();

protected:
    void componentComplete() override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateHandlers();

    bool m_hasRetry = false;
    bool m_hasBack = false;
};

}  // namespace corvanta
