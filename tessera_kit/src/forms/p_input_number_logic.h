#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tessera::PInputNumberLogic {

// A number as the field reports it: an integer, or a real when a decimal point was typed.
// An invalid QVariant is "no number".
using Number = QVariant;

// Keeps only digits, "+", "-" and "."; parses the rest as an integer, or as a real when it
// holds a point. Gives no number when the rest does not parse.
Number parse(const QString& text);

// Below min becomes min; then above max becomes max.
Number clamp(const Number& number, std::optional<int> min, std::optional<int> max);

// What a commit takes: the parsed text, else the current number, else min, else 0.
Number commitValue(const QString& text, const Number& current, std::optional<int> min);

// "" for no number, the integer's digits, or the real's shortest decimal form.
QString format(const Number& number);

bool sameNumber(const Number& a, const Number& b);

// Stepper buttons: minus while above min (or 0 without one), plus while below max (or always).
bool canDecrease(int value, std::optional<int> min);
bool canIncrease(int value, std::optional<int> max);

}  // namespace tessera::PInputNumberLogic
