#pragma once

#include <QString>

namespace corvanta {

// The language the backend writes its reply messages in, sent as Accept-Language with every
// backend request: the interface locale's tag once one is chosen, else the backend's own
// default, Chinese. The shell's locale controller keeps it current.
void setBackendRequestLanguage(const QString& languageTag);
QString backendRequestLanguage();

}  // namespace corvanta
