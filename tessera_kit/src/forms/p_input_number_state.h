#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickItem>
#include <QVariant>

#include <optional>

#include "p_input_number_logic.h"
#include "p_text_controller.h"

namespace tessera {

// The root of PInputNumber.qml: the field's settings, its text and current number, and the
// text-change, commit and update steps.
class PInputNumberState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    // Optional bounds: undefined is none.
    Q_PROPERTY(QVariant min READ min WRITE setMin NOTIFY boundsChanged)
    Q_PROPERTY(QVariant max READ max WRITE setMax NOTIFY boundsChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(tessera::PTextController* controller READ controller CONSTANT)
    Q_PROPERTY(QVariant currentValue READ currentValue NOTIFY currentValueChanged)
    Q_PROPERTY(bool minusEnabled READ minusEnabled NOTIFY stepperChanged)
    Q_PROPERTY(bool plusEnabled READ plusEnabled NOTIFY stepperChanged)
    Q_PROPERTY(QString minusTooltip READ minusTooltip NOTIFY stepperChanged)
    Q_PROPERTY(QString plusTooltip READ plusTooltip NOTIFY stepperChanged)

public:
    explicit PInputNumberState(QQuickItem* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    QVariant min() const { return m_min ? QVariant(*m_min) : QVariant(); }
    void setMin(const QVariant& min);
    QVariant max() const { return m_max ? QVariant(*m_max) : QVariant(); }
    void setMax(const QVariant& max);
    int step() const { return m_step; }
    void setStep(int step);
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    PTextController* controller() const { return m_controller; }
    QVariant currentValue() const { return m_current; }
    bool minusEnabled() const { return PInputNumberLogic::canDecrease(m_value, m_min); }
    bool plusEnabled() const { return PInputNumberLogic::canIncrease(m_value, m_max); }
    QString minusTooltip() const;
    QString plusTooltip() const;

    // Every edit: reports the parsed, clamped number and leaves the text as typed.
    Q_INVOKABLE void textEdited(const QString& text);
    // Editing complete, submit, a press outside: rewrite the text and drop the focus.
    Q_INVOKABLE void commit();
    Q_INVOKABLE void decrease();
    Q_INVOKABLE void increase();

Q_SIGNALS:
    void valueChanged();
    void boundsChanged();
    void stepChanged();
    void labelChanged();
    void focusedChanged();
    void currentValueChanged();
    void stepperChanged();
    // The accepted number (handler `onChanged`): an integer, or a real after a decimal point.
    void changed(const QVariant& number);

protected:
    void componentComplete() override;

private:
    void update(const PInputNumberLogic::Number& number);
    void setCurrent(const PInputNumberLogic::Number& number);

    int m_value = 0;
    std::optional<int> m_min, m_max;
    int m_step = 1;
    QString m_label;
    bool m_focused = false;
    bool m_started = false;
    PTextController* m_controller;
    PInputNumberLogic::Number m_current;
};

}  // namespace tessera
