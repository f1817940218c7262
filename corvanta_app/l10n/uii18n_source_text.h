#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvanta {

// A known source text (a server's "电脑") in the current language; anything else, a key
// included, as it is. For outside texts, which must never resolve as interface keys.
QString trSourceText(const QString& text);

// The key whose text in the current language is exactly `text`, if one is: a message shown in
// one language finds its key to show in the next.
std::optional<QString> keyOfShownText(const QString& text);

// How a shown text is made again in the current language: a text composed lately from a key
// and arguments with the same arguments, else the key whose text it is; empty for any other.
std::function<QString()> sourceOfShownText(const QString& text);

class UiI18nArg;

// Whether `text` is the key's text with these arguments in the source or in one of the
// interface languages: a text the application made and stored in the language of its day.
bool isKeyTextInAnyLanguage(const QString& key, const QList<UiI18nArg>& args, const QString& text);

}  // namespace corvanta
