/*
 * Builds the titles, mode description key and progress figures of a dictation session from plain
 * values. fromState copies what the titles need out of the session state, and the title functions
 * then trim, compare and join the names without touching that state. The section title is made
 * first and handed to dictationBookTitle, so that the same name is not shown twice.
 */
#include "dictation_progress_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

const QString kTitleSeparator = QStringLiteral(" >> ");
const QString kDotSeparator = QStringLiteral(" · ");

// The display label, or the corpus name when the label is blank. The result is trimmed and is
// empty when both are blank.
QString bookOf(const DictationProgressTitleInputs& inputs) {
    return jsTrim(jsIsBlank(inputs.corpusDisplayLabel) ? inputs.corpusName
                                                       : inputs.corpusDisplayLabel);
}

// The trimmed section name, or the numbered fallback when a section without a name is open.
QString sectionNameOf(const DictationProgressTitleInputs& inputs) {
    const QString name = jsTrim(inputs.testDisplayName);
    if (!name.isEmpty() || !inputs.hasCurrentTest) {
        return name;
    }
    // testIndex counts from 0 and the text from 1: index 4 passes 5. Without a current test the
    // name stays empty instead.
    return UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {inputs.testIndex + 1});
}

}  // namespace

DictationProgressTitleInputs DictationProgressTitleInputs::fromState(const DictationState& state) {
    DictationProgressTitleInputs inputs;
    inputs.corpusDisplayLabel = state.currentCorpusDisplayLabel();
    inputs.chapterDisplayName = state.currentChapterDisplayName();
    inputs.testDisplayName = state.currentTestDisplayName();
    inputs.corpusName = state.corpusName;
    inputs.hasCurrentTest = state.currentTest.has_value();
    inputs.testIndex = state.testIndex;
    return inputs;
}

// "Book", "chapter 12" and "Test 1" give "Book >> C12 >> Test 1". An unnamed section is left out
// here; the numbered fallback is not used.
QString progressTitle(const DictationProgressTitleInputs& inputs) {
    // Anchored at both ends, so only a bare "Chapter 12" is shortened; "Chapter 12 Review" stays
    // whole. Digits are kept as written: "Chapter 07" becomes "C07".
    static const QRegularExpression chapterPattern(QStringLiteral("^chapter\\s+(\\d+)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    QStringList parts{inputs.corpusDisplayLabel};
    QString chapter = jsTrim(inputs.chapterDisplayName);
    const QRegularExpressionMatch match = chapterPattern.match(chapter);
    if (match.hasMatch()) {
        chapter = QStringLiteral("C") + match.captured(1);
    }
    if (!chapter.isEmpty()) {
        parts.append(chapter);
    }
    const QString section = jsTrim(inputs.testDisplayName);
    if (!section.isEmpty()) {
        parts.append(section);
    }
    return parts.join(kTitleSeparator);
}

QString dictationSectionTitle(const DictationProgressTitleInputs& inputs) {
    const QString section = sectionNameOf(inputs);
    const QString chapter = jsTrim(inputs.chapterDisplayName);
    const QString book = bookOf(inputs);
    QStringList collected;
    if (!section.isEmpty()) {
        collected.append(section);
    }
    // Names are compared after trimming, and case counts. With section "Test 1" and chapter "Unit
    // 3" the title is "Test 1 · Unit 3"; a chapter named like the book is dropped.
    if (!chapter.isEmpty() && chapter != section && chapter != book) {
        collected.append(chapter);
    }
    if (!collected.isEmpty() || book.isEmpty()) {
        return collected.join(kDotSeparator);
    }
    return book;
}

QString dictationBookTitle(const DictationProgressTitleInputs& inputs,
                           const QString& sectionTitle) {
    // Expects the result of dictationSectionTitle. When that fell back to the book, both are equal
    // and the empty text avoids a repeat.
    const QString book = bookOf(inputs);
    return book == sectionTitle ? QString() : book;
}

// The order is the priority: wrong words in an article still give the wrong-word key, and the
// long-sentence key needs every earlier test to fail. No match gives the focused dictation key.
QString progressDescriptionKey(const DictationProgressModeInputs& inputs) {
    if (inputs.wrongWordMode) {
        return QStringLiteral("common.currently.wrong.wrongMode");
    }
    if (inputs.isArticle) {
        return QStringLiteral("article.intensive.listening.modeDesc");
    }
    if (inputs.listenOnlyActive) {
        return QStringLiteral("common.listen.only.modeDesc");
    }
    if (inputs.activeMode == QStringLiteral("list")) {
        return QStringLiteral("common.list.dictation.modeDesc");
    }
    if (inputs.longSentence) {
        return QStringLiteral("common.long.sentence.dictationModeDesc");
    }
    return QStringLiteral("common.focused.dictation.modeDesc");
}

// Unlike dictationSectionTitle, this keeps a chapter equal to the section or book. The label used
// as a last resort is not trimmed.
QString resolveListeningTitle(const DictationProgressTitleInputs& inputs) {
    QStringList parts;
    const QString section = sectionNameOf(inputs);
    if (!section.isEmpty()) {
        parts.append(section);
    }
    const QString chapter = jsTrim(inputs.chapterDisplayName);
    if (!chapter.isEmpty()) {
        parts.append(chapter);
    }
    const QString title = parts.join(kDotSeparator);
    return title.isEmpty() ? inputs.corpusDisplayLabel : title;
}

// Only the count is guarded. The row is not clamped, so row -1 of 20 reads "0/20".
QString progressPositionText(int inputTargetIndex, int count) {
    if (count <= 0) {
        return QStringLiteral("0/0");
    }
    return QString::number(inputTargetIndex + 1) + u'/' + QString::number(count);
}

QString progressAccuracyText(double percent) {
    return twoDecimalText(percent) + u'%';
}

double progressFraction(int inputTargetIndex, int count) {
    if (count <= 0) {
        return 0.0;
    }
    // The cast makes this a floating-point division; with integers, row 2 of 20 would give 0
    // instead of 0.15. The clamp holds a row outside the list within 0 to 1.
    return std::clamp(static_cast<double>(inputTargetIndex + 1) / count, 0.0, 1.0);
}

}  // namespace corvanta
