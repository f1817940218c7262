/*
 * Loads the wrong-word chapters, groups them into books, tracks which book, chapters and sections
 * are chosen, and hands the chosen sections to audio export, PDF or the personal vocabulary.
 * loadChapters() fills m_chapters; m_corpora is derived from it and the plan's books, and is
 * rebuilt when the plan changes. The view lists are computed from that state on each read, and
 * changed() tells QML to read again. Long tasks guard themselves with a QPointer, m_alive and an
 * operation generation, so a late result cannot disturb a destroyed page or a newer operation.
 */
#include "pages/wrong_words/export/wrong_word_export_page_state.h"
#include "pages/wrong_words/wrong_words_favorite_dialog.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "pages/wrong_words/wrong_words_page_binding.h"
#include "services/auth/auth_session_controller.h"
#include "services/dictation/corpus_book_index_service.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/pdf_word_book/pdf_word_book_page_opener.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

#include <QTimer>
#include <QVariantMap>

#include <memory>

namespace corvanta {

namespace {

// Fills only the functions left empty, so a caller can replace some and keep the rest. planBooks
// is not set here because it needs the state's own plan and directory; the constructor adds it.
WrongWordExportPageDependencies withDefaults(WrongWordExportPageDependencies deps) {
    if (!deps.loadChapters) {
        // One loader serves every later call and lives as long as the function that holds it.
        auto loader = std::make_shared<DictationCorpusLoader>();
        deps.loadChapters = [loader]() -> QCoro::Task<QList<WrongWordChapter>> {
            WrongWordExportDataService service(*loader);
            co_return co_await service.load();
        };
    }
    if (!deps.readBookTags) {
        deps.readBookTags = []() -> QCoro::Task<QHash<QString, QStringList>> {
            CorpusBookIndexMetadataCache::ensureLocaleListener();
            const CorpusBookIndexSummaries summaries = co_await CorpusBookIndexMetadataCache{}.readAll();
            QHash<QString, QStringList> tags;
            for (const auto& [name, metadata] : summaries.entries()) {
                tags.insert(name, metadata.tags);
            }
            co_return tags;
        };
    }
    if (!deps.exportAudio) {
        // The owner is the page state's address, used as an identity. cancelOwnedTasks is given
        // the same pointer, which ties a cancellation to this page's export.
        deps.exportAudio = [](WrongWordExportSelection selection, const void* owner) {
            return runWithExportProgress(std::move(selection), owner);
        };
    }
    if (!deps.cancelOwnedTasks) {
        deps.cancelOwnedTasks = [](const void* owner) {
            // There may be no processing controller, and then there is nothing to cancel.
            if (AppProcessingController* processing = AppProcessingController::instance()) {
                processing->cancelOwner(owner);
            }
        };
    }
    if (!deps.addToPersonal) {
        deps.addToPersonal = &collectWrongWordsIntoPersonalVocabulary;
    }
    if (!deps.openPdfWordBook) {
        // The chosen sections, their wrong words in the table.
        deps.openPdfWordBook = [](WrongWordExportSelection selection) {
            PdfWordBookOpening opening;
            if (AuthSessionController* session = AuthSessionController::instance()) {
                opening.user = session->currentUser();
            }
            for (const WrongWordExportSection& section : selection.sections) {
                opening.initialSelections.append(
                    PdfWordBookSelection{section.corpusName, static_cast<int>(section.chapterIndex),
                                         static_cast<int>(section.testIndex)});
            }
            // The first chosen section is also the one to open with. The check matters because
            // first() must not be called on an empty list.
            if (!opening.initialSelections.isEmpty()) {
                opening.initialSelection = opening.initialSelections.first();
            }
            opening.wrongOnly = true;
            return openPdfWordBookPage(QStringLiteral("wrong-word-pdf-export"), std::move(opening));
        };
    }
    if (!deps.showError) {
        deps.showError = [](const QString& text) { AppInfoMessage::showError(text); };
    }
    if (!deps.showSuccess) {
        deps.showSuccess = [](const QString& text) { AppInfoMessage::showSuccess(text); };
    }
    return deps;
}

bool isSelectable(const WrongWordSection& section) {
    // Both conditions count: a section may be marked as having words and still carry no entries,
    // and then there is nothing to export from it.
    return section.hasWords && !section.entries.isEmpty();
}

QString twoDecimals(double value) {
    return twoDecimalText(value);
}

}  // namespace

// Plan tags come first, and tags that differ only in case or outer spaces are merged, the first
// spelling winning. Plan tags "Travel " and "Core" with corpus tags "travel" and "Exam" give
// "Travel", "Core", "Exam".
QStringList mergeWrongWordExportBookTags(const QStringList& planTags,
                                         const QStringList& corpusTags) {
    QStringList merged;
    QSet<QString> seen;
    for (const QStringList* list : {&planTags, &corpusTags}) {
        for (const QString& tag : *list) {
            const QString trimmed = jsTrim(tag);
            const QString key = jsToLowerCase(trimmed);
            if (trimmed.isEmpty() || seen.contains(key)) {
                continue;
            }
            seen.insert(key);
            merged.append(trimmed);
        }
    }
    return merged;
}

WrongWordExportPageState::WrongWordExportPageState(QObject* parent)
    : WrongWordExportPageState(std::nullopt, QString(), {}, parent) {}

WrongWordExportPageState::WrongWordExportPageState(std::optional<LoginUser> user,
                                                   QString initialCorpusName,
                                                   WrongWordExportPageDependencies dependencies,
                                                   QObject* parent)
    : QObject(parent),
      m_deps(withDefaults(std::move(dependencies))),
      m_user(std::move(user)),
      m_initialCorpusName(std::move(initialCorpusName)) {
    if (!m_deps.planBooks) {
        // Reads m_plan at each call, so a plan set later is picked up. No value means the books
        // are not known, as with no plan or one still loading. An empty list is different: the
        // plan is known to have no books, and buildCorpora() then drops every corpus.
        m_deps.planBooks = [this]() -> std::optional<QList<PlanBook>> {
            auto* plan = qobject_cast<LearningPlanController*>(m_plan.data());
            if (!plan || plan->loading()) {
                return std::nullopt;
            }
            QList<PlanBook> books;
            for (const PlanHubEntry& entry : m_directory.entries(*plan)) {
                books.append(entry.book);
            }
            return books;
        };
    }
}

// A QPointer to this object is cleared only in the QObject destructor, which runs later. m_alive
// is therefore lowered first, so that a task resumed by the cancellation sees that the page is
// ending.
WrongWordExportPageState::~WrongWordExportPageState() {
    m_alive = false;
    QObject::disconnect(m_planConnection);
    m_deps.cancelOwnedTasks(this);
}

void WrongWordExportPageState::setPlanController(QObject* plan) {
    // Setting the same plan again must not connect its signal a second time.
    if (m_plan == plan) {
        return;
    }
    QObject::disconnect(m_planConnection);
    m_plan = plan;
    if (plan) {
        // A plan's change is taken once it has finished loading; while loading it is ignored.
        if (auto* learningPlan = qobject_cast<LearningPlanController*>(plan)) {
            m_planConnection = connect(learningPlan, &LearningPlanController::changed, this,
                                       [this] { reconcileCorporaWithPlan(); });
        }
    }
    // Chapters loaded before this plan arrived were grouped without it, so they are grouped again
    // on the next turn of the event loop. The comparison with the bound plan drops the call if
    // another plan has been set by then. A plan that is still loading is skipped here and handled
    // through its signal.
    if (m_deps.planBooks() && !m_chapters.isEmpty()) {
        QPointer<WrongWordExportPageState> self(this);
        QPointer<QObject> bound(plan);
        QTimer::singleShot(0, this, [self, bound] {
            if (self && self->m_plan == bound) {
                self->reconcileCorporaWithPlan();
            }
        });
    }
    Q_EMIT changed();
}

int WrongWordExportPageState::corpusSectionTotal(const WrongWordCorpus& corpus) {
    int total = 0;
    for (const WrongWordChapter& chapter : corpus.chapters) {
        total += static_cast<int>(chapter.sections.size());
    }
    return total;
}

qint64 WrongWordExportPageState::chapterWordTotal(const WrongWordChapter& chapter) {
    // The chapter's own total wins whenever it is positive. With a total of 0 and sections of 12
    // and 8 words the result is 20; with a total of 25 it is 25, whatever the sections add up to.
    if (chapter.totalWords > 0) {
        return chapter.totalWords;
    }
    qint64 total = 0;
    for (const WrongWordSection& section : chapter.sections) {
        total += section.wordCount;
    }
    return total;
}

qint64 WrongWordExportPageState::corpusWordTotal(const WrongWordCorpus& corpus) {
    qint64 total = 0;
    for (const WrongWordChapter& chapter : corpus.chapters) {
        total += chapterWordTotal(chapter);
    }
    return total;
}

// The pointer leads into m_corpora and is valid only until that list is rebuilt, so it must not be
// kept across a load or a plan change. Null means that no book is chosen or that the chosen name
// is no longer listed.
const WrongWordCorpus* WrongWordExportPageState::selectedCorpus() const {
    if (!m_selectedCorpusName) {
        return nullptr;
    }
    for (const WrongWordCorpus& corpus : m_corpora) {
        if (corpus.corpusName == *m_selectedCorpusName) {
            return &corpus;
        }
    }
    return nullptr;
}

bool WrongWordExportPageState::selectedCorpusHasChapters() const {
    const WrongWordCorpus* corpus = selectedCorpus();
    return corpus && !corpus->chapters.isEmpty();
}

// Groups chapters by corpus name in order of first appearance, then fits the groups to the plan.
// For chapters of A, B and C and a plan listing C then A, the result is C, A; while the plan's
// books are unknown it is A, B, C.
QList<WrongWordCorpus> WrongWordExportPageState::buildCorpora(
    const QList<WrongWordChapter>& chapters) const {
    QStringList order;
    QHash<QString, QList<WrongWordChapter>> groups;
    QHash<QString, QString> fallbackLabels;
    for (const WrongWordChapter& chapter : chapters) {
        if (!groups.contains(chapter.corpusName)) {
            order.append(chapter.corpusName);
        }
        groups[chapter.corpusName].append(chapter);
        // Each insert replaces the one before, so the label of the corpus's last chapter becomes
        // the fallback.
        fallbackLabels.insert(chapter.corpusName, chapter.corpusLabel);
    }
    const std::optional<QList<PlanBook>> planBooks = m_deps.planBooks();
    QHash<QString, PlanBook> byId;
    if (planBooks) {
        for (const PlanBook& book : *planBooks) {
            byId.insert(book.id, book);
        }
    }
    QList<WrongWordCorpus> corpora;
    for (const QString& name : order) {
        WrongWordCorpus corpus;
        corpus.corpusName = name;
        const QString fallback = fallbackLabels.value(name);
        // The plan's label is preferred, then the chapters' label, then the bare corpus name, so
        // the label is blank only if all that is left is blank.
        corpus.label = byId.contains(name)
                           ? localizedSpecialCorpusLabel(name, byId.value(name).label)
                           : (fallback.isEmpty() ? name : fallback);
        corpus.tags = m_bookTags.value(name);
        corpus.chapters = groups.value(name);
        // With the plan unknown every corpus is kept, so the page can show books before the plan
        // has loaded.
        if (!planBooks || byId.contains(name)) {
            corpora.append(corpus);
        }
    }
    if (!planBooks) {
        return corpora;
    }
    // In the book directory's order.
    QList<WrongWordCorpus> ordered;
    for (const PlanBook& book : *planBooks) {
        for (const WrongWordCorpus& corpus : corpora) {
            if (corpus.corpusName == book.id) {
                ordered.append(corpus);
            }
        }
    }
    return ordered;
}

// Adds to the open chapters without closing others; callers that change the book clear the set
// first. A corpus with no chapters opens nothing.
void WrongWordExportPageState::openFirstChapterOf(const QString& corpusName) {
    for (const WrongWordCorpus& corpus : m_corpora) {
        if (corpus.corpusName == corpusName && !corpus.chapters.isEmpty()) {
            m_expandedChapterKeys.insert(corpus.chapters.first().selectionKey());
            return;
        }
    }
}

QCoro::Task<> WrongWordExportPageState::loadChapters() {
    QPointer<WrongWordExportPageState> self(this);
    // Signed out is not an error: the lists and the selection are emptied, and the page ends up
    // neither loading nor failed.
    if (!m_user) {
        m_chapters.clear();
        m_corpora.clear();
        m_selectedCorpusName.reset();
        m_selectedSectionKeys.clear();
        m_expandedChapterKeys.clear();
        m_loading = false;
        m_errorMessage.reset();
        Q_EMIT changed();
        co_return;
    }
    m_loading = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    try {
        QList<WrongWordChapter> chapters = co_await m_deps.loadChapters();
        // The page can go away during either await, so the check follows each one. The pointer is
        // tested first because m_alive can be read only while the object exists.
        if (!self || !m_alive) {
            co_return;
        }
        QHash<QString, QStringList> tags = co_await m_deps.readBookTags();
        if (!self || !m_alive) {
            co_return;
        }
        // Members are replaced only after both reads have succeeded, so a failed reload keeps the
        // earlier books and selection.
        m_bookTags = std::move(tags);
        m_chapters = std::move(chapters);
        m_corpora = buildCorpora(m_chapters);
        const auto has = [this](const QString& name) {
            return std::any_of(m_corpora.begin(), m_corpora.end(),
                               [&name](const WrongWordCorpus& c) { return c.corpusName == name; });
        };
        // The book already chosen comes first, so a reload does not move the reader. The initial
        // name matters only when that choice is absent or gone, and the first book is the last
        // resort.
        if (m_selectedCorpusName && has(*m_selectedCorpusName)) {
            // kept
        } else if (!m_initialCorpusName.isEmpty() && has(m_initialCorpusName)) {
            m_selectedCorpusName = m_initialCorpusName;
        } else if (!m_corpora.isEmpty()) {
            m_selectedCorpusName = m_corpora.first().corpusName;
        } else {
            m_selectedCorpusName.reset();
        }
        // The valid keys come from all loaded chapters, not only from those of the books the plan
        // lets through.
        QSet<QString> validSections;
        QSet<QString> validChapters;
        for (const WrongWordChapter& chapter : m_chapters) {
            validChapters.insert(chapter.selectionKey());
            for (const WrongWordSection& section : chapter.sections) {
                validSections.insert(section.selectionKey());
            }
        }
        m_expandedChapterKeys.intersect(validChapters);
        // Chapters left open stay open over a reload; the first one is opened only when none
        // remains.
        if (m_expandedChapterKeys.isEmpty() && m_selectedCorpusName) {
            openFirstChapterOf(*m_selectedCorpusName);
        }
        // Removes the keys of vanished sections and keeps the rest in the order they were ticked,
        // which is also the order selectedExportSections() follows.
        m_selectedSectionKeys.erase(
            std::remove_if(m_selectedSectionKeys.begin(), m_selectedSectionKeys.end(),
                           [&validSections](const QString& key) {
                               return !validSections.contains(key);
                           }),
            m_selectedSectionKeys.end());
        m_loading = false;
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self || !m_alive) {
            co_return;
        }
        const QString text = UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                        {UserFacingErrorMessage::from(failure)});
        // The text is shown at once and also kept, so the page can go on displaying the failure
        // after the message has gone.
        m_deps.showError(text);
        m_loading = false;
        m_errorMessage = text;
        Q_EMIT changed();
    }
}

void WrongWordExportPageState::reload() {
    startDetached(loadChapters());
}

// Runs on each change of a learning plan. It does nothing before chapters exist or while the
// plan's books are unknown, so the present list stays until there is something to compare it with.
void WrongWordExportPageState::reconcileCorporaWithPlan() {
    if (!m_alive || m_chapters.isEmpty() || !m_deps.planBooks()) {
        return;
    }
    m_corpora = buildCorpora(m_chapters);
    const std::optional<QString> before = m_selectedCorpusName;
    // Looks the choice up in the list just rebuilt, so the rebuild has to come before this line.
    if (!selectedCorpus()) {
        m_selectedCorpusName = m_corpora.isEmpty() ? std::nullopt
                                                   : std::optional(m_corpora.first().corpusName);
    }
    // Ticked sections and open chapters belong to the book that was chosen, so they are cleared
    // only if the choice moved. If B is chosen and the plan now lists only A and C, A is chosen
    // with its first chapter open; if B is still listed, the ticks stay.
    if (m_selectedCorpusName != before) {
        m_selectedSectionKeys.clear();
        m_expandedChapterKeys.clear();
        if (!m_corpora.isEmpty()) {
            openFirstChapterOf(m_corpora.first().corpusName);
        }
    }
    Q_EMIT changed();
}

// The result is true when the window is too narrow for two panes and a book is chosen. It is true
// as well when the same book is picked again, though nothing else changes then.
bool WrongWordExportPageState::selectCorpus(const QString& corpusName, qreal windowWidth) {
    if (m_selectedCorpusName != corpusName) {
        changeCorpus(corpusName);
    }
    return windowWidth < kTwoPanesFrom && m_selectedCorpusName.has_value();
}

void WrongWordExportPageState::changeCorpus(const QString& corpusName) {
    if (m_selectedCorpusName == corpusName) {
        return;
    }
    m_selectedCorpusName = corpusName;
    // Cleared before the new book's first chapter is opened, or that chapter would be closed again
    // and the old book's ticks would linger.
    m_selectedSectionKeys.clear();
    m_expandedChapterKeys.clear();
    openFirstChapterOf(corpusName);
    Q_EMIT changed();
}

// Describes each corpus as a plan book, so that the directory's search and tag filters can work on
// it. The plan's values are used where they are present, and the rest is worked out from the wrong
// words.
QList<PlanBook> WrongWordExportPageState::shownBooks() const {
    const std::optional<QList<PlanBook>> planBooks = m_deps.planBooks();
    QHash<QString, PlanBook> byId;
    if (planBooks) {
        for (const PlanBook& book : *planBooks) {
            byId.insert(book.id, book);
        }
    }
    QList<PlanBook> books;
    for (const WrongWordCorpus& corpus : m_corpora) {
        const std::optional<PlanBook> plan =
            byId.contains(corpus.corpusName) ? std::optional(byId.value(corpus.corpusName))
                                             : std::nullopt;
        PlanBook book;
        book.id = corpus.corpusName;
        const QString planTitle =
            plan ? jsTrim(localizedSpecialCorpusLabel(plan->id, plan->label)) : QString();
        // A plan title that is blank after trimming gives way to the corpus label.
        book.label = planTitle.isEmpty() ? corpus.label : planTitle;
        book.category = plan && !plan->category.isEmpty() ? plan->category
                                                          : QStringLiteral("english");
        // A plan count below 1 is treated as missing. If the plan says 0 and the corpus has
        // chapters of 3 and 4 sections, the book shows 7.
        book.sectionCount = plan && plan->sectionCount >= 1 ? plan->sectionCount
                                                            : corpusSectionTotal(corpus);
        book.wordCount = plan && plan->wordCount >= 1 ? plan->wordCount
                                                      : static_cast<int>(corpusWordTotal(corpus));
        book.colorSeed = plan ? plan->colorSeed
                              : (corpus.corpusName == QLatin1String("personal_corpus")
                                     ? ColorSeed::green
                                     : ColorSeed::blue);
        book.kind = plan ? plan->kind : QStringLiteral("vocabulary");
        book.language = plan && !plan->language.isEmpty() ? plan->language
                                                          : QStringLiteral("english");
        book.charCount = plan ? plan->charCount : 0;
        book.tags = mergeWrongWordExportBookTags(plan ? plan->tags : QStringList(), corpus.tags);
        books.append(book);
    }
    return books;
}

// Built from shownBooks() in the same way as in booksForView(). Tags are toggled by index, so both
// lists must keep the same order for an index to mean the same tag.
QList<PlanHubFilter> WrongWordExportPageState::tagFilters() const {
    QList<PlanHubEntry> entries;
    for (const PlanBook& book : shownBooks()) {
        entries.append(PlanHubEntry::personal(book));
    }
    return PlanHubController::tagFilters(entries);
}

void WrongWordExportPageState::toggleCorpusFilter(int index) {
    m_directory.toggleTag(index);
    Q_EMIT changed();
}

void WrongWordExportPageState::updateSearch(const QString& text) {
    m_directory.updateSearch(text);
    Q_EMIT changed();
}

QVariantList WrongWordExportPageState::booksForView() const {
    QList<PlanHubEntry> entries;
    for (const PlanBook& book : shownBooks()) {
        entries.append(PlanHubEntry::personal(book));
    }
    const QList<PlanHubFilter> filters = PlanHubController::tagFilters(entries);
    const QSet<int> selected = m_directory.validSelectedTagIndices(static_cast<int>(filters.size()));
    QVariantList list;
    for (const PlanHubEntry& entry : m_directory.filterEntries(entries, filters, nullptr, selected)) {
        // The subtitle gives the sections that have wrong words out of all sections: with entries
        // in 3 of 10 it reads "3/10".
        int withEntries = 0;
        int total = 0;
        for (const WrongWordCorpus& corpus : m_corpora) {
            if (corpus.corpusName != entry.book.id) {
                continue;
            }
            total = corpusSectionTotal(corpus);
            for (const WrongWordChapter& chapter : corpus.chapters) {
                for (const WrongWordSection& section : chapter.sections) {
                    withEntries += section.entries.isEmpty() ? 0 : 1;
                }
            }
        }
        list.append(QVariantMap{
            {QStringLiteral("id"), entry.book.id},
            {QStringLiteral("title"), entry.book.label},
            {QStringLiteral("subtitle"), QStringLiteral("%1/%2").arg(withEntries).arg(total)},
            {QStringLiteral("tags"), entry.book.tags},
            {QStringLiteral("selected"), m_selectedCorpusName == entry.book.id},
        });
    }
    return list;
}

QVariantList WrongWordExportPageState::tagFiltersForView() const {
    const QList<PlanHubFilter> filters = tagFilters();
    const QSet<int> selected = m_directory.validSelectedTagIndices(static_cast<int>(filters.size()));
    QVariantList list;
    for (int i = 0; i < filters.size(); ++i) {
        list.append(QVariantMap{{QStringLiteral("label"), filters.at(i).label},
                                {QStringLiteral("selected"), selected.contains(i)}});
    }
    return list;
}

// Searches the chosen book only, so a key from another book gives null. The pointer has the same
// short life as the one from selectedCorpus().
const WrongWordSection* WrongWordExportPageState::findSection(const QString& key) const {
    const WrongWordCorpus* corpus = selectedCorpus();
    if (!corpus) {
        return nullptr;
    }
    for (const WrongWordChapter& chapter : corpus->chapters) {
        for (const WrongWordSection& section : chapter.sections) {
            if (section.selectionKey() == key) {
                return &section;
            }
        }
    }
    return nullptr;
}

QList<const WrongWordSection*> WrongWordExportPageState::selectableSections() const {
    QList<const WrongWordSection*> sections;
    if (const WrongWordCorpus* corpus = selectedCorpus()) {
        for (const WrongWordChapter& chapter : corpus->chapters) {
            for (const WrongWordSection& section : chapter.sections) {
                if (isSelectable(section)) {
                    sections.append(&section);
                }
            }
        }
    }
    return sections;
}

// Follows the order in which the sections were ticked, not their order in the book. Keys not found
// in the chosen book are passed over.
QList<WrongWordExportSection> WrongWordExportPageState::selectedExportSections() const {
    QList<WrongWordExportSection> sections;
    for (const QString& key : m_selectedSectionKeys) {
        if (const WrongWordSection* section = findSection(key)) {
            sections.append({section->corpusName, section->sectionName, section->chapterIndex,
                             section->testIndex, section->entries});
        }
    }
    return sections;
}

// Counts over the selectable sections rather than the stored keys, so a ticked key whose section
// has no entries is left out and the count cannot exceed selectableCount().
int WrongWordExportPageState::selectionCount() const {
    int count = 0;
    for (const WrongWordSection* section : selectableSections()) {
        count += m_selectedSectionKeys.contains(section->selectionKey()) ? 1 : 0;
    }
    return count;
}

int WrongWordExportPageState::selectableCount() const {
    return static_cast<int>(selectableSections().size());
}

int WrongWordExportPageState::checkState() const {
    const int total = selectableCount();
    const int selected = selectionCount();
    // The test for a positive total matters: with nothing to select, 0 equals 0 and the box would
    // appear checked. 5 of 5 is checked, 2 of 5 partly checked, 0 of 5 unchecked.
    if (total > 0 && selected == total) {
        return Qt::Checked;
    }
    return selected == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

bool WrongWordExportPageState::hasSelection() const {
    // Asks for entries, not just sections, as the export and vocabulary actions do before they
    // start.
    return !WrongWordExportSelection{selectedExportSections()}.entries().isEmpty();
}

void WrongWordExportPageState::toggleChapter(const QString& chapterKey) {
    // remove() reports whether the key was there, so a single lookup decides between closing and
    // opening.
    if (!m_expandedChapterKeys.remove(chapterKey)) {
        m_expandedChapterKeys.insert(chapterKey);
    }
    Q_EMIT changed();
}

void WrongWordExportPageState::toggleSection(const QString& sectionKey) {
    // Ticks are frozen while an export or an addition runs.
    if (m_busy) {
        return;
    }
    if (!m_selectedSectionKeys.removeOne(sectionKey)) {
        m_selectedSectionKeys.append(sectionKey);
    }
    Q_EMIT changed();
}

// With 2 of 5 sections ticked, the first call ticks the other 3 and a second call unticks all 5.
// Sections already ticked keep their place in the order.
void WrongWordExportPageState::toggleSelectAll() {
    const QList<const WrongWordSection*> sections = selectableSections();
    const bool all = !sections.isEmpty() &&
                     std::all_of(sections.begin(), sections.end(), [this](const auto* s) {
                         return m_selectedSectionKeys.contains(s->selectionKey());
                     });
    for (const WrongWordSection* section : sections) {
        const QString key = section->selectionKey();
        if (all) {
            m_selectedSectionKeys.removeAll(key);
        } else if (!m_selectedSectionKeys.contains(key)) {
            m_selectedSectionKeys.append(key);
        }
    }
    Q_EMIT changed();
}

QString WrongWordExportPageState::summaryTitle() const {
    const WrongWordCorpus* corpus = selectedCorpus();
    return corpus ? corpus->label : QString();
}

QString WrongWordExportPageState::summaryText() const {
    const WrongWordCorpus* corpus = selectedCorpus();
    if (!corpus) {
        return QString();
    }
    return UiI18n::countsLine(QString(),
                              {{QStringLiteral("section.value"), corpusSectionTotal(*corpus)},
                               {QStringLiteral("common.value.words"), corpusWordTotal(*corpus)}});
}

QVariantList WrongWordExportPageState::chaptersForView() const {
    QVariantList list;
    const WrongWordCorpus* corpus = selectedCorpus();
    if (!corpus) {
        return list;
    }
    const QString practiceLabel = UiI18n::tr(QStringLiteral("practice.label"));
    for (const WrongWordChapter& chapter : corpus->chapters) {
        QVariantList sections;
        for (const WrongWordSection& section : chapter.sections) {
            const QString record = jsTrim(section.recordTime);
            // A record time equal to the translated practice label is not a time, so the section
            // counts as not practised, as it does with a blank one.
            const bool practised = !record.isEmpty() && record != practiceLabel;
            const bool hasEntries = !section.entries.isEmpty();
            // A practised section shows its time here, and then its number of wrong words or the
            // text for none. One not practised shows the practice label and the number if it has
            // entries, otherwise the text for lessons without wrong words followed by the practice
            // label.
            const QString status = practised ? record
                                   : hasEntries
                                       ? practiceLabel
                                       : UiI18n::tr(QStringLiteral("common.lessons.without.wrongWords"));
            const QString trailing =
                hasEntries ? UiI18n::tr(QStringLiteral("common.wrong.word.text"),
                                        {QString::number(section.entries.size())})
                : practised ? UiI18n::tr(QStringLiteral("wrongWords.empty"))
                            : practiceLabel;
            const QString key = section.selectionKey();
            sections.append(QVariantMap{
                {QStringLiteral("key"), key},
                {QStringLiteral("name"), section.sectionName},
                {QStringLiteral("words"), UiI18n::tr(QStringLiteral("common.value.words.text"),
                                                     {QString::number(section.wordCount)})},
                {QStringLiteral("status"), status},
                {QStringLiteral("rate"), twoDecimals(section.correctRate) + QLatin1Char('%')},
                {QStringLiteral("trailing"), trailing},
                {QStringLiteral("hasEntries"), hasEntries},
                {QStringLiteral("selected"), m_selectedSectionKeys.contains(key)},
                {QStringLiteral("selectable"), isSelectable(section)},
                {QStringLiteral("tappable"), isSelectable(section) && !m_busy},
            });
        }
        list.append(QVariantMap{
            {QStringLiteral("key"), chapter.selectionKey()},
            {QStringLiteral("title"), chapter.chapterName},
            {QStringLiteral("totalWords"), chapter.totalWords},
            {QStringLiteral("correctRate"), chapter.correctRate},
            {QStringLiteral("expanded"), m_expandedChapterKeys.contains(chapter.selectionKey())},
            {QStringLiteral("sections"), sections},
        });
    }
    return list;
}

// Values other than these two are ignored.
void WrongWordExportPageState::handleExportAction(const QString& value) {
    if (value == QLatin1String("audio")) {
        startDetached(exportAudio());
    } else if (value == QLatin1String("pdf")) {
        startDetached(exportPdf());
    }
}

void WrongWordExportPageState::addToPersonalVocabularyFromView() {
    startDetached(addToPersonalVocabulary());
}

void WrongWordExportPageState::handlePageNavigationChanged() {
    // The generation moves on before the cancellation, so an operation that resumes during it
    // already finds itself outdated and leaves m_busy alone. Since that operation will no longer
    // lower the flag, it is lowered here.
    m_operationGeneration.advance();
    m_deps.cancelOwnedTasks(this);
    if (m_busy) {
        m_busy = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> WrongWordExportPageState::exportAudio() {
    // Taken before the first await and kept in the coroutine frame, so later changes to the ticks
    // do not alter a running export.
    const WrongWordExportSelection selection{selectedExportSections()};
    if (selection.entries().isEmpty()) {
        co_return;
    }
    QPointer<WrongWordExportPageState> self(this);
    // Marks this run as the current one. If it holds generation 4 and a navigation moves on to 5,
    // its end no longer touches m_busy, which may by then belong to a newer operation.
    const auto generation = m_operationGeneration.advance();
    m_busy = true;
    Q_EMIT changed();
    try {
        const std::optional<WrongWordAudioExportResult> result =
            co_await m_deps.exportAudio(selection, this);
        // Nothing for a cancelled export, nor for a dismissed save dialog.
        const auto message = result ? wrongWordAudioExportedMessage(*result) : std::nullopt;
        // The generation is not tested here, so an export that finished in spite of a navigation
        // still reports its result.
        if (self && m_alive && message) {
            m_deps.showSuccess(*message);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && m_alive) {
            m_deps.showError(UiI18n::tr(QStringLiteral("export.failed.value"),
                                        {UserFacingErrorMessage::from(failure)}));
        }
    }
    // Reached after success, cancellation and failure alike, so the page does not stay busy while
    // this run is still the current one.
    if (self && m_alive && m_operationGeneration.isCurrent(generation)) {
        m_busy = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> WrongWordExportPageState::exportPdf() {
    const WrongWordExportSelection selection{selectedExportSections()};
    if (selection.sections.isEmpty() || selection.entries().isEmpty()) {
        co_return;
    }
    // No member is used after this await, so the coroutine needs no check that the page still
    // exists. It does not mark the page busy either.
    co_await m_deps.openPdfWordBook(selection);
}

QCoro::Task<> WrongWordExportPageState::addToPersonalVocabulary() {
    const QList<WrongWordEntry> entries = WrongWordExportSelection{selectedExportSections()}.entries();
    // An addition needs a signed-in account as well as entries; without either it ends before the
    // page turns busy.
    if (!m_user || entries.isEmpty()) {
        co_return;
    }
    QPointer<WrongWordExportPageState> self(this);
    const auto generation = m_operationGeneration.advance();
    m_busy = true;
    Q_EMIT changed();
    QList<WordData> words;
    for (const WrongWordEntry& entry : entries) {
        words.append(entry.word);
    }
    try {
        const bool added = co_await m_deps.addToPersonal(words);
        // After a navigation the selection is left as it is, and m_busy has already been lowered
        // by handlePageNavigationChanged().
        if (!self || !m_alive || !m_operationGeneration.isCurrent(generation)) {
            co_return;
        }
        // The ticks are cleared only when words were added. On false they stay, so the same
        // sections can be sent again.
        if (added) {
            m_selectedSectionKeys.clear();
            Q_EMIT changed();
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // A failure is reported even after a navigation, as long as the page exists; only the busy
        // flag below depends on the generation.
        if (self && m_alive) {
            m_deps.showError(UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"),
                                        {UserFacingErrorMessage::from(failure)}));
        }
    }
    if (self && m_alive && m_operationGeneration.isCurrent(generation)) {
        m_busy = false;
        Q_EMIT changed();
    }
}

}  // namespace corvanta
