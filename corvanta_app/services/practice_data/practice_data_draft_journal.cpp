/*
 * Turns journal entries and a snapshot back into drafts, and holds the deltas that wait to be
 * written. On the read side, draftJournalKeys puts the stored keys in order and decodeStoredDrafts
 * replays their texts over the snapshot, skipping what its watermark covers. On the write side,
 * PracticeDraftPendingJournal gathers deltas per draft until takeBatch or takeAll hands them out,
 * and putBack returns them after a failed write. Its map, queue and set change together: a draft
 * key with a pending delta also stands in the queue and in the set, so that takeBatch can reach
 * it.
 */
#include "services/practice_data/practice_data_draft_journal.h"

#include <QStringList>

#include <algorithm>

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/practice_data/practice_data_draft.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Checks the characters first because toLongLong would also take a sign or surrounding spaces, as
// in "+5". A number too large for qint64, such as 9223372036854775808, clears ok and gives none.
std::optional<qint64> digitsOnly(const QString& text) {
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= u'0' && c.unicode() <= u'9';
        })) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

Json metadataOf(const Json& delta) {
    Json metadata = Json::object();
    for (const auto& [key, value] : delta.items()) {
        if (key != "words" && key != "word_ids") {
            metadata[key] = value;
        }
    }
    return metadata;
}

int wordCount(const Json& delta) {
    const Json* words = jsonFind(delta, "words");
    return words != nullptr && words->is_object() ? static_cast<int>(words->size()) : 0;
}

}  // namespace

QString DraftJournalPosition::text() const {
    return QString::number(micros) + QLatin1Char('-') + QString::number(sequence);
}

std::optional<DraftJournalPosition> DraftJournalPosition::parse(const QString& text) {
    // The split must give exactly two parts: "1000-4" parses, while "1000", "1000-4-1" and "-1-0"
    // do not.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<qint64> micros = digitsOnly(parts[0]);
    const std::optional<qint64> sequence = digitsOnly(parts[1]);
    if (!micros || !sequence) {
        return std::nullopt;
    }
    return DraftJournalPosition{*micros, *sequence};
}

QString draftJournalPrefix(const QString& storageKey) {
    return storageKey + QStringLiteral(".journal.");
}

std::vector<DraftJournalKey> draftJournalKeys(const PreferenceStore& preferences,
                                              const QString& storageKey) {
    const QString prefix = draftJournalPrefix(storageKey);
    std::vector<DraftJournalKey> found;
    // A suffix that does not parse leaves the default position -1, -1, which sorts ahead of any
    // parsed one; such keys are then ordered among themselves by name.
    for (const QString& key : preferences.keys()) {
        if (key.startsWith(prefix)) {
            found.push_back(DraftJournalKey{key, DraftJournalPosition::parse(key.mid(prefix.size()))
                                                     .value_or(DraftJournalPosition{})});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.position != b.position ? a.position < b.position : a.key < b.key;
    });
    return found;
}

StoredDrafts decodeStoredDrafts(StoredDraftTexts texts) {
    Json drafts = Json::object();
    std::optional<DraftJournalPosition> watermark;
    if (texts.snapshot && !jsIsBlank(*texts.snapshot)) {
        std::optional<Json> decoded = jsonDecode(*texts.snapshot);
        // A damaged snapshot has no watermark to trust, so every journal entry still stored
        // replays: nothing it holds may vanish with the snapshot.
        if (!decoded || !decoded->is_object()) {
            decoded = Json::object();
        }
        for (auto& [key, value] : decoded->items()) {
            // The watermark shares the map with the drafts, so it is taken out here and does not
            // reach the result as a draft.
            if (key == kDraftJournalWatermarkKey) {
                if (value.is_string()) {
                    watermark = DraftJournalPosition::parse(QString::fromStdString(value));
                }
            } else if (value.is_object()) {
                drafts[key] = std::move(value);
            }
        }
    }
    // With watermark 1000-4, an entry at 1000-4 is skipped and one at 1000-5 replays. Unparsed
    // entries sit at -1, -1 and are skipped as soon as there is a watermark. The texts must arrive
    // in replay order, because each merge treats its delta as the newer side.
    for (const auto& [position, text] : texts.journals) {
        if (watermark && position <= *watermark) {
            continue;
        }
        const std::optional<Json> decoded = jsonDecode(text);
        if (!decoded || !decoded->is_object()) {
            continue;
        }
        for (const auto& [key, delta] : decoded->items()) {
            if (!delta.is_object()) {
                continue;
            }
            // The contains test keeps operator[] from inserting a null draft for a key not seen
            // yet.
            if (Json* draft = drafts.contains(key) ? &drafts[key] : nullptr) {
                mergePracticeDataDraftInPlace(*draft, delta);
            } else {
                drafts[key] = delta;
            }
        }
    }
    return StoredDrafts{std::move(drafts), watermark};
}

std::string encodeDraftSnapshot(const Json& drafts,
                                const std::optional<DraftJournalPosition>& watermark) {
    if (!watermark) {
        return jsonDump(drafts);
    }
    Json stored = drafts;
    stored[kDraftJournalWatermarkKey] = watermark->text().toStdString();
    return jsonDump(stored);
}

void PracticeDraftPendingJournal::enqueueKey(const QString& draftKey) {
    if (!m_queued.contains(draftKey)) {
        m_queued.insert(draftKey);
        m_queue.push_back(draftKey);
    }
}

void PracticeDraftPendingJournal::queue(const QString& draftKey, const Json& delta) {
    const auto it = m_deltas.find(draftKey);
    if (it == m_deltas.end()) {
        m_deltas.insert(draftKey, delta);
    } else {
        mergePracticeDataDraftInPlace(*it, delta);
    }
    enqueueKey(draftKey);
}

// Example with a budget of 8: a delta of 3 words goes out whole and leaves 5; a next delta of 7
// words gives up 5, keeps 2 and goes to the back of the queue, which ends the batch.
Json PracticeDraftPendingJournal::takeBatch(int wordBudget) {
    Json batch = Json::object();
    int budget = wordBudget;
    while (budget > 0 && !m_queue.empty()) {
        const QString key = m_queue.front();
        m_queue.pop_front();
        m_queued.remove(key);
        const auto it = m_deltas.find(key);
        if (it == m_deltas.end()) {
            continue;
        }
        Json& delta = *it;
        const int count = wordCount(delta);
        const std::string batchKey = key.toStdString();
        if (count == 0) {
            batch[batchKey] = metadataOf(delta);
            m_deltas.erase(it);
            budget -= 1;
            continue;
        }
        if (count > budget) {
            Json part = metadataOf(delta);
            Json words = Json::object();
            Json ids = Json::object();
            Json& pendingWords = delta["words"];
            // Looked up with contains first, so that a delta without word ids does not gain a null
            // entry.
            Json* pendingIds = delta.contains("word_ids") && delta["word_ids"].is_object()
                                   ? &delta["word_ids"]
                                   : nullptr;
            // The indexes are gathered first and erased afterwards, because erasing from
            // pendingWords while looping over it would break the iteration.
            std::vector<std::string> taken;
            for (const auto& [index, entry] : pendingWords.items()) {
                if (static_cast<int>(taken.size()) == budget) {
                    break;
                }
                words[index] = entry;
                taken.push_back(index);
            }
            for (const std::string& index : taken) {
                pendingWords.erase(index);
                if (pendingIds != nullptr && pendingIds->contains(index)) {
                    ids[index] = (*pendingIds)[index];
                    pendingIds->erase(index);
                }
            }
            part["words"] = std::move(words);
            if (!ids.empty()) {
                part["word_ids"] = std::move(ids);
            }
            batch[batchKey] = std::move(part);
            // The key left m_queued when it was popped, so this appends it again; without it the
            // remaining words would sit in m_deltas with nothing leading to them.
            enqueueKey(key);
            break;
        }
        batch[batchKey] = std::move(delta);
        m_deltas.erase(it);
        budget -= count;
    }
    return batch;
}

Json PracticeDraftPendingJournal::takeAll() {
    Json all = Json::object();
    for (const QString& key : m_queue) {
        if (const auto it = m_deltas.find(key); it != m_deltas.end()) {
            all[key.toStdString()] = std::move(*it);
        }
    }
    clear();
    return all;
}

void PracticeDraftPendingJournal::putBack(const Json& batch) {
    if (!batch.is_object()) {
        return;
    }
    for (const auto& [key, delta] : batch.items()) {
        const QString draftKey = QString::fromStdString(key);
        const auto it = m_deltas.find(draftKey);
        if (it == m_deltas.end()) {
            m_deltas.insert(draftKey, delta);
        } else {
            // What was recorded meanwhile is newer than what comes back.
            Json merged = delta;
            mergePracticeDataDraftInPlace(merged, *it);
            *it = std::move(merged);
        }
        enqueueKey(draftKey);
    }
}

void PracticeDraftPendingJournal::remove(const QString& draftKey) {
    m_deltas.remove(draftKey);
    // The set answers whether the key is queued, so the search below is bound to find it and erase
    // is not handed end().
    if (m_queued.remove(draftKey)) {
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), draftKey));
    }
}

void PracticeDraftPendingJournal::clear() {
    m_deltas.clear();
    m_queue.clear();
    m_queued.clear();
}

}  // namespace corvanta
