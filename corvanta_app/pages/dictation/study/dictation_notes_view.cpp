/*
 * Turns the session's current word into the data of the two notes tabs. Both tabs share one
 * builder and are computed afresh on each call, so they follow the state's current index; the
 * state is borrowed and must outlive the view.
 */
#include "dictation_notes_view.h"

#include "pages/dictation/main_controller/state/dictation_state.h"

namespace corvanta {
namespace {

// A null state and an index outside the word list end the same way: an empty tab carrying only its
// text key.
DictationNotesTab notesTabFor(const DictationState* state, const DictationStudyPageData& pageData,
                              const QString& keyPrefix) {
    DictationNotesTab tab;
    const std::optional<WordData> word = state ? dictationCurrentStudyWord(*state) : std::nullopt;
    if (!word) {
        tab.emptyTextKey = QStringLiteral("study.no.current.word");
        return tab;
    }
    tab.empty = false;
    // For the word "apple" the classmates' key is "classmate-notes-apple"; list entries with the
    // same text share a key.
    tab.viewKey = keyPrefix + word->word;
    tab.word = word->word;
    tab.translation = word->transStr;
    tab.user = pageData.currentUser ? pageData.currentUser() : std::nullopt;
    return tab;
}

}  // namespace

DictationNotesView::DictationNotesView(const DictationState* state,
                                       DictationStudyPageData pageData,
                                       std::function<void()> noteSaved)
    : m_state(state), m_pageData(std::move(pageData)), m_noteSaved(std::move(noteSaved)) {}

DictationNotesTab DictationNotesView::learningNotesTab() const {
    return notesTabFor(m_state, m_pageData, QStringLiteral("dictation-learning-note-tiptap-"));
}

DictationNotesTab DictationNotesView::classmateNotesTab() const {
    DictationNotesTab tab = notesTabFor(m_state, m_pageData, QStringLiteral("classmate-notes-"));
    // The classmates' panel takes the word only.
    tab.translation.clear();
    return tab;
}

void DictationNotesView::noteSaved() const {
    // The callback is optional, and calling an empty std::function would throw.
    if (m_noteSaved) {
        m_noteSaved();
    }
}

}  // namespace corvanta
