/*
 * Holds the list surface's rules as functions that store nothing: the layout numbers derived from
 * ListViewState, the judgement of an answer, and what the status cell and hint badge show.
 * computeListRowStatus comes first, since shouldShowListWrongAnswer and listStatusCell both take
 * its result. compact feeds the side margin as well as the base row height, so its limits affect
 * both.
 */
#include "list_view_state.h"

#include "models/word_data.h"
#include "services/utils/text_semantics.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

bool ListViewState::compact() const {
    // A narrow panel on a wide screen is compact too; an unset or infinite maximum width leaves
    // the decision to the screen width.
    return screenWidth < 600 || (maxWidth && std::isfinite(*maxWidth) && *maxWidth < 500);
}

double ListViewState::rowWidth() const {
    const double width = maxWidth && std::isfinite(*maxWidth) ? *maxWidth : screenWidth;
    // Takes a margin off both sides: a maximum of 400 is compact and gives 376, while a screen of
    // 1280 with no maximum gives 1200.
    return std::clamp(width - 2 * (compact() ? 12 : 40), 0.0, 1600.0);
}

double ListViewState::scale() const {
    return textScale.value_or(appFontScale);
}

int ListViewState::contentHeight() const {
    return static_cast<int>(std::lround((compact() ? 40 : 44) * scale()));
}

double ListViewState::cellFontSize() const {
    return 18 * appFontScale;
}

int ListViewState::firstVisibleIndex() const {
    return wordCount == 0 ? 0 : std::clamp(windowStart, 0, wordCount - 1);
}

int ListViewState::visibleCount() const {
    // The count is cut to what is left after the clamped start: 10 words, start 8 and count 5 give
    // 2.
    return wordCount == 0 ? 0 : std::clamp(windowCount, 0, wordCount - firstVisibleIndex());
}

ListRowStatus computeListRowStatus(const QString& word, const QString& answer, bool live,
                                   bool fieldFocused) {
    const QString target = jsTrim(word);
    const QString trimmed = jsTrim(answer);
    // A blank answer is neither correct nor final, so an untouched row is not judged wrong.
    if (trimmed.isEmpty()) {
        return {};
    }
    ListRowStatus status;
    status.correct = jsToLowerCase(trimmed) == jsToLowerCase(target);
    status.final = true;
    // A saved row is final at once. For the word "apple", a live "app" stays open while the field
    // has focus and becomes final, and wrong, when focus leaves.
    if (live && answer.size() < target.size()) {
        status.final = !fieldFocused;
    }
    return status;
}

bool shouldShowListWrongAnswer(const ListSurfaceSettings& settings, ListRowStatus status) {
    return settings.showOriginalOnJump && status.final && !status.correct;
}

ListStatusCell listStatusCell(ListRowStatus status, bool listenOnly, bool isCurrentAndReviewing,
                              bool previewing) {
    const bool shownCorrect = status.final && status.correct;
    // The current word under review gets a mark even without a final answer, and it is then the
    // wrong mark. Listen-only mode suppresses the marks. A preview replaces the tone but leaves
    // the icon.
    const bool result = !listenOnly && (status.final || isCurrentAndReviewing);
    ListStatusCell cell;
    cell.playing = previewing;
    if (result) {
        cell.icon = shownCorrect ? ListStatusIcon::correctMark : ListStatusIcon::wrongMark;
    }
    if (previewing) {
        cell.tone = ListStatusTone::previewing;
    } else if (result) {
        cell.tone = shownCorrect ? ListStatusTone::correct : ListStatusTone::wrong;
    }
    return cell;
}

QString listHintBadgeText(const ListSurfaceSettings& settings, const ListHintBadgeInput& in) {
    const QString phonetic = jsTrim(in.phonetic);
    const QString syllables = jsTrim(in.syllables);
    const QString translation = jsTrim(in.translation);
    if (phonetic.isEmpty() && syllables.isEmpty() && translation.isEmpty()) {
        return {};
    }
    const QString word = jsTrim(in.word);
    // Length alone counts here, not correctness: an answer as long as the word brings out
    // phonetic, syllables and translation whatever the settings say.
    const bool complete = !word.isEmpty() && in.answer.size() >= word.size();
    const QString phoneticPart =
        composePhoneticDisplay(phonetic, settings.showPhonetic || complete,
                               settings.showSyllables || complete, syllables);
    const QString translationPart =
        !translation.isEmpty() && (complete || in.showWrongAnswer) ? translation : QString();
    QStringList parts;
    if (!phoneticPart.isEmpty()) {
        parts << phoneticPart;
    }
    if (!translationPart.isEmpty()) {
        parts << translationPart;
    }
    return parts.join(QLatin1Char(' '));
}

double estimatedListInputAreaWidth(const ListSurfaceSettings& settings, double rowWidth) {
    int units = settings.showOriginal ? 8 : 5;
    double fixed = settings.showOriginal ? 50 : 42;
    if (settings.showTranslation) {
        units += 3;
        fixed += 8;
    }
    const double available =
        std::max(0.0, rowWidth - fixed - (settings.showErrorCompare ? 44 : 0));
    // The input column gets 5 of the units. With all columns shown, a row of 1200 leaves 1200 - 58
    // - 44 = 1098, and 5 of 11 units make about 499.
    return std::max(48.0, available * 5 / std::max(units, 1));
}

}  // namespace corvanta
