/*
 * Gives QML a narrow view of a session's voice input, reading the session's state on each call
 * instead of caching it. Revisions of the audio state are relayed as changed(), on which bindings
 * read again. Apart from session(), the getters and calls go through live(), so without a usable
 * session they report false or do nothing.
 */
#include "pages/dictation/voice/view/dictation_voice_input_host.h"

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"

namespace corvanta {

DictationVoiceInputHost::DictationVoiceInputHost(QObject* parent) : QObject(parent) {}

QObject* DictationVoiceInputHost::session() const {
    return m_session.data();
}

void DictationVoiceInputHost::setSession(QObject* session) {
    auto* next = qobject_cast<DictationSessionController*>(session);
    if (next == m_session) {
        return;
    }
    // Dropped by its handle, so that revisions of the former session no longer reach this host.
    disconnect(m_revision);
    m_session = next;
    if (live()) {
        m_revision = connect(m_session->state().audioState,
                             &DictationAudioState::voiceUiRevisionChanged, this,
                             &DictationVoiceInputHost::changed);
    }
    Q_EMIT changed();
}

bool DictationVoiceInputHost::live() const {
    // The QPointer covers a destroyed session, isDisposed() one that still exists but has been
    // shut down.
    return m_session && !m_session->isDisposed();
}

bool DictationVoiceInputHost::voiceInputOn() const {
    if (!live()) {
        return false;
    }
    const DictationState& state = m_session->state();
    return state.voiceInputActive || state.audioState->voicePanelOpen;
}

bool DictationVoiceInputHost::popupOpen() const {
    return live() && m_session->state().audioState->voicePopupOpen;
}

bool DictationVoiceInputHost::listMode() const {
    return live() && m_session->state().modeState->isListMode();
}

void DictationVoiceInputHost::popupChanged(bool open) {
    if (!live()) {
        return;
    }
    m_session->voiceInput().setVoiceInputPanelVisible(open);
    m_session->dependencies().list().handleVoicePopupChanged(open);
    Q_EMIT changed();
}

void DictationVoiceInputHost::closeForKeyboard() {
    if (live()) {
        m_session->voiceInput().closeVoiceInputPanelForKeyboard();
    }
}

}  // namespace corvanta
