/*
 * Holds the state behind the wrong-words page and builds the lists its view reads. loadWords()
 * collects the words, attaches images, filters and indexes them in the background, then installs
 * the result and emits changed(); later filter changes go through queueVisibleWordsUpdate().
 * `m_visiblePositions` indexes `m_visibleSource`, so the two are replaced together. Loading,
 * filtering, images and playback each take a generation number and drop their result once a newer
 * one exists. Indexes recognise a list by its storage, so lists are shared and not needlessly
 * copied.
 */
#include "pages/wrong_words/wrong_words_controller.h"

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "models/vocabulary_language.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/wrong_words/wrong_word_card_rules.h"
#include "services/audio/audio_playback_completion.h"
#include "services/dictation/word_image_link_service.h"
#include "services/dictation/word_image_search_text.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/review_plan/review_plan_service.h"
#include "services/utils/background_release.h"
#include "services/utils/background_task.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QHash>
#include <QVariantMap>

#include <algorithm>
#include <numeric>

namespace corvanta {

using std::chrono::milliseconds;

namespace {

// Lists a controller lets go on the thread pool.
struct HeldLists {
    QList<WordData> all;
    QList<WordData> visible;
    // Used when a newer revision is taken over, for the list kept for comparison; empty when the
    // controller is destroyed.
    QList<WordData> held;
    SharedWrongWordsListIndex allIndex;
    SharedWrongWordsListIndex visibleIndex;
};

QString errorText(const std::exception_ptr& error) {
    return UserFacingErrorMessage::from(error);
}

// Disposed from the event loop: the player may be inside one of its own signals.
std::shared_ptr<AudioPlayer> sharedPlayer(std::unique_ptr<AudioPlayer> player) {
    // The null test is needed: a shared_ptr built with a deleter runs it for a null pointer too.
    return std::shared_ptr<AudioPlayer>(player.release(), [](AudioPlayer* p) {
        if (p) {
            p->deleteLater();
        }
    });
}

// An exception from starting the stop is swallowed, so that putting in a new player or disposing
// goes on regardless.
void stopQuietly(const std::shared_ptr<AudioPlayer>& player) {
    if (!player) {
        return;
    }
    try {
        startDetached(player->stop());
    } catch (...) {
    }
}

// A list holding only blank sources counts as no image, so such a word still gets one attached.
bool hasImageSource(const WordData& word) {
    const QStringList sources = word.allImageSources();
    return std::any_of(sources.begin(), sources.end(),
                       [](const QString& source) { return !jsIsBlank(source); });
}

// Reads the source twice: first as an audio source of a known vocabulary language, then as if the
// text itself named a language. Blank gives none.
std::optional<QString> languageOfAudio(const QString& source) {
    const QString trimmed = jsTrim(source);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (const auto language = vocabularyLanguageForAudioSource(trimmed)) {
        if (auto normalized = WordImageSearchText::normalizeLanguage(language->id())) {
            return normalized;
        }
    }
    return WordImageSearchText::normalizeLanguage(trimmed);
}

// Returns the vocabulary's id as it is, unlike languageOfAudio(), because the table in
// wrongWordLanguageCode() is keyed by such ids.
std::optional<QString> vocabularyNameOf(const QString& source) {
    if (jsIsBlank(source)) {
        return std::nullopt;
    }
    if (const auto language = vocabularyLanguageForAudioSource(source)) {
        return language->id();
    }
    return std::nullopt;
}

// After this no part is empty, so the methods call them untested. The lambdas that are coroutines
// themselves have no captures, so nothing they need can vanish with the lambda object.
WrongWordsControllerDependencies withDefaults(WrongWordsControllerDependencies deps) {
    if (!deps.readCorpusData) {
        deps.readCorpusData = [] { return PracticeDataStorage::readCorpusData(); };
    }
    if (!deps.readReviewWrongWords) {
        deps.readReviewWrongWords = []() -> QCoro::Task<Json> {
            // The service lives in this coroutine's frame and so outlasts the task awaited from
            // it.
            ReviewPlanService service;
            QCoro::Task<ReviewPlanState> loading = service.loadOnly(false);
            const ReviewPlanState state = co_await std::move(loading);
            co_return jsonList(jsonValueAt(state.reviewData, "wrong_words"));
        };
    }
    // The controller clears the wrong-word collection's cache after each of these.
    if (!deps.removeWordsFromPlan) {
        deps.removeWordsFromPlan = [](QStringList words) -> QCoro::Task<> {
            ReviewPlanService service;
            QCoro::Task<ReviewPlanState> removing = service.removeWordsFromPlan(std::move(words));
            co_await std::move(removing);
        };
    }
    if (!deps.restoreRemovedWords) {
        deps.restoreRemovedWords = [](QStringList words) -> QCoro::Task<> {
            ReviewPlanService service;
            QCoro::Task<ReviewPlanState> restoring = service.restoreRemovedWords(std::move(words));
            co_await std::move(restoring);
        };
    }
    if (!deps.deleteWordsFromSection) {
        deps.deleteWordsFromSection =
            [](int chapterIndex, QMap<qint64, QString> targets,
               int sectionIndex) -> QCoro::Task<PersonalSectionDeletion> {
            StoredPersonalCorpusRepository repository;
            const PersonalCorpusSectionWordDeletionResult result =
                co_await repository.deleteWordsFromSection(chapterIndex, std::move(targets),
                                                           sectionIndex);
            co_return PersonalSectionDeletion{result.saved, result.deletedCount,
                                              result.remainingWords};
        };
    }
    if (!deps.attachImages) {
        deps.attachImages = [](QList<WordData> words) {
            // Shared by both callbacks, so the service lives as long as the attaching coroutine
            // holds either of them.
            auto service = std::make_shared<WordImageLinkService>();
            return attachWrongWordImagesByAudioLanguage(
                std::move(words),
                [service](QString language) { return service->prepareForDictation(language); },
                [service](QList<WordData> group, QString language) {
                    return service->attachToWordsFromCache(std::move(group), std::move(language));
                },
                [] { return delayFor(milliseconds(0), qtTimerFactory()); });
        };
    }
    if (!deps.loadPlayer) {
        deps.loadPlayer = [](AudioPlayer* player, QString source) {
            return ReliableAudioService::shared().loadPlayer(player, std::move(source));
        };
    }
    if (!deps.createPlayer) {
        deps.createPlayer = [] { return createAudioPlayer(); };
    }
    if (!deps.timers) {
        deps.timers = qtTimerFactory();
    }
    if (!deps.afterFrame) {
        deps.afterFrame = [] { return delayFor(milliseconds(0), qtTimerFactory()); };
    }
    if (!deps.nowSeconds) {
        deps.nowSeconds = [] { return clockSecsSinceEpoch(); };
    }
    return deps;
}

// The untouched list and, by position, the words that replace some of its entries.
struct AttachedImages {
    QList<WordData> words;
    std::vector<std::pair<int, WordData>> replacements;
};

QList<WordData> withAttachedImages(AttachedImages done) {
    QList<WordData> result = std::move(done.words);
    for (auto& [position, word] : done.replacements) {
        // The first write detaches `result` from the page's list, which copies the whole of it;
        // that is why this runs on a worker. The positions were taken from the same list and are
        // in range.
        result[position] = std::move(word);
    }
    return result;
}

// Keeps the alpha channel, without which the half-transparent tag colours would reach the view
// opaque.
QString colorName(const QColor& color) {
    return color.name(QColor::HexArgb);
}

}  // namespace

// The word's own audio decides first, then its original audio, and the corpus name only when
// neither gives a language.
std::optional<QString> wrongWordImageLanguage(const WordData& word) {
    for (const QString& source : {word.audioSrc, word.originalAudioSrc()}) {
        if (auto language = languageOfAudio(source)) {
            return language;
        }
    }
    if (const auto corpus = word.sourceCorpusName()) {
        return WordImageSearchText::normalizeLanguage(*corpus);
    }
    return std::nullopt;
}

// Works in two passes: the first groups the positions of words without an image by language, the
// second attaches images group by group and notes replacements by position. The result therefore
// keeps the length and order of `words`. The callbacks are taken by value, so they live in the
// coroutine's frame across its waits.
QCoro::Task<QList<WordData>> attachWrongWordImagesByAudioLanguage(
    QList<WordData> words, std::function<QCoro::Task<>(QString)> prepare,
    std::function<QCoro::Task<QList<WordData>>(QList<WordData>, QString)> attach,
    std::function<QCoro::Task<>()> betweenSlices) {
    if (words.isEmpty()) {
        co_return words;
    }
    // A learner's list runs to a hundred thousand words: it is read and attached in slices, with
    // the event loop running between them.
    const auto pause = [&betweenSlices]() -> QCoro::Task<> {
        // With no callback given, the slices simply follow each other.
        if (betweenSlices) {
            co_await betweenSlices();
        }
    };
    // Keeps the languages in the order first met; the hash beside it has no dependable order.
    QStringList languages;
    QHash<QString, QList<int>> positions;
    for (int from = 0; from < words.size(); from += kWrongWordImageReadSlice) {
        if (from > 0) {
            co_await pause();
        }
        const int to = static_cast<int>(
            std::min<qsizetype>(words.size(), from + kWrongWordImageReadSlice));
        for (int i = from; i < to; ++i) {
            if (hasImageSource(words.at(i))) {
                continue;
            }
            const std::optional<QString> language = wrongWordImageLanguage(words.at(i));
            // A word whose language cannot be told stays as it came.
            if (!language) {
                continue;
            }
            if (!positions.contains(*language)) {
                languages.append(*language);
            }
            positions[*language].append(i);
        }
    }
    // Returning here hands back the same shared list without copying it.
    if (languages.isEmpty()) {
        co_return words;
    }
    std::vector<QCoro::Task<>> preparing;
    for (const QString& language : languages) {
        // These tasks start when they are created, so all languages prepare side by side and the
        // loop below just gathers them. Errors are ignored one by one: a language that fails to
        // prepare does not hold up the others.
        preparing.push_back(ignoringErrors(prepare(language)));
    }
    for (auto& task : preparing) {
        co_await std::move(task);
    }
    AttachedImages done{words, {}};
    for (const QString& language : languages) {
        const QList<int> at = positions.value(language);
        for (qsizetype from = 0; from < at.size(); from += kWrongWordImageAttachSlice) {
            co_await pause();
            // Positions, not words, are sliced, so each attached word can be put back in its
            // place.
            const QList<int> slice = at.mid(from, kWrongWordImageAttachSlice);
            QList<WordData> group;
            group.reserve(slice.size());
            for (int position : slice) {
                group.append(words.at(position));
            }
            const QList<WordData> attached = co_await attach(std::move(group), language);
            // Bounded by both sizes: if fewer words come back than were sent, the rest keep their
            // old form.
            for (qsizetype i = 0; i < slice.size() && i < attached.size(); ++i) {
                done.replacements.push_back({slice.at(i), attached.at(i)});
            }
        }
    }
    // Copying the whole list is the long part: a worker does it.
    co_return co_await runBackgroundTask(&withAttachedImages, std::move(done));
}

// Tries the word's audio, then its original audio, then the detected code. The arguments of
// value_or() are evaluated even when not used, so the detection runs on each call.
QString wrongWordLanguageCode(const WordData& word) {
    static const QHash<QString, QString> codes = {
        {QStringLiteral("english"), QStringLiteral("EN")},
        {QStringLiteral("finnish"), QStringLiteral("FI")},
        {QStringLiteral("japanese"), QStringLiteral("JA")},
        {QStringLiteral("korean"), QStringLiteral("KO")},
        {QStringLiteral("spanish"), QStringLiteral("ES")},
        {QStringLiteral("german"), QStringLiteral("DE")},
        {QStringLiteral("french"), QStringLiteral("FR")},
        {QStringLiteral("italian"), QStringLiteral("IT")},
        {QStringLiteral("portuguese"), QStringLiteral("PT")},
        {QStringLiteral("russian"), QStringLiteral("RU")},
        {QStringLiteral("norwegian"), QStringLiteral("NO")},
        {QStringLiteral("swedish"), QStringLiteral("SV")},
        {QStringLiteral("dutch"), QStringLiteral("NL")},
        {QStringLiteral("danish"), QStringLiteral("DA")},
        {QStringLiteral("chinese"), QStringLiteral("ZHCN")},
        {QStringLiteral("taiwan_chinese"), QStringLiteral("ZHTW")},
        {QStringLiteral("cantonese"), QStringLiteral("ZHHK")},
        {QStringLiteral("vietnamese"), QStringLiteral("VI")},
    };
    QString name = vocabularyNameOf(word.audioSrc)
                       .value_or(vocabularyNameOf(word.originalAudioSrc())
                                     .value_or(detectWrongWordLanguageCode(word.audioSrc)));
    const auto found = codes.constFind(name);
    if (found != codes.constEnd()) {
        return *found;
    }
    // A name without a table entry is shown in capitals without underscores: "some_name" becomes
    // "SOMENAME".
    return name.remove(QLatin1Char('_')).toUpper();
}

WrongWordsController::WrongWordsController(SharedSectionContext sectionContext,
                                           std::optional<LoginUser> user,
                                           WrongWordsControllerDependencies dependencies,
                                           QObject* parent)
    : QObject(parent),
      m_deps(withDefaults(std::move(dependencies))),
      m_user(std::move(user)),
      m_sectionContext(std::move(sectionContext)) {
    // Queued, so the handler runs later from this object's event loop and not inside the code that
    // announces the revision.
    connect(
        &PracticeDataStorage::revisions(), &PracticeDataRevisions::revisionCopied, this,
        [this] { takeNewerPracticeDataRevision(); }, Qt::QueuedConnection);
}

// QML's bindings re-read on the signal before any connection runs, so the lists go first.
void WrongWordsController::notifyChanged() {
    // pageCards(), availableLanguagesForView() and removedWordsForView() fill this cache when
    // asked. A change to what they show that does not come through here would leave the view with
    // old rows.
    m_viewLists = {};
    Q_EMIT changed();
}

WrongWordsController::~WrongWordsController() {
    // Comes first so that every pending filter, load or playback is outdated before the lists are
    // moved away.
    dispose();
    // The page's lists may be the last to hold a heavy learner's words: freeing them took some
    // 100 ms of the turn that left the page.
    releaseInBackground(HeldLists{std::move(m_allWords), std::move(m_visibleSource), {},
                                  std::move(m_allIndex), std::move(m_visibleSourceIndex)});
}

QString WrongWordsController::key(const WordData& word) {
    return wrongWordsRowKey(word);
}

namespace {

// Builds the index on first use and again once `words` is a different list. The reference holds
// until the index is next replaced, so callers use it at once and do not store it.
const WrongWordsListIndex& indexOf(SharedWrongWordsListIndex& index,
                                   const QList<WordData>& words) {
    if (!index || !index->describes(words)) {
        index = std::make_shared<const WrongWordsListIndex>(words);
    }
    return *index;
}

}  // namespace

const WrongWordsListIndex& WrongWordsController::allIndex() const {
    return indexOf(m_allIndex, m_allWords);
}

// The filtered list is all words but for a moment after they changed.
const WrongWordsListIndex& WrongWordsController::visibleSourceIndex() const {
    // As long as both lists share their storage, one index serves for both and a second is not
    // built.
    if (m_allIndex && m_allIndex->describes(m_visibleSource)) {
        return *m_allIndex;
    }
    return indexOf(m_visibleSourceIndex, m_visibleSource);
}

// Shows everything in its own order: three words give the positions 0, 1, 2.
void WrongWordsController::showAll(const QList<WordData>& words) {
    m_visibleSource = words;
    m_visiblePositions.resize(words.size());
    std::iota(m_visiblePositions.begin(), m_visiblePositions.end(), qsizetype(0));
}

// Copies the rows of all pages, so its cost grows with the list; visiblePageWords() is the one for
// what is on screen.
QList<WordData> WrongWordsController::visibleWords() const {
    QList<WordData> words;
    words.reserve(m_visiblePositions.size());
    for (const qsizetype at : m_visiblePositions) {
        words.append(m_visibleSource.at(at));
    }
    return words;
}

QList<WordData> WrongWordsController::visiblePageWords() const {
    QList<WordData> words;
    // Without rows there are no pages, and the clamp below would get an upper bound of -1, under
    // its lower one.
    if (m_visiblePositions.isEmpty()) {
        return words;
    }
    // Rounds up: 45 rows at 20 a page make (45 + 19) / 20 = 3 pages. A stored page index of 9 is
    // read as 2 and gives rows 40 to 44; the stored value itself is not changed.
    const qsizetype pages = (m_visiblePositions.size() + m_rowsPerPage - 1) / m_rowsPerPage;
    const qsizetype page = std::clamp<qsizetype>(m_pageIndex, 0, pages - 1);
    const qsizetype start = page * m_rowsPerPage;
    const qsizetype end = std::min<qsizetype>(start + m_rowsPerPage, m_visiblePositions.size());
    for (qsizetype i = start; i < end; ++i) {
        words.append(m_visibleSource.at(m_visiblePositions.at(i)));
    }
    return words;
}

// In the order of selection, not of the list. A key whose word has left the list is skipped, and
// when several words share a key the last one stands for it.
QList<WordData> WrongWordsController::selectedWords() const {
    QList<WordData> words;
    if (m_selectedKeys.isEmpty()) {
        return words;
    }
    const WrongWordsListIndex& index = allIndex();
    for (const QString& selected : m_selectedKeys) {
        if (const qsizetype at = index.lastPosition(selected); at >= 0) {
            words.append(m_allWords.at(at));
        }
    }
    return words;
}

int WrongWordsController::selectedCount() const {
    if (m_selectedKeys.isEmpty()) {
        return 0;
    }
    // The same test as in selectedWords(), so the count equals the size of that list.
    const WrongWordsListIndex& index = allIndex();
    return static_cast<int>(
        std::count_if(m_selectedKeys.begin(), m_selectedKeys.end(),
                      [&index](const QString& k) { return index.lastPosition(k) >= 0; }));
}

// Counts rows, not keys: two visible rows with one key count as two. The batch menu compares this
// number with the visible total, which would not match for such rows if keys were counted.
int WrongWordsController::selectedVisibleCount() const {
    if (m_selectedKeys.isEmpty()) {
        return 0;
    }
    const WrongWordsListIndex& index = visibleSourceIndex();
    // One flag per position in the source, so each selected row is checked without searching the
    // visible positions.
    std::vector<bool> visible(static_cast<std::size_t>(m_visibleSource.size()), false);
    for (const qsizetype at : m_visiblePositions) {
        visible[static_cast<std::size_t>(at)] = true;
    }
    int count = 0;
    for (const QString& selected : m_selectedKeySet) {
        for (const qsizetype at : index.positions(selected)) {
            count += visible[static_cast<std::size_t>(at)] ? 1 : 0;
        }
    }
    return count;
}

int WrongWordsController::pageCount() const {
    if (m_visiblePositions.isEmpty()) {
        return 0;
    }
    // Rounds up, so a last page that is partly filled counts: 41 rows at 20 a page are 3 pages.
    return static_cast<int>((m_visiblePositions.size() + m_rowsPerPage - 1) / m_rowsPerPage);
}

// The same paging as in visiblePageWords(), applied to a list the caller brings.
QList<WordData> WrongWordsController::currentPageWords(const QList<WordData>& words) const {
    if (words.isEmpty()) {
        return {};
    }
    const qsizetype pages = (words.size() + m_rowsPerPage - 1) / m_rowsPerPage;
    const qsizetype page = std::clamp<qsizetype>(m_pageIndex, 0, pages - 1);
    const qsizetype start = page * m_rowsPerPage;
    const qsizetype end = std::min<qsizetype>(start + m_rowsPerPage, words.size());
    return words.mid(start, end - start);
}

// Counted over all words, not the filtered ones, so the numbers hold still while filters change.
// The stable sort leaves languages with equal counts in the order of the index.
QList<WrongWordsController::LanguageEntry> WrongWordsController::availableLanguages() const {
    QList<LanguageEntry> entries;
    for (const WrongWordsListIndex::LanguageCount& language : allIndex().languages()) {
        entries.append({language.code, language.count, languageLabel(language.code)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LanguageEntry& a, const LanguageEntry& b) {
                         return a.count > b.count;
                     });
    return entries;
}

QString WrongWordsController::languageLabel(const QString& code) {
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        if (language.id() == code) {
            return language.label();
        }
    }
    // A code with no known vocabulary language serves as its own label.
    return code;
}

bool WrongWordsController::isLanguageFilterEnabled(const QString& code) const {
    return m_selectedLanguageCodes.contains(code);
}

// Compared by normalised word, so it is false for every word until the personal keys have been
// read.
bool WrongWordsController::isInPersonalVocabulary(const WordData& word) const {
    return m_personalWordKeys.contains(normalizeWrongWordKey(word.word));
}

qint64 WrongWordsController::latestTimestamp(const WordData& word) {
    return wrongWordLatestTimestamp(word);
}

bool WrongWordsController::isRecent30Days(const WordData& word) const {
    const qint64 latest = latestTimestamp(word);
    // A timestamp below 1 means no known time and is not recent. The limit itself still counts,
    // and so does a time ahead of the clock, as the difference is then negative.
    return latest >= 1 && m_deps.nowSeconds() - latest <= kRecentSeconds;
}

int WrongWordsController::mistakeCount(const WordData& word) {
    return wrongWordMistakeCount(word);
}

QString WrongWordsController::detectWordLanguageCode(const WordData& word) {
    return detectWrongWordLanguageCode(word.audioSrc);
}

QString WrongWordsController::wordLanguageCode(const WordData& word) {
    return wrongWordLanguageCode(word);
}

QString WrongWordsController::sectionTitle() const {
    return m_sectionContext ? m_sectionContext->title() : QString();
}

QString WrongWordsController::sectionButtonText() const {
    return m_sectionContext ? m_sectionContext->buttonText() : QString();
}

// These names go into the filter as its sort value, so they must match what the filter expects.
// Leaving the switch for `latest` gives the function one return that also covers any other value.
QString WrongWordsController::sortName() const {
    switch (m_sort) {
        case WrongWordsSort::mistakes:
            return QStringLiteral("mistakes");
        case WrongWordsSort::alphabetic:
            return QStringLiteral("alphabetic");
        case WrongWordsSort::latest:
            break;
    }
    return QStringLiteral("latest");
}

QString WrongWordsController::sortLabel() const {
    switch (m_sort) {
        case WrongWordsSort::mistakes:
            return UiI18n::tr(QStringLiteral("common.number.errors"));
        case WrongWordsSort::alphabetic:
            return UiI18n::tr(QStringLiteral("common.alphabetical.order"));
        case WrongWordsSort::latest:
            break;
    }
    return UiI18n::tr(QStringLiteral("common.recent.error"));
}

// A full copy of the settings at this moment, so a background run is not affected by what the user
// changes while it works.
WrongWordFilter WrongWordsController::currentFilter() const {
    WrongWordFilter filter;
    filter.query = jsToLowerCase(jsTrim(m_searchText));
    filter.recent30Days = m_recent30Days;
    filter.repeated = m_repeated;
    filter.notInWordbook = m_notInWordbook;
    filter.selectedLanguageCodes =
        QSet<QString>(m_selectedLanguageCodes.begin(), m_selectedLanguageCodes.end());
    filter.sort = sortName();
    filter.ascending = m_ascending;
    filter.includeAllWords = sectionMode();
    return filter;
}

void WrongWordsController::clearSelectionAndPage() {
    // The list keeps the order of selection and the set answers lookups. Both must hold the same
    // keys, so they are changed together everywhere.
    m_selectedKeys.clear();
    m_selectedKeySet.clear();
    m_pageIndex = 0;
}

// The section's images aside, the page's state is replaced only at the end, in one stretch without
// a wait, so the view does not see a mix of two loads. Each wait is followed by a check that the
// controller lives and no newer load has begun.
QCoro::Task<> WrongWordsController::loadWords() {
    QPointer<WrongWordsController> self(this);
    // Taken before the user is looked at, so signing out also ends a load started for the former
    // user.
    const quint64 generation = m_loadGeneration.advance();
    if (!m_user) {
        m_allWords.clear();
        showAll({});
        m_personalWordKeys.clear();
        m_personalVocabularyReady = false;
        m_removedWords.clear();
        clearSelectionAndPage();
        m_isLoading = false;
        notifyChanged();
        co_return;
    }
    if (!m_isLoading) {
        m_isLoading = true;
        notifyChanged();
    }
    // Lets the view show the loading state before the reading begins.
    co_await m_deps.afterFrame();
    // `self` is tested first, since the second test reads a member.
    if (!self || !isCurrentLoad(generation)) {
        co_return;
    }
    // Until read, the personal keys are not known.
    WrongWordsPageData page;
    page.personalVocabularyReady = false;
    bool noPracticeData = true;
    QList<WordData> words;
    try {
        std::shared_ptr<const Json> data = co_await m_deps.readCorpusData();
        if (!self || !isCurrentLoad(generation)) {
            co_return;
        }
        if (data) {
            noPracticeData = false;
            page = co_await loadWrongWordsPageData(data);
            if (!self || !isCurrentLoad(generation)) {
                co_return;
            }
            words = page.words;
        }
    } catch (...) {
        page = WrongWordsPageData();
        // Set again because the fresh page data brings its own default.
        page.personalVocabularyReady = false;
        words.clear();
    }
    // The review plan's list is a fallback for missing data only. When practice data did hold a
    // word payload and it was empty, the learner has no wrong words and the empty list stands.
    if (words.isEmpty() && (noPracticeData || !page.hasLoadedWordPayload)) {
        try {
            Json raw = co_await m_deps.readReviewWrongWords();
            if (!self || !isCurrentLoad(generation)) {
                co_return;
            }
            words = co_await loadLegacyWrongWordsInBackground(std::move(raw));
            if (!self || !isCurrentLoad(generation)) {
                co_return;
            }
        } catch (...) {
            words.clear();
        }
    }
    const SharedSectionContext section = m_sectionContext;
    const qsizetype wrongCount = words.size();
    // Wrong words and section words go through image attachment as one list and are split again at
    // `wrongCount`: with 3 wrong and 2 section words, entries 0 to 2 go back to the first and 3 to
    // 4 to the second.
    QList<WordData> combined = words;
    if (section) {
        combined.append(section->words);
    }
    try {
        QList<WordData> attached = co_await m_deps.attachImages(combined);
        if (!self || !isCurrentLoad(generation)) {
            co_return;
        }
        // With another length the split below would fall in the wrong place, so such a result is
        // ignored and the words keep the images they had.
        if (attached.size() == combined.size()) {
            combined = std::move(attached);
        }
    } catch (...) {
    }
    words = combined.mid(0, wrongCount);
    // The page may have moved to another section during the wait; its context must not be
    // overwritten with the former one's words.
    if (section && m_sectionContext == section) {
        m_sectionContext = std::make_shared<const WrongWordsSectionContext>(
            section->withWords(combined.mid(wrongCount)));
    }
    // In section mode the cards are the section's words, and the collected wrong words are not
    // listed.
    const QList<WordData> source = m_sectionContext ? m_sectionContext->words : words;
    // Tells a failed filter from one that matched nothing: the failure shows all words, the empty
    // result shows none.
    std::optional<QList<qsizetype>> visible;
    try {
        visible = co_await filterWrongWordPositionsInBackground(source, page.personalWordKeys,
                                                                page.personalVocabularyReady,
                                                                currentFilter());
    } catch (...) {
    }
    // Placed after the handler so that it covers success and failure alike.
    if (!self || !isCurrentLoad(generation)) {
        co_return;
    }
    std::vector<SharedWrongWordsListIndex> indexes;
    try {
        std::vector<QList<WordData>> lists;
        // The copy shares its storage with `source`, so the index built from it also describes
        // `m_allWords` and `m_visibleSource` once they are set below.
        lists.push_back(source);
        indexes = co_await indexWrongWordListsInBackground(std::move(lists));
    } catch (...) {
    }
    if (!self || !isCurrentLoad(generation)) {
        co_return;
    }
    // Should this have failed, the old index no longer describes the new list and indexOf() builds
    // one on first use.
    if (indexes.size() == 1) {
        m_allIndex = std::move(indexes.front());
    }
    m_allWords = source;
    if (visible) {
        m_visibleSource = source;
        m_visiblePositions = std::move(*visible);
    } else {
        showAll(source);
    }
    m_personalWordKeys = page.personalWordKeys;
    m_personalVocabularyReady = page.personalVocabularyReady;
    m_removedWords = page.removedWords;
    // A section's cards are its own words: the collected ones are not kept.
    const bool collected = !m_sectionContext && !page.words.isEmpty();
    // A weak pointer, so the page does not itself keep a whole revision in memory. An empty one
    // marks a list that follows no revision, as in section mode.
    m_wordsCollectedFrom = collected ? page.collectedFrom : std::weak_ptr<const Json>();
    m_wordsCollectedAt = page.collectedAt;
    clearSelectionAndPage();
    m_isLoading = false;
    notifyChanged();
    // A field save may have copied the revision while the words were collected from it.
    takeNewerPracticeDataRevision();
}

namespace {

struct WordsToMove {
    QList<WordData> held;
    QList<WordData> collected;
};

struct MovedWords {
    QList<WordData> words;
    SharedWrongWordsListIndex index;
};

// Just the image fields: where they agree, the newer word can be used as it is.
bool sameImages(const WordData& a, const WordData& b) {
    return a.imageId() == b.imageId() && a.imagePath() == b.imagePath() &&
           a.imageSources() == b.imageSources() && a.imageSrc() == b.imageSrc() &&
           a.tokenImageSources() == b.tokenImageSources() &&
           a.indexImageSources() == b.indexImageSources();
}

// Each held word in its place, from the newer collection of the same words (the held list keeps
// their order, maybe fewer of them), with the images attached to it since. When that is the
// whole collection as it came, the list is the collection's own, as the held one was.
std::optional<MovedWords> moveWords(WordsToMove move) {
    // Read only: a list shared with the page's must not detach, the filter's index knows it by
    // its storage.
    const QList<WordData>& held = move.held;
    const QList<WordData>& collected = move.collected;
    MovedWords moved;
    moved.words.reserve(held.size());
    // Stays true only if the lists have equal length and no word needs its images carried over.
    bool asCollected = held.size() == collected.size();
    // One walk forward through both lists is enough as their order agrees. With held a, c and
    // collected a, b, c, the walk matches a, steps over b and matches c.
    qsizetype next = 0;
    for (const WordData& word : held) {
        const QString key = normalizeWrongWordKey(word.word);
        while (next < collected.size() && normalizeWrongWordKey(collected.at(next).word) != key) {
            ++next;
        }
        // A held word that is missing from the collection means the two are not the same words, so
        // nothing is moved and the page keeps its list.
        if (next == collected.size()) {
            return std::nullopt;
        }
        const WordData& newer = collected.at(next++);
        if (sameImages(word, newer)) {
            moved.words.append(newer);
            continue;
        }
        asCollected = false;
        moved.words.append(newer.copyWith(WordDataChanges{
            .imageId = word.imageId(),
            .imagePath = word.imagePath(),
            .imageSources = word.imageSources(),
            .imageSrc = word.imageSrc(),
            .tokenImageSources = word.tokenImageSources(),
            .indexImageSources = word.indexImageSources(),
        }));
    }
    if (asCollected) {
        moved.words = collected;
    }
    moved.index = std::make_shared<const WrongWordsListIndex>(moved.words);
    moveWrongWordFilterIndex(held, moved.words);
    return moved;
}

}  // namespace

void WrongWordsController::takeNewerPracticeDataRevision() {
    // Skipped during a load because loadWords() calls this itself when it ends, and skipped when
    // the revision has been freed or there was none.
    if (m_disposed || m_isLoading || m_wordsCollectedFrom.expired()) {
        return;
    }
    startDetached(moveWordsToNewerRevision(m_wordsCollectedFrom, m_wordsCollectedAt));
}

// Nothing the page shows changes, so it is not told: its cards, selection and page stay.
QCoro::Task<> WrongWordsController::moveWordsToNewerRevision(std::weak_ptr<const Json> from,
                                                             qint64 collectedAt) {
    QPointer<WrongWordsController> self(this);
    // Reads the current number without advancing it: this quiet move must not cancel a load, while
    // a load that starts meanwhile cancels the move.
    const quint64 generation = m_loadGeneration.current();
    // Held for the comparison below: while it lives, no other list takes its storage.
    QList<WordData> held = m_allWords;
    // Both lists must still be the very one held at the start. The moved list has the same length
    // and order, so `m_visiblePositions` stays valid for it; after a filter run or removal on
    // another list that would no longer hold.
    const auto unchanged = [&] {
        return self && !m_disposed && isCurrentLoad(generation) && !m_isLoading &&
               m_allWords.isSharedWith(held) && m_visibleSource.isSharedWith(held);
    };
    std::optional<SuccessorWrongWordsPageData> newer =
        co_await loadWrongWordsPageDataOfSuccessor(std::move(from), collectedAt);
    if (!newer || !unchanged()) {
        co_return;
    }
    // Named: this compiler destroys a braced temporary operand of co_await twice.
    WordsToMove move{held, newer->page.words};
    std::optional<MovedWords> moved = co_await runBackgroundTask(&moveWords, std::move(move));
    // Checked again, since the second wait left time for a load, a filter run or a removal.
    if (!moved || !unchanged()) {
        co_return;
    }
    // The older lists may be the last to hold the older revision, whose freeing takes longer
    // than a frame.
    releaseInBackground(HeldLists{std::exchange(m_allWords, moved->words),
                              std::exchange(m_visibleSource, moved->words), std::move(held),
                              std::exchange(m_allIndex, std::move(moved->index)),
                              std::exchange(m_visibleSourceIndex, nullptr)});
    // The next revision is followed from this one.
    m_wordsCollectedFrom = newer->data;
}

// Each call stops the waiting timer and takes a new generation, so five quick keystrokes lead to
// one filter run, after the last. A run that is already under way is outdated as well and will not
// install its result.
void WrongWordsController::queueVisibleWordsUpdate() {
    if (m_disposed) {
        return;
    }
    if (m_visibleWordsTimer) {
        m_visibleWordsTimer->stop();
    }
    const quint64 generation = m_filterGeneration.advance();
    m_visibleWordsTimer = m_deps.timers();
    QPointer<WrongWordsController> self(this);
    m_visibleWordsTimer->start(kFilterDelayMs, false, [self, generation] {
        if (self) {
            startDetached(self->updateVisibleWords(generation));
        }
    });
}

QCoro::Task<> WrongWordsController::updateVisibleWords(quint64 generation) {
    QPointer<WrongWordsController> self(this);
    if (!m_filterGeneration.isCurrent(generation)) {
        co_return;
    }
    // Kept and installed together with the positions computed from it, so they fit each other even
    // if `m_allWords` is replaced during the wait.
    const QList<WordData> source = m_allWords;
    QList<qsizetype> result;
    try {
        result = co_await filterWrongWordPositionsInBackground(
            source, m_personalWordKeys, m_personalVocabularyReady, currentFilter());
    } catch (...) {
        // A failed run leaves the rows already shown in place.
        co_return;
    }
    if (!self || !m_filterGeneration.isCurrent(generation)) {
        co_return;
    }
    m_visibleSource = source;
    m_visiblePositions = std::move(result);
    m_pageIndex = 0;
    notifyChanged();
}

// Works by row key, so rows that share a key are selected and cleared together.
void WrongWordsController::toggleSelection(const WordData& word) {
    const QString rowKey = key(word);
    // remove() tells whether the key was there, which saves a separate lookup before choosing the
    // branch.
    if (m_selectedKeySet.remove(rowKey)) {
        m_selectedKeys.removeOne(rowKey);
    } else {
        m_selectedKeySet.insert(rowKey);
        m_selectedKeys.append(rowKey);
    }
    notifyChanged();
}

// Clears the given words if all of them are selected, otherwise adds the missing ones. With a
// selected out of a, b, c the first call selects all three and the second clears them; selected
// words outside `words` are left alone.
void WrongWordsController::toggleSelectAll(const QList<WordData>& words) {
    if (words.isEmpty()) {
        return;
    }
    QStringList keys;
    for (const WordData& word : words) {
        keys.append(key(word));
    }
    const bool allSelected = std::all_of(keys.begin(), keys.end(), [this](const QString& k) {
        return m_selectedKeySet.contains(k);
    });
    if (allSelected) {
        unselect(QSet<QString>(keys.begin(), keys.end()));
    } else {
        for (const QString& k : keys) {
            // Also catches a key that occurs twice in `words`, which would otherwise enter the
            // ordered list twice.
            if (!m_selectedKeySet.contains(k)) {
                m_selectedKeySet.insert(k);
                m_selectedKeys.append(k);
            }
        }
    }
    notifyChanged();
}

// A select-all over a learner's whole list names a hundred thousand keys: the set answers for
// the list, which keeps their order.
void WrongWordsController::unselect(const QSet<QString>& keys) {
    m_selectedKeys.removeIf([&keys](const QString& k) { return keys.contains(k); });
    m_selectedKeySet.subtract(keys);
}

// Stored as given, out of range or not; visiblePageWords() and currentPageWords() clamp it when
// they read it.
void WrongWordsController::setPageIndex(int index) {
    if (index != m_pageIndex) {
        m_pageIndex = index;
        notifyChanged();
    }
}

void WrongWordsController::setRowsPerPage(int rows) {
    // Zero or less is refused, because the page arithmetic divides by this number.
    if (rows > 0 && rows != m_rowsPerPage) {
        m_rowsPerPage = rows;
        m_pageIndex = 0;
        notifyChanged();
    }
}

// Selection and page are reset at once, while the old rows stay on screen until the delayed filter
// run replaces them. The other filter and sort changes follow the same steps.
void WrongWordsController::onSearchChanged(const QString& text) {
    m_searchText = text;
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

void WrongWordsController::onSearchClear() {
    m_searchText.clear();
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

void WrongWordsController::toggleFilter(WrongWordsFilter filter) {
    switch (filter) {
        case WrongWordsFilter::recent:
            setFilterEnabled(filter, !m_recent30Days);
            break;
        case WrongWordsFilter::repeated:
            setFilterEnabled(filter, !m_repeated);
            break;
        case WrongWordsFilter::notInWordbook:
            setFilterEnabled(filter, !m_notInWordbook);
            break;
    }
}

// A name that fits none of the three filters is ignored.
void WrongWordsController::toggleFilterByName(const QString& name) {
    if (name == QLatin1String("recent")) {
        toggleFilter(WrongWordsFilter::recent);
    } else if (name == QLatin1String("repeated")) {
        toggleFilter(WrongWordsFilter::repeated);
    } else if (name == QLatin1String("notInWordbook")) {
        toggleFilter(WrongWordsFilter::notInWordbook);
    }
}

void WrongWordsController::setFilterEnabled(WrongWordsFilter filter, bool value) {
    // A reference to the chosen flag, so the test and the write below act on the same member.
    bool& field = filter == WrongWordsFilter::recent     ? m_recent30Days
                  : filter == WrongWordsFilter::repeated ? m_repeated
                                                         : m_notInWordbook;
    // Returning on an unchanged value also keeps the selection and page, which a real change
    // resets.
    if (field == value) {
        return;
    }
    field = value;
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

void WrongWordsController::toggleLanguageFilter(const QString& code) {
    // removeOne() fails when the code was not selected, and in that case it is added.
    if (!m_selectedLanguageCodes.removeOne(code)) {
        m_selectedLanguageCodes.append(code);
    }
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

// Compares with the translated labels, so `label` has to be in the current UI language, as the
// text from sortLabel() is. Any other text means latest.
void WrongWordsController::handleSort(const QString& label) {
    const WrongWordsSort next =
        label == UiI18n::tr(QStringLiteral("common.number.errors"))        ? WrongWordsSort::mistakes
        : label == UiI18n::tr(QStringLiteral("common.alphabetical.order")) ? WrongWordsSort::alphabetic
                                                                           : WrongWordsSort::latest;
    if (next == m_sort) {
        return;
    }
    m_sort = next;
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

void WrongWordsController::toggleSortDirection() {
    m_ascending = !m_ascending;
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

// Shows the new section's words at once without images and fetches those afterwards. Search,
// filters and languages are reset; the sort order and its direction are kept. A null context
// leaves an empty list until the next load.
void WrongWordsController::setSectionContext(SharedSectionContext context) {
    // Outdates an image run for the former section, which matters most for a null context, where
    // no new run starts to do it.
    m_sectionImageGeneration.advance();
    m_sectionContext = std::move(context);
    m_allWords = m_sectionContext ? m_sectionContext->words : QList<WordData>();
    showAll(m_allWords);
    m_searchText.clear();
    m_recent30Days = false;
    m_repeated = false;
    m_notInWordbook = false;
    m_selectedLanguageCodes.clear();
    clearSelectionAndPage();
    notifyChanged();
    // The list above is in the section's own order; this run applies the kept sort.
    queueVisibleWordsUpdate();
    if (m_sectionContext) {
        startDetached(attachImagesToSection(m_sectionContext));
    }
}

QCoro::Task<> WrongWordsController::attachImagesToSection(SharedSectionContext context) {
    QPointer<WrongWordsController> self(this);
    // Only the latest run may install its images.
    const quint64 generation = m_sectionImageGeneration.advance();
    QList<WordData> attached;
    try {
        attached = co_await m_deps.attachImages(context->words);
    } catch (...) {
        co_return;
    }
    // The context is compared besides the generation because loadWords() can put in a new context
    // without advancing this number.
    if (!self || !m_sectionImageGeneration.isCurrent(generation) ||
        m_sectionContext != context) {
        co_return;
    }
    // Only a new list replaces the section: an unchanged one would only repeat the filter run.
    const bool same = attached.size() == context->words.size() &&
                      std::equal(attached.begin(), attached.end(), context->words.begin(),
                                 [](const WordData& a, const WordData& b) {
                                     return a.allImageSources() == b.allImageSources() &&
                                            a.tokenImageSources() == b.tokenImageSources();
                                 });
    if (same) {
        co_return;
    }
    m_sectionContext =
        std::make_shared<const WrongWordsSectionContext>(context->withWords(attached));
    // `m_visibleSource` still holds the former list, so the rows on screen stay valid until the
    // filter run installs the new one and reports the change.
    m_allWords = attached;
    queueVisibleWordsUpdate();
}

void WrongWordsController::setBusy(bool value) {
    m_isBusy = value;
    notifyChanged();
}

void WrongWordsController::replacePlayer(std::shared_ptr<AudioPlayer> next) {
    // The new player is in place before the old one stops, so anything that reacts to the stop
    // already finds the new one.
    std::shared_ptr<AudioPlayer> old = std::exchange(m_player, std::move(next));
    stopQuietly(old);
}

// The word is taken by copy, as the list it came from may change during playback. A blank source
// or a disposed controller ends the call with no message.
QCoro::Task<> WrongWordsController::play(WordData word, WrongWordsMessage onError) {
    if (jsIsBlank(word.audioSrc) || m_disposed) {
        co_return;
    }
    QPointer<WrongWordsController> self(this);
    // Overtakes a play still running, whose wait then ends because it is no longer wanted.
    const quint64 generation = m_playGeneration.advance();
    const QString rowKey = key(word);
    m_playingKey = rowKey;
    notifyChanged();
    // This local reference keeps the player alive through the waits below even if another play or
    // dispose() replaces it in the member.
    std::shared_ptr<AudioPlayer> player = sharedPlayer(m_deps.createPlayer());
    replacePlayer(player);
    if (m_playGeneration.isCurrent(generation)) {
        try {
            // A missing player takes the same way to the user as a failed load.
            if (!player) {
                throw AudioPlayerException(QStringLiteral("no audio player"));
            }
            const ReliableAudioLoadResult loaded =
                co_await m_deps.loadPlayer(player.get(), word.audioSrc);
            if (self && m_playGeneration.isCurrent(generation) && !loaded.superseded) {
                // The loader's duration is preferred, the player's own is the substitute; it sets
                // the limit for the wait.
                const auto duration = loaded.duration ? loaded.duration : player->duration();
                co_await playUntilEnd(player.get(), playbackEndWait(generation, duration));
            }
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            // A play that was overtaken fails silently, so the message the user sees belongs to
            // the row now chosen.
            if (self && m_playGeneration.isCurrent(generation) && onError) {
                onError(UiI18n::tr(QStringLiteral("audio.playback.failed.value"),
                                   {errorText(failure)}));
            }
        }
    }
    // Clears the mark of its own row only; a newer play has set its own by now.
    if (self && m_playGeneration.isCurrent(generation) && m_playingKey == rowKey) {
        m_playingKey.reset();
        notifyChanged();
    }
}

PlaybackEndWait WrongWordsController::playbackEndWait(quint64 generation,
                                                      std::optional<milliseconds> duration) {
    QPointer<WrongWordsController> self(this);
    PlaybackEndWait wait;
    // Bounds the wait by the duration, so a player that does not report its end cannot leave the
    // row marked as playing for good.
    wait.limit = playbackCompletionLimit(duration);
    wait.timers = m_deps.timers;
    // Turns false when another word is played, the page's operations are cancelled or the
    // controller is gone.
    wait.stillWanted = [self, generation] {
        return self && self->m_playGeneration.isCurrent(generation);
    };
    return wait;
}

// The page's lists change only after the plan has accepted the removal, so a failure leaves words
// and selection as they were.
QCoro::Task<> WrongWordsController::removeWordsFromPlan(QList<WordData> words,
                                                        WrongWordsMessage onError,
                                                        WrongWordsMessage onSuccess) {
    if (words.isEmpty()) {
        co_return;
    }
    QPointer<WrongWordsController> self(this);
    // Two sets of names are needed: row keys pick out the rows of this page, plain texts name the
    // words to the plan.
    QSet<QString> keys;
    QStringList texts;
    for (const WordData& word : words) {
        keys.insert(key(word));
        texts.append(word.word);
    }
    QList<WordData> remaining;
    for (const WordData& word : m_allWords) {
        if (!keys.contains(key(word))) {
            remaining.append(word);
        }
    }
    m_isBusy = true;
    notifyChanged();
    try {
        co_await m_deps.removeWordsFromPlan(texts);
        if (!self) {
            co_return;
        }
        // Otherwise the next load could bring the removed words back from the cache.
        invalidateWrongWordsPageDataCache();
        // The hash holds the entries and `order` their sequence, so a word removed again keeps its
        // place but takes the new data. With a, b removed before and b, c removed now, the result
        // is a, new b, c.
        QStringList order;
        QHash<QString, Json> entries;
        for (const Json& entry : m_removedWords) {
            const QString entryKey = normalizeWrongWordKey(jsonString(jsonValueAt(entry, "word")));
            if (!entries.contains(entryKey)) {
                order.append(entryKey);
            }
            entries.insert(entryKey, entry);
        }
        for (const WordData& word : words) {
            const QString wordKey = normalizeWrongWordKey(word.word);
            // A word that normalises to nothing has no key to be found by later, so it is not
            // listed among the removed ones.
            if (wordKey.isEmpty()) {
                continue;
            }
            if (!entries.contains(wordKey)) {
                order.append(wordKey);
            }
            entries.insert(wordKey, word.toJson());
        }
        QList<Json> merged;
        for (const QString& entryKey : order) {
            merged.append(entries.value(entryKey));
        }
        m_removedWords = std::move(merged);
        m_allWords = std::move(remaining);
        // Only the removed words leave the selection; others stay selected.
        unselect(keys);
        m_pageIndex = 0;
        // Until this run installs the shorter list, the rows on screen still come from the old
        // one.
        queueVisibleWordsUpdate();
        if (onSuccess) {
            onSuccess(UiI18n::tr(QStringLiteral("common.value.words.removedMisspellingList"),
                                 {QString::number(words.size())}));
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self && onError) {
            onError(UiI18n::tr(QStringLiteral("common.removal.failed.value"),
                               {errorText(failure)}));
        }
    }
    if (self) {
        m_isBusy = false;
        notifyChanged();
    }
}

// Returns true only after the words are restored and the page has been read again. When no text
// gives a usable key, it returns false without touching storage or the busy flag.
QCoro::Task<bool> WrongWordsController::restoreRemovedWords(QStringList words,
                                                            WrongWordsMessage onError,
                                                            WrongWordsMessage onSuccess) {
    QSet<QString> keys;
    for (const QString& text : words) {
        const QString wordKey = normalizeWrongWordKey(text);
        if (!wordKey.isEmpty()) {
            keys.insert(wordKey);
        }
    }
    if (keys.isEmpty()) {
        co_return false;
    }
    QPointer<WrongWordsController> self(this);
    m_isBusy = true;
    notifyChanged();
    try {
        co_await m_deps.restoreRemovedWords(words);
        if (!self) {
            co_return false;
        }
        invalidateWrongWordsPageDataCache();
        // The entries go at once, so the list of removed words is already right while the reload
        // is still running.
        m_removedWords.erase(std::remove_if(m_removedWords.begin(), m_removedWords.end(),
                                            [&keys](const Json& entry) {
                                                return keys.contains(normalizeWrongWordKey(
                                                    jsonString(jsonValueAt(entry, "word"))));
                                            }),
                             m_removedWords.end());
        notifyChanged();
        // Awaited, so the success message comes when the words are back in the list.
        co_await loadWords();
        if (!self) {
            co_return false;
        }
        if (onSuccess) {
            // Counts distinct normalised words, so two spellings with one key count once.
            onSuccess(UiI18n::tr(QStringLiteral("common.restored.wrong.wordsCount"),
                                 {QString::number(keys.size())}));
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self) {
            co_return false;
        }
        if (onError) {
            onError(UiI18n::tr(QStringLiteral("common.restore.failed.value"),
                               {errorText(failure)}));
        }
        m_isBusy = false;
        notifyChanged();
        co_return false;
    }
    m_isBusy = false;
    notifyChanged();
    co_return true;
}

// Deletes from storage and rebuilds the section from what storage says is left. It works only in a
// section of the personal corpus and only while nothing else is busy.
QCoro::Task<> WrongWordsController::deleteWordsFromPersonalSection(QList<WordData> words,
                                                                   WrongWordsMessage onError,
                                                                   WrongWordsMessage onSuccess) {
    // A reference of its own keeps the chapter, section names and indexes valid even if the page
    // moves to another section during the wait.
    const SharedSectionContext section = m_sectionContext;
    if (!section || section->corpusName != QLatin1String("personal_corpus") || words.isEmpty() ||
        m_isBusy) {
        co_return;
    }
    QMap<qint64, QString> targets;
    for (const WordData& word : words) {
        // The position in the stored section is what identifies a word for deletion; a negative
        // one has none. Each position goes with its text.
        if (word.originalIndex >= 0) {
            targets.insert(word.originalIndex, word.word);
        }
    }
    if (targets.isEmpty()) {
        // Nothing to delete: the repository is not asked.
        if (onError) {
            onError(UiI18n::tr(QStringLiteral("personalVocabulary.word.delete.failed")));
        }
        co_return;
    }
    QPointer<WrongWordsController> self(this);
    m_isBusy = true;
    notifyChanged();
    bool done = false;
    try {
        const PersonalSectionDeletion result =
            co_await m_deps.deleteWordsFromSection(section->chapterIndex, targets,
                                                   section->testIndex);
        if (!self) {
            co_return;
        }
        // A save that removed nothing counts as a failure too, and is reported below.
        if (result.saved && result.removedCount > 0) {
            // Rebuilt from the stored rows and not by filtering the old list, so each word gets
            // its position in the new section.
            QList<WordData> remaining;
            for (const Json& raw : result.remainingWords) {
                Json map = cloneJsonMap(raw);
                // The id comes from the input box, or else from chapter, section and text: "Unit
                // 1", "Section 2" and "apple" give "Unit 1-Section 2-apple".
                QString id = jsTrim(jsonString(jsonValueAt(map, "input_box_id")));
                if (id.isEmpty()) {
                    const QString text = jsonFind(map, "word") ? jsonString(map["word"])
                                         : jsonFind(map, "text") ? jsonString(map["text"])
                                                                 : QString();
                    id = section->chapterName + QLatin1Char('-') + section->sectionName +
                         QLatin1Char('-') + text;
                }
                map["id"] = jsonFromString(id);
                remaining.append(WordData::fromJson(map, remaining.size()));
            }
            auto next = std::make_shared<const WrongWordsSectionContext>(
                section->withWords(remaining));
            m_sectionContext = next;
            m_allWords = remaining;
            showAll(remaining);
            clearSelectionAndPage();
            invalidateWrongWordsPageDataCache();
            queueVisibleWordsUpdate();
            m_sectionImageGeneration.advance();
            // The rebuilt words come from raw storage, so their images are attached afresh.
            startDetached(attachImagesToSection(next));
            if (onSuccess) {
                onSuccess(UiI18n::tr(QStringLiteral("common.deleted.count.words"),
                                     {QString::number(result.removedCount)}));
            }
            done = true;
        }
    } catch (...) {
        // The error itself is not passed on: `done` is still false, and the common message below
        // reports it.
        if (!self) {
            co_return;
        }
    }
    if (!done && onError) {
        onError(UiI18n::tr(QStringLiteral("personalVocabulary.word.delete.failed")));
    }
    m_isBusy = false;
    notifyChanged();
}

// Enters the words into the personal keys so that marks and filters are right without another
// load. The keys count as ready from here on even if they had not been read before.
void WrongWordsController::onAddedToPersonalVocabulary(const QList<WordData>& words) {
    m_personalVocabularyReady = true;
    for (const WordData& word : words) {
        const QString wordKey = normalizeWrongWordKey(word.word);
        if (!wordKey.isEmpty()) {
            m_personalWordKeys.insert(wordKey);
        }
    }
    // Clearing the selection also lets the batch menu close itself.
    clearSelectionAndPage();
    notifyChanged();
    queueVisibleWordsUpdate();
}

// Ends what belongs to the visible page but leaves the controller usable, unlike dispose(). A load
// goes on, and storage work that has started is not undone; its callers just find the busy flag
// cleared.
void WrongWordsController::cancelPageOperations() {
    m_sectionImageGeneration.advance();
    m_filterGeneration.advance();
    m_playGeneration.advance();
    if (m_visibleWordsTimer) {
        m_visibleWordsTimer->stop();
    }
    // Noted before the reset, so the view is told only if something it shows has changed.
    const bool notify = m_isBusy || m_playingKey.has_value();
    m_isBusy = false;
    m_playingKey.reset();
    if (notify) {
        notifyChanged();
    }
}

// Can run twice, as the destructor calls it too. The flag refuses later plays, filter runs and
// revision moves, and the advanced generations make running ones drop their results.
void WrongWordsController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    m_loadGeneration.advance();
    m_sectionImageGeneration.advance();
    m_playGeneration.advance();
    m_filterGeneration.advance();
    // Stops playback and lets go of the player; a play still waiting holds its own reference until
    // it ends.
    replacePlayer(nullptr);
    m_visibleWordsTimer.reset();
}

std::optional<WordData> WrongWordsController::wordByKey(const QString& rowKey) const {
    // The last word with the key, the same choice as in selectedWords(). An unknown key, such as
    // one from a row that has just been removed, gives none.
    if (const qsizetype at = allIndex().lastPosition(rowKey); at >= 0) {
        return m_allWords.at(at);
    }
    return std::nullopt;
}

void WrongWordsController::reload() {
    startDetached(loadWords());
}

void WrongWordsController::toggleSelectionByKey(const QString& rowKey) {
    if (const auto word = wordByKey(rowKey)) {
        toggleSelection(*word);
    }
}

void WrongWordsController::toggleSelectAllVisible() {
    // Takes the current page only, so further pages keep their selection.
    toggleSelectAll(visiblePageWords());
}

void WrongWordsController::playByKey(const QString& rowKey) {
    if (const auto word = wordByKey(rowKey)) {
        QPointer<WrongWordsController> self(this);
        // The view has no callback to give, so a failure reaches it as a signal, and only if the
        // controller still exists.
        startDetached(play(*word, [self](const QString& message) {
            if (self) {
                Q_EMIT self->errorMessage(message);
            }
        }));
    }
}

QVariantList WrongWordsController::pageCards() const {
    // Built once per change: repeated reads by the view get the stored list until notifyChanged()
    // clears it.
    if (!m_viewLists.pageCards) {
        m_viewLists.pageCards = buildPageCards();
    }
    return *m_viewLists.pageCards;
}

QVariantList WrongWordsController::buildPageCards() const {
    QVariantList cards;
    const QList<WordData> words = visiblePageWords();
    for (int i = 0; i < words.size(); ++i) {
        const WordData& word = words.at(i);
        // Numbered within the page.
        const int index = i;
        const QString rowKey = key(word);
        const WrongWordCardVisuals visuals = wrongWordsFeatureCardVisuals(word.word, index);
        const QString code = wrongWordLanguageCode(word);
        // Section words are listed without regard to mistakes, and 0 keeps the count tag off their
        // cards.
        const int mistakes = sectionMode() ? 0 : mistakeCount(word);
        QVariantList tags;
        // The accent is given for every card, so the grey fallback does not come into play here.
        if (const auto made = wrongWordsFeatureWrongWordCardTags(code, mistakes, visuals.color,
                                                                 QColor(0x6B7280))) {
            for (const WrongWordCardTag& tag : *made) {
                tags.append(QVariantMap{{QStringLiteral("text"), tag.text},
                                        {QStringLiteral("color"), colorName(tag.color)}});
            }
        }
        QString image;
        // The first source that resolves wins; when none does, the image stays an empty string.
        for (const QString& source : word.allImageSources()) {
            if (const auto resolved = DictationImagePopup::resolveSource(source)) {
                image = *resolved;
                break;
            }
        }
        const WrongWordNumberTileColors tile = wrongWordNumberTileColors(index);
        cards.append(QVariantMap{
            {QStringLiteral("key"), rowKey},
            {QStringLiteral("index"), index},
            {QStringLiteral("word"), word.word},
            {QStringLiteral("phonetic"), wrongWordDisplayPhonetic(word.phonetic)},
            {QStringLiteral("meaning"), wrongWordNormalizeMeaning(word.transStr)},
            {QStringLiteral("summary"), wrongWordInputSummary(word).value_or(QString())},
            {QStringLiteral("tags"), tags},
            {QStringLiteral("accent"), colorName(visuals.color)},
            {QStringLiteral("image"), image},
            {QStringLiteral("titleSize"), wrongWordTitleSize(word.word, true)},
            {QStringLiteral("tileFill"), colorName(tile.fill)},
            {QStringLiteral("tileText"), colorName(tile.text)},
            {QStringLiteral("selected"), m_selectedKeySet.contains(rowKey)},
            {QStringLiteral("playing"), m_playingKey == rowKey},
            {QStringLiteral("hasAudio"), !jsIsBlank(word.audioSrc)},
        });
    }
    return cards;
}

// The cached entries include whether each language is enabled, so a language toggle has to clear
// them, which it does through notifyChanged().
QVariantList WrongWordsController::availableLanguagesForView() const {
    if (m_viewLists.languages) {
        return *m_viewLists.languages;
    }
    QVariantList list;
    for (const LanguageEntry& entry : availableLanguages()) {
        list.append(QVariantMap{{QStringLiteral("code"), entry.code},
                                {QStringLiteral("count"), entry.count},
                                {QStringLiteral("label"), entry.label},
                                {QStringLiteral("enabled"), isLanguageFilterEnabled(entry.code)}});
    }
    m_viewLists.languages = list;
    return list;
}

// The meaning is given under two names with the same value. Fields missing from an entry are read
// through the same helpers as the rest.
QVariantList WrongWordsController::removedWordsForView() const {
    if (m_viewLists.removed) {
        return *m_viewLists.removed;
    }
    QVariantList list;
    for (const Json& entry : m_removedWords) {
        list.append(QVariantMap{
            {QStringLiteral("word"), jsonString(jsonValueAt(entry, "word"))},
            {QStringLiteral("meaning"), jsonString(jsonValueAt(entry, "trans_str"))},
            {QStringLiteral("trans_str"), jsonString(jsonValueAt(entry, "trans_str"))},
            {QStringLiteral("phonetic"), jsonString(jsonValueAt(entry, "phonetic"))}});
    }
    m_viewLists.removed = list;
    return list;
}

}  // namespace corvanta
