#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>

namespace tessera {

// The rules behind the PEmptyState placeholder: the icon size from the available width, and
// which of tap, retry and back the caller handles (only connected handlers count).
class PEmptyStateItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The explicit width, or 920 when the caller leaves the width open.
    Q_PROPERTY(double availableWidth READ availableWidth NOTIFY availableWidthChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY availableWidthChanged)
    Q_PROPERTY(bool hasTap READ hasTap NOTIFY handlersChanged)
    Q_PROPERTY(bool hasRetry READ hasRetry NOTIFY handlersChanged)
    Q_PROPERTY(bool hasBack READ hasBack NOTIFY handlersChanged)
    Q_PROPERTY(bool areaTappable READ areaTappable NOTIFY handlersChanged)

public:
    static constexpr double kUnboundedWidth = 920;

    explicit PEmptyStateItem(QQuickItem* parent = nullptr);

    // clamp(0.24 x width, 128, 240); a width of 0, below or not finite counts as unbounded.
    Q_INVOKABLE static double iconSizeFor(double availableWidth);
    // The primary colour at alpha 0.7.
    Q_INVOKABLE static QColor iconColorFor(const QColor& primaryColor);

    double availableWidth() const { return m_availableWidth; }
    double iconSize() const { return iconSizeFor(m_availableWidth); }
    bool hasTap() const { return m_hasTap; }
    bool hasRetry() const { return m_hasRetry; }
    bool hasBack() const { return m_hasBack; }
    bool areaTappable() const { return m_hasTap || m_hasRetry; }

    // A tap on the area: tap when handled, else retry.
    Q_INVOKABLE void tapArea();

Q_SIGNALS:
    void tap();
    void retry();
    void back();
    void availableWidthChanged();
    void handlersChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateAvailableWidth();
    void updateHandlers();

    double m_availableWidth = kUnboundedWidth;
    bool m_hasTap = false;
    bool m_hasRetry = false;
    bool m_hasBack = false;
};

}  // namespace tessera
