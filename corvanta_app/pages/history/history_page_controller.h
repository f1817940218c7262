#pragma once

#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "router/app_route_observer.h"
#include "services/audio/audio_playback_completion.h"
#include "services/statistics/history/history_row.h"
#include "services/statistics/history/history_selection_memory.h"
#include "services/utils/generation_counter.h"
#include "services/utils/timers.h"
#include "widgets/word_book_data_selector.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>



namespace corvanta {

class AudioPlayer;
class ConfiguredWordBookCatalog;
struct ReliableAudioLoadResult;

// Positions in the page's word-book list, so a choice maps back to the listed section.
using HistoryPickerTree = std::vector<WordBookDataBook<int, int, int>>;
using HistoryPickerChoice = WordBookDataSelection<int, int, int>;

struct HistoryPageDependencies {
    std::function<bool()> signedIn;
    std::function<QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>>()> loadCatalog;
    std::function<QCoro::Task<std::optional<DictationSelection>>(QString corpusName,
                                                                 int chapterIndex, int testIndex)>
        loadSelection;
    std::function<QCoro::Task<std::optional<HistoryPickerChoice>>(
        QQuickItem* context, HistoryPickerTree tree, HistoryPickerChoice initial)>
        choose;
    // The favourite dialog for the words; true when it stored them.
    std::function<QCoro::Task<bool>(QQuickItem* context, std::vector<PersonalWord> words)>
        collect;
    std::function<QCoro::Task<ReliableAudioLoadResult>(AudioPlayer*, QString)> loadPlayer;
    std::function<std::unique_ptr<AudioPlayer>()> createPlayer;
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> showWarning;
    // The application's handler of uncaught errors.
    std::function<void(std::exception_ptr)> reportUncaught;
    PreferenceStore* preferences = nullptr;
    TimerFactory timers;
};

// The practice history page: the word-book list, the applied section with its rows, the word
// range, sort, paging and ticks, one word's playback and the add to the personal vocabulary.
class HistoryPageController : public QObject, private AppRouteAware {
    Q_OBJECT
    QML_ELEMENT
    // The page's route, under which it follows the app route observer.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool generating READ generating NOTIFY changed)
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool wrongOnly READ wrongOnly NOTIFY changed)
    Q_PROPERTY(int sort READ sortValue NOTIFY changed)
    Q_PROPERTY(bool sortDescending READ sortDescending NOTIFY changed)
    Q_PROPERTY(int rowsPerPage READ rowsPerPage NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int paginationRevision READ paginationRevision NOTIFY changed)
    Q_PROPERTY(QVariantList pageRows READ pageRows NOTIFY changed)
    Q_PROPERTY(int answerColumnCount READ answerColumnCount NOTIFY changed)
    Q_PROPERTY(int maxHistoryCount READ maxHistoryCount NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(int largestIndex READ largestIndex NOTIFY changed)
    Q_PROPERTY(int selectAllState READ selectAllState NOTIFY changed)
    Q_PROPERTY(QString playingAudioKey READ playingAudioKey NOTIFY changed)
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY changed)
    Q_PROPERTY(QString selectionSummary READ selectionSummary NOTIFY changed)

public:
    // What the page shows, tested in this order.
    enum class Status { Loading, Failed, NoBooks, NoSelection, SectionEmpty, Ready };
    Q_ENUM(Status)
    enum class Sort { Original, HistoryCount, CorrectRate };
    Q_ENUM(Sort)

    static constexpr std::chrono::milliseconds kApplyDelay{60};
    static constexpr qint64 kMaxAnswerColumns = 6;

    explicit HistoryPageController(QObject* parent = nullptr);
    HistoryPageController(HistoryPageDependencies dependencies, QObject* parent = nullptr);
    ~HistoryPageController() override;

    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    Status status() const;
    bool generating() const { return m_isGenerating; }
    QString failureText() const { return m_failureText; }
    bool wrongOnly() const { return m_wrongOnly; }
    int sortValue() const { return static_cast<int>(m_sort); }
    Sort sort() const { return m_sort; }
    bool sortDescending() const { return m_sortDescending; }
    int rowsPerPage() const { return static_cast<int>(m_rowsPerPage); }
    int pageIndex() const { return static_cast<int>(m_pageIndex); }
    int paginationRevision() const { return static_cast<int>(m_paginationRevision); }
    QVariantList pageRows() const;
    int answerColumnCount() const;
    int maxHistoryCount() const;
    int totalCount() const { return static_cast<int>(m_rows.size()); }
    int selectedCount() const;
    int largestIndex() const;
    // 2 all of the page's rows ticked, 1 some, 0 none.
    int selectAllState() const;
    QString playingAudioKey() const { return m_playingAudioKey.value_or(QString()); }
    QString sourceText() const;
    QString selectionSummary() const;

    const QList<HistoryCorpus>& corpora() const { return m_corpora; }
    const QList<HistoryRow>& rows() const { return m_rows; }
    QList<HistoryRow> currentPageRows() const;
    std::optional<HistorySelection> currentSelection() const;

    // The table's column widths at an available width: wide from 1380, medium from 1120.
    Q_INVOKABLE QVariantMap columnWidths(double availableWidth) const;
    static QVariantMap columnWidthsFor(double availableWidth, qint64 largestNumber);
    // 0 neutral (nothing typed), 1 success, 2 danger.
    Q_INVOKABLE static int answerTone(const QString& value, const QString& word);

    Q_INVOKABLE void load();
    Q_INVOKABLE void openPicker(QQuickItem* context);
    Q_INVOKABLE void toggleWordRange();
    Q_INVOKABLE void toggleSort(int sort);
    // A paginator event: a new page at the same size, else a new size.
    Q_INVOKABLE void onPageEvent(int page, int rowsPerPage);
    Q_INVOKABLE void setRowsPerPage(int rowsPerPage);
    Q_INVOKABLE void setRowSelected(const QString& key, bool selected);
    // Ticks or unticks the rows of the current page only.
    Q_INVOKABLE void selectAllOnPage(bool selected);
    Q_INVOKABLE void addAllToPersonalVocabulary(QQuickItem* context);
    Q_INVOKABLE void playAudio(const QString& rowKey);
    // A route or dialog pushed over the page abandons a loading selection.
    Q_INVOKABLE void handleNavigationChanged();
    // A route above the page was popped: the list again, from the first page.
    Q_INVOKABLE void reloadAfterReturn();
    Q_INVOKABLE void dispose();

    QCoro::Task<> loadCorpora();
    QCoro::Task<> showPicker(QQuickItem* context);
    QCoro::Task<> applySelection(HistorySelection selection);
    QCoro::Task<> play(WordData word);

    // Pure rules, public for their tests.
    static QList<HistoryCorpus> corporaOf(const QList<DictationCorpusCatalog>& catalogue);
    static QList<HistoryRow> buildRows(const std::optional<TestData>& test, bool wrongOnly,
                                       Sort sort, bool descending);
    static HistoryPickerTree pickerTree(const QList<HistoryCorpus>& corpora);
    // Positions of the selection in the list; -1 where a level has no match.
    static HistoryPickerChoice pickerPositions(const QList<HistoryCorpus>& corpora,
                                               const std::optional<HistorySelection>& selection);

Q_SIGNALS:
    void changed();

private:
    // Any route or dialog pushed over the page abandons a loading section; every pop lists the
    // books again from the first page.
    void didPushNext() override { handleNavigationChanged(); }
    void didPopNext() override { reloadAfterReturn(); }

    void rebuildRows();
    void resetPagination();
    QCoro::Task<> addSelected(QQuickItem* context);
    PlaybackEndWait playbackEndWait(quint64 generation,
                                    std::optional<std::chrono::milliseconds> duration);
    void replacePlayer(std::shared_ptr<AudioPlayer> next);

    HistoryPageDependencies m_deps;
    bool m_corporaLoading = true;
    GenerationCounter m_corporaGeneration;
    QList<HistoryCorpus> m_corpora;
    QString m_failureText;
    bool m_failed = false;
    std::optional<HistoryCorpus> m_selectedCorpus;
    std::optional<HistoryChapter> m_selectedChapter;
    std::optional<TestData> m_selectedTest;
    QList<HistoryRow> m_rows;
    bool m_wrongOnly = false;
    Sort m_sort = Sort::Original;
    bool m_sortDescending = false;
    qint64 m_rowsPerPage = 100;
    mutable qint64 m_pageIndex = 0;
    qint64 m_paginationRevision = 0;
    QList<QString> m_selectedKeys;
    bool m_isGenerating = false;
    GenerationCounter m_selectionGeneration;
    std::shared_ptr<AudioPlayer> m_player;
    GenerationCounter m_audioGeneration;
    std::optional<QString> m_playingAudioKey;
    QString m_routeName;
    AppRouteObserver::ListenerId m_navigationListener = 0;
    bool m_disposed = false;
};

}  // namespace corvanta
