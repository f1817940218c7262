/*
 * Keeps a switch's state for QML and offers the data to draw it. Callers write value, content and
 * style overrides; colours are worked out on each read, while margins and radii are parsed in
 * their setters and kept. The class does not flip its own value: toggle emits changed with the
 * opposite, and the owner writes value back to make the switch move. Notifications are split by
 * topic, with contentChanged for title, description and leading, stateChanged for usability and
 * lookChanged for appearance, so a getter that gains a new dependency may need another signal.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QMarginsF>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariant>

namespace tessera {

// Root of PInputSwitch.qml: the plain switch or the tile, its colours, and the toggle rule.
// `changed` is the caller's callback; without a handler the switch shows its value only.
class PInputSwitchBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY stateChanged)
    // Title and description: a text drawn in the default style, or a Component.
    Q_PROPERTY(QVariant title READ title WRITE setTitle NOTIFY contentChanged)
    Q_PROPERTY(QVariant description READ description WRITE setDescription NOTIFY contentChanged)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY contentChanged)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY contentChanged)
    Q_PROPERTY(QQmlComponent* leading READ leading WRITE setLeading NOTIFY contentChanged)
    Q_PROPERTY(QVariant padding READ padding WRITE setPadding NOTIFY lookChanged)
    Q_PROPERTY(QVariant margin READ margin WRITE setMargin NOTIFY lookChanged)
    // A number for every corner or {topLeft, topRight, bottomRight, bottomLeft}.
    Q_PROPERTY(QVariant borderRadius READ borderRadius WRITE setBorderRadius NOTIFY lookChanged)
    // [{color, x, y, blur}]; undefined: the default shadow of the look.
    Q_PROPERTY(QVariant shadows MEMBER m_shadows NOTIFY lookChanged)
    Q_PROPERTY(QColor activeBackgroundColor MEMBER m_activeBackgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor inactiveBackgroundColor MEMBER m_inactiveBackgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor activeBorderColor MEMBER m_activeBorderColor NOTIFY lookChanged)
    Q_PROPERTY(QColor inactiveBorderColor MEMBER m_inactiveBorderColor NOTIFY lookChanged)

    Q_PROPERTY(bool isTile READ isTile NOTIFY contentChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY stateChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY lookChanged)
    Q_PROPERTY(QColor thumbColor READ thumbColor NOTIFY lookChanged)
    Q_PROPERTY(QColor trackColor READ trackColor NOTIFY lookChanged)
    Q_PROPERTY(QColor trackOutlineColor READ trackOutlineColor NOTIFY lookChanged)
    Q_PROPERTY(QColor pressedOverlayColor READ pressedOverlayColor NOTIFY lookChanged)
    Q_PROPERTY(QColor tileBackground READ tileBackground NOTIFY lookChanged)
    Q_PROPERTY(QColor tileBorderColor READ tileBorderColor NOTIFY lookChanged)
    Q_PROPERTY(QVariantList tileShadows READ tileShadows NOTIFY lookChanged)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY lookChanged)
    Q_PROPERTY(QColor descriptionColor READ descriptionColor NOTIFY lookChanged)
    Q_PROPERTY(QColor hoverTint READ hoverTint NOTIFY lookChanged)
    Q_PROPERTY(QColor pressTint READ pressTint NOTIFY lookChanged)
    Q_PROPERTY(QColor splashTint READ splashTint NOTIFY lookChanged)
    // {left, top, right, bottom}
    Q_PROPERTY(QVariantMap paddingBox READ paddingBoxMap NOTIFY lookChanged)
    Q_PROPERTY(QVariantMap marginBox READ marginBoxMap NOTIFY lookChanged)
    Q_PROPERTY(QVariantMap radii READ radii NOTIFY lookChanged)

public:
    explicit PInputSwitchBase(QQuickItem* parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    QVariant title() const { return m_title; }
    void setTitle(const QVariant& title);
    QVariant description() const { return m_description; }
    void setDescription(const QVariant& description);
    // Presence is tested by isGiven and not by mere validity, so a title bound to an empty text
    // counts as no title.
    bool hasTitle() const { return isGiven(m_title); }
    bool hasDescription() const { return isGiven(m_description); }
    // Static and without state, so title and description share one rule for what counts as given.
    static bool isGiven(const QVariant& view);
    QQmlComponent* leading() const { return m_leading; }
    void setLeading(QQmlComponent* leading);
    QVariant padding() const { return m_padding; }
    // Keeps the raw variant for reading back and the margins parsed from it for layout, so the two
    // must be updated together.
    void setPadding(const QVariant& padding);
    QVariant margin() const { return m_margin; }
    void setMargin(const QVariant& margin);
    QVariant borderRadius() const { return m_borderRadius; }
    void setBorderRadius(const QVariant& radius);

    // One of the three parts is enough to turn the plain switch into a tile. An empty title with
    // no description and no leading component stays a plain switch.
    bool isTile() const { return hasTitle() || hasDescription() || m_leading; }
    // Both conditions are announced by stateChanged. An enabled switch with nobody connected to
    // changed is still not interactive.
    bool interactive() const { return !m_disabled && m_hasHandler; }
    bool dark() const;
    QColor thumbColor() const;
    QColor trackColor() const;
    QColor trackOutlineColor() const;
    QColor pressedOverlayColor() const;
    QColor tileBackground() const;
    QColor tileBorderColor() const;
    QVariantList tileShadows() const;
    QColor titleColor() const;
    QColor descriptionColor() const;
    QColor hoverTint() const;
    QColor pressTint() const;
    QColor splashTint() const;
    // Gives C++ callers the typed margins; the QML property of the same name reads paddingBoxMap
    // instead.
    QMarginsF paddingBox() const { return m_paddingBox; }
    QVariantMap paddingBoxMap() const { return mapOf(m_paddingBox); }
    QVariantMap marginBoxMap() const { return mapOf(m_marginBox); }
    static QVariantMap mapOf(const QMarginsF& box);
    QMarginsF marginBox() const { return m_marginBox; }
    QVariantMap radii() const { return m_radii; }

    // The switch or the tile was toggled: reports the opposite of value, when interactive.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    // Carries the wanted value, not the current one: with value true, toggle emits false and
    // value() still returns true until it is written.
    void changed(bool value);
    void valueChanged();
    void stateChanged();
    void contentChanged();
    void lookChanged();

protected:
    // A handler that comes or goes changes interactive, so both overrides watch connections to
    // changed.
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    void updateHandler();

    bool m_value = false;
    bool m_disabled = false;
    // Maintained through updateHandler and not writable from QML.
    bool m_hasHandler = false;
    QVariant m_title;
    QVariant m_description;
    // Borrowed: setLeading stores the pointer without taking ownership or deleting the component.
    QQmlComponent* m_leading = nullptr;
    QVariant m_padding, m_margin, m_borderRadius;
    // The same numbers as the fallback in setPadding; change both together, or an untouched switch
    // and one with its padding cleared will differ. The margin below has the same tie to
    // setMargin.
    QMarginsF m_paddingBox{16, 14, 16, 14};
    QMarginsF m_marginBox{0, 0, 0, 10};
    // Matches the default of 18 in setBorderRadius, and holds all four corners from the start so
    // that QML can read each key before any radius is set.
    QVariantMap m_radii{
        {"topLeft", 18.0}, {"topRight", 18.0}, {"bottomRight", 18.0}, {"bottomLeft", 18.0}};
    // Stays invalid until written, which is how tileShadows tells no choice from a chosen empty
    // list.
    QVariant m_shadows;
    // A default QColor is invalid, and the tile getters take that as a sign to use the theme.
    QColor m_activeBackgroundColor, m_inactiveBackgroundColor, m_activeBorderColor,
        m_inactiveBorderColor;
};

}  // namespace tessera
