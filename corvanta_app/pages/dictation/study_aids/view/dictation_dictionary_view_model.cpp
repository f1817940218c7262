/*
 * Keeps a snapshot of the dictionary controller's state for QML to bind to, and passes the user's
 * actions back to that controller. Everything starts from the study controller given to
 * setController(): session() reads the session from it, and dictionary() finds the dictionary
 * controller from that session on each call. refresh() rebuilds the snapshot as a whole and
 * announces it with a single changed(). The actions start detached tasks and do not wait for them;
 * the controller's revisionChanged signal brings the next refresh.
 */
#include "dictation_dictionary_view_model.h"

#include "l10n/uii18n.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/study_aids/dictation_dictionary_controller.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {
// Compared with the study controller's studyPanelTab property; refresh() asks for the current word
// to be loaded only while the two are equal.
constexpr int kDictionaryTab = 5;
}

DictationDictionaryViewModel::DictationDictionaryViewModel(QObject* parent) : QObject(parent) {}

void DictationDictionaryViewModel::setController(QObject* controller) {
    // Setting the same controller again keeps the connections and emits nothing.
    if (m_studyController == controller) {
        return;
    }
    // Must come before the lookups below, since session() and dictionary() both start from this
    // member.
    m_studyController = controller;
    // Without these two calls the former controller would go on refreshing this view. On the first
    // call both handles are empty, and disconnecting an empty handle does nothing.
    disconnect(m_revisionConnection);
    disconnect(m_wordConnection);
    if (DictationDictionaryController* dictionary = this->dictionary()) {
        m_revisionConnection =
            connect(dictionary, &DictationDictionaryController::revisionChanged, this,
                    &DictationDictionaryViewModel::refresh);
    }
    // With the flag off, a change of the current word causes no refresh by itself; revisionChanged
    // still does.
    if (DictationSessionController* session = this->session(); session && m_followsCurrentWord) {
        m_wordConnection =
            connect(session->statePointer(), &DictationState::currentWordRevisionChanged, this,
                    &DictationDictionaryViewModel::refresh);
    }
    // Also the notifier of the dictionary property, so it is sent once the new controller is in
    // place. The snapshot values follow with changed() from refresh(), which runs for a null
    // controller too and then publishes the empty state.
    Q_EMIT controllerChanged();
    refresh();
}

// Reads the session through the Qt property system, so the concrete type of the study controller
// is not needed here. A missing property or an object of another type ends as null.
DictationSessionController* DictationDictionaryViewModel::session() const {
    if (!m_studyController) {
        return nullptr;
    }
    return qobject_cast<DictationSessionController*>(
        m_studyController->property("session").value<QObject*>());
}

// The session is handed on even when it is null; code here that uses the returned pointer tests it
// first.
DictationDictionaryController* DictationDictionaryViewModel::dictionary() const {
    return DictationStudyAidsFactory::dictionaryOf(session());
}

QObject* DictationDictionaryViewModel::dictionaryObject() const { return dictionary(); }

// Read live from the controller instead of from the snapshot, so the field's text has one home.
// Without a controller it is empty.
QString DictationDictionaryViewModel::searchText() const {
    DictationDictionaryController* dictionary = this->dictionary();
    return dictionary ? dictionary->searchText() : QString();
}

void DictationDictionaryViewModel::setSearchText(const QString& text) {
    // Typing alone does not rebuild the view.
    if (DictationDictionaryController* dictionary = this->dictionary()) {
        dictionary->setSearchText(text);
    }
}

// Clears the result flag, the errors and the similar words first, so a lost controller or word
// leaves no old result on show. The headword members keep their last values; m_hasResult tells
// whether they count.
void DictationDictionaryViewModel::refresh() {
    DictationDictionaryController* dictionary = this->dictionary();
    const std::optional<WordData> current = dictionary ? dictionary->currentStudyWord() : std::nullopt;
    m_noCurrentWord = !current;
    m_similarWords.clear();
    m_hasResult = false;
    m_loading = false;
    m_errorText.clear();
    if (dictionary && current) {
        // The study controller reads the tab from the page settings.
        if (m_studyController &&
            m_studyController->property("studyPanelTab").toInt() == kDictionaryTab) {
            // Runs before the reads below, so any state it sets before returning is already part
            // of this snapshot.
            dictionary->ensureLoaded(*current);
        }
        // Ties what is shown to the text now in the field. If the result belongs to "apple" and
        // the field has been changed to "pear", the keys differ, m_hasResult stays false and the
        // old entry is not shown.
        const QString fieldKey = DictationDictionaryController::termKey(dictionary->searchText());
        m_loading = dictionary->pendingTermKey() == fieldKey;
        if (dictionary->errorMessage()) {
            m_errorText = UiI18n::tr(QStringLiteral("common.question.failed.value"),
                                     {*dictionary->errorMessage()});
        }
        if (dictionary->result() && dictionary->resultTermKey() == fieldKey) {
            const DictionarySearchResult& result = *dictionary->result();
            m_hasResult = true;
            m_headword = result.headword;
            // Remembers whether m_definitions holds real translations or only the placeholder
            // text, so that favoriteHeadword() does not store the placeholder as a meaning.
            m_definitionsAvailable = !result.translations.isEmpty();
            m_definitions = m_definitionsAvailable
                                ? result.translations.join(QStringLiteral("，"))
                                : UiI18n::tr(QStringLiteral("common.definition.available"));
            // The playing and favorite collections are looked up by term key, so the headword has
            // to be converted before the test.
            const QString headKey = DictationDictionaryController::termKey(result.headword);
            m_headwordPlaying = dictionary->playingTerms().contains(headKey);
            m_headwordFavoriting = dictionary->favoritingTerms().contains(headKey);
            m_headwordFavorited = dictionary->favoritedTerms().contains(headKey);
            // Entries are appended in the order of the result. playSimilar() and favoriteSimilar()
            // rely on it, because QML hands back only an index.
            for (const DictionarySimilarWord& similar : result.similarWords) {
                const QString key = DictationDictionaryController::termKey(similar.word);
                m_similarWords.append(QVariantMap{
                    {QStringLiteral("word"), similar.word},
                    {QStringLiteral("translation"),
                     similar.translation.isEmpty() ? QStringLiteral("—") : similar.translation},
                    {QStringLiteral("playing"), dictionary->playingTerms().contains(key)},
                    {QStringLiteral("favoriting"), dictionary->favoritingTerms().contains(key)},
                    {QStringLiteral("favorited"), dictionary->favoritedTerms().contains(key)},
                });
            }
            m_similarEmptyText = UiI18n::tr(QStringLiteral("common.similar.words"));
        } else {
            m_similarEmptyText = UiI18n::tr(QStringLiteral("common.show.similar.wordsQuery"));
        }
        // A field with nothing but white space gets the prompt to enter a word; other text gets
        // the message about results.
        m_emptyResultText = UiI18n::tr(jsTrim(dictionary->searchText()).isEmpty()
                                           ? QStringLiteral("common.enter.word.queryDictionary")
                                           : QStringLiteral("common.dictionary.results"));
    }
    // Sent once, after the last member is set, so bindings do not read a half-built snapshot.
    Q_EMIT changed();
}

void DictationDictionaryViewModel::submit() {
    if (DictationDictionaryController* dictionary = this->dictionary()) {
        startDetached(dictionary->submitSearch());
    }
}

void DictationDictionaryViewModel::clear() {
    if (DictationDictionaryController* dictionary = this->dictionary()) {
        dictionary->setSearchText(QString());
        dictionary->clearSearch();
    }
}

// m_hasResult is needed because m_headword may still hold the word of an earlier result.
void DictationDictionaryViewModel::playHeadword() {
    if (DictationDictionaryController* dictionary = this->dictionary(); dictionary && m_hasResult) {
        startDetached(dictionary->playAudio(m_headword));
    }
}

// When no translations came with the headword, an empty meaning is passed in place of the
// placeholder shown on screen.
void DictationDictionaryViewModel::favoriteHeadword() {
    if (DictationDictionaryController* dictionary = this->dictionary(); dictionary && m_hasResult) {
        startDetached(dictionary->favoriteWord(m_headword,
                                               m_definitionsAvailable ? m_definitions : QString()));
    }
}

// The word comes from the snapshot, so the index means the row the user sees. An index outside the
// list is ignored.
void DictationDictionaryViewModel::playSimilar(int index) {
    DictationDictionaryController* dictionary = this->dictionary();
    if (dictionary && index >= 0 && index < m_similarWords.size()) {
        startDetached(dictionary->playAudio(
            m_similarWords.at(index).toMap().value(QStringLiteral("word")).toString()));
    }
}

void DictationDictionaryViewModel::favoriteSimilar(int index) {
    DictationDictionaryController* dictionary = this->dictionary();
    // Bounds are checked against the controller's own result, which may have changed since the
    // last refresh.
    if (!dictionary || !dictionary->result() || index < 0 ||
        index >= dictionary->result()->similarWords.size()) {
        return;
    }
    // Taken from the result because the snapshot may hold "—" for an empty translation. It is a
    // copy, so the word stays valid if the result is replaced during the call.
    const DictionarySimilarWord similar = dictionary->result()->similarWords.at(index);
    startDetached(dictionary->favoriteWord(similar.word, similar.translation));
}

}  // namespace corvanta
