#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <optional>
#include <vector>

namespace tessera {

class PSyncScrollController;

// One registered horizontal scroll position: a Flickable (anything with contentX and
// contentWidth) of a table row. It leaves its group when its view goes away.
class PSyncScrollHandle : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickItem* view READ view NOTIFY viewChanged)

public:
    PSyncScrollHandle(PSyncScrollController* group, QQuickItem* view);

    QQuickItem* view() const { return m_view; }
    bool attached() const { return !m_view.isNull(); }
    double offset() const;
    double viewportWidth() const;
    double maxOffset() const;
    void jumpTo(double offset);
    void animateTo(double offset, int durationMs);

Q_SIGNALS:
    void viewChanged();
    // The view runs the animation; every frame reaches the group through contentX.
    void animateRequested(double target, int durationMs);

private Q_SLOTS:
    void viewMoved();

private:
    PSyncScrollController* m_group;
    QPointer<QQuickItem> m_view;
};

// Keeps the horizontal offsets of one table's header and rows in step.
class PSyncScrollController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset NOTIFY offsetChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int kCenterDurationMs = 220;

    struct ColumnSpan {
        double width = 0;
        bool frozen = false;
    };

    using QObject::QObject;
    ~PSyncScrollController() override;

    // The left edge of the column inside the scrolling area; none for an index out of range
    // or a frozen column.
    static std::optional<double> scrollingLeftEdge(const std::vector<ColumnSpan>& columns,
                                                   int index);
    static double centerTarget(double left, double width, double viewport, double maxOffset);

    double offset() const { return m_offset; }
    bool syncing() const { return m_syncing; }
    int count() const { return static_cast<int>(m_handles.size()); }
    const std::vector<PSyncScrollHandle*>& handles() const { return m_handles; }

    // A new position for the view, starting at the shared offset.
    Q_INVOKABLE tessera::PSyncScrollHandle* createAndRegister(QQuickItem* view);
    // Scrolls the given column (PColumn list) into the centre; false when nothing moved.
    Q_INVOKABLE bool centerColumn(const QVariantList& columns, int index);
    bool centerColumn(const std::vector<ColumnSpan>& columns, int index);

Q_SIGNALS:
    void offsetChanged();
    void countChanged();

private:
    friend class PSyncScrollHandle;
    void handleMoved(PSyncScrollHandle* handle);
    void unregister(PSyncScrollHandle* handle);
    void setOffset(double offset);

    std::vector<PSyncScrollHandle*> m_handles;
    double m_offset = 0;
    bool m_syncing = false;
};

}  // namespace tessera
