/*
 * Appends as many dots as the counter holds to the translated text; tick() wraps 3 to 0, as (3 +
 * 1) % 4 is 0.
 */
#include "dictation_recognition_progress.h"

#include "l10n/uii18n.h"

namespace corvanta {

QString DictationRecognitionProgressState::text() const {
    return UiI18n::tr(QStringLiteral("common.browser.voice.recognitionInProgress")) +
           QString(m_dotCount, u'.');
}

void DictationRecognitionProgressState::tick() {
    m_dotCount = (m_dotCount + 1) % 4;
    Q_EMIT textChanged();
}

}  // namespace corvanta
