#pragma once

#include <QPointer>

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"

namespace corvanta {

// The word's audio file in the session's cache; empty when it has none.
QCoro::Task<QString> cachedWordAudioPath(QPointer<DictationSessionController> session,
                                         WordData word);

// The section recorder's hold on a dictation page: its session's word list, navigation, focus
// answer field, submission and review. Once the session is gone or its page unmounted, the page
// counts as closed and every action does nothing.
class DictationRecorderTypingTarget : public RecorderTypingTarget {
    Q_OBJECT
public:
    explicit DictationRecorderTypingTarget(DictationSessionController* session,
                                           QObject* parent = nullptr);

    DictationSessionController* sessionController() const { return m_session.data(); }

    bool isMounted() const override;
    QList<WordData> wordList() const override;
    qsizetype currentWordIndex() const override;
    QString targetWord() const override;
    void jumpToWord(qsizetype position) override;
    void setAnswerText(const QString& text) override;
    void submit() override;
    bool isReviewInProgress() const override;
    void stopReview() override;
    QObject* answerField() const override;
    QCoro::Task<QString> currentWordAudioPath() override;

private:
    QPointer<DictationSessionController> m_session;
};

}  // namespace corvanta
