/*
 * Checks a submitted answer, records it and decides what follows. A single-word submit goes
 * through recordWordAttempt, then raises attemptCount, then routes to a repeat, the next word, the
 * completion dialog or a countdown. When the countdown ends, by tick or by a second submit,
 * finishReviewByTimer makes the same kind of choice from the values startReview stored in the
 * shared review state. The free function at the end condenses an article's tokens into a word
 * summary.
 */
#include "practice_review_controller.h"

#include <QDateTime>

#include <algorithm>

#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "practice_save_controller.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

// The tick lasts one second because reviewSecondsLeft drops by one on each tick.
constexpr int kTickMs = 1000;

// With no answer field the answer is empty rather than an error.
QString answerText(const DictationState& state) {
    const DictationAnswerField* field = state.inputState->answerController;
    return field ? jsTrim(field->text()) : QString();
}

}  // namespace

PracticeReviewController::PracticeReviewController(PracticeLinks links)
    : m_links(std::move(links)) {}

// The order of the checks decides the meaning of a submit: listen-only treats it as Next, a
// running countdown is ended early, list mode passes it to the open row, and what remains is a new
// answer.
void PracticeReviewController::submitCurrentWord() {
    DictationState& state = *m_links.state;
    if (state.modeState->sectionCompleted) {
        return;
    }
    if (state.wordList().isEmpty() || !state.hasCurrentWord()) {
        return;
    }
    if (state.modeState->listenOnlyActive) {
        m_links.navigation().nextWord(true, false);
        return;
    }
    if (state.reviewState.reviewActive) {
        // Submitting again during the countdown must not record the same answer twice, so it acts
        // like the last tick.
        finishReviewByTimer();
        return;
    }
    if (state.modeState->isListMode()) {
        m_links.listMode().submitListModeEditor(state.inputState->activeListIndex);
        return;
    }
    submitFocusWord();
}

void PracticeReviewController::submitFocusWord() {
    DictationState& state = *m_links.state;
    const QString answer = answerText(state);
    const std::optional<WordData> current = state.currentWordData();
    const bool matched = current && practiceAnswerMatches(answer, current->word);
    // matched and lastWord are settled before the attempt is recorded, since recording puts an
    // updated word into the list.
    const bool lastWord = state.isAtLastPracticeWord();
    recordWordAttempt(state.currentIndex, answer);
    if (lastWord && current) {
        // Only when this attempt ends the section: no repeat still due after counting it, and no
        // wrong-answer loop that keeps the word. A countdown that ends in the dialog keeps this
        // commit at submit time.
        const DictationReviewState& review = state.reviewState;
        // The + 1 stands for this attempt, which is counted further down. With a repeat count of
        // 3, attemptCount 1 gives 2 < 3, so a repeat is due; attemptCount 2 gives 3 < 3, so this
        // attempt is the last.
        const bool repeatDue = review.attemptCount + 1 < std::max(1, state.practiceRepeatCount);
        const bool loopsAgain = review.playWrongLoopEnabled && !matched;
        if (!repeatDue && !loopsAgain) {
            m_links.commitPositionDetached(current->originalIndex, true);
        }
    }
    // Counted before routing, which asks practiceRepeatPending whether the word is finished.
    m_links.update([&state] { state.reviewState.attemptCount += 1; });
    routeAfterFocusAttempt(matched, lastWord);
}

void PracticeReviewController::routeAfterFocusAttempt(bool matched, bool lastWord) {
    DictationState& state = *m_links.state;
    const DictationReviewState& review = state.reviewState;
    const bool repeatPending = state.practiceRepeatPending();
    const bool wanted = review.playWrongReviewEnabled || review.playWrongLoopEnabled;
    // A correct answer skips the countdown unless the wrong-answer loop is on. With the loop on it
    // gets the countdown too, but then moves on instead of looping.
    const bool skipped = matched && !review.playWrongLoopEnabled;
    if (!wanted || skipped) {
        // Repeats come before completion, so the last word also gets all its rounds before the
        // dialog opens.
        if (repeatPending) {
            m_links.navigation().repeatCurrentFocusWord();
        } else if (lastWord) {
            if (PracticeSaveController* save = m_links.save()) {
                save->showDictationCompletionDialog();
            }
        } else {
            m_links.navigation().advanceToNextWord();
        }
        return;
    }
    if (lastWord && !repeatPending) {
        // Kept for finishReviewByTimer, which opens the dialog if the flag is still set. Moving to
        // another word in the meantime clears it.
        state.modeState->completionPendingAfterReview = true;
    }
    startReview(matched);
}

void PracticeReviewController::startReview(bool answerWasCorrect) {
    // Ends any earlier countdown first, so two timers never count down the same state.
    stopReview();
    DictationState& state = *m_links.state;
    DictationReviewState& review = state.reviewState;
    // When both options are on, the review duration is used and the loop interval is ignored.
    const int length =
        review.playWrongReviewEnabled ? review.playWrongReviewDuration : review.playWrongLoopInterval;
    m_links.update([&review, length, answerWasCorrect] {
        review.reviewActive = true;
        review.reviewSecondsLeft = std::max(0, length);
        review.reviewedAnswerCorrect = answerWasCorrect;
    });
    state.notifyReviewChanged();
    // The factory in m_links can replace the Qt timer, and a new timer is made for each countdown.
    review.reviewTimer = m_links.timers ? m_links.timers() : qtTimerFactory()();
    review.reviewTimer->start(kTickMs, true, [this, &state] {
        DictationReviewState& running = state.reviewState;
        // Once the page is gone the tick just stops its timer, without updating state or moving
        // on.
        if (!m_links.isMounted()) {
            if (running.reviewTimer) {
                running.reviewTimer->stop();
            }
            return;
        }
        // A length of 3 shows 3, 2 and 1 and ends on the third tick. Lengths 0 and 1 both end on
        // the first tick.
        if (running.reviewSecondsLeft <= 1) {
            finishReviewByTimer();
            return;
        }
        m_links.update([&running] { running.reviewSecondsLeft -= 1; });
    });
}

void PracticeReviewController::finishReviewByTimer() {
    DictationState& state = *m_links.state;
    DictationReviewState& review = state.reviewState;
    // The countdown may already have been stopped, and then there is nothing left to decide.
    if (!review.reviewActive) {
        return;
    }
    // Both values are read before stopReview, which sets reviewedAnswerCorrect to false; read
    // afterwards, a correct answer would look wrong and loop again.
    const bool loopAgain = !review.reviewedAnswerCorrect && review.playWrongLoopEnabled;
    const bool completionPending = state.modeState->completionPendingAfterReview;
    stopReview();
    if (loopAgain) {
        // Marks the coming answers as retries, which recordWordAttempt does not count as correct.
        // It stays set until the practice moves to a new word or the section restarts.
        review.wrongLoopActive = true;
        m_links.navigation().repeatCurrentFocusWord();
    } else if (state.practiceRepeatPending()) {
        m_links.navigation().repeatCurrentFocusWord();
    } else if (completionPending) {
        state.modeState->completionPendingAfterReview = false;
        if (PracticeSaveController* save = m_links.save()) {
            save->showDictationCompletionDialog();
        }
    } else {
        m_links.navigation().advanceToNextWord();
    }
}

// Can be called with no countdown running, and many paths do so before they move or restart.
void PracticeReviewController::stopReview() {
    DictationReviewState& review = m_links.state->reviewState;
    if (review.reviewTimer) {
        review.reviewTimer->stop();
        // Not freed here: a tick may be the caller.
        std::unique_ptr<Timer> stopped = std::move(review.reviewTimer);
        // This assignment frees the timer from an earlier stop, not the one just stopped.
        m_retiredTimer = std::move(stopped);
    }
    auto reset = [&review] {
        review.reviewActive = false;
        review.reviewSecondsLeft = 0;
        review.reviewedAnswerCorrect = false;
    };
    // Without a countdown the fields are cleared directly, so routine stops cause neither an
    // update nor a notification.
    if (review.reviewActive) {
        m_links.update(reset);
        m_links.state->notifyReviewChanged();
    } else {
        reset();
    }
}

// Builds an updated copy of the word with its new history entry, asks the save controller for the
// matching practice data, applies both, then commits the snapshot. Without a save controller, an
// open test or a valid index nothing is recorded.
void PracticeReviewController::recordWordAttempt(int index, const QString& rawAnswer,
                                                 bool notify) {
    DictationState& state = *m_links.state;
    PracticeSaveController* save = m_links.save();
    if (!save || !state.currentTest || index < 0 || index >= state.wordList().size()) {
        return;
    }
    const QString answer = jsTrim(rawAnswer);
    const WordData word = state.wordList()[index];
    const bool matched = practiceAnswerMatches(answer, word.word);
    const QString timeText = save->practiceTimeString();
    const bool wrongWordMode = state.modeState->wrongWordMode;
    const DictationReviewState& review = state.reviewState;

    InputHistory entry;
    const QDateTime now = m_links.clock ? m_links.clock() : clockNow();
    entry.timeSeconds = now.toMSecsSinceEpoch() / 1000;
    entry.value = answer;
    entry.mode = wrongWordMode ? QStringLiteral("error_word") : QStringLiteral("all_word");
    entry.result = matched;
    // The newest entry goes first, so cutting the list at kMaxInputHistory drops the oldest ones.
    QList<InputHistory> history{entry};
    history.append(word.inputHistory.toList());
    history = history.mid(0, WordData::kMaxInputHistory);

    bool correct = false;
    // In wrong-word mode one right answer does not settle the word. It can become correct only
    // with auto-elimination on and outside the loop, judged from the history including this
    // attempt against wrongWordCorrectCount.
    if (wrongWordMode) {
        if (review.wrongWordAutoEliminateEnabled && !review.wrongLoopActive) {
            correct = word.copyWith({.inputHistory = history})
                          .shouldMarkCorrectWrongMode(review.wrongWordCorrectCount);
        }
    } else {
        // A right answer given in the loop is stored as a match in the history, yet the word stays
        // incorrect because the first try failed.
        correct = matched && !review.wrongLoopActive;
    }
    const bool tokenized = state.usesTokenizedInput(m_links.settings().longSentenceEnabled());
    QList<Json> showWords = word.showWords();
    // The live tokens in articleShowWords belong to the current word, so a word at another index
    // keeps its own stored tokens.
    if (tokenized && index == state.currentIndex) {
        showWords = state.modeState->articleShowWords;
        showWords.detach();
    }
    const WordData updated =
        word.copyWith({.correct = correct,
                       .inputHistory = history,
                       .inputValue = wrongWordMode ? word.inputValue : answer,
                       .practiced = true,
                       .showWords = showWords,
                       .time = timeText});
    std::optional<PracticeDataUpdate> update =
        save->buildCurrentPracticeData(updated, timeText, historyJsonOf(word));
    // Without practice data neither the review session nor the word list is touched, so the two
    // cannot drift apart.
    if (!update) {
        return;
    }
    const QString sectionKey = state.currentDictationSectionKey();
    auto apply = [&state, save, index, answer, matched, sectionKey, updated, &update] {
        if (state.reviewState.reviewSession) {
            state.reviewState.reviewSession->record(answer, matched, sectionKey, updated);
        }
        save->putWordAndApply(index, updated, *update);
    };
    // With notify false the same changes are made without going through the update runner.
    if (notify) {
        m_links.update(apply);
    } else {
        apply();
    }
    m_links.commitWordAttemptDetached(update->snapshot);
}

// Walks the tokens in order and keeps one entry for each distinct text, compared without case. The
// result holds correct tokens too, so a caller has to look at the correct field.
QList<WordData> buildArticleWrongWordSummary(const QList<WordData>& words) {
    QList<WordData> result;
    QHash<QString, int> positions;
    for (const WordData& word : words) {
        for (const Json& token : word.showWords()) {
            if (!token.is_object()) {
                continue;
            }
            // A missing or null field reads as empty text, and a value that is not a string is
            // written out as JSON, so the number 5 becomes "5".
            auto text = [&token](const char* key) {
                const auto it = token.find(key);
                if (it == token.end() || it->is_null()) {
                    return QString();
                }
                return it->is_string() ? QString::fromStdString(it->get<std::string>())
                                       : QString::fromStdString(it->dump());
            };
            const QString letter = jsTrim(text("letter"));
            const QString key = jsToLowerCase(letter);
            bool correct = false;
            // The mark may be a boolean, a number or text: true, 1 and "True" all count as
            // correct, while 0, null and a missing mark count as wrong.
            if (const auto it = token.find("correct"); it != token.end()) {
                if (it->is_boolean()) {
                    correct = it->get<bool>();
                } else if (it->is_number()) {
                    correct = it->get<double>() != 0;
                } else {
                    correct = jsToLowerCase(text("correct")) == QStringLiteral("true");
                }
            }
            if (letter.isEmpty() || text("class") == QStringLiteral("punctuation")) {
                continue;
            }
            WordData entry;
            entry.word = letter;
            entry.id = QStringLiteral("article-wrong:") + key;
            entry.inputValue = text("input_letter");
            entry.practiced = true;
            entry.correct = correct;
            const auto seen = positions.constFind(key);
            if (seen == positions.constEnd()) {
                // originalIndex is the entry's place in this summary, in order of first
                // appearance, not a position in the article.
                entry.originalIndex = result.size();
                positions.insert(key, static_cast<int>(result.size()));
                result.append(entry);
            } else if (result[*seen].correct && !correct) {
                // The first wrong occurrence replaces a correct one but keeps its place; later
                // occurrences change nothing. If "The" was right and "the" is wrong later, the
                // entry becomes the wrong "the" at the old index.
                entry.originalIndex = result[*seen].originalIndex;
                result[*seen] = entry;
            }
        }
    }
    return result;
}

}  // namespace corvanta
