#pragma once

#include <QString>

#include <string>

#include "dev_state_store.h"

namespace corvanta::devserver {

// One line on stdout, flushed at once: the tests read the stand-in's output as it comes.
void printLine(const QString& line);
// A field as text: a string as itself, anything else as its JSON; "" when absent or null.
QString text(const DevJson& object, const char* key);
std::string utf8(const QString& value);
QString normalizedEmail(const QString& email);
QString sha256Hex(const QString& value);

}  // namespace corvanta::devserver
