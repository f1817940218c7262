/*
 * Carries the section actions and the narrow-window sheet of the study pane to a
 * DictationStudyController. The controller is held weakly, is set from QML as a plain QObject or
 * from C++ by type, and is tested for null before use. Listening and the words card share one
 * order: dismiss the mobile panel, pause the practice flow, then load the section or push the
 * page. Recording leaves the panel up and hands its hiding to the dialog as a callback.
 */
#include "dictation_study_view_extension.h"

#include <QQmlComponent>
#include <QQuickItem>

#include "l10n/special_corpus_localization.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/recorder/section_recording_config_dialog_state.h"
#include "pages/dictation/study/dictation_study_controller.h"
#include "services/utils/detached_task.h"
#include "theme_controller.h"
#include "widgets/app_dialogs.h"

namespace corvanta {

DictationStudyViewExtension::DictationStudyViewExtension(QObject* parent) : QObject(parent) {}

QObject* DictationStudyViewExtension::controllerObject() const {
    return m_controller;
}

// An object of another type casts to null, so assigning one detaches the current controller
// instead of keeping it.
void DictationStudyViewExtension::setControllerObject(QObject* controller) {
    setController(qobject_cast<DictationStudyController*>(controller));
}

// The pointer is stored before the signal, so a handler that reads the property back gets the new
// controller.
void DictationStudyViewExtension::setController(DictationStudyController* controller) {
    if (controller != m_controller) {
        m_controller = controller;
        Q_EMIT controllerChanged();
    }
}

void DictationStudyViewExtension::openMobileStudyPanel(QQuickItem* context, QQmlComponent* panel,
                                                       int initialTab) {
    startDetached(showMobileStudyPanel(context, panel, initialTab));
}

QCoro::Task<> DictationStudyViewExtension::showMobileStudyPanel(QQuickItem* context,
                                                                QQmlComponent* panel,
                                                                int initialTab) {
    // The tab is chosen before the sheet is requested, so the panel can open on it. With -1, or
    // without a controller, this step is skipped and the sheet is still shown.
    if (m_controller && initialTab >= 0) {
        m_controller->chooseTab(initialTab);
    }
    AppBottomSheetOptions options;
    options.backgroundColor = ThemeController::instance()->design().surface;
    options.builder = panel;
    options.isScrollControlled = true;
    options.enableDrag = false;
    auto showing = showAppModalBottomSheet(context, std::move(options));
    co_await std::move(showing);
}

// Loads the section, then turns on listen-only mode. The controller is copied to a local weak
// pointer and no member of this object is read after the await, so the load may outlast both
// objects.
QCoro::Task<> DictationStudyViewExtension::listenToSection(DictationSelection selection) {
    QPointer<DictationStudyController> controller = m_controller;
    if (!controller) {
        co_return;
    }
    controller->dismissMobileStudyPanelForSectionSelection();
    if (controller->playback()) {
        controller->playback()->pausePracticeFlow();
    }
    if (controller->sections()) {
        auto loading = controller->sections()->applySelection(std::move(selection), false, true,
                                                              true);
        co_await std::move(loading);
    }
    // The controller may have been destroyed or unmounted while the section loaded, so it is
    // tested again, null first, before its state is read.
    if (!controller || !controller->mounted() || !controller->state()) {
        co_return;
    }
    DictationState* state = controller->state();
    // Without a current word there is nothing to listen to and the mode stays as it was; a mode
    // already on is not set again.
    if (state->hasCurrentWord() && !state->modeState->listenOnlyActive && controller->mode()) {
        controller->mode()->setListenOnlyMode(true);
    }
}

QList<WordData> DictationStudyViewExtension::wordsCardWords(const TestData& test) {
    QList<WordData> words;
    const QList<WordData>& source = test.wordsData;
    words.reserve(source.size());
    for (int i = 0; i < source.size(); ++i) {
        // A value copy: the source map is copied whole, so the card never edits the section.
        WordData copy = source.at(i);
        // The position replaces the index the word carried: three words stored with 7, 8 and 9
        // come out as 0, 1 and 2.
        copy.originalIndex = i;
        words.append(copy);
    }
    return words;
}

QCoro::Task<> DictationStudyViewExtension::openWordsCard(DictationSelection selection) {
    QPointer<DictationStudyController> controller = m_controller;
    // The request below needs the user and the update callback from this session type's
    // configuration. Another session type casts to null, and the action then ends before the panel
    // is dismissed or playback paused.
    auto* session = controller ? qobject_cast<DictationSessionController*>(controller->session())
                               : nullptr;
    if (!controller || !controller->mounted() || !session) {
        co_return;
    }
    controller->dismissMobileStudyPanelForSectionSelection();
    if (controller->playback()) {
        controller->playback()->pausePracticeFlow();
    }
    DictationWordsCardRequest request;
    request.chapterIndex = selection.chapterIndex;
    request.chapterName = selection.chapter.chapterName;
    request.corpusLabel =
        localizedSpecialCorpusLabel(selection.corpusName, selection.corpusLabel);
    request.corpusName = selection.corpusName;
    request.testName = selection.test.name;
    request.testIndex = selection.testIndex;
    request.words = wordsCardWords(selection.test);
    request.user = session->configuration().user;
    request.onUserUpdated = session->configuration().onUserUpdated;
    auto pushing = pushDictationWordsCardPage(std::move(request));
    co_await std::move(pushing);
}

QCoro::Task<> DictationStudyViewExtension::recordSection(DictationSelection selection) {
    QPointer<DictationStudyController> controller = m_controller;
    if (!controller || !controller->session()) {
        co_return;
    }
    // The dialog gets this to call later, when the controller may be gone, so the weak pointer is
    // captured by value and tested at the time of the call.
    std::function<void()> beforeRecording = [controller] {
        if (controller) {
            controller->hidePanelBeforeRecording();
        }
    };
    auto showing = showSectionRecordingConfigDialog(
        std::move(selection), std::move(beforeRecording), controller->session());
    co_await std::move(showing);
}

}  // namespace corvanta
