/*
 * Keeps the inputs of an anchored popup and recomputes its geometry and its surface layout
 * whenever one of them changes. In both classes a setter stores the value and emits inputsChanged,
 * which is connected to update(); that converts the entries, calls the resolver and announces the
 * result. Measured sizes take a separate path: PopupMeasurement filters out small movements first,
 * so that a layout that reacts to its own measurement can settle.
 */
#include "anchored_popup_page_state.h"

#include <cmath>

#include "app_popup_menu_entries.h"

namespace tessera {

bool PopupMeasurement::offer(double measuredWidth, double measuredHeight, double heightThreshold,
                             bool together) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
    if (!(measuredWidth > 0) || !(measuredHeight > 0)) {
        return false;
    }
    // The first measurement always counts as a move. Later ones are compared with the stored size,
    // not with the last offer, so slow drift is still taken once it adds up to the threshold.
    const bool heightMoved = !height || std::abs(*height - measuredHeight) >= heightThreshold;
    const bool widthMoved = !width || std::abs(*width - measuredWidth) >= 0.5;
    // Together, a move in one dimension stores both, keeping the pair from a single measurement.
    // Separately, each stands alone: with a height threshold of 1, going from 200 x 100 to 200.6 x
    // 100.6 stores the new width but leaves the height at 100.
    if (together) {
        if (heightMoved || widthMoved) {
            height = measuredHeight;
            width = measuredWidth;
            return true;
        }
        return false;
    }
    if (heightMoved) {
        height = measuredHeight;
    }
    if (widthMoved) {
        width = measuredWidth;
    }
    return heightMoved || widthMoved;
}

// Reads an optional size from QML. A number or numeric text such as "240" gives its value;
// undefined, null, "auto", zero, negative numbers and NaN all give nullopt.
std::optional<double> positiveNumberOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !(number > 0)) {
        return std::nullopt;
    }
    return number;
}

AnchoredPopupPageState::AnchoredPopupPageState(QObject* parent) : QObject(parent) {
    // Connected first in the constructor, so on a direct emission the geometry is recomputed
    // before later listeners of inputsChanged run. The update() below gives a geometry before any
    // input is set.
    connect(this, &AnchoredPopupPageState::inputsChanged, this, &AnchoredPopupPageState::update);
    update();
}

void AnchoredPopupPageState::setAnchorRect(const QRectF& rect) {
    if (m_anchorRect != rect) {
        m_anchorRect = rect;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setEntries(const QVariant& entries) {
    // Taken without comparing, so assigning the same list again still recomputes; the other
    // setters here skip equal values.
    m_entries = entries;
    Q_EMIT inputsChanged();
}

void AnchoredPopupPageState::setArrowAlignment(int alignment) {
    if (m_arrowAlignment != alignment) {
        m_arrowAlignment = alignment;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setGap(qreal gap) {
    if (m_gap != gap) {
        m_gap = gap;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setItemSpacing(qreal spacing) {
    if (m_itemSpacing != spacing) {
        m_itemSpacing = spacing;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setMatchAnchorWidth(bool match) {
    if (m_matchAnchorWidth != match) {
        m_matchAnchorWidth = match;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setMaxHeight(qreal height) {
    if (m_maxHeight != height) {
        m_maxHeight = height;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setScreenMargin(qreal margin) {
    if (m_screenMargin != margin) {
        m_screenMargin = margin;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setWidth(const QVariant& width) {
    if (m_width != width) {
        m_width = width;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setScreenSize(const QSizeF& size) {
    if (m_screenSize != size) {
        m_screenSize = size;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupPageState::setNonModal(bool nonModal) {
    if (m_nonModal != nonModal) {
        m_nonModal = nonModal;
        Q_EMIT inputsChanged();
    }
}

// An invalid variant stands for "not measured yet", and positiveNumberOf() reads it back as
// nullopt.
QVariant AnchoredPopupPageState::measuredHeight() const {
    return m_measurement.height ? QVariant(*m_measurement.height) : QVariant();
}

QVariant AnchoredPopupPageState::measuredWidth() const {
    return m_measurement.width ? QVariant(*m_measurement.width) : QVariant();
}

bool AnchoredPopupPageState::offerMeasurement(qreal width, qreal height) {
    // Non-modal popups follow height changes from half a point and store both dimensions together;
    // modal ones wait for a whole point and treat them separately.
    const double threshold = m_nonModal ? 0.5 : 1.0;
    if (!m_measurement.offer(width, height, threshold, m_nonModal)) {
        return false;
    }
    // Called directly because a measurement isn't an input: geometryChanged is emitted,
    // inputsChanged is not.
    update();
    return true;
}

void AnchoredPopupPageState::update() {
    PopupPlacementSettings s;
    s.anchor = m_anchorRect;
    s.arrowAlignment = static_cast<AppPopupMenuArrowAlignment::Value>(m_arrowAlignment);
    s.gap = m_gap;
    s.itemSpacing = m_itemSpacing;
    s.matchAnchorWidth = m_matchAnchorWidth;
    s.maxHeight = m_maxHeight;
    s.screenMargin = m_screenMargin;
    // An unset or unusable width reaches the resolver as nullopt rather than as 0.
    s.width = positiveNumberOf(m_width);
    s.measuredHeight = m_measurement.height;
    s.measuredWidth = m_measurement.width;
    PopupScreenMetrics screen;
    screen.size = m_screenSize;
    const auto entries = popupEntryMetricsOf(popupEntriesFromVariant(m_entries));
    m_geometry = AppAnchoredPopupGeometry::resolve(s, entries, screen);
    // Emitted on every run, even when the new geometry equals the old one.
    Q_EMIT geometryChanged();
}

AnchoredPopupSurfaceLayoutModel::AnchoredPopupSurfaceLayoutModel(QObject* parent)
    : QObject(parent) {
    connect(this, &AnchoredPopupSurfaceLayoutModel::inputsChanged, this,
            &AnchoredPopupSurfaceLayoutModel::update);
    update();
}

// Equal geometries stop here, so repeated geometryChanged signals from the page state needn't
// cause another layout pass.
void AnchoredPopupSurfaceLayoutModel::setGeometry(const AppAnchoredPopupGeometry& geometry) {
    if (!(m_geometry == geometry)) {
        m_geometry = geometry;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupSurfaceLayoutModel::setEntries(const QVariant& entries) {
    m_entries = entries;
    Q_EMIT inputsChanged();
}

void AnchoredPopupSurfaceLayoutModel::setFillWidth(bool fill) {
    if (m_fillWidth != fill) {
        m_fillWidth = fill;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupSurfaceLayoutModel::setMeasuredHeight(const QVariant& height) {
    if (m_measuredHeight != height) {
        m_measuredHeight = height;
        Q_EMIT inputsChanged();
    }
}

void AnchoredPopupSurfaceLayoutModel::update() {
    const auto entries = popupEntryMetricsOf(popupEntriesFromVariant(m_entries));
    // The measured height gets the same filter as the page's width, so a height of 0 counts as not
    // measured.
    m_layout = PopupSurfaceLayout::resolve(m_geometry, entries, m_fillWidth,
                                           positiveNumberOf(m_measuredHeight));
    Q_EMIT layoutChanged();
}

}  // namespace tessera
