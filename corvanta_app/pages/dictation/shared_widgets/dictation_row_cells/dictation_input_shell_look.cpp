/*
 * Derives the input shell's fill and shadow from its flags on each call. Read-only overrides
 * emphasis for the fill's opacity, but the shadow values don't test it here; blur stays nonzero
 * even when shadow opacity is 0.
 */
#include "dictation_input_shell_look.h"

namespace corvanta {

DictationInputShellLook::Fill DictationInputShellLook::fill() const {
    if (m_readOnly) {
        return Fill::MutedSurface;
    }
    return m_dark ? Fill::Surface : Fill::White;
}

qreal DictationInputShellLook::fillOpacity() const {
    if (m_readOnly) {
        return m_dark ? 0.5 : 0.4;
    }
    if (m_emphasised) {
        return m_dark ? 0.85 : 0.78;
    }
    return m_dark ? 0.6 : 0.48;
}

qreal DictationInputShellLook::shadowOpacity() const {
    if (!shadowVisible()) {
        return 0;
    }
    return m_emphasised ? 0.12 : 0.035;
}

qreal DictationInputShellLook::shadowBlur() const {
    return m_emphasised ? 10 : 6;
}

}  // namespace corvanta
