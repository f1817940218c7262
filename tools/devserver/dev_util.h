#pragma once

#include <QByteArray>
#include <QHttpServerResponse>
#include <QString>

#include <functional>
#include <string>

class QHttpServer;
class QHttpServerRequest;

#include "dev_state_store.h"

namespace corvanta::devserver {

// A test hook queues at most this many failures at once.
constexpr int kMaxQueuedFailures = 1000;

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
// Runs an answer whose input may hold any type where it expects one: a field it reads with the
// wrong type answers 400 with the reason (and a line on stdout) instead of ending the server.
QHttpServerResponse answerOrRefuse(const QString& what,
                                   const std::function<QHttpServerResponse()>& answer);
// A test hook: a POST from loopback peers only, its body as JSON (discarded when broken or too
// deep), answered through answerOrRefuse.
using TestHookAnswer = std::function<QHttpServerResponse(const DevJson& input)>;
void routeTestHook(QHttpServer& server, const QString& path, TestHookAnswer answer);
QHttpServerResponse jsonResponse(const DevJson& body, QHttpServerResponse::StatusCode status =
                                                          QHttpServerResponse::StatusCode::Ok);

}  // namespace corvanta::devserver
