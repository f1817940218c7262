#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QVariant>

namespace tessera {

// Rules the choice controls share: when two values are the same option, which keys choose,
// and an option's label.
class PChoiceRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Numbers compare by value (1 and 1.0 are one option), everything else as QVariant does.
    Q_INVOKABLE static bool sameValue(const QVariant& a, const QVariant& b);
    // Index of the first option equal to value, -1 when none is.
    Q_INVOKABLE static int indexOfOption(const QVariantList& options, const QVariant& value);
    // Only a fresh key-down of Enter, Return or Space chooses; repeats are left alone.
    Q_INVOKABLE static bool isActivationKey(int key, bool autoRepeat);
    // label(value) as text; "" for no value or no function, so a label function never sees
    // an absent value.
    static QString labelOf(const QJSValue& label, const QVariant& value, QJSEngine* engine);
};

}  // namespace tessera
