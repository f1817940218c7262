/*
 * Loads the chapters of the plan page's detail book, presents them to QML as a state string and
 * nested variant lists, and offers an index update in the background. start() makes the first
 * load; after that a new book, a new plan revision or a return from a pushed page reloads. Work
 * runs in detached coroutines, which hold a guarded pointer and compare a counter after
 * suspending: m_generation moves with each reload, m_bookGeneration with each book. The index
 * check waits on the latch of the load that is newest when the check begins.
 */
#include "pages/learning_plan/book_detail/book_detail_page_model.h"

#include <QPointer>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/corpus_word_count.h"
#include "services/utils/user_facing_error_message.h"
#include "pages/learning_plan/book_detail/book_detail_sections.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/dictation/corpus_book_index_update_dialog_state.h"
#include "services/utils/detached_task.h"
#include "widgets/after_next_frame.h"

namespace corvanta {

// reload() itself emits changed, so followPlanRevision() is re-entered from its own reloads; it
// must record the new id or revision before calling reload().
BookDetailPageModel::BookDetailPageModel(QObject* parent) : LearningPlanPageModel(parent) {
    connect(this, &LearningPlanPageModel::changed, this, &BookDetailPageModel::followPlanRevision);
}

// Guarded pointers to this object are still set while this body runs, since QObject clears them
// later. The moved counters are what turn away a coroutine that resumes during the teardown.
BookDetailPageModel::~BookDetailPageModel() {
    ++m_generation;
    ++m_bookGeneration;
    appRouteObserver().unsubscribe(this);
    for (const auto& loader : {m_loader.get(), m_checkLoader.get()}) {
        if (loader) {
            loader->dispose();
        }
    }
}

void BookDetailPageModel::setRouteName(const QString& name) {
    if (name == m_routeName) {
        return;
    }
    m_routeName = name;
    const AppObservedRoute route{AppObservedRoute::Kind::page, name};
    // At most one route is subscribed at a time: the old one is dropped first, and an empty name
    // leaves none.
    if (m_subscribedRoute != route) {
        appRouteObserver().unsubscribe(this);
        m_subscribedRoute.reset();
        if (!name.isEmpty()) {
            appRouteObserver().subscribe(this, route);
            m_subscribedRoute = route;
        }
    }
    Q_EMIT routeNameChanged();
}

void BookDetailPageModel::setView(QQuickItem* view) {
    if (view == m_view) {
        return;
    }
    m_view = view;
    Q_EMIT viewChanged();
}

void BookDetailPageModel::didPopNext() {
    // Back from a page pushed above: the sections' practice figures may have moved. Dialogs and
    // sheets (the index prompt among them) leave the figures alone.
    const auto& route = appRouteObserver().transitionRoute();
    if ((route && route->isDialogOrSheet()) || m_state == QLatin1String("idle")) {
        return;
    }
    reload();
}

// Revisions of two plans are not comparable, so the new plan's current number counts as seen and
// the replacement alone does not look like a data change. Without a plan the number is 0.
void BookDetailPageModel::pageControllerReplaced() {
    m_seenRevision = plan() ? plan()->planDataRevision() : 0;
}

void BookDetailPageModel::followPlanRevision() {
    const QString id = page() && page()->detailBook() ? page()->detailBook()->id : QString();
    if (id != m_bookId) {
        // Another book: a new loader, and the load starts again once the page asks.
        m_bookId = id;
        // Makes a scheduled or running check for the previous book stale, while the cleared flag
        // below lets the new book have its own check.
        ++m_bookGeneration;
        m_indexCheckScheduled = false;
        for (const auto& loader : {m_loader.get(), m_checkLoader.get()}) {
            if (loader) {
                loader->dispose();
            }
        }
        m_loader.reset();
        m_checkLoader.reset();
        // The header and chapter list stay empty until the new book's load delivers, instead of
        // showing the previous book's.
        m_groups.clear();
        if (m_state != QLatin1String("idle")) {
            reload();
            scheduleIndexCheck();
        }
        return;
    }
    if (plan() && plan()->planDataRevision() != m_seenRevision) {
        // Stored before reload(), whose changed signal leads straight back here; with the old
        // number still in place the calls would recurse without end. While idle the number is only
        // recorded, because the first load is left to start().
        m_seenRevision = plan()->planDataRevision();
        if (m_state != QLatin1String("idle")) {
            reload();
        }
    }
}

// Only the idle state loads here, so calling this again after "failed" does not retry; reload()
// does. The index check is limited to one per book by its own flag.
void BookDetailPageModel::start() {
    if (m_state == QLatin1String("idle")) {
        reload();
    }
    scheduleIndexCheck();
}

// Without a page or detail book nothing changes, so an idle model stays idle and start() can be
// called again later.
void BookDetailPageModel::reload() {
    if (!page() || !page()->detailBook()) {
        return;
    }
    m_bookId = page()->detailBook()->id;
    if (!m_loader) {
        m_loader = std::make_unique<DictationCorpusLoader>();
    }
    // Set before the load starts: a QCoro task runs at once up to its first suspension, so a load
    // that never suspends has already written its final state by the time changed is emitted.
    m_state = QStringLiteral("loading");
    // Each load gets its own latch, so an older load that ends late does not open the one
    // belonging to the newest.
    m_loadSettled = CompletionLatch();
    startDetached(runLoad(++m_generation, m_loadSettled));
    Q_EMIT changed();
}

void BookDetailPageModel::scheduleIndexCheck() {
    if (m_indexCheckScheduled || m_state == QLatin1String("idle")) {
        return;
    }
    m_indexCheckScheduled = true;
    const quint64 book = m_bookGeneration;
    QPointer<BookDetailPageModel> self(this);
    afterNextFrame(this, m_view ? m_view->window() : nullptr, [self, book] {
        if (self && book == self->m_bookGeneration && self->m_view) {
            startDetached(self->runIndexCheck(book));
        }
    });
}

namespace {

// The arguments live in this coroutine's frame, so the fetch does not depend on the closure that
// started it. A plan that is gone yields an empty array.
QCoro::Task<Json> refetchBookIndex(QPointer<LearningPlanController> plan, QString id,
                                   QString kind, QString language) {
    if (!plan) {
        co_return Json::array();
    }
    co_return co_await plan->loadOnlineBookIndex(std::move(id), std::move(kind),
                                                 std::move(language), true);
}

}  // namespace

// The model owns the checker and drops it when the book changes, so a confirmation that comes too
// late finds it null and applies nothing. The reload afterwards happens only if the same book is
// still shown.
QCoro::Task<void> BookDetailPageModel::applyIndexUpdate(QPointer<BookDetailPageModel> self,
                                                        QPointer<DictationCorpusLoader> checker,
                                                        quint64 book,
                                                        DictationOnlineCorpusIndexUpdate update) {
    if (!checker) {
        co_return;
    }
    QCoro::Task<void> applying = checker->applyOnlineCorpusIndexUpdate(std::move(update));
    co_await std::move(applying);
    if (self && book == self->m_bookGeneration && self->m_view) {
        self->reload();
    }
}

QCoro::Task<> BookDetailPageModel::runIndexCheck(quint64 book) {
    QPointer<BookDetailPageModel> self(this);
    // A copy, because reload() replaces the member while this coroutine may still be waiting.
    const CompletionLatch settled = m_loadSettled;
    QCoro::Task<bool> waiting = settled.wait();
    co_await std::move(waiting);
    // Evaluated afresh after each suspension, since the model, its view or the detail book may
    // have gone in the meantime.
    const auto shown = [&self, book] {
        return self && book == self->m_bookGeneration && self->m_view &&
               self->page() && self->page()->detailBook();
    };
    if (!shown()) {
        co_return;
    }
    // The check never reports: a failed check or prompt is dropped.
    try {
        // Copied, because the page may move to another book while the check is suspended.
        const PlanBook detail = *self->page()->detailBook();
        QPointer<LearningPlanController> plan = self->plan();
        OnlineBookIndexLoader source;
        if (plan) {
            // The cached index would always match: fetch it again.
            source = [plan, detail](QString id) {
                return refetchBookIndex(plan, id, detail.kind, detail.language);
            };
        }
        if (self->m_checkLoader) {
            self->m_checkLoader->dispose();
        }
        self->m_checkLoader = std::make_unique<DictationCorpusLoader>(std::move(source));
        QPointer<DictationCorpusLoader> checker = self->m_checkLoader.get();
        QCoro::Task<std::optional<DictationOnlineCorpusIndexUpdate>> checking =
            checker->checkOnlineCorpusIndex(detail.id);
        std::optional<DictationOnlineCorpusIndexUpdate> update = co_await std::move(checking);
        if (!update || !shown() || !checker) {
            co_return;
        }
        // The closure takes its own copy of the update here, before the prompt call below moves
        // the original away.
        CorpusBookIndexConfirmAction apply = [self, checker, book, update = *update] {
            return applyIndexUpdate(self, checker, book, update);
        };
        QCoro::Task<> prompting =
            CorpusBookIndexUpdatePrompt::show(self->m_view, std::move(apply), std::move(*update));
        co_await std::move(prompting);
    } catch (...) {
    }
}

// reload() has just checked that a detail book exists, and the task starts running inside that
// call, so the dereference below holds. The book is copied because later steps run after
// suspensions.
QCoro::Task<> BookDetailPageModel::runLoad(quint64 generation, CompletionLatch settled) {
    QPointer<BookDetailPageModel> self(this);
    const PlanBook book = *page()->detailBook();
    LearningPlanBookDetailSources sources = LearningPlanBookDetailSources::over(
        book, m_loader.get(), plan(), [self] { return !self; });
    QString error;
    // Stays unset when the load throws, which keeps a failure apart from a load that found no
    // chapters: unset gives "failed", an empty list "empty".
    std::optional<QList<DictationCorpusGroup>> groups;
    try {
        QCoro::Task<QList<DictationCorpusGroup>> load =
            learningPlanBookDetailLoadGroups(book, std::move(sources));
        groups = co_await std::move(load);
    } catch (const std::exception& failure) {
        error = UserFacingErrorMessage::from(failure);
    } catch (...) {
    }
    // Opened before the staleness test, so that a waiting index check is released even if this
    // result is discarded.
    settled.open();
    // With reloads 4 and 5 both running, load 4 sees m_generation at 5 and drops its result,
    // whichever ends first.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (!groups) {
        self->m_state = QStringLiteral("failed");
        // An exception not derived from std::exception leaves no text, so the general message is
        // used. m_groups keeps what it held before.
        self->m_errorText = error.isEmpty() ? UiI18n::tr(QStringLiteral("client.list.load.failed"))
                                            : error;
    } else {
        self->m_groups = *groups;
        self->m_state = groups->isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    }
    Q_EMIT self->changed();
}

// Prefers the group named after the book and otherwise falls back to the first. The pointer goes
// into m_groups, so it must not be kept across a reload.
const DictationCorpusGroup* BookDetailPageModel::shownGroup() const {
    for (const DictationCorpusGroup& group : m_groups) {
        if (group.corpusName == m_bookId) {
            return &group;
        }
    }
    return m_groups.isEmpty() ? nullptr : &m_groups.first();
}

QString BookDetailPageModel::headerText() const {
    const DictationCorpusGroup* group = shownGroup();
    if (!group) {
        return {};
    }
    qint64 words = 0;
    for (const DictationChapterEntry& chapter : group->chapters) {
        words += corpusChapterWordCount(group->corpusName, chapter.chapter);
    }
    return UiI18n::countsLine(localizedSpecialCorpusLabel(group->corpusName, group->label()),
                              {{QStringLiteral("common.value.chapters"), group->chapters.size()},
                               {QStringLiteral("common.value.words"), words}});
}

QVariantList BookDetailPageModel::chapters() const {
    QVariantList result;
    const DictationCorpusGroup* group = shownGroup();
    if (!group) {
        return result;
    }
    for (int i = 0; i < group->chapters.size(); ++i) {
        const DictationChapterEntry& chapter = group->chapters[i];
        QVariantList sections;
        for (int j = 0; j < chapter.tests.size(); ++j) {
            const TestData& test = chapter.tests[j].test;
            const double rate = test.displayCorrectRate();
            const QString time = test.recordTime.trimmed();
            // The indexes are list positions, which openSection() takes back, not the entries' own
            // chapterIndex and testIndex. A rate of 0 without practice leaves the accuracy blank,
            // while 0 with practice is shown as 0. With 12 of 30 words practiced, counts reads
            // "12/30".
            sections << QVariantMap{
                {"sectionIndex", j},
                {"name", test.name},
                {"accuracy", rate > 0 || test.practice
                                 ? UiI18n::tr(QStringLiteral("common.correct.rate.value"),
                                              {learningPlanBookDetailAccuracyText(rate)})
                                 : QString()},
                {"recordTime", time.isEmpty() || time == QLatin1String("0") ? QString() : time},
                {"counts", QString::number(test.practicedCount()) + QLatin1Char('/') +
                               QString::number(test.totalWordCount())}};
        }
        result << QVariantMap{{"index", i}, {"name", chapter.chapter.chapterName},
                              {"sections", sections}};
    }
    return result;
}

// The positions come from QML and may belong to a list that has since been reloaded, so both are
// range-checked before use.
void BookDetailPageModel::openSection(int chapterIndex, int sectionIndex, QObject* context) {
    const DictationCorpusGroup* group = shownGroup();
    if (!group || !page() || chapterIndex < 0 || chapterIndex >= group->chapters.size()) {
        return;
    }
    const DictationChapterEntry& chapter = group->chapters[chapterIndex];
    if (sectionIndex < 0 || sectionIndex >= chapter.tests.size()) {
        return;
    }
    // Positions are translated here into the entries' own indexes. The selection carries m_bookId
    // even when shownGroup() fell back to a group of another name.
    const DictationSelection selection = DictationSelection::create(
        m_bookId, localizedSpecialCorpusLabel(group->corpusName, group->label()), group->isArticle,
        chapter.chapterIndex, chapter.tests[sectionIndex].testIndex, chapter.chapter,
        chapter.tests[sectionIndex].test);
    startDetached(page()->startSelectedDictation(context, selection));
}

}  // namespace corvanta
