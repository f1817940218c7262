#pragma once

#include "services/statistics/history/history_row.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class PreferenceStore;

// A complete choice of book, chapter and section. `testPosition` is where the picker found the
// section in `chapter.tests`: the section's identity there, or none when it came from elsewhere.
struct HistorySelection {
    HistoryCorpus corpus;
    HistoryChapter chapter;
    TestData test;
    std::optional<qsizetype> testPosition;
};

struct HistorySelectionMemoryRecord {
    QString corpusName;
    qint64 chapterIndex = 0;
    qint64 testIndex = 0;
    QString testId;

    // The keys in the order "corpus_name", "chapter_index", "test_index", "test_id".
    QString encode() const;
    // None for blank, malformed or non-object text and for a missing or blank book name.
    static std::optional<HistorySelectionMemoryRecord> decode(const QString& text);

    friend bool operator==(const HistorySelectionMemoryRecord&,
                           const HistorySelectionMemoryRecord&) = default;
};

// The history page's last choice per account. It only decides what the picker highlights: the
// page never applies a remembered choice by itself. Holds no state; make one for every use.
class HistorySelectionMemory {
public:
    static constexpr auto kStorageKey = "corvanta_history_selection_v1";

    HistorySelectionMemory();
    explicit HistorySelectionMemory(PreferenceStore& store);

    // None for a guest, without a record, and when the store fails.
    QCoro::Task<std::optional<HistorySelectionMemoryRecord>> read();
    // A guest saves nothing; a failing store is ignored.
    QCoro::Task<> save(HistorySelection selection);

    // What the picker highlights: a remembered choice wins over the page's current one.
    static std::optional<HistorySelection> resolve(
        const QList<HistoryCorpus>& corpora, const std::optional<HistorySelection>& current,
        const std::optional<HistorySelectionMemoryRecord>& record);

    static HistorySelectionMemoryRecord recordOf(const HistorySelection& selection);

private:
    PreferenceStore& m_store;
};

}  // namespace corvanta
