/*
 * Finds the chapters of a plan book by trying several sources in turn, and formats accuracy
 * figures. over() wraps the corpus loader and the plan in closures, and
 * learningPlanBookDetailLoadGroups() calls them in a fixed order: stored group, cached index rows,
 * fetched index, then all groups filtered by book. The first one that yields something usable ends
 * the search. The closures hold guarded pointers and give an empty result once their object is
 * gone.
 */
#include "pages/learning_plan/book_detail/book_detail_sections.h"

#include <QPointer>

#include <cmath>

#include "l10n/special_corpus_localization.h"
#include "pages/learning_plan/learning_plan_online_book_sections_loader.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/dictation/dictation_corpus_loader.h"

namespace corvanta {

// Drops needless decimals: 87.0 gives "87", 87.5 gives "87.5" and 66.666 gives "66.67". NaN and
// infinity become "0" before the integer conversion, which is undefined for them.
QString learningPlanBookDetailAccuracyText(double rate) {
    if (!std::isfinite(rate)) {
        return QStringLiteral("0");
    }
    if (rate == std::round(rate)) {
        return QString::number(qint64(rate));
    }
    QString text = QString::number(rate, 'f', 2);
    // A rate that is not whole can still round to a whole number: 99.999 becomes "100.00" and then
    // "100". Otherwise at most one trailing zero is left to cut.
    if (text.endsWith(QLatin1String(".00"))) {
        text.chop(3);
    } else if (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
}

LearningPlanBookDetailSources LearningPlanBookDetailSources::over(const PlanBook& book,
                                                                 DictationCorpusLoader* loader,
                                                                 LearningPlanController* plan,
                                                                 std::function<bool()> removed) {
    QPointer<DictationCorpusLoader> loaderRef(loader);
    QPointer<LearningPlanController> planRef(plan);
    LearningPlanBookDetailSources sources;
    // The article flag follows the plan's explicit article mode ("article" or "book"), as the
    // plan's own dictation entries do; the eight-kind rule stays for filtering and placement.
    const bool article = learningPlanExplicitArticleMode(book.kind).value_or(false);
    const QString label = localizedSpecialCorpusLabel(book.id, book.title());
    sources.storedGroup = [loaderRef, id = book.id, article,
                           label]() -> QCoro::Task<std::optional<DictationCorpusGroup>> {
        if (!loaderRef) {
            co_return std::nullopt;
        }
        co_return co_await loaderRef->loadSingleBookGroup(id, article, label);
    };
    sources.cachedIndexRows = [planRef, id = book.id]() -> std::optional<Json> {
        if (!planRef) {
            return std::nullopt;
        }
        const auto rows = planRef->bookIndexRows().constFind(id);
        if (rows == planRef->bookIndexRows().constEnd()) {
            return std::nullopt;
        }
        return *rows;
    };
    sources.removed = std::move(removed);
    // Without a plan fetchIndex stays empty and the search skips that step; a plan destroyed later
    // gives an empty array instead.
    if (plan != nullptr) {
        sources.fetchIndex = [planRef, book]() -> QCoro::Task<Json> {
            if (!planRef) {
                co_return Json::array();
            }
            co_return co_await planRef->loadOnlineBookIndex(book.id, book.kind, book.language);
        };
    }
    sources.allGroups = [loaderRef]() -> QCoro::Task<QList<DictationCorpusGroup>> {
        if (!loaderRef) {
            co_return QList<DictationCorpusGroup>();
        }
        const DictationCorpusGroups groups = co_await loaderRef->loadGroups(false);
        co_return groups ? QList<DictationCorpusGroup>(*groups) : QList<DictationCorpusGroup>();
    };
    return sources;
}

// Both parameters are taken by value on purpose: the source closures are coroutines that read
// their captures from the closure object, so sources must live in this frame until their tasks
// end.
QCoro::Task<QList<DictationCorpusGroup>> learningPlanBookDetailLoadGroups(
    PlanBook book, LearningPlanBookDetailSources sources) {
    if (sources.storedGroup) {
        QCoro::Task<std::optional<DictationCorpusGroup>> stored = sources.storedGroup();
        std::optional<DictationCorpusGroup> group = co_await std::move(stored);
        // A stored group without chapters counts as missing, and the search goes on.
        if (group && !group->chapters.isEmpty()) {
            co_return QList<DictationCorpusGroup>{*group};
        }
    }
    if (sources.cachedIndexRows) {
        const std::optional<Json> rows = sources.cachedIndexRows();
        if (rows && rows->is_array() && !rows->empty()) {
            QList<DictationCorpusGroup> groups =
                LearningPlanOnlineBookSectionsLoader::groupsFromIndexRows(book, *rows);
            if (!groups.isEmpty()) {
                co_return groups;
            }
        }
    }
    // The owner may have gone while the stored group was loading; stopping here spares the index
    // fetch and the full group load.
    if (sources.removed && sources.removed()) {
        co_return QList<DictationCorpusGroup>();
    }
    if (sources.fetchIndex) {
        // An exception here leaves the whole function, so the groups below are not tried and the
        // caller receives the failure.
        QCoro::Task<Json> fetch = sources.fetchIndex();
        const Json rows = co_await std::move(fetch);
        QList<DictationCorpusGroup> groups =
            LearningPlanOnlineBookSectionsLoader::groupsFromIndexRows(book, rows);
        if (!groups.isEmpty()) {
            co_return groups;
        }
    }
    QList<DictationCorpusGroup> result;
    if (sources.allGroups) {
        QCoro::Task<QList<DictationCorpusGroup>> all = sources.allGroups();
        const QList<DictationCorpusGroup> groups = co_await std::move(all);
        for (const DictationCorpusGroup& group : groups) {
            // Only groups of this book are kept, so the result can be empty even when other books
            // were loaded.
            if (group.corpusName == book.id) {
                result << group;
            }
        }
    }
    co_return result;
}

}  // namespace corvanta
