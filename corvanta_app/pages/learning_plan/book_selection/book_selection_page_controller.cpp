/*
 * Derives what the book selection shows from the catalogue and a few filter fields, and adds the
 * picked books to the learner's data. Nothing derived is cached: each getter starts again from the
 * catalogue, narrows it by language, then by tags, title and the added-only flag, and groups the
 * result into sections. Setters change a field and emit one shared signal, on which QML reads the
 * getters again. Getters for QML that depend on the language first repair the selected one, so
 * they agree whichever is read first. Adding runs as a coroutine that can outlive the page, so it
 * holds guarded pointers and a generation number that cancelling raises.
 */
#include "book_selection_page_controller.h"

#include "l10n/uii18n.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_state.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"
#include "services/utils/detached_task.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

#include <algorithm>

namespace corvanta {
namespace {

// Fixes the display order of known languages. A code that is not in this list is still offered,
// after these.
const QStringList& offeredLanguageOrder() {
    static const QStringList order = {
        "english", "spanish", "french",    "german",  "japanese", "korean",
        "portuguese", "italian", "russian", "dutch", "swedish",  "norwegian",
        "danish",  "finnish", "cantonese", "chinese", "taiwan_chinese", "arabic"};
    return order;
}

// Texts in order of first appearance by key, then sorted by a larger count, then earlier first.
QStringList sortedByCountThenAppearance(const QStringList& texts, const QHash<QString, int>& counts,
                                        bool corvantaFirst) {
    QStringList sorted = texts;
    // The sort has to be stable, because equal counts keep their order of appearance. With travel
    // 2, food 5 and art 2 found in that order, the result is food, travel, art. With corvantaFirst
    // set, the pinned key goes ahead of any count, even if its own count is 1.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        const QString keyA = BookSelectionPageController::bookTagKey(a);
        const QString keyB = BookSelectionPageController::bookTagKey(b);
        if (corvantaFirst && (keyA == QStringLiteral("corvanta")) != (keyB == QStringLiteral("corvanta"))) {
            return keyA == QStringLiteral("corvanta");
        }
        return counts.value(keyA, 0) > counts.value(keyB, 0);
    });
    return sorted;
}

// Keeps the first spelling met for each key, trimmed but with its case intact, and drops blank
// texts. "Travel" followed by " travel" leaves just "Travel". The caller passes the same list and
// set for the whole run, as the set is what recognises duplicates.
void appendFirstForm(QStringList& texts, QSet<QString>& seen, const QString& text) {
    const QString key = BookSelectionPageController::bookTagKey(text);
    if (key.isEmpty() || seen.contains(key)) {
        return;
    }
    seen.insert(key);
    texts.append(text.trimmed());
}

}  // namespace

BookSelectionPageController::BookSelectionPageController(QObject* parent) : QObject(parent) {}

BookSelectionPageController::BookSelectionPageController(LearningPlanController* planController,
                                                         std::optional<LoginUser> user,
                                                         std::function<void()> onBooksAdded,
                                                         std::function<void()> onRequireLogin,
                                                         QObject* parent)
    : QObject(parent),
      m_user(std::move(user)),
      m_onBooksAdded(std::move(onBooksAdded)),
      m_onRequireLogin(std::move(onRequireLogin)) {
    // Goes through the setter rather than the initialiser list so that the change signal of the
    // plan is connected too.
    setPlanControllerObject(planController);
}

BookSelectionPageController::~BookSelectionPageController() {
    // Runs while the members still exist, since dispose() needs the overlay pointer and the
    // connection. It does nothing if QML has already called dispose().
    dispose();
}

void BookSelectionPageController::setPlanControllerObject(QObject* controller) {
    // An object of another type casts to null and is treated as no controller, so it detaches the
    // current one.
    auto* plan = qobject_cast<LearningPlanController*>(controller);
    if (plan == m_planController || m_isDisposed) {
        return;
    }
    // The old connection goes before the pointer is replaced; otherwise the previous controller
    // would keep triggering refreshes here.
    disconnect(m_listener);
    m_planController = plan;
    if (plan) {
        m_listener = connect(plan, &LearningPlanController::changed, this,
                             &BookSelectionPageController::notifyListeners);
    }
    notifyListeners();
}

void BookSelectionPageController::setCallbacks(std::function<void()> onBooksAdded,
                                               std::function<void()> onRequireLogin) {
    m_onBooksAdded = std::move(onBooksAdded);
    m_onRequireLogin = std::move(onRequireLogin);
}

bool BookSelectionPageController::isArticleLikeBook(const PlanBook& book) {
    return learningPlanFeatureIsArticleLikeBook(book);
}

QString BookSelectionPageController::bookLanguageCode(const PlanBook& book) {
    return learningPlanBookLanguageCode(book);
}

// Picks the one section a book is listed under: its first raw tag, else its trimmed category, else
// the label of its language. A book tagged "Travel" and "Food" is therefore listed under "Travel"
// alone, though both tags can filter it.
QString BookSelectionPageController::bookSectionCategory(const PlanBook& book) {
    const QStringList tags = planBookRawTags(book);
    if (!tags.isEmpty()) {
        return tags.first();
    }
    const QString category = book.category.trimmed();
    if (!category.isEmpty()) {
        return category;
    }
    return learningPlanBookLanguageLabel(bookLanguageCode(book));
}

bool BookSelectionPageController::bookSectionMatches(const PlanBook& book,
                                                     const QString& category) {
    return bookTagKey(bookSectionCategory(book)) == bookTagKey(category);
}

// The comparison form for tags, categories and filter keys. Texts must pass through here before
// they are compared or looked up in a count, because the sets and hashes hold just this form: "
// Travel " and "travel" are the same key.
QString BookSelectionPageController::bookTagKey(const QString& text) {
    return text.trimmed().toLower();
}

// The starting point of the other lists. A catalogue source that is set wins over the plan
// controller, and with neither the catalogue is empty. Article-like books are removed here, so
// languages, tags, counts and selection do not see them.
QList<PlanBook> BookSelectionPageController::catalogBooks() const {
    QList<PlanBook> books;
    const QList<PlanBook> available = m_catalogSource ? m_catalogSource()
                                      : m_planController ? m_planController->availableBooks()
                                                         : QList<PlanBook>();
    for (const PlanBook& book : available) {
        if (!isArticleLikeBook(book)) {
            books.append(book);
        }
    }
    return books;
}

QStringList BookSelectionPageController::languageCodes() const {
    QSet<QString> present;
    for (const PlanBook& book : catalogBooks()) {
        present.insert(bookLanguageCode(book));
    }
    QStringList codes;
    for (const QString& code : offeredLanguageOrder()) {
        // remove() is true only for a code that was present, and it takes the code out, so what
        // stays in the set afterwards is exactly the codes without a fixed place.
        if (present.remove(code)) {
            codes.append(code);
        }
    }
    QStringList others(present.begin(), present.end());
    // QSet has no dependable iteration order, so the remaining codes are sorted to keep the
    // language row from changing between reads.
    std::sort(others.begin(), others.end());
    return codes + others;
}

QList<PlanBook> BookSelectionPageController::booksOfSelectedLanguage() const {
    QList<PlanBook> books;
    for (const PlanBook& book : catalogBooks()) {
        // With no language selected every book passes. Getters that must show a single language
        // call keepLanguageValid() before they get here.
        if (!m_selectedLanguage || bookLanguageCode(book) == *m_selectedLanguage) {
            books.append(book);
        }
    }
    return books;
}

QList<PlanBook> BookSelectionPageController::filteredCatalogBooks() const {
    const QString query = m_bookSearchQuery.trimmed().toLower();
    QList<PlanBook> books;
    for (const PlanBook& book : booksOfSelectedLanguage()) {
        QSet<QString> keys;
        for (const QString& tag : planBookRawTags(book)) {
            keys.insert(bookTagKey(tag));
        }
        // Selected tags are combined with "and": with travel and food selected, a book tagged only
        // travel is left out. An empty selection matches every book.
        const bool tagsMatch = std::all_of(m_selectedBookTagKeys.begin(),
                                           m_selectedBookTagKeys.end(),
                                           [&](const QString& key) { return keys.contains(key); });
        if (!tagsMatch) {
            continue;
        }
        if (!query.isEmpty() && !book.title().toLower().contains(query)) {
            continue;
        }
        if (m_showAddedBooksOnly && !isAlreadyPlanned(book)) {
            continue;
        }
        books.append(book);
    }
    return books;
}

// Counts over the whole selected language, ignoring tags, search and the added-only flag. As
// categories() sorts by these numbers, sections keep their relative order by size while the
// learner types a search.
QHash<QString, int> BookSelectionPageController::sectionCounts() const {
    QHash<QString, int> counts;
    for (const PlanBook& book : booksOfSelectedLanguage()) {
        const QString key = bookTagKey(bookSectionCategory(book));
        if (!key.isEmpty()) {
            ++counts[key];
        }
    }
    return counts;
}

QHash<QString, int> BookSelectionPageController::bookTagCounts(
    const std::optional<QString>& language) const {
    QHash<QString, int> counts;
    for (const PlanBook& book : catalogBooks()) {
        if (language && bookLanguageCode(book) != *language) {
            continue;
        }
        // Keys are collected per book first, so a book tagged both "Travel" and "travel" adds 1 to
        // that key and not 2. The counts are numbers of books, not of tags.
        QSet<QString> keys;
        for (const QString& tag : planBookRawTags(book)) {
            const QString key = bookTagKey(tag);
            if (!key.isEmpty()) {
                keys.insert(key);
            }
        }
        for (const QString& key : keys) {
            ++counts[key];
        }
    }
    return counts;
}

QStringList BookSelectionPageController::categories() const {
    QStringList found;
    QSet<QString> seen;
    for (const PlanBook& book : filteredCatalogBooks()) {
        appendFirstForm(found, seen, bookSectionCategory(book));
    }
    return sortedByCountThenAppearance(found, sectionCounts(), true);
}

QStringList BookSelectionPageController::sortedBookLabels() const {
    QStringList found;
    QSet<QString> seen;
    for (const PlanBook& book : booksOfSelectedLanguage()) {
        for (const QString& tag : planBookRawTags(book)) {
            appendFirstForm(found, seen, tag);
        }
    }
    // The counts use the same language as the labels above; counts over all languages would order
    // the row by books that are not on show.
    return sortedByCountThenAppearance(found, bookTagCounts(m_selectedLanguage), false);
}

// A book counts as planned if it has a plan or is among the personal books. Without a plan
// controller nothing is planned, so every catalogue book can be picked.
bool BookSelectionPageController::isAlreadyPlannedId(const QString& id) const {
    if (!m_planController) {
        return false;
    }
    const auto& state = m_planController->state();
    return learningPlanHasPlanFor(*m_planController, id)
           || std::any_of(state.personalBooks.begin(), state.personalBooks.end(),
                          [&](const PlanBook& book) { return book.id == id; });
}

bool BookSelectionPageController::isAlreadyPlanned(const PlanBook& book) const {
    return isAlreadyPlannedId(book.id);
}

// Resolves the picked ids in picking order. An id is skipped, but not removed, while it is missing
// from the catalogue or already planned, so this list can be shorter than the stored ids. The
// visible count is taken from here for that reason.
QList<PlanBook> BookSelectionPageController::selectedBooks() const {
    const QList<PlanBook> catalog = catalogBooks();
    QList<PlanBook> books;
    for (const QString& id : m_selectedBookIds) {
        const auto it = std::find_if(catalog.begin(), catalog.end(), [&](const PlanBook& book) {
            return book.id == id && !isAlreadyPlanned(book);
        });
        if (it != catalog.end()) {
            books.append(*it);
        }
    }
    return books;
}

void BookSelectionPageController::notifyListeners() {
    if (!m_isDisposed) {
        Q_EMIT changed();
    }
}

// Emits the change first, so the list can take its new content before it is asked to scroll. The
// flag is tested again because a slot of the first signal may dispose of this object.
void BookSelectionPageController::filtersChanged() {
    notifyListeners();
    if (!m_isDisposed) {
        Q_EMIT scrollToTopRequested();
    }
}

void BookSelectionPageController::selectLanguage(const std::optional<QString>& code) {
    m_selectedLanguage = code;
    // The tags belong to the language being left, and one that the new language lacks would filter
    // out every book with no chip to switch it off. The search text and the added-only flag stay.
    m_selectedBookTagKeys.clear();
    filtersChanged();
}

void BookSelectionPageController::selectLanguage(const QString& code) {
    // QML passes an empty string for no language. The next getter that calls keepLanguageValid()
    // then replaces none with an offered code.
    selectLanguage(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
}

void BookSelectionPageController::selectBookTag(const QString& tag) {
    const QString key = bookTagKey(tag);
    // remove() reports whether the key was there, so one call both tests and deselects, and only a
    // missing key is inserted.
    if (!m_selectedBookTagKeys.remove(key)) {
        m_selectedBookTagKeys.insert(key);
    }
    filtersChanged();
}

void BookSelectionPageController::selectAllBookTags() {
    m_selectedBookTagKeys.clear();
    m_showAddedBooksOnly = false;
    filtersChanged();
}

void BookSelectionPageController::toggleAddedBookFilter() {
    m_showAddedBooksOnly = !m_showAddedBooksOnly;
    filtersChanged();
}

void BookSelectionPageController::handleBookSearch(const QString& text) {
    m_bookSearchQuery = text;
    filtersChanged();
}

void BookSelectionPageController::toggleBook(QObject* context, const PlanBook& book) {
    Q_UNUSED(context);
    // Picks are frozen during an addition, since a successful one clears the whole selection at
    // its end and would take a later pick with it. This test precedes the login test, so tapping a
    // planned book does not ask for a login.
    if (m_isAddingBooks || isAlreadyPlanned(book)) {
        return;
    }
    if (!m_user) {
        if (m_onRequireLogin) {
            m_onRequireLogin();
        }
        return;
    }
    // A new pick goes to the end, which is what gives the ids their picking order. A book that is
    // deselected and picked again moves to the end.
    if (!m_selectedBookIds.removeOne(book.id)) {
        m_selectedBookIds.append(book.id);
    }
    notifyListeners();
}

void BookSelectionPageController::toggleBook(QObject* context, const QString& bookId) {
    for (const PlanBook& book : catalogBooks()) {
        if (book.id == bookId) {
            toggleBook(context, book);
            return;
        }
    }
}

AppProcessingController* BookSelectionPageController::processing() const {
    // The guarded pointer turns null when the given controller is destroyed, and the shared
    // instance takes over from then on.
    return m_processing ? m_processing.data() : AppProcessingController::instance();
}

QCoro::Task<> BookSelectionPageController::addSelectedBooks(QObject* context) {
    // Copied before the first suspension, so the books added and the titles reported stay the same
    // even if the catalogue or the selection changes meanwhile.
    const QList<PlanBook> books = selectedBooks();
    if (books.isEmpty() || m_isAddingBooks) {
        co_return;
    }
    // Asked again although picking already needed a user, because updateUser() can remove the user
    // while the ids stay selected.
    if (!m_user) {
        if (m_onRequireLogin) {
            m_onRequireLogin();
        }
        co_return;
    }
    QPointer<BookSelectionPageController> self(this);
    const QPointer<QObject> view(context);
    QPointer<LearningPlanController> plan = m_planController;
    m_isAddingBooks = true;
    // Lets a run recognise that it has been cancelled. A run started at 0 finds 1 after a cancel,
    // so it reports nothing and leaves the busy flag to a second run that may have started at 1.
    const int generation = m_operationGeneration;
    notifyListeners();

    AppProcessingOptions options;
    options.progress = 0.0;
    // Ties the overlay entry to this object, so that cancelOwner(this) in cancelPageOperations()
    // and dispose() can find it.
    options.owner = this;
    options.dismissible = true;
    options.blocksInteraction = false;
    AppProcessingTaskPtr task =
        processing()->show(UiI18n::tr(QStringLiteral("common.processing")), options);
    const auto pageStillHere = [&] {
        return self && !self->m_isDisposed && self->m_operationGeneration == generation && view;
    };

    std::exception_ptr failure;
    try {
        // Receives progress only while this block runs. The callback captures the task and not
        // this object, so it stays valid if the page is destroyed during the wait.
        LearningPlanBookAdditionProgressScope scope([task](double fraction, QString text) {
            if (task) {
                AppProcessingUpdate change;
                change.progress = fraction;
                change.message = text;
                task->update(change);
            }
        });
        if (plan) {
            QCoro::Task<> add = plan->addBooksToPersonalData(books);
            co_await std::move(add);
        }
    } catch (...) {
        // Kept rather than handled here, so that success and failure share the page check and the
        // clean-up below.
        failure = std::current_exception();
    }

    if (pageStillHere()) {
        if (!failure) {
            if (task) {
                AppProcessingUpdate change;
                change.progress = 1.0;
                change.message = UiI18n::tr(QStringLiteral("common.completed"));
                task->update(change);
            }
            self->m_selectedBookIds.clear();
            QStringList titles;
            for (const PlanBook& book : books) {
                const QString title = book.title().trimmed();
                if (!title.isEmpty()) {
                    titles.append(title);
                }
            }
            // "Word book added: <title>", not the title run together with "Word book".
            AppInfoMessage::showSuccess(UiI18n::trPlural(QStringLiteral("common.added.wordBooks"),
                                                         titles.size(),
                                                         {UiI18n::joinList(titles)}));
            if (self->m_onBooksAdded) {
                self->m_onBooksAdded();
            }
        } else {
            AppInfoMessage::showError(
                UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"), {failure}));
        }
    }
    // Outside the page check on purpose: the overlay has to close even if the page has gone or the
    // run was cancelled.
    if (task) {
        task->close();
    }
    // Checked afresh because the callback above may have closed the page. The view is not part of
    // this test, so the busy flag is also released when only the view has gone; otherwise no
    // further addition could start.
    if (self && !self->m_isDisposed && self->m_operationGeneration == generation
        && self->m_isAddingBooks) {
        self->m_isAddingBooks = false;
        self->notifyListeners();
    }
}

void BookSelectionPageController::addSelectedBooksFromQml(QObject* context) {
    // The task is a parameter, not a capture: parameters live in the coroutine's own frame, while
    // captures would vanish with this temporary lambda at the first suspension. Exceptions end
    // here because a call from QML has nobody to receive them.
    [](QCoro::Task<> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
    }(addSelectedBooks(context));
}

void BookSelectionPageController::updateUser(std::optional<LoginUser> user) {
    m_user = std::move(user);
    notifyListeners();
}

void BookSelectionPageController::cancelPageOperations() {
    // Raised before the overlay is cancelled, so a run that resumes because of the cancel already
    // sees itself as outdated. The busy flag is reset here because that run will no longer do it.
    ++m_operationGeneration;
    if (AppProcessingController* overlay = processing()) {
        overlay->cancelOwner(this);
    }
    if (m_isAddingBooks) {
        m_isAddingBooks = false;
        notifyListeners();
    }
}

void BookSelectionPageController::dispose() {
    if (m_isDisposed) {
        return;
    }
    // Set before the overlay is cancelled, so anything that call triggers can no longer emit a
    // change from this object.
    m_isDisposed = true;
    if (AppProcessingController* overlay = processing()) {
        overlay->cancelOwner(this);
    }
    disconnect(m_listener);
}

QVariantMap BookSelectionPageController::bookForQml(const PlanBook& book) const {
    QVariantMap map = planBookForQml(book);
    const bool planned = isAlreadyPlanned(book);
    map.insert(QStringLiteral("sectionCategory"), bookSectionCategory(book));
    map.insert(QStringLiteral("planned"), planned);
    // An id may stay among the picks after its book was planned, so planned overrides selected and
    // a row never shows both.
    map.insert(QStringLiteral("selected"), !planned && isSelected(book));
    return map;
}

void BookSelectionPageController::keepLanguageValid() const {
    const QStringList codes = languageCodes();
    // An empty catalogue leaves the selection as it is, so a chosen language survives until books
    // arrive.
    if (codes.isEmpty() || (m_selectedLanguage && codes.contains(*m_selectedLanguage))) {
        return;
    }
    // Writes a mutable field from a const method because getters call it while QML is reading. A
    // change signal from here would make QML evaluate the same bindings again in the middle of
    // that read.
    m_selectedLanguage =
        codes.contains(QStringLiteral("english")) ? QStringLiteral("english") : codes.first();
}

QString BookSelectionPageController::errorMessage() const {
    return m_planController ? m_planController->errorMessage().value_or(QString()) : QString();
}

QStringList BookSelectionPageController::tagRowLabels() const {
    keepLanguageValid();
    return QStringList{UiI18n::tr(QStringLiteral("common.all")),
                       UiI18n::tr(QStringLiteral("common.added"))} +
           sortedBookLabels();
}

QVariantList BookSelectionPageController::tagRowSelectedIndexes() const {
    keepLanguageValid();
    QVariantList indexes;
    // "All" is lit only when neither tags nor the added-only flag filter the list. "Added" and
    // tags can be lit together, as in indexes 1 and 3 for added plus the second tag.
    if (!m_showAddedBooksOnly && m_selectedBookTagKeys.isEmpty()) {
        indexes.append(0);
    }
    if (m_showAddedBooksOnly) {
        indexes.append(1);
    }
    const QStringList tags = sortedBookLabels();
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (m_selectedBookTagKeys.contains(bookTagKey(tags[i]))) {
            indexes.append(static_cast<int>(i + 2));
        }
    }
    return indexes;
}

void BookSelectionPageController::tapTagRow(int index) {
    if (index == 0) {
        selectAllBookTags();
        return;
    }
    if (index == 1) {
        toggleAddedBookFilter();
        return;
    }
    // The language is settled first so that the index refers to the same tags the row was built
    // from. Two fixed chips come before them, so index 3 means tags[1], and an index past the end
    // is ignored.
    keepLanguageValid();
    const QStringList tags = sortedBookLabels();
    if (index - 2 >= 0 && index - 2 < tags.size()) {
        selectBookTag(tags[index - 2]);
    }
}

QString BookSelectionPageController::tagRowKey(int index) const {
    if (index == 0) {
        return QStringLiteral("book-filter-tag-all");
    }
    if (index == 1) {
        return QStringLiteral("book-filter-tag-added");
    }
    keepLanguageValid();
    const QStringList tags = sortedBookLabels();
    // The label goes into the key as displayed, not in its lower-case form. An index outside the
    // row gives a null string.
    return index - 2 >= 0 && index - 2 < tags.size()
               ? QStringLiteral("book-filter-tag-") + tags[index - 2]
               : QString();
}

QVariantList BookSelectionPageController::selectedBooksForPreview() const {
    QVariantList books;
    for (const PlanBook& book : selectedBooks()) {
        books.append(bookForQml(book));
    }
    return books;
}

void BookSelectionPageController::removeFromSelection(const QString& bookId) {
    if (m_isDisposed) {
        return;
    }
    m_selectedBookIds.removeAll(bookId);
    notifyListeners();
}

void BookSelectionPageController::reloadCatalog() {
    if (m_planController) {
        startDetached(m_planController->reloadCatalog());
    }
}

void BookSelectionPageController::openPreview(QQuickItem* context, QQmlComponent* content,
                                             const QColor& background) {
    // Tests the resolved books rather than the stored ids, so a selection made up only of planned
    // books opens no empty sheet.
    if (selectedBooks().isEmpty() || !context || !content) {
        return;
    }
    AppBottomSheetOptions options;
    options.builder = content;
    options.isScrollControlled = true;
    options.backgroundColor = background;
    // The wrapper waits for the sheet and drops its result, turning a task with a value into one
    // without.
    startDetached([](QCoro::Task<QVariant> sheet) -> QCoro::Task<> {
        co_await std::move(sheet);
    }(showAppModalBottomSheet(context, std::move(options))));
}

void BookSelectionPageController::deleteBook(QQuickItem* context, const QString& bookId) {
    if (!m_planController) {
        return;
    }
    // The id is looked up in the current catalogue, and one that is not found there is ignored, so
    // a stale row in QML starts no deletion.
    for (const PlanBook& book : catalogBooks()) {
        if (book.id == bookId) {
            // Its confirmation and overlay report the outcome.
            startDetached([](QCoro::Task<bool> deletion) -> QCoro::Task<> {
                co_await std::move(deletion);
            }(m_settingsOperations.confirmDeleteBook(context, m_planController, book)));
            return;
        }
    }
}

QVariantList BookSelectionPageController::languagesForQml() const {
    keepLanguageValid();
    QVariantList languages;
    for (const QString& code : languageCodes()) {
        languages.append(
            QVariantMap{{QStringLiteral("code"), code},
                        {QStringLiteral("label"), learningPlanBookLanguageFilterLabel(code)}});
    }
    return languages;
}

QVariantList BookSelectionPageController::sectionsForQml() const {
    keepLanguageValid();
    // Filtered once for all sections. categories() applies the same filters, so each category it
    // returns has at least one of these books, and as categories differ by key, no book appears
    // under two of them.
    const QList<PlanBook> books = filteredCatalogBooks();
    QVariantList sections;
    for (const QString& category : categories()) {
        QVariantList rows;
        for (const PlanBook& book : books) {
            if (bookSectionMatches(book, category)) {
                rows.append(bookForQml(book));
            }
        }
        sections.append(QVariantMap{{QStringLiteral("category"), category},
                                    {QStringLiteral("books"), rows}});
    }
    return sections;
}

}  // namespace corvanta
