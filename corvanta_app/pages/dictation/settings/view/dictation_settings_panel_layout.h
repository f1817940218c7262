#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/utils/shared_task.h"

namespace corvanta {

// What the settings panel asks of the page and its session. The page fills it from the session
// controller, its playback and keyboard controllers and the window; tests hand fakes.
struct DictationSettingsPanelHost {
    std::function<bool()> claimRoute = [] { return true; };
    std::function<void()> releaseRoute = [] {};
    std::function<void()> pausePracticeFlow = [] {};
    std::function<QCoro::Task<>()> resumePracticeFlow = []() -> QCoro::Task<> { co_return; };
    // Practice is running: not paused, and playing or a play request is active.
    std::function<bool()> practiceRunning = [] { return false; };
    std::function<bool()> mounted = [] { return true; };
    std::function<bool()> hasWords = [] { return true; };
    std::function<void()> didPopNext = [] {};
    std::function<QCoro::Task<>()> waitForProcessingScopeActivation = []() -> QCoro::Task<> {
        co_return;
    };
    // Starts the practice-audio preload without announcing a start; completes with it.
    std::function<QCoro::Task<>()> ensurePracticeAudioPreload = []() -> QCoro::Task<> {
        co_return;
    };
    std::function<QCoro::Task<>()> waitForAudioActivationIfPending = []() -> QCoro::Task<> {
        co_return;
    };
    std::function<QCoro::Task<>()> activateAudioControlsFromGesture = []() -> QCoro::Task<> {
        co_return;
    };
    std::function<QCoro::Task<>()> nextFrame = []() -> QCoro::Task<> { co_return; };
    // The window, the keyboard and the focus.
    std::function<bool()> narrowWindow = [] { return false; };
    std::function<bool()> keyboardVisible = [] { return false; };
    std::function<bool()> answerHasFocus = [] { return false; };
    std::function<bool()> editableHasFocus = [] { return false; };
    std::function<bool()> anyFocus = [] { return false; };
    std::function<bool()> longSentenceInput = [] { return false; };
    std::function<void()> unfocusAll = [] {};
    std::function<void()> hideTextInput = [] {};
    // Mounted, not listen-only, no wrong-answer review, the input box shown.
    std::function<bool()> answerFocusAllowed = [] { return true; };
    std::function<void()> requestAnswerFocus = [] {};
    // The settings panel tab, set inside the settings controller's update.
    std::function<void(int)> setTab = [](int) {};
};

// Opens, lays out and dismisses the dictation settings panel of one page. The view shows the
// panel when `showRequested` arrives and reports its closing with `panelClosed`.
class DictationSettingsPanelLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool sheet READ sheet NOTIFY openChanged)
    // The tab last set through the panel (the settings controller keeps the same value).
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)

public:
    explicit DictationSettingsPanelLayout(DictationSettingsPanelHost host,
                                          QObject* parent = nullptr);

    // In a narrow window: the keyboard is up, the answer field or an editable text has focus.
    bool isMobileKeyboardActive() const;

    // False when nothing opened (tab 2 with the soft keyboard up, or a panel already open).
    Q_INVOKABLE bool openSettingsTab(int tab, bool autoStartAfterDismissal);
    Q_INVOKABLE bool openPlaybackSettings();
    bool openSettingsPanel(bool autoStartAfterDismissal = false, bool requestFocus = true);

    // The panel's route has completed, however it closed.
    Q_INVOKABLE void panelClosed();
    // Showing the panel failed: the route claim goes back.
    Q_INVOKABLE void panelFailedToShow();
    // The start button of either navigation.
    Q_INVOKABLE void startDictation();
    // A tab of either navigation.
    Q_INVOKABLE void selectTab(int tab);

    bool isOpen() const { return m_open; }
    bool sheet() const { return m_sheet; }
    int currentTab() const { return m_tab; }
    bool restoreFocus() const { return m_restoreFocus; }
    // The mode view's restore-focus callback.
    Q_INVOKABLE void setRestoreFocus(bool value) { m_restoreFocus = value; }

    // At most one runs; a second request joins it.
    QCoro::Task<> dismissalFlow(bool resume);
    QCoro::Task<> startButtonFlow();

Q_SIGNALS:
    void openChanged();
    void currentTabChanged();
    void showRequested(bool sheet, bool requestFocus);
    void closeRequested();
    void refreshRequested();

private:
    QCoro::Task<bool> runDismissal(bool resume);
    QCoro::Task<> restoreAnswerFocusAfterFrame();
    void setTab(int tab);

    DictationSettingsPanelHost m_host;
    bool m_open = false;
    int m_tab = 0;
    bool m_sheet = false;
    bool m_restoreFocus = false;
    bool m_startRequested = false;
    bool m_autoStartAfterDismissal = false;
    SharedTask<bool> m_dismissal;
    int m_dismissalRuns = 0;
};

}  // namespace corvanta
