/*
 * Lets the record tests build JSON values from literals and has gtest print Qt strings and lists
 * as text when an expectation fails.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

#include "services/utils/json.h"

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Stays in the global namespace, where QStringList lives, because gtest finds PrintTo by
// argument-dependent lookup.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace corvanta::test {

// A JSON string needs its own quotes inside the text: "42" gives a number, "\"42\"" a string.
inline Json parse(const std::string& text) {
    return Json::parse(text);
}

}  // namespace corvanta::test
