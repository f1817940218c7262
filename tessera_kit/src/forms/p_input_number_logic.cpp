/*
 * Holds the number rules of the input field as functions without state: text to number, bounds,
 * commit, text form and stepper limits. A Number carries its kind in the QVariant type, integer or
 * double, and an invalid one passes through clamp() and format() as no number.
 */
#include "p_input_number_logic.h"

#include <QLocale>

namespace tessera::PInputNumberLogic {

namespace {

bool isReal(const Number& number) {
    return number.typeId() == QMetaType::Double;
}

}  // namespace

Number parse(const QString& text) {
    QString rest;
    rest.reserve(text.size());
    for (const QChar c : text) {
        // Other characters are dropped, not refused: "1,250.5" becomes "1250.5" and parses as a
        // real, while "1-2" is kept whole and then fails to parse.
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.') {
            rest.append(c);
        }
    }
    if (rest.isEmpty()) {
        return {};
    }
    bool ok = false;
    if (rest.contains(u'.')) {
        // The C locale: a point is the decimal separator whatever the learner's locale.
        const double real = QLocale::c().toDouble(rest, &ok);
        return ok ? Number(real) : Number();
    }
    const qlonglong integer = QLocale::c().toLongLong(rest, &ok);
    return ok ? Number(integer) : Number();
}

Number clamp(const Number& number, std::optional<int> min, std::optional<int> max) {
    if (!number.isValid()) {
        return number;
    }
    Number result = number;
    if (min && result.toDouble() < *min) {
        // The bound replaces the number as an integer, so 0.5 with a min of 1 becomes the integer
        // 1, not a real.
        result = Number(qlonglong(*min));
    }
    if (max && result.toDouble() > *max) {
        result = Number(qlonglong(*max));
    }
    return result;
}

Number commitValue(const QString& text, const Number& current, std::optional<int> min) {
    const Number parsed = parse(text);
    if (parsed.isValid()) {
        return parsed;
    }
    if (current.isValid()) {
        return current;
    }
    return min ? Number(qlonglong(*min)) : Number(qlonglong(0));
}

QString format(const Number& number) {
    if (!number.isValid()) {
        return {};
    }
    if (isReal(number)) {
        return QString::number(number.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    return QString::number(number.toLongLong());
}

bool sameNumber(const Number& a, const Number& b) {
    if (a.isValid() != b.isValid()) {
        return false;
    }
    // Compares by value across kinds: integer 3 equals real 3.0, and two missing numbers are
    // equal.
    return !a.isValid() || a.toDouble() == b.toDouble();
}

bool canDecrease(int value, std::optional<int> min) {
    return value > min.value_or(0);
}

bool canIncrease(int value, std::optional<int> max) {
    return !max || value < *max;
}

}  // namespace tessera::PInputNumberLogic
