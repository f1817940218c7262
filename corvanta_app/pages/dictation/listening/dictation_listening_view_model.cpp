/*
 * Turns the page scope's dictation state into values the listen-only view can bind to, and passes
 * the view's actions on to the session. The getters look the state up when they are called, so one
 * changed() signal makes the view read everything again. Most of what concerns a single word goes
 * through effectiveIndex(), which takes a slider drag into account as well as the state's own
 * index. A scope or page change runs through attachSession(), which moves the signal connections
 * to the new session. Where a handler emits both signals, changed() goes out before
 * scrollRequested(), so the rows are up to date when the list scrolls.
 */
#include "dictation_listening_view_model.h"

#include "l10n/uii18n.h"
#include "pages/dictation/focus/focus_view_state.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/page/dictation_page_scope.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/dictation/study_aids/dictation_study_aids_factory.h"
#include "pages/dictation/study_aids/example_sentence_controller.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

namespace corvanta {

DictationListeningViewModel::DictationListeningViewModel(QObject* parent) : QObject(parent) {}

// Setting the same scope again returns early, so the two connections below are not made twice.
// Null is accepted and detaches the view model.
void DictationListeningViewModel::setScope(DictationPageScope* scope) {
    if (m_scope == scope) {
        return;
    }
    // This removes the connections that have the scope as sender. Those to the session's state and
    // examples are kept in m_connections and are dropped by attachSession().
    if (m_scope) {
        disconnect(m_scope, nullptr, this, nullptr);
    }
    m_scope = scope;
    if (m_scope) {
        // A page change may bring another session, so it goes through the full attach; progress
        // needs no more than a fresh read of the properties.
        connect(m_scope, &DictationPageScope::pageChanged, this, [this] { attachSession(); });
        connect(m_scope, &DictationPageScope::progressChanged, this, [this] { Q_EMIT changed(); });
    }
    // Runs for a null scope too, which releases the old session's connections. It comes before
    // scopeChanged so that listeners already find the new session's data.
    attachSession();
    Q_EMIT scopeChanged();
}

DictationSessionController* DictationListeningViewModel::session() const {
    return m_scope ? m_scope->session() : nullptr;
}

// A new session resets the display flags; the visible sections and the favourites stay.
void DictationListeningViewModel::attachSession() {
    // Sessions are compared by identity. Since m_lastSession is a QPointer, a destroyed session
    // reads as null there, and a new one that happens to get the same address still counts as new.
    QObject* current = m_scope ? m_scope->sessionObject() : nullptr;
    if (current != m_lastSession) {
        m_desktopPanelsEnabled = false;
        m_mobileTurntableVisible = true;
        m_desktopTurntableVisible = false;
        // std::exchange empties the member first, so the connections added below go into a fresh
        // list and the old ones are not disconnected a second time later.
        for (const auto& connection : std::exchange(m_connections, {})) {
            disconnect(connection);
        }
        m_lastSession = current;
        if (DictationState* state = m_scope ? m_scope->state() : nullptr) {
            // A change of the current word also scrolls the list, smoothly, while a pause or
            // resume below just refreshes the properties.
            m_connections << connect(state, &DictationState::currentWordRevisionChanged, this,
                                     [this] {
                                         Q_EMIT changed();
                                         Q_EMIT scrollRequested(effectiveIndex(), true);
                                     });
            m_connections << connect(state, &DictationState::isPracticeFlowPausedChanged, this,
                                     [this] { Q_EMIT changed(); });
        }
        if (current) {
            // The examples of a word arrive later; the rows are drawn again when they do.
            if (ExampleSentenceController* examples =
                    DictationStudyAidsFactory::examplesOf(session())) {
                m_connections << connect(examples, &ExampleSentenceController::revisionChanged,
                                         this, [this] { Q_EMIT changed(); });
            }
            // A new session places the list at its word without the smooth movement used for later
            // word changes.
            Q_EMIT scrollRequested(effectiveIndex(), false);
        }
    }
    // Also emitted when the session stayed the same, so each pageChanged refreshes the bindings.
    Q_EMIT changed();
}

// True for a list without words and also for a current index outside the list: with 3 words, an
// index of -1 or 3 counts as empty. The getters below test this before they index the word list.
bool DictationListeningViewModel::empty() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state) {
        return true;
    }
    const auto n = state->wordList().size();
    return n == 0 || state->currentIndex < 0 || state->currentIndex >= n;
}

int DictationListeningViewModel::wordCount() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state ? static_cast<int>(state->wordList().size()) : 0;
}

// The drag index is an empty optional while the slider is at rest. Without a state the count and
// the index are both passed as 0.
int DictationListeningViewModel::effectiveIndex() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return listeningEffectiveIndex(wordCount(), state ? state->currentIndex : 0, m_dragIndex);
}

// Takes the raw drag value, whereas effectiveIndex() takes the word index worked out from it.
ListeningSliderPosition DictationListeningViewModel::slider() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return listeningSliderPosition(wordCount(), state ? state->currentIndex : 0, m_dragProgress);
}

bool DictationListeningViewModel::articleSection() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state && state->modeState->isArticle;
}

// Without an examples controller the list of texts is empty. The word's key goes along with the
// texts so that the choice is made for that word.
std::optional<QString> DictationListeningViewModel::exampleFor(const WordData& word) const {
    ExampleSentenceController* examples = DictationStudyAidsFactory::examplesOf(session());
    return m_example.exampleFor(listeningExampleWordKey(word),
                                examples ? examples->offeredExampleTexts(word) : QStringList());
}

// Each key is set on each row, with an empty string for a hidden or absent detail, so a delegate
// need not handle missing keys. Wrong inputs, the example and the long layout are worked out for
// the current row alone.
QVariantMap DictationListeningViewModel::rowFor(const WordData& word, bool current) const {
    const bool article = articleSection();
    const QString phonetic = jsTrim(word.phonetic);
    const QString meaning = jsTrim(word.transStr);
    QVariantMap row;
    row[QStringLiteral("word")] = word.word;
    row[QStringLiteral("current")] = current;
    row[QStringLiteral("long")] = current && LongSentenceDictationLayout::shouldUse(word.word);
    // An article hides the phonetic text even when its section is switched on; the meaning depends
    // on the switch alone.
    row[QStringLiteral("phonetic")] =
        !article && sectionVisible(ListeningSection::phonetic) ? phonetic : QString();
    row[QStringLiteral("meaning")] = sectionVisible(ListeningSection::meaning) ? meaning : QString();
    QString wrong;
    QString example;
    QString exampleTranslation;
    if (current && sectionVisible(ListeningSection::wrong)) {
        // Two wrong inputs "teh" and "hte" become the single string "teh, hte".
        wrong = listeningWrongInputs(word).join(QStringLiteral(", "));
    }
    if (current && !article && sectionVisible(ListeningSection::example)) {
        example = exampleFor(word).value_or(QString());
        // The translation belongs to the very example that was picked, so it is looked up with
        // that text and skipped when there is none.
        if (!example.isEmpty()) {
            const ExampleSentenceController* examples =
                DictationStudyAidsFactory::examplesOf(session());
            exampleTranslation =
                examples ? jsTrim(examples->offeredExampleTranslation(word, example)) : QString();
        }
    }
    row[QStringLiteral("wrongInputs")] = wrong;
    row[QStringLiteral("example")] = example;
    row[QStringLiteral("exampleTranslation")] = exampleTranslation;
    return row;
}

// Builds the whole list again on each read, so the cost grows with the number of words. One row at
// most is marked current, and during a drag that follows the slider.
QVariantList DictationListeningViewModel::rows() const {
    QVariantList list;
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state || empty()) {
        return list;
    }
    const int highlighted = effectiveIndex();
    const QList<WordData>& words = state->wordList();
    for (int i = 0; i < words.size(); ++i) {
        list.append(rowFor(words[i], i == highlighted));
    }
    return list;
}

// Builds one row with the current-row details, without going through rows().
QVariantMap DictationListeningViewModel::currentRow() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state || empty()) {
        return {};
    }
    // Relies on effectiveIndex() lying inside the list once empty() has returned false.
    return rowFor(state->wordList()[effectiveIndex()], true);
}

// The label is translated on each read. The member string identifies the section, which is the
// form toggleSection() takes.
QVariantList DictationListeningViewModel::sectionTags() const {
    QVariantList tags;
    for (const ListeningSectionTag& tag : listeningSectionTags(articleSection())) {
        tags.append(QVariantMap{{QStringLiteral("member"), tag.member},
                                {QStringLiteral("label"), UiI18n::tr(tag.labelKey)},
                                {QStringLiteral("key"), tag.elementKey},
                                {QStringLiteral("visible"), sectionVisible(tag.section)}});
    }
    return tags;
}

// The chapter pair is left out when its name is blank after trimming, so a chapter of spaces
// leaves the words pair alone. Without a state the list is empty.
QVariantList DictationListeningViewModel::metadata() const {
    QVariantList pairs;
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state) {
        return pairs;
    }
    const QString chapter = jsTrim(state->currentChapterDisplayName());
    if (!chapter.isEmpty()) {
        pairs.append(QVariantMap{{QStringLiteral("label"), UiI18n::tr(QStringLiteral("chapter.text"))},
                                 {QStringLiteral("value"), chapter}});
    }
    pairs.append(QVariantMap{{QStringLiteral("label"), UiI18n::tr(QStringLiteral("words.text"))},
                             {QStringLiteral("value"), state->currentCorpusDisplayLabel()}});
    return pairs;
}

// Uses the test's name, or the corpus label when that name is blank after trimming.
QString DictationListeningViewModel::title() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state) {
        return {};
    }
    const QString name = jsTrim(state->currentTestDisplayName());
    return name.isEmpty() ? state->currentCorpusDisplayLabel() : name;
}

// Tells about the word on show, so during a drag it follows the slider. The empty() test has to
// stay ahead of the indexing.
bool DictationListeningViewModel::currentMastered() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state && !empty() && state->wordList()[effectiveIndex()].pass;
}

// Compares the trimmed, lower-case word, the form toggleFavorite() stores, so " Apple" and "apple"
// match. It knows the words added through this object, not what the vocabulary held before.
bool DictationListeningViewModel::currentFavorited() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state && !empty() &&
           m_favoritedWords.contains(jsToLowerCase(jsTrim(state->wordList()[effectiveIndex()].word)));
}

// An empty string stands for no state, no word, images switched off in the review state, or no
// source found.
QString DictationListeningViewModel::imageSource() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state || empty() || !state->reviewState.showWordImage) {
        return {};
    }
    return resolveDictationImageSource(state->wordList()[effectiveIndex()],
                                       &resolveDictationImageSourceText)
        .value_or(QString());
}

// Has the same conditions as imageSource(), but also passes a parser for delimited sources and
// returns a list.
QStringList DictationListeningViewModel::imageSources() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!state || empty() || !state->reviewState.showWordImage) {
        return {};
    }
    return resolveDictationImageSources(state->wordList()[effectiveIndex()],
                                        &resolveDictationImageSourceText,
                                        parseDelimitedImageSources);
}

bool DictationListeningViewModel::flowRunning() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state && !state->isPracticeFlowPaused();
}

// Stays false until enableDesktopPanels() has run for this session; after that the scope's own
// flag decides.
bool DictationListeningViewModel::studyPanelOpen() const {
    return m_desktopPanelsEnabled && m_scope && m_scope->showStudyPanel();
}

// Stores the drag without touching the session. The list scrolls just when the word under the
// slider changes: if two values in a row both map to index 4, the second emits changed() alone.
void DictationListeningViewModel::handleProgressChanged(double value) {
    const int n = wordCount();
    const int index = listeningIndexForProgress(n, value);
    // At the start of a drag m_dragIndex is empty, which differs from any index, so the first
    // value scrolls the list.
    const bool moved = m_dragIndex != index;
    m_dragProgress = value;
    m_dragIndex = index;
    Q_EMIT changed();
    if (moved) {
        Q_EMIT scrollRequested(index, false);
    }
}

void DictationListeningViewModel::handleProgressReleased(double value) {
    // The index is worked out from the released value itself, so a release with no move before it
    // works too.
    const int index = listeningIndexForProgress(wordCount(), value);
    if (DictationSessionController* s = session()) {
        s->navigation().jumpToWord(index, std::nullopt, true, true);
    }
    // The drag values are cleared after the jump, so anything that reads the properties during the
    // jump still sees the dragged word rather than the old one. Without a session the drag simply
    // ends here.
    m_dragProgress.reset();
    m_dragIndex.reset();
    Q_EMIT changed();
    Q_EMIT scrollRequested(index, false);
}

// Rows count from 0: with 5 words, 0 to 4 are accepted and anything else is ignored. Drag values
// are left as they are.
void DictationListeningViewModel::jumpToRow(int index) {
    DictationSessionController* s = session();
    if (!s || empty() || index < 0 || index >= wordCount()) {
        return;
    }
    s->navigation().jumpToWord(index, std::nullopt, true, true);
}

// Finds the section whose member string matches and flips it. An unknown string changes nothing
// and emits nothing.
void DictationListeningViewModel::toggleSection(const QString& member) {
    for (const ListeningSection section : {ListeningSection::phonetic, ListeningSection::meaning,
                                           ListeningSection::example, ListeningSection::wrong}) {
        if (listeningSectionMember(section) != member) {
            continue;
        }
        if (m_visibleSections.contains(section)) {
            m_visibleSections.remove(section);
        } else {
            m_visibleSections.insert(section);
        }
        raise();
        // The row's details have just changed, so the list is asked to bring the shown word into
        // view again.
        Q_EMIT scrollRequested(effectiveIndex(), true);
        return;
    }
}

// Once per session: the study panel is turned off in the page settings (unsaved) and from then
// on follows them; the word-list panel that opens next saves its own state.
void DictationListeningViewModel::enableDesktopPanels() {
    // The flag makes this run once; attachSession() clears it for the next session.
    if (m_desktopPanelsEnabled) {
        return;
    }
    if (DictationSessionController* s = session()) {
        // The session hands out its settings by reference. With another settings type the cast
        // gives null and the setting is left alone.
        if (auto* settings = dynamic_cast<DictationPageSettingsController*>(&s->settings())) {
            settings->update([settings] { settings->display.showStudyPanel = false; });
        }
    }
    // Set after the setting is switched off, so studyPanelOpen() does not start following the
    // scope while the old setting still stands.
    m_desktopPanelsEnabled = true;
    raise();
}

void DictationListeningViewModel::showPlaylist(bool wide) {
    if (!m_scope) {
        return;
    }
    if (wide) {
        // Must come before the panel is opened: in the reverse order the first call would switch
        // showStudyPanel off after the opening.
        enableDesktopPanels();
        m_scope->openWordListPanel();
    } else {
        m_scope->openStudyPanel();
    }
}

void DictationListeningViewModel::toggleMastery() {
    DictationSessionController* s = session();
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!s || !state || empty()) {
        return;
    }
    // A copy, so the values read here do not depend on what the toggle does to the list.
    const WordData word = state->wordList()[effectiveIndex()];
    int position = -1;
    // Searches by originalIndex and takes the first match. If entries 1 and 5 shared an
    // originalIndex, a toggle on entry 5 would go to position 1.
    for (int i = 0; i < state->wordList().size(); ++i) {
        if (state->wordList()[i].originalIndex == word.originalIndex) {
            position = i;
            break;
        }
    }
    if (position < 0) {
        return;
    }
    // Holds the value before the toggle, so true picks the "unmarked" message and false the
    // "marked" one.
    const bool wasMastered = word.pass;
    s->save().toggleWordMastery(position);
    AppInfoMessage::showInfo(UiI18n::tr(wasMastered
                                            ? QStringLiteral("common.mastery.unmarked.message")
                                            : QStringLiteral("common.mastery.marked.message")));
    raise();
}

// Offers the word for adding. Nothing here takes a word out of m_favoritedWords, so another call
// on a favourite offers it again.
void DictationListeningViewModel::toggleFavorite() {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    if (!session() || !state || empty()) {
        return;
    }
    const WordData word = state->wordList()[effectiveIndex()];
    const QString text = jsToLowerCase(jsTrim(word.word));
    // The answer may arrive after this object is gone, so the callback holds a QPointer and tests
    // it. It carries its own copy of the text, since another word may be on show by then.
    QPointer self(this);
    offerDictationWordToPersonalVocabulary(word, [self, text](bool added) {
        if (self && added) {
            self->m_favoritedWords.insert(text);
            self->raise();
        }
    });
}

void DictationListeningViewModel::toggleWordList() {
    m_wordListVisible = !m_wordListVisible;
    Q_EMIT changed();
    // Hiding the list needs no scroll.
    if (m_wordListVisible) {
        Q_EMIT scrollRequested(effectiveIndex(), true);
    }
}

// Asks for the scroll even when the list was already showing, which brings the word back into
// view.
void DictationListeningViewModel::showWordList() {
    m_wordListVisible = true;
    Q_EMIT changed();
    Q_EMIT scrollRequested(effectiveIndex(), true);
}

void DictationListeningViewModel::toggleMobileTurntable() {
    m_mobileTurntableVisible = !m_mobileTurntableVisible;
    Q_EMIT changed();
}

void DictationListeningViewModel::toggleDesktopTurntable() {
    m_desktopTurntableVisible = !m_desktopTurntableVisible;
    raise();
}

void DictationListeningViewModel::tapDefaultImage() {
    if (const DictationSessionController* s = session()) {
        s->dependencies().tapDefaultImage();
    }
}

// Replaces the whole choice object, including whatever it held. No signal is sent, so the new pick
// shows at the next read.
void DictationListeningViewModel::setExamplePick(ListeningExampleChoice::Pick pick) {
    m_example = ListeningExampleChoice(std::move(pick));
}

// The counter goes up before the signal, so a binding on revision reads the new number and sees a
// change even where other values stayed equal.
void DictationListeningViewModel::raise() {
    ++m_revision;
    Q_EMIT changed();
}

}  // namespace corvanta
