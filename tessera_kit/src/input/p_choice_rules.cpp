/*
 * Compares option values, finds an option, filters keys and calls a label function for the choice
 * controls, keeping no state between calls.
 */
#include "p_choice_rules.h"

#include <QJSEngine>

namespace tessera {

namespace {

// Bool is left out on purpose of the rule below: true and 1 have different types and stay
// different options.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool PChoiceRules::sameValue(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    // QVariant alone would convert between types and call "1" and 1 the same option.
    if (a.metaType() != b.metaType())
        return false;
    // Types match here, so an invalid a means b is invalid too, and two absent values are the
    // same.
    return !a.isValid() || a == b;
}

int PChoiceRules::indexOfOption(const QVariantList& options, const QVariant& value) {
    for (int i = 0; i < options.size(); ++i) {
        if (sameValue(options[i], value))
            return i;
    }
    return -1;
}

bool PChoiceRules::isActivationKey(int key, bool autoRepeat) {
    if (autoRepeat)
        return false;
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

QString PChoiceRules::labelOf(const QJSValue& label, const QVariant& value, QJSEngine* engine) {
    // The engine is needed to convert the value into a script value for the call.
    if (!value.isValid() || value.isNull() || !label.isCallable() || !engine)
        return {};
    const QJSValue result = label.call({engine->toScriptValue(value)});
    if (result.isError()) {
        // Raises the label function's error again in the engine instead of showing its message as
        // a label.
        engine->throwError(result);
        return {};
    }
    return result.toString();
}

}  // namespace tessera
