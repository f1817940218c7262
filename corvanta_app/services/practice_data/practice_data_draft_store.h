#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

#include "services/utils/timers.h"
#include "services/practice_data/practice_data_draft.h"
#include "services/utils/json.h"

namespace corvanta {

// The learner's answers between the moment a word is answered and the moment the practice-data
// flush has merged them into the books. Recording is synchronous and touches memory only; a
// journal entry of at most 8 words follows about a second later, and a full snapshot replaces
// the journal when drafts are acknowledged, discarded or persisted on request. All state is
// process-wide, on the UI thread, and belongs to the account the scope is bound to; the drafts of
// an account that is left stay in memory until it returns.
class PracticeDataDraftStore {
public:
    static constexpr const char* kStorageKeyBase = "corvanta_pending_practice_drafts_v1";
    static constexpr int kJournalDebounceMs = 1000;

    PracticeDataDraftStore() = delete;

    static QString draftKey(const QString& corpusName, int chapterIndex, int testIndex,
                            const QString& testId);

    // `position` is the last recorded word index of the section; the dictation passes the same
    // index as `wordIndex`. A completed section stays completed whatever later records pass.
    static void recordWord(const QString& corpusName, int chapterIndex, int testIndex,
                           const QString& testId, int position, bool completed,
                           const Json& chapterCorrectRate, const Json& sectionState,
                           const std::optional<QString>& wordId, int wordIndex,
                           const Json& wordState);
    static void recordPosition(const QString& corpusName, int chapterIndex, int testIndex,
                               const QString& testId, int position, bool completed,
                               const Json& chapterCorrectRate, const Json& sectionState,
                               const std::vector<int>& practicedWordIndexes,
                               const QMap<int, QString>& practicedWordIds);

    // The stored drafts with this process's records merged on top. With `onlyKeys`, just those
    // drafts (a section read); keys without a draft are left out.
    static QCoro::Task<PracticeDataDraftSnapshot> snapshot(
        std::optional<QStringList> onlyKeys = std::nullopt);
    // Forgets the drafts of the snapshot that did not change since it was taken, then rewrites
    // the snapshot. Completes once that write has finished.
    static QCoro::Task<> acknowledge(PracticeDataDraftSnapshot snapshot);
    // Forgets every draft of the account and removes them from storage; completes once they are
    // gone from it.
    static QCoro::Task<> discardAll();
    // Writes the snapshot and removes the journal; completes once a write that started after the
    // call has finished.
    static QCoro::Task<> persistPendingNow();
    // Writes every pending delta as one journal entry without the 1 s wait; completes once that
    // entry is written.
    static QCoro::Task<> persistPendingJournalNow();

    // The stored drafts of a deleted account are gone: forget what memory still holds of it.
    static void forgetAccount(const QString& normalizedEmail);

    // The timer behind the 1 s journal wait (nullptr: Qt timers).
    static void setTimerFactory(TimerFactory timers);
};

}  // namespace corvanta
