/*
 * Remembers which book, chapter and section were chosen and finds that choice again in a freshly
 * loaded catalogue. Saving reduces a full selection to names, indexes and an id, encoded as JSON
 * under a key derived from the account scope; reading decodes that text. Resolving then matches
 * the record against the books at hand, loosening step by step when something no longer exists.
 * Storage and decoding errors end as "no record" and do not reach the caller.
 */
#include "services/statistics/history/history_selection_memory.h"

#include "models/json_value_utils.h"
#include "preference_store.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/storage/app_preferences.h"
#include "services/utils/json.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr auto kReviewCorpus = "review_corpus";
constexpr auto kPersonalCorpus = "personal_corpus";

// Accepts an index stored as a JSON integer or as integer text, so 3 and "3" both give 3; what
// cannot be parsed becomes 0.
qint64 readIndex(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return parseIntegerText(jsonString(value)).value_or(0);
}

// Built anew for each read and save, because the key depends on the account scope at that moment.
QString storageKey() {
    return PracticeDataAccountScope::keyFor(
        QString::fromLatin1(HistorySelectionMemory::kStorageKey));
}

bool isGuest() {
    return PracticeDataAccountScope::isBoundWithoutAccount();
}

// Finds the chapter by its catalogue index, not by list position, and falls back to the first
// chapter when none matches. With the default arguments it picks chapter index 0 if present and
// that chapter's first section.
std::optional<HistorySelection> firstSelection(const HistoryCorpus& corpus,
                                               qint64 chapterIndex = 0, qint64 testIndex = 0,
                                               const QString& testId = {}) {
    if (corpus.chapters.isEmpty()) {
        return std::nullopt;
    }
    const HistoryChapter* chapter = &corpus.chapters.first();
    for (const HistoryChapter& candidate : corpus.chapters) {
        if (candidate.index == chapterIndex) {
            chapter = &candidate;
            break;
        }
    }
    // An empty chapter gives no selection at all; other chapters of the book are not tried.
    if (chapter->tests.isEmpty()) {
        return std::nullopt;
    }
    qsizetype position = -1;
    // The id is tried before the index, because it still finds a section that moved: an id now at
    // position 2 wins over a stored index of 0. A blank id is skipped so that it cannot match a
    // section without one.
    if (!jsTrim(testId).isEmpty()) {
        for (qsizetype i = 0; i < chapter->tests.size(); ++i) {
            if (chapter->tests[i].id == testId) {
                position = i;
                break;
            }
        }
    }
    if (position < 0) {
        // An index outside the list falls back to the first section: 5 among three sections
        // becomes 0.
        position = testIndex >= 0 && testIndex < chapter->tests.size() ? testIndex : 0;
    }
    return HistorySelection{corpus, *chapter, chapter->tests[position], position};
}

}  // namespace

QString HistorySelectionMemoryRecord::encode() const {
    Json object = Json::object();
    object["corpus_name"] = corpusName.toStdString();
    object["chapter_index"] = chapterIndex;
    object["test_index"] = testIndex;
    object["test_id"] = testId.toStdString();
    return QString::fromStdString(jsonDump(object));
}

std::optional<HistorySelectionMemoryRecord> HistorySelectionMemoryRecord::decode(
    const QString& text) {
    if (jsIsBlank(text)) {
        return std::nullopt;
    }
    try {
        const Json object = jsonParse(text.toStdString());
        if (!object.is_object()) {
            return std::nullopt;
        }
        HistorySelectionMemoryRecord record;
        record.corpusName = jsTrim(jsonString(jsonValueAt(object, "corpus_name")));
        // The book name is the one required field, since resolving starts from it; the other
        // fields have usable defaults.
        if (record.corpusName.isEmpty()) {
            return std::nullopt;
        }
        record.chapterIndex = readIndex(jsonValueAt(object, "chapter_index"));
        record.testIndex = readIndex(jsonValueAt(object, "test_index"));
        record.testId = jsTrim(jsonString(jsonValueAt(object, "test_id")));
        return record;
    } catch (...) {
        return std::nullopt;
    }
}

HistorySelectionMemory::HistorySelectionMemory() : m_store(appPreferenceStore()) {}

HistorySelectionMemory::HistorySelectionMemory(PreferenceStore& store) : m_store(store) {}

QCoro::Task<std::optional<HistorySelectionMemoryRecord>> HistorySelectionMemory::read() {
    if (isGuest()) {
        co_return std::nullopt;
    }
    try {
        const std::optional<QString> text = m_store.getString(storageKey());
        co_return text ? HistorySelectionMemoryRecord::decode(*text) : std::nullopt;
    } catch (...) {
        co_return std::nullopt;
    }
}

HistorySelectionMemoryRecord HistorySelectionMemory::recordOf(const HistorySelection& selection) {
    const QList<TestData>& tests = selection.chapter.tests;
    qsizetype position = -1;
    // The picker's position is preferred, as it stays exact even when sections share an id or have
    // none. It is checked against the list first, and the id search takes over when it is absent
    // or out of range.
    if (selection.testPosition && *selection.testPosition >= 0 &&
        *selection.testPosition < tests.size()) {
        position = *selection.testPosition;
    } else if (!jsTrim(selection.test.id).isEmpty()) {
        for (qsizetype i = 0; i < tests.size(); ++i) {
            if (tests[i].id == selection.test.id) {
                position = i;
                break;
            }
        }
    }
    // A section found neither way is recorded at index 0, together with its id.
    return {selection.corpus.name, selection.chapter.index, position < 0 ? 0 : position,
            selection.test.id};
}

QCoro::Task<> HistorySelectionMemory::save(HistorySelection selection) {
    if (isGuest()) {
        co_return;
    }
    try {
        m_store.setString(storageKey(), recordOf(selection).encode());
    } catch (...) {
        // The choice is still applied; it is only not remembered.
    }
}

std::optional<HistorySelection> HistorySelectionMemory::resolve(
    const QList<HistoryCorpus>& corpora, const std::optional<HistorySelection>& current,
    const std::optional<HistorySelectionMemoryRecord>& record) {
    if (corpora.isEmpty()) {
        return std::nullopt;
    }
    const HistoryCorpus* book = nullptr;
    const auto named = [&corpora](auto matches) -> const HistoryCorpus* {
        for (const HistoryCorpus& corpus : corpora) {
            if (matches(corpus)) {
                return &corpus;
            }
        }
        return nullptr;
    };
    if (!record) {
        // The current choice is returned as it is, without checking that its book is still among
        // the corpora.
        if (current) {
            return current;
        }
        book = named([](const HistoryCorpus& corpus) {
            return corpus.name != QLatin1String(kReviewCorpus) &&
                   corpus.name != QLatin1String(kPersonalCorpus);
        });
    } else {
        if (const HistoryCorpus* remembered = named([&record](const HistoryCorpus& corpus) {
                return corpus.name == record->corpusName;
            })) {
            // Once the remembered book is found, its result is final: if it yields no selection,
            // no other book is tried.
            return firstSelection(*remembered, record->chapterIndex, record->testIndex,
                                  record->testId);
        }
        // The remembered book is gone, so its chapter and section values are dropped too; they
        // would mean nothing in another book.
        book = named([](const HistoryCorpus& corpus) {
            return corpus.name == QLatin1String(kReviewCorpus);
        });
    }
    // The first book stands in when the search above found none, for instance when there is no
    // record and just the review and personal corpora are listed.
    return firstSelection(book ? *book : corpora.first());
}

}  // namespace corvanta
