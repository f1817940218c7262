/*
 * Turns one word and its place on the page into the values its card draws: icon and accent, tags,
 * phonetic, meaning, summary of wrong answers, tile colours, title size and corner wave. The
 * functions keep no state beyond constant tables built on first use, so equal arguments give equal
 * results while the UI language stays the same. Word length decides two things, where the summary
 * takes its answers from and how large the title is, but the summary measures graphemes and the
 * title code units.
 */
#include "pages/wrong_words/wrong_word_card_rules.h"

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

#include <QHash>

#include <cstdlib>
#include <random>

namespace corvanta {

namespace {

// The first length that counts as long: both users compare with `<`, so 40 is still short and 41
// is long.
constexpr int kLongWordGraphemes = 41;
constexpr int kSummaryLimit = 100;
// 97 kept graphemes and the three dots fill the limit of 100 exactly.
constexpr int kSummaryKept = 97;

QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

// Distinct wrong answers in history order, trimmed. An entry drops out when it is blank, equals
// the word but for case, counts as correct for the word, or was kept before. The duplicate test
// minds case, so "Libary" and "libary" both stay.
QStringList wrongHistoryInputs(const WordData& word) {
    const QString target = jsTrim(word.word);
    QStringList kept;
    for (const InputHistory& entry : word.inputHistory) {
        const QString value = jsTrim(entry.value);
        if (value.isEmpty() || value.compare(target, Qt::CaseInsensitive) == 0 ||
            entry.isCorrectFor(word.word) || kept.contains(value)) {
            continue;
        }
        kept.append(value);
    }
    return kept;
}

// The wrong tokens of a long text, without those marked correct or as punctuation. Nothing is
// trimmed or merged here, so the same wrong input in two places appears twice.
QStringList wrongShowWordInputs(const WordData& word) {
    QStringList kept;
    for (const Json& item : word.showWords()) {
        if (jsonBool(jsonValueAt(item, "correct")) ||
            jsonString(jsonValueAt(item, "class")) == QLatin1String("punctuation")) {
            continue;
        }
        const QString input = jsonString(jsonValueAt(item, "input_letter"));
        if (!input.isEmpty()) {
            kept.append(input);
        }
    }
    return kept;
}

}  // namespace

// The keyword must match a table entry exactly, case included: "library" has its own icon, while
// "Library" falls through to the seed.
WrongWordCardVisuals wrongWordsFeatureCardVisuals(const QString& keyword, int seed) {
    static const QHash<QString, WrongWordCardVisuals> byKeyword = {
        {QStringLiteral("librarian"), {QStringLiteral("menu_book"), rgb(0x3B82F6)}},
        {QStringLiteral("library"), {QStringLiteral("library_books"), rgb(0x8B5CF6)}},
        {QStringLiteral("enrolment"), {QStringLiteral("assignment"), rgb(0x3B82F6)}},
        {QStringLiteral("apply"), {QStringLiteral("description"), rgb(0xEF4444)}},
        {QStringLiteral("education"), {QStringLiteral("school"), rgb(0xF97316)}},
        {QStringLiteral("school"), {QStringLiteral("account_balance"), rgb(0x10B981)}},
        {QStringLiteral("musician"), {QStringLiteral("music_note"), rgb(0x8B5CF6)}},
        {QStringLiteral("pilot"), {QStringLiteral("flight"), rgb(0x3B82F6)}},
        {QStringLiteral("reporter"), {QStringLiteral("mic"), rgb(0x0EA5E9)}},
        {QStringLiteral("undergraduate"), {QStringLiteral("school"), rgb(0x8B5CF6)}},
        {QStringLiteral("student"), {QStringLiteral("person"), rgb(0x8B5CF6)}},
        {QStringLiteral("reception"), {QStringLiteral("room_service"), rgb(0x8B5CF6)}},
        {QStringLiteral("eligible"), {QStringLiteral("how_to_reg"), rgb(0x8B5CF6)}},
        {QStringLiteral("registration"), {QStringLiteral("app_registration"), rgb(0xEF4444)}},
        {QStringLiteral("stationery"), {QStringLiteral("edit"), rgb(0xEF4444)}},
        {QStringLiteral("facility"), {QStringLiteral("business"), rgb(0xEF4444)}},
        {QStringLiteral("baggage"), {QStringLiteral("luggage"), rgb(0xEF4444)}},
    };
    static const QList<WrongWordCardVisuals> bySeed = {
        {QStringLiteral("menu_book"), rgb(0x3B82F6)},
        {QStringLiteral("library_books"), rgb(0x8B5CF6)},
        {QStringLiteral("lightbulb"), rgb(0x10B981)},
        {QStringLiteral("school"), rgb(0xF97316)},
        {QStringLiteral("keyboard"), rgb(0xEF4444)},
        {QStringLiteral("lock"), rgb(0x3B82F6)},
        {QStringLiteral("door_front_door"), rgb(0x10B981)},
        {QStringLiteral("wifi_off"), rgb(0xF97316)},
    };
    const auto found = byKeyword.constFind(keyword);
    if (found != byKeyword.constEnd()) {
        return *found;
    }
    // Widened to 64 bits first, as std::abs of the smallest int would overflow. The 8 must equal
    // the length of `bySeed`: seed 10 takes entry 2, seed -3 takes entry 3.
    return bySeed.at(static_cast<int>(std::abs(static_cast<qint64>(seed)) % 8));
}

// Both tags share one half-transparent colour. The count shows from two mistakes on, so a caller
// that passes 0 or 1 gets the language tag alone, and with an empty code as well gets none.
std::optional<QList<WrongWordCardTag>> wrongWordsFeatureWrongWordCardTags(
    const QString& languageCode, int mistakeCount, const std::optional<QColor>& accent,
    const QColor& fallback) {
    QColor color = accent.value_or(fallback);
    color.setAlphaF(0.5f);
    QList<WrongWordCardTag> tags;
    if (!languageCode.isEmpty()) {
        tags.append({languageCode, color});
    }
    if (mistakeCount > 1) {
        tags.append({UiI18n::tr(QStringLiteral("common.mistakes.count.badgeFormat"),
                                {QString::number(mistakeCount)}),
                     color});
    }
    if (tags.isEmpty()) {
        return std::nullopt;
    }
    return tags;
}

// The second trim is needed because outer slashes have just become spaces: "/abc/" turns into "
// abc " and then "/ abc /". A text of slashes only ends up empty.
QString wrongWordDisplayPhonetic(const QString& phonetic) {
    QString text = jsTrim(phonetic);
    text.replace(QLatin1Char('/'), QLatin1Char(' '));
    text = jsTrim(text);
    return text.isEmpty() ? QString() : QStringLiteral("/ ") + text + QStringLiteral(" /");
}

QString wrongWordNormalizeMeaning(const QString& meaning) {
    QString text = meaning;
    text.replace(QChar(0xFF1B), QLatin1Char(';'));
    text.replace(QChar(0xFF0C), QLatin1Char(','));
    text.replace(QChar(0xFF08), QLatin1Char('('));
    text.replace(QChar(0xFF09), QLatin1Char(')'));
    return text;
}

// Words of up to 40 graphemes show whole answers from the history; longer ones show the wrong
// tokens of the last answer's layout instead.
std::optional<QString> wrongWordInputSummary(const WordData& word) {
    const QStringList inputs = graphemeCount(word.word) < kLongWordGraphemes
                                   ? wrongHistoryInputs(word)
                                   : wrongShowWordInputs(word);
    if (inputs.isEmpty()) {
        return std::nullopt;
    }
    const QString joined = inputs.join(QStringLiteral(", "));
    // Measured and cut in graphemes, so the cut does not split a combined character. 100 graphemes
    // stay whole; 101 become the first 97 and the dots.
    if (graphemeCount(joined) > kSummaryLimit) {
        return graphemePrefix(joined, kSummaryKept) + QStringLiteral("...");
    }
    return joined;
}

WrongWordNumberTileColors wrongWordNumberTileColors(int index) {
    static const QList<WrongWordNumberTileColors> table = {
        {rgb(0xFFF0E5), rgb(0xE87916)}, {rgb(0xF1E9FF), rgb(0x7C3AED)},
        {rgb(0xE5F8F1), rgb(0x10B981)}, {rgb(0xFFF0E5), rgb(0xF97316)},
        {rgb(0xFFE9EC), rgb(0xE11D48)}, {rgb(0xE8F3FF), rgb(0x2563EB)},
        {rgb(0xF1E9FF), rgb(0x6D28D9)}, {rgb(0xFFF0E5), rgb(0xEA580C)},
    };
    // The 8 is the length of `table` and has to change with it; index 9 wraps round to entry 1.
    return table.at(static_cast<int>(std::abs(static_cast<qint64>(index)) % 8));
}

// A character outside the basic plane counts as two units here, so a title can shrink before the
// summary treats the same word as long.
int wrongWordTitleSize(const QString& word, bool compact) {
    // Code units here, as the title measures its text.
    if (word.size() < kLongWordGraphemes) {
        return compact ? 24 : 26;
    }
    return compact ? 17 : 19;
}

// The start lies on the line y = height, the end on x = width. With a width of 200 the start is
// between 20 and 60, the first control point between 40 and 80 and the second between 100 and 140.
WrongWordWaveShape wrongWordWaveShape(int seed, qreal width, qreal height) {
    // A negative seed wraps to a large unsigned value, which is well defined.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double r[6];
    // The six numbers are drawn in a fixed order; drawing one more or swapping two would change
    // the wave of every seed.
    for (double& value : r) {
        value = unit(generator);
    }
    return {
        QPointF((0.2 * r[0] + 0.1) * width, height),
        QPointF((0.2 * r[1] + 0.2) * width, (0.2 * r[2] + 0.5) * height),
        QPointF((0.2 * r[3] + 0.5) * width, (0.2 * r[4] + 0.2) * height),
        QPointF(width, (0.2 * r[5] + 0.1) * height),
    };
}

}  // namespace corvanta
