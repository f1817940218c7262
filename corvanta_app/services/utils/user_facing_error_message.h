#pragma once

#include <QString>

#include <exception>

namespace corvanta {

// Turns an error or a message into text fit for the learner: an HTML error page collapses to
// its status, and URLs, host:port pairs and port numbers are removed so no server internals
// show.
class UserFacingErrorMessage {
public:
    static QString from(const std::exception& error);
    static QString from(const std::exception_ptr& error);
    static QString from(const QString& errorText);

    // An empty or blank text gives the empty text; `fallback` stands in for an HTML page with
    // no status line.
    static QString sanitize(const QString& text, const QString& fallback = defaultFallback());

    static QString defaultFallback() { return QStringLiteral("Request failed"); }
};

}  // namespace corvanta
