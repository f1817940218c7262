#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <optional>

#include "app_anchored_popup_geometry.h"
#include "app_anchored_popup_surface_layout.h"

namespace tessera {

// The last measured size of a popup surface. A new measurement is kept only when it moved by a
// threshold, so that sub-pixel jitter never relayouts the popup.
struct PopupMeasurement {
    std::optional<double> width;
    std::optional<double> height;

    // Returns whether anything was stored. `together` stores both sizes when either moved (the
    // non-modal popup); otherwise each is stored on its own (the popup page).
    bool offer(double measuredWidth, double measuredHeight, double heightThreshold, bool together);
};

// The placement and measuring state of one shown popup (the modal page or the non-modal popup).
class AnchoredPopupPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF anchorRect READ anchorRect WRITE setAnchorRect NOTIFY inputsChanged)
    Q_PROPERTY(QVariant entries READ entries WRITE setEntries NOTIFY inputsChanged)
    Q_PROPERTY(
        int arrowAlignment MEMBER m_arrowAlignment WRITE setArrowAlignment NOTIFY inputsChanged)
    Q_PROPERTY(qreal gap MEMBER m_gap WRITE setGap NOTIFY inputsChanged)
    Q_PROPERTY(qreal itemSpacing MEMBER m_itemSpacing WRITE setItemSpacing NOTIFY inputsChanged)
    Q_PROPERTY(bool matchAnchorWidth MEMBER m_matchAnchorWidth WRITE setMatchAnchorWidth NOTIFY
                   inputsChanged)
    Q_PROPERTY(qreal maxHeight MEMBER m_maxHeight WRITE setMaxHeight NOTIFY inputsChanged)
    Q_PROPERTY(qreal screenMargin MEMBER m_screenMargin WRITE setScreenMargin NOTIFY inputsChanged)
    // A number above 0 fixes the width; anything else means none.
    Q_PROPERTY(QVariant width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY inputsChanged)
    // The page keeps a height that moved by 1; the non-modal popup by 0.5, storing both sizes.
    Q_PROPERTY(bool nonModal MEMBER m_nonModal WRITE setNonModal NOTIFY inputsChanged)

    Q_PROPERTY(tessera::AppAnchoredPopupGeometry geometry READ geometry NOTIFY geometryChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY geometryChanged)
    Q_PROPERTY(QVariant measuredHeight READ measuredHeight NOTIFY geometryChanged)
    Q_PROPERTY(QVariant measuredWidth READ measuredWidth NOTIFY geometryChanged)

public:
    explicit AnchoredPopupPageState(QObject* parent = nullptr);

    QRectF anchorRect() const { return m_anchorRect; }
    void setAnchorRect(const QRectF& rect);
    QVariant entries() const { return m_entries; }
    void setEntries(const QVariant& entries);
    void setArrowAlignment(int alignment);
    void setGap(qreal gap);
    void setItemSpacing(qreal spacing);
    void setMatchAnchorWidth(bool match);
    void setMaxHeight(qreal height);
    void setScreenMargin(qreal margin);
    QVariant width() const { return m_width; }
    void setWidth(const QVariant& width);
    QSizeF screenSize() const { return m_screenSize; }
    void setScreenSize(const QSizeF& size);
    void setNonModal(bool nonModal);

    AppAnchoredPopupGeometry geometry() const { return m_geometry; }
    // Ready once the width is known: fixed, or measured.
    bool isReady() const { return m_geometry.widthFixed || m_measurement.width.has_value(); }
    QVariant measuredHeight() const;
    QVariant measuredWidth() const;

    // Takes the surface's laid-out size; returns whether the popup is placed anew.
    Q_INVOKABLE bool offerMeasurement(qreal width, qreal height);

Q_SIGNALS:
    void inputsChanged();
    void geometryChanged();

private:
    void update();

    QRectF m_anchorRect;
    QVariant m_entries;
    int m_arrowAlignment = AppPopupMenuArrowAlignment::Anchor;
    qreal m_gap = 6;
    qreal m_itemSpacing = 0;
    bool m_matchAnchorWidth = false;
    qreal m_maxHeight = 500;
    qreal m_screenMargin = 0;
    QVariant m_width;
    QSizeF m_screenSize;
    bool m_nonModal = false;
    PopupMeasurement m_measurement;
    AppAnchoredPopupGeometry m_geometry;
};

// The surface's layout rules, for QML.
class AnchoredPopupSurfaceLayoutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::AppAnchoredPopupGeometry geometry READ geometry WRITE setGeometry NOTIFY
                   inputsChanged)
    Q_PROPERTY(QVariant entries READ entries WRITE setEntries NOTIFY inputsChanged)
    Q_PROPERTY(bool fillWidth MEMBER m_fillWidth WRITE setFillWidth NOTIFY inputsChanged)
    Q_PROPERTY(
        QVariant measuredHeight READ measuredHeight WRITE setMeasuredHeight NOTIFY inputsChanged)

    Q_PROPERTY(qreal paddingLeft READ paddingLeft NOTIFY layoutChanged)
    Q_PROPERTY(qreal paddingTop READ paddingTop NOTIFY layoutChanged)
    Q_PROPERTY(qreal paddingRight READ paddingRight NOTIFY layoutChanged)
    Q_PROPERTY(qreal paddingBottom READ paddingBottom NOTIFY layoutChanged)
    Q_PROPERTY(bool shrinkWrap READ shrinkWrap NOTIFY layoutChanged)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY layoutChanged)
    // Negative: unbounded.
    Q_PROPERTY(qreal columnMaxHeight READ columnMaxHeight NOTIFY layoutChanged)
    Q_PROPERTY(bool exactWidth READ exactWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool fullWidth READ fullWidth NOTIFY layoutChanged)

public:
    explicit AnchoredPopupSurfaceLayoutModel(QObject* parent = nullptr);

    AppAnchoredPopupGeometry geometry() const { return m_geometry; }
    void setGeometry(const AppAnchoredPopupGeometry& geometry);
    QVariant entries() const { return m_entries; }
    void setEntries(const QVariant& entries);
    void setFillWidth(bool fill);
    QVariant measuredHeight() const { return m_measuredHeight; }
    void setMeasuredHeight(const QVariant& height);

    qreal paddingLeft() const { return m_layout.padding.left(); }
    qreal paddingTop() const { return m_layout.padding.top(); }
    qreal paddingRight() const { return m_layout.padding.right(); }
    qreal paddingBottom() const { return m_layout.padding.bottom(); }
    bool shrinkWrap() const { return m_layout.shrinkWrap; }
    bool scrolls() const { return m_layout.scrolls; }
    qreal columnMaxHeight() const { return m_layout.columnMaxHeight.value_or(-1); }
    bool exactWidth() const { return m_layout.exactWidth; }
    bool fullWidth() const { return m_layout.fullWidth; }

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();

private:
    void update();

    AppAnchoredPopupGeometry m_geometry;
    QVariant m_entries;
    bool m_fillWidth = false;
    QVariant m_measuredHeight;
    PopupSurfaceLayout m_layout;
};

// A number above 0 in a QML value, or none.
std::optional<double> positiveNumberOf(const QVariant& value);

}  // namespace tessera
