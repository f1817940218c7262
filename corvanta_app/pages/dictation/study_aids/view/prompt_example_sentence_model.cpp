/*
 * Prepares the one example sentence shown with a prompt: its term, translation, short form, menu
 * and audio text. show() stores the word and text and, for a new session, reconnects the signals;
 * then rebuild() derives all other values from scratch and emits changed(). Settings and example
 * revisions lead to the same rebuild. User actions do not alter the derived fields directly but go
 * to the example controller, whose state the next rebuild reads.
 */
#include "prompt_example_sentence_model.h"

#include "example_sentence_surface.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

PromptExampleSentenceModel::PromptExampleSentenceModel(QObject* parent) : QObject(parent) {}

ExampleSentenceController* PromptExampleSentenceModel::examples() const {
    return exampleControllerOf(m_session);
}

QString PromptExampleSentenceModel::surfaceKey() const {
    // Depends on m_sentenceKey, so it names the sentence only once rebuild() has set that key;
    // before that, and with no sentence, it is just "prompt:".
    return QStringLiteral("prompt:") + m_sentenceKey;
}

void PromptExampleSentenceModel::show(DictationSessionController* session,
                                      const std::optional<WordData>& word, const QString& text,
                                      bool wide) {
    // Connections are renewed only when the session changes, while the rebuild below runs on every
    // call.
    if (session != m_session) {
        m_session = session;
        watch();
    }
    // An empty text counts as no word, which makes rebuild() stop at the cleared state.
    m_word = text.isEmpty() ? std::nullopt : word;
    m_text = text;
    m_wide = wide;
    rebuild();
}

void PromptExampleSentenceModel::watch() {
    // The old connections go first, even when the new session is null, so that a session no longer
    // shown cannot cause rebuilds.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        disconnect(connection);
    }
    m_connections.clear();
    if (!m_session) {
        return;
    }
    m_connections << connect(m_session->statePointer(), &DictationState::settingsRevisionChanged,
                             this, &PromptExampleSentenceModel::rebuild);
    if (ExampleSentenceController* controller = examples()) {
        m_connections << connect(controller, &ExampleSentenceController::revisionChanged, this,
                                 &PromptExampleSentenceModel::rebuild);
    }
}

void PromptExampleSentenceModel::rebuild() {
    // Everything derived is cleared up front, so a word without a translation or an open player
    // cannot show values left from the one before.
    m_sentence.reset();
    m_collapsedText.clear();
    m_term.clear();
    m_expanded = false;
    m_sentenceKey.clear();
    m_translation.clear();
    m_audioText.clear();
    m_menuItems.clear();
    const DictationPageSettingsController* settings = examplePageSettingsOf(m_session);
    m_showTerm = settings && settings->display.showSentenceWord;
    if (m_word && m_session) {
        ExampleSentenceController* controller = examples();
        ExampleSentence sentence;
        sentence.sentence = m_text;
        if (controller) {
            for (const ExampleSentence& offered : controller->examplesForWord(*m_word)) {
                // The text must match exactly, and the first match wins. The match brings the
                // stored fields, such as the translation; without one, the sentence carries only
                // the prompt's text and its translation stays empty.
                if (offered.sentence == m_text) {
                    sentence = offered;
                    break;
                }
            }
        }
        m_sentence = sentence;
        m_term = ExampleSentenceController::exampleMatchTerm(sentence.sentence, m_word->word);
        // Has to be set before the expansion, audio and menu steps below, which all look things up
        // by this key or by the surface key made from it.
        m_sentenceKey = ExampleSentenceController::sentenceKey(sentence);
        // Without an example controller the page setting decides, and without settings too the
        // translation is shown.
        const bool translationShown =
            controller ? controller->translationShown(sentence)
                       : !settings || settings->display.showSentenceTranslation;
        if (translationShown) {
            m_translation = jsTrim(sentence.translation);
        }
        if (controller) {
            m_expanded = controller->expandedSentenceKeys().contains(m_sentenceKey);
            if (controller->exampleAudioSurfaceKey() == surfaceKey()) {
                m_audioText = controller->exampleAudioText().value_or(QString());
            }
            m_menuItems = exampleSentenceMenuItems(*controller, sentence, surfaceKey());
        }
        // A collapsed text is given only for a wide prompt that is not expanded, and only if
        // shortening changed something. An empty one therefore means that there is no separate
        // short form.
        if (m_wide && !m_expanded) {
            const QString shortened =
                ExampleSentenceController::shortenSentence(sentence.sentence, m_term);
            if (shortened != sentence.sentence) {
                m_collapsedText = shortened;
            }
        }
    }
    Q_EMIT changed();
}

// Leaves m_expanded alone: the key set in the controller holds the state, and rebuild() reads it
// from there. The examples tab looks into the same kind of set, so with a shared controller and an
// equal key the sentence is expanded in both places.
void PromptExampleSentenceModel::setExpanded(bool expanded) {
    ExampleSentenceController* controller = examples();
    if (!controller || !m_sentence) {
        return;
    }
    // Copied because a rebuild clears and reassigns m_sentenceKey, and the update may lead to one.
    const QString key = m_sentenceKey;
    controller->updateState([&] {
        if (expanded) {
            controller->expandedSentenceKeys().insert(key);
        } else {
            controller->expandedSentenceKeys().remove(key);
        }
    });
}

void PromptExampleSentenceModel::runAction(const QString& action, const QString& text,
                                           bool selection) {
    if (ExampleSentenceController* controller = examples(); controller && m_sentence) {
        runExampleSentenceAction(*controller, *m_sentence, surfaceKey(), action, text, selection);
    }
}

void PromptExampleSentenceModel::closeAudio() {
    if (ExampleSentenceController* controller = examples()) {
        closeExampleSentenceAudio(*controller, m_session, surfaceKey());
    }
}

QObject* PromptExampleSentenceModel::createAudioPlayer(QObject* parent) {
    ExampleSentenceController* controller = examples();
    if (!controller) {
        return nullptr;
    }
    // The player can outlive this model, so the callback checks a guarded pointer before closing.
    // The audio text handed over is empty unless this prompt's surface had the player open at the
    // last rebuild.
    QPointer<PromptExampleSentenceModel> self(this);
    return createExampleSentenceAudioPlayer(*controller, m_audioText,
                                            [self] {
                                                if (self) {
                                                    self->closeAudio();
                                                }
                                            },
                                            parent);
}

}  // namespace corvanta
