#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// One text laid out for measuring: the pieces the term marks are bold.
struct ExampleSentenceSpan {
    QString text;
    // Character ranges [start, end) of the marked term.
    QList<std::pair<int, int>> marks;

    // Every case-blind occurrence of the term, not overlapping, also inside longer words.
    static ExampleSentenceSpan highlighted(const QString& text, const QString& term);
    ExampleSentenceSpan take(int length) const;
};

struct ExampleSentenceCollapseInput {
    QString text;
    QString term;
    std::optional<QString> collapsedSentence;
    int maxCollapsedLines = 0;  // 0: never collapsed
    bool expanded = true;
    QFont font;
    double width = 0;
    // The cleaned expansion label, the ellipsis text and the label's font.
    QString expansionLabel;
    QString ellipsis;
    QFont labelFont;
};

struct ExampleSentenceCollapseResult {
    bool truncated = false;
    // What is drawn: the span, then the ellipsis piece when `withEllipsis`.
    ExampleSentenceSpan span;
    bool withEllipsis = false;
    QString visibleText;
};

// Fits a sentence into a number of lines with room for the inline expansion action, measured
// with QTextLayout at the item's font and width. The last result is kept per text, line count and
// font, and reused while the width stays within 1 logical pixel.
class ExampleSentenceCollapser {
public:
    static constexpr int kFitLines = 2;
    static constexpr double kFitInset = 16;
    static constexpr int kSpaceCutReach = 12;

    ExampleSentenceCollapseResult collapse(const ExampleSentenceCollapseInput& input);
    void dropCache() { m_cache.reset(); }
    int layoutCount() const { return m_layouts; }

    // Lines the span (and an optional suffix) takes at the width.
    int lineCount(const ExampleSentenceSpan& span, const QString& suffix, const QFont& font,
                  double width, double* lastLineWidth = nullptr);
    bool fitsWithExpansionAction(const ExampleSentenceSpan& span, const QString& suffix,
                                 const ExampleSentenceCollapseInput& input);
    // Removes a leading "..." or "…" with the white space after it, then trailing white space.
    static QString cleanExpansionActionLabel(const QString& label);

private:
    struct Cache {
        QString text;
        int lines = 0;
        double pixelSize = 0;
        QString family;
        double width = 0;
        ExampleSentenceCollapseResult result;
    };
    ExampleSentenceCollapseResult binarySearchTruncation(const ExampleSentenceSpan& span,
                                                         const ExampleSentenceCollapseInput& input);

    std::optional<Cache> m_cache;
    int m_layouts = 0;
};

}  // namespace corvanta
