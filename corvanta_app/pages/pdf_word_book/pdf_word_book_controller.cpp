/*
 * Runs a screen that turns word book sections into a printable PDF: it loads a catalogue of books,
 * keeps the chosen book, chapter and section as positions in a shared list, and derives the
 * preview and the export's HTML from them on demand. componentComplete hooks into navigation and
 * queues the start, where initialize either installs words handed over by the opener or loads the
 * catalogue. The long operations are coroutines that check that the object still exists before
 * touching it after a wait. Selecting and exporting also compare m_generation, which navigation
 * and dispose advance, so a result that comes too late is dropped.
 */
#include "pages/pdf_word_book/pdf_word_book_controller.h"

#include <QQuickItem>

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "locale_controller.h"
#include "pages/pdf_word_book/pdf_word_book_page_installer.h"
#include "pages/pdf_word_book/pdf_word_book_preview_model.h"
#include "router/app_route_observer.h"
#include "router/app_router.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/app_config.h"
#include "services/dictation/configured_word_book_catalog.h"
#include "services/pdf_word_book/pdf_word_book_export.h"
#include "services/pdf_word_book/pdf_word_book_html.h"
#include "services/utils/detached_task.h"
#include "services/utils/web_address.h"
#include "theme/app_design_theme.h"
#include "widgets/app_info_message.h"
#include "widgets/word_book_data_selector.h"

namespace corvanta {

namespace {

// Serves as the id and corpus name of the section built from handed-over words and as the name of
// the book around it, so a lookup by corpus name agrees on both levels.
const QString kInitialContentName = QStringLiteral("pdf-word-book-initial-content");
// Waited after preparingPreview has been announced, so the event loop can show the busy state
// before the section is loaded.
constexpr std::chrono::milliseconds kSelectionDelay{60};
// Longest time the preparing state lasts once a selection is applied, in case markPreviewRendered
// is not called.
constexpr int kPreviewFallbackMs = 2000;

// Also rejects -1, the mark for no choice, and any position in an empty list.
bool validPosition(qsizetype position, qsizetype size) {
    return position >= 0 && position < size;
}

QString errorTextOf(const std::exception_ptr& error) {
    return UiI18nArg(error).text();
}

}  // namespace

// The position wins over the stored index. With stored indices 5, 6 and 7, an argument of 1 gives
// the section with index 6; an argument of 6 is no valid position and finds the same section by
// its index. The result is null just for an empty list and points into tests, so it must not be
// kept once that list changes.
const TestData* PdfWordBookChapterOption::testForSourceIndex(int position) const {
    if (validPosition(position, tests.size())) {
        return &tests.at(position);
    }
    for (const TestData& test : tests) {
        if (test.index == position) {
            return &test;
        }
    }
    return tests.isEmpty() ? nullptr : &tests.first();
}

// Here the stored index is tried before the position, the reverse of testForSourceIndex, because
// loadCorpora drops chapters without sections and positions then shift. With stored indices 0, 2
// and 3, an argument of 2 gives the second chapter; an argument of 1 matches no index and falls
// back to position 1, which is that second chapter again.
const PdfWordBookChapterOption* PdfWordBookCorpusOption::chapterForSourceIndex(int index) const {
    for (const PdfWordBookChapterOption& chapter : chapters) {
        if (chapter.index == index) {
            return &chapter;
        }
    }
    if (validPosition(index, chapters.size())) {
        return &chapters.at(index);
    }
    return chapters.isEmpty() ? nullptr : &chapters.first();
}

PdfWordBookController::PdfWordBookController(QObject* parent)
    : PdfWordBookController(PdfWordBookControllerDependencies{}, parent) {}

PdfWordBookController::PdfWordBookController(PdfWordBookControllerDependencies deps,
                                             QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    // Gets the dependencies before the defaults are filled in; loadCatalog and loadSelection are
    // the two that have no default below.
    readThroughConfiguredCatalog(m_deps);
    if (!m_deps.download) {
        m_deps.download = [](QString fileName, QString html) {
            return downloadPdfWordBook(std::move(fileName), std::move(html));
        };
    }
    if (!m_deps.pickData) {
        // A coroutine without captures that takes the list by value, so the labels and names it
        // reads live in its own frame and not in the controller.
        m_deps.pickData = [](QQuickItem* context, QList<PdfWordBookCorpusOption> corpora, int book,
                             int chapter,
                             int section) -> QCoro::Task<std::optional<std::tuple<int, int, int>>> {
            // The keys of the tree are loop positions, not stored indices, so the chosen tuple
            // fits straight into the list that was passed in. A book whose chapters have stored
            // indices 2 and 5 offers them as 0 and 1.
            std::vector<WordBookDataBook<int, int, int>> tree;
            for (int b = 0; b < corpora.size(); ++b) {
                WordBookDataBook<int, int, int> node{b, corpora.at(b).label, {}};
                const auto& chapters = corpora.at(b).chapters;
                for (int c = 0; c < chapters.size(); ++c) {
                    WordBookDataChapter<int, int> chapterNode{c, chapters.at(c).name, {}};
                    for (int s = 0; s < chapters.at(c).tests.size(); ++s) {
                        chapterNode.sections.push_back({s, chapters.at(c).tests.at(s).name});
                    }
                    node.chapters.push_back(std::move(chapterNode));
                }
                tree.push_back(std::move(node));
            }
            // The selector wants an empty optional where the controller uses -1 for nothing
            // chosen.
            const auto level = [](int position) {
                return position >= 0 ? std::optional<int>(position) : std::nullopt;
            };
            const auto chosen = co_await showWordBookDataSelector<int, int, int>(
                context, std::move(tree), level(book), level(chapter), level(section));
            if (!chosen) {
                co_return std::nullopt;
            }
            co_return std::make_tuple(chosen->book, chosen->chapter, chosen->section);
        };
    }
    if (!m_deps.showSuccess) {
        m_deps.showSuccess = [](const QString& text) { AppInfoMessage::showSuccess(text); };
    }
    if (!m_deps.showInfo) {
        m_deps.showInfo = [](const QString& text) { AppInfoMessage::showInfo(text); };
    }
    if (!m_deps.showError) {
        m_deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
    if (!m_deps.timers) {
        m_deps.timers = qtTimerFactory();
    }
    if (!m_deps.languageCode) {
        // Asked again on each call, so a language change shows in the next brand name; without a
        // locale the Chinese names apply.
        m_deps.languageCode = [] {
            const auto locale = LocaleController::instance()->locale();
            return locale ? locale->languageCode : QStringLiteral("zh");
        };
    }
    if (!m_deps.primaryColor) {
        // A default-constructed QColor is invalid, which here means the page has set no colour and
        // the theme's primary is taken. Capturing this is sound because the function is a member
        // of the controller it points to.
        m_deps.primaryColor = [this] {
            return m_primaryColor.isValid() ? m_primaryColor : AppDesignTheme::of(nullptr).primary;
        };
    }
}

// Covers a page that goes away without having called dispose; a second call does nothing.
PdfWordBookController::~PdfWordBookController() {
    dispose();
}

// Needs to be called before componentComplete, which is where the session and popped signals of
// the router get connected.
void PdfWordBookController::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    m_router = router;
    Q_EMIT routerChanged();
}

// The key is read late, by the queued start and by each popped signal, and not copied when the
// connections are made.
void PdfWordBookController::setPageKey(const QString& key) {
    if (m_pageKey == key) {
        return;
    }
    m_pageKey = key;
    Q_EMIT routerChanged();
}

// Reaches the export through the default primaryColor dependency; a dependency supplied by the
// caller decides for itself.
void PdfWordBookController::setPrimaryColor(const QColor& color) {
    if (m_primaryColor == color) {
        return;
    }
    m_primaryColor = color;
    notify();
}

// QML calls this once the page's initial properties are set, so the router and the page key can be
// relied on here.
void PdfWordBookController::componentComplete() {
    // The navigation listener is a plain callback without a receiver object, so Qt does not drop
    // it when the controller dies; the guarded pointer takes that part. It serves the queued start
    // below as well.
    QPointer self(this);
    // Every navigation (a push or pop anywhere, a page pushed over this one) cancels.
    m_navigationListener = appRouteObserver().addNavigationListener([self] {
        if (self) {
            self->cancelPageOperations();
        }
    });
    if (m_router && m_router->authSession()) {
        // The page follows the signed-in learner as a rebuild with a new configuration would.
        AuthSessionController* session = m_router->authSession();
        // Session changes before the start are ignored, as the start takes the opening's learner
        // or else the session's current one.
        connect(session, &AuthSessionController::changed, this, [this, session] {
            if (m_initialized) {
                updateUser(session->currentUser());
            }
        });
    }
    if (m_router) {
        // Coming back to this page refreshes the catalogue: the popped page must be another one
        // and this page must still be on the router. Without a page key the second condition
        // cannot be checked and is left out.
        connect(m_router, &AppRouter::popped, this, [this](const QString& key, const QVariant&) {
            if (key != m_pageKey &&
                (m_pageKey.isEmpty() || (m_router && m_router->containsPage(m_pageKey)))) {
                refreshCatalogInBackground();
            }
        });
    }
    // After the navigation that built the page has been announced, which would cancel a start.
    QMetaObject::invokeMethod(
        this,
        [self] {
            // The controller may have been initialised directly while this call was queued, and a
            // second initialize would abort the program.
            if (!self || self->m_initialized) {
                return;
            }
            PdfWordBookOpening opening;
            if (!self->m_pageKey.isEmpty()) {
                if (const auto given = PdfWordBookPageRequests::instance().take(self->m_pageKey)) {
                    opening = *given;
                }
            }
            // An opening without a learner goes with the signed-in one. If there is none either,
            // loadCorpora yields an empty list and the screen ends up at NoBooks.
            if (!opening.user && self->m_router && self->m_router->authSession()) {
                opening.user = self->m_router->authSession()->currentUser();
            }
            self->initialize(std::move(opening));
            // The branch of initialize for handed-over words emits nothing itself, so the views
            // learn of the new state from this call.
            self->notify();
        },
        Qt::QueuedConnection);
}

// Silent after dispose, so code that finishes late cannot make views read a controller they have
// let go.
void PdfWordBookController::notify() {
    if (!m_disposed) {
        Q_EMIT changed();
    }
}

// May run once per controller, since qFatal ends the program on a second call. Handed-over words
// replace the catalogue load altogether; content with an empty word list counts as no content and
// the catalogue is loaded as usual.
void PdfWordBookController::initialize(PdfWordBookOpening opening) {
    if (m_initialized) {
        qFatal("PdfWordBookController initialised twice");
    }
    m_initialized = true;
    m_user = opening.user;
    m_initialSelection = opening.initialSelection;
    m_initialSelections = opening.initialSelections;
    if (opening.wrongOnly) {
        m_wordRange = PdfWordBookWordRange::wrong;
    }
    // Stays set until the learner picks another section; until then selectedTestSources can return
    // several sections at once.
    m_usesInitialSelections = !m_initialSelections.isEmpty();
    if (opening.initialContent && !opening.initialContent->words.isEmpty()) {
        m_layout = opening.layout;
        initializeInitialContent(*opening.initialContent);
        m_corporaState = CorporaState::done;
        return;
    }
    // Can run detached because startCorpora catches whatever the load throws and turns it into a
    // state and an error text.
    startDetached(startCorpora(m_user));
}

// Wraps the words in a list of one book, one chapter and one section, selected at 0, 0 and 0, so
// the getters, the preview and the export need no special case for them. The words keep their
// correct flags, so the wrong-words range filters them too.
void PdfWordBookController::initializeInitialContent(const PdfWordBookInitialContent& content) {
    TestData test;
    test.id = kInitialContentName;
    test.corpusName = kInitialContentName;
    test.name = content.sectionTitle;
    test.chapterName = content.chapterTitle;
    test.wordsData = content.words;
    test.wordsNumber = content.words.size();
    qint64 characters = 0;
    for (const WordData& word : content.words) {
        // Counts UTF-16 units, as QString::size does: "apple" and "fig" make 8, and a character
        // outside the basic plane counts as two.
        characters += word.word.size();
    }
    test.charNumber = characters;
    test.index = 0;
    test.correctRate = 0;
    test.selected = true;
    test.practice = false;
    test.editing = false;
    PdfWordBookChapterOption chapter{0, content.chapterTitle, {test}};
    PdfWordBookCorpusOption corpus{kInitialContentName, content.corpusTitle, {chapter}};
    m_corpora =
        std::make_shared<QList<PdfWordBookCorpusOption>>(QList<PdfWordBookCorpusOption>{corpus});
    // Sharing the very same list marks the selection as current, which ensureSelection and
    // showDataPicker test by comparing the pointers.
    m_selectionList = m_corpora;
    m_corpus = 0;
    m_chapter = 0;
    m_test = 0;
}

// Turns the outcome of the first load into a state. The learner is passed by value because a
// coroutine parameter has to outlive the caller's variable.
QCoro::Task<> PdfWordBookController::startCorpora(std::optional<LoginUser> user) {
    QPointer self(this);
    m_corporaState = CorporaState::running;
    try {
        QList<PdfWordBookCorpusOption> corpora = co_await loadCorpora(std::move(user));
        if (!self || self->m_disposed) {
            co_return;
        }
        // loadCorpora has already stored the list and notified while the state was still running,
        // so an empty catalogue shows Loading until this line makes it NoBooks.
        self->m_corporaState = CorporaState::done;
        self->ensureSelection();
        self->notify();
    } catch (...) {
        if (!self || self->m_disposed) {
            co_return;
        }
        // A failed load leaves m_corpora as it was, so the Failed screen appears if no books are
        // there to show.
        self->m_corporaState = CorporaState::failed;
        self->m_corporaError = errorTextOf(std::current_exception());
        self->notify();
    }
}

// Builds the whole list in a local variable, fills in the sections the opener asked for and only
// then stores it in m_corpora, so views do not see a half-filled list. An error is announced and
// passed on to the caller, with m_corpora untouched. An empty result can also mean that the
// controller has gone, which is why callers check for that first.
QCoro::Task<QList<PdfWordBookCorpusOption>> PdfWordBookController::loadCorpora(
    std::optional<LoginUser> user) {
    QPointer self(this);
    if (m_disposed) {
        co_return {};
    }
    if (!user) {
        m_corpora = std::make_shared<QList<PdfWordBookCorpusOption>>();
        notify();
        co_return {};
    }
    try {
        const DictationCorpusCatalogList catalogue = co_await m_deps.loadCatalog();
        if (!self || self->m_disposed) {
            co_return {};
        }
        QList<PdfWordBookCorpusOption> corpora;
        // A null catalogue counts as an empty one. The conditional produces a temporary list,
        // which the range-for keeps alive for the whole loop.
        for (const DictationCorpusCatalog& entry :
             catalogue ? *catalogue : QList<DictationCorpusCatalog>{}) {
            PdfWordBookCorpusOption option{
                entry.corpusName,
                localizedSpecialCorpusLabel(entry.corpusName, entry.corpusLabel),
                {}};
            for (const DictationChapterCatalog& chapter : entry.chapters) {
                // Dropping empty chapters, and below the books left without chapters, makes sure
                // that each chapter offered has a section to select. It also shifts positions: of
                // the chapters 0, 1 and 2 with 1 empty, the chapter with stored index 2 ends up at
                // position 1.
                if (chapter.sections.isEmpty()) {
                    continue;
                }
                PdfWordBookChapterOption chapterOption{
                    chapter.chapterIndex, chapter.chapter.chapterName, {}};
                for (const DictationSectionCatalog& section : chapter.sections) {
                    chapterOption.tests.append(section.test);
                }
                option.chapters.append(chapterOption);
            }
            if (!option.chapters.isEmpty()) {
                corpora.append(option);
            }
        }
        QList<PdfWordBookSelection> selections = self->m_initialSelections;
        // The single selection counts here just when the opener gave no list of selections.
        if (selections.isEmpty() && self->m_initialSelection) {
            selections.append(*self->m_initialSelection);
        }
        for (const PdfWordBookSelection& selection : selections) {
            // Passing the address of a local is fine because this coroutine waits for the call to
            // finish. The sections load one after another, and an error in one of them fails the
            // whole load.
            co_await self->hydrateCatalogTest(&corpora, selection.corpusName,
                                              selection.chapterIndex, selection.sectionIndex);
            if (!self || self->m_disposed) {
                co_return {};
            }
        }
        // A new list object is stored instead of changing the old one, so a selection made earlier
        // still finds its books through m_selectionList.
        self->m_corpora = std::make_shared<QList<PdfWordBookCorpusOption>>(corpora);
        self->notify();
        co_return corpora;
    } catch (...) {
        if (self) {
            self->notify();
        }
        throw;
    }
}

// Swaps one section of the unpublished list for its loaded version. The chapter is matched by its
// stored index, the section by its position. If nothing is loaded or nothing matches, the
// catalogue's entry stays. No member is touched after the wait, so the controller may disappear in
// the meantime.
QCoro::Task<> PdfWordBookController::hydrateCatalogTest(QList<PdfWordBookCorpusOption>* corpora,
                                                        QString corpusName, int chapterIndex,
                                                        int sectionIndex) {
    const std::optional<DictationSelection> loaded =
        co_await m_deps.loadSelection(corpusName, chapterIndex, sectionIndex);
    if (!loaded) {
        co_return;
    }
    for (PdfWordBookCorpusOption& corpus : *corpora) {
        if (corpus.name != corpusName) {
            continue;
        }
        for (PdfWordBookChapterOption& chapter : corpus.chapters) {
            if (chapter.index != chapterIndex) {
                continue;
            }
            if (validPosition(sectionIndex, chapter.tests.size())) {
                chapter.tests[sectionIndex] = loaded->test;
            }
            co_return;
        }
        co_return;
    }
}

// The books, the selection, the range and the layout stay, and nothing is reloaded: the new
// learner is the one a later export and a refresh on return go with.
void PdfWordBookController::updateUser(const std::optional<LoginUser>& user) {
    if (user == m_user) {
        return;
    }
    m_user = user;
    notify();
}

bool PdfWordBookController::hasInitialSelection() const {
    return m_initialSelection.has_value() || !m_initialSelections.isEmpty();
}

// Turns the opener's request, given by corpus name and stored indices, into positions in
// m_corpora. If the second book is "b" and its chapters have stored indices 0 and 2, a request for
// "b", chapter 2 gives m_corpus 1 and m_chapter 1. Without a request nothing is selected and the
// screen stays at NoSelection.
void PdfWordBookController::ensureSelection() {
    if (!hasInitialSelection() || m_corpora->isEmpty()) {
        return;
    }
    // A selection already made in the current list is left alone, so calling this again is
    // harmless.
    if (m_corpus >= 0 && m_selectionList == m_corpora) {
        return;
    }
    const QList<PdfWordBookCorpusOption>& corpora = *m_corpora;
    int corpus = 0;
    if (m_initialSelection) {
        for (int i = 0; i < corpora.size(); ++i) {
            if (corpora.at(i).name == m_initialSelection->corpusName) {
                corpus = i;
                break;
            }
        }
    }
    const PdfWordBookCorpusOption& option = corpora.at(corpus);
    int chapter = -1;
    if (m_initialSelection) {
        for (int i = 0; i < option.chapters.size(); ++i) {
            if (option.chapters.at(i).index == m_initialSelection->chapterIndex) {
                chapter = i;
                break;
            }
        }
    }
    if (chapter < 0) {
        // With no exact match the chapter's fallbacks apply. The pointer found lies in the same
        // contiguous storage as constData, so their difference is its position.
        const PdfWordBookChapterOption* found =
            option.chapterForSourceIndex(m_initialSelection ? m_initialSelection->chapterIndex : 0);
        chapter = found ? static_cast<int>(found - option.chapters.constData()) : -1;
    }
    int test = -1;
    if (chapter >= 0) {
        const PdfWordBookChapterOption& chapterOption = option.chapters.at(chapter);
        const TestData* found = chapterOption.testForSourceIndex(
            m_initialSelection ? m_initialSelection->sectionIndex : 0);
        test = found ? static_cast<int>(found - chapterOption.tests.constData()) : -1;
    }
    m_selectionList = m_corpora;
    m_corpus = corpus;
    m_chapter = chapter;
    m_test = test;
}

// Looks in m_selectionList and not in m_corpora, because the positions belong to the list they
// were chosen in. selectedChapter and selectedTest build on this, so a missing choice at one level
// makes the levels below null as well. The pointers hold until that list is changed or released.
const PdfWordBookCorpusOption* PdfWordBookController::selectedCorpus() const {
    if (!m_selectionList || !validPosition(m_corpus, m_selectionList->size())) {
        return nullptr;
    }
    return &m_selectionList->at(m_corpus);
}

const PdfWordBookChapterOption* PdfWordBookController::selectedChapter() const {
    const PdfWordBookCorpusOption* corpus = selectedCorpus();
    if (!corpus || !validPosition(m_chapter, corpus->chapters.size())) {
        return nullptr;
    }
    return &corpus->chapters.at(m_chapter);
}

const TestData* PdfWordBookController::selectedTest() const {
    const PdfWordBookChapterOption* chapter = selectedChapter();
    if (!chapter || !validPosition(m_test, chapter->tests.size())) {
        return nullptr;
    }
    return &chapter->tests.at(m_test);
}

// Decides which sections are printed; words, the preview names and the export build on it. While
// the opener's list applies, its selections are looked up in the selected book and those for other
// books are skipped. Otherwise the one selected section is returned. The sections are copies,
// independent of later changes to the list.
QList<PdfWordBookTestSource> PdfWordBookController::selectedTestSources() const {
    const PdfWordBookCorpusOption* corpus = selectedCorpus();
    const PdfWordBookChapterOption* chapter = selectedChapter();
    const TestData* test = selectedTest();
    if (m_usesInitialSelections && !m_initialSelections.isEmpty()) {
        if (!corpus) {
            return {};
        }
        QList<PdfWordBookTestSource> sources;
        for (const PdfWordBookSelection& selection : m_initialSelections) {
            if (selection.corpusName != corpus->name) {
                continue;
            }
            const PdfWordBookChapterOption* sourceChapter =
                corpus->chapterForSourceIndex(selection.chapterIndex);
            const TestData* sourceTest =
                sourceChapter ? sourceChapter->testForSourceIndex(selection.sectionIndex) : nullptr;
            if (!sourceTest) {
                continue;
            }
            // The duplicate check compares the stored index, as the opener's lists do.
            const bool duplicate = std::any_of(
                sources.begin(), sources.end(), [&](const PdfWordBookTestSource& source) {
                    return source.chapterIndex == sourceChapter->index &&
                           source.sourceIndex == sourceTest->index;
                });
            if (duplicate) {
                continue;
            }
            sources.append(
                {sourceChapter->name, sourceChapter->index, selection.sectionIndex, *sourceTest});
        }
        // If none of the opener's selections can be found in this book, the selected section
        // stands in for them.
        if (!sources.isEmpty()) {
            return sources;
        }
        if (!test) {
            return {};
        }
        return {{chapter ? chapter->name : QString(), chapter ? chapter->index : 0,
                 static_cast<int>(test->index), *test}};
    }
    if (!test) {
        return {};
    }
    return {{chapter ? chapter->name : QString(), chapter ? chapter->index : 0, m_test, *test}};
}

// Joins the sections in source order and builds a new list on each call. Two sections of 20 and 15
// words with 3 and 0 wrong ones give 35 words for the full range and 3 for the wrong range. A word
// that occurs in both sections appears twice.
QList<WordData> PdfWordBookController::words() const {
    QList<WordData> words;
    for (const PdfWordBookTestSource& source : selectedTestSources()) {
        for (const WordData& word : source.test.wordsData) {
            if (m_wordRange == PdfWordBookWordRange::all || !word.correct) {
                words.append(word);
            }
        }
    }
    return words;
}

// Gives a real name for exactly one source and the general text for any other number. The export
// uses the same text in the document and in the file name.
QString PdfWordBookController::previewChapterName() const {
    const QList<PdfWordBookTestSource> sources = selectedTestSources();
    return sources.size() == 1 ? sources.first().chapterName
                               : UiI18n::tr(QStringLiteral("common.several.chapters.beenSelected"));
}

QString PdfWordBookController::previewTestName() const {
    const QList<PdfWordBookTestSource> sources = selectedTestSources();
    return sources.size() == 1 ? sources.first().test.name
                               : UiI18n::trPlural(QStringLiteral("common.selected.small.section"),
                                                  sources.size());
}

QString PdfWordBookController::corpusLabel() const {
    const PdfWordBookCorpusOption* corpus = selectedCorpus();
    return corpus ? corpus->label : QString();
}

QVariantList PdfWordBookController::previewPages() const {
    return PdfWordBookPreviewModel::pages(m_layout, words());
}

QString PdfWordBookController::layoutTitle() const {
    return PdfWordBookHtml::layoutTitle(m_layout);
}

QString PdfWordBookController::layoutColor() const {
    return PdfWordBookHtml::layoutColor(m_layout);
}

QString PdfWordBookController::webAppOrigin() const {
    // The preview shows what the printed header shows.
    return shownWebOrigin(AppConfig::current().webAppOrigin);
}

// The flag alone is not enough, since Loading, Failed and NoBooks have no preview to cover.
// NoSelection counts because a first choice passes through it before its section is set.
bool PdfWordBookController::showsGenerating() const {
    const Screen shown = screen();
    return m_preparingPreview && (shown == Screen::Content || shown == Screen::NoSelection);
}

QString PdfWordBookController::pageCountText(int page, int pageCount) const {
    return UiI18n::tr(QStringLiteral("pdfWordBook.preview.page"), {wordCount(), page, pageCount});
}

double PdfWordBookController::previewContentWidth(double availableWidth) {
    return PdfWordBookPreviewModel::contentWidth(availableWidth);
}

double PdfWordBookController::previewScaleFor(double availableWidth) const {
    return PdfWordBookPreviewModel::fitScale(availableWidth);
}

// A width of 1000 gives 320, while 1200 would give 384 and is cut to 350.
double PdfWordBookController::sidePanelWidth(double width) {
    return std::min(width * 0.32, 350.0);
}

// Books on hand take priority over the state of the load, so a failure cannot hide them; the state
// matters just while the list is empty. Content needs a selected section but not words, so a range
// that filters out all of them stays on Content.
PdfWordBookController::Screen PdfWordBookController::screen() const {
    if (m_corpora->isEmpty()) {
        switch (m_corporaState) {
            case CorporaState::running:
                return Screen::Loading;
            case CorporaState::failed:
                return Screen::Failed;
            case CorporaState::done:
                return Screen::NoBooks;
        }
    }
    return selectedTest() ? Screen::Content : Screen::NoSelection;
}

QCoro::Task<> PdfWordBookController::showDataPicker(QQuickItem* context) {
    if (m_corpora->isEmpty()) {
        co_return;
    }
    QPointer self(this);
    // The positions mean something only in the list they were chosen in. If m_corpora is another
    // list by now, the selector opens with nothing marked.
    const bool current = m_selectionList == m_corpora;
    const auto chosen = co_await m_deps.pickData(context, *m_corpora, current ? m_corpus : -1,
                                                 current ? m_chapter : -1, current ? m_test : -1);
    // An empty result means the selector was closed without a choice, and the present selection
    // stays.
    if (!self || !chosen) {
        co_return;
    }
    const auto [book, chapter, section] = *chosen;
    co_await self->applyDataSelection(book, chapter, section);
}

// Takes positions in m_corpora, not stored indices. It announces the preparing state, waits
// briefly, loads the section, makes it the selection and then leaves it to markPreviewRendered or
// the fallback timer to end the preparing state.
QCoro::Task<> PdfWordBookController::applyDataSelection(int corpus, int chapter, int test) {
    QPointer self(this);
    // The timer of an earlier selection would otherwise end the preparing state of this one.
    stopFallbackTimer();
    m_preparingPreview = true;
    // If this is 4 and the learner navigates during a wait, cancelPageOperations makes
    // m_generation 5 and the checks below leave at once. The flags need no reset then, as the
    // cancel has done it.
    const int generation = m_generation;
    notify();
    co_await delayFor(kSelectionDelay, m_deps.timers);
    if (!self || self->m_disposed || self->m_generation != generation) {
        co_return;
    }
    // Holding the shared pointer keeps this list alive through the next wait even if m_corpora is
    // replaced, and the loaded section and the selection both go into it.
    const CorpusList list = self->m_corpora;
    try {
        if (!validPosition(corpus, list->size()) ||
            !validPosition(chapter, list->at(corpus).chapters.size())) {
            co_return;
        }
        const QList<TestData>& tests = list->at(corpus).chapters.at(chapter).tests;
        const int position = validPosition(test, tests.size()) ? test : -1;
        // The loader takes the chapter's stored index but the section's position. Without a valid
        // section it is asked for section 0, and the result is not stored because position is -1.
        const std::optional<DictationSelection> loaded = co_await self->m_deps.loadSelection(
            list->at(corpus).name, list->at(corpus).chapters.at(chapter).index,
            position >= 0 ? position : 0);
        if (!self || self->m_disposed || self->m_generation != generation) {
            co_return;
        }
        // Changes the shared list in place, so m_corpora sees the loaded section too while it is
        // the same list. Pointers taken earlier from selectedTest may no longer hold after this.
        if (position >= 0 && loaded) {
            (*list)[corpus].chapters[chapter].tests[position] = loaded->test;
        }
        // From here on the single chosen section counts and no longer the opener's list.
        self->m_usesInitialSelections = false;
        self->m_selectionList = list;
        self->m_corpus = corpus;
        self->m_chapter = chapter;
        self->m_test = position;
        // With no words there is nothing to render, so the busy state ends without waiting for the
        // view.
        if (self->words().isEmpty()) {
            self->m_preparingPreview = false;
        }
        self->notify();
        // The callback checks the generation and the flag again, so it does nothing if the preview
        // was rendered or the page was left in the meantime.
        self->m_fallbackTimer = self->m_deps.timers();
        QPointer<PdfWordBookController> guard = self;
        self->m_fallbackTimer->start(kPreviewFallbackMs, false, [guard, generation] {
            if (guard && !guard->m_disposed && guard->m_generation == generation &&
                guard->m_preparingPreview) {
                guard->m_preparingPreview = false;
                guard->notify();
            }
        });
    } catch (...) {
        // An error that belongs to a cancelled selection is dropped; a current one ends the busy
        // state and goes on to the caller.
        if (self && !self->m_disposed && self->m_generation == generation) {
            self->m_preparingPreview = false;
            self->notify();
            throw;
        }
    }
}

void PdfWordBookController::stopFallbackTimer() {
    if (m_fallbackTimer) {
        m_fallbackTimer->stop();
    }
}

// The view reports here that the preview is drawn. Whichever comes first, this or the timer,
// clears the flag, and the other then finds it cleared and emits nothing.
void PdfWordBookController::markPreviewRendered() {
    stopFallbackTimer();
    if (m_preparingPreview) {
        m_preparingPreview = false;
        notify();
    }
}

void PdfWordBookController::setLayout(PdfWordBookLayout layout) {
    if (layout == m_layout) {
        return;
    }
    m_layout = layout;
    notify();
}

void PdfWordBookController::setWordRange(PdfWordBookWordRange range) {
    if (range == m_wordRange) {
        return;
    }
    m_wordRange = range;
    notify();
}

// Takes the plain number QML works with; a value that is not wordCards falls back to the table, so
// m_layout cannot hold an undefined enumerator.
void PdfWordBookController::setLayoutValue(int value) {
    setLayout(value == static_cast<int>(PdfWordBookLayout::wordCards)
                  ? PdfWordBookLayout::wordCards
                  : PdfWordBookLayout::dictationTable);
}

void PdfWordBookController::setWordRangeValue(int value) {
    setWordRange(value == static_cast<int>(PdfWordBookWordRange::wrong)
                     ? PdfWordBookWordRange::wrong
                     : PdfWordBookWordRange::all);
}

// Raising the generation makes running selections and exports discard their results. They do not
// reset the flags in that case, so it is done here. A catalogue load goes on, as it does not look
// at the generation, and a download already handed over is not stopped; just its message is left
// out.
void PdfWordBookController::cancelPageOperations() {
    ++m_generation;
    stopFallbackTimer();
    // Remembered before the flags are cleared, so that a navigation with nothing running does not
    // make the views recompute.
    const bool wasBusy = m_preparingPreview || m_exporting;
    m_preparingPreview = false;
    m_exporting = false;
    if (wasBusy) {
        notify();
    }
}

// Needs no error handling, since refresh swallows a failure and the books on screen stay.
void PdfWordBookController::refreshCatalogInBackground() {
    startDetached(refresh());
}

QCoro::Task<> PdfWordBookController::refresh() {
    if (m_disposed || !m_user) {
        co_return;
    }
    QPointer self(this);
    // loadCorpora stores its result in m_corpora itself, so the list on screen has to be kept to
    // be put back. With 3 books shown, a catalogue of 4 ends with the same 3, while an empty one
    // leaves the list empty and the screen at NoBooks.
    const CorpusList shown = m_corpora;
    try {
        const QList<PdfWordBookCorpusOption> corpora = co_await loadCorpora(m_user);
        if (!self || self->m_disposed) {
            co_return;
        }
        // The screen keeps its books unless the catalogue turned out empty.
        if (!corpora.isEmpty()) {
            self->m_corpora = shown;
        } else {
            self->m_corporaState = CorporaState::done;
        }
        self->notify();
    } catch (...) {
        if (self) {
            self->m_corpora = shown;
        }
    }
}

// Needs a learner and a selected book. The document and the file name are complete before the
// wait, so changing the selection, range or layout during the download does not affect the file.
// The pointer to the book is not used after the wait, when it may no longer hold.
QCoro::Task<> PdfWordBookController::exportPdf() {
    const PdfWordBookCorpusOption* corpus = selectedCorpus();
    if (!m_user || !corpus) {
        co_return;
    }
    QPointer self(this);
    m_exporting = true;
    const int generation = m_generation;
    notify();
    // Refers to self in the coroutine's frame, so it gives a fresh answer after the wait. Messages
    // are shown just while it is true, so a learner who has left the page gets none.
    const auto current = [&self, generation] {
        return self && !self->m_disposed && self->m_generation == generation;
    };
    try {
        const QString chapterName = previewChapterName();
        const QString sectionName = previewTestName();
        const QString html = PdfWordBookHtml::build({.brandName = brandName(),
                                                     .chapterName = chapterName,
                                                     .corpusLabel = corpus->label,
                                                     .layout = m_layout,
                                                     .primaryColor = m_deps.primaryColor(),
                                                     .sectionName = sectionName,
                                                     .words = words(),
                                                     .webAppOrigin = std::nullopt});
        const QString fileName = safeFileName(
            corpus->label + QLatin1Char('_') + chapterName + QLatin1Char('_') + sectionName +
            QLatin1Char('_') + PdfWordBookHtml::layoutTitle(m_layout) + QStringLiteral(".pdf"));
        const bool delivered = co_await m_deps.download(fileName, html);
        if (current()) {
            if (delivered) {
                self->m_deps.showSuccess(UiI18n::tr(QStringLiteral("pdf.download.started")));
            } else {
                self->m_deps.showInfo(UiI18n::tr(QStringLiteral("common.download.cancelled")));
            }
        }
    } catch (const PdfWordBookExportException& error) {
        // Said once: the export's message already names the failure.
        if (current()) {
            self->m_deps.showError(error.userMessage());
        }
    } catch (...) {
        if (current()) {
            self->m_deps.showError(
                UiI18n::tr(QStringLiteral("export.failed.value"), {std::current_exception()}));
        }
    }
    // After a cancel the flag is already cleared, and it may have been set again by a newer
    // export, which this one must not mark as finished.
    if (current()) {
        self->m_exporting = false;
        self->notify();
    }
}

void PdfWordBookController::requestDataPicker(QQuickItem* context) {
    startDetached(showDataPicker(context));
}

// The check against a second export lies here and not in exportPdf, so direct callers of exportPdf
// have to make it themselves.
void PdfWordBookController::requestExport() {
    if (!m_exporting) {
        startDetached(exportPdf());
    }
}

// Replaces the characters that Windows does not allow in file names one for one, so the length
// stays the same: "A/B: 1?.pdf" becomes "A_B_ 1_.pdf".
QString PdfWordBookController::safeFileName(const QString& name) {
    QString safe = name;
    for (const QChar reserved : QStringLiteral("\\/:*?\"<>|")) {
        safe.replace(reserved, QLatin1Char('_'));
    }
    return safe;
}

QString PdfWordBookController::brandName() const {
    return pdfWordBookBrandNameForLanguage(m_deps.languageCode());
}

// Can be called from QML and again by the destructor. The higher generation turns away running
// selections and exports, and m_disposed keeps notify silent for whatever still finishes.
void PdfWordBookController::dispose() {
    if (m_disposed) {
        return;
    }
    ++m_generation;
    stopFallbackTimer();
    m_disposed = true;
    // The id is 0 if componentComplete has not run, and then there is no listener to remove.
    if (m_navigationListener != 0) {
        appRouteObserver().removeNavigationListener(m_navigationListener);
        m_navigationListener = 0;
    }
}

}  // namespace corvanta
