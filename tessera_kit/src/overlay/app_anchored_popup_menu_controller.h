#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tessera {

// The three callbacks through which one menu is reachable from a controller.
struct AppAnchoredPopupMenuBinding {
    std::function<void()> open;
    std::function<void()> openNonModal;
    std::function<void()> close;
};

// Lets other code open and close the menus attached to it; the one attached last is the target.
class AppAnchoredPopupMenuController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int attachedCount READ attachedCount NOTIFY attachedChanged)

public:
    using Binding = std::shared_ptr<const AppAnchoredPopupMenuBinding>;

    explicit AppAnchoredPopupMenuController(QObject* parent = nullptr);

    // Opens the last attached menu as its anchor would (so its openOnHover and enabled count).
    Q_INVOKABLE void open();
    // Closes every menu, then shows the last one's non-modal popup, even when it is disabled.
    Q_INVOKABLE void openNonModal();
    // Closes every attached menu, in attachment order.
    Q_INVOKABLE void close();

    void attach(const Binding& binding);
    void detach(const Binding& binding);
    int attachedCount() const { return static_cast<int>(m_bindings.size()); }

Q_SIGNALS:
    void attachedChanged();

private:
    std::vector<Binding> m_bindings;
};

}  // namespace tessera
