/*
 * Shows the first few toasts of a controller and times their removal. The controller's changed
 * signal runs syncItems(), which compares the visible part of the queue with the entry model, adds
 * or updates rows, and marks those that left as exiting. An exiting row stays in the model until
 * removeRenderedItem() takes it out. A timer that fires doesn't touch the model: it removes the
 * item from the controller, and the change comes back through syncItems(). Timers are kept by
 * toast id, rows also have a key of their own.
 */
#include "p_toast_stack.h"

#include <QQuickWindow>

#include "kit_qml_helpers.h"

namespace tessera {

int PToastEntryModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, meaning a row, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant PToastEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
        case EntryKeyRole:
            return entry.key;
        case ToastIdRole:
            return entry.item.id();
        case SummaryRole:
            return entry.item.summary();
        case DetailRole:
            // A missing detail reads as an empty string; HasDetailRole tells whether there is text
            // to show.
            return entry.item.detail().value_or(QString());
        case HasDetailRole:
            return entry.item.hasDetail();
        case SeverityRole:
            return static_cast<int>(entry.item.severity());
        case RepeatCountRole:
            return entry.item.repeatCount();
        case ExitingRole:
            return entry.exiting;
        default:
            return {};
    }
}

QHash<int, QByteArray> PToastEntryModel::roleNames() const {
    return {
        {EntryKeyRole, "entryKey"},       {ToastIdRole, "toastId"},     {SummaryRole, "summary"},
        {DetailRole, "detail"},           {HasDetailRole, "hasDetail"}, {SeverityRole, "severity"},
        {RepeatCountRole, "repeatCount"}, {ExitingRole, "exiting"},
    };
}

int PToastEntryModel::rowOfId(const QString& id) const {
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].item.id() == id) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

int PToastEntryModel::rowOfKey(int key) const {
    for (size_t row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].key == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void PToastEntryModel::append(const PToastItem& item) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    // The key comes from a counter, not from the toast id, so an id that returns after its row was
    // removed gets a different key.
    m_entries.push_back({m_nextKey++, item, false});
    endInsertRows();
}

void PToastEntryModel::setItem(int row, const PToastItem& item) {
    m_entries[static_cast<size_t>(row)].item = item;
    const QModelIndex at = index(row);
    // No roles are named, so views refresh all of them; setExiting() names just its own.
    Q_EMIT dataChanged(at, at);
}

void PToastEntryModel::setExiting(int row, bool exiting) {
    m_entries[static_cast<size_t>(row)].exiting = exiting;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {ExitingRole});
}

void PToastEntryModel::removeAt(int row) {
    beginRemoveRows({}, row, row);
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

PToastStack::PToastStack(QQuickItem* parent) : QQuickItem(parent) {
    auto timers = std::make_shared<QtToastTimers>();
    // Keeps a typed pointer to the default timers, because itemChange() has to pass them the
    // window; m_timerSource holds the ownership.
    m_qtTimers = timers.get();
    m_timerSource = std::move(timers);
}

PToastStack::~PToastStack() {
    QObject::disconnect(m_listening);
    // The timer callbacks capture this, so none may remain pending once the stack is gone.
    cancelAllTimers();
    if (m_syncScheduled) {
        m_timerSource->cancel(m_syncHandle);
    }
}

void PToastStack::setTimers(std::shared_ptr<ToastTimers> timers) {
    // Handles belong to the source that issued them, so they are cancelled before it is replaced.
    // The entries then start again with their full duration.
    cancelAllTimers();
    m_timerSource = std::move(timers);
    m_qtTimers = nullptr;
    scheduleAll();
}

void PToastStack::setController(PToastController* controller) {
    if (controller == m_controller) {
        return;
    }
    QObject::disconnect(m_listening);
    m_controller = controller;
    if (m_controller) {
        m_listening =
            connect(m_controller, &PToastController::changed, this, &PToastStack::syncItems);
    }
    if (!m_started) {
        // The first controller fills the stack at once, as the view starts.
        m_started = m_controller != nullptr;
        for (const PToastItem& item : visibleItems()) {
            m_entries.append(item);
        }
        scheduleAll();
    } else {
        // A later controller is picked up by a deferred sync. Timers and kept ids are dropped now
        // because they refer to toasts of the previous controller.
        cancelAllTimers();
        m_keptVisible.clear();
        scheduleSync();
    }
    Q_EMIT controllerChanged();
}

void PToastStack::setMaxVisible(int count) {
    if (count == m_maxVisible) {
        return;
    }
    m_maxVisible = count;
    Q_EMIT maxVisibleChanged();
    syncItems();
}

// Takes items from the front of the queue up to m_maxVisible; a limit of zero or less shows none.
// Skipped repeats don't use up a place: ids a, a, b with a limit of 2 give a and b.
QList<PToastItem> PToastStack::visibleItems() const {
    QList<PToastItem> visible;
    if (!m_controller) {
        return visible;
    }
    QSet<QString> seen;
    for (const PToastItem& item : m_controller->messages()) {
        if (visible.size() >= m_maxVisible) {
            break;
        }
        // Entries are keyed by id: a second item under an id already shown waits in
        // the queue instead of fighting the first one for the same card.
        if (seen.contains(item.id())) {
            continue;
        }
        seen.insert(item.id());
        visible.append(item);
    }
    return visible;
}

void PToastStack::syncItems() {
    const QList<PToastItem> visible = visibleItems();
    QSet<QString> ids;
    for (const PToastItem& item : visible) {
        ids.insert(item.id());
    }
    // An id that is no longer visible loses its kept mark, so it is timed normally if it comes
    // back.
    m_keptVisible.removeIf([&](const QString& id) { return !ids.contains(id); });

    const auto& entries = m_entries.entries();
    for (size_t row = 0; row < entries.size(); ++row) {
        const PToastItem& shown = entries[row].item;
        // Rows already on their way out are left alone, so each exit is announced once.
        if (!ids.contains(shown.id()) && !entries[row].exiting) {
            cancelTimer(shown.id());
            m_entries.setExiting(static_cast<int>(row), true);
        }
    }
    for (const PToastItem& item : visible) {
        const int row = m_entries.rowOfId(item.id());
        if (row < 0) {
            m_entries.append(item);
            schedule(item);
            continue;
        }
        // The comparison covers every field, so a raised repeat count also counts as a change and
        // gives the toast a fresh, full duration. The old timer has to be cancelled first, as
        // schedule() does nothing while one is running.
        if (!(entries[static_cast<size_t>(row)].item == item)) {
            m_entries.setItem(row, item);
            cancelTimer(item.id());
            schedule(item);
        }
        // A toast that came back before its row was removed is revived in place instead of getting
        // a second row.
        if (entries[static_cast<size_t>(row)].exiting) {
            m_entries.setExiting(row, false);
        }
    }
    // Revived rows lost their timer when they began to exit; if their item is unchanged, this is
    // where they get a new one.
    scheduleAll();
}

// Several requests before the timer fires lead to a single sync.
void PToastStack::scheduleSync() {
    if (m_syncScheduled) {
        return;
    }
    m_syncScheduled = true;
    m_syncHandle = m_timerSource->start(std::chrono::milliseconds(0), [this] {
        m_syncScheduled = false;
        syncItems();
    });
}

// Starts at most one timer per id, and none for a toast kept visible, so it can be called
// repeatedly without prolonging a running one.
void PToastStack::schedule(const PToastItem& item) {
    const QString id = item.id();
    if (m_timers.contains(id) || m_keptVisible.contains(id)) {
        return;
    }
    // A duration of zero or less leaves right after the next frame.
    m_timers.insert(id, m_timerSource->start(item.duration(), [this, id] {
        // Forget the handle before removing the item: remove() emits changed(), and the sync that
        // follows would otherwise find and cancel a timer that has already fired.
        m_timers.remove(id);
        if (m_controller) {
            m_controller->remove(id);
        }
    }));
}

void PToastStack::scheduleAll() {
    for (const auto& entry : m_entries.entries()) {
        if (!entry.exiting) {
            schedule(entry.item);
        }
    }
}

void PToastStack::cancelTimer(const QString& id) {
    const auto found = m_timers.constFind(id);
    if (found != m_timers.constEnd()) {
        m_timerSource->cancel(found.value());
        m_timers.erase(found);
    }
}

void PToastStack::cancelAllTimers() {
    for (const ToastTimers::Handle handle : std::as_const(m_timers)) {
        m_timerSource->cancel(handle);
    }
    m_timers.clear();
}

// Stops the countdown and bars schedule() from starting another while the toast stays visible.
void PToastStack::keepVisible(const QString& id) {
    cancelTimer(id);
    m_keptVisible.insert(id);
}

// Removes a row by key once it has left the screen. The exiting check protects a toast that was
// revived in the meantime, and an unknown key is ignored.
void PToastStack::removeRenderedItem(int entryKey) {
    const int row = m_entries.rowOfKey(entryKey);
    if (row >= 0 && m_entries.entries()[static_cast<size_t>(row)].exiting) {
        m_entries.removeAt(row);
    }
}

void PToastStack::close(const QString& id) {
    if (m_controller) {
        m_controller->remove(id);
    }
}

// A handler of remove takes over the decision; without one the toast is removed from the
// controller directly.
void PToastStack::dismiss(const QString& id) {
    if (hasHandler(this, &PToastStack::remove)) {
        Q_EMIT remove(id);
    } else {
        close(id);
    }
}

void PToastStack::itemChange(ItemChange change, const ItemChangeData& value) {
    // After setTimers() m_qtTimers is null, so a replaced source isn't told about the window.
    if (change == ItemSceneChange && m_qtTimers) {
        m_qtTimers->setWindow(value.window);
    }
    QQuickItem::itemChange(change, value);
}

}  // namespace tessera
