#pragma once

#include "models/word_data.h"
#include "services/utils/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace corvanta {

// The wrong words of one practice-data map; immutable.
struct WrongWordsPageData {
    QList<WordData> words;
    QList<Json> removedWords;
    QSet<QString> personalWordKeys;
    bool personalVocabularyReady = true;
    bool hasLoadedWordPayload = false;
    // The revision the words point into and the moment the collection took as now (which
    // suppressions had ended): a newer revision that reads the same gives the same words.
    std::weak_ptr<const Json> collectedFrom;
    qint64 collectedAt = 0;
};

// The page data of a newer revision and that revision.
struct SuccessorWrongWordsPageData {
    std::shared_ptr<const Json> data;
    WrongWordsPageData page;
};

struct WrongWordFilter {
    QString query;  // already trimmed and lower-cased
    bool recent30Days = false;
    bool repeated = false;
    bool notInWordbook = false;
    QSet<QString> selectedLanguageCodes;
    QString sort = QStringLiteral("latest");
    bool ascending = false;
    bool includeAllWords = false;
};

// Keys that are never word books, for the collection and the export data alike.
const QStringList& wrongWordReservedPracticeDataKeys();

// The identity of a word across books: its text trimmed and lower-cased.
QString normalizeWrongWordKey(const QString& word);
bool hasWrongWordEvidence(const WordData& word);
// The raw map shows the word was answered (and is not marked correct).
bool isPracticedWrongWordMap(const Json& map);
// Seconds of the latest answer: the largest history `t`, else `time` as an integer (1e11 or
// more read as ms) or an ISO-8601 date and time; 0 when none.
qint64 wrongWordLatestTimestamp(const WordData& word);
int wrongWordMistakeCount(const WordData& word);

QString detectWrongWordLanguageCode(const QString& audioSource);
bool isWrongWordSectionMarkerAudioSource(const QString& audioSource);

// The collection itself, on the caller's thread; `nowSeconds` decides which suppressions ended.
WrongWordsPageData collectAllWrongWordsSynchronously(const Json& data, qint64 nowSeconds);
// The same over data no holder changes: the words point into it rather than copying their maps,
// so they keep it alive.
WrongWordsPageData collectAllWrongWordsSynchronously(std::shared_ptr<const Json> data,
                                                     qint64 nowSeconds);
QList<WordData> filterWrongWords(const QList<WordData>& words, const QSet<QString>& personalKeys,
                                 bool personalVocabularyReady, const WrongWordFilter& filter,
                                 qint64 nowSeconds);
// The same run as the places in `words` of the words it keeps, in their order: a page holds
// these rather than a second copy of a long list.
QList<qsizetype> filterWrongWordPositions(const QList<WordData>& words,
                                          const QSet<QString>& personalKeys,
                                          bool personalVocabularyReady,
                                          const WrongWordFilter& filter, qint64 nowSeconds);
QList<WordData> legacyWrongWords(const Json& rawWords);

// From the process cache when it was built for the same map (by timestamp, else by identity),
// replacement revision and account binding; else collected in a background task.
QCoro::Task<WrongWordsPageData> loadWrongWordsPageData(std::shared_ptr<const Json> data);
QCoro::Task<WrongWordsPageData> loadAllWrongWordsPageDataInBackground(
    std::shared_ptr<const Json> data);
// At once on the caller's thread; a cache miss does not fill the cache.
int countAllWrongWordsFromStoredData(const std::shared_ptr<const Json>& data);
// The count of the process cache when it was built for the same map; none otherwise. UI thread.
std::optional<int> cachedWrongWordCount(const std::shared_ptr<const Json>& data);
QCoro::Task<QList<WordData>> filterWrongWordsInBackground(QList<WordData> words,
                                                          QSet<QString> personalKeys,
                                                          bool personalVocabularyReady,
                                                          WrongWordFilter filter);
QCoro::Task<QList<qsizetype>> filterWrongWordPositionsInBackground(QList<WordData> words,
                                                                   QSet<QString> personalKeys,
                                                                   bool personalVocabularyReady,
                                                                   WrongWordFilter filter);
QCoro::Task<QList<WordData>> loadLegacyWrongWordsInBackground(Json rawWords);
void invalidateWrongWordsPageDataCache();

// The store's current revision when field saves made it from `held` and changed nothing the
// collection reads, else nullptr.
std::shared_ptr<const Json> wrongWordsSuccessorOf(const std::shared_ptr<const Json>& held);
// The page data collected from `collectedFrom` at `collectedAt`, collected again from its
// successor at the same moment: the same words, pointing into the newer revision so that the
// older can be freed. None when there is no successor. The process cache moves with it when it
// held that page data; callers moving the same page data share one collection.
QCoro::Task<std::optional<SuccessorWrongWordsPageData>> loadWrongWordsPageDataOfSuccessor(
    std::weak_ptr<const Json> collectedFrom, qint64 collectedAt);
// On a worker: the filter's index of `from`, when it is the one kept, worked out again for
// `to`, a list of the same words, so that the next filter run finds it.
void moveWrongWordFilterIndex(const QList<WordData>& from, const QList<WordData>& to);

}  // namespace corvanta
