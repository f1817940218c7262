/*
 * Works out which sentences of an article transcript show, how each token looks, how sentences
 * group into paragraphs, and what a press on a sentence means. For drawing, articleSnapshotFor()
 * picks the list of typed entries, and articleTranscriptToken() turns one token and its entry into
 * a look. The free functions keep no state. The paragraph ranges are cached between calls, and a
 * press is tracked from down() until menuCheck() gives its outcome.
 */
#include "article_view_rules.h"

#include "pages/dictation/article_input/article_show_words.h"
#include "services/utils/text_semantics.h"

#include <QLineF>

#include <algorithm>

namespace corvanta {

namespace {

bool equalsIgnoreCase(const QString& a, const QString& b) {
    return jsToLowerCase(jsTrim(a)) == jsToLowerCase(jsTrim(b));
}

// A non-object entry, a missing key or a null gives an empty string. Another non-string value
// gives its JSON text, so the number 5 becomes "5".
QString textOf(const Json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key)) {
        return {};
    }
    const Json& value = entry.at(key);
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

}  // namespace

// The larger index is itself the count: furthest 4, current 2 and 10 sentences give 4, which is
// sentences 0 to 3. The inner max keeps the upper bound from dropping below 0, as std::clamp
// requires.
int articleTranscriptCount(int furthestIndex, int currentIndex, int sentenceCount) {
    return std::clamp(std::max(furthestIndex, currentIndex), 0, std::max(sentenceCount, 0));
}

QList<Json> articleSnapshotFor(const WordData& sentence, bool isCurrent,
                               const QList<Json>& liveShowWords) {
    if (isCurrent && !liveShowWords.isEmpty()) {
        return liveShowWords;
    }
    if (!sentence.showWords().isEmpty()) {
        return sentence.showWords();
    }
    const QString answer = jsTrim(sentence.inputValue);
    // All or nothing: one differing word leaves every word token as "no-letter" with an empty
    // input.
    const bool answered = !answer.isEmpty() && equalsIgnoreCase(answer, sentence.word);
    QList<Json> entries;
    for (const LongSentenceToken& token :
         DictationTextTokenizer::tokenize(sentence.word, sentence.wordSplit())) {
        const QString cls = token.isPunctuation ? QStringLiteral("punctuation")
                            : answered          ? QStringLiteral("letter")
                                                : QStringLiteral("no-letter");
        const QString input = token.isPunctuation || answered ? token.text : QString();
        entries << articleShowWordEntry(token.text, cls, input, token.isPunctuation || answered);
    }
    return entries;
}

ArticleTranscriptTokenLook articleTranscriptToken(const LongSentenceToken& token,
                                                  const Json& entry, bool showWrongInput) {
    ArticleTranscriptTokenLook look;
    look.input = textOf(entry, "input_letter");
    look.correct = readShowWordCorrect(entry);
    if (!look.correct) {
        look.correct = !token.isPunctuation && equalsIgnoreCase(look.input, token.text);
    }
    const QString trimmedInput = jsTrim(look.input);
    if (token.isPunctuation) {
        look.tokenClass = QStringLiteral("punctuation");
    } else if (look.correct) {
        look.tokenClass = QStringLiteral("letter");
    } else if (trimmedInput.isEmpty()) {
        look.tokenClass = QStringLiteral("no-letter");
    } else if (trimmedInput.size() < jsTrim(token.text).size()) {
        // Decided by length alone: for "hello", both "hel" and "xyz" land here (3 < 5), while
        // "hallo" is wrong.
        look.tokenClass = QStringLiteral("no-line-letter");
    } else {
        look.tokenClass = QStringLiteral("wrong");
    }
    look.showWrongInput =
        showWrongInput && !token.isPunctuation && !trimmedInput.isEmpty() && !look.correct;
    return look;
}

const std::vector<ArticleParagraphRanges::Range>& ArticleParagraphRanges::rangesFor(
    const QList<WordData>& sentences, int boundary) {
    // The kept copy shares its buffer with the caller's list, and a write to either one detaches
    // it. Comparing buffers is therefore enough to notice a changed list, without comparing
    // sentences.
    if (!m_sentences || !m_sentences->isSharedWith(sentences)) {
        m_sentences = sentences;
        m_ranges.clear();
        m_processed = 0;
    }
    const int end = std::clamp(boundary, 0, static_cast<int>(sentences.size()));
    // A smaller boundary does not cut the ranges back, so the result can reach past it and callers
    // have to clip.
    if (m_processed >= end) {
        return m_ranges;
    }
    if (m_ranges.empty()) {
        m_ranges.push_back({0, 1});
        m_processed = 1;
    }
    for (int i = m_processed; i < end; ++i) {
        if (sentences.at(i).newParagraph) {
            // With a new paragraph at sentence 3 and boundary 5, the ranges grow from {0,1} to
            // {0,3}, then {3,4} opens and ends as {3,5}.
            m_ranges.back().end = i;
            m_ranges.push_back({i, i + 1});
        } else {
            m_ranges.back().end = i + 1;
        }
    }
    m_processed = end;
    return m_ranges;
}

int ArticleParagraphRanges::paragraphCountFor(const std::vector<Range>& ranges, int boundary) {
    // The binary search relies on starts that ascend, which is how rangesFor() appends them.
    const auto past = std::partition_point(ranges.begin(), ranges.end(),
                                           [boundary](const Range& r) { return r.start < boundary; });
    return static_cast<int>(past - ranges.begin());
}

QString articleSelectedText(const QList<LongSentenceToken>& tokens, int from, int to) {
    if (tokens.isEmpty()) {
        return {};
    }
    const int last = static_cast<int>(tokens.size()) - 1;
    const int first = std::clamp(std::min(from, to), 0, last);
    const int end = std::clamp(std::max(from, to), 0, last);
    QString text;
    for (int t = first; t <= end; ++t) {
        if (t > first && tokens.at(t).precededBySpace) {
            text += QLatin1Char(' ');
        }
        text += tokens.at(t).text;
    }
    return text;
}

void ArticleTapOrSelect::down(QPointF position) {
    m_down = position;
    m_pressed = true;
    m_moved = false;
    m_selected.clear();
}

void ArticleTapOrSelect::move(QPointF position) {
    // The distance must exceed the slop: an offset of (3, 4) is 5 and counts as a drag, exactly 4
    // does not. Going back to the start does not undo it.
    if (m_down && QLineF(*m_down, position).length() > kSlop) {
        m_moved = true;
    }
}

bool ArticleTapOrSelect::up() {
    m_pressed = false;
    return true;
}

void ArticleTapOrSelect::cancel() {
    m_down.reset();
    m_pressed = false;
    m_moved = false;
}

bool ArticleTapOrSelect::selectionChanged(const QString& selectedText) {
    m_selected = selectedText;
    // During the press no check is asked for, because up() asks for one anyway.
    return !m_pressed && !jsTrim(m_selected).isEmpty();
}

ArticleTapOrSelect::Outcome ArticleTapOrSelect::menuCheck() const {
    // Selected text wins over movement, so it opens the menu even when the pointer stayed within
    // the slop.
    if (!jsTrim(m_selected).isEmpty()) {
        return Outcome::openMenu;
    }
    return m_moved ? Outcome::nothing : Outcome::selectSentence;
}

}  // namespace corvanta
