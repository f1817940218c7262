#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <memory>

#include "models/dictation_catalog.h"
#include "pages/learning_plan/shared/learning_plan_page_model.h"
#include "router/app_route_observer.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/utils/completion_latch.h"

namespace corvanta {

// The book detail: the chapters of the plan page's detail book from the first source that has
// them, reloaded when the plan's data revision moves or the learner comes back from a page
// pushed above it, the background check of the book's online index, and the tap on a section.
class BookDetailPageModel : public LearningPlanPageModel, private AppRouteAware {
    Q_OBJECT
    QML_ELEMENT
    // "idle" until the first load starts, then "loading", "failed", "empty" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY changed)
    // The location of the route the page sits on, as the route observer names it.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY routeNameChanged)
    // The page itself: the index check runs only while it is shown, and its prompt opens over it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit BookDetailPageModel(QObject* parent = nullptr);
    ~BookDetailPageModel() override;

    QString state() const { return m_state; }
    QString errorText() const { return m_errorText; }
    QString headerText() const;
    // Each: index, name, sections [{name, accuracy, recordTime, counts, sectionIndex}].
    QVariantList chapters() const;
    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

    // Starts the load unless one is pending; the page calls it once its entrance has ended.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openSection(int chapterIndex, int sectionIndex, QObject* context);

Q_SIGNALS:
    void routeNameChanged();
    void viewChanged();

protected:
    void pageControllerReplaced() override;

private:
    void didPopNext() override;
    void followPlanRevision();
    void scheduleIndexCheck();
    QCoro::Task<> runIndexCheck(quint64 book);
    static QCoro::Task<void> applyIndexUpdate(QPointer<BookDetailPageModel> self,
                                              QPointer<DictationCorpusLoader> checker, quint64 book,
                                              DictationOnlineCorpusIndexUpdate update);
    const DictationCorpusGroup* shownGroup() const;
    QCoro::Task<> runLoad(quint64 generation, CompletionLatch settled);

    std::unique_ptr<DictationCorpusLoader> m_loader;
    // The index check's own loader, whose index source fetches afresh.
    std::unique_ptr<DictationCorpusLoader> m_checkLoader;
    QPointer<QQuickItem> m_view;
    QString m_routeName;
    std::optional<AppObservedRoute> m_subscribedRoute;
    bool m_indexCheckScheduled = false;
    // Moves with each book, so that callbacks for an earlier book do nothing.
    quint64 m_bookGeneration = 0;
    // Opens when the newest load ends, whatever its outcome.
    CompletionLatch m_loadSettled;
    QString m_bookId;
    QString m_state = QStringLiteral("idle");
    QString m_errorText;
    QList<DictationCorpusGroup> m_groups;
    quint64 m_generation = 0;
    int m_seenRevision = 0;
};

}  // namespace corvanta
