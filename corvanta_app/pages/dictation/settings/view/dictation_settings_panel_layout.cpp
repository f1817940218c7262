#include "dictation_settings_panel_layout.h"

#include <QPointer>

#include "services/utils/detached_task.h"

namespace corvanta {

namespace {

QCoro::Task<bool> asBool(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

}  // namespace

DictationSettingsPanelLayout::DictationSettingsPanelLayout(DictationSettingsPanelHost host,
                                                           QObject* parent)
    : QObject(parent), m_host(std::move(host)) {}

bool DictationSettingsPanelLayout::isMobileKeyboardActive() const {
    return m_host.narrowWindow() &&
           (m_host.keyboardVisible() || m_host.answerHasFocus() || m_host.editableHasFocus());
}

bool DictationSettingsPanelLayout::openSettingsTab(int tab, bool autoStartAfterDismissal) {
    // The display tab stays shut while the learner types on a phone.
    if (tab == 2 && isMobileKeyboardActive()) {
        return false;
    }
    setTab(tab);
    return openSettingsPanel(autoStartAfterDismissal, true);
}

bool DictationSettingsPanelLayout::openPlaybackSettings() {
    setTab(0);
    return openSettingsPanel(false, false);
}

bool DictationSettingsPanelLayout::openSettingsPanel(bool autoStartAfterDismissal,
                                                     bool requestFocus) {
    if (!m_host.claimRoute()) {
        return false;
    }
    m_host.pausePracticeFlow();
    // A wide window has no on-screen keyboard to bring back unasked: closing always hands the
    // keys back to the answer field, so the first letters typed after the panel are not lost.
    const bool narrow = m_host.narrowWindow();
    m_restoreFocus = !narrow && !m_host.longSentenceInput();
    if (narrow) {
        const bool answerFocused = m_host.answerHasFocus();
        if (answerFocused || m_host.anyFocus()) {
            m_restoreFocus = answerFocused && !m_host.longSentenceInput();
            m_host.unfocusAll();
            m_host.hideTextInput();
        }
    }
    m_autoStartAfterDismissal = autoStartAfterDismissal;
    m_sheet = narrow;
    m_open = true;
    Q_EMIT openChanged();
    Q_EMIT showRequested(narrow, requestFocus);
    return true;
}

void DictationSettingsPanelLayout::panelFailedToShow() {
    m_host.releaseRoute();
    m_open = false;
    Q_EMIT openChanged();
}

void DictationSettingsPanelLayout::panelClosed() {
    if (!m_open) {
        return;
    }
    m_open = false;
    Q_EMIT openChanged();
    m_host.releaseRoute();
    m_host.unfocusAll();
    m_host.hideTextInput();
    m_host.didPopNext();
    if (m_restoreFocus) {
        m_restoreFocus = false;
        if (!m_host.longSentenceInput()) {
            startDetached(restoreAnswerFocusAfterFrame());
        }
    }
    const bool resume = m_autoStartAfterDismissal || m_startRequested;
    m_startRequested = false;
    startDetached(dismissalFlow(resume));
}

QCoro::Task<> DictationSettingsPanelLayout::restoreAnswerFocusAfterFrame() {
    QPointer self(this);
    co_await m_host.nextFrame();
    if (self && m_host.answerFocusAllowed()) {
        m_host.requestAnswerFocus();
    }
}

void DictationSettingsPanelLayout::setTab(int tab) {
    m_host.setTab(tab);
    if (tab != m_tab) {
        m_tab = tab;
        Q_EMIT currentTabChanged();
    }
}

void DictationSettingsPanelLayout::selectTab(int tab) {
    setTab(tab);
    Q_EMIT refreshRequested();
}

void DictationSettingsPanelLayout::startDictation() {
    startDetached(startButtonFlow());
}

QCoro::Task<> DictationSettingsPanelLayout::dismissalFlow(bool resume) {
    if (!m_dismissal.isValid() || m_dismissal.isDone()) {
        ++m_dismissalRuns;
        m_dismissal = SharedTask<bool>::start(runDismissal(resume));
    }
    const SharedTask<bool> running = m_dismissal;
    co_await running.result();
}

QCoro::Task<bool> DictationSettingsPanelLayout::runDismissal(bool resume) {
    // The host outlives the layout's flows only by copy: every step uses this copy.
    const DictationSettingsPanelHost host = m_host;
    co_await host.nextFrame();
    if (!host.mounted() || !host.hasWords()) {
        co_return false;
    }
    co_await host.waitForProcessingScopeActivation();
    if (!host.mounted()) {
        co_return false;
    }
    const SharedTask<bool> preload = SharedTask<bool>::start(asBool(host.ensurePracticeAudioPreload()));
    co_await host.waitForAudioActivationIfPending();
    if (!host.mounted()) {
        co_return false;
    }
    try {
        co_await preload.result();
    } catch (...) {
        // A failed preload leaves playing to the next ordinary play.
    }
    if (!resume || !host.mounted() || !host.hasWords() || host.practiceRunning()) {
        co_return false;
    }
    co_await host.resumePracticeFlow();
    co_return true;
}

QCoro::Task<> DictationSettingsPanelLayout::startButtonFlow() {
    const DictationSettingsPanelHost host = m_host;
    if (!host.mounted()) {
        co_return;
    }
    QPointer self(this);
    m_startRequested = true;
    const int runsBefore = m_dismissalRuns;
    const SharedTask<bool> activation =
        SharedTask<bool>::start(asBool(host.activateAudioControlsFromGesture()));
    Q_EMIT closeRequested();
    co_await host.nextFrame();
    if (!host.mounted()) {
        co_return;
    }
    try {
        co_await activation.result();
    } catch (...) {
        // Without unlocked audio the flow still resumes; playing reports its own failure.
    }
    if (!self || !host.mounted()) {
        co_return;
    }
    // The release of the panel has started the flow with resume already; join that one even
    // when it has ended, so that practice resumes once.
    if (self->m_dismissalRuns != runsBefore) {
        const SharedTask<bool> joined = self->m_dismissal;
        co_await joined.result();
        co_return;
    }
    co_await self->dismissalFlow(true);
}

}  // namespace corvanta
