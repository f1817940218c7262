/*
 * Finds, caches and serves the example sentences of the word being studied, and carries out what a
 * learner can do with a sentence: speak, favourite, translate. A view's request goes through
 * ensureExamplesLoaded to a detached loadExamples coroutine, whose result lands in a cache keyed
 * by word and in the shown list. State changes meant for the views raise a revision number, and
 * they are dropped once the page is unmounted or dispose has run. A generation counter outdates a
 * running load, so coroutines check it, and check that the controller still exists, after they
 * resume. When the current word changes, the following word's sentences are fetched ahead of time.
 */
#include "example_sentence_controller.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study/dictation_study_functions.h"
#include "services/dictation/dictation_text_tokenizer.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

// Gives 32 lowercase hex digits. Both the file name of long recorded sentences and the id of a
// favourited sentence are built from it, so a different digest or letter case would change both.
QString lowerHexMd5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Strips everything but a-z and 0-9 from the two ends and leaves the inside alone, so “Don't!”
// becomes don't. Accented letters at an end go too (café becomes caf), which still matches because
// shortenSentence passes the sentence and the term through this same function. A token of pure
// punctuation becomes empty.
QString normalizeSentenceToken(const QString& token) {
    const QString lower = jsToLowerCase(token);
    auto keeps = [](QChar ch) {
        const char16_t c = ch.unicode();
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    };
    qsizetype start = 0;
    qsizetype end = lower.size();
    while (start < end && !keeps(lower.at(start))) {
        ++start;
    }
    while (end > start && !keeps(lower.at(end - 1))) {
        --end;
    }
    return lower.mid(start, end - start);
}

QStringList whiteSpaceWords(const QString& text) {
    const QString single = jsTrim(jsReplaceWhiteSpaceRuns(text, u' '));
    // Splitting an empty string would give a list holding one empty word, so blank text is turned
    // into an empty list explicitly.
    return single.isEmpty() ? QStringList() : single.split(u' ');
}

}  // namespace

// Fills in defaults for the inputs that were left unset, so later code can call timers, afterFrame
// and showError without testing them. The service is built from m_inputs.service, which relies on
// m_inputs being declared before m_service in the class.
ExampleSentenceController::ExampleSentenceController(ExampleSentenceControllerInputs inputs,
                                                     QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)),
      m_service(std::make_unique<ExampleSentenceService>(m_inputs.service)) {
    if (!m_inputs.timers) {
        m_inputs.timers = qtTimerFactory();
    }
    if (!m_inputs.afterFrame) {
        m_inputs.afterFrame = [this](std::function<void()> callback) {
            // Passing this as the context drops the callback if the controller is destroyed before
            // the event loop's next turn.
            QTimer::singleShot(0, this, std::move(callback));
        };
    }
    if (!m_inputs.showError) {
        m_inputs.showError = [](QString message) { AppInfoMessage::showError(message); };
    }
    if (!m_inputs.processing) {
        m_inputs.processing = AppProcessingController::instance();
    }
    if (m_inputs.state) {
        connect(m_inputs.state.data(), &DictationState::currentWordRevisionChanged, this,
                &ExampleSentenceController::onCurrentWordChanged);
    }
}

ExampleSentenceController::~ExampleSentenceController() { dispose(); }

// --- Keys and text rules ---

QString ExampleSentenceController::exampleWordKey(const WordData& word) {
    return dictationStudyWordKey(word);
}

QString ExampleSentenceController::sentenceKey(const ExampleSentence& sentence) {
    // Texts that differ only in case or outer blanks share a key, so "Hello. " and "hello." also
    // share their favourite mark and their translation visibility.
    return jsToLowerCase(jsTrim(sentence.sentence));
}

std::optional<ExampleSentence> ExampleSentenceController::pickRandomExampleSentence(
    const QList<ExampleSentence>& sentences) {
    if (sentences.isEmpty()) {
        return std::nullopt;
    }
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    return sentences.at(generator.bounded(static_cast<int>(sentences.size())));
}

// Punctuation tokens do not count. A phrase of five words is still looked up and one of six is
// not; long-sentence input is skipped whatever its length.
bool ExampleSentenceController::shouldSkipExampleMatchingFor(bool longSentenceInput,
                                                             const QString& text) {
    if (longSentenceInput) {
        return true;
    }
    int words = 0;
    for (const LongSentenceToken& token : DictationTextTokenizer::tokenize(text)) {
        if (!token.isPunctuation) {
            ++words;
        }
    }
    return words > 5;
}

QString ExampleSentenceController::exampleMatchTerm(const QString& sentence, const QString& word) {
    for (const QString& term : ExampleSentenceService::searchTerms(word)) {
        if (term.isEmpty()) {
            continue;
        }
        const QRegularExpressionMatch match =
            ExampleSentenceService::wholePhrasePattern(term).match(sentence);
        if (match.hasMatch()) {
            // Returns the piece as the sentence writes it, not the search term, so the result can
            // differ from the term and still be found in the sentence. The first term that matches
            // wins, and the word itself is the answer when none does.
            return match.captured(2);
        }
    }
    return word;
}

QString ExampleSentenceController::shortenSentence(const QString& sentence, const QString& term) {
    const QString trimmedTerm = jsTrim(term);
    if (trimmedTerm.isEmpty()) {
        return sentence;
    }
    const QStringList words = whiteSpaceWords(sentence);
    QStringList termWords;
    for (const QString& piece : whiteSpaceWords(trimmedTerm)) {
        termWords.append(normalizeSentenceToken(piece));
    }
    const QString wanted = termWords.join(u' ');
    const qsizetype count = termWords.size();
    for (qsizetype i = 0; i + count <= words.size(); ++i) {
        QStringList window;
        for (qsizetype k = 0; k < count; ++k) {
            window.append(normalizeSentenceToken(words.at(i + k)));
        }
        if (window.join(u' ') != wanted) {
            continue;
        }
        const qsizetype from = std::max<qsizetype>(0, i - 3);
        const qsizetype to = std::min<qsizetype>(words.size(), i + count + 3);
        QString shortened = words.mid(from, to - from).join(u' ');
        // True exactly when words were cut off at the front: with i = 3 the window starts at word
        // 0 and gets no dots, with i = 4 it starts at word 1 and does.
        if (i - 3 > 0) {
            shortened.prepend(QStringLiteral("..."));
        }
        if (to < words.size()) {
            shortened.append(QStringLiteral("..."));
        }
        return shortened;
    }
    return sentence;
}

// Prepares a sentence for speech, and the order of the steps matters. Question marks such as
// "(Q1-2)" go first, so the double blank they leave is collapsed next: "Look (Q1) here" becomes
// "Look here". Dashes then become commas, and the blank-before-comma step runs last because
// removing quotes and replacing dashes can leave such a blank.
QString ExampleSentenceController::normalizeExampleSpeech(const QString& text) {
    static const QRegularExpression question(
        QStringLiteral("[（(]Q[\\s\\d&–-]+[）)]"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaces(QStringLiteral("\\s{2,}"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression spaceComma(QStringLiteral("\\s+,"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString speech = text;
    speech.remove(question);
    speech.replace(spaces, QStringLiteral(" "));
    speech.replace(QStringLiteral("—"), QStringLiteral(", "));
    speech.replace(QStringLiteral(" – "), QStringLiteral(", "));
    speech.remove(QStringLiteral("“"));
    speech.remove(QStringLiteral("”"));
    speech.remove(u'"');
    speech.replace(spaceComma, QStringLiteral(","));
    return jsTrim(speech);
}

// Builds the address of a recorded sentence. The limit is measured on the trimmed text before any
// escaping, so a text of 50 UTF-16 units keeps a readable name even if escapes make it longer, and
// one of 51 is hashed. "Why?" becomes "Why_question_.mp3". The recordings are found by this exact
// name, so a changed rule would miss them.
QString ExampleSentenceController::knownExampleAudioSource(const QString& speechText,
                                                           const VocabularySpeaker& speaker) {
    QString text = speechText;
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    text = jsTrim(text);
    QString name;
    if (text.size() <= kKnownAudioNameLimit) {
        name = text;
        static const std::pair<const char*, const char*> kEscapes[] = {
            {"\\", "_backslash_"}, {"/", "_slash_"},   {":", "_colon_"},
            {"*", "_asterisk_"},   {"?", "_question_"}, {"\"", "_quote_"},
            {"<", "_less_"},       {">", "_greater_"}, {"|", "_pipe_"},
        };
        for (const auto& [from, to] : kEscapes) {
            name.replace(QLatin1String(from), QLatin1String(to));
        }
        // Left as they are, these two would end the path or start an escape in the address.
        name.replace(QStringLiteral("%"), QStringLiteral("%25"));
        // Has to follow the percent step, which would otherwise turn the new "%23" into "%2523".
        name.replace(QStringLiteral("#"), QStringLiteral("%23"));
    } else {
        name = lowerHexMd5(text);
    }
    return QStringLiteral("/audios/") + speaker.languageCode() + u'/' + speaker.name() + u'/' +
           name + QStringLiteral(".mp3");
}

// --- State ---

bool ExampleSentenceController::mounted() const {
    // An unset mounted function counts as not mounted, and then mutateState and updateState
    // discard every change.
    return !m_disposed && m_inputs.mounted && m_inputs.mounted();
}

std::optional<WordData> ExampleSentenceController::currentStudyWord() const {
    return m_inputs.state ? dictationCurrentStudyWord(*m_inputs.state) : std::nullopt;
}

bool ExampleSentenceController::shouldSkipExampleMatching(const WordData& word) const {
    // An unset longSentenceEnabled counts as enabled.
    const bool longSentence =
        m_inputs.state &&
        DictationStateUIExtension::isLongSentenceInput(
            *m_inputs.state, m_inputs.longSentenceEnabled ? m_inputs.longSentenceEnabled() : true);
    return shouldSkipExampleMatchingFor(longSentence, word.word);
}

bool ExampleSentenceController::isCurrentKey(const QString& key, const WordData& word) const {
    const std::optional<WordData> current = currentStudyWord();
    // With no current study word, the given word stands in for it, so a key made from that word
    // still counts as current.
    return exampleWordKey(current ? *current : word) == key;
}

void ExampleSentenceController::raiseRevision() {
    ++m_revision;
    Q_EMIT revisionChanged();
}

// Runs the change and announces it through revisionChanged without going through the page's own
// update function; updateState is the variant that does. An unmounted page means the change is not
// run at all, so nothing that must happen regardless belongs in it.
void ExampleSentenceController::mutateState(const std::function<void()>& change) {
    if (!mounted()) {
        return;
    }
    change();
    raiseRevision();
}

void ExampleSentenceController::updateState(const std::function<void()>& change) {
    if (!mounted()) {
        return;
    }
    if (m_inputs.update) {
        m_inputs.update(change);
    } else {
        change();
    }
    raiseRevision();
}

// Takes no value: it clears the surface key and announces the change. The key is set by the speak
// action in exampleSentenceActions.
void ExampleSentenceController::setExampleAudioSurfaceKey() {
    if (mounted()) {
        m_exampleAudioSurfaceKey.reset();
        raiseRevision();
    }
}

void ExampleSentenceController::setExampleAudioText() {
    if (mounted()) {
        m_exampleAudioText.reset();
        raiseRevision();
    }
}

void ExampleSentenceController::showMessage(const QString& message) {
    if (mounted()) {
        m_inputs.showError(message);
    }
}

// A choice the learner made for this sentence overrides the page-wide setting, and an unset
// setting means shown.
bool ExampleSentenceController::translationShown(const ExampleSentence& sentence) const {
    const auto found = m_translationVisibility.constFind(sentenceKey(sentence));
    if (found != m_translationVisibility.constEnd()) {
        return *found;
    }
    return m_inputs.showSentenceTranslation ? m_inputs.showSentenceTranslation() : true;
}

// Looks in the cache, then in the shown list, then at the sentences the word itself carries. A
// cached empty list is a full answer, meaning the search found nothing or failed, and does not
// fall through to the next source.
QList<ExampleSentence> ExampleSentenceController::examplesForWord(const WordData& word) const {
    const QString key = exampleWordKey(word);
    const auto cached = m_examplesByWordKey.constFind(key);
    if (cached != m_examplesByWordKey.constEnd()) {
        return *cached;
    }
    if (m_shownWordKey == key) {
        return m_shownSentences;
    }
    return word.sentences();
}

// --- Loading ---

QStringList ExampleSentenceController::offeredExampleTexts(const WordData& word) {
    ensureExamplesLoaded(word);
    QStringList texts;
    for (const ExampleSentence& sentence : examplesForWord(word)) {
        texts << sentence.sentence;
    }
    return texts;
}

QString ExampleSentenceController::offeredExampleTranslation(const WordData& word,
                                                             const QString& text) const {
    for (const ExampleSentence& sentence : examplesForWord(word)) {
        if (sentence.sentence == text) {
            return sentence.translation;
        }
    }
    return QString();
}

void ExampleSentenceController::ensureExamplesLoaded(const WordData& word) {
    if (shouldSkipExampleMatching(word)) {
        // The learner may have moved from a loading word to one that needs no examples, so the old
        // load is dropped here.
        if (m_loadingWordKey || m_processingTask || m_globalLoadTimer) {
            cancelPendingWork();
        }
        return;
    }
    const QString key = exampleWordKey(word);
    if (!word.sentences().isEmpty()) {
        // Sentences the word brings along need no search and go straight into the cache. No
        // revision is raised, since examplesForWord can return them in the same call.
        m_examplesByWordKey.insert(key, word.sentences());
        return;
    }
    const bool suspended = m_inputs.processingSuspended && m_inputs.processingSuspended();
    if (suspended || m_examplesByWordKey.contains(key) || m_shownWordKey == key ||
        m_loadingWordKey == key) {
        return;
    }
    // Loading raises revisions, so it is put off until after the frame instead of running inside
    // the caller's build. Several builds may queue this callback for one word; loadExamples sets
    // m_loadingWordKey before it first suspends, so a callback that runs during that load stops at
    // the repeated check. The word is captured by value because the caller's reference may be gone
    // by then.
    QPointer self(this);
    m_inputs.afterFrame([self, word, key] {
        if (!self || !self->mounted() || self->m_loadingWordKey == key ||
            (self->m_inputs.processingSuspended && self->m_inputs.processingSuspended())) {
            return;
        }
        startDetached(self->loadExamples(word));
    });
}

// Holds back a load that would start the corpus by kGlobalLoadWaitMs, so a learner who flips
// quickly past words does not trigger it. A new wait ends the one before: its timer is stopped and
// its latch opened, which lets the older coroutine resume and find its generation outdated instead
// of hanging for good.
QCoro::Task<> ExampleSentenceController::waitBeforeGlobalExampleLoad() {
    if (m_globalLoadTimer) {
        m_globalLoadTimer->stop();
        m_globalLoadTimer.reset();
    }
    if (m_globalLoadWaiter) {
        m_globalLoadWaiter->open();
    }
    const CompletionLatch waiter;
    m_globalLoadWaiter = waiter;
    std::shared_ptr<Timer> timer = m_inputs.timers();
    m_globalLoadTimer = timer;
    QPointer self(this);
    std::weak_ptr<Timer> weakTimer = timer;
    timer->start(kGlobalLoadWaitMs, false, [self, waiter, weakTimer] {
        if (self) {
            // Released on a later turn: the timer is still inside this call.
            if (const std::shared_ptr<Timer> running = weakTimer.lock();
                running && self->m_globalLoadTimer == running) {
                QTimer::singleShot(0, [keep = self->m_globalLoadTimer] {});
                self->m_globalLoadTimer.reset();
            }
            // A newer wait may have put its own latch here, and that one must stay.
            if (self->m_globalLoadWaiter &&
                self->m_globalLoadWaiter->isSameAs(waiter)) {
                self->m_globalLoadWaiter.reset();
            }
        }
        // Opened even when the controller is gone, so the waiting coroutine can finish.
        CompletionLatch(waiter).open();
    });
    co_await waiter.wait();
}

// Runs one load from start to end: wait, overlay, search, apply, clean up. The wait and the
// overlay apply only while the corpus load has not started; later searches go directly to the
// service. The word is taken by value because the coroutine outlives the caller's reference.
QCoro::Task<> ExampleSentenceController::loadExamples(WordData word) {
    const bool suspended = m_inputs.processingSuspended && m_inputs.processingSuspended();
    if (suspended || shouldSkipExampleMatching(word)) {
        co_return;
    }
    QPointer self(this);
    const QString key = exampleWordKey(word);
    // Taking a new number outdates every earlier load. Cancelling raises the same counter, so one
    // comparison detects both cases.
    const int generation = ++m_loadGeneration;
    mutateState([&] {
        m_loadingWordKey = key;
        m_errorMessage.reset();
    });
    AppProcessingTaskPtr task;
    // The test of self has to stay first: after a suspension the controller may be destroyed, and
    // the later conditions read its members.
    auto stillWanted = [&]() {
        return self && self->mounted() &&
               !(m_inputs.processingSuspended && m_inputs.processingSuspended()) &&
               !shouldSkipExampleMatching(word) && generation == m_loadGeneration &&
               isCurrentKey(key, word);
    };
    bool proceed = true;
    if (word.sentences().isEmpty() && !m_service->corpusLoadStarted()) {
        co_await waitBeforeGlobalExampleLoad();
        proceed = stillWanted();
        if (proceed && m_inputs.processing) {
            // The cancel callback must exist before show returns the task it refers to, so the
            // pointer is filled in afterwards through this shared holder. A cancel that arrives
            // earlier sees null and is ignored.
            auto taskHolder = std::make_shared<const AppProcessingTask*>(nullptr);
            AppProcessingOptions options;
            options.dismissible = true;
            options.blocksInteraction = false;
            options.owner = m_inputs.pageData.processingOwner;
            options.onCancel = [self, taskHolder] {
                if (self) {
                    self->cancelExampleProcessingFromOverlay(*taskHolder);
                }
            };
            task = m_inputs.processing->show(UiI18n::tr(QStringLiteral("common.preparing.files")),
                                             options);
            *taskHolder = task.get();
            m_processingTask = task;
            // The search starts only once the overlay is shown. The controller may be destroyed
            // during this suspension, hence the check that follows.
            co_await task->whenShown();
            if (!self) {
                co_return;
            }
            task->update(AppProcessingUpdate{UiI18n::tr(QStringLiteral("loading.page.data"))});
        }
    }
    if (proceed) {
        // Handed to the service, which may call it while this coroutine is suspended, so it
        // captures by value. The visible word is not part of it: moving to another word does not
        // by itself cancel the search, but the apply test below then discards the result.
        auto isCancelled = [self, generation, word, task]() {
            return !self || generation != self->m_loadGeneration ||
                   self->shouldSkipExampleMatching(word) || (task && task->isCancelled());
        };
        QList<ExampleSentence> sentences = word.sentences();
        std::exception_ptr failure;
        if (sentences.isEmpty()) {
            try {
                // Built before it is awaited: no temporary lives across the suspension.
                QCoro::Task<QList<ExampleSentence>> search =
                    m_service->loadForWord(word.word, isCancelled);
                sentences = co_await std::move(search);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (!self) {
            co_return;
        }
        const bool apply = mounted() && !shouldSkipExampleMatching(word) &&
                           generation == m_loadGeneration && !(task && task->isCancelled()) &&
                           isCurrentKey(key, word);
        // A search shared with a load that was cancelled ends with the cancellation although
        // this load still wants it: the word stays unloaded and the next build searches afresh.
        bool foreignCancellation = false;
        if (failure && !isCancelled()) {
            try {
                std::rethrow_exception(failure);
            } catch (const ExampleSentenceLoadCancelled&) {
                foreignCancellation = true;
            } catch (...) {
            }
        }
        if (apply && !failure) {
            // Shown key, shown list and cache change together under one revision, so a view never
            // sees the new key with the old sentences.
            mutateState([&] {
                m_shownWordKey = key;
                m_shownSentences = sentences;
                m_examplesByWordKey.insert(key, sentences);
            });
        } else if (apply && !foreignCancellation) {
            QString message;
            try {
                std::rethrow_exception(failure);
            } catch (const ExampleSentenceException& error) {
                message = error.userMessage();
            } catch (...) {
                message = UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"),
                                     {UiI18nArg(std::current_exception())});
            }
            // A search is made only for a word without sentences of its own, so an empty list is
            // cached here. That keeps ensureExamplesLoaded from searching again for the failed
            // word at each build, while the message stays available to the views.
            mutateState([&] {
                m_shownWordKey = key;
                m_shownSentences = word.sentences();
                m_examplesByWordKey.insert(key, word.sentences());
                m_errorMessage = message;
            });
        }
    }
    if (task) {
        task->close();
    }
    // A newer load may have installed its own task or loading key by now. Comparing before each
    // reset keeps this load from clearing the other's.
    if (self && m_processingTask == task) {
        m_processingTask.reset();
    }
    if (self && mounted() && m_loadingWordKey == key) {
        mutateState([&] { m_loadingWordKey.reset(); });
    }
}

// Reacts to the overlay's cancel only if it belongs to the current task; the pointer is just
// compared, never followed. Opening the latch wakes a load that is still waiting, and that load
// closes the task itself when it runs to its end. The word is not cached, so it can be loaded
// again later.
void ExampleSentenceController::cancelExampleProcessingFromOverlay(const AppProcessingTask* task) {
    if (!task || m_processingTask.get() != task) {
        return;
    }
    ++m_loadGeneration;
    m_processingTask.reset();
    if (m_globalLoadTimer) {
        m_globalLoadTimer->stop();
        m_globalLoadTimer.reset();
    }
    if (m_globalLoadWaiter) {
        m_globalLoadWaiter->open();
        m_globalLoadWaiter.reset();
    }
    // While another page covers this one, the loading key is cleared without raising a revision.
    const bool suspended = m_inputs.processingSuspended && m_inputs.processingSuspended();
    if (mounted() && !suspended) {
        mutateState([&] { m_loadingWordKey.reset(); });
    } else {
        m_loadingWordKey.reset();
    }
}

// --- Preloading ---

void ExampleSentenceController::onCurrentWordChanged() {
    m_exampleAudioSurfaceKey.reset();
    m_exampleAudioText.reset();
    if (const std::optional<WordData> current = currentStudyWord()) {
        preloadNextExampleFor(*current);
    }
}

void ExampleSentenceController::preloadNextExampleFor(const WordData& word) {
    if (!m_inputs.state) {
        return;
    }
    const QList<WordData>& words = m_inputs.state->wordList();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const WordData& entry = words.at(i);
        // onCurrentWordChanged passes a copy, so the address test alone would not find it;
        // position and id together identify the entry. The last word of the list has no successor
        // and nothing is preloaded.
        if (&entry == &word || (entry.originalIndex == word.originalIndex && entry.id == word.id)) {
            if (i + 1 < words.size()) {
                preloadExamplesForWord(words.at(i + 1));
            }
            return;
        }
    }
}

void ExampleSentenceController::preloadExamplesForWord(const WordData& word) {
    if (!mounted() || shouldSkipExampleMatching(word)) {
        return;
    }
    const QString key = exampleWordKey(word);
    if (!word.sentences().isEmpty()) {
        m_examplesByWordKey.insert(key, word.sentences());
        return;
    }
    if (m_examplesByWordKey.contains(key) || m_preloadingWordKeys.contains(key)) {
        return;
    }
    // Marked before the coroutine starts, so a second request for the same word during the search
    // does not start another one.
    m_preloadingWordKeys.insert(key);
    startDetached(preloadExamples(word, key));
}

// Fetches without an overlay, a wait or a cancel test, and takes no load generation, so
// cancelPendingWork does not outdate it. The result is cached even if the learner has moved
// elsewhere, and is also shown if the word has meanwhile become the current one.
QCoro::Task<> ExampleSentenceController::preloadExamples(WordData word, QString key) {
    QPointer self(this);
    try {
        QCoro::Task<QList<ExampleSentence>> search = m_service->loadForWord(word.word);
        const QList<ExampleSentence> sentences = co_await std::move(search);
        if (self && mounted()) {
            m_examplesByWordKey.insert(key, sentences);
            if (isCurrentKey(key, word)) {
                mutateState([&] {
                    m_shownWordKey = key;
                    m_shownSentences = sentences;
                    m_errorMessage.reset();
                });
            }
        }
    } catch (...) {
        // A failed preload leaves the word to its own load.
    }
    if (self) {
        // Runs after a failure too, so a later request may try the word again.
        m_preloadingWordKeys.remove(key);
    }
}

// --- Actions ---

DictationTextActionMaterial ExampleSentenceController::exampleSentenceActions(
    const ExampleSentence& sentence, const QString& surfaceKey) {
    QPointer self(this);
    auto speak = [self, surfaceKey](DictationTextActionRequest request) -> QCoro::Task<> {
        if (self) {
            // No sound is started here: the request is only recorded as state, with the surface
            // that asked, and announced to the views.
            self->mutateState([&] {
                self->m_exampleAudioSurfaceKey = surfaceKey;
                self->m_exampleAudioText = request.text;
            });
        }
        co_return;
    };
    auto favorite = [self, sentence](DictationTextActionRequest request) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        ExampleSentence offered = sentence;
        // A selected piece is offered as a sentence of its own without a translation, since the
        // stored one belongs to the whole sentence.
        if (request.selection) {
            offered = ExampleSentence{request.text, QString(), QString()};
        }
        const QList<ExampleSentence> offeredList{offered};
        co_await self->favoriteSentences(offeredList);
    };
    auto translate = [self, sentence](DictationTextActionRequest request) -> QCoro::Task<> {
        if (!self) {
            co_return;
        }
        if (request.selection) {
            if (self->m_inputs.lookUpSelection) {
                // Copied before the await, so the function stays alive even if the controller is
                // destroyed during the look-up. The other actions copy their functions for the
                // same reason.
                const auto lookUp = self->m_inputs.lookUpSelection;
                co_await lookUp(request.text);
            }
            co_return;
        }
        co_await self->toggleExampleTranslation(sentence, self->translationShown(sentence));
    };
    return DictationTextActionMaterial(speak, favorite, translate,
                                       m_favoriteSentenceKeys.contains(sentenceKey(sentence)));
}

QCoro::Task<> ExampleSentenceController::toggleExampleTranslation(ExampleSentence sentence,
                                                                  bool shown) {
    QPointer self(this);
    const QString key = sentenceKey(sentence);
    // The shown argument is the state before the toggle. A translation is requested only when it
    // is about to appear and is blank; hiding never asks for one.
    if (jsTrim(sentence.translation).isEmpty() && !shown && m_inputs.translateWord) {
        const auto translate = m_inputs.translateWord;
        const VocabularyLanguage english = vocabularyLanguages().first();
        QString translation;
        try {
            translation = co_await translate(english, sentence.sentence);
        } catch (...) {
            if (self) {
                showMessage(UiI18n::tr(QStringLiteral("common.examples.failure.translationValue"),
                                       {UiI18nArg(std::current_exception())}));
            }
            // Leaves the visibility as it was, so after a failed request the next press tries
            // again.
            co_return;
        }
        if (!self) {
            co_return;
        }
        for (qsizetype i = 0; i < m_shownSentences.size(); ++i) {
            if (sentenceKey(m_shownSentences.at(i)) == key) {
                QList<ExampleSentence> copy = m_shownSentences;
                ExampleSentence replaced = sentence;
                replaced.translation = translation;
                copy[i] = replaced;
                mutateState([&] { m_shownSentences = copy; });
                break;
            }
        }
    }
    if (self) {
        mutateState([&] { m_translationVisibility.insert(key, !shown); });
    }
}

QCoro::Task<> ExampleSentenceController::favoriteSentences(QList<ExampleSentence> sentences) {
    if (sentences.isEmpty()) {
        co_return;
    }
    QPointer self(this);
    QStringList keys;
    for (const ExampleSentence& sentence : sentences) {
        keys.append(sentenceKey(sentence));
    }
    // The whole batch is marked as being favourited before the first dialog opens, and the marks
    // are taken off together at the end, also after an error. The expanded marks set here stay.
    mutateState([&] {
        for (const QString& key : keys) {
            m_favoritingSentenceKeys.insert(key);
            m_expandedSentenceKeys.insert(key);
        }
    });
    try {
        const auto show = m_inputs.showFavoriteDialog;
        // Dialogs open one after another, each awaiting the answer to the one before. An exception
        // ends the batch, but sentences already stored keep their favourite mark.
        for (qsizetype i = 0; i < sentences.size(); ++i) {
            const QString speech = normalizeExampleSpeech(sentences.at(i).sentence);
            DictationFavoriteDialogRequest request;
            request.word.originalIndex = i;
            request.word.word = speech;
            request.word.transStr = sentences.at(i).translation;
            // Derived from the normalised speech, so sentences that sound the same after
            // normalisation, for example with and without quotes, get the same id.
            request.word.id = QStringLiteral("example:") + lowerHexMd5(speech);
            request.titleKey = QStringLiteral("common.collections.examples.personalDictionary");
            if (m_inputs.pageData.currentUser) {
                request.user = m_inputs.pageData.currentUser();
            }
            if (m_inputs.pageData.currentOnUserUpdated) {
                request.onUserUpdated = m_inputs.pageData.currentOnUserUpdated();
            }
            const bool stored = co_await show(std::move(request));
            if (!self) {
                co_return;
            }
            if (stored) {
                const QString key = keys.at(i);
                mutateState([&] { m_favoriteSentenceKeys.insert(key); });
            }
        }
    } catch (...) {
        if (self) {
            showMessage(UiI18n::tr(QStringLiteral("common.bookmark.word.failed"),
                                   {UiI18nArg(std::current_exception())}));
        }
    }
    if (self) {
        mutateState([&] {
            for (const QString& key : keys) {
                m_favoritingSentenceKeys.remove(key);
            }
        });
    }
}

VocabularySpeaker ExampleSentenceController::exampleSpeakerForWord(
    const std::optional<WordData>& word) const {
    return dictationVocabularySpeakerForWord(word ? &*word : nullptr);
}

// Looks for a recording first and has speech generated only if there is none. The recording's name
// is built from the normalised text, which is also what the generator receives. Without a given
// speaker, the one for the current study word is used.
QCoro::Task<QString> ExampleSentenceController::loadExampleAudioFallback(
    QString text, std::optional<VocabularySpeaker> speaker) {
    const QString speech = normalizeExampleSpeech(text);
    const VocabularySpeaker voice = speaker ? *speaker : exampleSpeakerForWord(currentStudyWord());
    const QString known = knownExampleAudioSource(speech, voice);
    // Both functions are copied before the first suspension and no member is read after it, so the
    // coroutine needs no check that the controller still exists.
    const auto cached = m_inputs.audioCached;
    const auto generate = m_inputs.generateAudio;
    bool hasKnown = false;
    if (cached) {
        try {
            hasKnown = co_await cached(known);
        } catch (...) {
            // A failed cache check counts as no recording, so the learner still gets generated
            // speech.
            hasKnown = false;
        }
    }
    if (hasKnown) {
        co_return known;
    }
    if (!generate) {
        throw AppException(QStringLiteral("no speech service"));
    }
    QString generated = co_await generate(voice, speech);
    co_return generated;
}

// --- End ---

void ExampleSentenceController::cancelPendingWork() {
    ++m_loadGeneration;
    if (m_globalLoadTimer) {
        m_globalLoadTimer->stop();
        m_globalLoadTimer.reset();
    }
    if (m_globalLoadWaiter) {
        m_globalLoadWaiter->open();
        m_globalLoadWaiter.reset();
    }
    if (m_processingTask) {
        m_processingTask->close();
        m_processingTask.reset();
    }
    m_loadingWordKey.reset();
}

// May be called more than once, as the destructor calls it again after an earlier explicit call.
// Once the flag is set, mounted() is false and coroutines that resume later can no longer change
// state through mutateState.
void ExampleSentenceController::dispose() {
    if (m_disposed) {
        return;
    }
    if (m_inputs.state) {
        disconnect(m_inputs.state.data(), nullptr, this, nullptr);
    }
    cancelPendingWork();
    m_disposed = true;
}

}  // namespace corvanta
