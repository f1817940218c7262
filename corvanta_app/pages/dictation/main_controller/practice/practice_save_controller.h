#pragma once

#include <QString>

#include <optional>

#include "models/chapter_data.h"
#include "models/test_data.h"
#include "pages/dictation/main_controller/practice_persistence_snapshot.h"
#include "practice_links.h"

namespace corvanta {

struct PracticeDataUpdate {
    TestData test;
    ChapterData chapter;
    int testIndex = 0;
    PracticePersistenceSnapshot snapshot;
};

// A word's answer history as the JSON maps a snapshot keeps of it.
QList<Json> historyJsonOf(const WordData& word);

// Turns one change of a word's answer state into the new section, chapter and snapshot, puts
// them into the state and queues the commit.
class PracticeSaveController final : public PracticeSaveApi {
public:
    explicit PracticeSaveController(PracticeLinks links);

    // The local time as "2026-03-05 07:08:09".
    QString practiceTimeString() const;
    static QString practiceTimeText(const QDateTime& time);

    // Applies the word to the working copy and counts even when the caller drops the result.
    std::optional<PracticeDataUpdate> buildCurrentPracticeData(
        const WordData& word, const QString& recordTime, const QList<Json>& previousHistoryJson,
        bool markSectionPracticed = false);
    // Callers run it inside the update runner.
    void applyCurrentPracticeData(const PracticeDataUpdate& update);
    // The changed word at its place in the word list, then the update; inside the update runner.
    void putWordAndApply(int index, const WordData& word, const PracticeDataUpdate& update);

    void recordListenOnlyWord(int index) override;
    void toggleWordMastery(int index) override;

    // The completion half. The three entry points of the practice loop start their flows
    // without waiting; the tasks are for callers that wait.
    void showDictationCompletionDialog() override;
    void completeSectionFromNextAction(bool recordAttempt) override;
    void completeListenOnlySectionAndContinue() override;
    QCoro::Task<> showDictationCompletionDialogAsync();
    QCoro::Task<> completeListenOnlySectionAndContinueAsync();
    DictationCompletionSummary buildDictationCompletionSummary() const;
    QCoro::Task<> restartCurrentSectionForPracticeOrder(bool playAfterReset = false);

    bool listenOnlyCompletionActive() const { return m_listenOnlyCompletionActive; }

private:
    bool alive(const std::weak_ptr<bool>& token) const;
    DictationSelection currentSelection() const;
    QCoro::Task<> onPracticeAgain();
    QCoro::Task<> onNextSection();
    QCoro::Task<> onExport(QString action);
    QCoro::Task<> waitForCompletionSave();
    void markStoppedAndPaused();
    void startListenOnlyPlayback();
    QCoro::Task<> resumeListenOnlyPlayback();

    PracticeLinks m_links;
    bool m_listenOnlyCompletionActive = false;
    // Gone with the controller: flows check it after each wait.
    std::shared_ptr<bool> m_token = std::make_shared<bool>(true);
};

}  // namespace corvanta
