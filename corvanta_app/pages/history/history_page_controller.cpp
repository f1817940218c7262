/*
 * Shows a learner's answer history for one word-book section, with paging, sorting, playback and
 * collecting of words. Loading fills m_corpora, the picker chooses a section from it, and
 * applySelection reloads that section and stores it as the selected test. From that test, the word
 * range and the sort, rebuildRows derives m_rows, and the getters cut the current page out of it
 * whenever changed makes the view read again. Corpora, selection and audio each have a generation
 * counter, by which a coroutine resuming from a wait learns that a newer one has taken over. Work
 * outside the class goes through m_deps, whose gaps the constructor fills.
 */
#include "pages/history/history_page_controller.h"

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "services/audio/audio_playback_completion.h"
#include "services/audio/reliable_audio_service.h"
#include "services/auth/auth_session_controller.h"
#include "services/diagnostics/crash_reporter.h"
#include "services/dictation/configured_word_book_catalog.h"
#include "services/utils/detached_task.h"
#include "services/utils/json.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

#include <QQuickItem>

#include <algorithm>

namespace corvanta {

using std::chrono::milliseconds;

namespace {

// The lower limit also keeps m_rowsPerPage from being zero, which currentPageRows divides by.
constexpr qint64 kMinRowsPerPage = 1;
constexpr qint64 kMaxRowsPerPage = 500;

// Without a session the dialog is opened with no user. A dialog that ends without a result gives
// false, which makes addSelected keep the ticks.
QCoro::Task<bool> collectWithDialog(QQuickItem* context, std::vector<PersonalWord> words) {
    const AuthSessionController* session = AuthSessionController::instance();
    std::optional<LoginUser> user = session ? session->currentUser() : std::nullopt;
    const std::optional<PersonalVocabularyFavoriteResult> result =
        co_await showPersonalVocabularyFavoriteDialog(context, std::move(user), std::move(words));
    co_return result.has_value();
}

// Disposed from the event loop: the player may be inside one of its own signals.
std::shared_ptr<AudioPlayer> sharedPlayer(std::unique_ptr<AudioPlayer> player) {
    // The deleter also runs when the factory returned no player, since a shared_ptr built from a
    // null pointer and a deleter still calls it; hence the null check.
    return std::shared_ptr<AudioPlayer>(player.release(), [](AudioPlayer* p) {
        if (p) {
            p->deleteLater();
        }
    });
}

// Accepts a rate stored as a number or as text. The string "85.5" is shown unchanged, while a
// blank string, null, or another JSON type becomes "0".
QString rateText(const Json& value) {
    if (value.is_number() || value.is_string()) {
        const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                               : QString::fromStdString(jsonDump(value));
        return jsIsBlank(text) ? QStringLiteral("0") : text;
    }
    return QStringLiteral("0");
}

}  // namespace

HistoryPageController::HistoryPageController(QObject* parent)
    : HistoryPageController(HistoryPageDependencies{}, parent) {}

// Each unset dependency gets its real part, so a caller can replace a single one. loadCatalog and
// loadSelection have no fallback below and are later called without a check, so they must be set
// either by the caller or by readThroughConfiguredCatalog.
HistoryPageController::HistoryPageController(HistoryPageDependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    readThroughConfiguredCatalog(m_deps);
    if (!m_deps.signedIn) {
        m_deps.signedIn = [] {
            const AuthSessionController* session = AuthSessionController::instance();
            return session && session->isAuthenticated();
        };
    }
    if (!m_deps.choose) {
        m_deps.choose = [](QQuickItem* context, HistoryPickerTree tree,
                           HistoryPickerChoice initial)
            -> QCoro::Task<std::optional<HistoryPickerChoice>> {
            // pickerPositions marks a level it did not find with -1; the selector expects an empty
            // optional there, so {1, -1, -1} preselects a book only.
            const auto level = [](int position) {
                return position >= 0 ? std::optional<int>(position) : std::nullopt;
            };
            co_return co_await showWordBookDataSelector<int, int, int>(
                context, std::move(tree), level(initial.book), level(initial.chapter),
                level(initial.section));
        };
    }
    if (!m_deps.collect) {
        m_deps.collect = collectWithDialog;
    }
    if (!m_deps.loadPlayer) {
        m_deps.loadPlayer = [](AudioPlayer* player, QString source) {
            return ReliableAudioService::shared().loadPlayer(player, std::move(source));
        };
    }
    if (!m_deps.createPlayer) {
        m_deps.createPlayer = [] { return createAudioPlayer(); };
    }
    if (!m_deps.showError) {
        m_deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
    if (!m_deps.showWarning) {
        m_deps.showWarning = [](const QString& text) { AppInfoMessage::showWarn(text); };
    }
    // The route observer keeps this callback, so it holds a QPointer instead of this; dispose
    // takes it off again through m_navigationListener.
    QPointer<HistoryPageController> self(this);
    m_navigationListener = appRouteObserver().addNavigationListener([self] {
        if (self) {
            self->handleNavigationChanged();
        }
    });
    if (!m_deps.timers) {
        m_deps.timers = qtTimerFactory();
    }
    if (!m_deps.reportUncaught) {
        m_deps.reportUncaught = [](std::exception_ptr error) {
            CrashReporter::instance().recordError(error, {}, QStringLiteral("history"));
        };
    }
}

HistoryPageController::~HistoryPageController() {
    dispose();
}

// Can be called before the destructor, which calls it again; the second call returns at once.
// m_disposed is set first, so whatever the following steps trigger already finds the controller
// closed. Advancing the counters ends a waiting selection or playback at its next check, and a
// waiting book load stops on m_disposed itself.
void HistoryPageController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    appRouteObserver().unsubscribe(this);
    appRouteObserver().removeNavigationListener(m_navigationListener);
    m_audioGeneration.advance();
    m_selectionGeneration.advance();
    replacePlayer(nullptr);
}

// Refused after dispose, which has already unsubscribed this controller from the route observer.
void HistoryPageController::setRouteName(const QString& name) {
    if (name == m_routeName || m_disposed) {
        return;
    }
    m_routeName = name;
    appRouteObserver().followPage(this, name);
    Q_EMIT changed();
}

// The order of the tests matters. A reload leaves m_failed from the last attempt in place until it
// ends, so loading must be tested first for a retry to show as such. SectionEmpty also covers a
// section that has words when the wrong-only range leaves none.
HistoryPageController::Status HistoryPageController::status() const {
    if (m_corporaLoading) {
        return Status::Loading;
    }
    if (m_failed) {
        return Status::Failed;
    }
    if (m_corpora.isEmpty()) {
        return Status::NoBooks;
    }
    if (!m_selectedTest) {
        return Status::NoSelection;
    }
    return m_rows.isEmpty() ? Status::SectionEmpty : Status::Ready;
}

// ---- the word-book list -------------------------------------------------------------------

QList<HistoryCorpus> HistoryPageController::corporaOf(
    const QList<DictationCorpusCatalog>& catalogue) {
    QList<HistoryCorpus> corpora;
    for (const DictationCorpusCatalog& entry : catalogue) {
        HistoryCorpus corpus{entry.corpusName, entry.label(), {}};
        for (const DictationChapterCatalog& chapter : entry.chapters) {
            // Chapters without sections are skipped, and below so are books left without chapters,
            // so what is listed can be picked down to a section. A chapter's place in the list may
            // therefore differ from its index: with chapters 0, 1 and 2 and an empty 1, chapter 2
            // stands at position 1.
            if (chapter.sections.isEmpty()) {
                continue;
            }
            HistoryChapter listed{chapter.chapterIndex, chapter.chapter.chapterName, {}};
            // Sections are taken over complete and in order, because applySelection passes a
            // section's list position to the load as its test index.
            for (const DictationSectionCatalog& section : chapter.sections) {
                listed.tests.append(section.test);
            }
            corpus.chapters.append(std::move(listed));
        }
        if (!corpus.chapters.isEmpty()) {
            corpora.append(std::move(corpus));
        }
    }
    return corpora;
}

void HistoryPageController::load() {
    startDetached(loadCorpora());
}

// Overlapping loads may finish in any order; only the one started last writes its result. A
// signed-out learner gets an empty list without an error, which status() reports as NoBooks, and a
// catalogue that comes back empty-handed ends the same way.
QCoro::Task<> HistoryPageController::loadCorpora() {
    QPointer<HistoryPageController> self(this);
    const quint64 generation = m_corporaGeneration.advance();
    m_corporaLoading = true;
    Q_EMIT changed();
    QList<HistoryCorpus> corpora;
    std::exception_ptr failure;
    if (m_deps.signedIn()) {
        try {
            const auto catalogue = co_await m_deps.loadCatalog();
            if (catalogue) {
                corpora = corporaOf(*catalogue);
            }
        } catch (...) {
            // Kept until after the check below, so the error of an overtaken load is dropped with
            // its result.
            failure = std::current_exception();
        }
    }
    // self is tested first, because the members read after it no longer exist once the controller
    // is gone.
    if (!self || m_disposed || !m_corporaGeneration.isCurrent(generation)) {
        co_return;
    }
    m_corporaLoading = false;
    m_failed = failure != nullptr;
    m_failureText = failure ? UserFacingErrorMessage::from(failure) : QString();
    m_corpora = failure ? QList<HistoryCorpus>{} : std::move(corpora);
    Q_EMIT changed();
}

// Refreshes the book list and goes back to the first page. The selected section and its rows are
// not reloaded; they stay as applySelection left them.
void HistoryPageController::reloadAfterReturn() {
    if (m_disposed) {
        return;
    }
    resetPagination();
    load();
}

// ---- picking and applying a section -------------------------------------------------------

std::optional<HistorySelection> HistoryPageController::currentSelection() const {
    if (!m_selectedCorpus || !m_selectedChapter || !m_selectedTest) {
        return std::nullopt;
    }
    // No position is given, so pickerPositions finds this section by its id and name.
    return HistorySelection{*m_selectedCorpus, *m_selectedChapter, *m_selectedTest, std::nullopt};
}

// The tree's values are plain list positions. They mean something only together with the list
// passed in, which showPicker therefore keeps for reading the choice back.
HistoryPickerTree HistoryPageController::pickerTree(const QList<HistoryCorpus>& corpora) {
    HistoryPickerTree books;
    for (int b = 0; b < corpora.size(); ++b) {
        WordBookDataBook<int, int, int> book{b, corpora[b].label, {}};
        for (int c = 0; c < corpora[b].chapters.size(); ++c) {
            const HistoryChapter& chapter = corpora[b].chapters[c];
            WordBookDataChapter<int, int> node{c, chapter.name, {}};
            for (int s = 0; s < chapter.tests.size(); ++s) {
                node.sections.push_back({s, chapter.tests[s].name});
            }
            book.chapters.push_back(std::move(node));
        }
        books.push_back(std::move(book));
    }
    return books;
}

// Searches level by level and stops at the first one missing, leaving it and those below at -1. A
// book found at position 1 whose chapter no longer exists gives {1, -1, -1}.
HistoryPickerChoice HistoryPageController::pickerPositions(
    const QList<HistoryCorpus>& corpora, const std::optional<HistorySelection>& selection) {
    HistoryPickerChoice choice{-1, -1, -1};
    if (!selection) {
        return choice;
    }
    for (int b = 0; b < corpora.size() && choice.book < 0; ++b) {
        if (corpora[b].name == selection->corpus.name) {
            choice.book = b;
        }
    }
    if (choice.book < 0) {
        return choice;
    }
    const QList<HistoryChapter>& chapters = corpora[choice.book].chapters;
    for (int c = 0; c < chapters.size() && choice.chapter < 0; ++c) {
        if (chapters[c].index == selection->chapter.index) {
            choice.chapter = c;
        }
    }
    if (choice.chapter < 0) {
        return choice;
    }
    const QList<TestData>& tests = chapters[choice.chapter].tests;
    // A position inside the list is taken as it is. One beyond it, such as 5 in a chapter of four
    // tests, falls through to the search, where id and name must both match.
    if (selection->testPosition && *selection->testPosition >= 0 &&
        *selection->testPosition < tests.size()) {
        choice.section = static_cast<int>(*selection->testPosition);
        return choice;
    }
    for (int s = 0; s < tests.size() && choice.section < 0; ++s) {
        if (tests[s].id == selection->test.id && tests[s].name == selection->test.name) {
            choice.section = s;
        }
    }
    return choice;
}

void HistoryPageController::openPicker(QQuickItem* context) {
    startDetached(showPicker(context));
}

QCoro::Task<> HistoryPageController::showPicker(QQuickItem* context) {
    QPointer<HistoryPageController> self(this);
    QPointer<QQuickItem> view(context);
    HistorySelectionMemory memory = m_deps.preferences
                                        ? HistorySelectionMemory(*m_deps.preferences)
                                        : HistorySelectionMemory();
    const std::optional<HistorySelectionMemoryRecord> record = co_await memory.read();
    // A null context is accepted from the caller; what ends the picker here is a view that was
    // given and has been destroyed during the read.
    if (!self || m_disposed || (context && !view)) {
        co_return;
    }
    // A copy, because a reload can replace m_corpora while the picker is open and the chosen
    // positions count in the list the picker was built from.
    const QList<HistoryCorpus> corpora = m_corpora;
    const std::optional<HistorySelection> current = currentSelection();
    const std::optional<HistorySelection> highlight =
        HistorySelectionMemory::resolve(corpora, current, record);
    HistoryPickerChoice initial = pickerPositions(corpora, highlight ? highlight : current);
    const std::optional<HistoryPickerChoice> chosen =
        co_await m_deps.choose(view, pickerTree(corpora), initial);
    // Empty means that nothing was chosen. The range checks here and below also stop a choice that
    // leaves a level at -1 before it is used as an index.
    if (!chosen || chosen->book < 0 || chosen->book >= corpora.size()) {
        co_return;
    }
    const HistoryCorpus& corpus = corpora[chosen->book];
    if (chosen->chapter < 0 || chosen->chapter >= corpus.chapters.size()) {
        co_return;
    }
    const HistoryChapter& chapter = corpus.chapters[chosen->chapter];
    if (chosen->section < 0 || chosen->section >= chapter.tests.size()) {
        co_return;
    }
    HistorySelection selection{corpus, chapter, chapter.tests[chosen->section], chosen->section};
    // Saved before it is applied, so a failed load still leaves the choice remembered.
    co_await memory.save(selection);
    if (!self || m_disposed) {
        co_return;
    }
    startDetached(applySelection(std::move(selection)));
}

// Waits briefly, loads the section and then makes it the selected one. A second pick or a
// navigation during the delay advances the counter, so this run ends before it has loaded
// anything. Until the load succeeds the previous section stays selected, and it remains so after a
// failure.
QCoro::Task<> HistoryPageController::applySelection(HistorySelection selection) {
    QPointer<HistoryPageController> self(this);
    const quint64 generation = m_selectionGeneration.advance();
    if (!m_disposed) {
        m_isGenerating = true;
        Q_EMIT changed();
    }
    // -1 stands for no usable position; the loaded test is then shown without being written back
    // into the lists.
    const qsizetype position =
        selection.testPosition && *selection.testPosition < selection.chapter.tests.size()
            ? *selection.testPosition
            : -1;
    const auto current = [&] {
        return self && !m_disposed && m_selectionGeneration.isCurrent(generation);
    };
    // Copied: the load and a failure that end after the learner left must not reach into the
    // destroyed controller, whose functions hold the load's captures.
    const auto reportUncaught = m_deps.reportUncaught;
    const auto loadSelection = m_deps.loadSelection;
    try {
        co_await delayFor(kApplyDelay, m_deps.timers);
        if (!current()) {
            co_return;
        }
        const std::optional<DictationSelection> loaded = co_await loadSelection(
            selection.corpus.name, static_cast<int>(selection.chapter.index),
            static_cast<int>(std::max<qsizetype>(position, 0)));
        if (!current()) {
            co_return;
        }
        // When the load returns nothing, the test already held in the book list is shown instead.
        TestData shown = loaded ? loaded->test : selection.test;
        if (position >= 0) {
            selection.chapter.tests[position] = shown;
            // The fresh test also goes into the book list, so a later pick starts from it. The
            // list may have been reloaded during the wait, so the book and chapter are looked up
            // again by name and index, and the position is checked against the chapter found.
            for (HistoryCorpus& corpus : m_corpora) {
                if (corpus.name != selection.corpus.name) {
                    continue;
                }
                for (HistoryChapter& chapter : corpus.chapters) {
                    if (chapter.index == selection.chapter.index &&
                        position < chapter.tests.size()) {
                        chapter.tests[position] = shown;
                    }
                }
            }
        }
        // rebuildRows reads the selected test and the range, so both are set before it. Ticks
        // belong to the rows of the old section and are dropped, while the sort is kept. The page
        // is reset by hand rather than through resetPagination, which would emit changed before
        // the rows are rebuilt.
        m_selectedCorpus = selection.corpus;
        m_selectedChapter = selection.chapter;
        m_selectedTest = std::move(shown);
        m_wrongOnly = false;
        m_selectedKeys.clear();
        m_pageIndex = 0;
        ++m_paginationRevision;
        m_isGenerating = false;
        rebuildRows();
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (current()) {
            m_isGenerating = false;
            Q_EMIT changed();
            // Shown as well: the handler of uncaught errors reports to no one on screen.
            m_deps.showError(UserFacingErrorMessage::from(failure));
        }
        // Outside the check on purpose of reach: a failure is reported even if the selection was
        // overtaken or the controller is gone, which is why the function was copied beforehand.
        reportUncaught(failure);
    }
}

// A navigation cancels a selection still being applied. The cancelled coroutine returns without
// touching m_isGenerating, so the flag has to be cleared here or the page would stay in its
// generating state.
void HistoryPageController::handleNavigationChanged() {
    m_selectionGeneration.advance();
    if (!m_disposed && m_isGenerating) {
        m_isGenerating = false;
        Q_EMIT changed();
    }
}

// ---- rows, range, sort and paging ---------------------------------------------------------

QList<HistoryRow> HistoryPageController::buildRows(const std::optional<TestData>& test,
                                                   bool wrongOnly, Sort sort, bool descending) {
    if (!test || test->wordsData.isEmpty()) {
        return {};
    }
    QList<WordData> kept;
    for (const WordData& word : test->wordsData) {
        if (!wrongOnly || !word.correct) {
            kept.append(word);
        }
    }
    // The longest history among the kept words is found first, because fromWord receives the same
    // column count for each row.
    qint64 columns = 0;
    for (const WordData& word : kept) {
        columns = std::max<qint64>(columns, effectiveHistory(word).size());
    }
    QList<HistoryRow> rows;
    rows.reserve(kept.size());
    // The number counts the kept words, not the section's: if only words 2 and 4 of five are
    // wrong, the wrong-only range numbers them 1 and 2.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        rows.append(HistoryRow::fromWord(kept[i], i + 1, columns));
    }
    const auto less = [sort](const HistoryRow& a, const HistoryRow& b) {
        switch (sort) {
        case Sort::HistoryCount:
            return a.practiceCount < b.practiceCount;
        case Sort::CorrectRate:
            return a.correctRate < b.correctRate;
        case Sort::Original:
            break;
        }
        return a.index < b.index;
    };
    // Descending swaps the arguments instead of negating the result; a negated comparison would
    // call equal rows smaller than each other, which std::stable_sort does not allow. Ties keep
    // their order in both directions: practice counts 3, 5, 3 for rows 1, 2, 3 sort descending to
    // rows 2, 1, 3.
    std::stable_sort(rows.begin(), rows.end(), [&](const HistoryRow& a, const HistoryRow& b) {
        return descending ? less(b, a) : less(a, b);
    });
    return rows;
}

void HistoryPageController::rebuildRows() {
    m_rows = buildRows(m_selectedTest, m_wrongOnly, m_sort, m_sortDescending);
}

// The revision goes up even when the page was already 0, so a reset can be noticed although the
// index has not changed.
void HistoryPageController::resetPagination() {
    m_pageIndex = 0;
    ++m_paginationRevision;
    Q_EMIT changed();
}

// Pulls a page index that has become too large back to the last page, and stores it although the
// method is const. The page count rounds up: 101 rows at 50 per page give (101 + 49) / 50 = 3
// pages, so index 5 becomes 2 and the slice from row 100 holds one row.
QList<HistoryRow> HistoryPageController::currentPageRows() const {
    if (m_rows.isEmpty()) {
        return {};
    }
    const qint64 pages = (m_rows.size() + m_rowsPerPage - 1) / m_rowsPerPage;
    if (m_pageIndex >= pages) {
        m_pageIndex = pages - 1;
    }
    return m_rows.mid(m_pageIndex * m_rowsPerPage, m_rowsPerPage);
}

// The rows are rebuilt before the reset, whose changed signal makes the view read them. Ticks are
// kept by key, so those on rows that disappear come back with the rows.
void HistoryPageController::toggleWordRange() {
    m_wrongOnly = !m_wrongOnly;
    rebuildRows();
    resetPagination();
}

void HistoryPageController::toggleSort(int sort) {
    // Clamped so that the cast yields one of the three sort values; 7, for example, is taken as 2.
    const auto next = static_cast<Sort>(std::clamp(sort, 0, 2));
    if (next == m_sort) {
        m_sortDescending = !m_sortDescending;
    } else {
        // A newly chosen column starts descending.
        m_sort = next;
        m_sortDescending = true;
    }
    rebuildRows();
    resetPagination();
}

// Takes a page change or a size change, not both: with a new size the page is ignored and paging
// starts over. A negative page becomes 0, and one past the end is corrected by currentPageRows on
// the next read.
void HistoryPageController::onPageEvent(int page, int rowsPerPage) {
    if (rowsPerPage == m_rowsPerPage) {
        if (page != m_pageIndex) {
            m_pageIndex = std::max(page, 0);
            Q_EMIT changed();
        }
        return;
    }
    setRowsPerPage(rowsPerPage);
}

void HistoryPageController::setRowsPerPage(int rowsPerPage) {
    // 0 becomes 1 and 900 becomes 500. The comparison uses the clamped value, so asking for 900
    // when 500 is already set changes nothing and keeps the page.
    const qint64 clamped = std::clamp<qint64>(rowsPerPage, kMinRowsPerPage, kMaxRowsPerPage);
    if (clamped == m_rowsPerPage) {
        return;
    }
    m_rowsPerPage = clamped;
    resetPagination();
}

// ---- ticks ---------------------------------------------------------------------------------

void HistoryPageController::setRowSelected(const QString& key, bool selected) {
    // A key is added only when it is absent, so the list holds it once, and changed is emitted
    // only if the tick really changed.
    const bool has = m_selectedKeys.contains(key);
    if (selected && !has) {
        m_selectedKeys.append(key);
    } else if (!selected && has) {
        m_selectedKeys.removeAll(key);
    } else {
        return;
    }
    Q_EMIT changed();
}

// Touches the rows of the current page only; ticks on other pages stay. The signal comes once,
// after the loop, rather than per row.
void HistoryPageController::selectAllOnPage(bool selected) {
    for (const HistoryRow& row : currentPageRows()) {
        const bool has = m_selectedKeys.contains(row.key());
        if (selected && !has) {
            m_selectedKeys.append(row.key());
        } else if (!selected && has) {
            m_selectedKeys.removeAll(row.key());
        }
    }
    Q_EMIT changed();
}

// Counts ticked rows instead of keys, as m_selectedKeys may hold rows the range hides: with six
// ticks and two of those rows left in the wrong-only range, the result is 2.
int HistoryPageController::selectedCount() const {
    int count = 0;
    for (const HistoryRow& row : m_rows) {
        count += m_selectedKeys.contains(row.key()) ? 1 : 0;
    }
    return count;
}

int HistoryPageController::selectAllState() const {
    const QList<HistoryRow> page = currentPageRows();
    qsizetype ticked = 0;
    for (const HistoryRow& row : page) {
        ticked += m_selectedKeys.contains(row.key()) ? 1 : 0;
    }
    // Without the empty test a page with no rows would count as fully ticked, since 0 equals 0.
    if (!page.isEmpty() && ticked == page.size()) {
        return 2;
    }
    return ticked > 0 ? 1 : 0;
}

void HistoryPageController::addAllToPersonalVocabulary(QQuickItem* context) {
    if (m_rows.isEmpty()) {
        m_deps.showWarning(UiI18n::tr(QStringLiteral("common.there.words.collected")));
        return;
    }
    // Replaces the ticks with the rows of all pages, so that addSelected collects them by its
    // usual path. If the dialog ends without a result, those ticks stay in place of the earlier
    // ones.
    m_selectedKeys.clear();
    for (const HistoryRow& row : m_rows) {
        m_selectedKeys.append(row.key());
    }
    Q_EMIT changed();
    startDetached(addSelected(context));
}

QCoro::Task<> HistoryPageController::addSelected(QQuickItem* context) {
    if (!m_deps.signedIn()) {
        co_return;
    }
    QPointer<HistoryPageController> self(this);
    std::vector<PersonalWord> words;
    // Goes through the rows rather than the keys: the words come in the order shown, and ticked
    // rows outside the current range are not collected. The words are copied here, so a change to
    // the rows during the dialog does not alter them.
    for (const HistoryRow& row : m_rows) {
        if (m_selectedKeys.contains(row.key())) {
            words.push_back(toPersonalWord(row.word));
        }
    }
    if (words.empty()) {
        m_deps.showWarning(UiI18n::tr(QStringLiteral("common.no.words.selected")));
        co_return;
    }
    const bool stored = co_await m_deps.collect(context, std::move(words));
    // Ticks are cleared only when the words were stored, so a dismissed dialog leaves them for
    // another attempt.
    if (self && !m_disposed && stored) {
        m_selectedKeys.clear();
        Q_EMIT changed();
    }
}

// ---- playback ------------------------------------------------------------------------------

void HistoryPageController::playAudio(const QString& rowKey) {
    // Plays the first row with this key and ignores an unknown one. The word is passed by value,
    // so playback does not depend on m_rows, which may be rebuilt while it runs.
    for (const HistoryRow& row : m_rows) {
        if (row.key() == rowKey) {
            startDetached(play(row.word));
            return;
        }
    }
}

void HistoryPageController::replacePlayer(std::shared_ptr<AudioPlayer> next) {
    // m_player already holds the new player when the old one is told to stop. An exception thrown
    // out of that stop is dropped, so it cannot keep the next word from playing.
    std::shared_ptr<AudioPlayer> old = std::exchange(m_player, std::move(next));
    if (!old) {
        return;
    }
    try {
        startDetached(old->stop());
    } catch (...) {
    }
}

// A word without a source returns before the counter advances, so playback under way goes on.
// Otherwise the counter moves before the old player is stopped; the earlier play then wakes up as
// overtaken and neither shows an error nor clears the new word's key.
QCoro::Task<> HistoryPageController::play(WordData word) {
    if (jsIsBlank(word.audioSrc) || m_disposed) {
        co_return;
    }
    QPointer<HistoryPageController> self(this);
    const quint64 generation = m_audioGeneration.advance();
    const QString key = historyWordAudioKey(word);
    m_playingAudioKey = key;
    Q_EMIT changed();
    // This local share keeps the player alive across the waits below, even when replacePlayer puts
    // another one into m_player.
    std::shared_ptr<AudioPlayer> player = sharedPlayer(m_deps.createPlayer());
    replacePlayer(player);
    const auto current = [&] {
        return self && !m_disposed && m_audioGeneration.isCurrent(generation);
    };
    try {
        // Thrown into the handler below, so that a missing player shows the same message as a
        // failed load.
        if (!player) {
            throw AudioPlayerException(QStringLiteral("no audio player"));
        }
        const ReliableAudioLoadResult loaded =
            co_await m_deps.loadPlayer(player.get(), jsTrim(word.audioSrc));
        // An overtaken load skips the playback without an error. The duration found by the load is
        // preferred, with the player's own as fallback.
        if (current() && !loaded.superseded) {
            const auto duration = loaded.duration ? loaded.duration : player->duration();
            co_await playUntilEnd(player.get(), playbackEndWait(generation, duration));
        }
    } catch (...) {
        if (current()) {
            m_deps.showError(UiI18n::tr(QStringLiteral("audio.play.failure")));
        }
    }
    // Reached after a normal end as well as a failure. Only the play still current resets the key;
    // an overtaken one leaves it to its successor.
    if (current() && m_playingAudioKey == key) {
        m_playingAudioKey.reset();
        Q_EMIT changed();
    }
}

PlaybackEndWait HistoryPageController::playbackEndWait(quint64 generation,
                                                       std::optional<milliseconds> duration) {
    QPointer<HistoryPageController> self(this);
    PlaybackEndWait wait;
    wait.limit = playbackCompletionLimit(duration);
    wait.timers = m_deps.timers;
    // Asked while the player runs, possibly after the controller is gone, so it goes through the
    // QPointer before it reads a member.
    wait.stillWanted = [self, generation] {
        return self && !self->m_disposed && self->m_audioGeneration.isCurrent(generation);
    };
    return wait;
}

// ---- what the view shows --------------------------------------------------------------------

int HistoryPageController::maxHistoryCount() const {
    qint64 largest = 0;
    for (const HistoryRow& row : m_rows) {
        largest = std::max(largest, row.practiceCount);
    }
    return static_cast<int>(largest);
}

// Taken from the rows of all pages, so the number of answer columns does not change while paging.
// It is capped at kMaxAnswerColumns, and without rows it is 0.
int HistoryPageController::answerColumnCount() const {
    return static_cast<int>(std::clamp<qint64>(maxHistoryCount(), 0, kMaxAnswerColumns));
}

int HistoryPageController::largestIndex() const {
    qint64 largest = 0;
    for (const HistoryRow& row : currentPageRows()) {
        largest = std::max(largest, row.index);
    }
    return static_cast<int>(largest);
}

QVariantList HistoryPageController::pageRows() const {
    QVariantList list;
    const int columns = answerColumnCount();
    for (const HistoryRow& row : currentPageRows()) {
        QVariantList answers;
        // Each row gets the same number of answer cells, so they line up under the headers: with
        // three columns and one recorded answer, two cells with empty text and tooltip follow the
        // first.
        for (int n = 0; n < columns; ++n) {
            const InputHistory* entry = n < row.history.size() ? &row.history[n] : nullptr;
            answers.append(QVariantMap{
                {QStringLiteral("value"), entry ? entry->value : QString()},
                {QStringLiteral("tooltip"),
                 entry ? formatHistoryTimestamp(entry->timeSeconds) : QString()},
            });
        }
        list.append(QVariantMap{
            {QStringLiteral("key"), row.key()},
            {QStringLiteral("index"), row.index},
            {QStringLiteral("word"), row.word.word},
            {QStringLiteral("audioKey"), historyWordAudioKey(row.word)},
            {QStringLiteral("translation"),
             row.word.transStr.isEmpty() ? UiI18n::tr(QStringLiteral("translation.text"))
                                         : row.word.transStr},
            {QStringLiteral("latestInput"), row.latestInput()},
            {QStringLiteral("answers"), answers},
            {QStringLiteral("practiceCount"), row.practiceCount},
            {QStringLiteral("correctRate"), QString::number(row.correctRate, 'f', 2) +
                                                QLatin1Char('%')},
            {QStringLiteral("selected"), m_selectedKeys.contains(row.key())},
        });
    }
    return list;
}

// Widths change in steps at 1120 and 1380. The index column grows by 10 for each digit after the
// second: a largest number of 1234 gives 80 + 20 = 100 in the wide and medium tiers and 70 + 20 =
// 90 in the narrow one. Negative numbers count as 0, so a minus sign adds no digit.
QVariantMap HistoryPageController::columnWidthsFor(double availableWidth, qint64 largestNumber) {
    enum Tier { Wide, Medium, Narrow };
    const Tier tier = availableWidth >= 1380 ? Wide : availableWidth >= 1120 ? Medium : Narrow;
    const auto pick = [tier](int wide, int medium, int narrow) {
        return tier == Wide ? wide : tier == Medium ? medium : narrow;
    };
    const int digits = static_cast<int>(QString::number(std::max<qint64>(largestNumber, 0)).size());
    const int index = (tier == Narrow ? 70 : 80) + 10 * std::max(digits - 2, 0);
    return {
        {QStringLiteral("index"), index},
        {QStringLiteral("word"), pick(240, 200, 160)},
        {QStringLiteral("translation"), pick(420, 300, 240)},
        {QStringLiteral("latest"), pick(240, 260, 120)},
        {QStringLiteral("answer"), pick(260, 260, 120)},
        {QStringLiteral("practiceCount"), pick(136, 136, 140)},
        {QStringLiteral("accuracy"), pick(136, 136, 132)},
    };
}

QVariantMap HistoryPageController::columnWidths(double availableWidth) const {
    return columnWidthsFor(availableWidth, std::max(totalCount(), largestIndex()));
}

// Gives 0 for no answer, 1 for a match and 2 for a mismatch, ignoring case and outer spaces: "
// Apple " matches "apple", "aple" does not. Input made only of spaces is not empty, so it is
// compared and comes out as 2 for an ordinary word.
int HistoryPageController::answerTone(const QString& value, const QString& word) {
    if (value.isEmpty()) {
        return 0;
    }
    return jsToLowerCase(jsTrim(value)) == jsToLowerCase(jsTrim(word)) ? 1 : 2;
}

// Before a section is applied, each level falls back to a translated general label and the rate to
// "0", so the header line is complete from the start. The values fill the translated text in the
// order corpus, chapter, section, rate.
QString HistoryPageController::sourceText() const {
    const QString corpus = m_selectedCorpus ? m_selectedCorpus->label
                                            : UiI18n::tr(QStringLiteral("common.corpus"));
    const QString chapter =
        m_selectedChapter ? m_selectedChapter->name : UiI18n::tr(QStringLiteral("chapter.text"));
    const QString section =
        m_selectedTest ? m_selectedTest->name : UiI18n::tr(QStringLiteral("section.actions"));
    const QString rate = m_selectedTest ? rateText(m_selectedTest->correctRate) : QStringLiteral("0");
    return UiI18n::tr(QStringLiteral("history.record.accuracy.header"),
                      {corpus, chapter, section, rate});
}

// Empty until a section has been applied; unlike the header line it has no fallback labels.
QString HistoryPageController::selectionSummary() const {
    if (!m_selectedTest) {
        return {};
    }
    return UiI18n::tr(QStringLiteral("common.accuracy.summary.format"),
                      {m_selectedTest->name, rateText(m_selectedTest->correctRate)});
}

}  // namespace corvanta
