/*
 * Connects the article input controller to QML: it owns the state, the config and the controller,
 * and serves as the controller's host for focus, scrolling and deferred steps. Config arrives
 * through property setters or, while a session is followed, through a coalesced refresh; both end
 * in pushConfig, which hands it to the controller. Field events go through tokenChanged, keyEvent
 * and tokenFocusChanged into the controller, followed by bump. There the state's redraw counters
 * are compared with those last announced, so that only tokens that differ are told to redraw.
 */
#include "tokenized_dictation_input_model.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "services/auth/practice_data_sync_interface.h"
#include "services/utils/text_semantics.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace corvanta {

TokenizedDictationInputModel::TokenizedDictationInputModel(QObject* parent) : QObject(parent) {
    // The host is a private base, so the conversion has to be made inside this class; make_unique
    // could not convert *this by itself.
    ArticleInputHost& host = *this;
    m_controller = std::make_unique<ArticleInputController>(m_state, host, m_config);
    m_controller->initialize();
}

TokenizedDictationInputModel::~TokenizedDictationInputModel() {
    // Members are destroyed after this body, so the controller is disposed while the state and
    // config are still alive.
    m_controller->dispose();
}

void TokenizedDictationInputModel::setSession(std::shared_ptr<ArticleInputSession> session) {
    // Null is replaced by a default session, so the calls made through m_config.session have an
    // object to land on after this.
    m_config.session = session ? std::move(session) : std::make_shared<ArticleInputSession>();
    pushConfig();
}

QObject* TokenizedDictationInputModel::sessionObject() const {
    return m_session.data();
}

void TokenizedDictationInputModel::setSessionObject(QObject* session) {
    // An object of another type casts to null, which ends the following just as a null session
    // does.
    followSession(qobject_cast<DictationSessionController*>(session));
}

void TokenizedDictationInputModel::followSession(DictationSessionController* session) {
    if (m_session == session) {
        return;
    }
    // The old session's connections go first; otherwise its changes would keep scheduling
    // refreshes after the model has moved to another session.
    for (const QMetaObject::Connection& connection : std::as_const(m_sessionConnections)) {
        disconnect(connection);
    }
    m_sessionConnections.clear();
    m_session = session;
    if (session && !session->isDisposed()) {
        const DictationState& state = session->state();
        const auto refresh = [this] { scheduleSessionRefresh(); };
        m_sessionConnections
            << connect(&state, &DictationState::currentWordRevisionChanged, this, refresh)
            << connect(&state, &DictationState::settingsRevisionChanged, this, refresh)
            << connect(&state, &DictationState::reviewChanged, this, refresh)
            << connect(state.audioState, &DictationAudioState::voiceUiRevisionChanged, this,
                       refresh)
            << connect(session, &QObject::destroyed, this, refresh);
        if (state.inputState->answerController) {
            m_sessionConnections << connect(state.inputState->answerController,
                                            &DictationAnswerField::changed, this, refresh);
        }
    }
    emit sessionChanged();
    // With a null session this returns at once, so the last config stays in force until a setter
    // or another session replaces it.
    refreshFromSession();
}

void TokenizedDictationInputModel::scheduleSessionRefresh() {
    // exchange returns the previous flag: the first change of a turn sets it and queues one
    // refresh, and further changes return here until that refresh runs.
    if (std::exchange(m_refreshScheduled, true)) {
        return;
    }
    // A dependency change reaches the input on the next turn, as a rebuild would: the echo of
    // an answer the input has just published then finds its applying flag still set.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that a change raised while it runs can queue another
            // one instead of being lost.
            m_refreshScheduled = false;
            refreshFromSession();
        },
        Qt::QueuedConnection);
}

ArticleInputPlace TokenizedDictationInputModel::place() {
    ArticleInputPlace place = m_place;
    // The callbacks outlive this call, so they hold a QPointer, which turns null when the session
    // is destroyed and makes a late call do nothing.
    const QPointer<DictationSessionController> session = m_session;
    // The page's settings panel on its display tab.
    place.openDisplaySettings = [session] {
        if (session) {
            session->dependencies().openSettingsTab(2);
        }
    };
    // A starred token goes to the favourite dialog as a word of its own, its id kept.
    place.favoriteWord = [](const WordData& word) {
        WordData offered;
        offered.word = word.word;
        offered.id = word.id;
        offerDictationWordToPersonalVocabulary(std::move(offered), {});
    };
    place.closeVoiceInputForKeyboard = [session] {
        if (session && !session->isDisposed()) {
            session->voiceInput().closeVoiceInputPanelForKeyboard();
        }
    };
    return place;
}

void TokenizedDictationInputModel::refreshFromSession() {
    if (!m_session) {
        return;
    }
    setConfig(articleInputConfigFor(m_session, place()));
}

void TokenizedDictationInputModel::setCompactLayout(bool compact) {
    if (m_place.compactLayout != compact) {
        m_place.compactLayout = compact;
        refreshFromSession();
        // Needed even though the refresh may announce it too: without a session the refresh does
        // nothing, and the changed property would go unannounced.
        emit configChanged();
    }
}

void TokenizedDictationInputModel::setMobileAudioPanelOpen(bool open) {
    if (m_place.mobileAudioPanelOpen != open) {
        m_place.mobileAudioPanelOpen = open;
        refreshFromSession();
        emit configChanged();
    }
}

QString TokenizedDictationInputModel::translationText() const {
    return jsTrim(m_config.translation);
}

void TokenizedDictationInputModel::favoriteToken(int index) {
    if (m_controller->isValidIndex(index) && isFocused(index) && shouldShowAnswer(index)) {
        m_config.session->onFavoriteToken(m_state.tokens.at(index));
    }
}

void TokenizedDictationInputModel::openDisplaySettings() {
    m_config.session->onDisplaySettings();
}

void TokenizedDictationInputModel::inputFocused() {
    m_config.session->onInputFocus();
}

QString TokenizedDictationInputModel::imageSourceForToken(int index) const {
    if (!m_config.showImage || !m_controller->isValidIndex(index) ||
        m_state.tokens.at(index).isPunctuation) {
        return {};
    }
    // Only word tokens are counted, while the index counts all of them: four tokens, two of them
    // punctuation, give 2 words with indexes still running from 0 to 3.
    int words = 0;
    for (const LongSentenceToken& token : m_state.tokens) {
        words += token.isPunctuation ? 0 : 1;
    }
    return m_config.imageSourceForToken(index, words).value_or(QString());
}

void TokenizedDictationInputModel::setConfig(ArticleInputConfig config) {
    // The check compares the new config with the current one, so it must run before the move below
    // overwrites m_config.
    if (shouldCloseImagePopup(config)) {
        closeImagePopup();
    }
    m_config = std::move(config);
    pushConfig();
}

bool TokenizedDictationInputModel::shouldCloseImagePopup(const ArticleInputConfig& next) const {
    if (next.sentence != m_config.sentence || next.showImage != m_config.showImage) {
        return true;
    }
    if (!m_state.focusedIndex || !m_controller->isValidIndex(*m_state.focusedIndex)) {
        return false;
    }
    int words = 0;
    for (const LongSentenceToken& token : m_state.tokens) {
        words += token.isPunctuation ? 0 : 1;
    }
    const int index = *m_state.focusedIndex;
    // Both configs are asked about the same token, since the tokens are not updated until
    // pushConfig. An unchanged image leaves the popup open through an ordinary refresh.
    return next.imageSourceForToken(index, words) != m_config.imageSourceForToken(index, words);
}

void TokenizedDictationInputModel::onFocusChanged() {
    bump();
    // Closing raises the generation that the new opening then captures. In the reverse order, the
    // close would cancel the opening just scheduled.
    closeImagePopup();
    scheduleImagePopupOpen();
}

void TokenizedDictationInputModel::closeImagePopup() {
    // An opening still waiting in afterFrame holds the older number and drops itself, so no late
    // popup can follow this close.
    ++m_imagePopupGeneration;
    emit imagePopupCloseRequested();
}

void TokenizedDictationInputModel::scheduleImagePopupOpen() {
    const std::optional<int> focused = m_state.focusedIndex;
    if (!m_config.showImage || !focused || !m_controller->isValidIndex(*focused) ||
        !m_state.controllers.at(*focused)->hasFocus) {
        return;
    }
    const QString source = imageSourceForToken(*focused);
    if (source.isEmpty()) {
        return;
    }
    const int generation = m_imagePopupGeneration;
    afterFrame([this, generation, focused, source] {
        // Focus, tokens and config can change during the wait, so each condition that allowed the
        // opening is tested again, along with the generation and the image source.
        if (generation != m_imagePopupGeneration || !m_config.showImage ||
            m_state.focusedIndex != focused || !m_controller->isValidIndex(*focused) ||
            !m_state.controllers.at(*focused)->hasFocus ||
            imageSourceForToken(*focused) != source) {
            return;
        }
        emit imagePopupOpenRequested(*focused, source);
    });
}

qreal TokenizedDictationInputModel::singleLineScrollOffset(int index, qreal offset, qreal tokenX,
                                                           qreal tokenWidth, qreal viewportWidth,
                                                           qreal maxOffset) const {
    // tokenX is relative to the visible area, so adding the offset gives the position in the row.
    // With offset 100, tokenX 300, width 80 and viewport 400, the centred target is 100 + 300 + 40
    // - 200 = 240; the left-edge target would be 400 and the right-edge one 80.
    qreal target = offset + tokenX + tokenWidth / 2 - viewportWidth / 2;
    if (index == m_controller->findEditableTokenIndex(0, 1)) {
        target = offset + tokenX;
    } else if (index ==
               m_controller->findEditableTokenIndex(static_cast<int>(m_state.tokens.size()) - 1,
                                                    -1)) {
        target = offset + tokenX + tokenWidth - viewportWidth;
    }
    // The inner max keeps the upper bound from falling below 0 when maxOffset is negative, because
    // std::clamp requires ordered bounds.
    return std::clamp<qreal>(target, 0, std::max<qreal>(0, maxOffset));
}

void TokenizedDictationInputModel::pushConfig() {
    // Read before updateConfig: a different number afterwards is the sign that the tokens were
    // built anew.
    const int generation = m_controller->sentenceGeneration();
    m_controller->updateConfig(m_config);
    if (generation != m_controller->sentenceGeneration()) {
        // New tokens in the same boxes: every box reads its token again and redraws, whatever
        // its redraw counter says (the counters start over with the tokens).
        m_announcedRevisions.clear();
        layOutLines();
        emit rebuilt();
    }
    emit configChanged();
    bump();
}

void TokenizedDictationInputModel::bump() {
    // Lists of different length belong to different token sets, so every token counts as changed,
    // which also keeps at(index) within range. With equal lengths, going from 1, 1, 2 to 1, 2, 2
    // redraws just token 1.
    const bool sameTokens = m_announcedRevisions.size() == m_state.tokenRevisions.size();
    const QList<int> revisions = m_state.tokenRevisions;
    // The new counters are stored before any signal goes out, so a slot that leads to another bump
    // compares against them and does not repeat these redraws.
    const QList<int> announced = std::exchange(m_announcedRevisions, revisions);
    for (int index = 0; index < revisions.size(); ++index) {
        if (!sameTokens || announced.at(index) != revisions.at(index)) {
            // Typing redraws only the token typed into.
            if (index < m_notifiers.size()) {
                emit m_notifiers.at(index)->redraw();
            }
        }
    }
    ++m_revision;
    emit revisionChanged();
    announceDerived();
}

void TokenizedDictationInputModel::announceDerived() {
    if (const int line = focusedLine(); line != m_announcedFocusedLine) {
        // Remembered before the signal, so a nested call from a slot does not announce the same
        // line twice.
        m_announcedFocusedLine = line;
        emit focusedLineChanged();
    }
    if (const bool shown = translationShown(); shown != m_announcedTranslationShown) {
        m_announcedTranslationShown = shown;
        emit translationShownChanged();
    }
}

void TokenizedDictationInputModel::setSentence(const QString& sentence) {
    if (m_config.sentence != sentence) {
        m_config.sentence = sentence;
        pushConfig();
    }
}

void TokenizedDictationInputModel::setValue(const QString& value) {
    if (m_config.value != value) {
        m_config.value = value;
        pushConfig();
    }
}

void TokenizedDictationInputModel::setShowOriginal(bool show) {
    if (m_config.showOriginal != show) {
        m_config.showOriginal = show;
        pushConfig();
    }
}

void TokenizedDictationInputModel::setShowFirstLetterHint(bool show) {
    if (m_config.showFirstLetterHint != show) {
        m_config.showFirstLetterHint = show;
        pushConfig();
    }
}

void TokenizedDictationInputModel::setAutoAdvanceOnCorrect(bool on) {
    if (m_config.autoAdvanceOnCorrect != on) {
        m_config.autoAdvanceOnCorrect = on;
        pushConfig();
    }
}

bool TokenizedDictationInputModel::translationShown() const {
    return m_controller->shouldShowTranslation();
}

QString TokenizedDictationInputModel::tokenText(int index) const {
    return m_controller->isValidIndex(index) ? m_state.tokens.at(index).text : QString();
}

bool TokenizedDictationInputModel::isPunctuation(int index) const {
    return m_controller->isValidIndex(index) && m_state.tokens.at(index).isPunctuation;
}

QString TokenizedDictationInputModel::fieldText(int index) const {
    return m_controller->isValidIndex(index) ? m_state.controllers.at(index)->text : QString();
}

QString TokenizedDictationInputModel::tokenClass(int index) const {
    return m_controller->isValidIndex(index) ? m_state.tokenValues.at(index).tokenClass
                                             : QString();
}

bool TokenizedDictationInputModel::shouldShowAnswer(int index) const {
    return m_controller->shouldShowAnswer(index);
}

bool TokenizedDictationInputModel::isFocused(int index) const {
    // Either sign is enough, the state's focused index or the field's own flag, so two tokens can
    // both report focus while the signs disagree.
    return m_state.focusedIndex == index ||
           (m_controller->isValidIndex(index) && m_state.controllers.at(index)->hasFocus);
}

qreal TokenizedDictationInputModel::tokenWidth(int index, qreal scale) const {
    // At scale 1, five letters give 5 x 19 x 0.68 + 34 = 98.6; two letters give 59.84, raised to
    // 72, and twenty give 292.4, cut to 240.
    const qreal width = tokenText(index).size() * 19 * scale * 0.68 + 34 * scale;
    return std::clamp(width, 72 * scale, 240 * scale);
}

QString TokenizedDictationInputModel::firstLetterHint(int index) const {
    const QString text = tokenText(index);
    if (text.isEmpty()) {
        return {};
    }
    // Cutting at a grapheme boundary keeps a letter together with its combining accent, or a
    // surrogate pair whole. "word" becomes "w...", while "I" has nothing left to hide and stays
    // "I".
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype first = finder.toNextBoundary();
    const QString head = text.left(first);
    return first < text.size() ? head + QStringLiteral("...") : head;
}

void TokenizedDictationInputModel::tokenChanged(int index, const QString& text,
                                                int preeditLength) {
    if (!m_controller->isValidIndex(index)) {
        return;
    }
    // Typing here holds the automatic sync back, as in the word and list inputs.
    PracticeDataSyncCoordinator::reportUserInteraction();
    ArticleTokenField& field = *m_state.controllers.at(index);
    field.text = text;
    // Qt keeps the preedit outside the text; it sits at the end, where the caret is kept.
    const int end = static_cast<int>(text.size());
    // The text "cat" with a preedit of 2 gives the range 3 to 5; an empty preedit resets the range
    // to its default.
    field.composing = preeditLength > 0 ? DictationComposingRange{end, end + preeditLength}
                                        : DictationComposingRange{};
    m_controller->onTokenChanged(index, text);
    // The field was typed into; its box redraws even when the controller ignored the change.
    m_state.notifyToken(index);
    bump();
}

bool TokenizedDictationInputModel::keyEvent(int index, int key, int modifiers, bool repeat,
                                            bool release) {
    ArticleKeyInput input;
    input.key = key;
    // Release is tested first, so the key-up events Qt sends during auto-repeat count as Up and
    // not as Repeat.
    input.phase = release  ? ArticleKeyPhase::Up
                  : repeat ? ArticleKeyPhase::Repeat
                           : ArticleKeyPhase::Down;
    input.controlOrMeta = modifiers & (Qt::ControlModifier | Qt::MetaModifier);
    input.alt = modifiers & Qt::AltModifier;
    input.shift = modifiers & Qt::ShiftModifier;
    const bool consumed = m_controller->handleKeyEvent(input, index);
    bump();
    return consumed;
}

void TokenizedDictationInputModel::tokenFocusChanged(int index, bool hasFocus) {
    m_controller->handleTokenFocusChanged(index, hasFocus);
    bump();
}

bool TokenizedDictationInputModel::pointerDown(int index) {
    return m_controller->focusTokenFromPointerDown(index);
}

void TokenizedDictationInputModel::tap(int index) {
    m_controller->handleTokenTap(index);
}

void TokenizedDictationInputModel::submit() {
    m_controller->submit();
    bump();
}

void TokenizedDictationInputModel::toggleOriginal(int index) {
    m_controller->toggleTokenOriginal(index);
    bump();
}

void TokenizedDictationInputModel::unfocusAll() {
    m_controller->unfocusAllTokenInputs();
}

void TokenizedDictationInputModel::requestRebuild() {
    m_state.notifyAllTokens();
    bump();
}

void TokenizedDictationInputModel::setLayoutWidth(qreal width) {
    // Differences within qFuzzyCompare's relative tolerance are ignored, so rounding noise in the
    // width does not lay the lines out again.
    if (!qFuzzyCompare(m_layoutWidth, width)) {
        m_layoutWidth = width;
        layOutLines();
    }
}

void TokenizedDictationInputModel::setUiScale(qreal scale) {
    if (!qFuzzyCompare(m_uiScale, scale)) {
        m_uiScale = scale;
        layOutLines();
    }
}

qreal TokenizedDictationInputModel::tokenBoxWidth(int index, qreal scale) const {
    if (!isPunctuation(index)) {
        return tokenWidth(index, scale);
    }
    QFont font;
    // Pixel sizes are whole numbers, so the measured width grows in steps with the scale: at 1.5,
    // 28.5 is rounded to 29.
    font.setPixelSize(qRound(19 * scale));
    font.setWeight(QFont::Bold);
    return QFontMetricsF(font).horizontalAdvance(tokenText(index));
}

void TokenizedDictationInputModel::layOutLines() {
    // Greedy left-to-right lines with 10s between tokens, as a Flow would break them.
    QList<QList<int>> lines;
    QList<int> lineOfToken;
    const qreal spacing = 10 * m_uiScale;
    qreal used = 0;
    for (int index = 0; index < tokenCount(); ++index) {
        const qreal width = tokenBoxWidth(index, m_uiScale);
        // With spacing 10 and a layout width of 300, three tokens of 100 use 100, then 210; the
        // third would need 320 and opens a new line. The first token of a line is placed without a
        // width test, so one wider than the layout still gets its line.
        if (lines.isEmpty() || (!lines.back().isEmpty() && used + spacing + width > m_layoutWidth)) {
            lines.append(QList<int>());
            used = 0;
        } else if (!lines.back().isEmpty()) {
            used += spacing;
        }
        lines.back().append(index);
        used += width;
        lineOfToken.append(static_cast<int>(lines.size()) - 1);
    }
    // The token-to-line map follows from the lines, so equal lines mean it is still current.
    // Otherwise both are replaced before the signal, and the focused line is checked again because
    // its number may have moved.
    if (lines != m_lines) {
        m_lines = lines;
        m_lineOfToken = lineOfToken;
        emit linesChanged();
        announceDerived();
    }
}

QList<int> TokenizedDictationInputModel::lineTokens(int line) const {
    return line >= 0 && line < m_lines.size() ? m_lines.at(line) : QList<int>();
}

int TokenizedDictationInputModel::lineOfToken(int index) const {
    return index >= 0 && index < m_lineOfToken.size() ? m_lineOfToken.at(index) : -1;
}

int TokenizedDictationInputModel::focusedLine() const {
    // No focused token, or an index that has not been laid out, gives -1.
    return m_state.focusedIndex ? lineOfToken(*m_state.focusedIndex) : -1;
}

void TokenizedDictationInputModel::requestFocus(int index, bool showKeyboard) {
    // The request goes out twice: model-wide with the index, and through the token's own notifier
    // if one has been created.
    emit focusRequested(index, showKeyboard);
    if (index >= 0 && index < m_notifiers.size()) {
        emit m_notifiers.at(index)->focusRequested();
    }
}

void TokenizedDictationInputModel::releaseFocus(int index) {
    emit focusReleased(index);
    if (index >= 0 && index < m_notifiers.size()) {
        emit m_notifiers.at(index)->focusReleased();
    }
}

ArticleTokenNotifier* TokenizedDictationInputModel::tokenNotifier(int index) {
    if (index < 0) {
        return nullptr;
    }
    while (m_notifiers.size() <= index) {
        // Gaps are filled as well: asking for index 4 on an empty list creates notifiers 0 to 4.
        // The model as parent deletes them and keeps the QML engine from taking ownership of the
        // returned object.
        m_notifiers.append(new ArticleTokenNotifier(this));
    }
    return m_notifiers.at(index);
}

bool TokenizedDictationInputModel::controlOrMetaHeld() const {
    // Asks the platform for the keys held right now, while keyboardModifiers() would give the
    // state as of the last event received.
    return QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

void TokenizedDictationInputModel::afterFrame(std::function<void()> step) {
    // With the model as context object, a step still waiting when the model is destroyed is
    // dropped, so its captured this is not used afterwards.
    QTimer::singleShot(0, this, std::move(step));
}

void TokenizedDictationInputModel::afterEvent(std::function<void()> step) {
    // Always queued, even on the model's own thread, so the step runs after the current event
    // handler has returned.
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

}  // namespace corvanta
