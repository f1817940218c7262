#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/dictation_selection.h"
#include "models/login_user.h"
#include "models/word_data.h"
#include "router/app_page_requests.h"
#include "services/wrong_words/wrong_words_section_context.h"

namespace corvanta {

// What the personal-vocabulary favourite dialog is given: one word to offer, the dialog title's
// text key, the signed-in user and the callback that replaces it.
struct DictationFavoriteDialogRequest {
    WordData word;
    QString titleKey;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
};

// The words card of one section: the section facts and its words, numbered in section order.
struct DictationWordsCardRequest {
    int chapterIndex = 0;
    QString chapterName;
    QString corpusLabel;
    QString corpusName;
    QString testName;
    int testIndex = 0;
    QList<WordData> words;
    std::optional<LoginUser> user;
    std::function<void(const LoginUser&)> onUserUpdated;
};

// The personal-vocabulary favourite dialog for the request's word; true when the word was
// stored. Fails by throwing; the caller reports the failure.
QCoro::Task<bool> showDictationFavoriteDialog(DictationFavoriteDialogRequest request);
// The same dialog for a practice surface's word, under the personal dictionary's title; `done`
// (when set) hears whether the word was stored.
void offerDictationWordToPersonalVocabulary(WordData word, std::function<void(bool added)> done);

// The sections waiting for the "words-card" page that shows them, by the page's key.
class WrongWordsSectionRequests : public AppPageRequests<WrongWordsSectionContext> {
public:
    static WrongWordsSectionRequests& instance();
};

// Pushes the "words-card" page for the request's section and completes when it is popped.
QCoro::Task<> pushDictationWordsCardPage(DictationWordsCardRequest request);

}  // namespace corvanta
