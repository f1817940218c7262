#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "dictation_word_list_source.h"
#include "dictation_word_list_types.h"
#include "services/utils/completion_latch.h"
#include "services/utils/generation_counter.h"
#include "widgets/app_info_message.h"

namespace corvanta {

class AppProcessingController;

// What the controller uses besides its host's values; unset parts take the real ones.
struct DictationWordListEnvironment {
    std::function<std::unique_ptr<DictationWordListSource>()> makeSource;
    AppProcessingController* processing = nullptr;
    std::function<void(const QString& text, AppInfoMessageType type)> showMessage;
};

// The state of the word-book navigator: the book's chapter groups with the running chapter laid
// over them, expanded chapters, ticked sections, on-demand section loads and the wrong-words
// export. Every asynchronous page operation carries the page-operation generation; a navigation
// moves it on and any later result is dropped silently. `changed` asks the panel to rebuild.
class DictationWordListController : public QObject {
    Q_OBJECT

public:
    enum class GroupsStatus { loading, failed, ready };

    DictationWordListController(const DictationWordListConfiguration& configuration,
                                DictationWordListEnvironment environment = {},
                                QObject* parent = nullptr);
    ~DictationWordListController() override;

    // Keys.
    static QString selectionKey(const QString& corpusName, int chapterIndex, int testIndex);
    static QString chapterStateKey(const QString& corpusName, int chapterIndex);
    static QString testStateKey(const QString& corpusName, int chapterIndex, const QString& id);
    static QString chapterMenuKey(const QString& corpusName, int chapterIndex);

    void updateWidget(const DictationWordListConfiguration& configuration);

    GroupsStatus groupsStatus() const { return m_groupsStatus; }
    // The groups of the last finished load; null while none has finished.
    DictationCorpusGroups groups() const { return m_groups; }
    std::exception_ptr groupsError() const { return m_groupsError; }
    // Raised by one whenever a new group load starts.
    int groupLoadRevision() const { return m_groupLoadRevision; }

    QList<DictationCorpusGroup> withLiveChapter(const QList<DictationCorpusGroup>& groups);
    std::optional<DictationCorpusGroup> currentCorpusGroup(
        const QList<DictationCorpusGroup>& groups) const;
    bool isLiveChapter(const DictationCorpusGroup& group, int chapterIndex) const;

    const QSet<QString>& expandedChapterKeys() const { return m_expandedChapterKeys; }
    const QSet<QString>& selectedSectionKeys() const { return m_selectedSectionKeys; }
    const QSet<QString>& loadingSectionKeys() const { return m_loadingSectionKeys; }
    bool wrongWordsExportBusy() const { return m_wrongWordsExportBusy; }
    const DictationWordListConfiguration& configuration() const { return m_configuration; }

    void toggleChapterExpanded(const QString& key);
    QCoro::Task<> toggleSectionSelection(DictationCorpusGroup group, DictationChapterEntry chapter,
                                         DictationTestEntry section);
    QList<DictationSelection> selectedSelections(const DictationCorpusGroup& group) const;

    QCoro::Task<> selectTest(DictationCorpusGroup group, DictationChapterEntry chapter,
                             DictationTestEntry section);
    QCoro::Task<> playWords(DictationCorpusGroup group, DictationChapterEntry chapter,
                            DictationTestEntry section);
    QCoro::Task<> editTest(DictationCorpusGroup group, DictationChapterEntry chapter,
                           DictationTestEntry section);
    QCoro::Task<> runSectionAction(DictationSelectionCallback callback, DictationCorpusGroup group,
                                   DictationChapterEntry chapter, DictationTestEntry section,
                                   bool refreshList = false);
    QCoro::Task<> loadSectionAndRun(DictationCorpusGroup group, DictationChapterEntry chapter,
                                    DictationTestEntry section,
                                    DictationSelectionCallback callback);
    QCoro::Task<> runWrongWordsExport(DictationWrongWordsExportAction action,
                                      DictationCorpusGroup group);

    void cancelPageOperations();
    void dispose();

    static DictationSelection selectionFor(const DictationCorpusGroup& group,
                                           const DictationChapterEntry& chapter,
                                           const DictationTestEntry& section);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> startGroupLoad(bool forOpen);
    QCoro::Task<DictationCorpusGroups> loadGroupsForOpen();
    void reloadGroups();
    void rememberCurrentPracticeState();
    QList<DictationCorpusGroup> applyRetainedPracticeState(
        const QList<DictationCorpusGroup>& groups) const;
    QCoro::Task<> hydrateAndSelectSection(DictationCorpusGroup group,
                                          DictationChapterEntry chapter,
                                          DictationTestEntry section);
    void showUnavailableMessage(const QString& text);
    // Ends a section load of the current generation: its failure shown, its spinner gone.
    // False when the generation has moved on, which leaves everything to the new one.
    bool finishSectionLoad(const QString& key, const std::exception_ptr& failure,
                           GenerationCounter::Value generation);
    AppProcessingController* processing() const;

    DictationWordListConfiguration m_configuration;
    DictationWordListEnvironment m_environment;
    std::shared_ptr<DictationWordListSource> m_source;

    GroupsStatus m_groupsStatus = GroupsStatus::loading;
    DictationCorpusGroups m_groups;
    std::exception_ptr m_groupsError;
    int m_groupLoadRevision = 0;
    GenerationCounter m_groupLoads;

    QSet<QString> m_expandedChapterKeys;
    QSet<QString> m_selectedSectionKeys;
    QHash<QString, DictationSelection> m_hydratedSelections;
    QHash<QString, CompletionLatch> m_pendingHydrations;
    QSet<QString> m_loadingSectionKeys;
    bool m_wrongWordsExportBusy = false;
    GenerationCounter m_pageOperationGeneration;
    QHash<QString, TestData> m_retainedSections;
    QHash<QString, Json> m_retainedChapterRates;

    // The overlay of one group list (by identity) under the current live values, which
    // updateWidget replaces together with the memo.
    struct LiveChapterMemo {
        const void* inputGroups = nullptr;
        qsizetype inputSize = 0;
        QList<DictationCorpusGroup> result;
    };
    std::optional<LiveChapterMemo> m_liveChapterMemo;
    QMetaObject::Connection m_replacementConnection;
    bool m_disposed = false;
    // Shared with running coroutines, which stop touching the controller once it is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace corvanta
