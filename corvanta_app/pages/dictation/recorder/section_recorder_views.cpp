/*
 * Connects the recorder to the window. Installing stores the host item and the recorder in one
 * shared record and gives the recorder a set of callbacks; a run then calls these to show or hide
 * the overlay, open and close dialogs, report messages and grab frames. Without a host the overlay
 * and dialogs are not shown, so install has to come first. Messages pass through a translation
 * step that also unwraps nested failures.
 */
#include "section_recorder_views.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

#include "dictation_listening_synthesis.h"
#include "l10n/uii18n.h"
#include "section_recording_config_dialog_state.h"
#include "section_recording_view_states.h"
#include "services/section_recorder/auto_typing_recorder_controller.h"
#include "services/utils/detached_task.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/qml_object_creation.h"

namespace corvanta {
namespace {

const QUrl kOverlayUrl(QStringLiteral("qrc:/Corvanta/SectionRecorder/SectionRecordingOverlay.qml"));
const QUrl kCompletedUrl(
    QStringLiteral("qrc:/Corvanta/SectionRecorder/SectionRecordingCompletedDialog.qml"));
const QUrl kProgressUrl(
    QStringLiteral("qrc:/Corvanta/SectionRecorder/ListeningSynthesisProgressDialog.qml"));

// Holds no ownership: each pointer turns null by itself when its object is destroyed, so users
// test it before use.
struct Views {
    QPointer<QQuickItem> host;
    QPointer<AutoTypingRecorderController> recorder;
    QPointer<QQuickItem> overlay;
    QPointer<ListeningSynthesisProgress> progress;
};

Views& views() {
    static Views current;
    return current;
}

// Repeated calls are harmless: showing twice keeps the first item, hiding twice does nothing.
void setOverlayShown(bool shown) {
    Views& v = views();
    if (!shown) {
        // Gone from the window at once; deleted later, as the stop may come from its own button.
        if (QQuickItem* entry = v.overlay) {
            // Cleared before the deferred deletion, so that a show coming right after builds a new
            // item instead of finding the old one still set.
            v.overlay = nullptr;
            entry->setVisible(false);
            entry->setParentItem(nullptr);
            entry->deleteLater();
        }
        return;
    }
    if (v.overlay || !v.host) {
        return;
    }
    // The routed page lies behind the pill and is what its blur shows.
    std::unique_ptr<QObject> created = createQmlObjectFor(
        v.host, kOverlayUrl, {{QStringLiteral("backdrop"), v.host->property("page")}});
    // If the created object is not an item, the unique_ptr still owns it and deletes it on return.
    // Ownership is released only past this test and then passes to the host.
    auto* item = qobject_cast<QQuickItem*>(created.get());
    if (!item) {
        return;
    }
    created.release();
    if (auto* state = item->property("overlayState").value<QObject*>()) {
        state->setProperty("recorder", QVariant::fromValue<QObject*>(v.recorder.data()));
    }
    // Two parents with two jobs: the QObject parent deletes the item with the host, the visual
    // parent makes it appear in the scene.
    item->setParent(v.host);
    item->setParentItem(v.host);
    // Above the routed page and its chrome; popups still open on the window's overlay.
    item->setZ(1000);
    v.overlay = item;
}

QCoro::Task<> showCompleted(QString sectionName,
                            std::optional<SectionVideoRecordingResult> result) {
    Views& v = views();
    if (!v.host || !v.recorder) {
        co_return;
    }
    const AutoTypingRecorderController& recorder = *v.recorder;
    // The run's figures are read into the state here, before the dialog opens, so the recorder is
    // not needed during the wait.
    auto* state = new SectionRecordingCompletedState(
        {recorder.totalWords(), recorder.correctCount(), recorder.typoCount(),
         recorder.targetAccuracy(), recorder.elapsedSeconds()},
        std::move(sectionName), std::move(result), recorder.lastResult(), v.host);
    // The host is the state's parent and may delete it while the dialog is open; the guard
    // prevents a second deletion.
    const QPointer<SectionRecordingCompletedState> guard(state);
    auto showing = showAppCustomDialogWithState(
        v.host, kCompletedUrl, QStringLiteral("sectionRecordingCompletedState"), state);
    co_await std::move(showing);
    if (guard) {
        guard->deleteLater();
    }
}

void openProgress(ListeningSynthesisProgress* progress) {
    Views& v = views();
    v.progress = progress;
    if (v.host && progress) {
        // Host and progress go in as parameters rather than captures: the lambda object is gone
        // after this statement, while the coroutine's own copies last through the wait.
        startDetached([](QPointer<QQuickItem> host,
                         QPointer<ListeningSynthesisProgress> progress) -> QCoro::Task<> {
            if (host && progress) {
                auto showing = showAppCustomDialogWithState(
                    host, kProgressUrl, QStringLiteral("listeningSynthesisProgress"), progress,
                    false);
                co_await std::move(showing);
            }
        }(v.host, progress));
    }
}

// Only asks for closing by signal; the progress object is not deleted here.
void closeProgress() {
    if (ListeningSynthesisProgress* progress = views().progress) {
        emit progress->closeRequested();
    }
}

}  // namespace

void SectionRecorderViews::install(QQuickItem* host, AutoTypingRecorderController* recorder) {
    Views& v = views();
    v.host = host;
    v.recorder = recorder ? recorder : AutoTypingRecorderController::instance();
    RecorderViewHooks hooks;
    hooks.setOverlayShown = &setOverlayShown;
    hooks.showCompletedDialog = &SectionRecorderViews::showCompletedDialog;
    hooks.openProgressDialog = &openProgress;
    hooks.closeProgressDialog = &closeProgress;
    hooks.showError = [](QString message) {
        AppInfoMessage::showError(shownRecorderText(message));
    };
    hooks.showWarn = [](QString message) { AppInfoMessage::showWarn(shownRecorderText(message)); };
    hooks.synthesisErrorText = [](QString error) {
        return UiI18n::tr(QStringLiteral("sectionRecorder.synthesis.error"),
                          {shownRecorderText(error)});
    };
    // The callback has its own guarded host pointer and gives a null image once the host is gone
    // or sits in no window.
    hooks.grabWindowFrame = [host = QPointer<QQuickItem>(host)]() -> QImage {
        QQuickWindow* window = host ? host->window() : nullptr;
        return window ? window->grabWindow() : QImage();
    };
    v.recorder->setViewHooks(std::move(hooks));
    v.recorder->setListeningEnvironment(&dictationListeningSynthesisEnvironment);
}

// Each wrapper's text plus "{0}" is the translation key, and the remainder is translated by
// calling this function again. In the example below the first wrapper is cut off, the rest matches
// no wrapper and is translated whole, then replaces "{0}". Every call shortens the text, so the
// recursion ends; a text that is just a wrapper is translated as it stands.
QString shownRecorderText(const QString& text) {
    // A failure may wrap another: "AVAssetWriter 会话异常: 视频编码失败：磁盘空间不足".
    static const QStringList wrappers{QStringLiteral("AVAssetWriter 会话异常: "),
                                      QStringLiteral("离屏随身听合成异常: ")};
    for (const QString& wrapper : wrappers) {
        if (text.size() > wrapper.size() && text.startsWith(wrapper)) {
            QString shown = UiI18n::trText(wrapper + QStringLiteral("{0}"));
            return shown.replace(QStringLiteral("{0}"), shownRecorderText(text.mid(wrapper.size())));
        }
    }
    return UiI18n::trText(text);
}

// The callbacks are emptied before the record is reset, so the recorder no longer calls into these
// views. The recorder itself is not stopped here.
void SectionRecorderViews::uninstall() {
    Views& v = views();
    if (v.recorder) {
        v.recorder->setViewHooks({});
    }
    if (v.overlay) {
        v.overlay->deleteLater();
    }
    v = Views{};
}

QQuickItem* SectionRecorderViews::host() {
    return views().host.data();
}

AutoTypingRecorderController* SectionRecorderViews::recorder() {
    return views().recorder.data();
}

QQuickItem* SectionRecorderViews::overlayEntry() {
    return views().overlay.data();
}

void SectionRecorderViews::showCompletedDialog(const QString& sectionName,
                                               std::optional<SectionVideoRecordingResult> result) {
    // Returns at once; the coroutine holds its own copies of the name and result while the dialog
    // is open.
    startDetached(showCompleted(sectionName, std::move(result)));
}

}  // namespace corvanta
