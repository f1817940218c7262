/*
 * Builds the set of callbacks through which a video synthesis uses a live dictation page. The
 * preload callbacks fetch audio and pictures, setUpView swaps the session's words and mode for the
 * synthesis and creates a view, captureWord returns one word's picture as raw pixels, and
 * cleanUpView puts the page back. These last three share one OffscreenView, so setUpView has to
 * come first and cleanUpView last, also after a failed set-up. Page, session and item are held by
 * guarded pointers because each may vanish during a wait.
 */
#include "dictation_listening_synthesis.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QUrl>

#include <qcoro/qcorosignal.h>

#include <memory>

#include "dictation_recorder_typing_target.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "section_preload_helpers.h"
#include "section_recorder_views.h"
#include "services/secure_image/secure_image_reference.h"
#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"
#include "services/utils/timers.h"

namespace corvanta {
namespace {

using std::chrono::milliseconds;

constexpr double kLogicalWidth = 1024;
// Time given to the view after a word change, before a frame is requested.
constexpr milliseconds kSettleWait{40};
// Upper limits for the waits on signals. A window that is not shown may never swap a frame, and
// the synthesis must not hang on it.
constexpr milliseconds kFrameWait{1000};
constexpr milliseconds kGrabWait{10000};

// A function-local static exists from its first use, so the factory can be installed at any time.
// While it is empty, setUpView returns false.
ListeningFrameViewFactory& viewFactory() {
    static ListeningFrameViewFactory factory;
    return factory;
}

// The view, and the page's state it borrowed for the synthesis.
struct OffscreenView {
    // item and session are guarded, not owned. The fields from currentIndex to listenOnly hold the
    // page's own values and mean something only while borrowed is true.
    QPointer<QQuickItem> item;
    QPointer<DictationSessionController> session;
    QSize size;
    int currentIndex = 0;
    QList<WordData> wordList;
    bool listenOnly = false;
    bool borrowed = false;
};

QCoro::Task<> waitForFrame(QPointer<QQuickWindow> window) {
    if (!window) {
        co_return;
    }
    // Requests a frame first: an idle window draws nothing, so frameSwapped would not come. After
    // kFrameWait the wait ends with or without a frame.
    window->update();
    co_await qCoro(window.data(), &QQuickWindow::frameSwapped, kFrameWait);
}

// Tries a secure reference, then a bundled asset, then a local file. Anything else, a failed read
// or undecodable data gives a null image, never an exception.
QCoro::Task<QImage> loadImage(QString source) {
    QByteArray bytes;
    try {
        if (const auto reference = SecureImageReference::tryParse(source)) {
            if (SecureImageRepository* repository = SecureImageService::instance()->repository()) {
                auto loading = repository->loadPlaintextImage(reference->imageId);
                bytes = co_await std::move(loading);
            }
        } else if (source.startsWith(QLatin1String("assets/"))) {
            QFile asset(QStringLiteral(":/") + source);
            if (asset.open(QIODevice::ReadOnly)) {
                bytes = asset.readAll();
            }
        } else if (SectionImagePreloadHelper::isLocalFileSource(source) &&
                   QFileInfo(source).isFile()) {
            QFile file(source);
            // Files of 64 MiB (67,108,864 bytes) or more are skipped, as the whole file is read
            // into memory.
            if (file.size() < 64 * 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
            }
        }
    } catch (...) {
        bytes.clear();
    }
    co_return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

}  // namespace

void setListeningFrameViewFactory(ListeningFrameViewFactory factory) {
    viewFactory() = std::move(factory);
}

ListeningSynthesisEnvironment dictationListeningSynthesisEnvironment(RecorderTypingTarget* page) {
    ListeningSynthesisEnvironment environment;
    // Null for a null page or another kind of target. The environment returned then reports itself
    // as not mounted and keeps its other members at their defaults.
    auto* target = qobject_cast<DictationRecorderTypingTarget*>(page);
    const QPointer<DictationRecorderTypingTarget> guarded(target);
    const QPointer<DictationSessionController> session(target ? target->sessionController()
                                                              : nullptr);
    environment.mounted = [guarded] { return guarded && guarded->isMounted(); };
    if (!session) {
        return environment;
    }
    const DictationState& state = session->state();
    // Read once, when the environment is built; a later change of the settings does not reach a
    // running synthesis.
    environment.audioRepeatCount = state.audioRepeatCount;
    environment.repeatIntervalSeconds = state.audioRepeatIntervalSeconds;
    // This and the other coroutine lambdas keep their captures in the function object, not in the
    // coroutine frame, so the environment must outlive the tasks it hands out.
    environment.preloadAudio = [session](std::function<bool()> isCancelled,
                                         ListeningSynthesisEnvironment::Progress onProgress,
                                         QList<WordData> words) -> QCoro::Task<bool> {
        // Tasks are named before their await: this compiler destroys a temporary operand of
        // co_await twice.
        auto preparing = SectionAudioPreloadHelper::preloadAllSectionAudio(
            std::move(isCancelled), std::move(onProgress), session, std::move(words));
        co_return co_await std::move(preparing);
    };
    environment.preloadImages = [guarded](std::function<bool()> isCancelled,
                                          ListeningSynthesisEnvironment::Progress onProgress,
                                          QList<WordData> words) -> QCoro::Task<bool> {
        auto warming = SectionImagePreloadHelper::preloadAllSectionImages(
            [guarded] { return guarded && guarded->isMounted(); }, std::move(isCancelled),
            std::move(onProgress), std::move(words));
        co_return co_await std::move(warming);
    };
    environment.cachedAudioPath = [session](WordData word) {
        return cachedWordAudioPath(session, std::move(word));
    };
    // Shared by the three view callbacks, and alive as long as one of them is.
    auto view = std::make_shared<OffscreenView>();
    environment.setUpView = [session, guarded, view](QSize size,
                                                     QList<WordData> words) -> QCoro::Task<bool> {
        QQuickItem* host = SectionRecorderViews::host();
        if (!session || !guarded || !guarded->isMounted() || !host || !viewFactory()) {
            co_return false;
        }
        DictationState& state = session->state();
        view->session = session;
        view->size = size;
        // The page's values are saved before anything is changed. Setting borrowed here lets
        // cleanUpView restore them even when the factory then makes no view.
        view->currentIndex = state.currentIndex;
        view->wordList = state.wordList();
        view->listenOnly = state.modeState->listenOnlyActive;
        view->borrowed = true;
        // Words, mode and index are replaced within a single page change; the synthesis starts at
        // the first word.
        session->applyPageChange([&state, words] {
            state.setWordList(words);
            state.modeState->listenOnlyActive = true;
            state.currentIndex = 0;
        });
        // Keeps the video's proportions at a fixed layout width: 1920 by 1080 is laid out as 1024
        // by 576. The width constant is a double, so nothing is cut off by integer division.
        const QSizeF logical(kLogicalWidth, kLogicalWidth * size.height() / size.width());
        view->item = viewFactory()(session.data(), host, logical);
        if (!view->item) {
            co_return false;
        }
        auto drawn = waitForFrame(view->item->window());
        co_await std::move(drawn);
        // The item may have been destroyed while the frame was awaited.
        co_return view->item != nullptr;
    };
    // wordIndex is a position in the list given to setUpView. An empty array means that no picture
    // could be taken.
    environment.captureWord = [view](qint64 wordIndex) -> QCoro::Task<QByteArray> {
        if (!view->session || !view->item) {
            co_return QByteArray();
        }
        DictationState& state = view->session->state();
        state.currentIndex = static_cast<int>(wordIndex);
        // The index is assigned directly, so the change is announced by hand. Waiting and drawing
        // follow, since an earlier grab could still show the previous word.
        state.notifyCurrentWordChanged();
        auto settling = delayFor(kSettleWait, qtTimerFactory());
        co_await std::move(settling);
        if (!view->item) {
            co_return QByteArray();
        }
        auto drawn = waitForFrame(view->item->window());
        co_await std::move(drawn);
        if (!view->item) {
            co_return QByteArray();
        }
        // Returns null when the item cannot be grabbed, for instance without a window.
        const QSharedPointer<QQuickItemGrabResult> grab = view->item->grabToImage(view->size);
        if (!grab) {
            co_return QByteArray();
        }
        // The result of the wait is not needed: after a timeout the image is still null, which the
        // next test catches.
        const auto ready = co_await qCoro(grab.data(), &QQuickItemGrabResult::ready, kGrabWait);
        Q_UNUSED(ready);
        QImage image = grab->image();
        if (image.isNull()) {
            co_return QByteArray();
        }
        // The receiver counts on exactly view->size, so a picture of another size is stretched to
        // it.
        if (image.size() != view->size) {
            image = image.scaled(view->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        // Four bytes a pixel and no padding between rows: 1280 by 720 gives 3,686,400 bytes. The
        // array copies them, as the image ends with this call.
        image = image.convertToFormat(QImage::Format_RGBA8888);
        co_return QByteArray(reinterpret_cast<const char*>(image.constBits()),
                             image.sizeInBytes());
    };
    // May be called twice or without a set-up: item is then null and borrowed false, so nothing is
    // restored again.
    environment.cleanUpView = [view] {
        if (view->item) {
            view->item->setVisible(false);
            // Hidden and detached at once, because deleteLater destroys the item only when control
            // returns to the event loop.
            view->item->setParentItem(nullptr);
            view->item->deleteLater();
        }
        view->item = nullptr;
        if (view->borrowed && view->session) {
            DictationState& state = view->session->state();
            // The page is rebuilt as it was.
            view->session->applyPageChange([&state, view] {
                state.setWordList(view->wordList);
                state.modeState->listenOnlyActive = view->listenOnly;
                state.currentIndex = view->currentIndex;
            });
            state.notifyCurrentWordChanged();
        }
        view->borrowed = false;
    };
    // Looks at the first two sources only. One that fails is left out and not replaced by a third,
    // so the list holds zero to two images.
    environment.loadWordImages = [](WordData word) -> QCoro::Task<QList<QImage>> {
        QList<QImage> images;
        for (const QString& source : SectionImagePreloadHelper::wordImageSources(word).mid(0, 2)) {
            auto loading = loadImage(source);
            const QImage image = co_await std::move(loading);
            if (!image.isNull()) {
                images.append(image);
            }
        }
        co_return images;
    };
    return environment;
}

}  // namespace corvanta
