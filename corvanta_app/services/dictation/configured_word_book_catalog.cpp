/*
 * Builds the tree of books, chapters and sections from the learner's stored practice data and
 * picks single sections out of it. loadCatalog() takes the memo keys, lists the configured books,
 * has them read on a worker and then replaces the process-wide memo, which all
 * ConfiguredWordBookCatalog objects share. When nothing is configured, the loader's own catalogue
 * is relabelled and kept instead. loadSelection() goes through loadCatalog(), so it sees the same
 * tree as the screens. The memo and the running build carry no lock and are to be touched from the
 * UI thread.
 */
#include "services/dictation/configured_word_book_catalog.h"

#include <QSet>

#include "l10n/special_corpus_localization.h"
#include "models/corpus_localized_metadata.h"
#include "models/json_value_utils.h"
#include "models/scoped_record_display_locale.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/corpus_metadata_localization.h"
#include "services/dictation/dictation_corpus_loader_internal.h"
#include "services/practice_data/practice_data_account_scope.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/shared_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// What the kept catalogue was built from. A difference in any one field makes loadCatalog() build
// again.
struct MemoKeys {
    QString timestamp;
    int replacementRevision = -1;
    int scopeRevision = -1;
    QString locale;

    bool operator==(const MemoKeys&) const = default;
};

// A build on the worker that the callers of the same data share: each build holds a heavy
// learner's every word, and the screens that open together ask at once.
struct CatalogueBuild {
    std::shared_ptr<const Json> data;
    QList<ConfiguredWordBookCatalog::ConfiguredCorpus> entries;
    QString locale;
    SharedTask<DictationCorpusCatalogList> task;

    // The data is compared by pointer, which costs nothing: callers handed the same stored object
    // share a build, while an equal copy starts another. A default-constructed build has no valid
    // task and so serves nobody.
    bool serves(const CatalogueBuild& other) const {
        return task.isValid() && data == other.data && entries == other.entries &&
               locale == other.locale;
    }
};

// `catalogue` is null until a first load has ended, so it is tested before the keys are compared.
struct Memo {
    DictationCorpusCatalogList catalogue;
    MemoKeys keys;
    CatalogueBuild building;
};

Memo& memo() {
    static Memo state;
    return state;
}

// An absent timestamp becomes an empty one, which loadCatalog() later replaces with the timestamp
// found inside the data.
QCoro::Task<MemoKeys> currentKeys() {
    const std::optional<QString> timestamp = co_await PracticeDataStorage::readCorpusTimestamp();
    co_return MemoKeys{timestamp ? jsTrim(*timestamp) : QString(),
                       PracticeDataStorage::revisions().replacementRevision(),
                       PracticeDataAccountScope::revision(), corpusDisplayLocale()};
}

std::optional<DictationCorpusCatalog> configuredBook(
    const Json& data, const ConfiguredWordBookCatalog::ConfiguredCorpus& entry) {
    const Json* value = jsonFind(data, entry.corpusName.toStdString());
    // Chapters stored as JSON text are not read here, unlike the loader's groups.
    if (value == nullptr || !value->is_array()) {
        return std::nullopt;
    }
    DictationCorpusCatalog book;
    book.corpusName = entry.corpusName;
    book.corpusLabel = entry.label;
    book.isArticle = entry.isArticle;
    int chapterIndex = 0;
    for (const Json& element : *value) {
        // Skipped elements are counted too, so the index stays the chapter's position in the
        // stored array. With a number, an empty chapter and a good chapter stored in that order,
        // the book gets one chapter, with index 2.
        const int index = chapterIndex++;
        if (!element.is_object()) {
            continue;
        }
        ChapterData chapter;
        // A chapter that cannot be parsed costs only itself; the rest of the book is still listed.
        try {
            chapter = ChapterData::fromJson(element);
        } catch (...) {
            continue;
        }
        if (chapter.chapterData.isEmpty()) {
            continue;
        }
        DictationChapterCatalog catalogue{index, chapter, {}};
        for (int j = 0; j < chapter.chapterData.size(); ++j) {
            const TestData& test = chapter.chapterData[j];
            catalogue.sections.append({j, test});
            // One article-like section turns the whole book into an article book, even when its
            // configured row did not say so. A row that did say so is not turned back.
            book.isArticle = book.isArticle || corpus_loader::testLooksLikeArticle(test);
        }
        book.chapters.append(std::move(catalogue));
    }
    if (book.chapters.isEmpty()) {
        return std::nullopt;
    }
    return book;
}

struct ConfiguredBooksRequest {
    std::shared_ptr<const Json> data;
    QList<ConfiguredWordBookCatalog::ConfiguredCorpus> entries;
    QString locale;
};

// Runs on the worker. The locale travels in the request because it was read on the calling side,
// and it applies here until the function returns, while the chapters are parsed. The request also
// owns a share of the data, which keeps the JSON alive for the length of the build.
DictationCorpusCatalogList configuredBooksWork(ConfiguredBooksRequest request) {
    const ScopedRecordDisplayLocale locale(std::move(request.locale));
    QList<DictationCorpusCatalog> catalogue;
    for (const ConfiguredWordBookCatalog::ConfiguredCorpus& entry : request.entries) {
        if (std::optional<DictationCorpusCatalog> book = configuredBook(*request.data, entry)) {
            catalogue.append(std::move(*book));
        }
    }
    // Whichever holder goes last, on the UI thread, frees it on the pool.
    return makeSharedReleasedOffUiThread(std::move(catalogue));
}

// Reading a heavy learner's books into sections takes seconds: off the UI thread, once for
// every caller that asks while it runs.
QCoro::Task<DictationCorpusCatalogList> configuredBooks(
    std::shared_ptr<const Json> data, QList<ConfiguredWordBookCatalog::ConfiguredCorpus> entries) {
    CatalogueBuild wanted{std::move(data), std::move(entries), recordDisplayLocale(), {}};
    // A request for other data, entries or locale takes over the slot. Callers already waiting for
    // the earlier build hold their own copy of its task and still get its result.
    if (!memo().building.serves(wanted)) {
        wanted.task = SharedTask<DictationCorpusCatalogList>::start(runBackgroundTask(
            &configuredBooksWork,
            ConfiguredBooksRequest{wanted.data, wanted.entries, wanted.locale}));
        memo().building = std::move(wanted);
    }
    const SharedTask<DictationCorpusCatalogList> building = memo().building.task;
    QCoro::Task<DictationCorpusCatalogList> waiting = building.result();
    DictationCorpusCatalogList catalogue = co_await std::move(waiting);
    // The slot may have gone to a newer build during the wait, and that one has to stay for its
    // own callers.
    if (memo().building.task.isSameAs(building)) {
        // Done: the data it read is let go with it.
        memo().building = {};
    }
    co_return catalogue;
}

}  // namespace

QCoro::Task<DictationCorpusCatalogList> ConfiguredWordBookCatalog::loadCatalog() {
    // The keys are taken before the data is read. If the data is replaced during the reads below,
    // the memo is stamped with the older revision, so the next call misses it and builds again.
    const MemoKeys keys = co_await currentKeys();
    if (memo().catalogue && memo().keys == keys) {
        // A copy: QCoro moves from a returned lvalue, which would empty the memo.
        DictationCorpusCatalogList kept = memo().catalogue;
        co_return kept;
    }
    // Comes before the read of the data, so that anything it puts into the store is part of what
    // is read next.
    co_await m_loader.recoverMissingConfiguredCorpora();
    const std::shared_ptr<const Json> stored = co_await PracticeDataStorage::readCorpusData();
    // The store's revision is read where it is: a copy of a heavy learner's data costs more
    // than the catalogue built from it.
    const Json empty = Json::object();
    const Json& data = stored ? *stored : empty;
    const QHash<QString, QString> labels = co_await readLocalizedCorpusLabelsFromCache();
    const QList<ConfiguredCorpus> entries = configuredCorpusInfo(data, labels);

    MemoKeys stamped = keys;
    // Without a separately stored timestamp, the one inside the data becomes the key. The check at
    // the top, made with the empty timestamp, then misses, and the check below can still find the
    // memo once the data has been read.
    if (stamped.timestamp.isEmpty()) {
        stamped.timestamp = jsTrim(jsonString(jsonValueAt(data, "timestamp")));
    }
    // A caller that asked together with one whose read ended meanwhile takes that read.
    if (memo().catalogue && memo().keys == stamped) {
        DictationCorpusCatalogList kept = memo().catalogue;
        co_return kept;
    }
    DictationCorpusCatalogList catalogue;
    // No configured row at all: the tree comes from the loader, whose books have not seen the
    // cached labels yet. Configured entries already carry theirs.
    if (entries.isEmpty()) {
        catalogue = std::make_shared<const QList<DictationCorpusCatalog>>(
            applyCachedLabels(co_await m_loader.loadCatalog(false), labels));
    } else if (stored) {
        QCoro::Task<DictationCorpusCatalogList> building = configuredBooks(stored, entries);
        catalogue = co_await std::move(building);
    } else {
        catalogue = std::make_shared<const QList<DictationCorpusCatalog>>();
    }
    // There is no suspension between these two assignments, so no caller can meet the new
    // catalogue under the old keys.
    memo().catalogue = std::move(catalogue);
    memo().keys = stamped;
    DictationCorpusCatalogList kept = memo().catalogue;
    co_return kept;
}

// Matches chapters and sections by their stored indexes, not by list position, because skipped
// chapters leave gaps in the tree. The first book with the name decides, and so does its first
// chapter with the index; a miss at any level gives nothing.
QCoro::Task<std::optional<DictationSelection>> ConfiguredWordBookCatalog::loadSelection(
    QString corpusName, int chapterIndex, int testIndex) {
    // This share keeps the tree alive under the references below, even if another load replaces
    // the memo while the loader is awaited.
    const DictationCorpusCatalogList catalogue = co_await loadCatalog();
    for (const DictationCorpusCatalog& book : *catalogue) {
        if (book.corpusName != corpusName) {
            continue;
        }
        for (const DictationChapterCatalog& chapter : book.chapters) {
            if (chapter.chapterIndex != chapterIndex) {
                continue;
            }
            for (const DictationSectionCatalog& section : chapter.sections) {
                if (section.testIndex != testIndex) {
                    continue;
                }
                // A section without words in the tree is fetched through the loader. The personal
                // corpus is exempt: its empty section is returned as it is.
                if (section.test.wordsData.isEmpty() &&
                    corpusName != QLatin1String(corpus_loader::kPersonalCorpus)) {
                    co_return co_await m_loader.loadSelection(corpusName, chapterIndex, testIndex);
                }
                co_return DictationSelection::create(book.corpusName, book.label(), book.isArticle,
                                                     chapterIndex, testIndex, chapter.chapter,
                                                     section.test);
            }
            co_return std::nullopt;
        }
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

// Merges both lists into one entry per name, in stored order, with the first row of a name
// winning. With A and B in corpus_info and B and C in article_corpus_info, the result is A, B, C,
// where B and C are articles.
QList<ConfiguredWordBookCatalog::ConfiguredCorpus> ConfiguredWordBookCatalog::configuredCorpusInfo(
    const Json& data, const QHash<QString, QString>& cachedLabels) {
    const Json& corpusInfo = jsonValueAt(data, "corpus_info");
    const Json& articleInfo = jsonValueAt(data, "article_corpus_info");
    // Collected before any entry is made, so that a book met first in corpus_info is still marked
    // as an article when the other list names it as well.
    QSet<QString> articleNames;
    if (articleInfo.is_array()) {
        for (const Json& row : articleInfo) {
            const QString name = row.is_object() ? jsTrim(jsonString(jsonValueAt(row, "corpus_name")))
                                                 : QString();
            if (!name.isEmpty()) {
                articleNames.insert(name);
            }
        }
    }
    const QString locale = corpusDisplayLocale();
    QList<ConfiguredCorpus> entries;
    QSet<QString> taken;
    const auto addRows = [&](const Json& rows, bool fromArticleList) {
        if (!rows.is_array()) {
            return;
        }
        for (const Json& row : rows) {
            if (!row.is_object()) {
                continue;
            }
            const QString name = jsTrim(jsonString(jsonValueAt(row, "corpus_name")));
            if (name.isEmpty() || taken.contains(name)) {
                continue;
            }
            taken.insert(name);
            const Json& rawLabel = jsonValueAt(row, "corpus_label");
            const QString rowLabel = rawLabel.is_null() ? QString() : jsTrim(jsonString(rawLabel));
            const CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(row);
            const QString fallback =
                jsIsBlank(metadata.plainCorpusLabel) ? rowLabel : metadata.plainCorpusLabel;
            const QString localized = metadata.corpusLabelFor(locale, fallback);
            const QString cached = jsTrim(cachedLabels.value(name));
            // The cached label wins over the row's localised one, and the bare name is the last
            // resort, so an entry's label is not empty.
            const QString label =
                !cached.isEmpty() ? cached : (!localized.isEmpty() ? localized : name);
            // The row's type is compared exactly here, unlike the loader's reading of it.
            const QString type = jsonString(jsonValueAt(row, "type"));
            const bool isArticle = fromArticleList || articleNames.contains(name) ||
                                   type == QLatin1String("article") ||
                                   type == QLatin1String("book");
            entries.append({name, label, isArticle});
        }
    };
    addRows(corpusInfo, false);
    addRows(articleInfo, true);
    return entries;
}

// With no cached labels the catalogue comes back untouched. Otherwise a book missing from the
// cache still has its label passed through the special-corpus localisation.
QList<DictationCorpusCatalog> ConfiguredWordBookCatalog::applyCachedLabels(
    const QList<DictationCorpusCatalog>& catalogue, const QHash<QString, QString>& cachedLabels) {
    if (cachedLabels.isEmpty()) {
        return catalogue;
    }
    // The copy detaches on the first write, so the caller's list keeps its labels.
    QList<DictationCorpusCatalog> relabelled = catalogue;
    for (DictationCorpusCatalog& book : relabelled) {
        const auto cached = cachedLabels.constFind(book.corpusName);
        book.corpusLabel = cached != cachedLabels.constEnd()
                               ? cached.value()
                               : localizedSpecialCorpusLabel(book.corpusName, book.corpusLabel);
    }
    return relabelled;
}

QCoro::Task<DictationCorpusCatalogList> loadCatalogOf(
    std::shared_ptr<ConfiguredWordBookCatalog> catalog) {
    co_return co_await catalog->loadCatalog();
}

QCoro::Task<std::optional<DictationSelection>> loadSelectionOf(
    std::shared_ptr<ConfiguredWordBookCatalog> catalog, QString corpusName, int chapterIndex,
    int testIndex) {
    co_return co_await catalog->loadSelection(std::move(corpusName), chapterIndex, testIndex);
}

}  // namespace corvanta
