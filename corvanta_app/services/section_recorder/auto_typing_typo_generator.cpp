/*
 * Turns a section's word list into a typing plan in which a share of the words, set by the target
 * accuracy, is misspelled. planSectionTyping works out how many typos are due, picks the words by
 * shuffling, and asks generateTypo for each misspelling. generateTypo narrows a phrase to its
 * longest part and applies one random edit, with a plain key substitution as the fallback when the
 * edit changed nothing or too much. Randomness comes from the generator passed in, so the same
 * seed and input give the same plan as long as the order and number of draws stay as they are.
 */
#include "auto_typing_typo_generator.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvanta {
namespace {

// QWERTY neighbours by lower-case letter, in the order a random index picks them.
const QHash<QChar, QString>& keyboardNeighbours() {
    static const QHash<QChar, QString> table = {
        {u'q', QStringLiteral("was")},   {u'w', QStringLiteral("qesd")},
        {u'e', QStringLiteral("wrds")},  {u'r', QStringLiteral("etfd")},
        {u't', QStringLiteral("rygf")},  {u'y', QStringLiteral("tuhg")},
        {u'u', QStringLiteral("yijh")},  {u'i', QStringLiteral("uokj")},
        {u'o', QStringLiteral("iplk")},  {u'p', QStringLiteral("ol")},
        {u'a', QStringLiteral("qwsz")},  {u's', QStringLiteral("adwxz")},
        {u'd', QStringLiteral("sfecx")}, {u'f', QStringLiteral("dgrvc")},
        {u'g', QStringLiteral("fhtbv")}, {u'h', QStringLiteral("gjynb")},
        {u'j', QStringLiteral("hkumn")}, {u'k', QStringLiteral("jlim")},
        {u'l', QStringLiteral("kop")},   {u'z', QStringLiteral("asx")},
        {u'x', QStringLiteral("zcsd")},  {u'c', QStringLiteral("xvdf")},
        {u'v', QStringLiteral("cbfg")},  {u'b', QStringLiteral("vngh")},
        {u'n', QStringLiteral("bmhj")},  {u'm', QStringLiteral("njk")},
    };
    return table;
}

// Accented lower-case letters and their plain forms.
const QHash<QChar, QString>& accentTable() {
    // Looked up by lower-case letter. A value can be longer than its key (æ gives "ae"), so a
    // replacement may lengthen the word.
    static const QHash<QChar, QString> table = {
        {u'ä', QStringLiteral("a")}, {u'á', QStringLiteral("a")}, {u'å', QStringLiteral("a")},
        {u'ö', QStringLiteral("o")}, {u'ó', QStringLiteral("o")}, {u'ø', QStringLiteral("o")},
        {u'ü', QStringLiteral("u")}, {u'ú', QStringLiteral("u")}, {u'æ', QStringLiteral("ae")},
        {u'é', QStringLiteral("e")}, {u'í', QStringLiteral("i")}, {u'ç', QStringLiteral("c")},
        {u'è', QStringLiteral("e")}, {u'ñ', QStringLiteral("n")}, {u'à', QStringLiteral("a")},
        {u'ê', QStringLiteral("e")}, {u'î', QStringLiteral("i")}, {u'â', QStringLiteral("a")},
    };
    return table;
}

// Comes back in lower case whatever the case of c, and empty for a character without an entry,
// such as a digit, a hyphen or é. Callers test for empty before they pick.
QString neighboursOf(QChar c) {
    return keyboardNeighbours().value(c.toLower());
}

// A result that differs from the word only in case counts as no typo at all.
bool sameIgnoringCase(const QString& a, const QString& b) {
    return a.toLower() == b.toLower();
}

// The first test rules out lower-case letters and characters without case; the second rules out
// title-case ones, which equal neither form.
bool isUpperLetter(QChar c) {
    return c != c.toLower() && c == c.toUpper();
}

// The first letter of a word of 3 or more characters is never touched.
qsizetype firstPosition(const QString& s) {
    // "cat" gives 1 and "at" gives 0. The result reaches s.size() only for an empty string, which
    // is what the callers' size checks catch.
    return s.size() >= 3 ? 1 : 0;
}

// The positions i from 1 to n − 2 whose letter differs from the next one, ignoring case.
QList<qsizetype> transposablePairs(const QString& s) {
    // Swapping two equal letters would change nothing, so such pairs are left out: "letter" gives
    // 1, 3 and 4, not 2, where both letters are t.
    QList<qsizetype> pairs;
    for (qsizetype i = 1; i + 1 < s.size(); ++i)
        if (s.at(i).toLower() != s.at(i + 1).toLower())
            pairs.append(i);
    return pairs;
}

// Gives 0 to count − 1. The count must be above 0, since an empty list has no valid index to
// return.
qsizetype pick(QRandomGenerator& random, qsizetype count) {
    return static_cast<qsizetype>(random.bounded(static_cast<quint32>(count)));
}

QChar pickFrom(QRandomGenerator& random, const QString& choices) {
    return choices.at(pick(random, choices.size()));
}

// A Fisher–Yates shuffle with exactly one draw per step, which ties the order to the generator
// alone; std::shuffle leaves its use of the generator to the library.
template <typename T>
void shuffle(std::vector<T>& items, QRandomGenerator& random) {
    // The size is made signed before the subtraction: an empty vector starts at −1 and skips the
    // loop, where an unsigned size would wrap round.
    for (qsizetype i = static_cast<qsizetype>(items.size()) - 1; i > 0; --i)
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(pick(random, i + 1))]);
}

}  // namespace

// Seeded once, on the first call, from the system's generator. Its state carries on from plan to
// plan, so a second plan for the same words draws new numbers.
QRandomGenerator& AutoTypingTypoGenerator::sharedRandom() {
    static QRandomGenerator random(QRandomGenerator::system()->generate());
    return random;
}

// Ten words at 0.75 give 10 × 0.25 = 2.5, which rounds to 3 typos.
int AutoTypingTypoGenerator::plannedTypoCount(int wordCount, double targetAccuracy) {
    // NaN has to be caught here: it would pass through the clamp, and converting it to int is
    // undefined.
    if (wordCount <= 0 || std::isnan(targetAccuracy))
        return 0;
    const double accuracy = std::clamp(targetAccuracy, 0.0, 1.0);
    if (accuracy == 1.0)
        return 0;
    const double typos = std::round(static_cast<double>(wordCount) * (1.0 - accuracy));
    return static_cast<int>(std::clamp(typos, 0.0, static_cast<double>(wordCount)));
}

QList<TypingPlanWord> AutoTypingTypoGenerator::planSectionTyping(const QList<WordData>& words,
                                                                 double targetAccuracy) {
    return planSectionTyping(words, targetAccuracy, sharedRandom());
}

QList<TypingPlanWord> AutoTypingTypoGenerator::planSectionTyping(const QList<WordData>& words,
                                                                 double targetAccuracy,
                                                                 QRandomGenerator& random) {
    if (words.isEmpty())
        return {};
    const int typos = plannedTypoCount(static_cast<int>(words.size()), targetAccuracy);

    // Positions in `words`, not the words themselves, so duplicates in the section stay separate.
    std::vector<qsizetype> longWords;
    std::vector<qsizetype> shortWords;
    // The length is counted without surrounding spaces: "ship" is long, "cat" is short.
    for (qsizetype i = 0; i < words.size(); ++i)
        (words.at(i).word.trimmed().size() >= 4 ? longWords : shortWords).push_back(i);
    // Both lists are shuffled even when no short word will be needed, so the draws spent here
    // depend on the list sizes and not on the accuracy.
    shuffle(longWords, random);
    shuffle(shortWords, random);

    // Short words get typos only when there are too few long ones.
    QSet<qsizetype> chosen;
    // The long list is used up first. With 2 long words, 3 short ones and 3 typos due, both long
    // words and one short word are chosen.
    for (const std::vector<qsizetype>* list : {&longWords, &shortWords})
        for (qsizetype position : *list)
            if (chosen.size() < typos)
                chosen.insert(position);

    // The plan keeps the section's order with one entry per word, so entry i belongs to
    // words.at(i).
    QList<TypingPlanWord> plan;
    plan.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordData& word = words.at(i);
        if (chosen.contains(i))
            plan.append({word, false, generateTypo(word.word, random)});
        else
            plan.append({word, true, word.word});
    }
    return plan;
}

// Works on the trimmed text, so a typo never carries the word's surrounding spaces.
QString AutoTypingTypoGenerator::generateTypo(const QString& text, QRandomGenerator& random) {
    const QString trimmed = text.trimmed();
    // A blank word has no letter to change, so a fixed one stands in and the typed text still
    // differs from it.
    if (trimmed.isEmpty())
        return QStringLiteral("a");
    // Splitting at single spaces leaves empty parts where spaces are doubled, and the join puts
    // them back, so the spacing survives.
    QStringList parts = trimmed.split(u' ');
    if (parts.size() > 1) {
        qsizetype longest = 0;
        // The strict comparison keeps the first of equally long parts: "look forward to" changes
        // "forward", "red car" changes "red".
        for (qsizetype i = 1; i < parts.size(); ++i)
            if (parts.at(i).size() > parts.at(longest).size())
                longest = i;
        parts[longest] = _generateSingleWordTypo(parts.at(longest), random);
        const QString joined = parts.join(u' ');
        if (!sameIgnoringCase(joined, trimmed))
            return joined;
    }
    return _generateSingleWordTypo(trimmed, random);
}

// Edits are divided by the original's length, so the ratio can pass 1: "ab" typed as "wxyz" is 4 /
// 2 = 2.
double AutoTypingTypoGenerator::calculateErrorRatio(const QString& original, const QString& typed) {
    if (original.isEmpty())
        return 0.0;
    return static_cast<double>(levenshteinDistance(original.toLower(), typed.toLower())) /
           static_cast<double>(original.size());
}

// Compares case-sensitively; calculateErrorRatio lowers both texts first. A swap of neighbouring
// letters costs 2, as in "form" and "from".
qint64 AutoTypingTypoGenerator::levenshteinDistance(const QString& a, const QString& b) {
    if (a == b)
        return 0;
    if (a.isEmpty())
        return b.size();
    if (b.isEmpty())
        return a.size();
    // Two rows replace the full table. Before pass i, previous[j] is the distance between the
    // first i units of a and the first j units of b.
    std::vector<qint64> previous(static_cast<size_t>(b.size()) + 1);
    std::vector<qint64> current(previous.size());
    for (size_t j = 0; j < previous.size(); ++j)
        previous[j] = static_cast<qint64>(j);
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const qint64 substitution =
                previous[static_cast<size_t>(j)] + (a.at(i) == b.at(j) ? 0 : 1);
            current[static_cast<size_t>(j) + 1] =
                std::min({previous[static_cast<size_t>(j) + 1] + 1,
                          current[static_cast<size_t>(j)] + 1, substitution});
        }
        // The finished row becomes `previous`, which is why the result is read from there. The old
        // row needs no clearing, as the next pass overwrites every cell.
        std::swap(previous, current);
    }
    return previous.back();
}

QString AutoTypingTypoGenerator::_generateSingleWordTypo(const QString& s,
                                                         QRandomGenerator& random) {
    const qsizetype n = s.size();
    // "a" becomes q, w, s or z; "7" has no neighbours and becomes "7s".
    if (n < 2) {
        const QString neighbours = n == 1 ? neighboursOf(s.at(0)) : QString();
        return neighbours.isEmpty() ? s + u's' : QString(pickFrom(random, neighbours));
    }
    // "to" becomes "too", without a draw.
    if (n == 2)
        return s + s.back();

    enum Operation { Replace, Omit, Insert, Transpose, SimplifyAccents };
    QList<Operation> candidates{Replace, Omit, Insert};
    // A swap counts as two edits, which fits under kMaxErrorRatio from 7 letters on: 2/7 is about
    // 0.286, while 2/6 is 0.333.
    if (n > 6 && _canTransposeInterior(s))
        candidates.append(Transpose);
    // The accent may sit on the first letter, which _simplifyAccents leaves alone: "état" then
    // comes back unchanged and is caught by the test below.
    if (_hasAccents(s))
        candidates.append(SimplifyAccents);

    QString result;
    switch (candidates.at(pick(random, candidates.size()))) {
        case Replace:
            result = _replaceSingleInteriorChar(s, random);
            break;
        case Omit:
            result = _omitInteriorCharacter(s, random);
            break;
        case Insert:
            result = _insertInteriorCharacter(s, random);
            break;
        case Transpose:
            result = _transposeInteriorCharacters(s, random);
            break;
        case SimplifyAccents:
            result = _simplifyAccents(s);
            break;
    }
    // Three-letter words are exempt from the ratio because a single edit is already 1/3. From 4
    // letters it applies: "cæsar" simplified to "caesar" is two edits, 2/5 = 0.4, and is dropped.
    if (!sameIgnoringCase(result, s) && (n < 4 || calculateErrorRatio(s, result) <= kMaxErrorRatio))
        return result;
    // One substitution stays within the limit from 4 letters on, where it is at most 1/4.
    const QString replaced = _replaceSingleInteriorChar(s, random);
    if (!sameIgnoringCase(replaced, s))
        return replaced;
    // An insertion always adds a character, so this last resort cannot return the word itself.
    return _insertInteriorCharacter(s, random);
}

QString AutoTypingTypoGenerator::_replaceSingleInteriorChar(const QString& s,
                                                            QRandomGenerator& random) {
    QList<qsizetype> positions;
    for (qsizetype i = firstPosition(s); i < s.size(); ++i)
        if (!neighboursOf(s.at(i)).isEmpty())
            positions.append(i);
    // No letter here has neighbours, so the last character is overwritten instead: "1984" becomes
    // "198e".
    if (positions.isEmpty()) {
        if (s.size() < 2)
            return s + u's';
        QString result = s;
        result.back() = u'e';
        return result;
    }
    const qsizetype position = positions.at(pick(random, positions.size()));
    const QChar original = s.at(position);
    QChar neighbour = pickFrom(random, neighboursOf(original));
    // The table holds lower case only; without this "NASA" could become "NqSA".
    if (isUpperLetter(original))
        neighbour = neighbour.toUpper();
    QString result = s;
    result[position] = neighbour;
    return result;
}

QString AutoTypingTypoGenerator::_omitInteriorCharacter(const QString& s,
                                                        QRandomGenerator& random) {
    const qsizetype first = firstPosition(s);
    // True only for an empty string, where there is nothing to draw a position from.
    if (s.size() <= first)
        return s;
    QString result = s;
    result.remove(first + pick(random, s.size() - first), 1);
    return result;
}

// Half the time the letter at the drawn position is doubled, otherwise a neighbouring key lands
// just after it: "planet" at position 2 gives "plaanet" or, for example, "plasnet".
QString AutoTypingTypoGenerator::_insertInteriorCharacter(const QString& s,
                                                          QRandomGenerator& random) {
    const qsizetype first = firstPosition(s);
    if (s.size() <= first)
        return s + u's';
    const qsizetype position = first + pick(random, s.size() - first);
    const QChar c = s.at(position);
    QString result = s;
    if (random.bounded(2) == 0) {
        result.insert(position, c);
        return result;
    }
    const QString neighbours = neighboursOf(c);
    // A letter without neighbours is doubled after all. Both conditions must take the same side,
    // as the position belongs to the character inserted.
    result.insert(neighbours.isEmpty() ? position : position + 1,
                  neighbours.isEmpty() ? c : pickFrom(random, neighbours));
    return result;
}

// "picture" with the pair at 1 gives "pciture".
QString AutoTypingTypoGenerator::_transposeInteriorCharacters(const QString& s,
                                                              QRandomGenerator& random) {
    const QList<qsizetype> pairs = transposablePairs(s);
    if (pairs.isEmpty())
        return _replaceSingleInteriorChar(s, random);
    const qsizetype i = pairs.at(pick(random, pairs.size()));
    QString result = s;
    std::swap(result[i], result[i + 1]);
    return result;
}

// Changes only the first accented letter after the protected position: "déjà" becomes "dejà". The
// unchanged word is returned when there is none, and the caller has to notice that.
QString AutoTypingTypoGenerator::_simplifyAccents(const QString& s) {
    for (qsizetype i = firstPosition(s); i < s.size(); ++i) {
        const QChar c = s.at(i);
        const auto plain = accentTable().constFind(c.toLower());
        if (plain == accentTable().constEnd())
            continue;
        QString result = s;
        // The plain form is raised as a whole for a capital, so Æ becomes "AE".
        result.replace(i, 1, c != c.toLower() ? plain->toUpper() : *plain);
        return result;
    }
    return s;
}

bool AutoTypingTypoGenerator::_hasAccents(const QString& s) {
    return std::any_of(s.begin(), s.end(),
                       [](QChar c) { return accentTable().contains(c.toLower()); });
}

bool AutoTypingTypoGenerator::_canTransposeInterior(const QString& s) {
    return !transposablePairs(s).isEmpty();
}

}  // namespace corvanta
