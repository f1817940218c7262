#include "pages/learning_plan/book_detail/book_detail_page_model.h"

#include <QPointer>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "services/utils/user_facing_error_message.h"
#include "pages/learning_plan/book_detail/book_detail_sections.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/utils/detached_task.h"

namespace corvanta {

BookDetailPageModel::BookDetailPageModel(QObject* parent) : LearningPlanPageModel(parent) {
    connect(this, &LearningPlanPageModel::changed, this, &BookDetailPageModel::followPlanRevision);
}

BookDetailPageModel::~BookDetailPageModel() {
    ++m_generation;
    if (m_loader) {
        m_loader->dispose();
    }
}

void BookDetailPageModel::pageControllerReplaced() {
    m_seenRevision = plan() ? plan()->planDataRevision() : 0;
}

void BookDetailPageModel::followPlanRevision() {
    const QString id = page() && page()->detailBook() ? page()->detailBook()->id : QString();
    if (id != m_bookId) {
        // Another book: a new loader, and the load starts again once the page asks.
        m_bookId = id;
        if (m_loader) {
            m_loader->dispose();
        }
        m_loader.reset();
        m_groups.clear();
        if (m_state != QLatin1String("idle")) {
            reload();
        }
        return;
    }
    if (plan() && plan()->planDataRevision() != m_seenRevision) {
        m_seenRevision = plan()->planDataRevision();
        if (m_state != QLatin1String("idle")) {
            reload();
        }
    }
}

void BookDetailPageModel::start() {
    if (m_state == QLatin1String("idle")) {
        reload();
    }
}

void BookDetailPageModel::reload() {
    if (!page() || !page()->detailBook()) {
        return;
    }
    m_bookId = page()->detailBook()->id;
    if (!m_loader) {
        m_loader = std::make_unique<DictationCorpusLoader>();
    }
    m_state = QStringLiteral("loading");
    startDetached(runLoad(++m_generation));
    Q_EMIT changed();
}

QCoro::Task<> BookDetailPageModel::runLoad(quint64 generation) {
    QPointer<BookDetailPageModel> self(this);
    const PlanBook book = *page()->detailBook();
    LearningPlanBookDetailSources sources = LearningPlanBookDetailSources::over(
        book, m_loader.get(), plan(), [self] { return !self; });
    QString error;
    std::optional<QList<DictationCorpusGroup>> groups;
    try {
        QCoro::Task<QList<DictationCorpusGroup>> load =
            learningPlanBookDetailLoadGroups(book, std::move(sources));
        groups = co_await std::move(load);
    } catch (const std::exception& failure) {
        error = UserFacingErrorMessage::from(failure);
    } catch (...) {
    }
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (!groups) {
        self->m_state = QStringLiteral("failed");
        self->m_errorText = error.isEmpty() ? UiI18n::tr(QStringLiteral("client.list.load.failed"))
                                            : error;
    } else {
        self->m_groups = *groups;
        self->m_state = groups->isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    }
    Q_EMIT self->changed();
}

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
        words += chapter.chapter.totalWordsCount();
    }
    return UiI18n::tr(QStringLiteral("common.group.chapters.wordsCount"),
                      {localizedSpecialCorpusLabel(group->corpusName, group->label()),
                       int(group->chapters.size()), words});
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

void BookDetailPageModel::openSection(int chapterIndex, int sectionIndex, QObject* context) {
    const DictationCorpusGroup* group = shownGroup();
    if (!group || !page() || chapterIndex < 0 || chapterIndex >= group->chapters.size()) {
        return;
    }
    const DictationChapterEntry& chapter = group->chapters[chapterIndex];
    if (sectionIndex < 0 || sectionIndex >= chapter.tests.size()) {
        return;
    }
    const DictationSelection selection = DictationSelection::create(
        m_bookId, localizedSpecialCorpusLabel(group->corpusName, group->label()), group->isArticle,
        chapter.chapterIndex, chapter.tests[sectionIndex].testIndex, chapter.chapter,
        chapter.tests[sectionIndex].test);
    startDetached(page()->startSelectedDictation(context, selection));
}

}  // namespace corvanta
