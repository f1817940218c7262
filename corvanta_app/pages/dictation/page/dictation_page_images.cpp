/*
 * Turns the state of a page scope's current session into what the image layers draw, and wires the
 * settings panel to that session. The image model stores no derived values: its getters recompute
 * from the scope on demand, and its change signal tells bindings when to read again. The panel
 * gets a set of callbacks that look the session up when they run, so they answer with false or do
 * nothing while there is none. Scope pointers kept in the model or in callbacks are guarded,
 * because the scope may be destroyed first.
 */
#include "dictation_page_images.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

#include "l10n/uii18n.h"
#include "pages/dictation/focus/view/dictation_surface_session.h"
#include "pages/dictation/images/dictation_image_sources.h"
#include "pages/dictation/main_controller/dictation_keyboard_controller.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "pages/dictation/playback/dictation_playback_controller.h"
#include "pages/dictation/settings/dictation_page_settings_controller.h"
#include "pages/dictation/settings/view/dictation_settings_panel_layout.h"
#include "services/utils/text_semantics.h"
#include "services/utils/timers.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

// Builds a fresh snapshot on each call, empty when there is no scope or no session, so callers
// test the optional before reading it.
std::optional<FocusViewState> focusStateOf(const DictationPageScope* scope) {
    const DictationSessionController* session = scope ? scope->session() : nullptr;
    if (!session) {
        return std::nullopt;
    }
    return focusViewStateOf(*session, scope->windowWidth(), std::nullopt, false,
                            scope->keyboardVisible());
}

// Matches by class name along the inheritance chain, so controls derived from these Qt Quick items
// count too.
bool editableHasFocus() {
    const QObject* focus = QGuiApplication::focusObject();
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

// Focus lives in two places, the page's own focus nodes and Qt's focus object, and both are
// cleared. The Qt object is read after the node is released, so the second step acts on whatever
// still holds focus then.
void unfocusPrimary() {
    if (DictationFocusNode* node = DictationFocusNode::primaryFocus()) {
        node->unfocus();
    }
    if (auto* item = qobject_cast<QQuickItem*>(QGuiApplication::focusObject())) {
        item->setFocus(false);
    }
}

// The session hands out its playback by a more general type; the result is null when the object is
// of another class, so callers must check it.
DictationPlaybackController* playbackOf(DictationSessionController* session) {
    return session ? dynamic_cast<DictationPlaybackController*>(&session->playback()) : nullptr;
}

}  // namespace

void DictationImageLayerModel::setScope(DictationPageScope* scope) {
    if (scope == m_scope) {
        return;
    }
    // Drops the links to the previous scope first; otherwise its signals would keep triggering
    // re-reads here.
    for (const auto& connection : std::exchange(m_connections, {})) {
        disconnect(connection);
    }
    m_scope = scope;
    if (scope) {
        // The braced list compiles only while these signals share one signature; a signal with
        // different parameters needs its own connect.
        for (auto signal : {&DictationPageScope::pageChanged, &DictationPageScope::progressChanged,
                            &DictationPageScope::keyboardVisibleChanged,
                            &DictationPageScope::windowWidthChanged}) {
            m_connections << connect(scope, signal, this, &DictationImageLayerModel::changed);
        }
    }
    // Also emitted for a null scope, so bindings fall back to the empty values.
    Q_EMIT changed();
}

QStringList DictationImageLayerModel::sources() const {
    const auto focus = focusStateOf(m_scope);
    if (!focus || focus->useLongSentenceInput()) {
        return {};
    }
    return resolveDictationImageSources(focus->inputTargetWordData(),
                                        &resolveDictationImageSourceText,
                                        &parseDictationImageSourceText);
}

bool DictationImageLayerModel::shown() const {
    const auto focus = focusStateOf(m_scope);
    // The order matters: a filled focus state proves that m_scope is set before it is dereferenced
    // here.
    if (!focus || focus->useLongSentenceInput() || !m_scope->state()->reviewState.showWordImage) {
        return false;
    }
    const auto word = focus->inputTargetWordData();
    return word && !jsIsBlank(word->word);
}

// Reads 0 without a state, which keeps imageKey usable before a session exists.
int DictationImageLayerModel::attemptCount() const {
    const DictationState* state = m_scope ? m_scope->state() : nullptr;
    return state ? state->reviewState.attemptCount : 0;
}

// With prefix "hero-", sources a.png and b.png and attempt 2 the key is "hero-a.png-b.png-2". The
// next attempt ends in 3, so the key changes even though the pictures are the same.
QString DictationImageLayerModel::imageKey(const QString& prefix) const {
    return prefix + sources().join(QLatin1Char('-')) + QLatin1Char('-') +
           QString::number(attemptCount());
}

// An inset of 47 gives 101, or 55 while the keyboard is visible.
double DictationImageLayerModel::heroTop(double topInset, bool keyboardVisible) {
    return topInset + (keyboardVisible ? 8 : 54);
}

// The bottom edge stays at 48% of the window height: 800 with top 101 gives 384 - 101 = 283. A
// window of 200 would give -5 and is clamped to 0.
double DictationImageLayerModel::heroHeight(double windowHeight, double top) {
    return std::max(0.0, 0.48 * windowHeight - top);
}

void DictationImageLayerModel::defaultImageTap() {
    handleDefaultImageTap(m_scope);
}

void handleDefaultImageTap(DictationPageScope* scope) {
    if (scope && scope->isPhone()) {
        return;
    }
    const QString key = QStringLiteral("dictation.placeholder.image.uploadPrompt");
    const QString text = UiI18n::tr(key);
    // A result equal to the key counts as untranslated, and like an empty one it is replaced by
    // the built-in text.
    AppInfoMessage::showInfo(text != key && !text.isEmpty()
                                 ? text
                                 : QStringLiteral("欢迎为单词上传图片，一起完善图库"));
    // Without a scope or session the message above still appears, but no report opens.
    if (scope && scope->session()) {
        scope->openWordErrorReport();
    }
}

DictationPageActions dictationPageActions(DictationPageScope* scope) {
    const QPointer<DictationPageScope> guarded(scope);
    DictationPageActions actions;
    // The surfaces' taps lie under the settings panel when it is shown: a press inside the panel
    // over them still reaches their tap handlers, and must not switch the panel's tab.
    actions.openSettingsTab = [guarded](int tab) {
        if (guarded && !guarded->settingsPanelShown()) {
            guarded->openSettingsTab(tab, false);
        }
    };
    actions.defaultImageTap = [guarded] { handleDefaultImageTap(guarded); };
    return actions;
}

DictationSettingsPanelLayout* makeDictationSettingsPanel(DictationPageScope* scope) {
    const QPointer<DictationPageScope> page(scope);
    // Resolved anew at each call and not cached, so the panel follows the page when its session
    // changes.
    auto session = [page]() -> DictationSessionController* {
        return page ? page->session() : nullptr;
    };
    DictationSettingsPanelHost h;
    h.claimRoute = [session] { return session() && session()->claimSettingsPanelRoute(); };
    h.releaseRoute = [session] {
        if (session()) {
            session()->releaseSettingsPanelRoute();
        }
    };
    h.pausePracticeFlow = [session] {
        if (auto* playback = playbackOf(session())) {
            playback->pausePracticeFlow();
        }
    };
    // The session is looked up before the suspension and nothing captured is touched after it;
    // without a session the task finishes at once.
    h.resumePracticeFlow = [session]() -> QCoro::Task<> {
        if (DictationSessionController* s = session()) {
            co_await s->playback().resumePracticeFlow();
        }
    };
    h.practiceRunning = [session] {
        const DictationSessionController* s = session();
        if (!s) {
            return false;
        }
        const DictationState& state = s->state();
        // A pause outweighs the rest; otherwise a playback request that is active but not yet
        // playing already counts as running.
        return !state.isPracticeFlowPaused() &&
               (state.isPlaying() || state.modeState->playbackRequestActive);
    };
    h.mounted = [session] { return session() && session()->mounted(); };
    h.hasWords = [session] { return session() && !session()->state().wordList().isEmpty(); };
    h.didPopNext = [session] {
        if (session()) {
            session()->didPopNext();
        }
    };
    h.waitForProcessingScopeActivation = [session]() -> QCoro::Task<> {
        if (DictationSessionController* s = session()) {
            co_await s->waitForProcessingScopeActivation();
        }
    };
    h.ensurePracticeAudioPreload = [session]() -> QCoro::Task<> {
        if (auto* playback = playbackOf(session())) {
            co_await playback->ensurePracticeAudioPreloadQuietly();
        }
    };
    h.waitForAudioActivationIfPending = [session]() -> QCoro::Task<> {
        if (auto* playback = playbackOf(session())) {
            co_await playback->waitForAudioActivationIfPending();
        }
    };
    h.activateAudioControlsFromGesture = [session]() -> QCoro::Task<> {
        if (auto* playback = playbackOf(session())) {
            co_await playback->activateAudioControlsFromGesture();
        }
    };
    // A zero delay resumes through the event loop, not on a rendered frame.
    h.nextFrame = []() -> QCoro::Task<> {
        co_await delayFor(std::chrono::milliseconds(0), qtTimerFactory());
    };
    // 599 is narrow, 600 is not.
    h.narrowWindow = [page] { return page && page->windowWidth() < 600; };
    h.keyboardVisible = [page] { return page && page->keyboardVisible(); };
    h.answerHasFocus = [session] {
        const DictationSessionController* s = session();
        return s && s->state().inputState->answerFocusNode &&
               s->state().inputState->answerFocusNode->hasFocus();
    };
    h.editableHasFocus = [] { return editableHasFocus(); };
    // Covers both focus systems, the same two that unfocusPrimary clears.
    h.anyFocus = [] {
        return DictationFocusNode::primaryFocus() != nullptr || editableHasFocus();
    };
    h.longSentenceInput = [page] {
        const auto focus = focusStateOf(page);
        return focus && focus->useLongSentenceInput();
    };
    h.unfocusAll = [] { unfocusPrimary(); };
    h.hideTextInput = [page] {
        if (page) {
            page->hideKeyboard();
        }
    };
    // Answers only whether the input may take focus now; requestAnswerFocus does not repeat these
    // conditions.
    h.answerFocusAllowed = [session] {
        const DictationSessionController* s = session();
        if (!s || !s->mounted()) {
            return false;
        }
        const DictationState& state = s->state();
        return !state.modeState->listenOnlyActive && !state.reviewState.reviewActive &&
               s->settings().showInputBox();
    };
    h.requestAnswerFocus = [session] {
        if (DictationSessionController* s = session()) {
            s->keyboard().requestKeyboard(s->state().inputState->answerFocusNode);
        }
    };
    h.setTab = [session](int tab) {
        if (DictationSessionController* s = session()) {
            if (auto* settings = dynamic_cast<DictationPageSettingsController*>(&s->settings())) {
                // The new tab is assigned inside the callback given to update, so the change goes
                // through the settings controller.
                settings->update([settings, tab] { settings->settingsPanelTab = tab; });
            }
        }
    };
    // The host is moved away here, so every callback must be set before this line.
    return new DictationSettingsPanelLayout(std::move(h), scope);
}

}  // namespace corvanta
