#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <compare>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "services/utils/json.h"

namespace corvanta {

class PreferenceStore;

// How the draft store makes its drafts durable in the preference store: one snapshot value
// (draft key -> draft) under the scoped drafts key, plus small journal entries written about
// once a second, each under "<scoped key>.journal.<µs since the epoch>-<process sequence>".

// Where a journal entry stands among the others. Entries replay in this order, by number: as
// text "…-10" would sort before "…-9".
struct DraftJournalPosition {
    qint64 micros = -1;
    qint64 sequence = -1;

    auto operator<=>(const DraftJournalPosition&) const = default;
    QString text() const;
    // "<micros>-<sequence>", both non-negative integers; none otherwise.
    static std::optional<DraftJournalPosition> parse(const QString& text);
};

// The snapshot records the last journal position it already holds. A crash between writing the
// snapshot and removing the journal entries then cannot replay older deltas over it.
inline constexpr const char* kDraftJournalWatermarkKey = "_journal_watermark";

QString draftJournalPrefix(const QString& storageKey);

struct DraftJournalKey {
    QString key;
    // An entry whose suffix does not parse replays first and counts as old.
    DraftJournalPosition position;
};

// The account's journal keys in replay order.
std::vector<DraftJournalKey> draftJournalKeys(const PreferenceStore& preferences,
                                              const QString& storageKey);

// What a load reads from the preference store, for decoding off the UI thread.
struct StoredDraftTexts {
    std::optional<QString> snapshot;
    std::vector<std::pair<DraftJournalPosition, QString>> journals;  // replay order
};

struct StoredDrafts {
    Json drafts = Json::object();
    std::optional<DraftJournalPosition> watermark;
};

// The drafts a load rebuilds: the snapshot's drafts with every journal entry written after its
// watermark merged on in order. A snapshot that does not decode counts as empty, so every
// journal entry replays; journal entries that do not decode are skipped one by one.
StoredDrafts decodeStoredDrafts(StoredDraftTexts texts);

// The snapshot text: the drafts, then the watermark when there is one.
std::string encodeDraftSnapshot(const Json& drafts,
                                const std::optional<DraftJournalPosition>& watermark);

// The deltas recorded but not yet written, with the queue that decides which go first. A draft
// key stands in the queue at most once; deltas of one draft merge until they are written.
class PracticeDraftPendingJournal {
public:
    static constexpr int kWordsPerEntry = 8;

    // Merges onto what is pending for the key (the new delta is the newer), or queues a copy.
    void queue(const QString& draftKey, const Json& delta);
    // At most `wordBudget` words, taken in queue order; a delta that does not fit is split and
    // its key goes back to the end of the queue. A delta without words costs one.
    Json takeBatch(int wordBudget = kWordsPerEntry);
    Json takeAll();
    // A batch that could not be written comes back under whatever was recorded meanwhile.
    void putBack(const Json& batch);
    void remove(const QString& draftKey);
    void clear();
    bool isEmpty() const { return m_deltas.isEmpty(); }

private:
    void enqueueKey(const QString& draftKey);

    QHash<QString, Json> m_deltas;
    std::deque<QString> m_queue;
    QSet<QString> m_queued;
};

}  // namespace corvanta
