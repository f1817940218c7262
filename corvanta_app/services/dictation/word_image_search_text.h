#pragma once

#include <QString>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

struct DictationSelection;

// The text rules of the word-image search: search tags and the 15 index languages.
class WordImageSearchText {
public:
    // Fullwidth ASCII folded, U+3000 as a space, trimmed, spaces collapsed, lower-cased.
    static QString normalizeSearchTag(const QString& text);
    // "english" ... "chinese", or nothing.
    static std::optional<QString> normalizeLanguage(const QString& value);
    static std::optional<QString> normalizeLanguage(const Json& value);
    // Never nothing: "english" when no hint normalises.
    static QString languageForSelection(const DictationSelection& selection);

private:
    WordImageSearchText() = delete;
};

}  // namespace corvanta
