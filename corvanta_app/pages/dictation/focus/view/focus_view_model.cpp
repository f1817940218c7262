/*
 * Presents the current dictation word to QML: input layout, header, prompt card, example sentence
 * and review status. Session signals and layout setters lead to refresh(), which emits changed()
 * and then rebuilds the prompt only if its record or flags differ. Input and header getters read
 * the live session and fall back to fixed values without one, while the prompt getters work from
 * the last built record. User actions go the other way, to the session's controllers.
 */
#include "focus_view_model.h"

#include "dictation_surface_session.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "pages/dictation/study_aids/view/prompt_example_sentence_model.h"
#include "services/auth/practice_data_sync_interface.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

FocusViewModel::FocusViewModel(QObject* parent)
    : QObject(parent), m_exampleSentence(new PromptExampleSentenceModel(this)) {
    // The layout setters rely on this connection for the rebuild and do not call refresh()
    // themselves.
    connect(this, &FocusViewModel::layoutChanged, this, &FocusViewModel::refresh);
}

QObject* FocusViewModel::session() const {
    return m_session.data();
}

void FocusViewModel::setSession(QObject* session) {
    if (!adoptSurfaceSession(session, m_session)) {
        return;
    }
    // Wired before sessionChanged() goes out, so handlers of that signal meet a model already
    // connected to the new session.
    connectSession();
    Q_EMIT sessionChanged();
    refresh();
}

// Starts from an empty list: rewireSurfaceSession() drops the earlier connections, and those added
// here join the same list for the next call to drop. Without a session nothing is left connected.
void FocusViewModel::connectSession() {
    const auto again = [this] { refresh(); };
    DictationState* rewired = rewireSurfaceSession(this, m_session, m_connections, again);
    if (!rewired) {
        return;
    }
    DictationState& state = *rewired;
    m_connections << connect(state.audioState, &DictationAudioState::voiceUiRevisionChanged, this,
                             again)
                  << connect(state.inputState->answerController, &DictationAnswerField::changed,
                             this,
                             [this] {
                                 Q_EMIT answerTextChanged();
                                 refresh();
                             })
                  << connect(state.inputState->answerFocusNode, &DictationFocusNode::focusChanged,
                             this, [this] {
                                 Q_EMIT fieldFocusedChanged();
                                 if (fieldFocused()) {
                                     Q_EMIT focusRequested();
                                 } else {
                                     Q_EMIT focusReleased();
                                 }
                             });
    // Depends on m_inListSurface, which is why setInListSurface() has to reconnect.
    if (m_inListSurface) {
        m_connections << connect(&state, &DictationState::listSurfaceRevisionChanged, this, again);
    }
    // Examples that arrive for the same word choose again; the prompt itself is unchanged.
    if (ExampleSentenceController* examples =
            DictationStudyAidsFactory::examplesOf(m_session.data())) {
        m_connections << connect(examples, &ExampleSentenceController::revisionChanged, this,
                                 [this] {
                                     // Kept to tell whether the new choice differs; an arrival
                                     // that leaves the text the same causes no promptChanged().
                                     const std::optional<QString> example = m_example;
                                     if (m_promptBuilt && m_session) {
                                         chooseExample();
                                     }
                                     if (m_example != example) {
                                         ++m_promptRevision;
                                         Q_EMIT promptChanged();
                                     }
                                 });
    }
}

// Picks the example for m_prompt, so the prompt fields must be stored first. m_session must be
// non-null whenever the prompt has word data, since it is dereferenced; both callers see to that.
void FocusViewModel::chooseExample() {
    m_example.reset();
    if (m_prompt.wordData && showExampleSentenceOf(*m_session)) {
        const WordData& word = *m_prompt.wordData;
        ExampleSentenceController* examples =
            DictationStudyAidsFactory::examplesOf(m_session.data());
        m_example =
            m_exampleChoice.choose(focusWordFavoriteKey(word),
                                   examples ? examples->offeredExampleTexts(word) : QStringList());
    }
    // Called even when no example was chosen, so the sentence model also learns of a word that has
    // none.
    m_exampleSentence->show(m_session, m_prompt.wordData, exampleText(), !m_promptCompact);
}

QObject* FocusViewModel::exampleSentence() const {
    return m_exampleSentence;
}

void FocusViewModel::setWindowWidth(double width) {
    if (qFuzzyCompare(width, m_windowWidth)) {
        return;
    }
    m_windowWidth = width;
    Q_EMIT layoutChanged();
}

// A negative width means no enclosing scope; viewState() and compact() turn it into an empty
// optional.
void FocusViewModel::setScopeWidth(double width) {
    if (qFuzzyCompare(width, m_scopeWidth)) {
        return;
    }
    m_scopeWidth = width;
    Q_EMIT layoutChanged();
}

void FocusViewModel::setKeyboardVisible(bool visible) {
    if (visible == m_keyboardVisible) {
        return;
    }
    m_keyboardVisible = visible;
    Q_EMIT layoutChanged();
}

void FocusViewModel::setInListSurface(bool value) {
    if (value == m_inListSurface) {
        return;
    }
    m_inListSurface = value;
    // Adds or drops the list revision connection before the layout signal triggers a refresh.
    connectSession();
    Q_EMIT layoutChanged();
}

void FocusViewModel::setDarkTheme(bool value) {
    if (value == m_darkTheme) {
        return;
    }
    m_darkTheme = value;
    // The theme decides the feedback colours handed to the prompt record, so it takes the same
    // rebuild path as a size change.
    Q_EMIT layoutChanged();
}

// Built afresh on each call and empty once the session is gone or its state disposed, which
// callers must test before use.
std::optional<FocusViewState> FocusViewModel::viewState() const {
    if (!m_session || m_session->state().isDisposed()) {
        return std::nullopt;
    }
    return focusViewStateOf(*m_session, m_windowWidth,
                            m_scopeWidth >= 0 ? std::optional<double>(m_scopeWidth) : std::nullopt,
                            m_inListSurface, m_keyboardVisible);
}

// Needs no session, unlike viewState(), so the layout is known before one is set.
bool FocusViewModel::compact() const {
    return isCompactFocusLayout(m_windowWidth, m_scopeWidth >= 0 ? std::optional<double>(m_scopeWidth)
                                                                 : std::nullopt);
}

bool FocusViewModel::useLongSentenceInput() const {
    const auto view = viewState();
    return view && view->useLongSentenceInput();
}

bool FocusViewModel::showDesktopInput() const {
    const auto view = viewState();
    return view && view->showDesktopInput();
}

bool FocusViewModel::showMobileInlineInput() const {
    const auto view = viewState();
    return view && view->showMobileInlineInput();
}

bool FocusViewModel::voiceSlotVisible() const {
    return m_session && dictationDisplaySettingsOf(*m_session).showAudioWaveform &&
           !m_keyboardVisible;
}

QString FocusViewModel::targetText() const {
    const auto view = viewState();
    const std::optional<WordData> word = view ? view->inputTargetWordData() : std::nullopt;
    return word ? word->word : QString();
}

bool FocusViewModel::showComparison() const {
    return !m_session || dictationDisplaySettingsOf(*m_session).showErrorCompare;
}

QObject* FocusViewModel::answerField() const {
    return m_session ? m_session->state().inputState->answerController : nullptr;
}

QString FocusViewModel::answerText() const {
    return m_session ? m_session->state().inputState->answerController->text() : QString();
}

bool FocusViewModel::fieldFocused() const {
    return m_session && m_session->state().inputState->answerFocusNode->hasFocus();
}

int FocusViewModel::characterCount() const {
    if (!m_session) {
        return -1;
    }
    const std::optional<int> count =
        focusCharacterCount(dictationDisplaySettingsOf(*m_session).showCharHint,
                            m_session->state().reviewState.reviewActive, targetText(), answerText());
    // -1 stands for no count, because 0 is treated as a count in its own right; headerMode() turns
    // negatives back into an empty optional.
    return count.value_or(-1);
}

int FocusViewModel::headerMode() const {
    if (!m_session) {
        return HeaderEmpty;
    }
    const int count = characterCount();
    switch (focusInputHeader(m_session->state().reviewState.reviewActive,
                             dictationDisplaySettingsOf(*m_session).hideReviewHint,
                             count >= 0 ? std::optional<int>(count) : std::nullopt)) {
    case FocusInputHeader::characterCount:
        return HeaderCharacterCount;
    case FocusInputHeader::reviewCountdown:
        return HeaderReviewCountdown;
    case FocusInputHeader::empty:
        break;
    }
    return HeaderEmpty;
}

QString FocusViewModel::reviewActionKey() const {
    if (!m_session) {
        return {};
    }
    const DictationReviewState& review = m_session->state().reviewState;
    return reviewCountdownActionKey(review.reviewedAnswerCorrect, review.playWrongLoopEnabled);
}

int FocusViewModel::reviewSecondsLeft() const {
    return m_session ? m_session->state().reviewState.reviewSecondsLeft : 0;
}

bool FocusViewModel::answerUnderReview() const {
    return m_session && m_session->state().reviewState.reviewActive;
}

bool FocusViewModel::panelOpen() const {
    return m_session && m_session->state().audioState->voicePanelOpen;
}

bool FocusViewModel::promptVisible() const {
    // A compact card with nothing to show takes no space.
    return !m_promptCompact || m_prompt.hasPromptTextContent();
}

QStringList FocusViewModel::promptImages() const {
    const auto view = viewState();
    if (!view || !m_prompt.showImage) {
        return {};
    }
    return resolveDictationImageSources(m_prompt.wordData, &resolveDictationImageSourceText,
                                        &parseDelimitedImageSources);
}

QString FocusViewModel::exampleKey() const {
    return m_prompt.wordData ? focusWordFavoriteKey(*m_prompt.wordData) : QString();
}

void FocusViewModel::refresh() {
    // Fires even when the prompt stays the same, since live values such as the answer or the
    // header may have changed. Directly connected handlers still see the previous prompt record.
    Q_EMIT changed();
    rebuildPrompt();
}

void FocusViewModel::rebuildPrompt() {
    const auto view = viewState();
    if (!view) {
        // The last prompt stays in place when the session goes away.
        return;
    }
    FocusFeedbackColours colours;
    colours.darkTheme = m_darkTheme;
    colours.themeSuccess = m_themeSuccess;
    colours.themeDanger = m_themeDanger;
    const FocusPromptViewState record = FocusPromptViewState::fromState(*view, answerText(), colours);
    const bool isFavourite =
        record.wordData && m_favourites.contains(focusWordFavoriteKey(*record.wordData));
    const bool compactNow = view->isCompact();
    // m_promptBuilt forces the first build, as a fresh record could equal the default one. After
    // that a keystroke that alters none of these values stops here and sends no promptChanged().
    if (m_promptBuilt && record == m_prompt && compactNow == m_promptCompact &&
        m_keyboardVisible == m_promptKeyboard && isFavourite == m_favourite) {
        return;
    }
    // These fields are stored before chooseExample(), which reads the prompt and its compact flag.
    m_promptBuilt = true;
    m_prompt = record;
    m_promptCompact = compactNow;
    m_promptKeyboard = m_keyboardVisible;
    m_favourite = isFavourite;
    chooseExample();
    if (record.wordData && showExampleSentenceOf(*m_session)) {
        // After this frame, while the slot is still shown.
        QPointer<FocusViewModel> self(this);
        // Copied by value because `record` is gone when the queued call runs.
        const WordData word = *record.wordData;
        QMetaObject::invokeMethod(
            this,
            [self, word] {
                ExampleSentenceController* examples =
                    self ? DictationStudyAidsFactory::examplesOf(self->m_session.data()) : nullptr;
                // The model or its prompt word may be gone by then. The preload is for the
                // captured word, even if the prompt has moved to another.
                if (examples && self->m_prompt.wordData) {
                    examples->preloadNextExampleFor(word);
                }
            },
            Qt::QueuedConnection);
    }
    ++m_promptRevision;
    Q_EMIT promptChanged();
}

void FocusViewModel::answerEdited(const QString& text) {
    if (!m_session) {
        return;
    }
    PracticeDataSyncCoordinator::reportUserInteraction();
    // The edit is written first, so that a superseded value taken back is written back to the
    // field as well.
    DictationInputState& input = *m_session->state().inputState;
    input.answerController->setValue(text, static_cast<int>(text.size()));
    // True means the text was absorbed as stale, so it must not become the shared value below.
    if (input.absorbStaleSharedInput(text)) {
        return;
    }
    input.sharedInputValue = text;
}

void FocusViewModel::setFieldFocused(bool focused) {
    if (!m_session) {
        return;
    }
    // fieldFocusedChanged() is not emitted here; it follows from the node's focusChanged signal.
    DictationFocusNode* node = m_session->state().inputState->answerFocusNode;
    if (focused) {
        node->requestFocus();
    } else {
        node->unfocus();
    }
}

void FocusViewModel::submit() {
    if (m_session) {
        m_session->input().handleSubmit();
    }
}

void FocusViewModel::fieldTapped() {
    if (m_session) {
        m_session->playback().togglePracticeAudio();
    }
}

void FocusViewModel::focusInteraction() {
    if (m_session) {
        m_session->voiceInput().closeVoiceInputPanelForKeyboard();
    }
}

void FocusViewModel::finishReview() {
    if (m_session) {
        m_session->review().finishReviewByTimer();
    }
}

// Only the sign counts: negative goes back, positive goes on and zero does nothing.
void FocusViewModel::swipe(int direction) {
    if (!m_session) {
        return;
    }
    if (direction < 0) {
        m_session->navigation().previousWord();
    } else if (direction > 0) {
        m_session->navigation().nextWord(true, false);
    }
}

void FocusViewModel::promptPressed() {
    // Taken at press time because the press itself may take the focus away, and by the tap the
    // keyboard could already look closed. Focus counts too, for a field typed into without an
    // on-screen keyboard.
    m_keyboardAtPointerDown = m_keyboardVisible || fieldFocused();
}

// A tap with no recorded press is ignored: the optional is then empty, which differs from a press
// made with the keyboard down (false).
void FocusViewModel::promptTapped() {
    const std::optional<bool> wasUp = m_keyboardAtPointerDown;
    // Cleared before the checks, so a press serves one tap at most, even when the tap is refused.
    m_keyboardAtPointerDown.reset();
    // A press while typing only takes the focus from the answer; the next one opens settings.
    if (!m_prompt.hasWordValue || !wasUp || *wasUp || m_keyboardVisible || fieldFocused()) {
        return;
    }
    if (m_session) {
        m_session->dependencies().openSettingsTab(2);
    }
}

void FocusViewModel::promptTapCancelled() {
    m_keyboardAtPointerDown.reset();
}

// Offers the word for the personal vocabulary and marks it only once the callback reports it
// added. Nothing is removed, so a second tap makes the same offer again.
void FocusViewModel::toggleFavourite() {
    if (!m_prompt.wordData) {
        return;
    }
    const WordData word = *m_prompt.wordData;
    QPointer<FocusViewModel> self(this);
    // The word is captured by value, so the mark goes to the word offered even if the prompt has
    // moved on; `self` covers a model destroyed before the answer.
    offerDictationWordToPersonalVocabulary(word, [self, word](bool added) {
        if (!self || !added) {
            return;
        }
        self->m_favourites.insert(focusWordFavoriteKey(word));
        // A newly added key changes the favourite flag when that word is still shown, which lets
        // the rebuild through.
        self->rebuildPrompt();
    });
}

void FocusViewModel::defaultImageTapped() {
    if (m_session) {
        m_session->dependencies().tapDefaultImage();
    }
}

}  // namespace corvanta
