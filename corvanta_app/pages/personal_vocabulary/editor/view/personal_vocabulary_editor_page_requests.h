#pragma once

#include "pages/personal_vocabulary/editor/personal_vocabulary_editor_word_editing_controller.h"
#include "router/app_page_requests.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace corvanta {

// What the vocabulary page opens the editor with: one of the five page ids and the page's
// arguments.
struct PersonalVocabularyEditorPageRequest {
    QString pageId;
    PersonalVocabularyEditorArguments arguments;
    // Opens the batch-add dialog once the page has drawn its first frame.
    bool openBatchAddOnStart = false;
};

class PersonalVocabularyEditorPageRequests {
public:
    static AppPageRequests<PersonalVocabularyEditorPageRequest>& instance();
};

// Pushes the editor page with the primary navigation hidden and completes when it has closed:
// true when it saved, false otherwise (also without a router).
QCoro::Task<bool> openPersonalVocabularyEditorPage(PersonalVocabularyEditorPageRequest request);

}  // namespace corvanta
