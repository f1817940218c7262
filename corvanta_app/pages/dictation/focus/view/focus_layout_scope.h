#pragma once

#include <QObject>
#include <QQmlEngine>

#include <optional>

#include <QQuickItem>

namespace corvanta {

// The width the focus content lays out in, published by an item for its descendants:
// `FocusLayoutScope.width: w` on the provider; `FocusLayoutScope.widthOf(item)` finds the
// nearest one above an item (negative when there is none).
class FocusLayoutScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(FocusLayoutScope)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)

public:
    explicit FocusLayoutScope(QObject* parent = nullptr);

    double width() const { return m_width; }
    void setWidth(double width);

    static std::optional<double> maybeWidthOf(const QQuickItem* item);
    Q_INVOKABLE double widthOf(QQuickItem* item) const;
    static FocusLayoutScope* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void widthChanged();

private:
    double m_width = -1;
};

}  // namespace corvanta
