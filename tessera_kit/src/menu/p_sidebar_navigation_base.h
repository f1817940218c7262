#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>

namespace tessera {

// Root of PSidebarNavigation: the rail's one piece of state, `internalExtended`. It follows
// every `extended` the parent passes; the toggle reports to an `onExtendedToggleRequested`
// handler when there is one, and flips the state itself otherwise.
class PSidebarNavigationBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool extended READ extended WRITE setExtended NOTIFY extendedChanged)
    Q_PROPERTY(bool internalExtended READ internalExtended NOTIFY internalExtendedChanged)

public:
    explicit PSidebarNavigationBase(QQuickItem* parent = nullptr);

    bool extended() const { return m_extended; }
    void setExtended(bool extended);
    bool internalExtended() const { return m_internalExtended; }

    Q_INVOKABLE void toggleExtended();

Q_SIGNALS:
    void extendedChanged();
    void internalExtendedChanged();
    void extendedToggleRequested(bool extended);

private:
    void setInternalExtended(bool extended);

    bool m_extended = false;
    bool m_internalExtended = false;
};

}  // namespace tessera
