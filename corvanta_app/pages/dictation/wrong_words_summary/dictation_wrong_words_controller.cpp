/*
 * Turns the words of the current dictation section into filtered, sorted and paged rows, and runs
 * the actions on them: selection, adding to the personal vocabulary, translation, playback and
 * export. Rows start in currentRows; the caller hands them back to pageWords, which narrows them
 * through visibleWords and practicedWords, so no row list is kept here. View state such as
 * filters, selection and translated text lives in members, and changes to it are mostly announced
 * through one revision counter, while the playing word has its own signal. Long actions are
 * coroutines that copy the shared alive flag before their first await, because the controller can
 * be destroyed while they are suspended.
 */
#include "dictation_wrong_words_controller.h"

#include <QDebug>

#include <qcoro/qcorotimer.h>

#include <algorithm>

#include "audio_player.h"
#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/vocabulary_language.h"
#include "pages/dictation/main_controller/state/dictation_practice_stats.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/personal_vocabulary/favorite/personal_vocabulary_favorite_panel_state.h"
#include "services/audio/audio_playback_completion.h"
#include "services/personal_vocabulary/stored_personal_corpus_repository.h"
#include "services/utils/app_exception.h"
#include "services/utils/detached_task.h"
#include "services/wrong_words/wrong_word_export_data.h"
#include "services/wrong_words/wrong_word_export_errors.h"

namespace corvanta {

// Adapts the personal vocabulary dialog to this page's result type. What the dialog calls skipped
// words become duplicates here, and no result from the dialog stays no result, which callers treat
// as nothing to apply.
QCoro::Task<std::optional<DictationFavoriteResult>> showDictationFavoriteWordsDialog(
    DictationFavoriteWordsRequest request) {
    const std::optional<PersonalVocabularyFavoriteResult> stored =
        co_await showFavoriteDialogForWordData(nullptr, std::move(request.user),
                                               std::move(request.words), std::move(request.title));
    if (!stored) {
        co_return std::nullopt;
    }
    DictationFavoriteResult result;
    result.addedCount = stored->addedCount;
    result.duplicateCount = stored->skippedCount;
    result.addedKeys = QSet<QString>(stored->addedWordKeys.begin(), stored->addedWordKeys.end());
    result.duplicateKeys =
        QSet<QString>(stored->skippedWordKeys.begin(), stored->skippedWordKeys.end());
    co_return result;
}

// The summary callback runs only for tokenized input and only when one is set; in every other case
// the words come back unchanged and in the same order.
QList<WordData> buildDictationWrongWordSummary(
    bool tokenized, const QList<WordData>& words,
    const std::function<QList<WordData>(const QList<WordData>&)>& articleSummary) {
    QList<WordData> copy = words;
    if (tokenized && articleSummary) {
        return articleSummary(copy);
    }
    return copy;
}

DictationWrongWordsController::DictationWrongWordsController(
    DictationWrongWordsCollaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {
    // Later code uses the repository without a null check, so a missing one is replaced here by
    // the stored one.
    if (!m_c.personalCorpus) {
        m_c.personalCorpus = std::make_shared<StoredPersonalCorpusRepository>();
    }
}

// The shared flag is cleared before any latch is opened, so a playback that wakes up already sees
// that the members are gone.
DictationWrongWordsController::~DictationWrongWordsController() {
    *m_alive = false;
    // Players still playing are stopped here; each one is freed by its own playback, which the
    // opened latch wakes and which touches nothing of this controller any more.
    for (auto& [player, stop] : m_activePlayers) {
        player->pause();
        startDetached(player->stop());
        stop.open();
    }
    m_activePlayers.clear();
    m_translationFields.clear();
}

// Identifies one row: the trimmed id, or the word text when the id is blank, plus the original
// index. Id " a1 " at index 3 gives "a1:3"; a blank id with the word "cat" gives "cat:3". The
// index keeps repeated words apart in the selection, the translations and the playing state.
QString DictationWrongWordsController::wordKey(const WordData& word) {
    const QString id = word.id.trimmed();
    return (id.isEmpty() ? word.word : id) + QLatin1Char(':') +
           QString::number(word.originalIndex);
}

// Key for vocabulary membership, by text alone: " Apple " and "apple" both give "apple". Unlike
// wordKey it holds no index, so all rows with the same word share one status. Blank text gives an
// empty key, which callers leave out of the sets.
QString DictationWrongWordsController::normalizeWordKey(const QString& text) {
    return text.trimmed().toLower();
}

// With no mounted callback set, the page counts as mounted for as long as the controller lives.
bool DictationWrongWordsController::isMounted() const {
    return *m_alive && (!m_c.mounted || m_c.mounted());
}

void DictationWrongWordsController::show(const QString& text, AppInfoMessageType type) {
    if (!isMounted()) {
        return;
    }
    if (m_c.showMessage) {
        m_c.showMessage(text, type);
    } else {
        AppInfoMessage::show(text, type);
    }
}

// The counter gives listeners a value that differs after each change, whichever part of the state
// was touched.
void DictationWrongWordsController::notifyListeners() {
    ++m_revision;
    Q_EMIT revisionChanged();
}

void DictationWrongWordsController::setPlayingWordKey(std::optional<QString> key) {
    if (m_playingWordKey == key) {
        return;
    }
    m_playingWordKey = std::move(key);
    Q_EMIT playingWordKeyChanged();
}

// ---- Rows ---------------------------------------------------------------------------------

QString DictationWrongWordsController::currentSectionKey() const {
    return m_c.state ? m_c.state->currentDictationSectionKey() : QString();
}

// No value means there is no state, test or review session to read; an empty list means the
// session exists but has no words for this section.
std::optional<QList<WordData>> DictationWrongWordsController::currentRows() const {
    DictationState* state = m_c.state;
    if (!state || !state->currentTest || !state->reviewState.reviewSession) {
        return std::nullopt;
    }
    const QList<WordData> words = state->reviewState.reviewSession->wordsFor(currentSectionKey());
    // Long sentences count as enabled when no callback says otherwise.
    const bool longSentences = m_c.longSentenceEnabled ? m_c.longSentenceEnabled() : true;
    bool tokenized = state->usesTokenizedInput(longSentences);
    // A single word that has show words is enough to treat the whole section as tokenized, even
    // when the input mode itself is not.
    for (const WordData& word : words) {
        tokenized = tokenized || !word.showWords().isEmpty();
    }
    return buildDictationWrongWordSummary(tokenized, words, m_c.articleSummary);
}

QList<WordData> DictationWrongWordsController::practicedWords(const QList<WordData>& words) const {
    QList<WordData> practiced;
    for (const WordData& word : words) {
        // Typed input counts as practice even when the practiced flag is not set; words with
        // neither are left out.
        if (word.practiced || !word.inputValue.isEmpty()) {
            practiced.append(word);
        }
    }
    // The original index stands for age: newest first puts the highest index on top. The stable
    // sort keeps words with equal indexes in their session order.
    std::stable_sort(practiced.begin(), practiced.end(),
                     [newest = m_newestFirst](const WordData& a, const WordData& b) {
                         return newest ? a.originalIndex > b.originalIndex
                                       : a.originalIndex < b.originalIndex;
                     });
    return practiced;
}

QList<WordData> DictationWrongWordsController::visibleWords(const QList<WordData>& words) const {
    QList<WordData> visible = practicedWords(words);
    if (m_onlyWrong) {
        visible.removeIf([](const WordData& word) { return word.correct; });
    }
    return visible;
}

QList<WordData> DictationWrongWordsController::pageWords(const QList<WordData>& words) const {
    const QList<WordData> visible = visibleWords(words);
    // Pages count from zero: page 2 with 10 rows per page starts at row 20. The product is widened
    // first so that it cannot overflow an int, and a page past the end gives an empty list.
    return visible.mid(qsizetype(m_page) * m_pageSize, m_pageSize);
}

// Rounds up: 21 rows at 10 per page give (21 + 9) / 10 = 3 pages. No rows still count as one page,
// so the last page index is never below 0.
int DictationWrongWordsController::pageCount(int rowCount) const {
    return rowCount <= 0 ? 1 : (rowCount + m_pageSize - 1) / m_pageSize;
}

// Brings the page back when the rows shrink: on page 4, with 21 rows at 10 per page, it moves to
// page 2. It notifies only when the page moves, so a repeated call with the same count stays
// silent.
void DictationWrongWordsController::clampPage(int rowCount) {
    const int last = pageCount(rowCount) - 1;
    if (m_page > last) {
        m_page = last;
        notifyListeners();
    }
}

// Also drops the translated and hand-edited texts, so translationFor starts again from each word's
// own translation. The page size, visible columns and personal vocabulary keys are kept.
void DictationWrongWordsController::resetFilters(bool notify) {
    m_selectedWordKeys.clear();
    m_onlyWrong = false;
    m_newestFirst = true;
    m_page = 0;
    m_translatingWordKeys.clear();
    m_translationFields.clear();
    if (notify) {
        notifyListeners();
    }
}

void DictationWrongWordsController::setOnlyWrong(bool value) {
    m_onlyWrong = value;
    // A filter change alters which rows exist, so the old page number no longer points at the same
    // rows.
    m_page = 0;
    notifyListeners();
}

void DictationWrongWordsController::setNewestFirst(bool value) {
    m_newestFirst = value;
    m_page = 0;
    notifyListeners();
}

// Only negative pages are corrected here, since the row count is not known; clampPage applies the
// upper limit.
void DictationWrongWordsController::setPage(int page) {
    m_page = std::max(0, page);
    notifyListeners();
}

void DictationWrongWordsController::setPageSize(int size) {
    // The size is a divisor in pageCount, so zero must never be stored.
    if (size <= 0) {
        return;
    }
    m_pageSize = size;
    m_page = 0;
    notifyListeners();
}

// Drops selected keys whose words are no longer among the practiced ones. It does not notify, so a
// caller that needs a repaint must trigger it.
void DictationWrongWordsController::keepSelectionWithin(const QList<WordData>& practiced) {
    QSet<QString> keys;
    for (const WordData& word : practiced) {
        keys.insert(wordKey(word));
    }
    m_selectedWordKeys.intersect(keys);
}

void DictationWrongWordsController::toggleWord(const WordData& word, bool selected) {
    if (selected) {
        m_selectedWordKeys.insert(wordKey(word));
    } else {
        m_selectedWordKeys.remove(wordKey(word));
    }
    notifyListeners();
}

// Selecting adds the given words to whatever is already selected, but deselecting clears the whole
// selection, including words that are not in the list.
void DictationWrongWordsController::toggleSelectAll(const QList<WordData>& words, bool selected) {
    if (selected) {
        for (const WordData& word : words) {
            m_selectedWordKeys.insert(wordKey(word));
        }
    } else {
        m_selectedWordKeys.clear();
    }
    notifyListeners();
}

void DictationWrongWordsController::toggleVisibleColumn(const QString& column) {
    if (!kColumns.contains(column)) {
        return;
    }
    if (m_visibleColumns.contains(column)) {
        // The last visible column cannot be hidden, so the table always keeps at least one.
        if (m_visibleColumns.size() == 1) {
            return;
        }
        m_visibleColumns.removeAll(column);
    } else {
        // The list is rebuilt in the order of kColumns, so a column shown again returns to its
        // fixed place instead of going to the end.
        QStringList ordered;
        for (const QString& id : kColumns) {
            if (id == column || m_visibleColumns.contains(id)) {
                ordered.append(id);
            }
        }
        m_visibleColumns = ordered;
    }
    notifyListeners();
}

// ---- Personal vocabulary ------------------------------------------------------------------

QCoro::Task<> DictationWrongWordsController::refreshPersonalWordStatus(bool merge) {
    const std::shared_ptr<bool> alive = m_alive;
    // Each call takes a new number. When two loads overlap, the older one finds a different number
    // after its await and drops its result, even if it finishes last.
    const quint64 generation = ++m_personalStatusGeneration;
    // The local copy keeps the repository alive during the read, even if the controller goes away
    // meanwhile.
    const std::shared_ptr<PersonalCorpusRepository> repository = m_c.personalCorpus;
    try {
        std::optional<std::vector<PersonalChapter>> chapters =
            co_await repository->readChaptersIfPresent();
        // The local flag has to be tested first: the other two conditions read members, which are
        // gone once the controller is destroyed.
        if (!*alive || !isMounted() || generation != m_personalStatusGeneration) {
            co_return;
        }
        QSet<QString> keys;
        // Missing chapters count as an empty vocabulary, not as a failure: without merge they
        // clear the known keys.
        for (const PersonalChapter& chapter : chapters.value_or(std::vector<PersonalChapter>{})) {
            for (const PersonalTest& section : chapter.chapterData) {
                for (const PersonalWord& word : section.wordsData) {
                    const QString key = normalizeWordKey(word.word);
                    if (!key.isEmpty()) {
                        keys.insert(key);
                    }
                }
            }
        }
        // Merging keeps keys already known here but absent from what was read, such as those just
        // added by applyFavoriteResult; without it the stored vocabulary replaces them.
        if (merge) {
            m_personalWordKeys.unite(keys);
        } else {
            m_personalWordKeys = keys;
        }
        notifyListeners();
    } catch (...) {
        // The keys stay as they were.
        qDebug() << "personal vocabulary status not loaded";
    }
}

bool DictationWrongWordsController::isInPersonalVocabulary(const WordData& word) const {
    return m_personalWordKeys.contains(normalizeWordKey(word.word));
}

QCoro::Task<> DictationWrongWordsController::favoriteSelectedWords(QList<WordData> words) {
    QList<WordData> chosen;
    for (const WordData& word : words) {
        // Only words in the given list are considered, so a selected key without a matching word
        // here is ignored.
        if (m_selectedWordKeys.contains(wordKey(word))) {
            chosen.append(word);
        }
    }
    if (chosen.isEmpty()) {
        show(UiI18n::tr(QStringLiteral("common.please.select.wordsFirst")),
             AppInfoMessageType::error);
        co_return;
    }
    auto adding = favoriteWords(std::move(chosen));
    co_await std::move(adding);
}

QCoro::Task<> DictationWrongWordsController::favoriteWord(WordData word) {
    auto adding = favoriteWords({std::move(word)});
    co_await std::move(adding);
}

// Raises the busy state, awaits the dialog and hands its result to applyFavoriteResult. Errors are
// shown as a message and do not reach the caller. Without a dialog callback the busy state simply
// goes up and down again.
QCoro::Task<> DictationWrongWordsController::favoriteWords(QList<WordData> words) {
    if (words.isEmpty()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    m_favoriteBusy = true;
    notifyListeners();
    try {
        if (m_c.favoriteDialog) {
            DictationFavoriteWordsRequest request{
                words, QStringLiteral("common.collections.personal.dictionary"),
                m_c.currentUser ? m_c.currentUser() : std::nullopt,
                m_c.currentOnUserUpdated ? m_c.currentOnUserUpdated() : nullptr};
            std::optional<DictationFavoriteResult> result =
                co_await m_c.favoriteDialog(std::move(request));
            if (result && isMounted()) {
                applyFavoriteResult(*result, words);
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (*alive) {
            show(UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"), {error}),
                 AppInfoMessageType::error);
        }
    }
    // The busy flag is a member, so the local flag is checked before it is written. It is cleared
    // even when the page is not mounted; only the notification depends on that.
    if (!*alive) {
        co_return;
    }
    m_favoriteBusy = false;
    if (isMounted()) {
        notifyListeners();
    }
}

void DictationWrongWordsController::applyFavoriteResult(const DictationFavoriteResult& result,
                                                        const QList<WordData>& words) {
    QSet<QString> keys = m_personalWordKeys;
    // Duplicates are already in the vocabulary, so they are marked just like the added words.
    for (const QSet<QString>* given : {&result.addedKeys, &result.duplicateKeys}) {
        for (const QString& key : *given) {
            const QString normal = normalizeWordKey(key);
            if (!normal.isEmpty()) {
                keys.insert(normal);
            }
        }
    }
    // When the dialog gives counts but no keys, the words can be marked only if the counts cover
    // all of them. For 3 words, 2 added and 1 duplicate mark all three; 1 added and 1 duplicate
    // mark none, as it is unknown which two were meant.
    if (result.addedKeys.isEmpty() && result.duplicateKeys.isEmpty() &&
        result.addedCount + result.duplicateCount >= words.size()) {
        for (const WordData& word : words) {
            const QString normal = normalizeWordKey(word.word);
            if (!normal.isEmpty()) {
                keys.insert(normal);
            }
        }
    }
    m_personalWordKeys = keys;
    // Words now in the vocabulary leave the selection, while the others stay selected and can be
    // tried again.
    for (const WordData& word : words) {
        const QString normal = normalizeWordKey(word.word);
        if (!normal.isEmpty() && keys.contains(normal)) {
            m_selectedWordKeys.remove(wordKey(word));
        }
    }
    notifyListeners();
}

// ---- Translation, jumps and playback ------------------------------------------------------

QString DictationWrongWordsController::translationFor(const WordData& word) {
    const QString key = wordKey(word);
    const auto found = m_translationFields.constFind(key);
    if (found != m_translationFields.cend()) {
        return *found;
    }
    m_translationFields.insert(key, word.transStr);
    return word.transStr;
}

// Stores the edit without notifying; the text is picked up by the next translationFor call for the
// same row.
void DictationWrongWordsController::setTranslationText(const WordData& word, const QString& text) {
    m_translationFields.insert(wordKey(word), text);
}

// Prefers Chinese when it is among the vocabulary languages, else takes the first one; with no
// languages the result is empty.
QString DictationWrongWordsController::translationTargetLanguage() {
    const QList<VocabularyLanguage> languages = vocabularyLanguages();
    for (const VocabularyLanguage& language : languages) {
        if (language.id() == QLatin1String("chinese")) {
            return language.id();
        }
    }
    return languages.isEmpty() ? QString() : languages.first().id();
}

QCoro::Task<> DictationWrongWordsController::translateWord(WordData word, QString sourceLanguage,
                                                           QString targetLanguage) {
    const std::shared_ptr<bool> alive = m_alive;
    const QString key = wordKey(word);
    m_translatingWordKeys.insert(key);
    notifyListeners();
    try {
        QString answer;
        if (m_c.translate) {
            answer = co_await m_c.translate(word.word, sourceLanguage, targetLanguage);
        }
        // A blank answer leaves the present text in place and shows no message. The trim is only
        // for this test; the answer is stored as it came.
        if (!answer.trimmed().isEmpty() && isMounted()) {
            m_translationFields.insert(key, answer);
        }
    } catch (...) {
        if (*alive) {
            show(UiI18n::tr(QStringLiteral("translation.failed.try.againLater")),
                 AppInfoMessageType::error);
        }
    }
    if (!*alive) {
        co_return;
    }
    m_translatingWordKeys.remove(key);
    if (isMounted()) {
        notifyListeners();
    }
}

// Finds the word's position in the state's word list, because navigation goes by list position and
// not by original index. Id and original index must both match; in article mode, or when nothing
// matches, it does nothing.
void DictationWrongWordsController::jumpToWord(const WordData& word) {
    DictationState* state = m_c.state;
    const bool article = m_c.article ? m_c.article() : false;
    if (article || !state || !m_c.navigation) {
        return;
    }
    const QList<WordData>& list = state->wordList();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == word.id && list.at(i).originalIndex == word.originalIndex) {
            m_c.navigation->jumpToWord(i);
            return;
        }
    }
}

QCoro::Task<> DictationWrongWordsController::playWordAudio(WordData word) {
    const std::shared_ptr<bool> alive = m_alive;
    // Copies of this latch go to the player map and to the wait below, so the destructor can end
    // the wait by opening its copy.
    const CompletionLatch stop;
    const QString key = wordKey(word);
    std::unique_ptr<AudioPlayer> player = m_c.makePlayer ? m_c.makePlayer() : createAudioPlayer();
    AudioPlayer* raw = player.get();
    m_activePlayers.emplace(raw, stop);
    setPlayingWordKey(key);
    std::exception_ptr failure;
    try {
        // Gives control back to the event loop once before any audio work, so the controller may
        // already be gone when execution continues.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!*alive) {
            co_return;
        }
        std::optional<QString> resolved;
        if (m_c.ensureWordAudioSource) {
            resolved = co_await m_c.ensureWordAudioSource(word);
        }
        // A missing source and one of only spaces are handled alike: both fail with the empty
        // address error.
        const QString source = resolved.value_or(QString()).trimmed();
        if (source.isEmpty()) {
            throw AppException(UiI18n::tr(QStringLiteral("error.audio.address.empty")));
        }
        if (*alive && m_c.loadPlayer) {
            co_await m_c.loadPlayer(raw, source);
        }
        // Resolving and loading can take a while, so the flag and the latch are checked again
        // before playback begins.
        if (*alive && !stop.isOpen()) {
            raw->setSpeed(1.0);
            PlaybackEndWait wait;
            wait.limit = playbackCompletionLimit(raw->state().duration);
            wait.timers = m_c.timers;
            wait.cancel = stop;
            // QCoro tasks run as soon as they are created, so the wait is already under way while
            // play is being awaited. It is awaited itself only after play has returned.
            QCoro::Task<> ending = awaitPlaybackEnd(raw, std::move(wait));
            co_await raw->play();
            co_await std::move(ending);
        }
    } catch (...) {
        // A catch block cannot contain co_await, so the error is kept and thrown again once the
        // player has been stopped and freed.
        failure = std::current_exception();
    }
    if (*alive) {
        m_activePlayers.erase(raw);
        // Another word may have become the playing one meanwhile; its key must not be cleared by
        // this playback's end.
        if (m_playingWordKey == key) {
            setPlayingWordKey(std::nullopt);
        }
    }
    // An error while stopping is dropped, so it cannot hide the playback failure kept above.
    try {
        co_await raw->stop();
    } catch (...) {
    }
    player.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// ---- Export -------------------------------------------------------------------------------

QCoro::Task<> DictationWrongWordsController::exportWrongWords(QString action,
                                                              QList<DictationSelection> selections) {
    DictationWrongWordsExportRequest request;
    // Any action other than "pdf" is exported as audio.
    request.action = action == QLatin1String("pdf") ? DictationWrongWordsExportAction::pdf
                                                     : DictationWrongWordsExportAction::audio;
    request.selections = std::move(selections);
    request.owner = this;
    auto exporting = exportSelections(std::move(request));
    co_await std::move(exporting);
}

QCoro::Task<> DictationWrongWordsController::exportSelections(DictationWrongWordsExportRequest request) {
    if (request.selections.isEmpty()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    // Practice is saved before the export selection is built. This runs outside the try block
    // below, so a failed save ends the export and reaches the caller.
    if (m_c.savePractice) {
        co_await m_c.savePractice();
    }
    if (!*alive) {
        co_return;
    }
    WrongWordExportSelection selection = WrongWordExportDataService::selectionOf(request.selections);
    if (request.action == DictationWrongWordsExportAction::pdf) {
        const std::optional<DictationWrongWordsEntry> entry =
            m_c.wrongWordsEntry ? m_c.wrongWordsEntry() : std::nullopt;
        // The callback for several selections is preferred. The one for a single section is used
        // only when exactly one selection was given; two selections with only that callback lead
        // to the warning.
        if (entry && entry->openSelections) {
            co_await entry->openSelections(request.selections);
        } else if (entry && entry->openSection && request.selections.size() == 1) {
            const DictationSelection& only = request.selections.first();
            co_await entry->openSection(
                only.corpusName, localizedSpecialCorpusLabel(only.corpusName, only.corpusLabel),
                only.chapterIndex, only.testIndex);
        } else {
            show(UiI18n::tr(QStringLiteral("current.page.does.supportPdfExports")),
                 AppInfoMessageType::warn);
        }
        co_return;
    }
    // This check concerns audio only, since the PDF branch has already returned and passes on the
    // selections as given.
    if (selection.entries().isEmpty()) {
        show(UiI18n::tr(QStringLiteral("common.there.wrong.word")), AppInfoMessageType::warn);
        co_return;
    }
    try {
        // The progress run takes the selection over, so it must not be used after this call.
        // Without an owner in the request, this controller takes that role.
        std::optional<WrongWordAudioExportResult> result = co_await runWithExportProgress(
            std::move(selection), request.owner ? request.owner : this, m_c.processing,
            m_c.makeExportService);
        // Nothing for a cancelled export, nor for a dismissed save dialog.
        if (const auto message = result ? wrongWordAudioExportedMessage(*result) : std::nullopt) {
            show(*message, AppInfoMessageType::success);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (*alive) {
            show(UiI18n::tr(QStringLiteral("export.failed.value"), {error}),
                 AppInfoMessageType::error);
        }
    }
}

}  // namespace corvanta
