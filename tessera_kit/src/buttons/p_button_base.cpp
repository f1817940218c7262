/*
 * Holds the inputs of a button and turns them into one set of resolved values for its look, size
 * and texts. Setters, theme and language changes, group changes and pointer or focus events all
 * lead to recompute, which has resolveValues fill m_r and applyResolved pass cursor, focus and
 * size on to the item. While QML is still creating the button, recompute just marks m_r as stale,
 * and resolved() fills it when someone reads it. Mouse and keyboard state enters through separate
 * methods, and a disabled button refuses hover, press and activation.
 */
#include "p_button_base.h"

#include <QCursor>
#include <QKeyEvent>

#include <cmath>
#include <limits>

#include "p_button_group.h"
#include "tessera_localization.h"
#include "tessera_theme_provider.h"

namespace tessera {

namespace {

// Press and release handlers share this test, so the button claims both halves of the same
// keystroke.
bool isActivationKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A positive code point settles it without a look at the variant; zero or less means that none is
// given.
bool iconGiven(const QVariant& icon, int codePoint) {
    if (codePoint > 0) {
        return true;
    }
    if (icon.typeId() == QMetaType::QString) {
        return !icon.toString().isEmpty();
    }
    // A component draws a custom icon item; any other value counts as no icon.
    return qobject_cast<QQmlComponent*>(icon.value<QObject*>()) != nullptr;
}

}  // namespace

PButtonBase::PButtonBase(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(true);
    // The item takes no mouse buttons itself; pointer state arrives through pointerEntered,
    // pointerExited and setPressedState.
    setAcceptedMouseButtons(Qt::NoButton);
    // Both sources are shared by the whole program, so a new theme or language reaches the button
    // without any setter being called.
    connect(TesseraThemeProvider::instance(), &TesseraThemeProvider::changed, this,
            &PButtonBase::recompute);
    connect(TesseraLocalization::instance(), &TesseraLocalization::revisionChanged, this,
            &PButtonBase::recompute);
    recompute();
}

// The setters follow one pattern: leave on an equal value, store, emit, recompute. Leaving early
// stops binding loops and needless work. The property's own signal goes out before recompute, so
// on a finished button a handler that reads resolved() there still gets the former result;
// resolvedChanged is the signal for derived values.
void PButtonBase::setLabel(const QString& value) {
    if (m_label == value) {
        return;
    }
    m_label = value;
    emit labelChanged();
    recompute();
}

// When not empty, this text wins over m_label and is shown without a translation lookup.
void PButtonBase::setPlainLabel(const QString& value) {
    if (m_plainLabel == value) {
        return;
    }
    m_plainLabel = value;
    emit plainLabelChanged();
    recompute();
}

void PButtonBase::setPlainTooltip(const QString& value) {
    if (m_plainTooltip == value) {
        return;
    }
    m_plainTooltip = value;
    emit plainTooltipChanged();
    recompute();
}

void PButtonBase::setIcon(const QVariant& value) {
    if (m_icon == value) {
        return;
    }
    m_icon = value;
    emit iconChanged();
    recompute();
}

void PButtonBase::setIconCodePoint(int value) {
    if (m_iconCodePoint == value) {
        return;
    }
    m_iconCodePoint = value;
    emit iconCodePointChanged();
    recompute();
}

void PButtonBase::setIconPos(int value) {
    if (m_iconPos == value) {
        return;
    }
    m_iconPos = value;
    emit iconPosChanged();
    recompute();
}

void PButtonBase::setIconAlignment(int value) {
    if (m_iconAlignment == value) {
        return;
    }
    m_iconAlignment = value;
    emit iconAlignmentChanged();
    recompute();
}

void PButtonBase::setSeverity(int value) {
    if (m_severity == value) {
        return;
    }
    m_severity = value;
    emit severityChanged();
    recompute();
}

void PButtonBase::setRaised(bool value) {
    if (m_raised == value) {
        return;
    }
    m_raised = value;
    emit raisedChanged();
    recompute();
}

// Has an effect just while no m_style is set, because resolveValues asks either the style or the
// toolkit theme, not both.
void PButtonBase::setToolkitLook(ToolkitLook value) {
    if (m_toolkitLook == value) {
        return;
    }
    m_toolkitLook = value;
    emit toolkitLookChanged();
    recompute();
}

void PButtonBase::setRounded(bool value) {
    if (m_rounded == value) {
        return;
    }
    m_rounded = value;
    emit roundedChanged();
    recompute();
}

void PButtonBase::setText(bool value) {
    if (m_text == value) {
        return;
    }
    m_text = value;
    emit textChanged();
    recompute();
}

void PButtonBase::setOutlined(bool value) {
    if (m_outlined == value) {
        return;
    }
    m_outlined = value;
    emit outlinedChanged();
    recompute();
}

void PButtonBase::setSoft(bool value) {
    if (m_soft == value) {
        return;
    }
    m_soft = value;
    emit softChanged();
    recompute();
}

void PButtonBase::setSize(int value) {
    if (m_size == value) {
        return;
    }
    m_size = value;
    emit sizeChanged();
    recompute();
}

void PButtonBase::setLoading(bool value) {
    if (m_loading == value) {
        return;
    }
    m_loading = value;
    emit loadingChanged();
    recompute();
}

void PButtonBase::setDisabled(bool value) {
    if (m_disabled == value) {
        return;
    }
    m_disabled = value;
    emit disabledChanged();
    recompute();
}

void PButtonBase::setChild(QQmlComponent* value) {
    if (m_child == value) {
        return;
    }
    m_child = value;
    emit childChanged();
    recompute();
}

void PButtonBase::setSemanticLabel(const QString& value) {
    if (m_semanticLabel == value) {
        return;
    }
    m_semanticLabel = value;
    emit semanticLabelChanged();
    recompute();
}

void PButtonBase::setStyle(tessera::PButtonStyle* value) {
    if (m_style == value) {
        return;
    }
    // The former style must be let go first, or its later changes would still recompute this
    // button. With a null style no new connection follows.
    disconnect(m_styleConnection);
    if (value) {
        m_styleConnection = connect(value, &PButtonStyle::changed, this, &PButtonBase::recompute);
    }
    m_style = value;
    emit styleChanged();
    recompute();
}

void PButtonBase::setIconOnly(bool value) {
    if (m_iconOnly == value) {
        return;
    }
    m_iconOnly = value;
    emit iconOnlyChanged();
    recompute();
}

void PButtonBase::setTooltip(const QString& value) {
    if (m_tooltip == value) {
        return;
    }
    m_tooltip = value;
    emit tooltipChanged();
    recompute();
}

// Used when the style gives no padding of its own.
void PButtonBase::setPadding(const QVariant& value) {
    if (m_padding == value) {
        return;
    }
    m_padding = value;
    emit paddingChanged();
    recompute();
}

void PButtonBase::setConstraints(const QVariant& value) {
    if (m_constraints == value) {
        return;
    }
    m_constraints = value;
    emit constraintsChanged();
    recompute();
}

void PButtonBase::setAlignment(int value) {
    if (m_alignment == value) {
        return;
    }
    m_alignment = value;
    emit alignmentChanged();
    recompute();
}

void PButtonBase::setIconSize(const QVariant& value) {
    if (m_iconSize == value) {
        return;
    }
    m_iconSize = value;
    emit iconSizeChanged();
    recompute();
}

void PButtonBase::setForegroundColor(const QColor& value) {
    if (m_foregroundColor == value) {
        return;
    }
    m_foregroundColor = value;
    emit foregroundColorChanged();
    recompute();
}

void PButtonBase::setExpand(bool value) {
    if (m_expand == value) {
        return;
    }
    m_expand = value;
    emit expandChanged();
    recompute();
}

void PButtonBase::setHoverEffect(bool value) {
    if (m_hoverEffect == value) {
        return;
    }
    m_hoverEffect = value;
    emit hoverEffectChanged();
    recompute();
}

void PButtonBase::setContentAlignment(int value) {
    if (m_contentAlignment == value) {
        return;
    }
    m_contentAlignment = value;
    emit contentAlignmentChanged();
    recompute();
}

// An invalid or null value means no checkbox at all, while false means a checkbox that is not
// ticked.
void PButtonBase::setChecked(const QVariant& value) {
    if (m_checked == value) {
        return;
    }
    m_checked = value;
    emit checkedChanged();
    recompute();
}

void PButtonBase::setContentWidth(double value) {
    // qFuzzyCompare works relative to the values and so fails near zero. Adding 1 to both sides
    // lets 0 and 1e-13 count as equal.
    if (qFuzzyCompare(m_contentWidth + 1, value + 1)) {
        return;
    }
    m_contentWidth = value;
    emit contentWidthChanged();
    // Only the implicit size depends on the content; while QML creates the button, its
    // completion sets it.
    if (isComponentComplete()) {
        applyImplicitSize();
    }
}

void PButtonBase::setContentHeight(double value) {
    if (qFuzzyCompare(m_contentHeight + 1, value + 1)) {
        return;
    }
    m_contentHeight = value;
    emit contentHeightChanged();
    // Only the implicit size depends on the content; while QML creates the button, its
    // completion sets it.
    if (isComponentComplete()) {
        applyImplicitSize();
    }
}

// The base call marks the item as complete, so it has to come first: the recompute at the end of
// refreshGroup then resolves and applies everything instead of putting it off.
void PButtonBase::componentComplete() {
    QQuickItem::componentComplete();
    refreshGroup();
}

void PButtonBase::itemChange(ItemChange change, const ItemChangeData& value) {
    // A new parent can place the button in another group or in none. During creation this just
    // marks the values as stale, and componentComplete looks again.
    if (change == ItemParentHasChanged) {
        refreshGroup();
    }
    QQuickItem::itemChange(change, value);
}

// Looks up the surrounding group and listens to it, so that a change of position in the group
// updates corners and borders. The connection is renewed just when the source differs, which
// avoids a double one.
void PButtonBase::refreshGroup() {
    QObject* source = nullptr;
    PButtonGroupScope::maybeOf(this, &source);
    if (source != m_groupSource) {
        disconnect(m_groupConnection);
        m_groupSource = source;
        if (source) {
            // The source is known here as a plain QObject, so the signal is matched by name at run
            // time; renaming positionChanged or recompute would break this without a compile
            // error.
            m_groupConnection = connect(source, SIGNAL(positionChanged()), this, SLOT(recompute()));
        }
    }
    // Runs even when the group stayed the same, since componentComplete relies on it for the first
    // full pass.
    recompute();
}

void PButtonBase::focusInEvent(QFocusEvent* event) {
    QQuickItem::focusInEvent(event);
    setFocusedState(true);
}

void PButtonBase::focusOutEvent(QFocusEvent* event) {
    QQuickItem::focusOutEvent(event);
    setFocusedState(false);
}

void PButtonBase::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(event->key())) {
        QQuickItem::keyPressEvent(event);
        return;
    }
    // Accepted even when the button is disabled or the key repeats, so the key does not travel on
    // to a parent item. Holding the key down activates once.
    event->accept();
    if (!event->isAutoRepeat()) {
        activate();
    }
}

void PButtonBase::keyReleaseEvent(QKeyEvent* event) {
    // Activation happened on the press; the release is just swallowed so that no parent sees half
    // a keystroke.
    if (isActivationKey(event->key())) {
        event->accept();
        return;
    }
    QQuickItem::keyReleaseEvent(event);
}

void PButtonBase::pointerEntered() {
    setHovered(true);
}

void PButtonBase::pointerExited() {
    setHovered(false);
}

void PButtonBase::setHovered(bool hovered) {
    // Without the hover effect, entering and leaving both go unnoticed.
    if (!m_hoverEffect || m_hovered == hovered) {
        return;
    }
    // Just entering is refused on a disabled button. Leaving still goes through, so a button
    // disabled under the pointer can drop its hover state.
    if (hovered && resolved().effectiveDisabled) {
        return;
    }
    m_hovered = hovered;
    // Leaving the button abandons a press in progress.
    if (!hovered) {
        m_pressed = false;
    }
    emit stateChanged();
    recompute();
}

void PButtonBase::setPressedState(bool pressed) {
    // A release is accepted even when the button is disabled, so a press that was under way can
    // end.
    if (m_pressed == pressed || (pressed && resolved().effectiveDisabled)) {
        return;
    }
    m_pressed = pressed;
    emit stateChanged();
    recompute();
}

void PButtonBase::setFocusedState(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    emit stateChanged();
    recompute();
}

// Keyboard presses go through here too. A disabled button emits nothing and returns false, which
// lets a caller tell whether the activation took place.
bool PButtonBase::activate() {
    if (resolved().effectiveDisabled) {
        return false;
    }
    emit pressed();
    return true;
}

// Gives the left edge of content of the given width within the area. With an area of 200 and
// content of 80, left gives 0, right gives 120 and anything else centres at 60. Content wider than
// the area gets a negative offset when centred: 60 and 80 give -10.
double PButtonBase::contentX(double areaWidth, double width) const {
    const Resolved& r = resolved();
    // A button at full width follows m_contentAlignment; otherwise the style's alignment, or else
    // m_alignment, decides.
    const int flags = r.fullWidth ? m_contentAlignment : r.contentAlign;
    if (flags & Qt::AlignLeft) {
        return 0;
    }
    if (flags & Qt::AlignRight) {
        return areaWidth - width;
    }
    return (areaWidth - width) / 2;
}

double PButtonBase::contentY(double areaHeight, double height) const {
    // Unlike contentX, this does not depend on full width.
    const int flags = resolved().contentAlign;
    if (flags & Qt::AlignTop) {
        return 0;
    }
    if (flags & Qt::AlignBottom) {
        return areaHeight - height;
    }
    return (areaHeight - height) / 2;
}

namespace {

// A standard button's look for the states, as style values; an empty theme leaves all unset.
PButtonStyleValues toolkitStyleValues(const TesseraButtonTheme& theme, const ButtonStates& states) {
    PButtonStyleValues v;
    // With everything unset, resolveValues falls back to the colours and measures of severity and
    // size.
    if (theme.isEmpty()) {
        return v;
    }
    const TesseraButtonLook look =
        theme.look(states.disabled, states.hovered, states.pressed, states.focused);
    v.backgroundColor = look.background;
    v.foregroundColor = look.foreground;
    v.overlayColor = look.overlay;
    // Left unset, the shadow colour comes from the severity colours instead.
    if (look.shadow.isValid()) {
        v.shadowColor = look.shadow;
    }
    v.elevation = look.elevation;
    // One positive side is enough to set the whole padding, so the other may be zero on purpose.
    if (look.paddingHorizontal > 0 || look.paddingVertical > 0) {
        v.padding = QMarginsF(look.paddingHorizontal, look.paddingVertical,
                              look.paddingHorizontal, look.paddingVertical);
    }
    if (look.minimumHeight > 0) {
        // An infinite width stands for no minimum of its own; resolveValues marks a missing side
        // of m_constraints the same way.
        v.minimumSize = QSizeF(std::numeric_limits<double>::infinity(), look.minimumHeight);
    }
    v.shape = PButtonLogic::ShapeKind::RoundedRectangle;
    v.shapeRadius = look.radius;
    if (look.side.isValid()) {
        v.side = PButtonLogic::BorderSide{look.side, look.sideWidth};
    }
    if (look.fontWeight > 0) {
        v.textStyle.insert(QStringLiteral("weight"), look.fontWeight);
    }
    return v;
}

}  // namespace

// Takes one of two paths. During creation, when setters run one after another, it marks the values
// as stale and emits, so that readers fetch them through resolved(). Afterwards it resolves at
// once and emits just if something differs.
void PButtonBase::recompute() {
    if (!isComponentComplete()) {
        m_dirty = true;
        emit resolvedChanged();
        return;
    }
    const Resolved before = m_r;
    resolveValues();
    // Applied before the signal, so cursor, focus and implicit size already match when listeners
    // react.
    applyResolved();
    // A field that the comparison leaves out could change without anyone being told.
    if (!(m_r == before)) {
        emit resolvedChanged();
    }
}

// Fills the cache on demand, hence the const_cast; it neither applies the values nor emits. The
// reference points at m_r, so a later recompute changes what the caller sees through it.
const PButtonBase::Resolved& PButtonBase::resolved() const {
    if (m_dirty) {
        const_cast<PButtonBase*>(this)->resolveValues();
    }
    return m_r;
}

// Builds a fresh Resolved step by step and stores it at the end. The order matters, because later
// steps read earlier results such as effectiveDisabled, the foreground and the size limits. It
// must not call resolved(): with m_dirty still set, that would call back into this method without
// end.
void PButtonBase::resolveValues() {
    using namespace PButtonLogic;
    const TesseraSeverityTheme theme = TesseraThemeProvider::instance()->severity();
    const bool dark = theme.isDark();
    const auto severity = static_cast<PSeverity::Value>(m_severity);
    const ButtonDimensions dims = ButtonDimensions::of(static_cast<PSize::Value>(m_size));
    Resolved r;

    r.effectiveDisabled = isDisabled(m_disabled, m_loading);
    r.hasLabel = !m_label.isEmpty() || !m_plainLabel.isEmpty();
    r.hasIcon = iconGiven(m_icon, m_iconCodePoint);
    const bool hasChild = !m_child.isNull();
    r.effectiveIconOnly = isIconOnly(m_iconOnly, hasChild, r.hasLabel, r.hasIcon, m_loading);
    r.hasCheckbox = m_checked.isValid() && !m_checked.isNull();
    r.checkedValue = r.hasCheckbox && m_checked.toBool();
    IconAlignment iconAlignment = IconAlignment::None;
    // Left wins if both flags are set; with neither, m_iconPos alone is passed on with no
    // alignment.
    if (m_iconAlignment & Qt::AlignLeft) {
        iconAlignment = IconAlignment::Start;
    } else if (m_iconAlignment & Qt::AlignRight) {
        iconAlignment = IconAlignment::End;
    }
    r.effectiveIconPos =
        PButtonLogic::effectiveIconPos(static_cast<PIconPos::Value>(m_iconPos), iconAlignment);
    const auto group = PButtonGroupScope::maybeOf(this);
    // -1 stands for a button outside any group.
    r.groupPosition = group ? static_cast<int>(*group) : -1;

    const ButtonStates states =
        statesOf(r.effectiveDisabled, m_hoverEffect, m_hovered, m_pressed, m_focused);
    // A set m_style replaces the toolkit look as a whole: values it leaves unset fall back to the
    // severity colours and size defaults below, not to the toolkit theme.
    const PButtonStyleValues style =
        m_style ? m_style->resolve(states)
                : toolkitStyleValues(TesseraThemeProvider::instance()->components().button(
                                         static_cast<TesseraComponentTheme::ButtonKind>(
                                             m_toolkitLook)),
                                     states);
    const ButtonLook look = lookOf(m_text, m_outlined, m_soft);
    const ButtonColors colors =
        resolveColors(theme, severity, look, m_raised, m_hoverEffect, states);

    // The foreground comes from the style, then from m_foregroundColor, then from the severity
    // colours.
    const QColor ownForeground =
        m_foregroundColor.isValid() ? m_foregroundColor : colors.foreground;
    r.foreground = style.foregroundColor.value_or(ownForeground);
    // The icon ranks these differently. If the style sets a red foreground but no icon colour, and
    // m_foregroundColor is blue, the label turns red and the icon blue.
    r.iconColor =
        style.iconColor.value_or(m_foregroundColor.isValid() ? m_foregroundColor : r.foreground);
    r.labelColor = r.foreground;
    const QColor shadow = style.shadowColor.value_or(colors.shadow);
    r.splashColor = style.overlayColor.value_or(withAlpha(r.foreground, 0.14));
    r.inkHoverColor = PButtonLogic::inkHoverColor(look, m_hoverEffect && m_hovered,
                                                  r.effectiveDisabled, dark, r.foreground);

    const ButtonFill fill = resolveFill(colors, look, m_raised, theme.surfaceColor,
                                        style.backgroundColor, style.hasBackgroundBuilder);
    r.fillColor = fill.color;
    r.gradientVisible = fill.gradient;
    r.gradientTop = colors.gradientTop;
    r.gradientBottom = colors.gradientBottom;
    const BorderSide border =
        resolveBorder(colors, look, style.side, style.shapeSide, style.backgroundColor);
    r.borderColor = border.color;
    r.borderWidth = border.width;
    r.borderLeft = borderSides(group).left;

    SizeLimits limits;
    limits.styleFixed = style.fixedSize;
    limits.styleMin = style.minimumSize;
    limits.styleMax = style.maximumSize;
    // Missing keys fall back to no limit. A map with just minWidth 120 gives a minimum of 120 by
    // infinity and an infinite maximum, so the height keeps its default.
    if (m_constraints.isValid()) {
        const QVariantMap c = m_constraints.toMap();
        const double inf = std::numeric_limits<double>::infinity();
        const double minW = c.value("minWidth", 0).toDouble();
        const double minH = c.value("minHeight", 0).toDouble();
        if (minW != 0 || minH != 0) {
            // A zero minimum leaves that side to the default.
            limits.constraintsMin = QSizeF(minW != 0 ? minW : inf, minH != 0 ? minH : inf);
        }
        limits.constraintsMax =
            QSizeF(c.value("maxWidth", inf).toDouble(), c.value("maxHeight", inf).toDouble());
    }
    // Must come before the corners and the full width test, which read the limits from this box.
    const ButtonConstraints box = resolveConstraints(dims, r.effectiveIconOnly, limits);
    r.minWidth = box.minWidth;
    r.minHeight = box.minHeight;
    r.maxWidth = box.maxWidth;
    r.maxHeight = box.maxHeight;

    const double radius = baseRadius(style.shape, style.shapeRadius, m_rounded);
    const CornerRadii radii =
        cornerRadii(radius, group, r.effectiveIconOnly, m_rounded, box.maxHeight, dims.height);
    r.radiusTopLeft = radii.topLeft;
    r.radiusTopRight = radii.topRight;
    r.radiusBottomRight = radii.bottomRight;
    r.radiusBottomLeft = radii.bottomLeft;

    // The style's padding comes first, then m_padding if it can be read as margins, then the
    // default for the size. For that default, loading counts as an icon and a child as a label.
    const QMarginsF padding = style.padding.value_or(PButtonStyle::marginsFrom(m_padding).value_or(
        defaultPadding(dims, r.effectiveIconOnly, r.hasIcon || m_loading, r.hasLabel || hasChild,
                       static_cast<PIconPos::Value>(r.effectiveIconPos))));
    r.paddingLeft = padding.left();
    r.paddingTop = padding.top();
    r.paddingRight = padding.right();
    r.paddingBottom = padding.bottom();

    r.fullWidth = PButtonLogic::fullWidth(
        m_expand, m_contentAlignment == Qt::AlignHCenter || m_contentAlignment == Qt::AlignCenter,
        box.minWidth);
    r.contentAlign = style.alignment.value_or(m_alignment);

    r.fontSize = style.textStyle.value("pixelSize", dims.fontSize).toDouble();
    r.fontWeight = style.textStyle.value("weight", 600).toInt();
    r.letterSpacing = style.textStyle.value("letterSpacing", 0).toDouble();
    r.italic = style.textStyle.value("italic", false).toBool();
    // Recolours the label alone; the icon and the ink were already derived from the foreground and
    // keep it.
    if (style.textStyle.contains("color")) {
        r.labelColor = style.textStyle.value("color").value<QColor>();
    }
    r.gap = dims.gap;
    const std::optional<double> ownIconSize = PButtonStyle::numberFrom(m_iconSize);
    // The style's icon size goes before the button's own; if both are empty, the size's dimensions
    // are left to decide.
    r.iconPixelSize =
        effectiveIconSize(style.iconSize ? style.iconSize : ownIconSize, dims, r.effectiveIconOnly);

    // Needs the finished fill, because its opacity and gradient take part in the choice of shadow.
    const ButtonShadow elevation =
        elevationShadow(m_raised, style.elevation, look, shadow, theme.shadowColor,
                        fill.color.alphaF(), fill.gradient);
    r.shadowVisible = elevation.visible;
    r.shadowColor = elevation.color;
    r.shadowOffsetY = elevation.offsetY;
    r.shadowBlur = elevation.blur;
    r.focusRingVisible = showsFocusRing(m_focused, r.effectiveDisabled, severity);
    r.focusRingColor = theme.palette(severity).ringColor;
    r.focusRingWidth = theme.focusRingWidth;

    // Fading applies just without an m_style: a style is given the disabled state in resolve and
    // can choose its own disabled look.
    r.contentOpacity = r.effectiveDisabled && !m_style ? kDisabledOpacity : 1.0;
    r.animationDuration = style.animationDuration.value_or(kAnimationMs);
    r.hasBackgroundBuilder = style.hasBackgroundBuilder;
    // Read by property name, and null without a style.
    r.backgroundBuilder =
        m_style ? m_style->property("backgroundBuilder").value<QQmlComponent*>() : nullptr;

    // Data texts never pass through the interface texts: a section named like a key stays so.
    r.translatedLabel =
        m_plainLabel.isEmpty() ? TesseraLocalization::resolveText(m_label) : m_plainLabel;
    // Screen readers get the semantic label if there is one, otherwise the same text that is
    // shown.
    r.accessibleName = m_semanticLabel.isEmpty()
                           ? r.translatedLabel
                           : TesseraLocalization::resolveText(m_semanticLabel);
    r.tooltipText = PButtonLogic::tooltipText(m_plainTooltip.isEmpty()
                                                  ? TesseraLocalization::resolveText(m_tooltip)
                                                  : m_plainTooltip,
                                              r.translatedLabel, m_iconOnly);

    r.cursor =
        style.mouseCursor.value_or(r.effectiveDisabled ? Qt::ArrowCursor : Qt::PointingHandCursor);

    // Stored in one step, so m_r does not hold a half finished mix of former and new values.
    m_r = r;
    m_dirty = false;
}

void PButtonBase::applyResolved() {
    const Resolved& r = m_r;
    setCursor(QCursor(static_cast<Qt::CursorShape>(r.cursor)));
    // Focus goes first: Qt refuses (with a warning) to take tab focus from the focused item.
    if (r.effectiveDisabled && hasActiveFocus()) {
        setFocus(false);
    }
    // A disabled button leaves the tab order and joins it again once enabled.
    setActiveFocusOnTab(!r.effectiveDisabled);
    applyImplicitSize();
}

// Adds the padding to the measured content and keeps the sum within the limits. Content of 60 with
// 12 on each side gives 84; a minimum of 96 raises that to 96. It reads m_r as it stands, so a
// mere content change needs no new resolve.
void PButtonBase::applyImplicitSize() {
    const Resolved& r = m_r;
    const double width = m_contentWidth + r.paddingLeft + r.paddingRight;
    const double height = m_contentHeight + r.paddingTop + r.paddingBottom;
    // std::clamp requires that the lower bound does not exceed the upper one. The inner max
    // ensures this and lets the minimum win: with a minimum of 200 and a maximum of 150 the width
    // is 200.
    setImplicitSize(std::clamp(width, r.minWidth, std::max(r.minWidth, r.maxWidth)),
                    std::clamp(height, r.minHeight, std::max(r.minHeight, r.maxHeight)));
}

}  // namespace tessera
