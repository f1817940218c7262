#pragma once

#include "models/word_data.h"
#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/json.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace corvanta {

// The sentences shown: those reached, up to the furthest sentence or the current one.
int articleTranscriptCount(int furthestIndex, int currentIndex, int sentenceCount);

// The snapshot a sentence is drawn from: the live list for the current sentence, else the stored
// one, else one built from the stored answer (all correct when it equals the text).
QList<Json> articleSnapshotFor(const WordData& sentence, bool isCurrent,
                               const QList<Json>& liveShowWords);

// How a transcript token is drawn, worked out from what was typed (the entry's own "class" is
// not read).
struct ArticleTranscriptTokenLook {
    QString input;
    bool correct = false;
    QString tokenClass;
    // The typed letters under the token, in red.
    bool showWrongInput = false;
};
ArticleTranscriptTokenLook articleTranscriptToken(const LongSentenceToken& token,
                                                  const Json& entry, bool showWrongInput);

// Paragraph ranges [start, end) over the sentences reached, extended from the last processed
// sentence while the sentence list stays the same. Sentence 0 always opens the first paragraph.
class ArticleParagraphRanges {
public:
    struct Range {
        int start = 0;
        int end = 0;
        bool operator==(const Range&) const = default;
    };

    const std::vector<Range>& rangesFor(const QList<WordData>& sentences, int boundary);
    static int paragraphCountFor(const std::vector<Range>& ranges, int boundary);
    int processed() const { return m_processed; }

private:
    std::optional<QList<WordData>> m_sentences;
    std::vector<Range> m_ranges;
    int m_processed = 0;
};

// The text of tokens from..to (either order, clamped), spaced as the sentence has them: what a
// drag across a sentence block selects.
QString articleSelectedText(const QList<LongSentenceToken>& tokens, int from, int to);

// A press on a sentence block: a click selects the sentence, a drag that selects text opens the
// action menu, a drag that selects nothing does nothing.
class ArticleTapOrSelect {
public:
    static constexpr double kSlop = 4;
    enum class Outcome { nothing, selectSentence, openMenu };

    void down(QPointF position);
    void move(QPointF position);
    // True when a menu check should run after the frame.
    bool up();
    void cancel();
    bool selectionChanged(const QString& selectedText);
    Outcome menuCheck() const;
    const QString& selectedText() const { return m_selected; }
    // The pointer went further than the slop since the press: a drag, not a click.
    bool moved() const { return m_moved; }

private:
    std::optional<QPointF> m_down;
    bool m_pressed = false;
    bool m_moved = false;
    QString m_selected;
};

}  // namespace corvanta
