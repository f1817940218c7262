#pragma once

#include "pages/dictation/main_controller/dictation_session_dependencies.h"

namespace corvanta {

class DictationDictionaryController;
class DictationSessionController;
class ExampleSentenceController;

// The session's collaborator factory with the study aids built: the dictionary and example
// sentence controllers. The dictation page hands it to the session it starts; the surfaces
// reach both through their session.
class DictationStudyAidsFactory : public DictationCollaboratorFactory {
public:
    std::unique_ptr<DictationPendingWork> dictionary(Root& root,
                                                     const DictationStudyPageData& data) override;
    std::unique_ptr<DictationPendingWork> examples(Root& root,
                                                   const DictationStudyPageData& data) override;

    // The session's controllers, or null for a session built by another factory (tests).
    static DictationDictionaryController* dictionaryOf(const DictationSessionDependencies& root);
    static ExampleSentenceController* examplesOf(const DictationSessionDependencies& root);
    static DictationDictionaryController* dictionaryOf(const DictationSessionController* session);
    static ExampleSentenceController* examplesOf(const DictationSessionController* session);
};

}  // namespace corvanta
