/*
 * Feeds a QML table from the wrong-words controller and passes the table's actions back to it.
 * Rebuild derives the row lists in steps, from the section's rows to the practiced ones, the
 * visible ones and the current page, then emits changed so that bindings read the getters again.
 * Ticks, the playing key and personal marks are not cached here; the getters read them from the
 * controller at the time of the call. The actions do not rebuild by themselves: the model
 * refreshes when the controller emits revisionChanged or the review session reports a change.
 */
#include "dictation_wrong_words_summary_model.h"

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/wrong_words_summary/dictation_wrong_words_controller.h"
#include "models/vocabulary_language.h"
#include "pages/dictation/shared_widgets/dictation_row_cells/dictation_character_comparison.h"
#include "pages/personal_vocabulary/shared/personal_vocabulary_translation_languages.h"
#include "services/utils/detached_task.h"

namespace corvanta {
namespace {

// Only told apart by the marks the summary hands on; the view draws its own colours.
const QColor kRightMark(Qt::black);
const QColor kWrongMark(Qt::red);

}  // namespace

DictationWrongWordsSummaryModel::DictationWrongWordsSummaryModel(QObject* parent)
    : QObject(parent) {}

QObject* DictationWrongWordsSummaryModel::controller() const { return m_controller; }

// An object of another type casts to null and so clears the controller. The old connections are
// dropped first, or the previous controller would go on triggering rebuilds. Clearing m_shown
// makes the next rebuild treat its section as first shown, even when the key equals the one shown
// before.
void DictationWrongWordsSummaryModel::setController(QObject* controller) {
    auto* typed = qobject_cast<DictationWrongWordsController*>(controller);
    if (typed == m_controller) {
        return;
    }
    disconnect(m_revision);
    disconnect(m_playing);
    disconnect(m_review);
    m_controller = typed;
    m_shown = false;
    if (m_controller) {
        m_revision = connect(m_controller, &DictationWrongWordsController::revisionChanged, this,
                             &DictationWrongWordsSummaryModel::rebuild);
        // Goes straight to changed, without a rebuild: the playing flag is compared in rows() on
        // each read, so no cached list depends on it.
        m_playing = connect(m_controller, &DictationWrongWordsController::playingWordKeyChanged,
                            this, &DictationWrongWordsSummaryModel::changed);
        // Answers are recorded in the review session, so it is listened to as well as the
        // controller. The controller may have no state, or a state without a session; m_review
        // then stays unconnected.
        DictationState* state = m_controller->state();
        if (state && state->reviewState.reviewSession) {
            m_review = connect(state->reviewState.reviewSession.get(), &DictationReviewSession::changed,
                               this, &DictationWrongWordsSummaryModel::rebuild);
        }
    }
    Q_EMIT controllerChanged();
    rebuild();
}

// Needs a controller; rebuild has checked it before calling. The personal marks are emptied before
// the refresh starts, so marks of the previous section do not stay on while the detached refresh
// runs.
void DictationWrongWordsSummaryModel::startFresh(bool notify) {
    DictationWrongWordsController* c = m_controller;
    c->resetFilters(notify);
    c->setPlayingWordKey(std::nullopt);
    c->clearPersonalWordKeys();
    startDetached(c->refreshPersonalWordStatus());
}

void DictationWrongWordsSummaryModel::rebuild() {
    DictationWrongWordsController* c = m_controller;
    if (!c) {
        m_sectionLoaded = false;
        Q_EMIT changed();
        return;
    }
    const std::optional<QList<WordData>> rows = c->currentRows();
    m_sectionLoaded = rows.has_value();
    // m_shown and m_sectionKey are left alone here, so when the same section comes back it keeps
    // its filters and selection instead of starting fresh.
    if (!rows) {
        Q_EMIT changed();
        return;
    }
    const QString key = c->currentSectionKey();
    // The key and flags are stored before startFresh because its notice runs rebuild again from
    // inside this call. Going from section A to B, the outer run stores B, the inner run finds B
    // already known and fills the lists, and the outer run returns. Stored later, the inner run
    // would take B for new again and recurse.
    if (!m_shown || key != m_sectionKey) {
        const bool first = !m_shown;
        m_shown = true;
        m_sectionKey = key;
        m_rowsShownOnce = false;
        // First shown: reset without a notice; another section: reset with one (which rebuilds).
        startFresh(!first);
        if (!first) {
            return;
        }
    }
    m_rows = *rows;
    m_practiced = c->practicedWords(m_rows);
    if (!m_rowsShownOnce) {
        m_rowsShownOnce = true;
    } else {
        // The same section again: keep the selection of rows still there, stay on a real page.
        c->keepSelectionWithin(m_practiced);
        // Ticks are checked against the practiced words, not the visible ones, so the only-wrong
        // filter does not drop them. The page is clamped before pageWords below, which cuts its
        // slice by the controller's current page.
        c->clampPage(static_cast<int>(c->visibleWords(m_rows).size()));
    }
    m_visible = c->visibleWords(m_rows);
    m_page = c->pageWords(m_rows);
    Q_EMIT changed();
}

// Searches the rows of the whole section, not just the page, and returns the first match or null.
// The pointer refers into m_rows and holds only until the next rebuild replaces that list.
const WordData* DictationWrongWordsSummaryModel::rowFor(const QString& key) const {
    for (const WordData& word : m_rows) {
        if (DictationWrongWordsController::wordKey(word) == key) {
            return &word;
        }
    }
    return nullptr;
}

// Empty input returns no runs at all, so an unanswered word is not drawn as an answer that stops
// short. Otherwise each run's colour is reduced to a flag by comparing it with kWrongMark.
QVariantList DictationWrongWordsSummaryModel::markedInput(const QString& word,
                                                          const QString& input) {
    QVariantList marks;
    if (input.isEmpty()) {
        return marks;
    }
    const auto spans = buildDictationCharacterComparisonSpans(
        kRightMark, kWrongMark, input, word, true, std::nullopt, DictationAnswerMarking::given);
    for (const DictationTextSpan& run : dictationDrawnRuns(spans, kWrongMark)) {
        marks.append(QVariantMap{{QStringLiteral("text"), run.text},
                                 {QStringLiteral("wrong"), run.colour == kWrongMark}});
    }
    return marks;
}

// Builds the current page's rows anew on each read. The key in each row is what the row actions
// hand back to rowFor, and number is one-based: originalIndex 0 shows as 1.
QVariantList DictationWrongWordsSummaryModel::rows() const {
    QVariantList list;
    DictationWrongWordsController* c = m_controller;
    if (!c) {
        return list;
    }
    for (const WordData& word : m_page) {
        const QString key = DictationWrongWordsController::wordKey(word);
        list.append(QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("number"), word.originalIndex + 1},
            {QStringLiteral("word"), word.word},
            {QStringLiteral("input"), markedInput(word.word, word.inputValue)},
            {QStringLiteral("translation"), c->translationFor(word)},
            {QStringLiteral("selected"), c->selectedWordKeys().contains(key)},
            {QStringLiteral("personal"), c->isInPersonalVocabulary(word)},
            {QStringLiteral("playing"), c->playingWordKey() == key},
            {QStringLiteral("translating"), c->translatingWordKeys().contains(key)},
        });
    }
    return list;
}

QStringList DictationWrongWordsSummaryModel::visibleColumns() const {
    return m_controller ? m_controller->visibleColumns() : QStringList();
}

// Counts ticks among the visible words of all pages, so a ticked word hidden by the filter is left
// out. With 30 visible words and 3 of them ticked the text is "3/30".
QString DictationWrongWordsSummaryModel::counterText() const {
    int selected = 0;
    if (m_controller) {
        for (const WordData& word : m_visible) {
            selected += m_controller->selectedWordKeys().contains(
                DictationWrongWordsController::wordKey(word));
        }
    }
    return QString::number(selected) + QLatin1Char('/') + QString::number(m_visible.size());
}

// With five visible words, no ticks give 0, three give 1 and five give 2.
int DictationWrongWordsSummaryModel::selectAllState() const {
    if (!m_controller || m_visible.isEmpty()) {
        return 0;
    }
    int selected = 0;
    for (const WordData& word : m_visible) {
        selected += m_controller->selectedWordKeys().contains(
            DictationWrongWordsController::wordKey(word));
    }
    return selected == 0 ? 0 : selected == m_visible.size() ? 2 : 1;
}

// The table is empty for one of two reasons: nothing was practiced yet, or there are practiced
// words and the filter leaves none of them.
QString DictationWrongWordsSummaryModel::emptyText() const {
    return UiI18n::tr(m_practiced.isEmpty() ? QStringLiteral("dictationReview.appear.here")
                                            : QStringLiteral("common.practiced.mistakes.yet"));
}

bool DictationWrongWordsSummaryModel::onlyWrong() const {
    return m_controller && m_controller->onlyWrong();
}
// Without a controller this and pageSize answer with the controller's own starting values, true
// and 100, so the controls do not flip when one is attached.
bool DictationWrongWordsSummaryModel::newestFirst() const {
    return !m_controller || m_controller->newestFirst();
}
bool DictationWrongWordsSummaryModel::favoriteBusy() const {
    return m_controller && m_controller->favoriteBusy();
}
int DictationWrongWordsSummaryModel::page() const { return m_controller ? m_controller->page() : 0; }
int DictationWrongWordsSummaryModel::pageSize() const {
    return m_controller ? m_controller->pageSize() : 100;
}
int DictationWrongWordsSummaryModel::pageCount() const {
    return m_controller ? m_controller->pageCount(static_cast<int>(m_visible.size())) : 1;
}

void DictationWrongWordsSummaryModel::toggleOnlyWrong() {
    if (m_controller) {
        m_controller->setOnlyWrong(!m_controller->onlyWrong());
    }
}
void DictationWrongWordsSummaryModel::setOnlyWrong(bool value) {
    if (m_controller) {
        m_controller->setOnlyWrong(value);
    }
}
void DictationWrongWordsSummaryModel::toggleOrder() {
    if (m_controller) {
        m_controller->setNewestFirst(!m_controller->newestFirst());
    }
}
// Only the fully ticked state clears; a mixed one is completed. With 3 of 5 visible words ticked
// all 5 become ticked, and the next call unticks them, on other pages too.
void DictationWrongWordsSummaryModel::toggleSelectAll() {
    if (m_controller) {
        m_controller->toggleSelectAll(m_visible, selectAllState() != 2);
    }
}
void DictationWrongWordsSummaryModel::toggleRow(const QString& key, bool selected) {
    if (const WordData* word = rowFor(key); word && m_controller) {
        m_controller->toggleWord(*word, selected);
    }
}
void DictationWrongWordsSummaryModel::toggleColumn(const QString& column) {
    if (m_controller) {
        m_controller->toggleVisibleColumn(column);
    }
}
void DictationWrongWordsSummaryModel::favoriteSelected() {
    if (m_controller) {
        startDetached(m_controller->favoriteSelectedWords(m_visible));
    }
}
// favoriteWord takes the word by value, so the detached task works on its own copy and does not
// depend on m_rows, which a rebuild may replace meanwhile.
void DictationWrongWordsSummaryModel::favoriteRow(const QString& key) {
    if (const WordData* word = rowFor(key); word && m_controller) {
        startDetached(m_controller->favoriteWord(*word));
    }
}
void DictationWrongWordsSummaryModel::playRow(const QString& key) {
    if (const WordData* word = rowFor(key); word && m_controller) {
        // Not awaited: a failed play shows nothing.
        startDetached(m_controller->playWordAudio(*word));
    }
}
void DictationWrongWordsSummaryModel::jumpToRow(const QString& key) {
    if (const WordData* word = rowFor(key); word && m_controller) {
        m_controller->jumpToWord(*word);
    }
}
void DictationWrongWordsSummaryModel::setTranslation(const QString& key, const QString& text) {
    if (const WordData* word = rowFor(key); word && m_controller) {
        m_controller->setTranslationText(*word, text);
    }
}
QVariantMap DictationWrongWordsSummaryModel::translationLanguagesFor(const QString& key) const {
    const WordData* word = rowFor(key);
    return {{QStringLiteral("sourceLanguage"), dictationVocabularySourceLanguageForWord(word).id()},
            {QStringLiteral("targetLanguage"),
             DictationWrongWordsController::translationTargetLanguage()}};
}
// The word and both languages are passed by value into the detached task, because chosen ends with
// this call and the row may be replaced before the translation arrives.
void DictationWrongWordsSummaryModel::translateRow(const QString& key, const QVariant& selection) {
    const WordData* word = rowFor(key);
    if (!word || !m_controller) {
        return;
    }
    const PersonalVocabularyTranslationSelection chosen =
        PersonalVocabularyTranslationSelection::fromVariant(selection);
    startDetached(m_controller->translateWord(*word, chosen.sourceLanguage, chosen.targetLanguage));
}
// A changed size wins and the page argument is dropped, as it was counted in pages of the old
// size. At 100 per page, changePage(3, 50) sets the size to 50 and does not read the 3.
void DictationWrongWordsSummaryModel::changePage(int page, int size) {
    if (!m_controller) {
        return;
    }
    if (size != m_controller->pageSize()) {
        m_controller->setPageSize(size);
    } else {
        m_controller->setPage(page);
    }
}

}  // namespace corvanta
