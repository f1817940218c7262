/*
 * Turns a learner's stored practice document into the counts and progress fractions of a learning
 * overview. Helpers walk the JSON tolerantly and tally word books, articles and the review plan;
 * fromStoredData merges those tallies with the personal words and the wrong-word count into one
 * record. The loader's load reads the document, has it counted on a background task, caches the
 * local record and lays the remote counts over it last. A cached record is reused while the
 * timestamp and two revision numbers still match, and a failed read or remote call degrades to
 * empty or local values instead of failing the load.
 */
#include "pages/home/learning_data/tools_overview_learning_data.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/review_plan/review_plan_service.h"
#include "services/utils/background_task.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"
#include "services/utils/with_timeout.h"
#include "services/wrong_words/wrong_words_page_data_service.h"

namespace corvanta {
namespace {

// Keys that are never word books even when they hold a list.
const QSet<QString>& reservedKeys() {
    // review_corpus is listed here so the plan's sections are not counted again as a book.
    // personal_corpus is absent, so a walk over word books has to skip it by name, as
    // wordProgressOverBooks does.
    static const QSet<QString> keys{
        QStringLiteral("corpus_info"),   QStringLiteral("article_corpus_info"),
        QStringLiteral("online_corpus_info"), QStringLiteral("learning_plans"),
        QStringLiteral("review_data"),   QStringLiteral("review_corpus"),
        QStringLiteral("timestamp"),     QStringLiteral("cloud_file_name"),
        QStringLiteral("version"),       QStringLiteral("config")};
    return keys;
}

double clampedFraction(double value) { return std::clamp(value, 0.0, 1.0); }

// An empty whole gives 0 instead of a division by zero, and a part above the whole is capped: 120
// of 100 gives 1.0.
double ratio(qint64 part, qint64 whole) {
    return whole == 0 ? 0.0 : clampedFraction(static_cast<double>(part) / static_cast<double>(whole));
}

// Returns a reference into the map, or to one shared null value when the map is not an object or
// lacks the key. Lookups can therefore be chained without checks, and a missing key reads the same
// as a stored null. The reference lives only as long as the map, so don't pass a temporary and
// keep the result.
const Json& member(const Json& map, const char* key) {
    static const Json none;
    if (!map.is_object()) {
        return none;
    }
    const auto found = map.find(key);
    return found == map.end() ? none : *found;
}

// Null becomes empty text and a string is taken as it is. Other values are written out as JSON, so
// a number 12 and a string "12" compare alike.
QString textOf(const Json& value) {
    if (value.is_null()) {
        return QString();
    }
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(jsonDump(value));
}

QString trimmedText(const Json& value) { return jsTrim(textOf(value)); }
QString typeOf(const Json& section) { return jsToLowerCase(trimmedText(member(section, "type"))); }

qint64 nonNegative(const Json& value) {
    std::optional<qint64> read;
    if (value.is_number_integer()) {
        read = value.get<qint64>();
    } else if (value.is_number()) {
        read = static_cast<qint64>(value.get<double>());
    } else {
        read = parseIntegerText(textOf(value));
    }
    return std::max<qint64>(0, read.value_or(0));
}

// Only a JSON boolean true counts; a stored 1 or the text "true" reads as false.
bool flag(const Json& map, const char* key) {
    const Json& value = member(map, key);
    return value.is_boolean() && value.get<bool>();
}

// Copies the object entries and drops the others, so callers can read fields without checking each
// entry. Anything but an array gives an empty list.
QList<Json> maps(const Json& value) {
    QList<Json> entries;
    if (value.is_array()) {
        for (const Json& entry : value) {
            if (entry.is_object()) {
                entries.append(entry);
            }
        }
    }
    return entries;
}

// Flattens a book's chapters into one list of sections in stored order. Chapters without a
// chapter_data array add nothing.
QList<Json> testsFromCorpus(const Json& book) {
    QList<Json> sections;
    if (!book.is_array()) {
        return sections;
    }
    for (const Json& chapter : book) {
        const Json& list = member(chapter, "chapter_data");
        if (list.is_array()) {
            sections.append(maps(list));
        }
    }
    return sections;
}

// Names from the two catalogue lists come first, then the document's own array keys that are not
// reserved. Both sources are needed: a book may be listed without stored content, or stored
// without being listed. Duplicates are dropped, so a book found both ways is counted once.
QStringList corpusNames(const Json& data) {
    QStringList names;
    const auto add = [&names](const QString& name) {
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    };
    for (const char* list : {"corpus_info", "article_corpus_info"}) {
        for (const Json& entry : maps(member(data, list))) {
            add(trimmedText(member(entry, "corpus_name")));
        }
    }
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            if (it->is_array() && !reservedKeys().contains(key)) {
                add(key);
            }
        }
    }
    return names;
}

// One sign of practice is enough. A word answered wrongly has no true "correct" flag, but a
// recorded time or a non-empty input history still counts it.
bool wordHasPractice(const Json& word) {
    if (flag(word, "practiced") || flag(word, "correct") ||
        !trimmedText(member(word, "time")).isEmpty()) {
        return true;
    }
    const Json& history = member(word, "input_history");
    return history.is_array() && !history.empty();
}

// Estimates progress for a section whose words cannot be counted one by one. A practice flag means
// all n words; otherwise the stored number wins over the stored index, which becomes a count by
// adding one. With n = 20, an index of 4 gives 5, a number of 25 is capped to 20, and an index of
// 0 counts as not started.
qint64 testPracticedWordCount(const Json& section, qint64 n) {
    if (n < 1) {
        return 0;
    }
    if (flag(section, "practice") || flag(section, "practiced")) {
        return n;
    }
    qint64 taken = 0;
    if (const qint64 number = nonNegative(member(section, "practiced_number")); number >= 1) {
        taken = number;
    } else if (const qint64 index = nonNegative(member(section, "practiced_index")); index >= 1) {
        taken = index + 1;
    }
    return std::clamp<qint64>(taken, 0, n);
}

struct WordProgress {
    qint64 words = 0;
    qint64 practiced = 0;
};

// Counts real words where a section holds them, ignoring entries whose word text is blank.
WordProgress wordProgressForTests(const QList<Json>& sections) {
    WordProgress total;
    for (const Json& section : sections) {
        qint64 words = 0;
        qint64 practiced = 0;
        for (const Json& word : maps(member(section, "words_data"))) {
            if (!trimmedText(member(word, "word")).isEmpty()) {
                ++words;
                practiced += wordHasPractice(word) ? 1 : 0;
            }
        }
        // No usable word was found, so the section's declared size and progress markers stand in.
        // The test is on counted words, so a list of blank entries also ends up here.
        if (words == 0) {
            words = nonNegative(member(section, "words_number"));
            practiced = testPracticedWordCount(section, words);
        }
        total.words += words;
        total.practiced += practiced;
    }
    return total;
}

bool looksLikeArticleTest(const Json& section) {
    const QString type = typeOf(section);
    return type == QLatin1String("article") || type == QLatin1String("book");
}

// Articles are measured in whole sections, so a single practised word or any progress marker is
// enough to count the section.
bool articleTestHasPractice(const Json& section) {
    if (flag(section, "practice") || flag(section, "practiced") ||
        nonNegative(member(section, "practiced_number")) >= 1 ||
        nonNegative(member(section, "practiced_index")) >= 1) {
        return true;
    }
    const QList<Json> words = maps(member(section, "words_data"));
    return std::any_of(words.begin(), words.end(), wordHasPractice);
}

// The "all" totals include article books and the "study" totals leave them out, so a study figure
// is at most its "all" counterpart.
struct StudyProgress {
    qint64 allWords = 0;
    qint64 allPracticed = 0;
    qint64 studyWords = 0;
    qint64 studyPracticed = 0;
};

StudyProgress wordProgressOverBooks(const Json& data) {
    QSet<QString> articleNames;
    for (const Json& entry : maps(member(data, "article_corpus_info"))) {
        if (const QString name = trimmedText(member(entry, "corpus_name")); !name.isEmpty()) {
            articleNames.insert(name);
        }
    }
    StudyProgress progress;
    for (const QString& name : corpusNames(data)) {
        // Personal words reach fromStoredData as separate arguments and are added there; counting
        // this book here would count them twice.
        if (name == QLatin1String("personal_corpus")) {
            continue;
        }
        const QList<Json> sections = testsFromCorpus(member(data, name.toStdString().c_str()));
        WordProgress book = wordProgressForTests(sections);
        // A book is an article book if the article catalogue names it or if one of its sections
        // has an article or book type.
        const bool article = articleNames.contains(name) ||
                             std::any_of(sections.begin(), sections.end(), looksLikeArticleTest);
        // A listed book may have no countable content yet. Its catalogue size then keeps it in the
        // totals with nothing practised, and the first entry of that name decides. Article books
        // are left at zero.
        if (book.words == 0 && !article) {
            for (const Json& info : maps(member(data, "corpus_info"))) {
                if (trimmedText(member(info, "corpus_name")) == name) {
                    book.words = nonNegative(member(info, "words_number"));
                    break;
                }
            }
        }
        book.practiced = std::min(book.practiced, book.words);
        progress.allWords += book.words;
        progress.allPracticed += book.practiced;
        if (!article) {
            progress.studyWords += book.words;
            progress.studyPracticed += book.practiced;
        }
    }
    return progress;
}

// The sections total equals articleType plus bookType, since each counted section goes to exactly
// one of the two.
struct ArticleProgress {
    qint64 practiced = 0;
    qint64 sections = 0;
    qint64 articleType = 0;
    qint64 bookType = 0;
};

// Uses the article catalogue when it has at least one named entry, and otherwise recognises
// articles by the section types in the document. The two ways are not mixed, which would count
// listed articles twice.
ArticleProgress articleProgress(const Json& data) {
    ArticleProgress progress;
    QSet<QString> seen;
    for (const Json& entry : maps(member(data, "article_corpus_info"))) {
        const QString name = trimmedText(member(entry, "corpus_name"));
        if (name.isEmpty() || seen.contains(name)) {
            continue;
        }
        seen.insert(name);
        const QList<Json> sections = testsFromCorpus(member(data, name.toStdString().c_str()));
        // The catalogue's declared number is preferred, so an article whose sections are not
        // stored still counts. Without one, the stored sections are counted.
        qint64 count = nonNegative(member(entry, "article_number"));
        if (count < 1) {
            count = sections.size();
        }
        const qint64 practiced = std::count_if(sections.begin(), sections.end(),
                                               articleTestHasPractice);
        const QString type = typeOf(entry);
        // The catalogue entry's own type decides, and the section types are consulted only when it
        // is empty. The entry's whole count then goes to one side: an entry typed "article" stays
        // an article even if a section says "book".
        const bool bookType =
            type == QLatin1String("book") ||
            (type.isEmpty() && std::any_of(sections.begin(), sections.end(), [](const Json& s) {
                 return typeOf(s) == QLatin1String("book");
             }));
        (bookType ? progress.bookType : progress.articleType) += count;
        progress.sections += count;
        progress.practiced += practiced;
    }
    // Keys can be read only while iterating an object, so other data must leave before the loop
    // below.
    if (!seen.isEmpty() || !data.is_object()) {
        return progress;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (reservedKeys().contains(QString::fromStdString(it.key()))) {
            continue;
        }
        const QList<Json> sections = testsFromCorpus(*it);
        // One typed section is enough to accept the whole list; ordinary word books are passed
        // over.
        if (!std::any_of(sections.begin(), sections.end(), looksLikeArticleTest)) {
            continue;
        }
        // Here each section is classed by its own type, unlike the catalogue path, and an untyped
        // section in an accepted list counts as an article.
        for (const Json& section : sections) {
            ++progress.sections;
            (typeOf(section) == QLatin1String("book") ? progress.bookType : progress.articleType)++;
            progress.practiced += articleTestHasPractice(section) ? 1 : 0;
        }
    }
    return progress;
}

struct ReviewProgress {
    qint64 sections = 0;
    qint64 practicedSections = 0;
    qint64 practicedWords = 0;
    qint64 words = 0;
};

// A supplied plan state takes precedence even when it has no tests. Without one, the first stored
// review corpus is used.
ReviewProgress reviewProgress(const std::optional<ReviewPlanState>& state, const Json& data) {
    QList<Json> sections;
    if (state) {
        sections = state->planTests();
    } else if (const QList<Json> corpus = maps(member(data, "review_corpus")); !corpus.isEmpty()) {
        sections = maps(member(corpus.first(), "chapter_data"));
    }
    ReviewProgress progress;
    for (const Json& section : sections) {
        const QList<Json> words = maps(member(section, "words_data"));
        qint64 n = nonNegative(member(section, "words_number"));
        if (n < 1) {
            n = words.size();
        }
        // With no word list, a practice flag credits the full declared size: 30 declared words
        // give 30. When words are present, their own marks decide, whatever the flag says.
        const qint64 practicedWords =
            words.isEmpty() && flag(section, "practice")
                ? n
                : std::count_if(words.begin(), words.end(), wordHasPractice);
        // A section also counts as done once all its words are practised. The empty check matters,
        // because 0 practised of 0 words would otherwise pass as complete.
        const bool practiced = flag(section, "practice") || flag(section, "practiced") ||
                               (!words.isEmpty() && practicedWords == words.size());
        ++progress.sections;
        progress.practicedSections += practiced ? 1 : 0;
        progress.practicedWords += practicedWords;
        progress.words += n;
    }
    return progress;
}

// An unknown count becomes an invalid QVariant, which keeps it distinct from a real 0.
QVariant optionalCount(const std::optional<qint64>& count) {
    return count ? QVariant::fromValue(*count) : QVariant();
}

}  // namespace

// An empty argument keeps the current count, so this can replace a count, including with 0, but
// cannot clear one. The other fields are carried over unchanged.
ToolsOverviewRedesignFeatureLearningData ToolsOverviewRedesignFeatureLearningData::copyWith(
    std::optional<qint64> newArticleCount, std::optional<qint64> newBookCount,
    std::optional<qint64> newNoteCount, std::optional<qint64> newCloudBackupCount,
    std::optional<qint64> newLocalBackupCount) const {
    ToolsOverviewRedesignFeatureLearningData copy = *this;
    copy.articleCount = newArticleCount ? newArticleCount : articleCount;
    copy.bookCount = newBookCount ? newBookCount : bookCount;
    copy.noteCount = newNoteCount ? newNoteCount : noteCount;
    copy.cloudBackupCount = newCloudBackupCount ? newCloudBackupCount : cloudBackupCount;
    copy.localBackupCount = newLocalBackupCount ? newLocalBackupCount : localBackupCount;
    return copy;
}

// Measured over study words, falling back to all words when the learner has article material
// alone: 0 study words and 50 practised of 200 overall give 0.25.
double ToolsOverviewRedesignFeatureLearningData::historyProgress() const {
    if (studyWordCount < 1 && allWordCount < 1) {
        return 0.0;
    }
    return studyWordCount >= 1 ? ratio(practicedStudyWordCount, studyWordCount)
                               : ratio(allPracticedWordCount, allWordCount);
}

// Recomputed from the counts when there is a word total to divide by; the stored ratio is used
// only when both totals are empty.
double ToolsOverviewRedesignFeatureLearningData::wrongWordsProgress() const {
    if (studyWordCount < 1 && allWordCount < 1) {
        return clampedFraction(wrongWordRatio);
    }
    return studyWordCount >= 1 ? ratio(wrongWordCount, studyWordCount)
                               : ratio(wrongWordCount, allWordCount);
}

double ToolsOverviewRedesignFeatureLearningData::reviewProgress() const {
    return reviewSectionCount < 1 ? 0.0 : ratio(practicedReviewSectionCount, reviewSectionCount);
}

// The three progress values are computed at the time of the call, so the map is a snapshot. The
// optional counts may be invalid variants, which readers of these keys must expect.
QVariantMap ToolsOverviewRedesignFeatureLearningData::toVariantMap() const {
    return {
        {QStringLiteral("allPracticedWordCount"), allPracticedWordCount},
        {QStringLiteral("allWordCount"), allWordCount},
        {QStringLiteral("remainingStudyWordCount"), remainingStudyWordCount},
        {QStringLiteral("studyWordTotal"), studyWordTotal},
        {QStringLiteral("studyWordCount"), studyWordCount},
        {QStringLiteral("practicedStudyWordCount"), practicedStudyWordCount},
        {QStringLiteral("personalWordCount"), personalWordCount},
        {QStringLiteral("practicedArticleSectionCount"), practicedArticleSectionCount},
        {QStringLiteral("articleSectionCount"), articleSectionCount},
        {QStringLiteral("articleCount"), optionalCount(articleCount)},
        {QStringLiteral("bookCount"), optionalCount(bookCount)},
        {QStringLiteral("wrongWordCount"), wrongWordCount},
        {QStringLiteral("wrongWordRatio"), wrongWordRatio},
        {QStringLiteral("reviewSectionCount"), reviewSectionCount},
        {QStringLiteral("practicedReviewSectionCount"), practicedReviewSectionCount},
        {QStringLiteral("practicedReviewWordCount"), practicedReviewWordCount},
        {QStringLiteral("reviewWordCount"), reviewWordCount},
        {QStringLiteral("noteCount"), optionalCount(noteCount)},
        {QStringLiteral("cloudBackupCount"), optionalCount(cloudBackupCount)},
        {QStringLiteral("localBackupCount"), optionalCount(localBackupCount)},
        {QStringLiteral("historyProgress"), historyProgress()},
        {QStringLiteral("wrongWordsProgress"), wrongWordsProgress()},
        {QStringLiteral("reviewProgress"), reviewProgress()},
    };
}

// When today's summary is present it replaces both plain counts. Its pair holds completed first
// and target second, the reverse of the order of these two methods.
int ToolsOverviewRedesignFeatureDailySummary::targetSections() const {
    return todaySummary ? todaySummary->second : targetSectionCount;
}

int ToolsOverviewRedesignFeatureDailySummary::completedSections() const {
    return todaySummary ? todaySummary->first : completedSectionCount;
}

double ToolsOverviewRedesignFeatureDailySummary::progress() const {
    return targetSections() < 1 ? 0.0 : ratio(completedSections(), targetSections());
}

// An empty timer factory is replaced by the Qt one. The remote and review callbacks may stay
// empty, since load checks them before calling.
ToolsOverviewRedesignFeatureLearningDataLoader::ToolsOverviewRedesignFeatureLearningDataLoader(
    RemoteLoad remote, TimerFactory timers, ReviewStateLoad reviewState)
    : m_remote(std::move(remote)),
      m_timers(timers ? std::move(timers) : qtTimerFactory()),
      m_reviewState(std::move(reviewState)) {}

// Built on first use and kept for the whole process, so callers of the shared loader also share
// its cached record.
ToolsOverviewRedesignFeatureLearningDataLoader&
ToolsOverviewRedesignFeatureLearningDataLoader::shared() {
    static ToolsOverviewRedesignFeatureLearningDataLoader loader(
        [](LoginUser user) { return ToolsOverviewFeatureRemoteStatisticsLoader::shared().load(user); },
        qtTimerFactory(), []() -> QCoro::Task<ReviewPlanState> {
            // The service is a local of this coroutine, so the load must be awaited here; handing
            // its task on unawaited would destroy the service while the task could still need it.
            ReviewPlanService service(nullptr, systemClock());
            co_return co_await service.loadOnly(false);
        });
    return loader;
}

// Returns the total first and the practised count second. fromStoredData takes them the other way
// round, so swapping them by mistake would compile without complaint.
std::pair<qint64, qint64> ToolsOverviewRedesignFeatureLearningDataLoader::personalWordProgressFromRaw(
    const Json& personalCorpus) {
    qint64 total = 0;
    qint64 practiced = 0;
    if (!personalCorpus.is_array()) {
        return {0, 0};
    }
    for (const Json& chapter : personalCorpus) {
        if (!chapter.is_object()) {
            continue;
        }
        const Json* sections = nullptr;
        // Chapters may use any of three key spellings. The first one holding a non-null value
        // wins, even if that value is not a list, in which case the chapter adds nothing.
        for (const char* key : {"chapter_data", "chapterData", "chapters"}) {
            if (!member(chapter, key).is_null()) {
                sections = &member(chapter, key);
                break;
            }
        }
        if (!sections) {
            continue;
        }
        for (const Json& section : maps(*sections)) {
            const Json* words = &member(section, "words_data");
            if (!words->is_array()) {
                words = &member(section, "wordsData");
            }
            if (!words->is_array()) {
                // With neither spelling of the word list present, the declared size is counted,
                // practised in full or not at all by the flags. An empty list does not come here
                // and counts as zero words.
                const qint64 n = nonNegative(member(section, "words_number"));
                total += n;
                practiced += flag(section, "practice") || flag(section, "practiced") ? n : 0;
                continue;
            }
            for (const Json& word : maps(*words)) {
                if (!trimmedText(member(word, "word")).isEmpty()) {
                    ++total;
                    practiced += wordHasPractice(word) ? 1 : 0;
                }
            }
        }
    }
    return {total, practiced};
}

// Counts the wrong words itself, for which it copies the document into shared ownership; data that
// is not an object is counted as an empty one. Use the other overload when the count is already
// known, as countStored does.
ToolsOverviewRedesignFeatureLearningData ToolsOverviewRedesignFeatureLearningDataLoader::fromStoredData(
    qint64 practicedPersonalWords, qint64 personalWords,
    const std::optional<ReviewPlanState>& reviewState, const Json& data) {
    const auto shared = std::make_shared<const Json>(data.is_object() ? data : Json::object());
    return fromStoredData(practicedPersonalWords, personalWords, reviewState, data,
                          countAllWrongWordsFromStoredData(shared));
}

// Personal words are added to both the overall and the study totals. With 50 personal words, 20
// practised, and 200 study words, 80 practised, the study total is 250, practised 100 and
// remaining 150; 25 wrong words then give a ratio of 0.1. Out-of-range arguments are clamped
// first, so practised personal words cannot exceed the personal total.
ToolsOverviewRedesignFeatureLearningData ToolsOverviewRedesignFeatureLearningDataLoader::fromStoredData(
    qint64 practicedPersonalWords, qint64 personalWords,
    const std::optional<ReviewPlanState>& reviewState, const Json& data, qint64 wrongWordCount) {
    const ArticleProgress articles = articleProgress(data);
    const qint64 wrongWords = std::max<qint64>(0, wrongWordCount);
    const ReviewProgress review = reviewProgress(reviewState, data);
    const StudyProgress books = wordProgressOverBooks(data);
    const qint64 personal = std::max<qint64>(0, personalWords);
    const qint64 personalPracticed = std::clamp<qint64>(practicedPersonalWords, 0, personal);

    ToolsOverviewRedesignFeatureLearningData record;
    record.allWordCount = personal + books.allWords;
    record.allPracticedWordCount = personalPracticed + books.allPracticed;
    record.studyWordTotal = personal + books.studyWords;
    record.studyWordCount = record.studyWordTotal;
    record.practicedStudyWordCount = personalPracticed + books.studyPracticed;
    record.remainingStudyWordCount =
        std::max<qint64>(0, personal + books.studyWords - books.studyPracticed - personalPracticed);
    record.personalWordCount = personal;
    record.practicedArticleSectionCount = articles.practiced;
    record.articleSectionCount = articles.sections;
    // Without any article section the two counts stay empty, meaning unknown, instead of claiming
    // zero.
    if (articles.sections >= 1) {
        record.articleCount = articles.articleType;
        record.bookCount = articles.bookType;
    }
    record.wrongWordCount = wrongWords;
    record.wrongWordRatio = ratio(wrongWords, record.studyWordTotal);
    record.reviewSectionCount = review.sections;
    record.practicedReviewSectionCount = review.practicedSections;
    record.practicedReviewWordCount = review.practicedWords;
    record.reviewWordCount = review.words;
    return record;
}

// Remote values win field by field; a field the remote side leaves empty keeps the local count.
ToolsOverviewRedesignFeatureLearningData ToolsOverviewRedesignFeatureLearningDataLoader::applyRemote(
    const ToolsOverviewRedesignFeatureLearningData& data,
    const std::optional<ToolsOverviewFeatureRemoteStatistics>& remote) {
    if (!remote) {
        return data;
    }
    return data.copyWith(remote->articleCount, remote->bookCount, remote->noteCount,
                         remote->cloudBackupCount, remote->localBackupCount);
}

// Bounds how long the overview waits for remote counts. An exception from the wait or from the
// task becomes an empty result, which applyRemote answers with the local record.
QCoro::Task<std::optional<ToolsOverviewFeatureRemoteStatistics>>
ToolsOverviewRedesignFeatureLearningDataLoader::awaitRemote(
    QCoro::Task<std::optional<ToolsOverviewFeatureRemoteStatistics>> remote) {
    try {
        co_return co_await withTimeout(std::move(remote), std::chrono::milliseconds(kRemoteWaitMs),
                                       m_timers);
    } catch (...) {
        co_return std::nullopt;
    }
}

namespace {

// The stored data travels shared to the worker that counts it, with the wrong words the process
// cache already holds: walking a heavy learner's data, and copying it, took frames.
struct StoredCounting {
    std::shared_ptr<const Json> data;
    std::optional<ReviewPlanState> reviewState;
    std::optional<int> cachedWrongWords;
    qint64 nowSeconds = 0;
};

// Runs as the background task. It takes its input by value, so its shared pointer keeps the
// document alive for the whole count, and that pointer must not be null.
ToolsOverviewRedesignFeatureLearningData countStored(StoredCounting input) {
    using Loader = ToolsOverviewRedesignFeatureLearningDataLoader;
    const Json& data = *input.data;
    const auto [total, practiced] = Loader::personalWordProgressFromRaw(member(data, "personal_corpus"));
    // The test is for a present value, so a cached count of 0 is used as it is and does not
    // trigger the full collection.
    const qint64 wrongWords =
        input.cachedWrongWords
            ? *input.cachedWrongWords
            : collectAllWrongWordsSynchronously(input.data, input.nowSeconds).words.size();
    return Loader::fromStoredData(practiced, total, input.reviewState, data, wrongWords);
}

}  // namespace

// The order matters: the timestamp and revisions are taken before the document is read. If the
// data changes during the load, the cache entry carries the older marks and the next load counts
// again.
QCoro::Task<ToolsOverviewRedesignFeatureLearningData> ToolsOverviewRedesignFeatureLearningDataLoader::load(
    bool noLearner, std::optional<LoginUser> user) {
    if (noLearner) {
        co_return ToolsOverviewRedesignFeatureLearningData{};
    }
    QString timestamp;
    // A failed timestamp read leaves the text empty and the load goes on.
    try {
        timestamp = jsTrim((co_await PracticeDataStorage::readCorpusTimestamp()).value_or(QString()));
    } catch (...) {
    }
    const int replacement = PracticeDataRevisions::instance().replacementRevision();
    const int scope = PracticeDataAccountScope::revision();

    // Started at once and shared, so that a slow answer still fills the remote cache.
    const auto remote = SharedTask<std::optional<ToolsOverviewFeatureRemoteStatistics>>::start(
        [](RemoteLoad load, std::optional<LoginUser> learner)
            -> QCoro::Task<std::optional<ToolsOverviewFeatureRemoteStatistics>> {
            // The callback and the learner are parameters, not captures: a coroutine keeps its
            // parameters in its frame, while captures would die with the temporary lambda at its
            // first suspension.
            if (!learner || !load) {
                co_return std::nullopt;
            }
            try {
                co_return co_await load(*learner);
            } catch (...) {
                co_return std::nullopt;
            }
        }(m_remote, user));

    // All three marks must match. Remote counts are not part of the cached record, so they are
    // applied anew on a hit as well.
    if (m_cache && m_cache->timestamp == timestamp && m_cache->replacementRevision == replacement &&
        m_cache->scopeRevision == scope) {
        // Copied before the wait below, because another load may replace the cache entry while
        // this one is suspended.
        const ToolsOverviewRedesignFeatureLearningData cached = m_cache->data;
        co_return applyRemote(cached, co_await awaitRemote(remote.result()));
    }

    std::shared_ptr<const Json> data;
    try {
        if (std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
            stored && stored->is_object()) {
            data = std::move(stored);
        }
    } catch (...) {
    }
    // A failed read or a document that is not an object is counted as an empty one, since
    // countStored dereferences the pointer unchecked.
    if (!data) {
        data = std::make_shared<const Json>(Json::object());
    }
    std::optional<ReviewPlanState> reviewState;
    // Without a callback, or when it throws, the state stays empty and reviewProgress falls back
    // to the review corpus in the document.
    if (m_reviewState) {
        try {
            reviewState = co_await m_reviewState();
        } catch (...) {
        }
    }
    // Must be read before the document pointer is moved into the counting input.
    const QString storedTimestamp = trimmedText(member(*data, "timestamp"));
    // The pointer starts null and is filled afterwards. Braced initialisers run left to right, so
    // moving the document in as the first field would hand an emptied pointer to the wrong-word
    // lookup.
    StoredCounting counting{nullptr, std::move(reviewState), cachedWrongWordCount(data),
                            clockSecsSinceEpoch()};
    counting.data = std::move(data);
    QCoro::Task<ToolsOverviewRedesignFeatureLearningData> counted =
        runBackgroundTask(&countStored, std::move(counting));
    const ToolsOverviewRedesignFeatureLearningData record = co_await std::move(counted);
    ++m_computeCount;
    // Stored before the remote counts are applied, so a slow or failed answer leaves no trace in
    // the cache. The document's own timestamp stands in when the separate read gave none.
    m_cache = CacheEntry{record, timestamp.isEmpty() ? storedTimestamp : timestamp, replacement,
                         scope};
    co_return applyRemote(record, co_await awaitRemote(remote.result()));
}

}  // namespace corvanta
