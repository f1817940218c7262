/*
 * Backs a QML button by splitting its data into raw inputs and one derived snapshot. Inputs come
 * in through the writable properties, pointer calls and focus or key events, and every input has a
 * getter that returns it as stored. The drawn values live together in a private Resolved struct,
 * which the derived getters read through resolved(), so reading one can trigger the pending
 * calculation. All derived properties share the resolvedChanged signal, while hover, press and
 * focus share stateChanged. A surrounding button group also feeds in, and the implicit size feeds
 * back out to the group's layout.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QVariant>

#include "p_button_logic.h"
#include "p_button_style.h"

namespace tessera {

// The root of PButton.qml: holds the button's settings, its hover/press/focus state, and
// every value the QML draws, resolved by PButtonLogic whenever an input changes.
class PButtonBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // An interface-text key or fixed text, looked up in the interface texts.
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    // A data text (a word, a section or book name) shown as it is; wins over `label`.
    Q_PROPERTY(QString plainLabel READ plainLabel WRITE setPlainLabel NOTIFY plainLabelChanged)
    Q_PROPERTY(QVariant icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(
        int iconCodePoint READ iconCodePoint WRITE setIconCodePoint NOTIFY iconCodePointChanged)
    Q_PROPERTY(int iconPos READ iconPos WRITE setIconPos NOTIFY iconPosChanged)
    Q_PROPERTY(
        int iconAlignment READ iconAlignment WRITE setIconAlignment NOTIFY iconAlignmentChanged)
    Q_PROPERTY(int severity READ severity WRITE setSeverity NOTIFY severityChanged)
    Q_PROPERTY(bool raised READ raised WRITE setRaised NOTIFY raisedChanged)
    // A standard toolkit button's look from the installed component theme, under `style`.
    Q_PROPERTY(ToolkitLook toolkitLook READ toolkitLook WRITE setToolkitLook NOTIFY
                   toolkitLookChanged)
    Q_PROPERTY(bool rounded READ rounded WRITE setRounded NOTIFY roundedChanged)
    Q_PROPERTY(bool text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool outlined READ outlined WRITE setOutlined NOTIFY outlinedChanged)
    Q_PROPERTY(bool soft READ soft WRITE setSoft NOTIFY softChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    Q_PROPERTY(QQmlComponent* child READ child WRITE setChild NOTIFY childChanged)
    Q_PROPERTY(
        QString semanticLabel READ semanticLabel WRITE setSemanticLabel NOTIFY semanticLabelChanged)
    Q_PROPERTY(tessera::PButtonStyle* style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(bool iconOnly READ iconOnly WRITE setIconOnly NOTIFY iconOnlyChanged)
    Q_PROPERTY(QString tooltip READ tooltip WRITE setTooltip NOTIFY tooltipChanged)
    // A data tooltip shown as it is; wins over `tooltip`.
    Q_PROPERTY(
        QString plainTooltip READ plainTooltip WRITE setPlainTooltip NOTIFY plainTooltipChanged)
    Q_PROPERTY(QVariant padding READ padding WRITE setPadding NOTIFY paddingChanged)
    Q_PROPERTY(QVariant constraints READ constraints WRITE setConstraints NOTIFY constraintsChanged)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(QVariant iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor WRITE setForegroundColor NOTIFY
                   foregroundColorChanged)
    Q_PROPERTY(bool expand READ expand WRITE setExpand NOTIFY expandChanged)
    Q_PROPERTY(bool hoverEffect READ hoverEffect WRITE setHoverEffect NOTIFY hoverEffectChanged)
    Q_PROPERTY(int contentAlignment READ contentAlignment WRITE setContentAlignment NOTIFY
                   contentAlignmentChanged)
    Q_PROPERTY(QVariant checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(
        double contentWidth READ contentWidth WRITE setContentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(
        double contentHeight READ contentHeight WRITE setContentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY stateChanged)
    Q_PROPERTY(bool isPressed READ isPressed NOTIFY stateChanged)
    Q_PROPERTY(bool isFocused READ isFocused NOTIFY stateChanged)
    Q_PROPERTY(bool effectiveDisabled READ effectiveDisabled NOTIFY resolvedChanged)
    Q_PROPERTY(bool effectiveIconOnly READ effectiveIconOnly NOTIFY resolvedChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY resolvedChanged)
    Q_PROPERTY(bool hasLabel READ hasLabel NOTIFY resolvedChanged)
    Q_PROPERTY(bool hasCheckbox READ hasCheckbox NOTIFY resolvedChanged)
    Q_PROPERTY(bool checkedValue READ checkedValue NOTIFY resolvedChanged)
    Q_PROPERTY(int effectiveIconPos READ effectiveIconPos NOTIFY resolvedChanged)
    Q_PROPERTY(int groupPosition READ groupPosition NOTIFY resolvedChanged)
    Q_PROPERTY(QString translatedLabel READ translatedLabel NOTIFY resolvedChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY resolvedChanged)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY resolvedChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY resolvedChanged)
    Q_PROPERTY(double gap READ gap NOTIFY resolvedChanged)
    Q_PROPERTY(double iconPixelSize READ iconPixelSize NOTIFY resolvedChanged)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY resolvedChanged)
    Q_PROPERTY(double letterSpacing READ letterSpacing NOTIFY resolvedChanged)
    Q_PROPERTY(bool italic READ italic NOTIFY resolvedChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY resolvedChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY resolvedChanged)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY resolvedChanged)
    Q_PROPERTY(QColor fillColor READ fillColor NOTIFY resolvedChanged)
    Q_PROPERTY(bool gradientVisible READ gradientVisible NOTIFY resolvedChanged)
    Q_PROPERTY(QColor gradientTop READ gradientTop NOTIFY resolvedChanged)
    Q_PROPERTY(QColor gradientBottom READ gradientBottom NOTIFY resolvedChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY resolvedChanged)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY resolvedChanged)
    Q_PROPERTY(bool borderLeft READ borderLeft NOTIFY resolvedChanged)
    Q_PROPERTY(double radiusTopLeft READ radiusTopLeft NOTIFY resolvedChanged)
    Q_PROPERTY(double radiusTopRight READ radiusTopRight NOTIFY resolvedChanged)
    Q_PROPERTY(double radiusBottomRight READ radiusBottomRight NOTIFY resolvedChanged)
    Q_PROPERTY(double radiusBottomLeft READ radiusBottomLeft NOTIFY resolvedChanged)
    Q_PROPERTY(double paddingLeft READ paddingLeft NOTIFY resolvedChanged)
    Q_PROPERTY(double paddingTop READ paddingTop NOTIFY resolvedChanged)
    Q_PROPERTY(double paddingRight READ paddingRight NOTIFY resolvedChanged)
    Q_PROPERTY(double paddingBottom READ paddingBottom NOTIFY resolvedChanged)
    Q_PROPERTY(double minWidth READ minWidth NOTIFY resolvedChanged)
    Q_PROPERTY(double minHeight READ minHeight NOTIFY resolvedChanged)
    Q_PROPERTY(double maxWidth READ maxWidth NOTIFY resolvedChanged)
    Q_PROPERTY(double maxHeight READ maxHeight NOTIFY resolvedChanged)
    Q_PROPERTY(bool fullWidth READ fullWidth NOTIFY resolvedChanged)
    Q_PROPERTY(int contentAlign READ contentAlign NOTIFY resolvedChanged)
    Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY resolvedChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY resolvedChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY NOTIFY resolvedChanged)
    Q_PROPERTY(double shadowBlur READ shadowBlur NOTIFY resolvedChanged)
    Q_PROPERTY(bool focusRingVisible READ focusRingVisible NOTIFY resolvedChanged)
    Q_PROPERTY(QColor focusRingColor READ focusRingColor NOTIFY resolvedChanged)
    Q_PROPERTY(double focusRingWidth READ focusRingWidth NOTIFY resolvedChanged)
    Q_PROPERTY(QColor splashColor READ splashColor NOTIFY resolvedChanged)
    Q_PROPERTY(QColor inkHoverColor READ inkHoverColor NOTIFY resolvedChanged)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY resolvedChanged)
    Q_PROPERTY(int animationDuration READ animationDuration NOTIFY resolvedChanged)
    Q_PROPERTY(bool hasBackgroundBuilder READ hasBackgroundBuilder NOTIFY resolvedChanged)
    Q_PROPERTY(QQmlComponent* backgroundBuilder READ backgroundBuilder NOTIFY resolvedChanged)

public:
    // The kinds of TesseraComponentTheme::ButtonKind, in the same order.
    enum ToolkitLook { NoToolkitLook, FilledLook, RaisedLook, OutlinedLook, TextLook, IconLook };
    // Registers the enumerators with the meta-object, so QML can assign toolkitLook by name and
    // read it back as this enum. The numeric order matters, because it mirrors another enum:
    // insert or move an entry in both places.
    Q_ENUM(ToolkitLook)

    explicit PButtonBase(QQuickItem* parent = nullptr);

    // The getters from here to contentHeight() return the inputs exactly as stored. They do not go
    // through resolved(), so they are cheap and never start a calculation.
    QString label() const { return m_label; }
    // Code inside the class should change an input through its setter too. Writing the field
    // directly emits no change signal, so bindings on the property would keep the old value.
    void setLabel(const QString& value);
    QString plainLabel() const { return m_plainLabel; }
    void setPlainLabel(const QString& value);
    QVariant icon() const { return m_icon; }
    void setIcon(const QVariant& value);
    int iconCodePoint() const { return m_iconCodePoint; }
    void setIconCodePoint(int value);
    // The requested position. The drawn one is effectiveIconPos(), which is resolved separately
    // and may differ.
    int iconPos() const { return m_iconPos; }
    void setIconPos(int value);
    int iconAlignment() const { return m_iconAlignment; }
    void setIconAlignment(int value);
    int severity() const { return m_severity; }
    void setSeverity(int value);
    bool raised() const { return m_raised; }
    void setRaised(bool value);
    ToolkitLook toolkitLook() const { return m_toolkitLook; }
    void setToolkitLook(ToolkitLook value);
    // Also read from outside: PButtonGroupRow::outerRadius() asks the first button of a row for
    // this flag to choose the corner radius of the whole row, 32 when it is set and 6 when not.
    bool rounded() const { return m_rounded; }
    void setRounded(bool value);
    // A boolean style flag like outlined() and soft(), not the caption. The caption comes from
    // label() or plainLabel().
    bool text() const { return m_text; }
    void setText(bool value);
    bool outlined() const { return m_outlined; }
    void setOutlined(bool value);
    bool soft() const { return m_soft; }
    void setSoft(bool value);
    int size() const { return m_size; }
    void setSize(int value);
    bool loading() const { return m_loading; }
    void setLoading(bool value);
    // The setting as written. QML that draws or reacts to the disabled state should read
    // effectiveDisabled(), the resolved counterpart.
    bool disabled() const { return m_disabled; }
    void setDisabled(bool value);
    // Does not transfer ownership. The field is a QPointer, so this returns null once the
    // component has been destroyed, and callers must be ready for that.
    QQmlComponent* child() const { return m_child; }
    void setChild(QQmlComponent* value);
    QString semanticLabel() const { return m_semanticLabel; }
    void setSemanticLabel(const QString& value);
    // Null when no style was set or when the style object has since been destroyed, as with
    // child().
    tessera::PButtonStyle* style() const { return m_style; }
    void setStyle(tessera::PButtonStyle* value);
    bool iconOnly() const { return m_iconOnly; }
    void setIconOnly(bool value);
    QString tooltip() const { return m_tooltip; }
    void setTooltip(const QString& value);
    QString plainTooltip() const { return m_plainTooltip; }
    void setPlainTooltip(const QString& value);
    // A QVariant, so "not set" (an invalid variant) stays distinct from a padding of 0. The four
    // numbers to draw with are paddingLeft() to paddingBottom().
    QVariant padding() const { return m_padding; }
    void setPadding(const QVariant& value);
    QVariant constraints() const { return m_constraints; }
    void setConstraints(const QVariant& value);
    int alignment() const { return m_alignment; }
    void setAlignment(int value);
    QVariant iconSize() const { return m_iconSize; }
    void setIconSize(const QVariant& value);
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor& value);
    bool expand() const { return m_expand; }
    void setExpand(bool value);
    bool hoverEffect() const { return m_hoverEffect; }
    void setHoverEffect(bool value);
    // Easily confused with contentAlign(): this is the stored input, while contentAlign() is the
    // resolved value.
    int contentAlignment() const { return m_contentAlignment; }
    void setContentAlignment(int value);
    // A QVariant rather than a bool, so a button that was never given a checked value can be told
    // from one that is unchecked. The snapshot splits this into two booleans, hasCheckbox() and
    // checkedValue().
    QVariant checked() const { return m_checked; }
    void setChecked(const QVariant& value);
    double contentWidth() const { return m_contentWidth; }
    // Written from the QML side with the measured size of the content, and an input like the
    // others. Take care that the content's own size does not depend on the button's implicit size,
    // or the two would form a binding loop.
    void setContentWidth(double value);
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double value);

    // Live interaction state, read straight from the fields and not from the snapshot. These three
    // have no WRITE function, so QML cannot assign them. One stateChanged signal serves them all,
    // so a change of hover also re-evaluates bindings on press and focus.
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool isFocused() const { return m_focused; }

    // From here to backgroundBuilder() every getter reads the same snapshot through resolved().
    // Values read one after another with no input change between them therefore belong together,
    // for example a fill colour and its matching label colour. To add a drawn value, add a field
    // to Resolved, a getter here and a property notified by resolvedChanged.
    bool effectiveDisabled() const { return resolved().effectiveDisabled; }
    bool effectiveIconOnly() const { return resolved().effectiveIconOnly; }
    bool hasIcon() const { return resolved().hasIcon; }
    bool hasLabel() const { return resolved().hasLabel; }
    bool hasCheckbox() const { return resolved().hasCheckbox; }
    bool checkedValue() const { return resolved().checkedValue; }
    int effectiveIconPos() const { return resolved().effectiveIconPos; }
    int groupPosition() const { return resolved().groupPosition; }
    // Holds text that was already looked up. As part of the snapshot it stays the same until the
    // values are resolved again, so a change of interface language has to lead to a new
    // resolution.
    QString translatedLabel() const { return resolved().translatedLabel; }
    QString accessibleName() const { return resolved().accessibleName; }
    QString tooltipText() const { return resolved().tooltipText; }
    double fontSize() const { return resolved().fontSize; }
    double gap() const { return resolved().gap; }
    double iconPixelSize() const { return resolved().iconPixelSize; }
    int fontWeight() const { return resolved().fontWeight; }
    double letterSpacing() const { return resolved().letterSpacing; }
    bool italic() const { return resolved().italic; }
    QColor foreground() const { return resolved().foreground; }
    QColor iconColor() const { return resolved().iconColor; }
    QColor labelColor() const { return resolved().labelColor; }
    QColor fillColor() const { return resolved().fillColor; }
    bool gradientVisible() const { return resolved().gradientVisible; }
    QColor gradientTop() const { return resolved().gradientTop; }
    QColor gradientBottom() const { return resolved().gradientBottom; }
    QColor borderColor() const { return resolved().borderColor; }
    double borderWidth() const { return resolved().borderWidth; }
    bool borderLeft() const { return resolved().borderLeft; }
    double radiusTopLeft() const { return resolved().radiusTopLeft; }
    double radiusTopRight() const { return resolved().radiusTopRight; }
    double radiusBottomRight() const { return resolved().radiusBottomRight; }
    double radiusBottomLeft() const { return resolved().radiusBottomLeft; }
    double paddingLeft() const { return resolved().paddingLeft; }
    double paddingTop() const { return resolved().paddingTop; }
    double paddingRight() const { return resolved().paddingRight; }
    double paddingBottom() const { return resolved().paddingBottom; }
    double minWidth() const { return resolved().minWidth; }
    double minHeight() const { return resolved().minHeight; }
    double maxWidth() const { return resolved().maxWidth; }
    double maxHeight() const { return resolved().maxHeight; }
    bool fullWidth() const { return resolved().fullWidth; }
    int contentAlign() const { return resolved().contentAlign; }
    bool shadowVisible() const { return resolved().shadowVisible; }
    QColor shadowColor() const { return resolved().shadowColor; }
    double shadowOffsetY() const { return resolved().shadowOffsetY; }
    double shadowBlur() const { return resolved().shadowBlur; }
    bool focusRingVisible() const { return resolved().focusRingVisible; }
    QColor focusRingColor() const { return resolved().focusRingColor; }
    double focusRingWidth() const { return resolved().focusRingWidth; }
    QColor splashColor() const { return resolved().splashColor; }
    QColor inkHoverColor() const { return resolved().inkHoverColor; }
    double contentOpacity() const { return resolved().contentOpacity; }
    int animationDuration() const { return resolved().animationDuration; }
    bool hasBackgroundBuilder() const { return resolved().hasBackgroundBuilder; }
    // A plain non-owning pointer copied into the snapshot. It is only as current as the last
    // resolution, and the component must be kept alive elsewhere.
    QQmlComponent* backgroundBuilder() const { return resolved().backgroundBuilder; }

    // Input wiring from the QML: pointer enter/exit, press changes and a completed tap.
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    // The press state comes in from the QML as a flag, separately from the completed tap. A press
    // that is dragged off and released can therefore end without activate() being called.
    Q_INVOKABLE void setPressedState(bool pressed);
    // Emits pressed() when the button is enabled; returns whether it did.
    Q_INVOKABLE bool activate();
    // Where content of the given width starts inside an area: by `contentAlignment` when the
    // button runs full width, else by the alignment.
    Q_INVOKABLE double contentX(double areaWidth, double width) const;
    // Vertical counterpart of contentX(). Both are plain method calls to the QML engine, which
    // tracks only the properties that a binding itself reads. A binding that calls them re-runs
    // when its own arguments change, but it must also read the alignment properties if it is to
    // follow those.
    Q_INVOKABLE double contentY(double areaHeight, double height) const;

Q_SIGNALS:
    // One signal for each writable property, from here to contentHeightChanged(). They report a
    // changed input, not a changed drawing.
    void labelChanged();
    void plainLabelChanged();
    void iconChanged();
    void iconCodePointChanged();
    void iconPosChanged();
    void iconAlignmentChanged();
    void severityChanged();
    void raisedChanged();
    void toolkitLookChanged();
    // PButtonGroupRow::watch() connects this signal to the row's positionChanged(), so toggling
    // the flag on one button is announced to every listener of the row.
    void roundedChanged();
    void textChanged();
    void outlinedChanged();
    void softChanged();
    void sizeChanged();
    void loadingChanged();
    void disabledChanged();
    void childChanged();
    void semanticLabelChanged();
    void styleChanged();
    void iconOnlyChanged();
    void tooltipChanged();
    void plainTooltipChanged();
    void paddingChanged();
    void constraintsChanged();
    void alignmentChanged();
    void iconSizeChanged();
    void foregroundColorChanged();
    void expandChanged();
    void hoverEffectChanged();
    void contentAlignmentChanged();
    void checkedChanged();
    void contentWidthChanged();
    void contentHeightChanged();
    // Shared by isHovered, isPressed and isFocused. It carries no argument, so a listener has to
    // read the getters to learn which one changed.
    void stateChanged();
    // The notifier of every derived property. One emission makes QML re-evaluate each binding on
    // any of them, so it is best emitted once per resolution and not once per value.
    void resolvedChanged();
    // The tap action (handler `onPressed`).
    void pressed();

protected:
    // Runs after the QML engine has assigned the initial property values. isComponentComplete()
    // turns true inside the base implementation, so code that tests it behaves differently before
    // and after that call.
    void componentComplete() override;
    // A new parent is reported here as ItemParentHasChanged. That matters for groups, since
    // PButtonGroupScope::maybeOf() finds a button's group by walking up its parents.
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Key events reach the item only while it has active focus, so keyboard use depends on the
    // focus setup as well as on these handlers. A key can go down here and be released after focus
    // has moved elsewhere, in which case keyReleaseEvent() is not called for it.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // One complete set of derived values. The initialisers are neutral fillers rather than usable
    // defaults: a font size, opacity or maximum width of 0 only stands until the first resolution
    // has replaced it.
    struct Resolved {
        bool effectiveDisabled = false;
        bool effectiveIconOnly = false;
        bool hasIcon = false;
        bool hasLabel = false;
        bool hasCheckbox = false;
        bool checkedValue = false;
        int effectiveIconPos = 0;
        int groupPosition = 0;
        QString translatedLabel;
        QString accessibleName;
        QString tooltipText;
        double fontSize = 0;
        double gap = 0;
        double iconPixelSize = 0;
        int fontWeight = 0;
        double letterSpacing = 0;
        bool italic = false;
        QColor foreground;
        QColor iconColor;
        QColor labelColor;
        QColor fillColor;
        bool gradientVisible = false;
        QColor gradientTop;
        QColor gradientBottom;
        QColor borderColor;
        double borderWidth = 0;
        bool borderLeft = false;
        double radiusTopLeft = 0;
        double radiusTopRight = 0;
        double radiusBottomRight = 0;
        double radiusBottomLeft = 0;
        double paddingLeft = 0;
        double paddingTop = 0;
        double paddingRight = 0;
        double paddingBottom = 0;
        double minWidth = 0;
        double minHeight = 0;
        double maxWidth = 0;
        double maxHeight = 0;
        bool fullWidth = false;
        int contentAlign = 0;
        bool shadowVisible = false;
        QColor shadowColor;
        double shadowOffsetY = 0;
        double shadowBlur = 0;
        bool focusRingVisible = false;
        QColor focusRingColor;
        double focusRingWidth = 0;
        QColor splashColor;
        QColor inkHoverColor;
        double contentOpacity = 0;
        int animationDuration = 0;
        bool hasBackgroundBuilder = false;
        QQmlComponent* backgroundBuilder = nullptr;
        // The one field without a getter or a property, because QML does not draw it. It is meant
        // for the item itself and travels in the snapshot so that it takes part in the comparison
        // below.
        int cursor = Qt::ArrowCursor;

        // Compares member by member, so a newly added field is included automatically and two
        // snapshots can be checked for any difference. Doubles are compared exactly and the
        // component by address. A NaN is unequal even to itself, so a single NaN value would make
        // every comparison report a change.
        bool operator==(const Resolved&) const = default;
    };

    // Private, so QML can report hover only through pointerEntered() and pointerExited().
    void setHovered(bool hovered);
    void setFocusedState(bool focused);
    // Group membership has two parts: the position, and the object that supplied it.
    // PButtonGroupScope::maybeOf() returns both, and the supplier's positionChanged() signal tells
    // when to ask again. Without a group there is no position and the supplier is null.
    void refreshGroup();
    // The resolved values for the current inputs, resolved first when an input changed.
    const Resolved& resolved() const;
    // Not const, unlike resolved(), because it replaces stored state. The derived getters should
    // go through resolved() instead of calling this, so that repeated reads reuse the snapshot.
    void resolveValues();
    // What the resolved values set on the item itself: cursor, tab focus, implicit size.
    void applyResolved();
    // The implicit size is what a PButtonGroupRow lays out by: a change to it schedules the row's
    // polish, which then sets this item's actual size. The row leaves the implicit size alone, so
    // this does not circle back as long as the implicit size is not derived from the actual width
    // or height.
    void applyImplicitSize();

private Q_SLOTS:
    // Every input change ends here. While QML creates the button, each binding sets an input:
    // the values are resolved once, when one is read or the button completes.
    void recompute();

private:
    QString m_label;
    QString m_plainLabel;
    QVariant m_icon;
    int m_iconCodePoint = 0;
    // Enum-valued settings are kept as int to match their property types. QML can therefore store
    // a number that matches no enumerator, and code that switches on them needs a default case.
    int m_iconPos = PIconPos::Left;
    int m_iconAlignment = 0;
    int m_severity = PSeverity::Primary;
    bool m_raised = false;
    ToolkitLook m_toolkitLook = NoToolkitLook;
    bool m_rounded = false;
    bool m_text = false;
    bool m_outlined = false;
    bool m_soft = false;
    int m_size = PSize::Normal;
    bool m_loading = false;
    bool m_disabled = false;
    // Weak reference: the component belongs to whoever created it, and the pointer clears itself
    // when that object goes away.
    QPointer<QQmlComponent> m_child;
    QString m_semanticLabel;
    QPointer<PButtonStyle> m_style;
    bool m_iconOnly = false;
    QString m_tooltip;
    QString m_plainTooltip;
    // Starts as an invalid variant, meaning not set. The constraints, icon size and checked value
    // below start the same way.
    QVariant m_padding;
    QVariant m_constraints;
    int m_alignment = Qt::AlignCenter;
    QVariant m_iconSize;
    // A default QColor is invalid, which isValid() can tell from an explicit black. Test that and
    // not the colour components, which also read as 0 here.
    QColor m_foregroundColor;
    bool m_expand = false;
    // On by default, unlike the other boolean settings.
    bool m_hoverEffect = true;
    // Holds a horizontal flag only, whereas m_alignment starts with both the horizontal and the
    // vertical centre flags.
    int m_contentAlignment = Qt::AlignHCenter;
    QVariant m_checked;
    double m_contentWidth = 0;
    double m_contentHeight = 0;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_focused = false;
    // Weak, because the group object is not owned by the button and may be destroyed first.
    QPointer<QObject> m_groupSource;
    // Connection handles are kept so that exactly this link can be cut later. Overwriting or
    // dropping a handle does not disconnect it, so disconnect the old one before storing a new
    // one, or signals from the former object keep arriving.
    QMetaObject::Connection m_groupConnection;
    QMetaObject::Connection m_styleConnection;
    Resolved m_r;
    // Starts true, so the first read resolves the values instead of returning the fillers in
    // Resolved.
    bool m_dirty = true;
};

}  // namespace tessera
