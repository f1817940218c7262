#pragma once

#include <QByteArray>
#include <QHttpServerResponse>
#include <QString>

#include <string>

class QHttpServerRequest;

#include "dev_state_store.h"

namespace corvanta::devserver {

// One line on stdout, flushed at once: the tests read the stand-in's output as it comes.
void printLine(const QString& line);
// A field as text: a string as itself, anything else as its JSON; "" when absent or null.
QString text(const DevJson& object, const char* key);
std::string utf8(const QString& value);
QString normalizedEmail(const QString& email);
QString sha256Hex(const QString& value);
// `bytes` random bytes as lower-case hex; `bytes` is a multiple of 4.
QString randomHex(int bytes);
// The first header of that name, compared without case; empty when absent.
QByteArray headerValue(const QHttpServerRequest& request, const QByteArray& name);
// True when "sign" matches the signature of the request's "timestamp".
bool hasValidSign(const QHttpServerRequest& request);
QHttpServerResponse jsonResponse(const DevJson& body, QHttpServerResponse::StatusCode status =
                                                          QHttpServerResponse::StatusCode::Ok);

}  // namespace corvanta::devserver
