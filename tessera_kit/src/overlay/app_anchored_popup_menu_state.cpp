/*
 * Runs two separate ways of showing one menu and reports them through signals. The modal path goes
 * from openMenu through continueOpening to modalRequested, and stays open until finishModal or
 * failModal is called back. The non-modal path follows hover flags and a delayed close. In both,
 * flags change before signals go out, so a handler that calls back in sees the new state. After
 * dispose, no further opening starts.
 */
#include "app_anchored_popup_menu_state.h"

#include <QQuickWindow>
#include <QTimer>

namespace tessera {

AppAnchoredPopupMenuState::AppAnchoredPopupMenuState(QObject* parent)
    : QObject(parent), m_timerFactory(qtKitTimerFactory()) {
    // The controller shares ownership of the binding, so its callbacks can outlive this object.
    // The guarded pointer turns them into no-ops then.
    QPointer<AppAnchoredPopupMenuState> self(this);
    auto binding = std::make_shared<AppAnchoredPopupMenuBinding>();
    binding->open = [self] {
        if (self) {
            self->openMenu();
        }
    };
    binding->openNonModal = [self] {
        if (self) {
            self->openHoverMenu();
        }
    };
    binding->close = [self] {
        if (self) {
            self->closeMenu();
        }
    };
    m_binding = std::move(binding);
}

AppAnchoredPopupMenuState::~AppAnchoredPopupMenuState() {
    dispose();
}

void AppAnchoredPopupMenuState::setAnchor(QQuickItem* anchor) {
    if (m_anchor != anchor && !m_disposed) {
        m_anchor = anchor;
        Q_EMIT settingsChanged();
    }
}

void AppAnchoredPopupMenuState::setEnabled(bool enabled) {
    if (m_enabled != enabled) {
        m_enabled = enabled;
        Q_EMIT settingsChanged();
    }
}

void AppAnchoredPopupMenuState::setOpenOnTap(bool open) {
    if (m_openOnTap != open) {
        m_openOnTap = open;
        Q_EMIT settingsChanged();
    }
}

void AppAnchoredPopupMenuState::setOpenOnHover(bool open) {
    if (m_openOnHover != open) {
        m_openOnHover = open;
        Q_EMIT settingsChanged();
    }
}

void AppAnchoredPopupMenuState::setHoverInteractive(bool interactive) {
    if (m_hoverInteractive != interactive) {
        m_hoverInteractive = interactive;
        Q_EMIT settingsChanged();
    }
}

void AppAnchoredPopupMenuState::setController(AppAnchoredPopupMenuController* controller) {
    if (m_controller == controller || m_disposed) {
        return;
    }
    // Detaching first keeps the menu in one controller at a time. A controller already destroyed
    // reads as null here and is skipped.
    if (m_controller) {
        m_controller->detach(m_binding);
    }
    m_controller = controller;
    if (m_controller) {
        m_controller->attach(m_binding);
    }
    Q_EMIT settingsChanged();
}

void AppAnchoredPopupMenuState::setLabel(const QString& label) {
    if (m_label != label) {
        m_label = label;
        Q_EMIT settingsChanged();
    }
}

// An empty label counts as blank too, since the loop finds no visible character.
bool AppAnchoredPopupMenuState::isBlankLabel(const QString& label) {
    for (const QChar c : label) {
        // U+FEFF counts as white space for the trim the label rule uses.
        if (!c.isSpace() && c != QChar(0xFEFF)) {
            return false;
        }
    }
    return true;
}

// The old timer is stopped and dropped, so the next scheduled close creates one from the new
// factory.
void AppAnchoredPopupMenuState::setTimerFactory(KitTimerFactory factory) {
    cancelHoverClose();
    m_hoverCloseTimer.reset();
    m_timerFactory = std::move(factory);
}

void AppAnchoredPopupMenuState::openMenu() {
    if (m_disposed || !m_enabled) {
        return;
    }
    if (m_openOnHover) {
        openHoverMenu();
        return;
    }
    // The opening flag also covers the wait for a deferred retry, so a second tap in that time
    // does not start another opening.
    if (m_routeOpen || m_opening) {
        return;
    }
    m_opening = true;
    Q_EMIT stateChanged();
    continueOpening(false);
}

// Runs at most twice per opening: at once, and again from the event loop if the anchor has no size
// yet. The second pass looks up window and anchor afresh, as either may have gone in between.
void AppAnchoredPopupMenuState::continueOpening(bool retried) {
    auto stop = [this] {
        // Every early stop clears the flag, or the menu could never open again.
        m_opening = false;
        Q_EMIT stateChanged();
    };
    if (m_disposed) {
        m_opening = false;
        return;
    }
    QQuickWindow* window = m_anchor ? m_anchor->window() : nullptr;
    QQuickItem* overlay = window ? window->contentItem() : nullptr;
    if (!overlay || overlay->width() <= 0 || overlay->height() <= 0) {
        stop();
        return;
    }
    if (m_anchor->width() <= 0 || m_anchor->height() <= 0) {
        if (retried) {
            stop();
            return;
        }
        // Not laid out yet: look again once the current frame's work is done.
        QPointer<AppAnchoredPopupMenuState> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->continueOpening(true);
            }
        });
        return;
    }
    const QRectF anchorRect =
        m_anchor->mapRectToItem(overlay, QRectF(0, 0, m_anchor->width(), m_anchor->height()));
    // The popup counts as open before it is requested. A handler that fails to show it can
    // therefore call failModal at once, and openChanged(false) follows openChanged(true).
    m_routeOpen = true;
    m_opening = false;
    Q_EMIT stateChanged();
    Q_EMIT openChanged(true);
    Q_EMIT modalRequested(anchorRect);
}

void AppAnchoredPopupMenuState::finishModal(const QVariant& value, bool hasValue) {
    // Only the first result counts; a second call finds the flag cleared and reports nothing.
    if (!m_routeOpen) {
        return;
    }
    m_routeOpen = false;
    Q_EMIT stateChanged();
    if (m_disposed) {
        return;
    }
    // The close is reported before the value, so a handler of selected can already open the menu
    // again.
    Q_EMIT openChanged(false);
    if (hasValue) {
        Q_EMIT selected(value);
    }
}

void AppAnchoredPopupMenuState::failModal() {
    const bool wasOpen = m_routeOpen || m_opening;
    m_routeOpen = false;
    m_opening = false;
    Q_EMIT stateChanged();
    if (wasOpen && !m_disposed) {
        Q_EMIT openChanged(false);
    }
}

// Does not look at the enabled flag; openMenu tests it before coming here, while the controller's
// openNonModal does not. A pending close is cancelled even when the popup is already shown, which
// keeps it open.
void AppAnchoredPopupMenuState::openHoverMenu() {
    cancelHoverClose();
    if (m_hoverShown || m_disposed) {
        return;
    }
    m_popupHovered = false;
    m_hoverShown = true;
    Q_EMIT stateChanged();
    Q_EMIT openChanged(true);
}

void AppAnchoredPopupMenuState::hideHoverMenu() {
    cancelHoverClose();
    m_popupHovered = false;
    if (!m_hoverShown) {
        // Reported even with nothing shown, because the popup's hover flag may just have been
        // reset.
        Q_EMIT stateChanged();
        return;
    }
    m_hoverShown = false;
    Q_EMIT stateChanged();
    if (!m_disposed) {
        Q_EMIT openChanged(false);
    }
}

// The non-modal popup is hidden at once, but the modal one is only asked to close: its flag stays
// set until finishModal or failModal confirms.
void AppAnchoredPopupMenuState::closeMenu() {
    if (m_hoverShown) {
        hideHoverMenu();
    }
    if (m_routeOpen && !m_disposed) {
        Q_EMIT modalCloseRequested();
    }
}

void AppAnchoredPopupMenuState::setAnchorHovered(bool hovered) {
    if (m_disposed) {
        return;
    }
    m_anchorHovered = hovered;
    Q_EMIT stateChanged();
    if (hovered) {
        cancelHoverClose();
        openHoverMenu();
    } else {
        scheduleHoverClose();
    }
}

void AppAnchoredPopupMenuState::setPopupHovered(bool hovered) {
    if (m_disposed) {
        return;
    }
    m_popupHovered = hovered;
    Q_EMIT stateChanged();
    if (hovered) {
        cancelHoverClose();
    } else if (!m_anchorHovered) {
        scheduleHoverClose();
    }
}

// Gives the pointer time to cross from anchor to popup. Leaving the anchor starts 140 ms; entering
// the popup after 80 ms cancels it, and leaving the popup starts the full delay again. The flags
// are tested once more when the timer fires.
void AppAnchoredPopupMenuState::scheduleHoverClose() {
    cancelHoverClose();
    if (!m_hoverCloseTimer) {
        m_hoverCloseTimer = m_timerFactory();
    }
    QPointer<AppAnchoredPopupMenuState> self(this);
    m_hoverCloseTimer->start(kHoverCloseDelayMs, false, [self] {
        if (self && !self->m_anchorHovered && !self->m_popupHovered) {
            self->hideHoverMenu();
        }
    });
}

void AppAnchoredPopupMenuState::cancelHoverClose() {
    if (m_hoverCloseTimer) {
        m_hoverCloseTimer->stop();
    }
}

void AppAnchoredPopupMenuState::dispose() {
    if (m_disposed) {
        return;
    }
    // Set before detaching, because detach emits a signal whose handlers could call back in and
    // would otherwise open the menu again. It also makes the destructor's call harmless after an
    // explicit one.
    m_disposed = true;
    cancelHoverClose();
    m_hoverShown = false;
    m_anchor = nullptr;
    if (m_controller) {
        m_controller->detach(m_binding);
    }
    m_controller = nullptr;
}

}  // namespace tessera
