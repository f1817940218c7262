/*
 * Declares the state a text field's QML root binds to: inputs with setters, and drawn values
 * computed from them on each read. Because nothing derived is cached, a setter must emit the
 * notify signal of every value it affects, or bindings keep showing the old result. The sizes
 * follow sizeChanged and the colours follow appearanceChanged. The controller is held twice, as
 * the page's request and in the slot that settles which one is in use, and the two are brought
 * together once the component is complete.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>
#include <QVariant>

#include "p_text_controller.h"
#include "tessera_enums.h"

namespace tessera {

// Box geometry and font size for one size step; the zeros are placeholders until metricsFor fills
// all four members.
struct InputTextMetrics {
    double minHeight = 0;
    double paddingHorizontal = 0;
    double paddingVertical = 0;
    double fontSize = 0;
    // Exact comparison of doubles is enough here, since metricsFor returns whole-number literals
    // with no rounding.
    bool operator==(const InputTextMetrics&) const = default;
};

// The colours of a text field's box in one state.
struct InputTextColors {
    QColor background;
    QColor text;
    QColor border;
    // True only for an enabled field outside a group.
    bool shadow = false;
};

// The root of PInputText.qml: controller ownership, value sync, focus and the drawn values.
class PInputTextState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessera::PTextController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // Optional text: undefined is none.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY disabledChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(int variant READ variant WRITE setVariant NOTIFY variantChanged)
    // Optional colour: undefined is the theme's.
    Q_PROPERTY(QVariant fillColor READ fillColor WRITE setFillColor NOTIFY fillColorChanged)
    Q_PROPERTY(bool inGroup READ inGroup WRITE setInGroup NOTIFY inGroupChanged)
    Q_PROPERTY(tessera::PTextController* effectiveController READ effectiveController NOTIFY
                   effectiveControllerChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
    Q_PROPERTY(double minHeight READ minHeight NOTIFY sizeChanged)
    Q_PROPERTY(double paddingHorizontal READ paddingHorizontal NOTIFY sizeChanged)
    Q_PROPERTY(double paddingVertical READ paddingVertical NOTIFY sizeChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hintColor READ hintColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY appearanceChanged)
    Q_PROPERTY(bool shadowVisible READ shadowVisible NOTIFY appearanceChanged)

public:
    explicit PInputTextState(QQuickItem* parent = nullptr);

    static InputTextMetrics metricsFor(PSize::Value size);
    static InputTextColors colorsFor(bool disabled, bool focused, bool inGroup,
                                     const QColor& fillColor);

    // What the page asked for, null when it passed none; effectiveController is the one to show
    // and edit.
    PTextController* controller() const { return m_external; }
    void setController(PTextController* controller);
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    int size() const { return m_size; }
    void setSize(int size);
    int variant() const { return m_variant; }
    void setVariant(int variant);
    QVariant fillColor() const { return m_fillColor; }
    void setFillColor(const QVariant& color);
    bool inGroup() const { return m_inGroup; }
    void setInGroup(bool inGroup);

    // Null until componentComplete, since the slot is empty before its first setExternal.
    PTextController* effectiveController() const { return m_slot.effective(); }
    bool focused() const { return m_focused; }
    double minHeight() const { return metrics().minHeight; }
    double paddingHorizontal() const { return metrics().paddingHorizontal; }
    double paddingVertical() const { return metrics().paddingVertical; }
    double fontSize() const { return metrics().fontSize; }
    // The colour getters each build the whole colour set and take one member, which keeps them
    // consistent with each other at the cost of a theme read per call.
    QColor backgroundColor() const { return colors().background; }
    QColor textColor() const { return colors().text; }
    QColor hintColor() const;
    QColor borderColor() const { return colors().border; }
    bool shadowVisible() const { return colors().shadow; }

    // The field's focus, as its focus listener reports it; ignored while disabled.
    Q_INVOKABLE void setFieldFocus(bool focused);

Q_SIGNALS:
    void controllerChanged();
    void valueChanged();
    void disabledChanged();
    void sizeChanged();
    void variantChanged();
    void fillColorChanged();
    void inGroupChanged();
    void effectiveControllerChanged();
    void focusedChanged();
    // Shared by all colour getters and the shadow: emitted for a change of theme, disabled, fill,
    // group or focus, but not of size.
    void appearanceChanged();
    // Every edit (handler `onChanged`) and the learner's submit (handler `onSubmitted`).
    void changed(const QString& text);
    void submitted(const QString& text);

protected:
    void componentComplete() override;

private:
    InputTextMetrics metrics() const;
    InputTextColors colors() const;
    // The value as text; an undefined or null value gives an empty string.
    QString valueText() const;

    // Makes its own controller a child of this item. The slot is destroyed before the QObject
    // base, so it deletes that child first and the base finds nothing left to delete.
    PTextControllerSlot m_slot{this};
    // Does not own the page's controller, and reads as null once that object is destroyed.
    QPointer<PTextController> m_external;
    QVariant m_value;
    bool m_disabled = false;
    int m_size = PSize::Medium;
    int m_variant = PInputVariant::Outlined;
    // Kept as a variant so that undefined can mean no fill; it converts to an invalid QColor,
    // which colorsFor replaces with a theme surface.
    QVariant m_fillColor;
    bool m_inGroup = false;
    bool m_focused = false;
    // Set once in componentComplete; until then no setter touches the slot.
    bool m_started = false;
};

}  // namespace tessera
