/*
 * Finds up to 50 random example sentences for a word or phrase in a JSON corpus. loadForWord
 * starts search or joins one already held under the same key; search awaits the shared corpus,
 * splits the phrase into terms, narrows the records through the shared word index and confirms
 * them with a regular expression. Samples from the terms are then merged, stripped of repeats and
 * cut to the limit. Corpus, index and results are held as shared tasks, and a failed one is
 * dropped so that a later call can try again. Work after a suspension must allow for the service
 * having been destroyed.
 */
#include "example_sentence_service.h"

#include <QFile>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/timers.h"

namespace corvanta {

// The two vectors run in parallel: texts[i] belongs to records[i], and the word index stores these
// positions as int.
struct ExampleSentenceService::Corpus {
    std::vector<Json> records;
    // The `sentence` text of each record ("" for a record that is not an object).
    std::vector<QString> texts;
};

// Maps a lower-cased word to the positions of the records that hold it. The lists are ascending,
// name a record once and are never empty, since a list is created only to receive a position.
struct ExampleSentenceService::WordIndex {
    QHash<QString, std::vector<int>> lists;
};

namespace {

using namespace std::chrono_literals;

// ASCII only, and the same set as the character class in wholePhrasePattern. The two must change
// together, or the index would rule out records that the pattern accepts. An accented letter ends
// a word: "café" is indexed as "caf".
bool isWordChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

QString recordText(const Json& record) {
    return record.is_object() ? jsonStringOf(record, {"sentence"}) : QString();
}

// After this suspension the caller may have cancelled or the service may be gone, so code that
// resumes here tests again before it relies on either.
QCoro::Task<> giveWay() { co_await delayFor(0ms, qtTimerFactory()); }

// An unset test means the search cannot be cancelled. The exception passes through the handler in
// search, which drops the unfinished entry.
void throwIfCancelled(const std::function<bool()>& isCancelled) {
    if (isCancelled && isCancelled()) {
        throw ExampleSentenceLoadCancelled();
    }
}

// The engine sits behind a shared pointer so that copies of the returned function advance one
// sequence rather than repeat each other's draws. The distribution includes both ends, hence bound
// - 1; a bound of 0 would wrap round to the largest quint64.
ExampleSentenceRandom systemRandom() {
    auto engine = std::make_shared<std::mt19937_64>(QRandomGenerator::system()->generate64());
    return [engine](quint64 bound) {
        std::uniform_int_distribution<quint64> draw(0, bound - 1);
        return draw(*engine);
    };
}

// Fisher-Yates from the back: position i - 1 receives one of the first i items. Three items take
// draws with bounds 3 and 2; an empty or single-item vector takes none, so the bound never falls
// below 2.
template <typename T>
void shuffle(std::vector<T>& items, const ExampleSentenceRandom& random) {
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t j = random(i);
        std::swap(items[i - 1], items[j]);
    }
}

}  // namespace

ExampleSentenceService::ExampleSentenceService(ExampleSentenceServiceOptions options,
                                               QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Both options are filled in here, so the later code calls them without testing for an unset
    // function.
    if (!m_options.assetLoader) {
        m_options.assetLoader = [](QString path) -> QCoro::Task<QByteArray> {
            // The ":/" prefix makes the asset path a path in Qt's compiled-in resources.
            QFile file(QStringLiteral(":/") + path);
            if (!file.open(QIODevice::ReadOnly)) {
                throw AppException(QStringLiteral("Unable to load asset: ") + path);
            }
            QByteArray bytes = file.readAll();
            co_return bytes;
        };
    }
    if (!m_options.randomSource) {
        m_options.randomSource = systemRandom;
    }
}

ExampleSentenceService::~ExampleSentenceService() = default;

bool ExampleSentenceService::corpusLoadStarted() const { return m_corpus.isValid(); }

QString ExampleSentenceService::searchKey(const QString& word) {
    return jsToLowerCase(jsTrim(word)) + QStringLiteral("::") + QString::number(kSampleLimit);
}

// For "take care of it" the terms are the whole phrase, "take" and "care"; "of" and "it" are too
// short. "give up" leaves one long piece, so only the phrase itself is searched.
QStringList ExampleSentenceService::searchTerms(const QString& phrase) {
    const QString trimmed = jsTrim(phrase);
    QStringList terms{trimmed};
    QStringList pieces;
    for (const QString& piece : jsTrim(jsReplaceWhiteSpaceRuns(trimmed, u' ')).split(u' ')) {
        if (piece.size() > 2) {
            pieces.append(piece);
        }
    }
    if (pieces.size() >= 2) {
        // The stable sort keeps pieces of equal length in phrase order, which makes the cut to
        // five predictable.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        terms.append(pieces.mid(0, 5));
    }
    return terms;
}

// The boundaries are spelled out because \b fails beside punctuation: "C++" is found in "C++ is",
// while "cat" is not found in "cats". The closing boundary is a lookahead, so the character after
// a match stays free to open the next one, as in "go go".
QRegularExpression ExampleSentenceService::wholePhrasePattern(const QString& term) {
    // \z rather than $: the end of the text only, not before a final line feed.
    return QRegularExpression(QStringLiteral("(^|[^A-Za-z0-9_])(") +
                                  QRegularExpression::escape(term) +
                                  QStringLiteral(")(?=\\z|[^A-Za-z0-9_])"),
                              QRegularExpression::CaseInsensitiveOption);
}

QStringList ExampleSentenceService::indexWords(const QString& text) {
    const QString lower = jsToLowerCase(text);
    QStringList words;
    qsizetype start = -1;
    // The loop runs one step past the end so that a word touching the end of the text is closed
    // too. "Don't stop, don't" gives "don", "t" and "stop".
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        const bool word = i < lower.size() && isWordChar(lower.at(i));
        if (word && start < 0) {
            start = i;
        } else if (!word && start >= 0) {
            QString piece = lower.mid(start, i - start);
            if (!words.contains(piece)) {
                words.append(std::move(piece));
            }
            start = -1;
        }
    }
    return words;
}

QCoro::Task<std::shared_ptr<const ExampleSentenceService::Corpus>>
ExampleSentenceService::loadCorpus() {
    // The loader is copied into the coroutine, and the rest uses only statics and locals, so a
    // load that resumes after the service is gone does not touch its members.
    const auto loader = m_options.assetLoader;
    std::exception_ptr lastError;
    for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
        // The pause before a retry stands at the head of the loop because C++ does not allow
        // co_await inside a catch handler.
        if (attempt > 0) {
            co_await giveWay();
        }
        try {
            const QByteArray bytes = co_await loader(kAssetPath);
            Json decoded = jsonParse(std::string_view(bytes.constData(), bytes.size()));
            if (decoded.is_discarded()) {
                throw AppException(QStringLiteral("invalid JSON"));
            }
            if (!decoded.is_array()) {
                throw AppException(QStringLiteral("not a list"));
            }
            auto corpus = std::make_shared<Corpus>();
            corpus->records.reserve(decoded.size());
            corpus->texts.reserve(decoded.size());
            for (Json& record : decoded) {
                // The text must be read before the record is moved from on the next line.
                corpus->texts.push_back(recordText(record));
                corpus->records.push_back(std::move(record));
            }
            std::shared_ptr<const Corpus> loaded = std::move(corpus);
            co_return loaded;
        } catch (...) {
            lastError = std::current_exception();
        }
    }
    // Reached only when both attempts failed; the message carries the error of the second.
    throw ExampleSentenceException(UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                              {UiI18nArg(lastError)}));
}

QCoro::Task<std::shared_ptr<const ExampleSentenceService::Corpus>>
ExampleSentenceService::corpus() {
    // The task is stored before anything is awaited, so searches that arrive during the load wait
    // for the same one.
    if (!m_corpus.isValid()) {
        m_corpus = SharedTask<std::shared_ptr<const Corpus>>::start(loadCorpus());
    }
    const SharedTask<std::shared_ptr<const Corpus>> pending = m_corpus;
    QPointer<ExampleSentenceService> self(this);
    try {
        std::shared_ptr<const Corpus> loaded = co_await pending.result();
        co_return loaded;
    } catch (...) {
        // A failed load is forgotten, so the next search reads the asset again.
        if (self && m_corpus.isSameAs(pending)) {
            // The identity test above protects a newer load: when two searches wait on one failed
            // task, the first to wake clears it, and the second must not clear a load started
            // since. The index goes too, because its positions refer to a corpus.
            m_corpus = {};
            m_wordIndex = {};
        }
        throw;
    }
}

QCoro::Task<std::shared_ptr<const ExampleSentenceService::WordIndex>>
ExampleSentenceService::ensureWordIndex(std::shared_ptr<const Corpus> corpus) {
    if (!m_wordIndex.isValid()) {
        // The lambda captures nothing and takes the corpus by value. A coroutine's captures live
        // in the closure object, which dies when this block ends, whereas its parameters live in
        // the coroutine frame until the build is done.
        auto build = [](std::shared_ptr<const Corpus> source)
            -> QCoro::Task<std::shared_ptr<const WordIndex>> {
            auto index = std::make_shared<WordIndex>();
            for (std::size_t i = 0; i < source->texts.size(); ++i) {
                for (const QString& word : indexWords(source->texts[i])) {
                    // indexWords gives distinct words, so a record enters a list once, and records
                    // are visited in order, so the lists come out ascending.
                    index->lists[word].push_back(static_cast<int>(i));
                }
                if (i > 0 && i % kYieldEvery == 0) {
                    co_await giveWay();
                }
            }
            std::shared_ptr<const WordIndex> built = std::move(index);
            co_return built;
        };
        m_wordIndex = SharedTask<std::shared_ptr<const WordIndex>>::start(build(corpus));
    }
    const SharedTask<std::shared_ptr<const WordIndex>> pending = m_wordIndex;
    QPointer<ExampleSentenceService> self(this);
    try {
        std::shared_ptr<const WordIndex> index = co_await pending.result();
        co_return index;
    } catch (...) {
        if (self && m_wordIndex.isSameAs(pending)) {
            m_wordIndex = {};
        }
        throw;
    }
}

QCoro::Task<QList<ExampleSentence>> ExampleSentenceService::loadForWord(
    QString word, std::function<bool()> isCancelled) {
    const QString phrase = jsTrim(word);
    // A blank word or a call already cancelled gets an empty list and leaves no entry behind.
    if (phrase.isEmpty() || (isCancelled && isCancelled())) {
        co_return QList<ExampleSentence>();
    }
    // The key ignores case and outer blanks, so "Apple " and "apple" share the entry "apple::50".
    const QString key = searchKey(phrase);
    auto found = m_results.constFind(key);
    SharedTask<QList<ExampleSentence>> shared;
    if (found != m_results.constEnd()) {
        shared = found->result;
    } else {
        const quint64 id = ++m_nextEntryId;
        // The entry exists before the search starts: one that fails at once removes it itself.
        m_results.insert(key, Entry{id, {}});
        shared = SharedTask<QList<ExampleSentence>>::start(search(phrase, key, id, isCancelled));
        // Looked up afresh, since the iterator from before the insert is no use and the search may
        // have erased its entry already. The id confirms that the entry found is the one made
        // here.
        auto entry = m_results.find(key);
        if (entry != m_results.end() && entry->id == id) {
            entry->result = shared;
        }
    }
    // Awaits the local copy of the task, which stays usable even if the entry is removed
    // meanwhile.
    QList<ExampleSentence> result = co_await shared.result();
    co_return result;
}

QCoro::Task<QList<ExampleSentence>> ExampleSentenceService::search(
    QString phrase, QString key, quint64 entryId, std::function<bool()> isCancelled) {
    QPointer<ExampleSentenceService> self(this);
    const ExampleSentenceRandom random = m_options.randomSource();
    try {
        const std::shared_ptr<const Corpus> loaded = co_await corpus();
        throwIfCancelled(isCancelled);
        if (!self) {
            throw ExampleSentenceLoadCancelled();
        }
        std::vector<int> sampled;
        std::vector<ExampleSentence> collected;
        // The whole phrase comes first and its pieces follow; each term contributes its own sample
        // of up to 50.
        for (const QString& term : searchTerms(phrase)) {
            throwIfCancelled(isCancelled);
            const QStringList words = indexWords(term);
            const std::vector<int>* candidates = nullptr;
            std::vector<int> everything;
            // Declared outside the branch to keep the index alive while candidates points into one
            // of its lists, including across the suspensions in the scan below.
            std::shared_ptr<const WordIndex> index;
            // A term without ASCII letters, digits or underscores, such as one in Chinese
            // characters, has no index entry to narrow by, so every record is scanned.
            if (words.isEmpty()) {
                everything.resize(loaded->records.size());
                for (std::size_t i = 0; i < everything.size(); ++i) {
                    everything[i] = static_cast<int>(i);
                }
                candidates = &everything;
            } else {
                if (!self) {
                    throw ExampleSentenceLoadCancelled();
                }
                index = co_await ensureWordIndex(loaded);
                throwIfCancelled(isCancelled);
                // A match must hold all the term's words, so the shortest of their lists is enough
                // to scan: with 40 records for "give" and 900 for "up", only the 40 are tested. A
                // word missing from the index proves that no record matches, and the term is
                // skipped.
                for (const QString& indexWord : words) {
                    auto list = index->lists.constFind(indexWord);
                    if (list == index->lists.constEnd()) {
                        candidates = nullptr;
                        break;
                    }
                    if (!candidates || list->size() < candidates->size()) {
                        candidates = &*list;
                    }
                }
                if (!candidates) {
                    continue;
                }
            }
            const QRegularExpression pattern = wholePhrasePattern(term);
            std::vector<int> sample;
            quint64 matches = 0;
            for (const int candidate : *candidates) {
                throwIfCancelled(isCancelled);
                // The index knows only which words occur; the pattern checks that they stand
                // together and in order.
                if (pattern.match(loaded->texts[candidate]).hasMatch()) {
                    ++matches;
                    if (sample.size() < static_cast<std::size_t>(kSampleLimit)) {
                        sample.push_back(candidate);
                    } else {
                        // Reservoir sampling keeps a uniform sample without storing all matches.
                        // The n-th match enters with probability 50/n and replaces a random
                        // member: the 51st draws from 0 to 50 and is dropped only on 50, and the
                        // 100th enters half the time.
                        const quint64 j = random(matches);
                        if (j < static_cast<quint64>(kSampleLimit)) {
                            sample[j] = candidate;
                        }
                    }
                }
                if (candidate > 0 && candidate % kYieldEvery == 0) {
                    co_await giveWay();
                }
            }
            shuffle(sample, random);
            for (const int picked : sample) {
                const Json& record = loaded->records[picked];
                if (!record.is_object()) {
                    throw AppException(QStringLiteral("invalid example sentence record"));
                }
                collected.push_back(ExampleSentence::fromJson(record));
            }
        }
        std::vector<ExampleSentence> kept;
        QSet<QString> seen;
        // The terms overlap, and one record can be sampled for several of them, so sentences are
        // compared by text and the first is kept.
        for (ExampleSentence& sentence : collected) {
            if (!seen.contains(sentence.sentence)) {
                seen.insert(sentence.sentence);
                kept.push_back(std::move(sentence));
            }
        }
        // Shuffled before the cut, so that the 50 returned are drawn from all the terms and not
        // mainly from the first.
        shuffle(kept, random);
        throwIfCancelled(isCancelled);
        QList<ExampleSentence> result;
        for (std::size_t i = 0; i < kept.size() && i < static_cast<std::size_t>(kSampleLimit);
             ++i) {
            result.append(kept[i]);
        }
        co_return result;
    } catch (...) {
        if (self) {
            auto entry = m_results.find(key);
            // The id keeps a failing search from erasing a newer entry stored under the same key.
            // Once the entry is gone, the next call with this key searches again.
            if (entry != m_results.end() && entry->id == entryId) {
                m_results.erase(entry);
            }
        }
        throw;
    }
}

}  // namespace corvanta
