/*
 * Gives the dictation page's QML views their texts, flags and layout names, worked out from the
 * current session on each read, and passes their actions on to the session's controllers.
 * setSession binds the scope to a session: it replaces the old signal connections, forwards the
 * new state's signals as the scope's own and hands the session the page's actions and layout
 * readers. The getters keep no cached results, so views rely on the scope's change signals to know
 * when to read again. Without a session, state getters fall back to defaults and actions that need
 * one do nothing.
 */
#include "dictation_page_scope.h"
#include "dictation_page_images.h"
#include "pages/dictation/settings/view/dictation_settings_panel_layout.h"

#include <QKeyEvent>

#include "l10n/uii18n.h"
#include "pages/dictation/article_input/article_input_session_binding.h"
#include "pages/dictation/controls/dictation_playback_controls_rules.h"
#include "pages/dictation/main_controller/dictation_practice_duration_controller.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/playback/dictation_background_music_controller.h"
#include "pages/dictation/playback/dictation_playback_part.h"
#include "pages/dictation/progress/dictation_progress_texts.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/shortcuts/dictation_shortcuts.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "pages/dictation/top_bar/dictation_top_bar_rules.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"
#include "services/utils/detached_task.h"

namespace corvanta {

namespace {

// Exclusive upper bound in window width: edge swipe is active at 899 and off at 900.
constexpr double kEdgeSwipeWidth = 900;

// Returns a reference, so the fallback has to be static to outlive the call. It serves both a null
// session and settings of another type.
const DictationPageDisplaySettings& displayOf(const DictationSessionController* session) {
    static const DictationPageDisplaySettings defaults;
    const auto* settings =
        session ? dynamic_cast<const DictationPageSettingsController*>(&session->settings())
                : nullptr;
    return settings ? settings->display : defaults;
}

// Null without a session or when its duration controller is of another type, so callers must check
// the result.
const DictationPracticeDurationController* durationOf(const DictationSessionController* session) {
    return session ? dynamic_cast<const DictationPracticeDurationController*>(
                         &session->practiceDuration())
                   : nullptr;
}

}  // namespace

// The settings panel is made once and kept across session changes, as its CONSTANT property
// requires.
DictationPageScope::DictationPageScope(QObject* parent)
    : QObject(parent), m_settingsPanel(makeDictationSettingsPanel(this)) {}

void DictationPageScope::setSession(DictationSessionController* session) {
    // The exchange leaves the list empty for the new connections while the old ones are cut.
    // Without this, setting the same session twice would deliver its signals twice.
    for (const QMetaObject::Connection& connection : std::exchange(m_stateConnections, {})) {
        QObject::disconnect(connection);
    }
    // Has to come before the calls below, since state() and studyController() both read m_session.
    m_session = session;
    if (DictationState* current = state()) {
        // These signals all end in progressChanged, so the progress views refresh without a page
        // rebuild. They need one common signature, or the braced list would not deduce a type.
        for (auto signal :
             {&DictationState::currentWordRevisionChanged, &DictationState::settingsRevisionChanged,
              &DictationState::listSurfaceRevisionChanged,
              &DictationState::correctRatePercentChanged,
              &DictationState::isPracticeFlowPausedChanged}) {
            m_stateConnections.append(
                connect(current, signal, this, &DictationPageScope::progressChanged));
        }
        // The answer text has its own signal, so typing does not make every progress text be read
        // again.
        m_stateConnections.append(connect(current->inputState->answerController,
                                          &DictationAnswerField::changed, this,
                                          &DictationPageScope::answerTextChanged));
        if (const auto* duration = durationOf(session)) {
            m_stateConnections.append(
                connect(duration, &DictationPracticeDurationController::elapsedRevisionChanged,
                        this, &DictationPageScope::progressChanged));
        }
    }
    // setWindowWidth passes on changes alone, so a newly set session has to be told the current
    // width here.
    if (DictationStudyController* study = studyController()) {
        study->setMediaWidth(m_windowWidth);
    }
    if (m_session) {
        // The recording panel opens compact on a narrow page or beside a wide study panel.
        QPointer<DictationPageScope> self(this);
        installVoiceShowWordsBuilder(*m_session);
        m_session->dependencies().setPageActions(dictationPageActions(this));
        // The readers go through a guarded pointer: one called after the scope is gone returns
        // 1280, false or 0 instead of reaching into a destroyed object.
        m_session->dependencies().setPageLayout({
            [self] { return self ? self->m_windowWidth : 1280.0; },
            [self] { return self && self->showStudyPanel(); },
            // A width set on the scope wins; otherwise the docked study panel's own.
            [self] {
                if (!self) {
                    return 0.0;
                }
                const DictationStudyController* study = self->studyController();
                // Zero stands for "not set". With 0 here and 360 from the study controller the
                // result is 360; with 300 set here it is 300; with neither it is 0.
                return self->m_studyPanelWidth > 0 || !study ? self->m_studyPanelWidth
                                                             : study->studyPanelWidth();
            },
        });
    }
    // Emitted after all wiring is done, so views that read at once already get the new session.
    // Both are needed because the properties are split between the two signals.
    Q_EMIT pageChanged();
    Q_EMIT progressChanged();
}

// Null without a session or when its study part is of another type; the callers here test for
// that.
DictationStudyController* DictationPageScope::studyController() const {
    return m_session ? dynamic_cast<DictationStudyController*>(&m_session->study()) : nullptr;
}

QObject* DictationPageScope::studyObject() const {
    return studyController();
}

DictationSessionController* DictationPageScope::session() const {
    return m_session.data();
}

QObject* DictationPageScope::sessionObject() const {
    return m_session.data();
}

// m_session is a guarded pointer, so this also turns null once the session object has been
// destroyed, and the getters built on it then use their fallbacks.
DictationState* DictationPageScope::state() const {
    return m_session ? m_session->statePointer() : nullptr;
}

void DictationPageScope::setSoftKeyboard(DictationSoftKeyboard* keyboard) {
    // On the first call the connection is still empty and disconnecting it has no effect. Later it
    // stops the previous keyboard from reporting through this scope.
    QObject::disconnect(m_keyboardConnection);
    m_keyboard = keyboard;
    if (keyboard) {
        m_keyboardConnection = connect(keyboard, &DictationSoftKeyboard::visibleChanged, this,
                                       &DictationPageScope::keyboardVisibleChanged);
    }
    // Emitted even for a null keyboard, because the flag then reads false and a view may still
    // show the old one's value.
    Q_EMIT keyboardVisibleChanged();
}

void DictationPageScope::setRevisions(int pageRevision, int listSurfaceBuildRevision) {
    // Compared before the fields are overwritten, otherwise the difference would be lost. Going
    // from revisions 5 and 2 to 6 and 2 emits the page and progress signals but leaves the list
    // views alone.
    const bool listChanged = listSurfaceBuildRevision != m_listSurfaceBuildRevision;
    m_pageRevision = pageRevision;
    m_listSurfaceBuildRevision = listSurfaceBuildRevision;
    if (listChanged) {
        Q_EMIT listSurfaceBuildRevisionChanged();
    }
    Q_EMIT pageChanged();
    Q_EMIT progressChanged();
}

void DictationPageScope::setWindowWidth(double width) {
    // The fuzzy comparison drops rounding noise, so a resize that changes nothing does not wake
    // the views.
    if (qFuzzyCompare(width, m_windowWidth)) {
        return;
    }
    m_windowWidth = width;
    if (DictationStudyController* study = studyController()) {
        study->setMediaWidth(width);
    }
    Q_EMIT windowWidthChanged();
    // The top bar layout depends on the width but notifies through progressChanged, so the width
    // signal alone would leave it stale.
    Q_EMIT progressChanged();
}

void DictationPageScope::setStudyPanelWidth(double width) {
    // Negative widths are refused, while 0 is accepted and hands the choice back to the study
    // controller's own width in the layout reader.
    if (qFuzzyCompare(width, m_studyPanelWidth) || width < 0) {
        return;
    }
    m_studyPanelWidth = width;
    Q_EMIT windowWidthChanged();
}

void DictationPageScope::setUiScale(double scale) {
    // A scale of zero or less is ignored and the last valid one stays, since the playback sizes
    // are worked out from it. uiScale shares the window width's signal.
    if (qFuzzyCompare(scale, m_uiScale) || scale <= 0) {
        return;
    }
    m_uiScale = scale;
    Q_EMIT windowWidthChanged();
}

bool DictationPageScope::loading() const {
    const DictationState* s = state();
    // No state counts as loading, so the page does not pass for ready before a session is set.
    return !s || s->isLoading;
}

QString DictationPageScope::loadError() const {
    const DictationState* s = state();
    // An empty string stands both for "no error" and for "no state".
    return s && s->sectionState.loadError ? *s->sectionState.loadError : QString();
}

QString DictationPageScope::loadingLabel() const {
    const DictationState* s = state();
    return s ? s->sectionState.loadingLabel : QString();
}

QVariant DictationPageScope::loadingProgress() const {
    const DictationState* s = state();
    // An invalid QVariant reaches QML as undefined, which keeps "progress unknown" apart from a
    // real progress of 0.
    return s && s->sectionState.loadingProgress ? QVariant(*s->sectionState.loadingProgress)
                                                : QVariant();
}

bool DictationPageScope::listenOnly() const {
    const DictationState* s = state();
    return s && s->modeState->listenOnlyActive;
}

QString DictationPageScope::activeMode() const {
    const DictationState* s = state();
    return s ? s->modeState->activeMode : QStringLiteral("focus");
}

bool DictationPageScope::isArticle() const {
    const DictationState* s = state();
    return s && s->modeState->isArticle;
}

QString DictationPageScope::practiceSurface() const {
    // The article flag wins over the mode. Any mode other than "list" ends up as "focus",
    // including the fallback without a session.
    if (isArticle()) {
        return QStringLiteral("article");
    }
    return activeMode() == QStringLiteral("list") ? QStringLiteral("list")
                                                  : QStringLiteral("focus");
}

bool DictationPageScope::isPhone() const {
    return m_windowWidth < kDictationPhoneWidth;
}

bool DictationPageScope::edgeSwipeActive() const {
    return m_windowWidth < kEdgeSwipeWidth;
}

bool DictationPageScope::showBottomControls() const {
    // On a phone width, list mode and articles get the bottom controls, and focus mode without an
    // article does not. An article in focus mode still shows them; wider windows do not.
    return isPhone() && !(activeMode() == QStringLiteral("focus") && !isArticle());
}

bool DictationPageScope::showProgressTimer() const {
    return displayOf(m_session).showProgressTimer;
}

bool DictationPageScope::showStudyPanel() const {
    return displayOf(m_session).showStudyPanel;
}

QString DictationPageScope::progressTitle() const {
    const DictationState* s = state();
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function. progressFraction does the same.
    return s ? corvanta::progressTitle(DictationProgressTitleInputs::fromState(*s)) : QString();
}

QString DictationPageScope::sectionTitle() const {
    const DictationState* s = state();
    return s ? dictationSectionTitle(DictationProgressTitleInputs::fromState(*s)) : QString();
}

QString DictationPageScope::bookTitle() const {
    const DictationState* s = state();
    if (!s) {
        return {};
    }
    // The inputs are captured once and used for both calls, so the book title is worked out
    // against the section title of the same state.
    const auto inputs = DictationProgressTitleInputs::fromState(*s);
    return dictationBookTitle(inputs, dictationSectionTitle(inputs));
}

QString DictationPageScope::progressDescription() const {
    const DictationState* s = state();
    if (!s) {
        return {};
    }
    DictationProgressModeInputs inputs;
    inputs.wrongWordMode = s->modeState->wrongWordMode;
    inputs.isArticle = s->modeState->isArticle;
    inputs.listenOnlyActive = s->modeState->listenOnlyActive;
    inputs.activeMode = s->modeState->activeMode;
    // Long sentence input depends on the state as well as the display setting, so the setting
    // alone does not decide the description.
    inputs.longSentence = DictationStateUIExtension::isLongSentenceInput(
        *s, displayOf(m_session).longSentenceEnabled);
    return UiI18n::tr(progressDescriptionKey(inputs));
}

QString DictationPageScope::positionText() const {
    const DictationState* s = state();
    return s ? progressPositionText(s->inputTargetIndex(), static_cast<int>(s->wordList().size()))
             : progressPositionText(0, 0);
}

QString DictationPageScope::accuracyText() const {
    const DictationState* s = state();
    return progressAccuracyText(s ? s->correctRatePercent() : 0.0);
}

double DictationPageScope::progressFraction() const {
    const DictationState* s = state();
    return s ? corvanta::progressFraction(s->inputTargetIndex(),
                                          static_cast<int>(s->wordList().size()))
             : 0.0;
}

QString DictationPageScope::elapsedLabel() const {
    const auto* duration = durationOf(m_session);
    // The label stays at "00:00" when the session has no duration controller of the expected type.
    return duration ? duration->elapsedLabel() : QStringLiteral("00:00");
}

QString DictationPageScope::listeningTitle() const {
    const DictationState* s = state();
    return s ? resolveListeningTitle(DictationProgressTitleInputs::fromState(*s)) : QString();
}

bool DictationPageScope::wrongWordMode() const {
    const DictationState* s = state();
    return s && s->modeState->wrongWordMode;
}

bool DictationPageScope::practicePaused() const {
    const DictationState* s = state();
    // No state counts as paused, so a view does not show practice as running before there is a
    // session.
    return !s || s->isPracticeFlowPaused();
}

QString DictationPageScope::topBarLayout() const {
    // Without a default case a compiler can warn when a layout is added. The return after the
    // switch covers a value outside the enum.
    switch (dictationTopBarLayout(m_windowWidth, listenOnly())) {
        case DictationTopBarLayout::compact:
            return QStringLiteral("compact");
        case DictationTopBarLayout::wideMenu:
            return QStringLiteral("wideMenu");
        case DictationTopBarLayout::wideButtons:
            return QStringLiteral("wideButtons");
    }
    return QStringLiteral("compact");
}

int DictationPageScope::controlsMode() const {
    // The number goes out to QML and comes back as the mode argument of playbackActions, so both
    // casts must stay on the same enum.
    return static_cast<int>(
        resolvePlaybackControlsMode(isArticle(), activeMode(), usesTokenizedInput()));
}

bool DictationPageScope::usesTokenizedInput() const {
    return m_session && m_session->usesTokenizedInput();
}

bool DictationPageScope::showDockedInput() const {
    return m_session && m_session->showDockedInput();
}

bool DictationPageScope::voiceActive() const {
    const DictationState* s = state();
    // Any one of the three is enough: voice input still counts as active while recognition runs on
    // after recording has stopped or the panel has closed.
    return s && (s->audioState->voicePanelOpen || s->audioState->voiceRecording ||
                 s->audioState->voiceRecognizing);
}

QVariantList DictationPageScope::playbackActions(int mode, bool compact, bool hasStudyPanel,
                                                 bool hasPlaylist, bool studyPanelOpen) const {
    DictationPlaybackActionInputs inputs;
    // No range check is made, so mode has to be a value of the enum, such as the one controlsMode
    // returns.
    inputs.mode = static_cast<DictationPlaybackControlsMode>(mode);
    inputs.compact = compact;
    inputs.listenOnly = listenOnly();
    inputs.showDockedInput = showDockedInput();
    inputs.hasStudyPanel = hasStudyPanel;
    inputs.hasPlaylist = hasPlaylist;
    QVariantList entries;
    // The views get the entries in the order the builder returns them. An empty tooltip key is
    // passed on as an empty string and not sent through translation.
    for (const DictationPlaybackEntry entry : buildDictationPlaybackActions(inputs)) {
        const QString tooltip = dictationPlaybackEntryTooltipKey(entry, studyPanelOpen);
        entries.append(QVariantMap{
            {QStringLiteral("name"), dictationPlaybackEntryName(entry)},
            {QStringLiteral("key"), dictationPlaybackEntryKey(entry, compact)},
            {QStringLiteral("tooltip"), tooltip.isEmpty() ? QString() : UiI18n::tr(tooltip)},
            {QStringLiteral("isPlay"), entry == DictationPlaybackEntry::playPause},
        });
    }
    return entries;
}

QVariantMap DictationPageScope::playbackMetrics(bool compact) const {
    // The sizes follow m_uiScale, but an invokable has no change signal: a QML binding has to read
    // uiScale itself to run again when the scale changes.
    const DictationPlaybackMetrics metrics = dictationPlaybackMetrics(m_uiScale, compact);
    return {{QStringLiteral("gap"), metrics.gap},
            {QStringLiteral("playGap"), metrics.playGap},
            {QStringLiteral("playDiameter"), metrics.playDiameter},
            {QStringLiteral("playIcon"), metrics.playIcon},
            {QStringLiteral("button"), metrics.button},
            {QStringLiteral("buttonIcon"), metrics.buttonIcon}};
}

QString DictationPageScope::controlsForm(bool compact) const {
    // The form depends on width, compactness, mode and tokenized input together, so the width
    // alone does not tell which one is used.
    switch (
        resolveDictationControlsForm(m_windowWidth, compact, activeMode(), usesTokenizedInput())) {
        case DictationControlsForm::desktop:
            return QStringLiteral("desktop");
        case DictationControlsForm::mobileFocusDocked:
            return QStringLiteral("mobileFocusDocked");
        case DictationControlsForm::mobileBottomBar:
            return QStringLiteral("mobileBottomBar");
    }
    return QStringLiteral("desktop");
}

bool DictationPageScope::desktopControlsWide(double availableWidth) const {
    return dictationDesktopControlsWide(availableWidth, m_uiScale, activeMode());
}

QVariantList DictationPageScope::collapsedMenuItems() const {
    QVariantList items;
    for (const QString& value : dictationCollapsedMenuValues()) {
        // The value is the untranslated identifier that chooseMenuItem takes back; the label is
        // for display and changes with the language.
        items.append(QVariantMap{
            {QStringLiteral("value"), value},
            {QStringLiteral("label"), UiI18n::tr(dictationCollapsedMenuLabelKey(value))}});
    }
    return items;
}

bool DictationPageScope::enablesDesktopPanels(const QString& value, bool keyboardWasActive) const {
    // Works out the same choice as chooseMenuItem but returns its flag and opens nothing. Both
    // calls need the same keyboardWasActive, or the flag may belong to a different choice.
    return dictationCollapsedMenuChoice(value, keyboardWasActive, isPhone()).enableDesktopPanels;
}

void DictationPageScope::chooseMenuItem(const QString& value, bool keyboardWasActive) {
    const DictationCollapsedMenuChoice choice =
        dictationCollapsedMenuChoice(value, keyboardWasActive, isPhone());
    // A choice may carry no action, and then nothing opens.
    if (!choice.action) {
        return;
    }
    switch (*choice.action) {
        case DictationTopBarAction::wordList:
            openWordListPanel();
            break;
        case DictationTopBarAction::studyPanel:
            openStudyPanel();
            break;
        case DictationTopBarAction::displaySettings:
            // The numbers are positions in the settings panel, 2 for display and 1 for mode, so
            // they must change together with its tab order. Passing false means closing the panel
            // does not start practice.
            openSettingsTab(2, false);
            break;
        case DictationTopBarAction::modeSettings:
            openSettingsTab(1, false);
            break;
        case DictationTopBarAction::wordErrorReport:
            openWordErrorReport();
            break;
    }
}

void DictationPageScope::exit() {
    if (m_session) {
        // The exit task is started and not waited for, so this returns to the view without its
        // outcome.
        startDetached(m_session->exit());
    }
}

void DictationPageScope::togglePlayback(bool focusListInputOnPlay) {
    if (!m_session) {
        return;
    }
    DictationState& s = m_session->state();
    // Resuming an editable list: the last visible row's input takes the typing at once.
    if (s.isPracticeFlowPaused() && focusListInputOnPlay && s.modeState->isListMode() &&
        !s.modeState->listenOnlyActive && s.modeState->listWindowCount > 0) {
        // The window is a start and a count, so the last row is one less than their sum: start 5
        // and count 4 give row 8. The count check above keeps an empty window from selecting the
        // row before its start.
        const int last = s.modeState->listWindowStart + s.modeState->listWindowCount - 1;
        m_session->listMode().selectVisibleListModeInput(last);
        // Focus is asked for after the row is selected, so the typing goes to that row. The node
        // may be absent, and then just the selection moves.
        if (s.inputState->answerFocusNode) {
            s.inputState->answerFocusNode->requestFocus();
        }
    }
    // Comes last because the check above needs the paused state from before the toggle. It runs
    // whether or not a row was selected.
    m_session->playback().togglePlay();
}

void DictationPageScope::previousWord() {
    if (m_session) {
        m_session->navigation().previousWord();
    }
}

void DictationPageScope::nextWord(bool recordCurrentAttempt) {
    if (m_session) {
        m_session->navigation().nextWord(recordCurrentAttempt, true);
    }
}

void DictationPageScope::clearInput() {
    if (m_session) {
        m_session->input().clearCurrentInput();
    }
}

// A narrow window shows the panel as a sheet; the page opens it.
void DictationPageScope::openStudyPanel() {
    if (DictationStudyController* study = studyController()) {
        // The callback runs if the controller wants the sheet instead of a docked panel; -1 leaves
        // the stored tab in place.
        study->openStudyPanel([this] { Q_EMIT mobileStudyPanelRequested(-1); });
    }
}

void DictationPageScope::openWordListPanel() {
    if (DictationStudyController* study = studyController()) {
        // Works as in openStudyPanel, but asks the sheet for tab 0, the word list.
        study->openWordListPanel([this] { Q_EMIT mobileStudyPanelRequested(0); });
    }
}

void DictationPageScope::toggleVoiceInput() {
    if (m_session) {
        m_session->voiceInput().toggleVoiceInputPanel();
    }
}

QObject* DictationPageScope::wordErrorReport() const {
    // The session exposes the report as an interface; the cast gives the views a QObject, or null
    // when the report is of another type.
    return m_session ? dynamic_cast<DictationWordErrorReportApi*>(&m_session->wordErrorReport())
                     : nullptr;
}

void DictationPageScope::openWordErrorReport() {
    // A null from the getter passes through qobject_cast as null, so no session and no matching
    // report both end here quietly.
    if (auto* report = qobject_cast<DictationWordErrorReportApi*>(wordErrorReport())) {
        startDetached(report->open());
    }
}

void DictationPageScope::openSettingsTab(int tab, bool autoStartAfterDismissal) {
    // The cast is unchecked. It holds because the constructor alone sets m_settingsPanel, so the
    // factory must go on returning this type.
    static_cast<DictationSettingsPanelLayout*>(m_settingsPanel)
        ->openSettingsTab(tab, autoStartAfterDismissal);
}

bool DictationPageScope::settingsPanelShown() const {
    return static_cast<DictationSettingsPanelLayout*>(m_settingsPanel)->isOpen();
}

void DictationPageScope::openPlaybackSettings() {
    static_cast<DictationSettingsPanelLayout*>(m_settingsPanel)->openPlaybackSettings();
}

void DictationPageScope::reloadChapter() {
    if (m_session) {
        // Loading runs detached, so the chapter may not be ready when this returns; loading() and
        // loadError() tell how it stands.
        startDetached(m_session->sections().loadChapterData());
    }
}

void DictationPageScope::hideKeyboard() {
    if (m_keyboard) {
        m_keyboard->hide();
    }
}

void DictationPageScope::setAnswerText(const QString& text, int cursorPosition, bool composing) {
    // Text still being composed by an input method skips the stale check, since it is not yet a
    // finished keystroke. Dropping a stale report matters because it would otherwise overwrite the
    // text the session has just set.
    if (DictationState* s = state()) {
        // A keystroke report that arrives after the session replaced the text is dropped.
        if (!composing && s->inputState->absorbStaleSharedInput(text)) {
            Q_EMIT answerTextChanged();  // the field shows the session's text again
            return;
        }
        // A change the controller reports comes back as answerTextChanged through the connection
        // made in setSession, so nothing is emitted here.
        s->inputState->answerController->setValue(text, cursorPosition, composing);
    }
}

void DictationPageScope::submitAnswer() {
    if (m_session) {
        m_session->input().handleSubmit();
    }
}

QString DictationPageScope::answerText() const {
    const DictationState* s = state();
    return s ? s->inputState->answerController->text() : QString();
}

bool DictationPageScope::takeSectionModeSettingsRequest() {
    return m_session && m_session->takeSectionModeSettingsRequest();
}

bool DictationPageScope::takeVocabularyRangeSettingsRequest() {
    return m_session && m_session->takeVocabularyRangeSettingsRequest();
}

bool DictationPageScope::handleKey(int key, int modifiers, bool autoRepeat) {
    // Returning false leaves the key to other handlers, also when the session object still exists
    // but has been disposed.
    if (!m_session || m_session->isDisposed()) {
        return false;
    }
    // QML hands over plain numbers, so the key press is put together again here. Its text is
    // empty, which means shortcuts have to match on key, modifiers and auto-repeat.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                          autoRepeat);
    // Built on every key: the table depends on the mode at the time.
    return dispatchDictationShortcut(buildDictationShortcuts(*m_session), event);
}

QObject* DictationPageScope::backgroundMusic() const {
    if (!m_session) {
        return nullptr;
    }
    auto* music =
        DictationPlaybackPart<DictationBackgroundMusicController>::of(m_session->backgroundMusic());
    // A disposed controller is reported as null, so views do not bind to music that has already
    // ended with its session.
    return music && !music->isDisposed() ? music : nullptr;
}

}  // namespace corvanta
