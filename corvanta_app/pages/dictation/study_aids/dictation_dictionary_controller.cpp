/*
 * Runs the dictionary look-ups of a dictation page and keeps their outcome, with the terms being
 * played or favourited, for the UI to read. Look-ups start from ensureLoaded for the current word,
 * from submitSearch for typed text or from openForSelection, and meet in searchDictionaryWord. A
 * request generation, raised by newer searches, clearing, cancelling and disposal, decides whether
 * an answer still counts. Result and progress changes made through mutate raise the revision, and
 * are dropped once the page is unmounted. Work that resumes after an await tests a weak pointer
 * first, since the controller may be gone.
 */
#include "dictation_dictionary_controller.h"

#include <QCryptographicHash>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study/dictation_study_functions.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

namespace corvanta {

DictationDictionaryController::DictationDictionaryController(DictationDictionaryInputs inputs,
                                                             QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)) {
    if (!m_inputs.afterFrame) {
        // The controller is the timer's context object, so a callback still queued when it is
        // destroyed is dropped.
        m_inputs.afterFrame = [this](std::function<void()> callback) {
            QTimer::singleShot(0, this, std::move(callback));
        };
    }
    if (!m_inputs.showError) {
        m_inputs.showError = [](QString message) { AppInfoMessage::showError(message); };
    }
    if (m_inputs.state) {
        connect(m_inputs.state.data(), &DictationState::currentWordRevisionChanged, this,
                &DictationDictionaryController::onCurrentWordChanged);
    }
}

DictationDictionaryController::~DictationDictionaryController() = default;

// Gives the key under which terms are compared and stored: " Apple " and "apple" both become
// "apple". Blank text gives an empty key, which playAudio and favoriteWord refuse.
QString DictationDictionaryController::termKey(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

void DictationDictionaryController::setSearchText(const QString& text) {
    if (m_searchText == text) {
        return;
    }
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

std::optional<WordData> DictationDictionaryController::currentStudyWord() const {
    return m_inputs.state ? dictationCurrentStudyWord(*m_inputs.state) : std::nullopt;
}

VocabularyLanguage DictationDictionaryController::sourceLanguage() const {
    const std::optional<WordData> word = currentStudyWord();
    return dictationVocabularySourceLanguageForWord(word ? &*word : nullptr);
}

// Applies a change and announces it once, after all of it is in place, so a listener does not see
// half of it. An unset mounted function counts as unmounted, and the change is then not run at
// all.
void DictationDictionaryController::mutate(const std::function<void()>& change) {
    if (!m_inputs.mounted || !m_inputs.mounted()) {
        return;
    }
    change();
    ++m_revision;
    Q_EMIT revisionChanged();
}

void DictationDictionaryController::showMessage(const QString& key,
                                                const QList<UiI18nArg>& args) {
    if (m_inputs.mounted && m_inputs.mounted()) {
        m_inputs.showError(UiI18n::tr(key, args));
    }
}

void DictationDictionaryController::onCurrentWordChanged() { m_failedStudyWordKey.reset(); }

// May be called repeatedly for the same word: a key already loaded, pending or failed ends it
// here. An unset key equals no string, so a new word passes all three tests.
void DictationDictionaryController::ensureLoaded(const WordData& word) {
    const QString key = dictationStudyWordKey(word);
    if (key == m_loadedStudyWordKey || key == m_pendingStudyWordKey ||
        key == m_failedStudyWordKey) {
        return;
    }
    QPointer self(this);
    // The state is tested again because the word can change before the callback runs. Two calls
    // for one word may also both queue a callback; the first sets the pending key as it starts the
    // search, and the second then stops here.
    m_inputs.afterFrame([self, key] {
        if (!self || !self->m_inputs.mounted || !self->m_inputs.mounted()) {
            return;
        }
        const std::optional<WordData> current = self->currentStudyWord();
        if (!current || dictationStudyWordKey(*current) != key ||
            key == self->m_loadedStudyWordKey || key == self->m_pendingStudyWordKey ||
            key == self->m_failedStudyWordKey) {
            return;
        }
        self->searchDictionaryWord(current->word, key, true);
    });
}

// Makes one look-up and stores its answer or error. The study-word key, when given, ties the
// outcome to that word, so ensureLoaded does not follow a learner's own search with an automatic
// one for the same word.
QCoro::Task<> DictationDictionaryController::searchDictionaryWord(
    QString term, std::optional<QString> studyWordKey, bool syncField) {
    const QString trimmed = jsTrim(term);
    if (trimmed.isEmpty() || !m_inputs.searchDictionary) {
        co_return;
    }
    QPointer self(this);
    const QString key = termKey(trimmed);
    // With two searches running, the first holds 1 and the second 2. If the first answers late, 1
    // no longer matches the member and its answer is dropped.
    const int generation = ++m_requestGeneration;
    if (syncField && m_searchText != trimmed) {
        setSearchText(trimmed);
    }
    // The pending keys are set and the old result removed before the first suspension, so a caller
    // that does not await the task already finds the look-up marked as in flight.
    mutate([&] {
        m_pendingTermKey = key;
        m_pendingStudyWordKey = studyWordKey;
        m_errorMessage.reset();
        m_result.reset();
        m_resultTermKey.reset();
    });
    // A local copy keeps the callable and its captures alive if the controller is destroyed during
    // the await.
    const auto search = m_inputs.searchDictionary;
    const VocabularyLanguage language = sourceLanguage();
    std::optional<DictionarySearchResult> answer;
    std::exception_ptr failure;
    try {
        answer = co_await search(language, trimmed);
    } catch (...) {
        // The exception is only kept here, so that a failure passes the same staleness test as an
        // answer and an outdated search reports no error.
        failure = std::current_exception();
    }
    // The weak pointer must be tested first, as the other operands read members.
    if (!self || !m_inputs.mounted || !m_inputs.mounted() || generation != m_requestGeneration) {
        co_return;
    }
    if (answer) {
        mutate([&] {
            m_result = std::move(answer);
            m_resultTermKey = key;
            m_pendingTermKey.reset();
            m_pendingStudyWordKey.reset();
            const std::optional<WordData> current = currentStudyWord();
            // The learner may have moved to another word meanwhile. The result is still stored,
            // but the word is marked as loaded only if it is still the current one.
            if (studyWordKey && current && dictationStudyWordKey(*current) == *studyWordKey) {
                m_loadedStudyWordKey = studyWordKey;
            }
        });
        co_return;
    }
    mutate([&] {
        m_pendingTermKey.reset();
        m_pendingStudyWordKey.reset();
        m_errorMessage = UserFacingErrorMessage::from(failure);
        if (studyWordKey) {
            m_failedStudyWordKey = studyWordKey;
        }
    });
}

// A deliberate search lifts the block on a failed word. Passing the current word's key files the
// outcome under that word even when the typed term differs from it.
QCoro::Task<> DictationDictionaryController::submitSearch() {
    const QString trimmed = jsTrim(m_searchText);
    m_failedStudyWordKey.reset();
    if (!trimmed.isEmpty()) {
        const std::optional<WordData> current = currentStudyWord();
        // Named: this compiler destroys a temporary of a co_await operand twice.
        const std::optional<QString> key =
            current ? std::optional<QString>(dictationStudyWordKey(*current)) : std::nullopt;
        QCoro::Task<> search = searchDictionaryWord(trimmed, key, false);
        co_await std::move(search);
        co_return;
    }
    mutate([&] {
        m_result.reset();
        m_resultTermKey.reset();
        m_errorMessage.reset();
    });
}

// Raising the generation makes an answer still on its way outdated, so it cannot refill the
// cleared result. The loaded key stays, so ensureLoaded does not bring a loaded word straight
// back.
void DictationDictionaryController::clearSearch() {
    ++m_requestGeneration;
    mutate([&] {
        m_result.reset();
        m_resultTermKey.reset();
        m_pendingTermKey.reset();
        m_pendingStudyWordKey.reset();
        m_errorMessage.reset();
    });
}

QCoro::Task<> DictationDictionaryController::openForSelection(QString text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty() || !m_inputs.mounted || !m_inputs.mounted()) {
        co_return;
    }
    QPointer self(this);
    setSearchText(trimmed);
    m_failedStudyWordKey.reset();
    const std::optional<WordData> current = currentStudyWord();
    // Not awaited: the overlay opens at once and shows the look-up in flight.
    searchDictionaryWord(
        trimmed, current ? std::optional<QString>(dictationStudyWordKey(*current)) : std::nullopt,
        false);
    // A width of 599 asks for the bottom sheet and 600 for the side panel; without a width
    // function the side panel is chosen.
    const double width = m_inputs.pageWidth ? m_inputs.pageWidth() : kSidePanelMinWidth;
    Q_EMIT overlayRequested(width >= kSidePanelMinWidth);
    // Slots of the signal above can run during the emit and may destroy or dispose the controller.
    // Disposal emits overlayClosed just once, so a wait begun after it could go on for ever.
    if (!self || m_disposed) {
        co_return;
    }
    auto closed = qCoro(this, &DictationDictionaryController::overlayClosed);
    co_await std::move(closed);
}

void DictationDictionaryController::notifyOverlayClosed() { Q_EMIT overlayClosed(); }

// Plays the current word's own audio when the term matches it, and otherwise generated speech. A
// term already playing is ignored until its key is removed at the end.
QCoro::Task<> DictationDictionaryController::playAudio(QString term) {
    const QString key = termKey(term);
    if (key.isEmpty() || m_playingTerms.contains(key)) {
        co_return;
    }
    QPointer self(this);
    mutate([&] { m_playingTerms.insert(key); });
    const std::optional<WordData> current = currentStudyWord();
    const VocabularySpeaker speaker =
        dictationVocabularySpeakerForWord(current ? &*current : nullptr);
    // The copy keeps the functions usable across the awaits below, even if the controller is
    // destroyed.
    const auto inputs = m_inputs;
    try {
        bool played = false;
        if (current && termKey(current->word) == key && inputs.wordAudioSource &&
            inputs.playSource) {
            try {
                const QString source = co_await inputs.wordAudioSource(*current);
                if (!source.isEmpty()) {
                    co_await inputs.playSource(source);
                    // Set after playback has completed, so an empty source and a failure to fetch
                    // or play all lead to generated speech.
                    played = true;
                }
            } catch (...) {
                // The word's own audio failed: generated speech stands in.
            }
        }
        if (!played && self) {
            if (!inputs.generateAudio || !inputs.playSource) {
                // Thrown to reach the handler below, which reports a missing service like any
                // other failure.
                throw AppException(QStringLiteral("no speech service"));
            }
            const QString source = co_await inputs.generateAudio(speaker, term);
            co_await inputs.playSource(source);
        }
    } catch (...) {
        if (self) {
            showMessage(QStringLiteral("common.dictionary.failed.value"),
                        {UiI18nArg(std::current_exception())});
        }
    }
    // Placed after the handlers so that success and failure both release the term; otherwise it
    // could not be played again.
    if (self) {
        mutate([&] { m_playingTerms.remove(key); });
    }
}

QCoro::Task<> DictationDictionaryController::favoriteWord(QString word, QString meaning) {
    const QString key = termKey(word);
    if (key.isEmpty() || m_favoritingTerms.contains(key)) {
        co_return;
    }
    QPointer self(this);
    mutate([&] { m_favoritingTerms.insert(key); });
    try {
        DictationFavoriteDialogRequest request;
        request.word.word = jsTrim(word);
        request.word.transStr = jsTrim(meaning);
        // The id comes from the normalised key, so "Apple" and " apple " get the same one, while
        // the word itself keeps its capitals.
        request.word.id = QStringLiteral("dictionary:") +
                          QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(),
                                                                       QCryptographicHash::Md5)
                                                  .toHex());
        request.titleKey = QStringLiteral("common.collection.words");
        if (m_inputs.pageData.currentUser) {
            request.user = m_inputs.pageData.currentUser();
        }
        if (m_inputs.pageData.currentOnUserUpdated) {
            request.onUserUpdated = m_inputs.pageData.currentOnUserUpdated();
        }
        const auto show = m_inputs.showFavoriteDialog;
        const bool stored = co_await show(std::move(request));
        // A dialog that ends without storing returns false and leaves the favourited terms
        // unchanged.
        if (self && stored) {
            mutate([&] { m_favoritedTerms.insert(key); });
        }
    } catch (...) {
        if (self) {
            showMessage(QStringLiteral("common.bookmark.word.failed"),
                        {UiI18nArg(std::current_exception())});
        }
    }
    if (self) {
        mutate([&] { m_favoritingTerms.remove(key); });
    }
}

// Bypasses mutate, so it takes effect even when the page is unmounted and emits no revision
// change.
void DictationDictionaryController::cancelPendingWork() {
    ++m_requestGeneration;
    m_pendingTermKey.reset();
    m_pendingStudyWordKey.reset();
}

// Later calls do nothing. The flag is set before the signal, so a slot that calls back in returns
// at once.
void DictationDictionaryController::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    ++m_requestGeneration;
    if (m_inputs.state) {
        disconnect(m_inputs.state.data(), nullptr, this, nullptr);
    }
    // An overlay still open completes its waiter.
    Q_EMIT overlayClosed();
}

}  // namespace corvanta
