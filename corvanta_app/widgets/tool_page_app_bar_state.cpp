/*
 * Holds the state behind a tool page's app bar: measurements that follow the window width, and a
 * search row that opens on small windows and folds away when left empty. The layout is not stored;
 * layout() recomputes it from the inputs, and setters emit layoutChanged when an input changes.
 * The search row opens through expandSearch, its edits and clears start or stop an idle timer, and
 * collapseSearch closes it. The search config hears of edits and clears through its own signals.
 */
#include "tool_page_app_bar_state.h"

#include <algorithm>

#include <QMetaMethod>
#include <QQuickWindow>

#include "app_shell_navigator.h"
#include "responsive_breakpoints.h"
#include "shell_chrome_timers.h"

namespace corvanta {

void ToolPageSearchConfig::setController(tessera::PTextController* controller) {
    if (m_controller == controller) {
        return;
    }
    m_controller = controller;
    emit controllerChanged();
}

ToolPageAppBarLayout ToolPageAppBarLayout::forWidth(double windowWidth, bool hasSearch,
                                                    bool mobileSearch,
                                                    bool padCenteredTitleOnNarrow, bool showBack) {
    ToolPageAppBarLayout layout;
    layout.narrow = windowWidth < AppResponsiveContext::kMobileNavBelowWidth;
    layout.compactSearch = windowWidth < AppResponsiveContext::kPadMinWidth && hasSearch;
    // The row needs both a small window and the mobileSearch flag. Widening the window hides the
    // row but leaves the flag set, so the row returns when the window narrows again.
    layout.searchRowShown = layout.compactSearch && mobileSearch;
    // Up to and including 900, unlike `narrow`.
    layout.titlePadding =
        padCenteredTitleOnNarrow && windowWidth <= AppResponsiveContext::kMobileNavBelowWidth ? 60
                                                                                              : 0;
    layout.leadingWidth = layout.narrow && showBack ? 70 : 60;
    return layout;
}

QRectF ToolPageAppBarLayout::centredTitleSlot(double barWidth, double leadingEnd,
                                              double trailingStart, double titleWidth) {
    const double start = std::max(0.0, leadingEnd);
    // Keeping end at or after start makes the ranges of both clamps below valid; when the leading
    // and trailing parts meet or overlap, the title gets width 0.
    const double end = std::max(start, std::min(barWidth, trailingStart));
    const double width = std::clamp(titleWidth, 0.0, end - start);
    // The title is centred on the whole bar and shifts only as far as its neighbours force it.
    // With a bar of 400, a slot from 60 to 300 and a title of 220, the centred x of 90 is pulled
    // back to 80, so the title ends at 300.
    const double x = std::clamp((barWidth - width) / 2, start, end - width);
    return QRectF(x, 0, width, 0);
}

ToolPageAppBarState::ToolPageAppBarState(QQuickItem* parent) : QQuickItem(parent) {}

ToolPageAppBarState::~ToolPageAppBarState() {
    // The timer's callback captures this object, so a pending collapse is stopped before the
    // object goes away.
    cancelCollapse();
}

ToolPageAppBarLayout ToolPageAppBarState::layout() const {
    return ToolPageAppBarLayout::forWidth(m_windowWidth, m_search != nullptr, m_mobileSearch,
                                          m_padCenteredTitleOnNarrow, m_showBack);
}

void ToolPageAppBarState::setWindowWidth(double width) {
    if (m_windowWidth == width) {
        return;
    }
    m_windowWidth = width;
    emit layoutChanged();
}

void ToolPageAppBarState::setShowBack(bool show) {
    if (m_showBack == show) {
        return;
    }
    m_showBack = show;
    emit layoutChanged();
}

void ToolPageAppBarState::setPadCenteredTitleOnNarrow(bool pad) {
    if (m_padCenteredTitleOnNarrow == pad) {
        return;
    }
    m_padCenteredTitleOnNarrow = pad;
    emit layoutChanged();
}

void ToolPageAppBarState::setSearch(ToolPageSearchConfig* search) {
    if (m_search == search) {
        return;
    }
    // The old config is disconnected before the new one is stored; otherwise its later destruction
    // would clear the search that replaced it.
    disconnect(m_controllerConnection);
    disconnect(m_destroyedConnection);
    m_search = search;
    if (search) {
        // A new text controller starts without a pending collapse.
        m_controllerConnection = connect(search, &ToolPageSearchConfig::controllerChanged, this,
                                         &ToolPageAppBarState::cancelCollapse);
        m_destroyedConnection =
            connect(search, &QObject::destroyed, this, [this] { setSearch(nullptr); });
    } else {
        // Only losing the config resets mobileSearch; changing from one config to another leaves
        // it as it was.
        cancelCollapse();
        m_mobileSearch = false;
    }
    emit searchChanged();
    emit layoutChanged();
}

void ToolPageAppBarState::setMobileSearch(bool on) {
    if (m_mobileSearch == on) {
        return;
    }
    m_mobileSearch = on;
    emit layoutChanged();
}

void ToolPageAppBarState::expandSearch() {
    // Setting mobileSearch does nothing when it is already on, so a running countdown has to be
    // stopped separately.
    cancelCollapse();
    setMobileSearch(true);
}

void ToolPageAppBarState::cancelCollapse() {
    if (m_timer) {
        m_timer->stop();
    }
}

void ToolPageAppBarState::scheduleCollapse() {
    // Each call starts the delay afresh. With the row closed, no config, or text still present, it
    // only stops the old countdown.
    cancelCollapse();
    if (!m_mobileSearch || !m_search || !m_search->text().isEmpty()) {
        return;
    }
    // The timer is made on first use and then reused, so a test factory must be installed before
    // the first countdown; a later one does not reach this object.
    if (!m_timer) {
        m_timer = makeShellChromeTimer();
    }
    m_timer->start(kCollapseDelayMs, false, [this] {
        // The conditions are tested again on expiry, since text may have arrived or the row may
        // have closed during the delay.
        if (m_mobileSearch && (!m_search || m_search->text().isEmpty())) {
            collapseSearch();
        }
    });
}

void ToolPageAppBarState::collapseSearch() {
    cancelCollapse();
    // Focus moves to the window's content item before the mobileSearch check, so the focused item
    // loses it even when no search row is open.
    if (QQuickWindow* shown = window(); shown && shown->activeFocusItem()) {
        shown->contentItem()->forceActiveFocus();
    }
    if (!m_mobileSearch) {
        return;
    }
    // The controller is emptied first, so handlers that read it find no text. Both signals are
    // emitted even if it was already empty, and the local pointer keeps them on one config should
    // a handler set another.
    if (ToolPageSearchConfig* search = m_search) {
        if (auto* controller = search->controller(); controller && !controller->text().isEmpty()) {
            controller->clear();
        }
        emit search->changed(QString());
        emit search->clear();
    }
    setMobileSearch(false);
}

void ToolPageAppBarState::searchRowEdited(const QString& text) {
    if (m_search) {
        emit m_search->changed(text);
    }
    // Emptying the field starts the idle countdown, while any remaining text cancels it so that a
    // row in use stays open.
    if (text.isEmpty()) {
        scheduleCollapse();
    } else {
        cancelCollapse();
    }
}

void ToolPageAppBarState::searchRowCleared() {
    if (m_search) {
        emit m_search->clear();
    }
    scheduleCollapse();
}

}  // namespace corvanta

namespace corvanta {

void ToolPageAppBarState::pressBack() {
    static const QMetaMethod backSignal = QMetaMethod::fromSignal(&ToolPageAppBarState::back);
    // A connected handler takes over the back press entirely; the shell navigator is asked to pop
    // only when nobody listens.
    if (isSignalConnected(backSignal)) {
        emit back();
    } else {
        appShellNavigator().maybePop();
    }
}

}  // namespace corvanta
