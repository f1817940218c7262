#pragma once

#include <QByteArray>
#include <QString>

namespace corvanta::devserver {

// The languages the stand-in's reply messages come in; Chinese is the default.
enum class DevMessageLanguage { chinese, english };

// The language an Accept-Language value asks for: the most preferred one the stand-in has,
// Chinese when it names none of them.
DevMessageLanguage messageLanguageFor(const QByteArray& acceptLanguage);

// A reply message, written in Chinese, in `language`; a message without a translation stays as
// it is.
QString localizedMessage(const QString& message, DevMessageLanguage language);

}  // namespace corvanta::devserver
