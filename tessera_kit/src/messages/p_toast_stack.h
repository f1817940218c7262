#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QSet>

#include <memory>
#include <vector>

#include "p_toast_controller.h"
#include "toast_timers.h"

namespace tessera {

// The toasts on screen, in display order. Rows keep their place while they play
// their exit, so each card keeps its delegate (and its animation) until
// removeRenderedItem() drops it.
class PToastEntryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        EntryKeyRole = Qt::UserRole + 1,
        ToastIdRole,
        SummaryRole,
        DetailRole,
        HasDetailRole,
        SeverityRole,
        RepeatCountRole,
        ExitingRole,
    };

    struct Entry {
        int key;
        PToastItem item;
        bool exiting;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Entry>& entries() const { return m_entries; }
    int rowOfId(const QString& id) const;
    int rowOfKey(int key) const;
    void append(const PToastItem& item);
    void setItem(int row, const PToastItem& item);
    void setExiting(int row, bool exiting);
    void removeAt(int row);

private:
    std::vector<Entry> m_entries;
    int m_nextKey = 1;
};

// The toast stack's state: which of the controller's items are on screen, their
// dismissal timers and the pinned ids. PToast.qml draws it; the view is the
// item itself.
class PToastStack : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::PToastController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(int maxVisible READ maxVisible WRITE setMaxVisible NOTIFY maxVisibleChanged)
    Q_PROPERTY(tessera::PToastEntryModel* entries READ entries CONSTANT)

public:
    explicit PToastStack(QQuickItem* parent = nullptr);
    ~PToastStack() override;

    // Tests pass a fake; the default runs on QTimer and the window's frames.
    void setTimers(std::shared_ptr<ToastTimers> timers);

    PToastController* controller() const { return m_controller; }
    void setController(PToastController* controller);
    int maxVisible() const { return m_maxVisible; }
    void setMaxVisible(int count);
    PToastEntryModel* entries() { return &m_entries; }
    const PToastEntryModel* entries() const { return &m_entries; }

    bool hasTimer(const QString& id) const { return m_timers.contains(id); }
    bool isKeptVisible(const QString& id) const { return m_keptVisible.contains(id); }

    // Called by a card when it expands: it no longer times out.
    Q_INVOKABLE void keepVisible(const QString& id);
    // Called when an entry's exit has run back to the start; ignored unless it is
    // exiting.
    Q_INVOKABLE void removeRenderedItem(int entryKey);
    // The card's close button.
    Q_INVOKABLE void close(const QString& id);
    // A swipe: through the remove handler when the view has one, else to the
    // controller.
    Q_INVOKABLE void dismiss(const QString& id);

Q_SIGNALS:
    void controllerChanged();
    void maxVisibleChanged();
    void remove(const QString& id);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QList<PToastItem> visibleItems() const;
    void syncItems();
    void scheduleSync();
    void schedule(const PToastItem& item);
    void scheduleAll();
    void cancelTimer(const QString& id);
    void cancelAllTimers();

    PToastEntryModel m_entries;
    std::shared_ptr<ToastTimers> m_timerSource;
    QtToastTimers* m_qtTimers = nullptr;
    QPointer<PToastController> m_controller;
    QMetaObject::Connection m_listening;
    QHash<QString, ToastTimers::Handle> m_timers;
    QSet<QString> m_keptVisible;
    bool m_syncScheduled = false;
    ToastTimers::Handle m_syncHandle = 0;
    bool m_started = false;
    int m_maxVisible = 4;
};

}  // namespace tessera
