/*
 * Keeps the wrong-word export page's data and gives QML a read-only view of nearly all of it,
 * while the outside work goes through replaceable functions. Loaded chapters sit in m_chapters and
 * their grouping by book in m_corpora; the chosen book, sections and open chapters are remembered
 * by name or key, not by pointer. Every property shares the one changed signal, so a new value
 * reaches the view only once that signal is emitted. Loading, exporting and adding to the personal
 * words are coroutines that QML cannot call itself; it has void methods to call instead.
 */
#pragma once

#include "models/login_user.h"
#include "pages/learning_plan/hub/plan_hub_controller.h"
#include "pages/learning_plan/learning_plan_records.h"
#include "services/utils/generation_counter.h"
#include "services/wrong_words/wrong_word_export_data.h"
#include "services/wrong_words/wrong_word_export_service.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace corvanta {

class LearningPlanController;

// The plan book's tags first, then the corpus's; trimmed, blanks and case-blind repeats skipped.
QStringList mergeWrongWordExportBookTags(const QStringList& planTags, const QStringList& corpusTags);

// What the export page reaches; unset members take the app's own.
struct WrongWordExportPageDependencies {
    // Calling an empty std::function throws std::bad_function_call, so a member left unset has to
    // be filled before its first call.
    std::function<QCoro::Task<QList<WrongWordChapter>>()> loadChapters;
    // Corpus name → the tags of its book-index metadata.
    std::function<QCoro::Task<QHash<QString, QStringList>>()> readBookTags;
    // The bound plan's book directory in order; none while no plan is bound or it is loading.
    std::function<std::optional<QList<PlanBook>>()> planBooks;
    // The selection comes by value, so a coroutine behind this function holds its own copy while
    // suspended. The owner pointer only identifies the work: cancelOwnedTasks needs the same
    // pointer to find it again. An empty optional means the run ended without a result to report.
    std::function<QCoro::Task<std::optional<WrongWordAudioExportResult>>(WrongWordExportSelection,
                                                                         const void* owner)>
        exportAudio;
    // Cancels the processing tasks the owner holds (a running export).
    std::function<void(const void* owner)> cancelOwnedTasks;
    std::function<QCoro::Task<bool>(QList<WordData>)> addToPersonal;
    std::function<QCoro::Task<>(WrongWordExportSelection)> openPdfWordBook;
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> showSuccess;
};

// The state of the wrong-word export page: the word books holding wrong words, the chosen one's
// chapters and sections, the chosen sections in the order of choice, and the three actions.
class WrongWordExportPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QString selectedCorpusName READ selectedCorpusName NOTIFY changed)
    Q_PROPERTY(bool selectedCorpusHasChapters READ selectedCorpusHasChapters NOTIFY changed)
    Q_PROPERTY(bool chaptersLoaded READ chaptersLoaded NOTIFY changed)
    Q_PROPERTY(QVariantList books READ booksForView NOTIFY changed)
    Q_PROPERTY(QVariantList tagFilters READ tagFiltersForView NOTIFY changed)
    Q_PROPERTY(QVariantList chapters READ chaptersForView NOTIFY changed)
    Q_PROPERTY(QString summaryTitle READ summaryTitle NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY changed)
    Q_PROPERTY(int selectableCount READ selectableCount NOTIFY changed)
    Q_PROPERTY(int checkState READ checkState NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QObject* planController READ planController WRITE setPlanController NOTIFY changed)

public:
    static constexpr qreal kTwoPanesFrom = 1000;

    // QML needs this form to create the element. It takes neither user nor book name, so both
    // arrive later through setUser and setInitialCorpusName; setUser is not invokable and has to
    // be called from C++.
    explicit WrongWordExportPageState(QObject* parent = nullptr);
    WrongWordExportPageState(std::optional<LoginUser> user, QString initialCorpusName,
                             WrongWordExportPageDependencies dependencies,
                             QObject* parent = nullptr);
    ~WrongWordExportPageState() override;

    // Only stores the user: no signal is emitted and no load is started here, so bindings on
    // hasUser catch up at the next changed.
    void setUser(std::optional<LoginUser> user) { m_user = std::move(user); }
    Q_INVOKABLE void setInitialCorpusName(const QString& name) { m_initialCorpusName = name; }

    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    // No message and an empty message look the same to QML, as an empty string.
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasUser() const { return m_user.has_value(); }
    QString selectedCorpusName() const { return m_selectedCorpusName.value_or(QString()); }
    // Tells whether there are chapters, not whether a load has finished: a load that brings back
    // zero chapters leaves this false, exactly as before loading. Read it together with loading
    // and errorMessage to tell these cases apart.
    bool chaptersLoaded() const { return !m_chapters.isEmpty(); }
    bool selectedCorpusHasChapters() const;
    // This and the two getters below return references to the members themselves, so a caller that
    // needs a stable list across a co_await or a selection change should take a copy.
    const QList<WrongWordCorpus>& corpora() const { return m_corpora; }
    const QStringList& selectedSectionKeys() const { return m_selectedSectionKeys; }
    const QSet<QString>& expandedChapterKeys() const { return m_expandedChapterKeys; }
    const WrongWordCorpus* selectedCorpus() const;
    QList<PlanBook> shownBooks() const;
    QList<PlanHubFilter> tagFilters() const;

    QVariantList booksForView() const;
    QVariantList tagFiltersForView() const;
    QVariantList chaptersForView() const;
    QString summaryTitle() const;
    QString summaryText() const;
    QList<WrongWordExportSection> selectedExportSections() const;
    int selectionCount() const;
    int selectableCount() const;
    int checkState() const;
    bool hasSelection() const;
    // Becomes null by itself once the plan object is destroyed, because m_plan is a QPointer.
    QObject* planController() const { return m_plan; }
    void setPlanController(QObject* plan);

    static int corpusSectionTotal(const WrongWordCorpus& corpus);
    static qint64 chapterWordTotal(const WrongWordChapter& chapter);
    static qint64 corpusWordTotal(const WrongWordCorpus& corpus);

    QCoro::Task<> loadChapters();
    Q_INVOKABLE void reload();
    // Chooses the book; true when the narrow window should push the details page.
    Q_INVOKABLE bool selectCorpus(const QString& corpusName, qreal windowWidth);
    Q_INVOKABLE void changeCorpus(const QString& corpusName);
    Q_INVOKABLE void toggleCorpusFilter(int index);
    Q_INVOKABLE void updateSearch(const QString& text);
    Q_INVOKABLE void toggleChapter(const QString& chapterKey);
    Q_INVOKABLE void toggleSection(const QString& sectionKey);
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void handleExportAction(const QString& value);
    Q_INVOKABLE void addToPersonalVocabularyFromView();
    // Any navigation of the app while the page is open.
    Q_INVOKABLE void handlePageNavigationChanged();
    void reconcileCorporaWithPlan();

    QCoro::Task<> exportAudio();
    QCoro::Task<> exportPdf();
    QCoro::Task<> addToPersonalVocabulary();

Q_SIGNALS:
    void changed();

private:
    // Hands back the grouping without storing it (the method is const), so the caller has to
    // assign m_corpora.
    QList<WrongWordCorpus> buildCorpora(const QList<WrongWordChapter>& chapters) const;
    // The pointer owns nothing and is good only while the list holding the section stays
    // unchanged; keep the key, not the pointer, across a reload.
    const WrongWordSection* findSection(const QString& key) const;
    QList<const WrongWordSection*> selectableSections() const;
    void openFirstChapterOf(const QString& corpusName);

    WrongWordExportPageDependencies m_deps;
    std::optional<LoginUser> m_user;
    QString m_initialCorpusName;
    PlanHubController m_directory;
    QPointer<QObject> m_plan;
    // Kept so that the link to the former plan can be cut when another is set; otherwise both
    // plans would keep notifying this page.
    QMetaObject::Connection m_planConnection;
    QList<WrongWordChapter> m_chapters;
    QList<WrongWordCorpus> m_corpora;
    QHash<QString, QStringList> m_bookTags;
    // Unset means no book is chosen, which selectedCorpusName() shows to QML as an empty string.
    std::optional<QString> m_selectedCorpusName;
    // A list because the order of choice matters. Unlike the set of expanded chapters below, it
    // does not reject repeats by itself, so check for a key before appending it.
    QStringList m_selectedSectionKeys;
    QSet<QString> m_expandedChapterKeys;
    // True from the start, so the page reads as loading, not as empty, before the first load has
    // run.
    bool m_loading = true;
    bool m_busy = false;
    std::optional<QString> m_errorMessage;
    GenerationCounter m_operationGeneration;
    bool m_alive = true;
};

}  // namespace corvanta
