#pragma once

#include <QString>

namespace corvanta {

class DictationState;

// What the progress texts read of the state, as plain values so that the rules stand alone.
struct DictationProgressTitleInputs {
    QString corpusDisplayLabel;
    QString chapterDisplayName;
    QString testDisplayName;
    QString corpusName;
    bool hasCurrentTest = false;
    int testIndex = 0;

    static DictationProgressTitleInputs fromState(const DictationState& state);
};

// What the mode description reads.
struct DictationProgressModeInputs {
    bool wrongWordMode = false;
    bool isArticle = false;
    bool listenOnlyActive = false;
    QString activeMode;
    bool longSentence = false;
};

// "Label >> C12 >> Section": the label untrimmed, "Chapter 12" shortened, empty parts left out.
QString progressTitle(const DictationProgressTitleInputs& inputs);
// Section, then the chapter when it differs from both; the book when nothing else is left.
QString dictationSectionTitle(const DictationProgressTitleInputs& inputs);
// The book, or the empty text when it equals the section title.
QString dictationBookTitle(const DictationProgressTitleInputs& inputs, const QString& sectionTitle);
// The text key of the mode description; the first matching mode wins.
QString progressDescriptionKey(const DictationProgressModeInputs& inputs);
// The listen-only title: section and chapter joined by " · ", else the corpus label.
QString resolveListeningTitle(const DictationProgressTitleInputs& inputs);

// The position metric: row + 1 of the count ("3/20"), "0/0" for an empty list.
QString progressPositionText(int inputTargetIndex, int count);
// Two decimals and a percent sign: 66.67%.
QString progressAccuracyText(double percent);
// The bar's value: (row + 1) / count, 0 for an empty list.
double progressFraction(int inputTargetIndex, int count);

}  // namespace corvanta
