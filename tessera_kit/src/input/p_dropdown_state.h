/*
 * Holds what a QML dropdown needs to draw its trigger and to keep a text in step with its value.
 * Value, options, label function, disabled flag and icon are written from outside. The inline look
 * getters compute their result on each read, so a write must be followed by the matching notify
 * signal or bindings keep the old result. lookChanged covers the look as a whole, including the
 * menu label and both paddings. A picked row enters through choose and leaves through changed.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <QVariant>

#include "app_anchored_popup_menu_controller.h"

namespace tessera {

// Root of PDropdown.qml: its own popup controller, the chosen option's label text (kept in step
// like an editable field's text, though nothing shows it) and the trigger's resolved look.
class PDropdownState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariantList options MEMBER m_options NOTIFY optionsChanged)
    Q_PROPERTY(QJSValue optionLabel READ optionLabel WRITE setOptionLabel NOTIFY optionsChanged)
    Q_PROPERTY(bool disabled READ disabled WRITE setDisabled NOTIFY lookChanged)
    // A Material glyph name or a Lucide code point; none draws no leading icon.
    Q_PROPERTY(QVariant icon READ icon WRITE setIcon NOTIFY lookChanged)
    Q_PROPERTY(QString semanticLabel MEMBER m_semanticLabel NOTIFY lookChanged)
    Q_PROPERTY(tessera::AppAnchoredPopupMenuController* controller READ controller CONSTANT)
    Q_PROPERTY(QString editableText READ editableText NOTIFY editableTextChanged)
    Q_PROPERTY(int cursorPosition READ cursorPosition NOTIFY editableTextChanged)
    Q_PROPERTY(QString triggerLabel READ triggerLabel NOTIFY triggerLabelChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY lookChanged)
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY lookChanged)
    Q_PROPERTY(int iconCodePoint READ iconCodePoint NOTIFY lookChanged)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY lookChanged)
    Q_PROPERTY(double paddingLeft READ paddingLeft NOTIFY lookChanged)
    Q_PROPERTY(double paddingRight READ paddingRight NOTIFY lookChanged)
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY lookChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor foregroundColor READ foregroundColor NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY lookChanged)
    Q_PROPERTY(QColor arrowColor READ arrowColor NOTIFY lookChanged)

public:
    explicit PDropdownState(QQuickItem* parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    QJSValue optionLabel() const { return m_optionLabel; }
    void setOptionLabel(const QJSValue& label);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    QVariant icon() const { return m_icon; }
    void setIcon(const QVariant& icon);
    AppAnchoredPopupMenuController* controller() const { return m_controller; }
    QString editableText() const { return m_editableText; }
    int cursorPosition() const { return m_cursorPosition; }
    QString triggerLabel() const;
    // Either form is enough: a non-empty glyph name or a code point above 0. A code point of 0
    // therefore means no icon.
    bool hasIcon() const { return !iconGlyph().isEmpty() || iconCodePoint() > 0; }
    QString iconGlyph() const;
    int iconCodePoint() const;
    QString menuLabel() const { return m_disabled ? "Disabled" : "Open options"; }
    // The left inset is 11 with an icon and 12 without, so a change of icon also shifts the
    // content.
    double paddingLeft() const { return hasIcon() ? 11 : 12; }
    double paddingRight() const { return 8; }
    double contentOpacity() const { return m_disabled ? 0.6 : 1.0; }
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QColor borderColor() const;
    QColor iconColor() const;
    QColor arrowColor() const;

    // The text becomes the label of the value, caret at its end, unless it already is.
    Q_INVOKABLE void syncEditableText();
    // A row was picked: the text follows it, then the caller hears of it.
    Q_INVOKABLE void choose(const QVariant& value);

Q_SIGNALS:
    // Carries a pick to the caller, whereas valueChanged tells bindings that the property itself
    // has moved.
    void changed(const QVariant& value);
    void valueChanged();
    void optionsChanged();
    void lookChanged();
    // Announces text and caret together, so both must be up to date before it is emitted.
    void editableTextChanged();
    void triggerLabelChanged();

protected:
    // Qt calls this once the initial QML properties are set, so value, options and label function
    // can be used together here, whatever order they were written in.
    void componentComplete() override;

private:
    void setEditableText(const QString& text);

    QVariant m_value;
    // Written directly through MEMBER with no setter, so any reaction to new options has to hang
    // on optionsChanged.
    QVariantList m_options;
    QJSValue m_optionLabel;
    bool m_disabled = false;
    QVariant m_icon;
    QString m_semanticLabel;
    // Has no initializer, so the constructor must set it. The property is CONSTANT, so bindings
    // would not follow a later change of the pointer.
    AppAnchoredPopupMenuController* m_controller;
    QString m_editableText;
    int m_cursorPosition = 0;
};

}  // namespace tessera
