/*
 * Holds the state behind a QML page for choosing, previewing and exporting word book sections,
 * along with the book tree it works on and the services it calls. QML sets the router and page key
 * and componentComplete then starts the work; C++ code can call initialize itself instead. Most
 * properties are computed on reading from the selection, the word range and the layout, and views
 * read them again on changed. The operations are coroutines for C++ callers, and QML starts them
 * through the invokable request methods.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "models/login_user.h"
#include "models/test_data.h"
#include "router/app_router.h"
#include "services/dictation/configured_word_book_catalog.h"
#include "services/pdf_word_book/pdf_word_book_types.h"
#include "services/utils/timers.h"

namespace corvanta {

// The index is the chapter's number in the catalogue, not its place in the book's list; the two
// differ once empty chapters have been left out.
struct PdfWordBookChapterOption {
    int index = 0;
    QString name;
    // Filled from the catalogue; a section is replaced by its loaded version when the opener asks
    // for it or the learner picks it.
    QList<TestData> tests;

    // The first chapter's section at that position, else the first whose `index` matches,
    // else the first.
    const TestData* testForSourceIndex(int index) const;
};

// The name is the key for matching selections and loading sections, while the label is the text
// shown and printed.
struct PdfWordBookCorpusOption {
    QString name;
    QString label;
    QList<PdfWordBookChapterOption> chapters;

    // Tries the stored index, then the position, then takes the first chapter; null if the book
    // has no chapters.
    const PdfWordBookChapterOption* chapterForSourceIndex(int index) const;
};

// One section to be printed, with the chapter it comes from. It holds a copy of the section, so it
// outlasts changes to the book list.
struct PdfWordBookTestSource {
    QString chapterName;
    int chapterIndex = 0;
    int sourceIndex = 0;
    TestData test;
};

// The services the controller calls, each replaceable by the caller. Apart from the two loaders, a
// member left empty gets its default in the constructor.
struct PdfWordBookControllerDependencies {
    // May yield a null list, which is treated as an empty catalogue.
    std::function<QCoro::Task<DictationCorpusCatalogList>()> loadCatalog;
    // The chapter is given by its stored index and the section by its position. An empty result
    // leaves the catalogue's section in place.
    std::function<QCoro::Task<std::optional<DictationSelection>>(QString corpusName,
                                                                 int chapterIndex, int testIndex)>
        loadSelection;
    // Returns false for a cancelled download, which is reported as information; a failure is
    // expected as an exception and reported as an error.
    std::function<QCoro::Task<bool>(QString fileName, QString html)> download;
    // The selector over the tree; the chosen positions (book, chapter, section) or none.
    std::function<QCoro::Task<std::optional<std::tuple<int, int, int>>>(
        QQuickItem* context, QList<PdfWordBookCorpusOption> corpora, int book, int chapter,
        int section)>
        pickData;
    std::function<void(const QString&)> showSuccess;
    std::function<void(const QString&)> showInfo;
    std::function<void(const QString&)> showError;
    // Serves the short wait before a selection is loaded as well as the preview's fallback timer.
    TimerFactory timers;
    std::function<QString()> languageCode;
    std::function<QColor()> primaryColor;
};

// The state of one PDF word book screen: the printable books, the chosen section or sections,
// the word range and layout, the preview's preparation and the export.
class PdfWordBookController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A page builds its controller with the router and its page key: the opening pushed under
    // that key, else the signed-in learner with nothing chosen (the home tools' route).
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY routerChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY changed)
    Q_PROPERTY(Screen screen READ screen NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool preparingPreview READ preparingPreview NOTIFY changed)
    Q_PROPERTY(bool exporting READ exporting NOTIFY changed)
    Q_PROPERTY(int layout READ layoutValue WRITE setLayoutValue NOTIFY changed)
    Q_PROPERTY(int wordRange READ wordRangeValue WRITE setWordRangeValue NOTIFY changed)
    Q_PROPERTY(QString corpusLabel READ corpusLabel NOTIFY changed)
    Q_PROPERTY(QString previewChapterName READ previewChapterName NOTIFY changed)
    Q_PROPERTY(QString previewTestName READ previewTestName NOTIFY changed)
    Q_PROPERTY(int wordCount READ wordCount NOTIFY changed)
    Q_PROPERTY(QVariantList previewPages READ previewPages NOTIFY changed)
    Q_PROPERTY(QString layoutTitle READ layoutTitle NOTIFY changed)
    Q_PROPERTY(QString layoutColor READ layoutColor NOTIFY changed)
    Q_PROPERTY(QString brand READ brandName NOTIFY changed)
    Q_PROPERTY(QString webAppOrigin READ webAppOrigin CONSTANT)
    Q_PROPERTY(bool showsGenerating READ showsGenerating NOTIFY changed)

public:
    // Computed by screen() and not stored, so it cannot disagree with the books and the selection.
    enum class Screen { Loading, Failed, NoBooks, NoSelection, Content };
    Q_ENUM(Screen)

    explicit PdfWordBookController(QObject* parent = nullptr);
    PdfWordBookController(PdfWordBookControllerDependencies deps, QObject* parent = nullptr);
    ~PdfWordBookController() override;

    void classBegin() override {}
    void componentComplete() override;
    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    QColor primaryColor() const { return m_primaryColor; }
    void setPrimaryColor(const QColor& color);

    // To be called once; a second call ends the program. If C++ code calls it before the start
    // queued by componentComplete, that start does nothing.
    void initialize(PdfWordBookOpening opening);
    void updateUser(const std::optional<LoginUser>& user);
    const std::optional<LoginUser>& user() const { return m_user; }
    bool hasInitialSelection() const;
    void ensureSelection();

    QList<PdfWordBookTestSource> selectedTestSources() const;
    QList<WordData> words() const;
    QString previewChapterName() const;
    QString previewTestName() const;

    QCoro::Task<> showDataPicker(QQuickItem* context);
    // Expects positions in the current corpora() list, not the stored chapter or section indices.
    QCoro::Task<> applyDataSelection(int corpus, int chapter, int test);
    void setLayout(PdfWordBookLayout layout);
    void setWordRange(PdfWordBookWordRange range);
    // The view has to call this once the preview is drawn, or the preparing state lasts until the
    // fallback timer ends it.
    Q_INVOKABLE void markPreviewRendered();
    Q_INVOKABLE void cancelPageOperations();
    Q_INVOKABLE void refreshCatalogInBackground();
    QCoro::Task<> exportPdf();
    Q_INVOKABLE void requestDataPicker(QQuickItem* context);
    Q_INVOKABLE void requestExport();
    // May be called more than once; no changed signal follows it.
    Q_INVOKABLE void dispose();

    static QString safeFileName(const QString& name);
    QString brandName() const;

    Screen screen() const;
    // Meant to be read while screen() is Failed.
    QString errorText() const { return m_corporaError; }
    bool preparingPreview() const { return m_preparingPreview; }
    bool exporting() const { return m_exporting; }
    PdfWordBookLayout layout() const { return m_layout; }
    PdfWordBookWordRange wordRange() const { return m_wordRange; }
    int layoutValue() const { return static_cast<int>(m_layout); }
    void setLayoutValue(int value);
    int wordRangeValue() const { return static_cast<int>(m_wordRange); }
    void setWordRangeValue(int value);
    QString corpusLabel() const;
    // Counts after the word range is applied, and builds the whole word list to do so.
    int wordCount() const { return static_cast<int>(words().size()); }
    // The preview's pages (PdfWordBookPreviewModel::pages) of the current words and layout.
    QVariantList previewPages() const;
    QString layoutTitle() const;
    QString layoutColor() const;
    QString webAppOrigin() const;
    // The generating overlay covers the screen while a chosen section's preview is prepared.
    bool showsGenerating() const;
    Q_INVOKABLE QString pageCountText(int page, int pageCount) const;
    static double previewContentWidth(double availableWidth);
    // Mobile at 900 logical pixels or less; the desktop side panel is 32 % of the width, at
    // most 350.
    static bool isMobileWidth(double width) { return width <= 900; }
    static double sidePanelWidth(double width);
    // The same for the views, which reach them through their controller.
    Q_INVOKABLE double contentWidthFor(double availableWidth) const {
        return previewContentWidth(availableWidth);
    }
    Q_INVOKABLE double previewScaleFor(double availableWidth) const;
    Q_INVOKABLE bool mobileAt(double width) const { return isMobileWidth(width); }
    Q_INVOKABLE double sidePanelWidthAt(double width) const { return sidePanelWidth(width); }
    // Refers to the list current at the time of the call; a later load can replace it, so the
    // reference must not be kept across a return to the event loop.
    const QList<PdfWordBookCorpusOption>& corpora() const { return *m_corpora; }
    const PdfWordBookCorpusOption* selectedCorpus() const;
    const PdfWordBookChapterOption* selectedChapter() const;
    const TestData* selectedTest() const;
    // Goes up by one with each cancelPageOperations and with the first dispose.
    int operationGeneration() const { return m_generation; }
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();
    void routerChanged();

private:
    // Looked at by screen() just while there are no books.
    enum class CorporaState { running, done, failed };

    void notify();
    void initializeInitialContent(const PdfWordBookInitialContent& content);
    QCoro::Task<QList<PdfWordBookCorpusOption>> loadCorpora(std::optional<LoginUser> user);
    QCoro::Task<> startCorpora(std::optional<LoginUser> user);
    // The list must stay alive until the task has finished, as the result is written through the
    // pointer after a wait.
    QCoro::Task<> hydrateCatalogTest(QList<PdfWordBookCorpusOption>* corpora, QString corpusName,
                                     int chapterIndex, int sectionIndex);
    QCoro::Task<> refresh();
    void stopFallbackTimer();

    PdfWordBookControllerDependencies m_deps;
    // Not owned by the controller; the pointer turns null when the router is destroyed, so it is
    // tested before use.
    QPointer<AppRouter> m_router;
    QString m_pageKey;
    QColor m_primaryColor;
    bool m_initialized = false;
    // Id for removing the listener; 0 while none is registered.
    quint64 m_navigationListener = 0;
    std::optional<LoginUser> m_user;
    bool m_disposed = false;
    // Null until the first selection has been applied; each later one replaces it.
    std::unique_ptr<Timer> m_fallbackTimer;
    // Begins as running so that the screen shows Loading even before initialize is called.
    CorporaState m_corporaState = CorporaState::running;
    QString m_corporaError;
    using CorpusList = std::shared_ptr<QList<PdfWordBookCorpusOption>>;
    // Is never null, so screen() and corpora() can dereference it unchecked; m_selectionList, in
    // contrast, is null until something is selected.
    CorpusList m_corpora = std::make_shared<QList<PdfWordBookCorpusOption>>();
    // The selection: positions in the list it was made in (which a refresh may have replaced
    // since, as the selected objects outlive their list); -1 for none.
    CorpusList m_selectionList;
    int m_corpus = -1;
    int m_chapter = -1;
    int m_test = -1;
    PdfWordBookWordRange m_wordRange = PdfWordBookWordRange::all;
    PdfWordBookLayout m_layout = PdfWordBookLayout::dictationTable;
    bool m_exporting = false;
    bool m_preparingPreview = false;
    // True while the opener's list of sections decides what is printed; the first section picked
    // by the learner ends that.
    bool m_usesInitialSelections = false;
    // A coroutine copies this at its start and compares it after waiting; a difference means the
    // operation was cancelled.
    int m_generation = 0;
    // Gives ensureSelection the book, chapter and section to select, whereas the list below tells
    // selectedTestSources which sections to print together.
    std::optional<PdfWordBookSelection> m_initialSelection;
    QList<PdfWordBookSelection> m_initialSelections;
};

}  // namespace corvanta
