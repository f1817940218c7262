#pragma once

#include "practice_links.h"

namespace corvanta {

// Routes a submit by mode, checks and records attempts, and runs the wrong-answer countdown.
class PracticeReviewController final : public PracticeReviewApi {
public:
    explicit PracticeReviewController(PracticeLinks links);

    void submitCurrentWord() override;
    void recordWordAttempt(int index, const QString& answer, bool notify = true) override;
    void startReview(bool answerWasCorrect) override;
    void finishReviewByTimer() override;
    void stopReview() override;
    void dispose() override { stopReview(); }

private:
    void submitFocusWord();
    void routeAfterFocusAttempt(bool matched, bool lastWord);

    PracticeLinks m_links;
    // The stopped countdown timer, kept until the next stop: its own tick may have stopped it.
    std::unique_ptr<Timer> m_retiredTimer;
};

// One entry per distinct answered token of an article, wrong when any occurrence was.
QList<WordData> buildArticleWrongWordSummary(const QList<WordData>& words);

}  // namespace corvanta
