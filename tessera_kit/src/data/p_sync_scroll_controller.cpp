/*
 * Holds several views at one horizontal offset. When a view moves, its handle passes the change to
 * handleMoved(), which stores the position and copies it to the other attached handles. Those
 * copies fire change signals of their own, and m_syncing stops them from starting another round.
 * Centring a column animates one view only and lets the others follow by the same path.
 */
#include "p_sync_scroll_controller.h"

#include <algorithm>

#include "p_column.h"

namespace tessera {

PSyncScrollHandle::PSyncScrollHandle(PSyncScrollController* group, QQuickItem* view)
    : QObject(group), m_group(group), m_view(view) {
    if (!view)
        return;
    // Flickable is private API: reach contentX through its meta-object.
    const QMetaObject* meta = view->metaObject();
    const int moved = meta->indexOfSignal("contentXChanged()");
    // An item without this signal is still registered, but its own movements are not reported to
    // the group.
    if (moved >= 0)
        connect(view, meta->method(moved), this,
                staticMetaObject.method(staticMetaObject.indexOfSlot("viewMoved()")));
    // A view that a rebuild replaced leaves the group at once, so the list never grows.
    connect(view, &QObject::destroyed, this, [this] {
        // The view is already gone for the QPointer here, so attached() is false. Deletion is
        // deferred because this code still runs inside the handle's own connection.
        m_group->unregister(this);
        emit viewChanged();
        deleteLater();
    });
}

void PSyncScrollHandle::viewMoved() {
    m_group->handleMoved(this);
}

double PSyncScrollHandle::offset() const {
    return m_view ? m_view->property("contentX").toDouble() : 0;
}

double PSyncScrollHandle::viewportWidth() const {
    return m_view ? m_view->width() : 0;
}

double PSyncScrollHandle::maxOffset() const {
    if (!m_view)
        return 0;
    // Content narrower than the view cannot scroll, so the difference is held at 0.
    return std::max(0.0, m_view->property("contentWidth").toDouble() - m_view->width());
}

void PSyncScrollHandle::jumpTo(double offset) {
    if (m_view)
        m_view->setProperty("contentX", offset);
}

void PSyncScrollHandle::animateTo(double offset, int durationMs) {
    emit animateRequested(offset, durationMs);
}

PSyncScrollController::~PSyncScrollController() {
    // The handles are children and go with the group; they must not call back into it.
    for (PSyncScrollHandle* handle : m_handles)
        handle->disconnect(this);
    m_handles.clear();
}

std::optional<double> PSyncScrollController::scrollingLeftEdge(
    const std::vector<ColumnSpan>& columns, int index) {
    if (index < 0 || index >= static_cast<int>(columns.size()) || columns[index].frozen)
        return std::nullopt;
    // Frozen columns take no space in the scrolling area. Widths 100 (frozen), 80 and 120 put the
    // column at index 2 at 80.
    double x = 0;
    for (int i = 0; i < index; ++i) {
        if (!columns[i].frozen)
            x += columns[i].width;
    }
    return x;
}

double PSyncScrollController::centerTarget(double left, double width, double viewport,
                                           double maxOffset) {
    // Left 400, width 100 and viewport 300 give 400 + 50 - 150 = 300. Left 0 would give -100 and
    // becomes 0. The inner maximum keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    return std::clamp(left + width / 2 - viewport / 2, 0.0, std::max(0.0, maxOffset));
}

PSyncScrollHandle* PSyncScrollController::createAndRegister(QQuickItem* view) {
    auto* handle = new PSyncScrollHandle(this, view);
    // The handle is already connected, so this jump can reach handleMoved(); the equal offset ends
    // it there.
    handle->jumpTo(m_offset);
    m_handles.push_back(handle);
    emit countChanged();
    return handle;
}

void PSyncScrollController::handleMoved(PSyncScrollHandle* handle) {
    if (m_syncing)
        return;
    const double moved = handle->offset();
    if (moved == m_offset)
        return;
    // Must be set before setOffset() and the jumps, since both can run other code at once that
    // leads back here.
    m_syncing = true;
    setOffset(moved);
    for (PSyncScrollHandle* other : m_handles) {
        if (other != handle && other->attached())
            other->jumpTo(moved);
    }
    m_syncing = false;
}

void PSyncScrollController::unregister(PSyncScrollHandle* handle) {
    const auto it = std::find(m_handles.begin(), m_handles.end(), handle);
    if (it == m_handles.end())
        return;
    m_handles.erase(it);
    emit countChanged();
}

void PSyncScrollController::setOffset(double offset) {
    if (m_offset == offset)
        return;
    m_offset = offset;
    emit offsetChanged();
}

bool PSyncScrollController::centerColumn(const QVariantList& columns, int index) {
    std::vector<ColumnSpan> spans;
    for (const QVariant& entry : columns) {
        const auto* column = qobject_cast<PColumn*>(entry.value<QObject*>());
        // An entry that is no PColumn still gets a span of width 0, so the later indices stay in
        // line.
        spans.push_back(column ? ColumnSpan{column->width(), column->frozen()} : ColumnSpan{});
    }
    return centerColumn(spans, index);
}

bool PSyncScrollController::centerColumn(const std::vector<ColumnSpan>& columns, int index) {
    const std::optional<double> left = scrollingLeftEdge(columns, index);
    if (!left)
        return false;
    for (PSyncScrollHandle* handle : m_handles) {
        // The first attached view with a width is enough; views not yet laid out are passed over.
        if (!handle->attached() || handle->viewportWidth() <= 0)
            continue;
        const double target =
            centerTarget(*left, columns[index].width, handle->viewportWidth(), handle->maxOffset());
        // The shared offset takes the destination at once. The frames of the animation then
        // overwrite it through handleMoved().
        setOffset(target);
        handle->animateTo(target, kCenterDurationMs);
        return true;
    }
    return false;
}

}  // namespace tessera
