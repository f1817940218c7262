#pragma once

#include "pages/dictation/focus/focus_swipe_tracker.h"

#include <QPointer>
#include <QQuickItem>

namespace corvanta {

// Watches the window's pointer events over this item for the compact swipe between words.
// It only observes: every event still reaches the views underneath.
class FocusSwipeArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabledSwipe READ enabledSwipe WRITE setEnabledSwipe NOTIFY enabledSwipeChanged)

public:
    explicit FocusSwipeArea(QQuickItem* parent = nullptr);
    ~FocusSwipeArea() override;

    bool enabledSwipe() const { return m_enabled; }
    void setEnabledSwipe(bool enabled);

Q_SIGNALS:
    void enabledSwipeChanged();
    void previousWordRequested();
    void nextWordRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void attach(QQuickWindow* window);
    void finish(FocusSwipeTracker::Outcome outcome);

    QPointer<QQuickWindow> m_window;
    FocusSwipeTracker m_tracker;
    bool m_enabled = true;
};

}  // namespace corvanta
