/*
 * Turns dictionary translations into short texts fit for reading aloud and picks a voice for each
 * language. Cleaning replaces markup, brackets and symbols with a pause mark, strips
 * part-of-speech marks and labels, then tidies the pauses left behind. The item list is built from
 * the cleaned texts, with one entry per language and limits on languages and length. The steps
 * depend on their order, since later patterns work on the pause marks and decoded characters that
 * earlier ones produce.
 */
#include "pages/dictation/playback/translation_speech_text.h"

#include "models/translation_language_codes.h"
#include "services/utils/text_semantics.h"

#include <QRegularExpression>
#include <QSet>

namespace corvanta {

namespace {

constexpr int kMaxLanguages = 3;
constexpr qsizetype kMaxCodePoints = 30;

// ECMAScript's \s written out: PCRE's own \s lacks U+3000, U+00A0 and U+FEFF.
const QString kWs = QStringLiteral(
    "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    "\\x{205F}\\x{3000}\\x{FEFF}]");
// The edge, run and spacing patterns below spell this mark out, so changing it means changing them
// as well.
const QString kPause = QStringLiteral("；");
// Spliced into larger patterns as bare alternatives, so each use must wrap it in a group, and a
// dot inside an entry must stay escaped.
const QString kAbbreviations = QStringLiteral(
    "v\\.t|v\\.i|n|vt|vi|v|adj|adv|pron|prep|conj|interj|aux|art|det|abbr|num|pl|sing");
// The trailing-mark pattern lists the same abbreviations in its own order.
const QString kTrailingAbbreviations = QStringLiteral(
    "v\\.t|v\\.i|n|v|vt|vi|adj|adv|pron|prep|conj|interj|aux|art|det|abbr|num|pl|sing");

QRegularExpression pattern(const QString& text, bool anyCase) {
    return QRegularExpression(text, anyCase ? QRegularExpression::CaseInsensitiveOption
                                            : QRegularExpression::NoPatternOption);
}

// Swaps the letters WS for the whitespace class. As that is itself a bracketed class, WS must
// stand outside any other brackets, and a pattern passed here cannot use those two letters for
// anything else.
QString ws(const char* form) {
    return QString::fromUtf8(form).replace(QStringLiteral("WS"), kWs);
}

struct Patterns {
    QRegularExpression lineBreak = pattern(ws("<brWS*/?>"), true);
    QRegularExpression tag = pattern(QStringLiteral("<[^>]*>"), true);
    QRegularExpression numericEntity = pattern(QStringLiteral("&#(?:x[0-9a-f]+|[0-9]+);"), true);
    // Matches a whole mark such as "(adj.)". It has to run before the brackets are replaced, as it
    // recognises the mark by them.
    QRegularExpression bracketedMark = pattern(
        ws("[(\\[（［【〔〈《「『]WS*(?:") + kAbbreviations +
            QStringLiteral("|noun|verb|adjective|adverb|pronoun|preposition|conjunction|"
                           "interjection|auxiliary|article|determiner|名词|动词|形容词|副词|代词|"
                           "介词|连词|感叹词)\\.?") +
            ws("WS*[)\\]）］】〕〉》」』]"),
        true);
    QRegularExpression brackets = pattern(
        QStringLiteral("[()（）\\[\\]［］{}｛｝【】〔〕〈〉《》「」『』<>&\"“”‘’]"), false);
    QRegularExpression symbols =
        pattern(QStringLiteral("[/\\\\_#*~^=|•※+×÷→←↑↓✓✔✕✖]+"), false);
    QRegularExpression bareAbbreviation = pattern(
        QStringLiteral("(^|[^A-Za-z])(?:") + kAbbreviations + QStringLiteral(")\\.(?=\\z|[^A-Za-z])"),
        true);
    QRegularExpression leadingAbbreviations = pattern(
        ws("^WS*(?:(?:(?:") + kAbbreviations + ws("))\\.WS*(?:[/,;；、]WS*)?)+"), false);
    QRegularExpression leadingLabel = pattern(ws("^WS*(?:meaning|translation|释义|翻译)WS*[:：]WS*"),
                                              true);
    QRegularExpression trailingMark = pattern(
        ws("WS*(?:(?:") + kTrailingAbbreviations +
            QStringLiteral(")\\.|(?:\\(|（|\\[|【)(?:") + kTrailingAbbreviations +
            QStringLiteral("|noun|verb|adjective|adverb|名词|动词|形容词|副词|代词|介词|连词|感叹词)"
                           "\\.?(?:\\)|）|\\]|】))") +
            ws("WS*\\z"),
        true);
    QRegularExpression edges = pattern(ws("^(?:WS|[,，;；:：、\\-—])+|(?:WS|[,，;；:：、\\-—])+\\z"),
                                       false);
    // Folds ASCII semicolons and repeats into the full-width mark: "a;;b" becomes "a；b".
    QRegularExpression pauseRuns = pattern(QStringLiteral("[；;]+"), false);
    QRegularExpression spacedPause = pattern(ws("WS*；WS*"), false);
};

// Compiled once, on first use, then shared by later calls.
const Patterns& patterns() {
    static const Patterns compiled;
    return compiled;
}

// Counts code points rather than UTF-16 units, so a character stored as a surrogate pair counts as
// one and is never cut in half.
QString firstCodePoints(const QString& text, qsizetype count) {
    const QList<uint> points = text.toUcs4();
    if (points.size() <= count) {
        return text;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), count);
}

}  // namespace

// For example, "n. 苹果<br/>水果" first becomes "n. 苹果；水果", then "； 苹果；水果" once the abbreviation is
// replaced, and the edge pattern leaves "苹果；水果". The result is empty when nothing speakable
// remains.
QString cleanTranslationForSpeech(const QString& input) {
    const Patterns& p = patterns();
    QString text = input;
    // Must precede the tag pattern, which would turn a line break into a plain space and lose the
    // pause.
    text.replace(p.lineBreak, kPause);
    text.replace(p.tag, QStringLiteral(" "));
    text.replace(p.numericEntity, kPause);
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Entities are decoded after tags are removed, so an escaped "&lt;b&gt;" keeps its letter and
    // only its angle brackets become pauses later. Decoding the ampersand first also exposes
    // doubly escaped text: "&amp;#39;" becomes "&#39;", which the loop below then catches.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    for (const char* entity : {"&quot;", "&apos;", "&#39;"}) {
        text.replace(QLatin1String(entity), kPause);
    }
    text = jsTrim(text);
    if (text.isEmpty()) {
        return text;
    }
    text.replace(p.bracketedMark, kPause);
    text.replace(p.brackets, kPause);
    text.replace(p.symbols, kPause);
    // One removal can expose another: "释义: 翻译: 苹果" loses one label per pass, because the pattern
    // is anchored to the start. Each replacement shortens the text, so the loop ends.
    while (true) {
        const QString before = text;
        text.replace(p.bareAbbreviation, kPause);
        text.replace(p.leadingAbbreviations, QString());
        text.replace(p.leadingLabel, QString());
        text.replace(p.trailingMark, QString());
        text = jsTrim(text);
        if (text == before) {
            break;
        }
    }
    text.replace(p.edges, QString());
    text = jsTrim(text);
    text.replace(p.pauseRuns, kPause);
    text.replace(p.spacedPause, kPause);
    return jsReplaceWhiteSpaceRuns(text, QLatin1Char(' '));
}

QList<WordTranslation> translationItemsForSpeech(const WordData& word) {
    QList<WordTranslation> items;
    QSet<QString> taken;
    for (const WordTranslation& translation : word.translationsForSpeech()) {
        if (taken.size() == kMaxLanguages) {
            break;
        }
        const QString cleaned = cleanTranslationForSpeech(translation.text);
        // Skipped before the language is recorded, so an empty translation does not use up its
        // language or one of the three places.
        if (cleaned.isEmpty()) {
            continue;
        }
        const QString language = canonicalTranslationLanguage(translation.languageCode);
        // The first speakable translation of a language wins. Comparing canonical codes makes
        // different spellings of one language count as duplicates.
        if (taken.contains(language)) {
            continue;
        }
        taken.insert(language);
        const QString text = firstCodePoints(cleaned, kMaxCodePoints);
        if (!text.isEmpty()) {
            items.append(WordTranslation{language, text, translation.audioSrc});
        }
    }
    return items;
}

VocabularySpeaker translationSpeakerForLanguage(const QString& language) {
    const QString standard = QStringLiteral("Standard");
    QString code = canonicalTranslationLanguage(language);
    if (code == QLatin1String("vi")) {
        return VocabularySpeaker(standard, QStringLiteral("vi-VN"), QStringLiteral("vi-VN-Standard-A"));
    }
    // Canonical codes are mapped to the identifiers used for the lookup, such as "no" to "nb".
    // Vietnamese has already returned with a fixed voice.
    if (code == QLatin1String("zh_tw")) {
        code = QStringLiteral("zh-TW");
    } else if (code == QLatin1String("no")) {
        code = QStringLiteral("nb");
    } else if (code == QLatin1String("zh_cn")) {
        code = QStringLiteral("zh");
    }
    // An unknown language falls back to Chinese, and if that has no speakers either, to one
    // built-in voice. The list is therefore never empty, which the final constFirst() needs.
    std::optional<VocabularyLanguage> found = vocabularyLanguageForIdentifier(code);
    if (!found) {
        found = vocabularyLanguageForIdentifier(QStringLiteral("zh"));
    }
    const QList<VocabularySpeaker> voices =
        found && !found->speakers().isEmpty()
            ? found->speakers()
            : QList<VocabularySpeaker>{VocabularySpeaker(standard, QStringLiteral("cmn-CN"),
                                                         QStringLiteral("cmn-CN-Standard-A"))};
    // The first voice with "Standard" in its name is preferred; otherwise the first in the list is
    // used.
    for (const VocabularySpeaker& voice : voices) {
        if (voice.name().contains(standard)) {
            return voice;
        }
    }
    return voices.constFirst();
}

}  // namespace corvanta
