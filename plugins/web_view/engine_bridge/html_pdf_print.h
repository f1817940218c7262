#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace corvanta {

// Loads the local HTML file with scripts off into a page of its own and prints it as A4
// portrait with no margins, backgrounds included, once the load has ended; `done` gets the
// bytes, or empty bytes and the reason. Called and answered on the application's thread. The
// application's local print and the stand-in backend's renderer both print through it, so a
// downloaded and a locally saved word book come out of the same engine the same way.
void printHtmlFileToPdf(const QString& path,
                        std::function<void(QByteArray pdf, QString error)> done);

}  // namespace corvanta
