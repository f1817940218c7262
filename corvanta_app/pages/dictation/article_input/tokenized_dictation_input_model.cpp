#include "tokenized_dictation_input_model.h"

#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace corvanta {

TokenizedDictationInputModel::TokenizedDictationInputModel(QObject* parent) : QObject(parent) {
    ArticleInputHost& host = *this;
    m_controller = std::make_unique<ArticleInputController>(m_state, host, m_config);
    m_controller->initialize();
}

TokenizedDictationInputModel::~TokenizedDictationInputModel() {
    m_controller->dispose();
}

void TokenizedDictationInputModel::setSession(std::shared_ptr<ArticleInputSession> session) {
    m_config.session = session ? std::move(session) : std::make_shared<ArticleInputSession>();
    pushConfig();
}

void TokenizedDictationInputModel::setConfig(ArticleInputConfig config) {
    m_config = std::move(config);
    pushConfig();
}

void TokenizedDictationInputModel::pushConfig() {
    const int before = tokenCount();
    const QString sentence = m_state.sentence;
    m_controller->updateConfig(m_config);
    if (before != tokenCount() || sentence != m_state.sentence) {
        emit rebuilt();
    }
    emit configChanged();
    bump();
}

void TokenizedDictationInputModel::bump() {
    const bool sameTokens = m_announcedRevisions.size() == m_state.tokenRevisions.size();
    const QList<int> revisions = m_state.tokenRevisions;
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
    return m_state.focusedIndex == index;
}

qreal TokenizedDictationInputModel::tokenWidth(int index, qreal scale) const {
    const qreal width = tokenText(index).size() * 19 * scale * 0.68 + 34 * scale;
    return std::clamp(width, 72 * scale, 240 * scale);
}

QString TokenizedDictationInputModel::firstLetterHint(int index) const {
    const QString text = tokenText(index);
    if (text.isEmpty()) {
        return {};
    }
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
    ArticleTokenField& field = *m_state.controllers.at(index);
    field.text = text;
    // Qt keeps the preedit outside the text; it sits at the end, where the caret is kept.
    const int end = static_cast<int>(text.size());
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

void TokenizedDictationInputModel::requestFocus(int index, bool showKeyboard) {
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
        m_notifiers.append(new ArticleTokenNotifier(this));
    }
    return m_notifiers.at(index);
}

bool TokenizedDictationInputModel::controlOrMetaHeld() const {
    return QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::MetaModifier);
}

void TokenizedDictationInputModel::afterFrame(std::function<void()> step) {
    QTimer::singleShot(0, this, std::move(step));
}

void TokenizedDictationInputModel::afterEvent(std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

}  // namespace corvanta
