#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>

#include <memory>

#include "app_anchored_popup_menu_controller.h"
#include "kit_timer.h"

namespace tessera {

// The open and close sequences of one anchored popup menu. QML shows what this state asks for:
// the modal popup on modalRequested, the non-modal popup while hoverShown.
class AppAnchoredPopupMenuState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* anchor READ anchor WRITE setAnchor NOTIFY settingsChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool openOnTap READ openOnTap WRITE setOpenOnTap NOTIFY settingsChanged)
    Q_PROPERTY(bool openOnHover READ openOnHover WRITE setOpenOnHover NOTIFY settingsChanged)
    Q_PROPERTY(bool hoverInteractive READ hoverInteractive WRITE setHoverInteractive NOTIFY
                   settingsChanged)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* controller READ controller WRITE
                   setController NOTIFY settingsChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY settingsChanged)

    // The anchor takes pointer and key input at all.
    Q_PROPERTY(bool interactive READ isInteractive NOTIFY settingsChanged)
    // A tap, Enter or Space opens the menu.
    Q_PROPERTY(bool activates READ activates NOTIFY settingsChanged)
    // The label is not blank, so it shows as tooltip and accessibility name.
    Q_PROPERTY(bool hasLabel READ hasLabel NOTIFY settingsChanged)

    Q_PROPERTY(bool routeOpen READ routeOpen NOTIFY stateChanged)
    Q_PROPERTY(bool opening READ isOpening NOTIFY stateChanged)
    Q_PROPERTY(bool hoverShown READ hoverShown NOTIFY stateChanged)
    Q_PROPERTY(bool anchorHovered READ anchorHovered NOTIFY stateChanged)
    Q_PROPERTY(bool popupHovered READ popupHovered NOTIFY stateChanged)

public:
    static constexpr int kHoverCloseDelayMs = 140;

    explicit AppAnchoredPopupMenuState(QObject* parent = nullptr);
    ~AppAnchoredPopupMenuState() override;

    QQuickItem* anchor() const { return m_anchor; }
    void setAnchor(QQuickItem* anchor);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool openOnTap() const { return m_openOnTap; }
    void setOpenOnTap(bool open);
    bool openOnHover() const { return m_openOnHover; }
    void setOpenOnHover(bool open);
    bool hoverInteractive() const { return m_hoverInteractive; }
    void setHoverInteractive(bool interactive);
    AppAnchoredPopupMenuController* controller() const { return m_controller; }
    void setController(AppAnchoredPopupMenuController* controller);
    QString label() const { return m_label; }
    void setLabel(const QString& label);

    bool isInteractive() const { return m_openOnTap || m_openOnHover; }
    bool activates() const { return m_enabled && m_openOnTap; }
    bool hasLabel() const { return !isBlankLabel(m_label); }
    static bool isBlankLabel(const QString& label);

    bool routeOpen() const { return m_routeOpen; }
    bool isOpening() const { return m_opening; }
    bool hoverShown() const { return m_hoverShown; }
    bool anchorHovered() const { return m_anchorHovered; }
    bool popupHovered() const { return m_popupHovered; }

    void setTimerFactory(KitTimerFactory factory);

    // The one opening routine of a tap, Enter, Space, the press action and the controller.
    Q_INVOKABLE void openMenu();
    Q_INVOKABLE void openHoverMenu();
    Q_INVOKABLE void hideHoverMenu();
    // The controller's close: the non-modal popup and the modal one.
    Q_INVOKABLE void closeMenu();
    Q_INVOKABLE void setAnchorHovered(bool hovered);
    Q_INVOKABLE void setPopupHovered(bool hovered);
    // The modal popup is gone, with a chosen value or without one.
    Q_INVOKABLE void finishModal(const QVariant& value, bool hasValue);
    // Showing the modal popup failed.
    Q_INVOKABLE void failModal();
    // The menu leaves the screen: nothing is reported afterwards.
    Q_INVOKABLE void dispose();

Q_SIGNALS:
    void settingsChanged();
    void stateChanged();
    // Show the modal popup against this rectangle in the window's coordinates.
    void modalRequested(const QRectF& anchorRect);
    void modalCloseRequested();
    void openChanged(bool open);
    void selected(const QVariant& value);

private:
    void continueOpening(bool retried);
    void scheduleHoverClose();
    void cancelHoverClose();

    QPointer<QQuickItem> m_anchor;
    bool m_enabled = true;
    bool m_openOnTap = true;
    bool m_openOnHover = false;
    bool m_hoverInteractive = false;
    QPointer<AppAnchoredPopupMenuController> m_controller;
    QString m_label;

    bool m_routeOpen = false;
    bool m_opening = false;
    bool m_hoverShown = false;
    bool m_anchorHovered = false;
    bool m_popupHovered = false;
    bool m_disposed = false;

    KitTimerFactory m_timerFactory;
    std::unique_ptr<KitTimer> m_hoverCloseTimer;
    AppAnchoredPopupMenuController::Binding m_binding;
};

}  // namespace tessera
