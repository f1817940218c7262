/*
 * Cuts a text into word and punctuation tokens with their relative positions, and tells whether a
 * text holds CJK or Korean script. tokenize walks the text with forEachMatch, and
 * validatedServerSegments uses that same walk to check that the server's segments spell the same
 * words. Accepted segments are then handed out word by word by takeServerSegments, with a cursor
 * that only moves forward. The script questions use a separate walk by code point. Nothing is kept
 * between calls.
 */
#include "dictation_text_tokenizer.h"

#include "services/utils/text_semantics.h"

#include <optional>

namespace corvanta {

namespace {

// Apostrophe and hyphen are not listed, so `don't` and `well-known` each stay one word. Testing
// single UTF-16 units is enough because no listed mark needs a surrogate pair.
bool isPunctuationUnit(char16_t ch) {
    switch (ch) {
        case u'.':
        case u',':
        case u':':
        case u'!':
        case u'?':
        case u';':
        case u'"':
        case u'(':
        case u')':
        case u'[':
        case u']':
        case u'\uFF1A':
        case u'\uFF01':
        case u'\uFF0C':
        case u'\uFF1F':
        case u'\uFF1B':
        case u'\uFF08':
        case u'\uFF09':
        case u'\uFF3B':
        case u'\uFF3D':
        case u'\uFF5B':
        case u'\uFF5D':
        case u'\u2026':
        case u'\u2013':
        case u'\u2014':
        case u'\u201C':
        case u'\u201D':
        case u'\u3001':
        case u'\u3002':
        case u'\u300C':
        case u'\u300D':
        case u'\u300E':
        case u'\u300F':
        case u'\u3010':
        case u'\u3011':
        case u'\u30FB':
            return true;
        default:
            return false;
    }
}

// Only these six count for precededBySpace, though every ECMAScript space separates tokens.
bool isWhitespaceRune(char16_t ch) {
    return ch == 0x09 || ch == 0x0A || ch == 0x0D || ch == 0x20 || ch == 0xA0 || ch == 0x3000;
}

// A half-open range of UTF-16 units: `end` is the first unit after the match.
struct Match {
    qsizetype start;
    qsizetype end;
    bool punctuation;
};

// One pass of the sentence pattern: "...", one mark, or a run of neither space nor mark. The
// pattern's \s is ECMAScript's set, so U+2003 and U+FEFF separate tokens too.
template <typename Visit>
void forEachMatch(const QString& text, Visit visit) {
    // Points into the text's own buffer, so the visitor must leave the text unchanged during the
    // walk.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t ch = units[i];
        // Tested before the single mark, or an ellipsis would split into three tokens. Four dots
        // give `...` and then `.`; two dots give two single marks.
        if (ch == u'.' && i + 2 < size && units[i + 1] == u'.' && units[i + 2] == u'.') {
            visit(Match{i, i + 3, true});
            i += 3;
        } else if (isPunctuationUnit(ch)) {
            visit(Match{i, i + 1, true});
            i += 1;
        } else if (isJsWhiteSpace(ch)) {
            i += 1;
        } else {
            const qsizetype start = i;
            // The unit at `i` is already known to be neither mark nor space, so the loop advances
            // at least once and the run is never empty.
            while (i < size && !isPunctuationUnit(units[i]) && !isJsWhiteSpace(units[i])) {
                ++i;
            }
            visit(Match{start, i, false});
        }
    }
}

bool hasWhitespaceBetween(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        if (isWhitespaceRune(text.at(i).unicode())) {
            return true;
        }
    }
    return false;
}

// Drops white space inside the text as well as around it: ` ice cream ` becomes `icecream`. Words
// from forEachMatch hold no spaces, so segments must not either if they are to compare equal.
QString removeWhitespace(const QString& text) {
    QString result;
    for (const QChar ch : jsTrim(text)) {
        if (!isJsWhiteSpace(ch.unicode()) && ch != QChar(0x3000)) {
            result.append(ch);
        }
    }
    return result;
}

// Accepts the server's split as a whole or not at all. For `Hello, world` the words join to
// `Helloworld`: the split `Hel`, `lo`, `world` passes, while `Hello`, `,`, `world` fails because
// the comma is not part of a word. The comparison is exact, including letter case.
std::optional<QStringList> validatedServerSegments(const QString& text,
                                                   const QStringList& wordSplit) {
    if (wordSplit.isEmpty()) {
        return std::nullopt;
    }
    QStringList cleaned;
    for (const QString& entry : wordSplit) {
        const QString segment = removeWhitespace(entry);
        if (!segment.isEmpty()) {
            cleaned.append(segment);
        }
    }
    if (cleaned.isEmpty()) {
        return std::nullopt;
    }
    QString reference;
    forEachMatch(text, [&](const Match& match) {
        if (!match.punctuation) {
            reference.append(QStringView(text).mid(match.start, match.end - match.start));
        }
    });
    if (cleaned.join(QString()) != reference) {
        return std::nullopt;
    }
    return cleaned;
}

struct ServerTokenMatch {
    QStringList segments;
    qsizetype startIndex = 0;
    qsizetype endIndex = 0;
};

// Joins segments from `cursor` on until they spell `word`. For `Hello`, the segments `Hel` and
// `lo` match and endIndex is cursor + 2. A segment reaching past the word's end, such as
// `Helloworld`, gives no result.
std::optional<ServerTokenMatch> takeServerSegments(const QStringList& segments, qsizetype cursor,
                                                   const QString& word) {
    if (cursor >= segments.size()) {
        return std::nullopt;
    }
    QString joined;
    QStringList kept;
    qsizetype index = cursor;
    while (index < segments.size() && joined.size() < word.size()) {
        const QString& segment = segments.at(index++);
        joined.append(segment);
        // Once the joined text is no prefix of the word, further segments cannot repair it.
        if (!word.startsWith(joined)) {
            return std::nullopt;
        }
        kept.append(segment);
        if (joined == word) {
            return ServerTokenMatch{kept, cursor, index};
        }
    }
    return std::nullopt;
}

// Calls visit(rune) per code point; a high surrogate followed by a low one is one code point.
template <typename Visit>
void forEachRune(const QString& text, Visit visit) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            visit(QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()), i, i + 2);
            i += 2;
        } else {
            // An unpaired surrogate is visited as its own value; the script ranges below have a
            // gap there, so it counts as neither CJK-like nor Korean.
            visit(char32_t(unit), i, i + 1);
            i += 1;
        }
    }
}

}  // namespace

bool DictationTextTokenizer::isKoreanRune(char32_t r) {
    return (r >= 0xAC00 && r <= 0xD7A3) || (r >= 0x1100 && r <= 0x11FF) ||
           (r >= 0x3130 && r <= 0x318F) || (r >= 0xA960 && r <= 0xA97F) ||
           (r >= 0xD7B0 && r <= 0xD7FF);
}

// Includes every Korean code point, so a text with Korean always counts as CJK-like too.
bool DictationTextTokenizer::isCjkLikeRune(char32_t r) {
    return (r >= 0x3400 && r <= 0x4DBF) || (r >= 0x4E00 && r <= 0x9FFF) ||
           (r >= 0xF900 && r <= 0xFAFF) || r == 0x3005 || r == 0x3007 ||
           (r >= 0x3040 && r <= 0x30FF) || (r >= 0x31F0 && r <= 0x31FF) ||
           (r >= 0xFF66 && r <= 0xFF9F) || isKoreanRune(r);
}

QList<LongSentenceToken> DictationTextTokenizer::tokenize(const QString& text,
                                                          const QStringList& wordSplit) {
    const qsizetype length = text.size();
    // Keeps the division defined for an empty text. In `Hi, Bob`, with length 7, the tokens start
    // at 0, 2/7 and 4/7.
    const double divisor = length == 0 ? 1.0 : double(length);
    const std::optional<QStringList> segments = validatedServerSegments(text, wordSplit);
    qsizetype cursor = 0;
    qsizetype previousEnd = 0;
    QList<LongSentenceToken> tokens;
    forEachMatch(text, [&](const Match& match) {
        // Measured from the end of the previous match, mark or word. For the first token that is
        // offset 0, so leading white space counts.
        const bool spaced =
            previousEnd < match.start && hasWhitespaceBetween(text, previousEnd, match.start);
        const QString matched = text.mid(match.start, match.end - match.start);
        previousEnd = match.end;
        if (match.punctuation) {
            tokens.append({matched, true, double(match.start) / divisor, false});
            return;
        }
        // The whole word is the default; it stays when there are no accepted segments or they do
        // not fit this word, and in the latter case the cursor does not move.
        QStringList parts{matched};
        if (segments) {
            if (auto taken = takeServerSegments(*segments, cursor, matched)) {
                cursor = taken->endIndex;
                parts = taken->segments;
            }
        }
        qsizetype offset = 0;
        bool first = true;
        for (const QString& part : parts) {
            // The parts spell the word in order, so each is found right at `offset`: for `Hel` and
            // `lo` the positions are 0 and 3. Only the first part can follow a space, as the
            // others continue the same word.
            const qsizetype position = matched.indexOf(part, offset);
            tokens.append({part, false, double(match.start + position) / divisor, first && spaced});
            offset = position + part.size();
            first = false;
        }
    });
    // An empty or all-space text has no matches; it becomes one word token holding the text as it
    // is, which keeps the list from being empty.
    if (tokens.isEmpty()) {
        tokens.append({text, false, 0.0, false});
    }
    return tokens;
}

// True from the eleventh CJK-like code point in a row, or from eleven Korean ones anywhere in the
// text. A space resets the run but not the Korean count, so eleven Chinese characters split six
// and five give false, while eleven Hangul syllables split the same way give true.
bool DictationTextTokenizer::hasLongCjkRun(const QString& text) {
    int cjkRun = 0;
    int korean = 0;
    bool longRun = false;
    forEachRune(text, [&](char32_t rune, qsizetype, qsizetype) {
        if (isCjkLikeRune(rune)) {
            // After the run is found, the short circuit stops the counting, which no longer
            // affects the result.
            longRun = longRun || ++cjkRun > 10;
        } else {
            cjkRun = 0;
        }
        if (isKoreanRune(rune)) {
            ++korean;
        }
    });
    return longRun || korean > 10;
}

bool DictationTextTokenizer::containsCjkLikeText(const QString& text) {
    bool found = false;
    forEachRune(text,
                [&](char32_t rune, qsizetype, qsizetype) { found = found || isCjkLikeRune(rune); });
    return found;
}

bool DictationTextTokenizer::containsKoreanText(const QString& text) {
    bool found = false;
    forEachRune(text,
                [&](char32_t rune, qsizetype, qsizetype) { found = found || isKoreanRune(rune); });
    return found;
}

}  // namespace corvanta
