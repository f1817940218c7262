/*
 * Keeps a working copy of one section while its answers and marks are edited, then hands that copy
 * to the request's save callback. Typed text first sits in m_drafts; commitInputDrafts folds it
 * into the words, and this happens before another field opens, before marks change and before
 * saving. Changes to the section go through replaceSection, which refreshes the derived figures,
 * sets the dirty flag and notifies. The coroutines check after suspending that the controller
 * still exists and is not disposed, while generation counters drop playback and focus results that
 * a newer request has overtaken.
 */
#include "pages/dictation/section_editor/section_edit_controller.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>
#include <QVariantMap>

#include "audio_player.h"
#include "l10n/uii18n.h"
#include "pages/dictation/section_editor/section_edit_timestamps.h"
#include "services/audio/audio_playback_completion.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

namespace corvanta {

// replaceSection stores this text, not the number, as the section's correctRate.
QString sectionEditCorrectRateText(const TestData& section) {
    return twoDecimalText(section.calculatedCorrectRate());
}

// Month, day, hour and minute are padded to two digits, so 5 March at 9:07 ends in 03-05 09:07;
// seconds are dropped. The time is printed in the zone it carries, so callers convert to local
// time first.
QString sectionEditPracticeTimeString(const QDateTime& time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'));
}

namespace {

// practicedIndex holds a word's originalIndex, not its place in the list. With original indexes 4,
// 7, 9 and practicedIndex 7 the result is 1. No match gives 0, and so does an empty list, so the
// caller must check for words before using the result.
int initialInputIndex(const TestData& section) {
    if (!section.practicedIndex) {
        return 0;
    }
    for (int i = 0; i < section.wordsData.size(); ++i) {
        if (section.wordsData[i].originalIndex == *section.practicedIndex) {
            return i;
        }
    }
    return 0;
}

// The history runs from newest to oldest, so the first non-blank entry wins: entries "", "cat",
// "cap" give "cat". The fallback is returned as it is, even when blank.
QString newestNonBlankAnswer(const WordData& word, const QString& fallback) {
    for (const InputHistory& entry : word.inputHistory) {
        if (!jsIsBlank(entry.value)) {
            return entry.value;
        }
    }
    return fallback;
}

// A free coroutine: its inputs live in its own frame, not in a lambda that may go first.
QCoro::Task<> runSave(std::function<QCoro::Task<>(TestData)> save, TestData section) {
    // Calling an empty std::function would throw, hence the test.
    if (save) {
        auto saving = save(std::move(section));
        co_await std::move(saving);
    }
}

}  // namespace

// m_section copies from m_request, not from the request parameter, which has been moved from by
// then. Members are initialised in declaration order, so m_request has to stay declared before
// m_section.
SectionEditController::SectionEditController(SectionEditRequest request,
                                             SectionEditEnvironment environment, QObject* parent)
    : QObject(parent),
      m_request(std::move(request)),
      m_env(std::move(environment)),
      m_section(m_request.section) {
    // Filling in the defaults here lets later code call the clock and pass on the timers without
    // testing them.
    if (!m_env.clock) {
        m_env.clock = systemClock();
    }
    if (!m_env.timers) {
        m_env.timers = qtTimerFactory();
    }
    m_activeInputIndex = initialInputIndex(m_section);
    // With no words the active index stays 0 but refers to nothing, so the list must not be read.
    if (!m_section.wordsData.isEmpty()) {
        m_inputText = lastInputFor(m_section.wordsData[m_activeInputIndex]);
    }
}

SectionEditController::~SectionEditController() {
    dispose();
}

// An unset mounted callback counts as mounted; disposal overrides both.
bool SectionEditController::mounted() const {
    return !m_disposed && (!m_env.mounted || m_env.mounted());
}

// The revision rises before the signals go out, so a slot that reads it already sees the new
// number.
void SectionEditController::notify() {
    if (m_disposed) {
        return;
    }
    ++m_revision;
    Q_EMIT changed();
    Q_EMIT unsavedChangesChanged();
}

void SectionEditController::show(const QString& text, AppInfoMessageType type) const {
    if (mounted() && m_env.message) {
        m_env.message(text, type);
    }
}

QString SectionEditController::title() const {
    return jsIsBlank(m_section.name) ? UiI18n::tr(QStringLiteral("common.unnamed.section"))
                                     : m_section.name;
}

// An answer committed in this editor comes first, then the history, then the stored input value.
// The committed one counts even when empty: if the user clears "cat", the field stays empty
// instead of falling back to "cat" from the history.
QString SectionEditController::lastInputFor(const WordData& word) const {
    if (const auto it = m_committed.constFind(word.originalIndex); it != m_committed.cend()) {
        return *it;
    }
    return newestNonBlankAnswer(word, word.inputValue);
}

// Adds the uncommitted draft in front of that order, so a row shows what is being typed even
// before it becomes part of the section.
QString SectionEditController::savedAnswerFor(const WordData& word) const {
    if (const auto it = m_drafts.constFind(word.originalIndex); it != m_drafts.cend()) {
        return *it;
    }
    return lastInputFor(word);
}

QString SectionEditController::practiceTimeString() const {
    return sectionEditPracticeTimeString(m_env.clock().toLocalTime());
}

// Each word is paired with its position in the full list, since selectInput and playWordAt index
// that list. A search hit at position 5 may be the first row but still carries 5. A query that
// trims to nothing matches all words.
QList<std::pair<int, WordData>> SectionEditController::visibleWords() const {
    const QString query = jsToLowerCase(jsTrim(m_searchQuery));
    QList<std::pair<int, WordData>> visible;
    for (int i = 0; i < m_section.wordsData.size(); ++i) {
        const WordData& word = m_section.wordsData[i];
        if (query.isEmpty() || jsToLowerCase(word.word).contains(query) ||
            jsToLowerCase(word.transStr).contains(query) ||
            jsToLowerCase(word.inputValue).contains(query)) {
            visible.append({i, word});
        }
    }
    return visible;
}

QVariantList SectionEditController::rows() const {
    QVariantList rows;
    for (const auto& [position, word] : visibleWords()) {
        const QString saved = savedAnswerFor(word);
        QVariantMap row;
        row.insert(QStringLiteral("position"), position);
        row.insert(QStringLiteral("originalIndex"), word.originalIndex);
        row.insert(QStringLiteral("word"), word.word);
        row.insert(QStringLiteral("translation"), word.transStr);
        row.insert(QStringLiteral("correct"), word.correct);
        row.insert(QStringLiteral("pass"), word.pass);
        row.insert(QStringLiteral("selected"), m_selection.contains(word.originalIndex));
        // An empty optional compares unequal to every index, so no row is marked while nothing
        // plays. Selection and playback go by originalIndex, whereas the live field goes by
        // position.
        row.insert(QStringLiteral("playing"), m_playingWord == word.originalIndex);
        row.insert(QStringLiteral("live"), position == m_activeInputIndex);
        row.insert(QStringLiteral("savedAnswer"), saved);
        row.insert(QStringLiteral("savedAnswerBlank"), jsIsBlank(saved));
        row.insert(QStringLiteral("tooltip"), sectionEditPracticeTimeTooltip(word));
        rows.append(row);
    }
    return rows;
}

void SectionEditController::updateSearchQuery(const QString& text) {
    m_searchQuery = text;
    notify();
}

void SectionEditController::clearSearchQuery() {
    m_searchQuery.clear();
    notify();
}

// remove returns true only if the index was in the set, so one call both tests and deselects.
void SectionEditController::toggleSelection(qint64 originalIndex) {
    if (!m_selection.remove(originalIndex)) {
        m_selection.insert(originalIndex);
    }
    notify();
}

// Walks the whole section, so words hidden by the current search are selected as well.
void SectionEditController::toggleAllSelection(bool select) {
    m_selection.clear();
    if (select) {
        for (const WordData& word : m_section.wordsData) {
            m_selection.insert(word.originalIndex);
        }
    }
    notify();
}

// Sets the dirty flag without comparing old and new content. The rate and the count are worked out
// from the incoming section, so both must be set before it is moved into place.
void SectionEditController::replaceSection(TestData section) {
    m_dirty = true;
    section.correctRate = Json(sectionEditCorrectRateText(section).toStdString());
    section.practicedNumber = section.practicedCount();
    m_section = std::move(section);
    notify();
}

// Applies mark to one word, or to all of them when only is empty, and stamps the touched words and
// the section with a single time read once, so they agree.
void SectionEditController::practiseWords(const std::function<void(WordData&)>& mark,
                                          std::optional<qint64> only) {
    // Has to come before the copy below: a copy taken earlier would lack the typed answers and
    // would overwrite them when it is put back.
    commitInputDrafts();
    const QString time = practiceTimeString();
    TestData next = m_section;
    for (WordData& word : next.wordsData) {
        if (only && word.originalIndex != *only) {
            continue;
        }
        mark(word);
        word.practiced = true;
        word.time = time;
    }
    next.recordTime = time;
    // Only marking a single word moves the practised position; a bulk action leaves it where it
    // was.
    if (only) {
        next.practicedIndex = *only;
    }
    replaceSection(std::move(next));
}

void SectionEditController::toggleCorrect(qint64 originalIndex) {
    practiseWords([](WordData& word) { word.correct = !word.correct; }, originalIndex);
}

void SectionEditController::toggleMastery(qint64 originalIndex) {
    practiseWords([](WordData& word) { word.pass = !word.pass; }, originalIndex);
}

void SectionEditController::markAllCorrect(bool value) {
    practiseWords([value](WordData& word) { word.correct = value; });
    show(UiI18n::tr(QStringLiteral("words.marked.value"),
                    {UiI18n::tr(value ? QStringLiteral("common.correct")
                                      : QStringLiteral("common.mistakes.text"))}),
         AppInfoMessageType::success);
}

void SectionEditController::markAllMastery(bool value) {
    practiseWords([value](WordData& word) { word.pass = value; });
    show(UiI18n::tr(QStringLiteral("words.marked.value"),
                    {UiI18n::tr(value ? QStringLiteral("common.already.mastered")
                                      : QStringLiteral("common.not.mastered"))}),
         AppInfoMessageType::success);
}

// Changes marks in one direction only: words that are already correct, have no history or whose
// newest answer differs keep their mark. A freshly typed draft does not count here, because
// committing it sets inputValue and not inputHistory.
void SectionEditController::restoreWrongModeAccuracy() {
    practiseWords([](WordData& word) {
        // Only the newest answer counts: an older match does not make the word right.
        if (!word.correct && !word.inputHistory.isEmpty()) {
            // The comparison ignores case and surrounding spaces, so " Apple " matches "apple",
            // but inputValue receives the answer as it was typed.
            const InputHistory& newest = word.inputHistory.first();
            if (jsToLowerCase(jsTrim(newest.value)) == jsToLowerCase(jsTrim(word.word))) {
                word.correct = true;
                word.inputValue = newest.value;
            }
        }
    });
    show(UiI18n::tr(QStringLiteral("common.errors.been.latestEntryReview")),
         AppInfoMessageType::success);
}

// Does not use practiseWords, because the flag belongs to the section: the toggle itself marks no
// word as practised and sets no record time.
void SectionEditController::toggleReviewExclusion() {
    commitInputDrafts();
    TestData next = m_section;
    next.exclusiveFromRemember = !next.exclusiveFromRemember;
    const bool excluded = next.exclusiveFromRemember;
    replaceSection(std::move(next));
    show(UiI18n::tr(excluded ? QStringLiteral("section.included.forgotten.curveReviewPlan")
                             : QStringLiteral("section.included.forgotten.curveReviewText")),
         AppInfoMessageType::success);
}

// A number that matches no enumerator falls out of the switch and does nothing. The review plan
// action only starts its coroutine, so this returns before that has finished.
void SectionEditController::runBulkAction(int action) {
    switch (static_cast<BulkAction>(action)) {
        case BulkAction::markCorrect:
            markAllCorrect(true);
            return;
        case BulkAction::markWrong:
            markAllCorrect(false);
            return;
        case BulkAction::markMastered:
            markAllMastery(true);
            return;
        case BulkAction::markUnmastered:
            markAllMastery(false);
            return;
        case BulkAction::saveToReview:
            addSelectionToReviewPlan();
            return;
        case BulkAction::restoreAccuracy:
            restoreWrongModeAccuracy();
            return;
        case BulkAction::toggleReviewExclusion:
            toggleReviewExclusion();
            return;
    }
}

// Selecting the active field again only asks for focus, and not even that while a focus request is
// waiting. During a save the active field cannot change.
void SectionEditController::selectInput(int position) {
    if (m_saving || position < 0 || position >= m_section.wordsData.size()) {
        return;
    }
    if (position == m_activeInputIndex) {
        if (!m_focusPending && !m_disposed) {
            requestFocus();
        }
        return;
    }
    // Folds in the text of the field being left, so drafts do not pile up across several words.
    commitInputDrafts();
    m_activeInputIndex = position;
    m_inputText = lastInputFor(m_section.wordsData[position]);
    notify();
    // Two selections in one frame, say 3 then 5, queue two callbacks. The first finds a newer
    // generation and returns without clearing the pending flag, which by then belongs to the
    // second; only 5 gets the focus.
    const int generation = ++m_focusGeneration;
    m_focusPending = true;
    QPointer<SectionEditController> self(this);
    const auto focus = [self, generation, position] {
        if (!self || self->m_focusGeneration != generation) {
            return;
        }
        self->m_focusPending = false;
        if (!self->m_disposed && !self->m_saving && self->m_activeInputIndex == position) {
            self->requestFocus();
        }
    };
    // The notification above can rebuild the rows and with them the live field, so focus waits for
    // the next frame where the environment offers one.
    if (m_env.afterFrame) {
        m_env.afterFrame(focus);
    } else {
        focus();
    }
}

void SectionEditController::requestFocus() {
    if (m_env.focusInput) {
        m_env.focusInput();
    }
    Q_EMIT focusRequested();
}

// Text from a field that is no longer the active one is dropped, so a late change cannot land on
// the wrong word.
void SectionEditController::updateInputDraft(int position, const QString& text) {
    if (m_disposed || position != m_activeInputIndex || position < 0 ||
        position >= m_section.wordsData.size()) {
        return;
    }
    // Read before the draft is stored, because storing it can change the answer.
    const bool hadChanges = hasUnsavedChanges();
    m_drafts.insert(m_section.wordsData[position].originalIndex, text);
    m_inputText = text;
    // The rows are not rebuilt for a keystroke, or the live field would go; only the pop guard
    // needs to know.
    if (!hadChanges) {
        Q_EMIT unsavedChangesChanged();
    }
}

void SectionEditController::commitInputDrafts() {
    if (m_drafts.isEmpty()) {
        return;
    }
    // Empties the member before replaceSection notifies, so a listener finds no leftover drafts
    // and a nested call returns at once.
    const QHash<qint64, QString> drafts = std::exchange(m_drafts, {});
    for (auto it = drafts.cbegin(); it != drafts.cend(); ++it) {
        // Remembered apart from the section, so that lastInputFor prefers this answer to older
        // ones in the history.
        m_committed.insert(it.key(), it.value());
    }
    const QString time = practiceTimeString();
    TestData next = m_section;
    // Having a draft is enough: a word is stamped as practised even if the text ends up equal to
    // its earlier answer. Words without a draft stay untouched.
    for (WordData& word : next.wordsData) {
        if (const auto draft = drafts.constFind(word.originalIndex); draft != drafts.cend()) {
            word.inputValue = *draft;
            word.practiced = true;
            word.time = time;
        }
    }
    next.recordTime = time;
    replaceSection(std::move(next));
}

// Takes the word by value, so the section may be replaced during playback. The request's own
// player is preferred, and a word without an audio source is refused only when that player is
// missing.
QCoro::Task<> SectionEditController::playWordAudio(WordData word) {
    if (m_saving) {
        co_return;
    }
    const QString source = jsTrim(word.audioSrc);
    if (source.isEmpty() && !m_request.playWord) {
        show(UiI18n::tr(QStringLiteral("current.word.playable.audio")), AppInfoMessageType::warn);
        co_return;
    }
    // If word A gets generation 1 and word B then gets 2, the end of A sees 1 against 2 and
    // returns, leaving the playing mark on B.
    const int generation = ++m_playbackGeneration;
    m_playingWord = word.originalIndex;
    notify();
    QPointer<SectionEditController> self(this);
    std::exception_ptr failure;
    try {
        if (m_request.playWord) {
            auto playing = m_request.playWord(word);
            co_await std::move(playing);
        } else {
            auto playing = playWithOwnPlayer(source, generation);
            co_await std::move(playing);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // self is tested first, since the other two checks read members that are gone if the
    // controller was destroyed during playback. Success and failure both pass here, so an outdated
    // failure shows no message.
    if (!self || self->m_disposed || self->m_playbackGeneration != generation) {
        co_return;
    }
    if (failure) {
        show(UiI18n::tr(QStringLiteral("common.value.audio.playingFailed"), {word.word}),
             AppInfoMessageType::error);
    }
    m_playingWord.reset();
    notify();
}

// Stops the previous player, then loads and plays the source on a new one, checking after the stop
// and after the load whether this playback is still wanted. Errors from loading and playing go up
// to playWordAudio.
QCoro::Task<> SectionEditController::playWithOwnPlayer(QString source, int generation) {
    QPointer<SectionEditController> self(this);
    // The swap is complete before the first suspension, so a dispose or another playback arriving
    // meanwhile finds the new player in the member and not the one already being stopped.
    std::shared_ptr<AudioPlayer> previous = std::move(m_ownPlayer);
    std::shared_ptr<AudioPlayer> player(m_env.createPlayer ? m_env.createPlayer()
                                                           : createAudioPlayer());
    m_ownPlayer = player;
    if (previous) {
        // A failing stop is swallowed so that trouble with the old player does not prevent the new
        // word from playing.
        try {
            auto stopping = previous->stop();
            co_await std::move(stopping);
        } catch (...) {
        }
        previous.reset();
    }
    // Goes through the QPointer and not through this, so it can still be called after the
    // controller is gone. The wait for the end of playback receives it too.
    const auto current = [self, generation] {
        return self && !self->m_disposed && self->m_playbackGeneration == generation;
    };
    if (!current()) {
        co_return;
    }
    std::optional<std::chrono::milliseconds> duration;
    // Bundled files are read from the Qt resources: "assets/a.mp3" becomes "qrc:/assets/a.mp3".
    // Other sources go through a loader.
    if (source.startsWith(QStringLiteral("assets/"))) {
        auto loading = player->setUriSource(QUrl(QStringLiteral("qrc:/") + source));
        duration = co_await std::move(loading);
    } else if (m_env.loadPlayer) {
        auto loading = m_env.loadPlayer(player.get(), source);
        duration = (co_await std::move(loading)).duration;
    } else {
        auto loading = ReliableAudioService::shared().loadPlayer(player.get(), source);
        duration = (co_await std::move(loading)).duration;
    }
    if (!current()) {
        co_return;
    }
    PlaybackEndWait wait{playbackCompletionLimit(duration ? duration : player->duration()),
                         m_env.timers};
    wait.stillWanted = current;
    // The wait is set up before play starts, so the end of a very short clip is not missed; it is
    // awaited only after play has returned.
    auto waiting = awaitPlaybackEnd(player.get(), std::move(wait));
    auto playing = player->play();
    co_await std::move(playing);
    co_await std::move(waiting);
}

// Returns the words in section order, not in the order they were ticked, and includes ticked words
// that the search hides.
QList<WordData> SectionEditController::selectedWords() const {
    QList<WordData> words;
    for (const WordData& word : m_section.wordsData) {
        if (m_selection.contains(word.originalIndex)) {
            words.append(word);
        }
    }
    return words;
}

QCoro::Task<> SectionEditController::addSelectedWordsToReviewPlan() {
    const QList<WordData> words = selectedWords();
    if (words.isEmpty()) {
        show(UiI18n::tr(QStringLiteral("common.please.select.wordsFirst")),
             AppInfoMessageType::warn);
        co_return;
    }
    QPointer<SectionEditController> self(this);
    try {
        // Thrown inside the try so that a missing callback takes the same message path as a failed
        // request.
        if (!m_env.addToReviewPlan) {
            throw std::runtime_error("review plan unavailable");
        }
        auto adding = m_env.addToReviewPlan(words);
        co_await std::move(adding);
    } catch (const std::exception& error) {
        if (self) {
            show(UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"), {error}),
                 AppInfoMessageType::error);
        }
        co_return;
    }
    if (!self || m_disposed) {
        co_return;
    }
    // Cleared only after success; a failure leaves the words ticked for another attempt.
    m_selection.clear();
    notify();
    show(UiI18n::tr(QStringLiteral("common.added.to.reviewPlanSuccess")),
         AppInfoMessageType::success);
}

QCoro::Task<> SectionEditController::addSelectedWordsToPersonal() {
    const QList<WordData> words = selectedWords();
    if (words.isEmpty()) {
        show(UiI18n::tr(QStringLiteral("common.please.select.wordsFirst")),
             AppInfoMessageType::warn);
        co_return;
    }
    QPointer<SectionEditController> self(this);
    bool added = false;
    try {
        if (!m_env.addToPersonal) {
            throw std::runtime_error("personal vocabulary unavailable");
        }
        // The last argument is passed as a translation key, not as translated text.
        auto adding = m_env.addToPersonal(m_request.account, words,
                                          QStringLiteral("common.collections.personal.dictionary"));
        added = co_await std::move(adding);
    } catch (const std::exception& error) {
        // The same key as the review plan's failure, on purpose.
        if (self) {
            show(UiI18n::tr(QStringLiteral("common.add.to.reviewPlanFailed"), {error}),
                 AppInfoMessageType::error);
        }
        co_return;
    }
    // A false answer keeps the selection and shows no message here.
    if (added && self && !m_disposed) {
        m_selection.clear();
        notify();
    }
}

// An empty result means leaving without a saved section. Where afterFrame is set, the task ends
// once the close is queued, so its completion does not mean that the page has gone.
QCoro::Task<> SectionEditController::closeAfterFrame(std::optional<TestData> result) {
    QPointer<SectionEditController> self(this);
    // Captures the result by value because it may run after this coroutine's frame is destroyed;
    // whether the page is still mounted is checked at that later moment.
    const auto close = [self, result] {
        if (self && self->mounted() && self->m_env.pop) {
            self->m_env.pop(result);
        }
    };
    if (m_env.afterFrame) {
        m_env.afterFrame(close);
    } else {
        close();
    }
    // Makes the function a coroutine, since nothing in it is awaited.
    co_return;
}

// Commits drafts, saves a copy through the request and closes the page on success. A second call
// during a save returns at once.
QCoro::Task<> SectionEditController::save() {
    if (m_saving) {
        co_return;
    }
    commitInputDrafts();
    m_saving = true;
    notify();
    QPointer<SectionEditController> self(this);
    const TestData section = m_section;
    std::exception_ptr failure;
    try {
        // Carries its own copies of the callback and the section, so the work needs nothing from
        // the controller, whoever runs it and however long it takes.
        std::function<QCoro::Task<>()> work = [save = m_request.save, section] {
            return runSave(save, section);
        };
        if (m_env.runProcessing) {
            auto running = m_env.runProcessing(std::move(work));
            co_await std::move(running);
        } else {
            auto running = work();
            co_await std::move(running);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_disposed) {
        co_return;
    }
    // Reset on both outcomes, or selecting, playing, saving and leaving would all stay blocked
    // after a failure.
    m_saving = false;
    // Returns with the dirty flag still set, so leaving the page goes on asking about the changes.
    if (failure) {
        notify();
        show(UiI18n::tr(QStringLiteral("common.saved.editor.failureValue"), {failure}),
             AppInfoMessageType::error);
        co_return;
    }
    m_dirty = false;
    m_drafts.clear();
    notify();
    show(UiI18n::tr(QStringLiteral("common.processing.result.saved")), AppInfoMessageType::success);
    auto closing = closeAfterFrame(m_section);
    co_await std::move(closing);
}

// Closes directly when nothing is unsaved; otherwise the user chooses to save, discard or stay.
// The m_exitDialog flag prevents a second dialog while one is open.
QCoro::Task<> SectionEditController::requestExit() {
    if (m_saving || m_exitDialog) {
        co_return;
    }
    if (!hasUnsavedChanges()) {
        auto closing = closeAfterFrame(std::nullopt);
        co_await std::move(closing);
        co_return;
    }
    m_exitDialog = true;
    QPointer<SectionEditController> self(this);
    std::optional<bool> choice;
    try {
        if (m_env.askToSaveChanges) {
            auto asking = m_env.askToSaveChanges();
            choice = co_await std::move(asking);
        } else {
            // Listening starts before the dialog is requested, because a slot that answers
            // immediately would otherwise emit the answer with nobody waiting for it.
            auto answered = qCoro(this, &SectionEditController::exitDialogAnswered);
            Q_EMIT exitDialogRequested();
            const int answer = co_await std::move(answered);
            // Answer 2 means save and 1 means discard. Any other number, such as 0, leaves the
            // choice empty and the page open.
            if (answer == 1 || answer == 2) {
                choice = answer == 2;
            }
        }
    } catch (...) {
        // Without this reset an error in the dialog would block later exit requests.
        if (self) {
            m_exitDialog = false;
        }
        throw;
    }
    if (!self) {
        co_return;
    }
    m_exitDialog = false;
    // An empty optional equals neither true nor false, so a cancelled dialog takes neither branch.
    if (choice == true) {
        if (mounted()) {
            auto saving = save();
            co_await std::move(saving);
        }
    } else if (choice == false && !m_disposed) {
        m_dirty = false;
        m_drafts.clear();
        notify();
        auto closing = closeAfterFrame(std::nullopt);
        co_await std::move(closing);
    }
}

// If the pop already happened there is nothing left to ask; a pop that was held back becomes an
// exit request.
void SectionEditController::onPopInvoked(bool didPop) {
    if (!didPop) {
        startDetached(requestExit());
    }
}

// The position refers to the full word list, as delivered by rows, and one outside it is ignored.
void SectionEditController::playWordAt(int position) {
    if (position >= 0 && position < m_section.wordsData.size()) {
        startDetached(playWordAudio(m_section.wordsData[position]));
    }
}

void SectionEditController::addSelectionToReviewPlan() {
    startDetached(addSelectedWordsToReviewPlan());
}

void SectionEditController::addSelectionToPersonal() {
    startDetached(addSelectedWordsToPersonal());
}

void SectionEditController::saveRequested() {
    startDetached(save());
}

void SectionEditController::exitRequested() {
    startDetached(requestExit());
}

// May run twice, since the destructor calls it after any explicit call; the flag makes the second
// run do nothing. Setting it also ends the interest of suspended coroutines and of a queued focus
// callback.
void SectionEditController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    ++m_focusGeneration;
    m_focusPending = false;
    if (std::shared_ptr<AudioPlayer> player = std::move(m_ownPlayer)) {
        // Not awaited; the detached stop keeps the player until it ends.
        startDetached([](std::shared_ptr<AudioPlayer> held) -> QCoro::Task<> {
            // The player arrives as a parameter, which the coroutine frame keeps. A capture would
            // live in the temporary lambda, which is gone once the statement ends.
            try {
                auto stopping = held->stop();
                co_await std::move(stopping);
            } catch (...) {
            }
        }(std::move(player)));
    }
}

}  // namespace corvanta
