/*
 * Builds the cards of the examples tab from the current study word and answers the actions taken
 * on them. Setting the controller connects the example controller's revision and the state's
 * current-word revision to refresh(), which rebuilds everything and ends with one changed()
 * signal. Cards and sentences are filled in step, so a card's index also finds its sentence when a
 * menu is opened or an action is run. The toggles write to the page settings, which refresh() and
 * the getters read back. Highlights are kept by surface key outside the cards, so they outlive a
 * rebuild.
 */
#include "example_sentence_tab_model.h"

#include "example_sentence_surface.h"
#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_study_functions.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// The search is case-sensitive and stops at the first match: "Book2Test1" becomes "Book2 Test1",
// while a source without a capital T only gets trimmed.
QString sourceTagText(const QString& source) {
    // "Test1" reads "Test 1": a space before the first "T".
    QString tag = source;
    const qsizetype t = tag.indexOf(u'T');
    if (t >= 0) {
        tag.insert(t, u' ');
    }
    return jsTrim(tag);
}

}  // namespace

ExampleSentenceTabModel::ExampleSentenceTabModel(QObject* parent) : QObject(parent) {}

// Setting the same controller again does nothing, not even a refresh. For a new one, the old
// connections are cut first, otherwise signals from the previous session would go on rebuilding
// this tab. Either connection may be left out when its object is not found; refresh() then shows
// an empty state.
void ExampleSentenceTabModel::setController(QObject* controller) {
    if (m_studyController == controller) {
        return;
    }
    m_studyController = controller;
    disconnect(m_revisionConnection);
    disconnect(m_wordConnection);
    if (ExampleSentenceController* examples = this->examples()) {
        m_revisionConnection = connect(examples, &ExampleSentenceController::revisionChanged, this,
                                       &ExampleSentenceTabModel::refresh);
    }
    if (DictationSessionController* session = this->session()) {
        m_wordConnection = connect(session->statePointer(), &DictationState::currentWordRevisionChanged,
                                   this, &ExampleSentenceTabModel::refresh);
    }
    Q_EMIT controllerChanged();
    refresh();
}

DictationSessionController* ExampleSentenceTabModel::session() const {
    return exampleSessionOf(m_studyController);
}

// Looked up from the study controller on each call and not stored, so callers test the result for
// null every time.
ExampleSentenceController* ExampleSentenceTabModel::examples() const {
    return exampleControllerOf(session());
}

DictationPageSettingsController* ExampleSentenceTabModel::settings() const {
    return examplePageSettingsOf(session());
}

// Without page settings the three getters fall back to fixed values: translations shown, the word
// hidden and sentences in full length.
bool ExampleSentenceTabModel::showTranslation() const {
    const DictationPageSettingsController* s = settings();
    return s ? s->display.showSentenceTranslation : true;
}
bool ExampleSentenceTabModel::showWord() const {
    const DictationPageSettingsController* s = settings();
    return s ? s->display.showSentenceWord : false;
}
bool ExampleSentenceTabModel::showShort() const {
    const DictationPageSettingsController* s = settings();
    return s ? s->display.showShortSentence : false;
}

// Starts from the empty state without filters, then picks one of three cases: an article, no word
// or controller, or a word whose examples can be listed. emptyText has a meaning only while empty
// is true, since the branch that makes cards does not touch it.
void ExampleSentenceTabModel::refresh() {
    ++m_revision;
    m_cards.clear();
    m_sentences.clear();
    m_showFilters = false;
    m_empty = true;
    DictationSessionController* session = this->session();
    ExampleSentenceController* examples = this->examples();
    const std::optional<WordData> word =
        session ? dictationCurrentStudyWord(*session->statePointer()) : std::nullopt;
    // The callback may be unset, so it is tested before it is called. An article takes precedence
    // over the word, even when a current word exists.
    const bool article = session && session->dependencies().callbacks().article &&
                         session->dependencies().callbacks().article();
    if (article) {
        m_emptyText = UiI18n::tr(QStringLiteral("common.recognized.generated.examples"));
    } else if (!word || !examples) {
        m_emptyText = UiI18n::tr(QStringLiteral("study.no.current.word"));
    } else {
        // Comes before the reads below, so that the list, the loading key and the error message
        // all reflect the state after this request.
        examples->ensureExamplesLoaded(*word);
        m_sentences = examples->examplesForWord(*word);
        m_showFilters = true;
        const QString wordKey = ExampleSentenceController::exampleWordKey(*word);
        // Only a different word key drops the highlights. The article and no-word cases leave both
        // the key and the highlights alone, so going from a word to no word and back to the same
        // word still finds them.
        if (wordKey != m_wordKey) {
            // Another word's cards have other surfaces.
            m_keptHighlights.clear();
        }
        m_wordKey = wordKey;
        if (m_sentences.isEmpty()) {
            // The loading text appears only when the load under way is for this very word; a load
            // for another word falls through to the error message or, without one, to the "no
            // examples" text naming the word.
            if (examples->loadingWordKey() == m_wordKey) {
                m_emptyText = UiI18n::tr(QStringLiteral("loading.page.data"));
            } else {
                m_emptyText = examples->errorMessage().value_or(
                    UiI18n::tr(QStringLiteral("study.no.examples"), {word->word}));
            }
        } else {
            m_empty = false;
            const int count = static_cast<int>(m_sentences.size());
            for (int i = 0; i < count; ++i) {
                const ExampleSentence& sentence = m_sentences.at(i);
                const QString key = ExampleSentenceController::sentenceKey(sentence);
                const QString term =
                    ExampleSentenceController::exampleMatchTerm(sentence.sentence, word->word);
                // A sentence is shown in full when the short setting is off or when its own key
                // was expanded; otherwise it is shortened with its matching term passed along.
                const bool whole = !showShort() || examples->expandedSentenceKeys().contains(key);
                // Word key "w" and sentence key "s" give "study:w:s". The prefix keeps this place
                // apart from others that show the same sentence, so only the card that opened the
                // player matches the audio surface key below.
                const QString surface = QStringLiteral("study:") + m_wordKey + u':' + key;
                const bool translationShown = examples->translationShown(sentence);
                const bool audioOpen = examples->exampleAudioSurfaceKey() == surface;
                QVariantMap card;
                // Counts from one: with three sentences the first card gets 1 and 3, the last 3
                // and 3.
                card[QStringLiteral("number")] =
                    UiI18n::tr(QStringLiteral("study.example.number"), {i + 1, count});
                card[QStringLiteral("source")] = sourceTagText(sentence.source);
                card[QStringLiteral("sentence")] = sentence.sentence;
                card[QStringLiteral("text")] =
                    whole ? sentence.sentence
                          : ExampleSentenceController::shortenSentence(sentence.sentence, term);
                card[QStringLiteral("term")] = term;
                card[QStringLiteral("surfaceKey")] = surface;
                card[QStringLiteral("sentenceKey")] = key;
                // An empty string stands for a hidden translation as well as for a missing one.
                card[QStringLiteral("translation")] =
                    translationShown ? jsTrim(sentence.translation) : QString();
                card[QStringLiteral("audioText")] =
                    audioOpen ? examples->exampleAudioText().value_or(QString()) : QString();
                m_cards.append(card);
            }
        }
    }
    Q_EMIT changed();
}

void ExampleSentenceTabModel::toggleTranslation() {
    ExampleSentenceController* examples = this->examples();
    DictationPageSettingsController* s = settings();
    if (!examples || !s) {
        return;
    }
    // The setting is flipped and the translationVisibility entries are cleared in the same state
    // update, so nothing is read between the two steps. The save comes after it and therefore sees
    // the new value.
    examples->updateState([&] {
        s->display.showSentenceTranslation = !s->display.showSentenceTranslation;
        examples->translationVisibility().clear();
    });
    startDetached(s->save());
}

void ExampleSentenceTabModel::toggleWord() {
    ExampleSentenceController* examples = this->examples();
    DictationPageSettingsController* s = settings();
    if (!examples || !s) {
        return;
    }
    examples->updateState([&] { s->display.showSentenceWord = !s->display.showSentenceWord; });
    startDetached(s->save());
}

void ExampleSentenceTabModel::toggleShort() {
    ExampleSentenceController* examples = this->examples();
    DictationPageSettingsController* s = settings();
    if (!examples || !s) {
        return;
    }
    examples->mutateState([&] { s->display.showShortSentence = !s->display.showShortSentence; });
    startDetached(s->save());
}

void ExampleSentenceTabModel::favoriteAll() {
    // Passes on the sentences of the last refresh. In the article and no-word cases that list is
    // empty and nothing is started.
    if (ExampleSentenceController* examples = this->examples(); examples && !m_sentences.isEmpty()) {
        startDetached(examples->favoriteSentences(m_sentences));
    }
}

// The index counts in the cards of the last refresh, and one check covers both lists because
// refresh() appends one card per sentence. An index out of range gives an empty menu.
QVariantList ExampleSentenceTabModel::menuItems(int card) const {
    ExampleSentenceController* examples = this->examples();
    if (!examples || card < 0 || card >= m_sentences.size()) {
        return {};
    }
    return exampleSentenceMenuItems(
        *examples, m_sentences.at(card),
        m_cards.at(card).toMap().value(QStringLiteral("surfaceKey")).toString());
}

void ExampleSentenceTabModel::runAction(int card, const QString& action, const QString& text,
                                        bool selection) {
    ExampleSentenceController* examples = this->examples();
    if (!examples || card < 0 || card >= m_sentences.size()) {
        return;
    }
    runExampleSentenceAction(*examples, m_sentences.at(card),
                             m_cards.at(card).toMap().value(QStringLiteral("surfaceKey")).toString(),
                             action, text, selection);
}

// A second call for the same surface replaces the stored range.
void ExampleSentenceTabModel::keepHighlight(const QString& surfaceKey, int start, int end,
                                            bool keepOnce) {
    m_keptHighlights.insert(surfaceKey, QVariantMap{{QStringLiteral("start"), start},
                                                    {QStringLiteral("end"), end},
                                                    {QStringLiteral("keepOnce"), keepOnce}});
}

QVariantMap ExampleSentenceTabModel::keptHighlight(const QString& surfaceKey) const {
    return m_keptHighlights.value(surfaceKey).toMap();
}

void ExampleSentenceTabModel::forgetHighlight(const QString& surfaceKey) {
    m_keptHighlights.remove(surfaceKey);
}

void ExampleSentenceTabModel::closeAudio(const QString& surfaceKey) {
    // Dropped before the player is closed, so a rebuild set off by closing no longer finds the
    // range. It is dropped even when there is no example controller.
    forgetHighlight(surfaceKey);
    if (ExampleSentenceController* examples = this->examples()) {
        closeExampleSentenceAudio(*examples, session(), surfaceKey);
    }
}

QObject* ExampleSentenceTabModel::createAudioPlayer(int card, QObject* parent) {
    ExampleSentenceController* examples = this->examples();
    if (!examples || card < 0 || card >= m_cards.size()) {
        return nullptr;
    }
    const QVariantMap values = m_cards.at(card).toMap();
    const QString surface = values.value(QStringLiteral("surfaceKey")).toString();
    // The callback may run after this model is gone, hence the guarded pointer. It holds the
    // surface key and not the card index, because a refresh in between can put another sentence at
    // that index.
    QPointer<ExampleSentenceTabModel> self(this);
    return createExampleSentenceAudioPlayer(*examples,
                                            values.value(QStringLiteral("audioText")).toString(),
                                            [self, surface] {
                                                if (self) {
                                                    self->closeAudio(surface);
                                                }
                                            },
                                            parent);
}

}  // namespace corvanta
