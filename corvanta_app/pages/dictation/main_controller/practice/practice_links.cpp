/*
 * Gives the practice controllers one place to reach each other, the session state and the
 * persistence. Getters are called on each access, so nothing is cached and a collaborator may be
 * created after the links were copied. A hook that was left unset falls back to a direct call, to
 * AppInfoMessage or to doing nothing, so callers need no checks of their own.
 */
#include "practice_links.h"

#include "pages/dictation/main_controller/practice_persistence_snapshot.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

template <typename Api>
Api& resolve(const std::function<Api*()>& getter) {
    if (getter) {
        if (Api* api = getter()) {
            return *api;
        }
    }
    // One instance per interface type, living until the program ends and shared by all
    // PracticeLinks copies.
    static Api standIn;
    return standIn;
}

}  // namespace

// Callers pass lambdas that capture locals by reference, so a runner must call change before it
// returns.
void PracticeLinks::update(const std::function<void()>& change) const {
    if (updateRunner) {
        updateRunner(change);
    } else {
        change();
    }
}

// The caller does not wait for the commit, so later steps can't rely on it having finished.
void PracticeLinks::commitPositionDetached(qint64 originalIndex, bool completed) const {
    if (commitPosition) {
        startDetached(commitPosition(originalIndex, completed));
    }
}

void PracticeLinks::commitWordAttemptDetached(const PracticePersistenceSnapshot& snapshot) const {
    if (commitWordAttempt) {
        startDetached(commitWordAttempt(snapshot));
    }
}

DictationPageSettingsControllerApi& PracticeLinks::settings() const {
    return resolve(settingsGetter);
}
DictationPlaybackControllerApi& PracticeLinks::playback() const {
    return resolve(playbackGetter);
}
DictationSectionControllerApi& PracticeLinks::sections() const { return resolve(sectionsGetter); }
DictationListControllerApi& PracticeLinks::list() const { return resolve(listGetter); }
DictationVoiceControllerApi& PracticeLinks::voice() const { return resolve(voiceGetter); }
PracticeInputApi& PracticeLinks::input() const { return resolve(inputGetter); }
PracticeReviewApi& PracticeLinks::review() const { return resolve(reviewGetter); }
PracticeListModeApi& PracticeLinks::listMode() const { return resolve(listModeGetter); }
PracticeNavigationApi& PracticeLinks::navigation() const { return resolve(navigationGetter); }
DictationReferenceWaveformApi& PracticeLinks::referenceWaveform() const {
    return resolve(referenceWaveformGetter);
}
DictationCompletionDialogApi& PracticeLinks::completionDialog() const {
    return resolve(completionDialogGetter);
}
DictationWrongWordsApi& PracticeLinks::wrongWords() const { return resolve(wrongWordsGetter); }

void PracticeLinks::warn(const QString& message) const {
    if (showWarning) {
        showWarning(message);
    } else {
        AppInfoMessage::showWarn(message);
    }
}

void PracticeLinks::inform(const QString& message) const {
    if (showInfo) {
        showInfo(message);
    } else {
        AppInfoMessage::showInfo(message);
    }
}

// " Apple" matches "apple", but two spaces inside a phrase do not match one. An empty answer
// matches only a word that is blank after trimming.
bool practiceAnswerMatches(const QString& answer, const QString& word) {
    return jsToLowerCase(jsTrim(answer)) == jsToLowerCase(jsTrim(word));
}

}  // namespace corvanta
