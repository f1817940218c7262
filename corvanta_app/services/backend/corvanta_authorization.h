#pragma once

#include <QString>

namespace corvanta {

// The process-wide runtime authorization: the account e-mail, "#", then the login token.
// Held in memory only, empty at start; the UI thread reads and writes it.
void writeCorvantaAuthorization(const QString& authorization);
void setCorvantaAuthorization(const QString& authorization);
void clearCorvantaAuthorization();
// The text, or the empty text when cleared or never written.
QString readCorvantaAuthorization();

}  // namespace corvanta
