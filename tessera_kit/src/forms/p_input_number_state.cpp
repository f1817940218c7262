/*
 * Runs a number field with two numbers: m_value, which only setValue() changes, and m_current, the
 * number the field itself has accepted. Typing, commits and steps clamp into m_current and report
 * it through changed(); the owner is expected to write it back to `value`. Typing leaves the text
 * alone, while commits and steps rewrite it.
 */
#include "p_input_number_state.h"

#include <QQuickWindow>

#include "tessera_localization.h"

namespace tessera {

namespace {

std::optional<int> optionalInt(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    return value.toInt();
}

}  // namespace

PInputNumberState::PInputNumberState(QQuickItem* parent)
    : QQuickItem(parent), m_controller(new PTextController(this)) {
    setFlag(ItemIsFocusScope);
    // The tooltips are resolved through the localization, so a new revision has to make their
    // bindings re-read.
    connect(TesseraLocalization::instance(), &TesseraLocalization::revisionChanged, this,
            &PInputNumberState::stepperChanged);
}

void PInputNumberState::componentComplete() {
    QQuickItem::componentComplete();
    // Until this is set, setValue() only stores the value; the first number and text are written
    // here, once.
    m_started = true;
    setCurrent(qlonglong(m_value));
    m_controller->replaceText(PInputNumberLogic::format(m_current));
}

void PInputNumberState::setValue(int value) {
    if (m_value == value) {
        return;
    }
    m_value = value;
    emit valueChanged();
    emit stepperChanged();
    // A page echoing what the learner typed leaves the text (and the caret) alone.
    if (m_started && !PInputNumberLogic::sameNumber(qlonglong(value), m_current)) {
        setCurrent(qlonglong(value));
        m_controller->replaceText(PInputNumberLogic::format(m_current));
    }
}

void PInputNumberState::setMin(const QVariant& min) {
    const auto bound = optionalInt(min);
    if (bound == m_min) {
        return;
    }
    m_min = bound;
    emit boundsChanged();
    emit stepperChanged();
}

void PInputNumberState::setMax(const QVariant& max) {
    const auto bound = optionalInt(max);
    if (bound == m_max) {
        return;
    }
    m_max = bound;
    emit boundsChanged();
    emit stepperChanged();
}

void PInputNumberState::setStep(int step) {
    if (m_step == step) {
        return;
    }
    m_step = step;
    emit stepChanged();
}

void PInputNumberState::setLabel(const QString& label) {
    if (m_label == label) {
        return;
    }
    m_label = label;
    emit labelChanged();
    emit stepperChanged();
}

void PInputNumberState::setFocused(bool focused) {
    if (m_focused == focused) {
        return;
    }
    m_focused = focused;
    emit focusedChanged();
}

QString PInputNumberState::minusTooltip() const {
    return TesseraLocalization::resolveText(QStringLiteral("减少") + m_label);
}

QString PInputNumberState::plusTooltip() const {
    return TesseraLocalization::resolveText(QStringLiteral("增加") + m_label);
}

void PInputNumberState::setCurrent(const PInputNumberLogic::Number& number) {
    // The type is compared too, since QVariant finds integer 3 equal to real 3.0 and that change
    // of kind would go unreported.
    if (number == m_current && number.typeId() == m_current.typeId()) {
        return;
    }
    m_current = number;
    emit currentValueChanged();
}

void PInputNumberState::textEdited(const QString& text) {
    const auto parsed = PInputNumberLogic::parse(text);
    // Text without a number, such as an empty field or a lone "-", keeps the last number and
    // reports nothing.
    if (!parsed.isValid()) {
        return;
    }
    // With a max of 10, typing "25" reports 10 while the field still shows "25"; commit() then
    // rewrites it to "10".
    setCurrent(PInputNumberLogic::clamp(parsed, m_min, m_max));
    emit changed(m_current);
}

void PInputNumberState::commit() {
    update(PInputNumberLogic::commitValue(m_controller->text(), m_current, m_min));
    if (QQuickWindow* w = window()) {
        if (QQuickItem* focusItem = w->activeFocusItem()) {
            focusItem->setFocus(false);
        }
    }
}

void PInputNumberState::decrease() {
    // Steps start from m_value, not m_current. With value 5 and step 2 this reports 3, and would
    // report 3 again if the owner did not write it back.
    update(qlonglong(m_value - m_step));
}

void PInputNumberState::increase() {
    update(qlonglong(m_value + m_step));
}

void PInputNumberState::update(const PInputNumberLogic::Number& number) {
    setCurrent(PInputNumberLogic::clamp(number, m_min, m_max));
    m_controller->replaceText(PInputNumberLogic::format(m_current));
    // Sent even when the number did not change. m_current is set first, so an owner echoing the
    // same number finds it equal in setValue() and the text is not replaced again.
    emit changed(m_current);
}

}  // namespace tessera
