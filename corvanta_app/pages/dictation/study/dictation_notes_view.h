#pragma once

#include <functional>

#include "dictation_study_functions.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"

namespace corvanta {

// The two notes tabs of the study panel: the learner's note and the classmates' notes on the
// current word. The note editor calls noteSaved after it saves or deletes a note.
class DictationNotesView : public DictationCollaborator {
public:
    DictationNotesView(const DictationState* state, DictationStudyPageData pageData,
                       std::function<void()> noteSaved);

    DictationNotesTab learningNotesTab() const;
    DictationNotesTab classmateNotesTab() const;

    const DictationStudyPageData& pageData() const { return m_pageData; }
    void noteSaved() const;

private:
    const DictationState* m_state;
    DictationStudyPageData m_pageData;
    std::function<void()> m_noteSaved;
};

}  // namespace corvanta
