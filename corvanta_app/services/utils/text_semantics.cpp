/*
 * Gives text the white space, trimming and lowercasing rules of ECMAScript, and adds integer
 * reading, decimal rounding and counting by grapheme. isJsWhiteSpace is the base: trimming, the
 * blank test and the replacing of runs all ask it, and integer reading trims through it first.
 * Lowercasing leaves everything to Qt except capital sigma, whose small form depends on the
 * letters around it.
 */
#include "services/utils/text_semantics.h"

#include "services/utils/integer_text.h"
#include "services/utils/js_trimmed.h"

#include <QTextBoundaryFinder>

#include <cmath>
#include <limits>

namespace corvanta {

// Not interchangeable with QChar::isSpace, which accepts U+0085 and refuses U+FEFF; this does the
// reverse.
bool isJsWhiteSpace(char16_t ch) {
    switch (ch) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF:
            return true;
        default:
            return ch >= 0x2000 && ch <= 0x200A;
    }
}

// The result is a view into the caller's text and must not outlive it. Text that is all white
// space gives an empty view, as the first loop runs up to the end.
QStringView jsTrimmed(QStringView text) {
    // A printable ASCII character, the usual end of a text, is never white space.
    const auto space = [](char16_t ch) { return (ch <= 0x20 || ch >= 0x7F) && isJsWhiteSpace(ch); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && space(text.at(begin).unicode())) {
        ++begin;
    }
    while (end > begin && space(text.at(end - 1).unicode())) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString jsTrim(const QString& text) {
    const QStringView trimmed = jsTrimmed(text);
    // Untouched text is shared, not copied.
    if (trimmed.size() == text.size()) {
        return text;
    }
    // The view points into the buffer of `text`, so the pointer difference is the index of the
    // first kept character.
    return text.mid(trimmed.data() - text.data(), trimmed.size());
}

// Empty text counts as blank.
bool jsIsBlank(const QString& text) {
    for (QChar ch : text) {
        if (!isJsWhiteSpace(ch.unicode())) {
            return false;
        }
    }
    return true;
}

namespace {

// Letters and marks that decide the final-sigma context (cased letters and case-ignorable
// marks, approximated by Qt's categories).
bool isCased(uint code) {
    const QChar::Category category = QChar::category(code);
    return category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase ||
           category == QChar::Letter_Titlecase;
}

bool isCaseIgnorable(uint code) {
    const QChar::Category category = QChar::category(code);
    // The apostrophes, the colon and the middle dot are punctuation by category, so they have to
    // be named one by one.
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
           category == QChar::Other_Format || category == QChar::Letter_Modifier ||
           category == QChar::Symbol_Modifier || code == 0x0027 || code == 0x00AD ||
           code == 0x2019 || code == 0x003A || code == 0x00B7;
}

// The code point ending just before `index`, or starting at it, with surrogate pairs joined.
uint codeBefore(const QString& text, qsizetype& index) {
    // Needs index above 0, and moves it to the start of what was read, which is what advances the
    // caller's loop. An unpaired surrogate is returned as it stands.
    const char16_t low = text.at(--index).unicode();
    if (QChar::isLowSurrogate(low) && index > 0 && text.at(index - 1).isHighSurrogate()) {
        --index;
        return QChar::surrogateToUcs4(text.at(index).unicode(), low);
    }
    return low;
}

uint codeAt(const QString& text, qsizetype& index) {
    const char16_t high = text.at(index++).unicode();
    if (QChar::isHighSurrogate(high) && index < text.size() && text.at(index).isLowSurrogate()) {
        return QChar::surrogateToUcs4(high, text.at(index++).unicode());
    }
    return high;
}

// Walks away from the sigma past case-ignorable characters; the first other character decides.
// Reaching the edge of the text means there is no cased neighbour.
bool casedNeighbour(const QString& text, qsizetype sigma, bool before) {
    qsizetype index = before ? sigma : sigma + 1;
    while (before ? index > 0 : index < text.size()) {
        const uint code = before ? codeBefore(text, index) : codeAt(text, index);
        if (!isCaseIgnorable(code)) {
            return isCased(code);
        }
    }
    return false;
}

}  // namespace

QString jsToLowerCase(const QString& text) {
    if (!text.contains(QChar(0x03A3))) {
        return text.toLower();
    }
    // Qt maps every capital sigma to σ; ECMAScript writes ς where it ends a word.
    QString result;
    result.reserve(text.size());
    qsizetype segmentStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() != 0x03A3) {
            continue;
        }
        result += text.mid(segmentStart, i - segmentStart).toLower();
        // The context is read from the original text, not from the lowered result. In "ΣΑΣ" the
        // first sigma has no cased letter before it and becomes σ, the last becomes ς; a sigma
        // standing alone becomes σ.
        const bool final = casedNeighbour(text, i, true) && !casedNeighbour(text, i, false);
        result += QChar(final ? 0x03C2 : 0x03C3);
        segmentStart = i + 1;
    }
    result += text.mid(segmentStart).toLower();
    return result;
}

std::optional<qint64> parseIntegerText(const QString& text) {
    return parseIntegerText(text, IntegerTextForm::Decimal);
}

std::optional<qint64> parseIntegerText(const QString& text, IntegerTextForm form) {
    const QString trimmed = jsTrim(text);
    qsizetype index = 0;
    bool negative = false;
    if (index < trimmed.size() && (trimmed.at(index) == u'+' || trimmed.at(index) == u'-')) {
        negative = trimmed.at(index) == u'-';
        ++index;
    }
    int base = 10;
    // Looked for after the sign, so "-0x1F" reads as -31 in the hex form. In the decimal form the
    // same text fails at the "x".
    const bool hexPrefix = index + 1 < trimmed.size() && trimmed.at(index) == u'0' &&
                           (trimmed.at(index + 1) == u'x' || trimmed.at(index + 1) == u'X');
    if (form == IntegerTextForm::DecimalOrHex && hexPrefix) {
        base = 16;
        index += 2;
    }
    // Refuses empty text, a sign alone and a bare "0x".
    if (index >= trimmed.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so the smallest value fits too.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; index < trimmed.size(); ++index) {
        const char16_t ch = trimmed.at(index).unicode();
        int digit = -1;
        if (ch >= u'0' && ch <= u'9') {
            digit = ch - u'0';
        } else if (base == 16 && ch >= u'a' && ch <= u'f') {
            digit = ch - u'a' + 10;
        } else if (base == 16 && ch >= u'A' && ch <= u'F') {
            digit = ch - u'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // Tests for overflow before it can happen; the division cuts towards zero, which gives the
        // lowest value that still has room for this digit. After 922337203685477580, a digit 8
        // passes and reaches the minimum exactly, while a 9 is refused.
        if (value < (kMin + digit) / base) {
            return std::nullopt;
        }
        value = value * base - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: "-9223372036854775808" is read, the same digits
        // without the minus are not.
        if (value == kMin) {
            return std::nullopt;
        }
        return -value;
    }
    return value;
}

double roundHalfUp(double value, int decimals) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double factor = std::pow(10.0, decimals);
    const double scaled = value * factor;
    // A value too large to scale, such as 1e308 with two decimals, comes back unchanged instead of
    // as infinity.
    if (!std::isfinite(scaled)) {
        return value;
    }
    // std::round sends halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The half is
    // judged on the scaled double, so 1.005 at two decimals scales to just under 100.5 and gives
    // 1.
    return std::round(scaled) / factor;
}

QString twoDecimalText(double value) {
    // Rounded first, then printed with both decimals: 0.125 gives "0.13", 2 gives "2.00".
    return QString::number(roundHalfUp(value, 2), 'f', 2);
}

QString jsReplaceWhiteSpaceRuns(const QString& text, QChar replacement) {
    QString result;
    result.reserve(text.size());
    bool inSpace = false;
    for (const QChar ch : text) {
        if (isJsWhiteSpace(ch.unicode())) {
            // Only the first character of a run writes the replacement. Runs at the ends are kept
            // as one replacement too, not trimmed.
            if (!inSpace) {
                result.append(replacement);
            }
            inSpace = true;
        } else {
            result.append(ch);
            inSpace = false;
        }
    }
    return result;
}

int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at position 0, so each boundary it reports is the end of one grapheme; a
    // letter with a combining accent counts once, and empty text gives 0.
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

QString graphemePrefix(const QString& text, int count) {
    if (count <= 0) {
        return QString();
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1) {
            // Fewer graphemes than asked for: the whole text is the prefix.
            return text;
        }
        // A position in UTF-16 units, not graphemes: for "e" with a combining accent and then "a",
        // a count of 1 ends at 2.
        end = next;
        ++seen;
    }
    return text.left(end);
}

}  // namespace corvanta
