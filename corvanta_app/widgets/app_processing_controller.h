#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include "app_processing_frame_scheduler.h"
#include "services/utils/timers.h"

class QQuickWindow;
class QQmlEngine;
class QJSEngine;

namespace corvanta {

class AppProcessingController;

struct AppProcessingOptions {
    std::optional<double> progress = std::nullopt;
    bool dismissible = true;
    bool blocksInteraction = false;
    bool crossesRoutes = false;
    bool showInStartupLoadingPage = false;
    bool showInFullScreenLoadingPage = false;
    // Compared by identity only.
    const void* owner = nullptr;
    std::function<void()> onCancel = nullptr;
};

struct AppProcessingUpdate {
    std::optional<QString> message = std::nullopt;
    std::optional<double> progress = std::nullopt;
    bool clearProgress = false;
    std::optional<bool> dismissible = std::nullopt;
    std::optional<bool> blocksInteraction = std::nullopt;
};

// The caller's handle of one processing task.
class AppProcessingTask : public QObject {
    Q_OBJECT

public:
    AppProcessingTask(AppProcessingController* controller, int id);

    int id() const { return m_id; }
    // Closed by its caller or cancelled. A task hidden by a newer one stays open.
    bool isClosed() const { return m_closed; }
    bool isCancelled() const { return m_cancelled; }
    // Whether the overlay shows this task now.
    bool isShown() const;
    bool hasBeenDrawn() const { return m_drawn; }

    void update(const AppProcessingUpdate& change);
    void close();
    // Completes once the overlay has had a chance to draw the task.
    QCoro::Task<> whenShown();

Q_SIGNALS:
    void drawn();

private:
    friend class AppProcessingController;
    void markDrawn();

    QPointer<AppProcessingController> m_controller;
    int m_id;
    bool m_closed = false;
    bool m_cancelled = false;
    bool m_drawn = false;
};

using AppProcessingTaskPtr = std::shared_ptr<AppProcessingTask>;

// Every long operation reports itself here; the overlay draws the newest open task. When that
// task ends, the newest older task that is still open is shown again.
class AppProcessingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ isVisible NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QVariant progress READ progressValue NOTIFY stateChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
    Q_PROPERTY(bool blocksInteraction READ blocksInteraction NOTIFY stateChanged)
    Q_PROPERTY(bool showInStartupLoadingPage READ showInStartupLoadingPage NOTIFY stateChanged)
    Q_PROPERTY(
        bool showInFullScreenLoadingPage READ showInFullScreenLoadingPage NOTIFY stateChanged)
    Q_PROPERTY(bool showsFullScreenPage READ showsFullScreenPage NOTIFY stateChanged)
    Q_PROPERTY(bool showsBarrier READ showsBarrier NOTIFY stateChanged)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY stateChanged)
    Q_PROPERTY(bool closeVisible READ closeVisible NOTIFY stateChanged)

public:
    struct State {
        bool visible = false;
        QString message;
        std::optional<double> progress;
        bool blocksInteraction = false;
        bool dismissible = true;
        bool showInStartupLoadingPage = false;
        bool showInFullScreenLoadingPage = false;
    };

    // The process-wide controller, on Qt timers and the attached window's frames.
    static AppProcessingController* instance();
    static AppProcessingController* create(QQmlEngine*, QJSEngine*);

    AppProcessingController(std::shared_ptr<AppFrameScheduler> frames,
                            TimerFactory timers, QObject* parent = nullptr);
    ~AppProcessingController() override;

    AppProcessingTaskPtr show(const QString& message, AppProcessingOptions options = {});

    // Shows a task without the page flags and without onCancel, waits until it is drawn, runs
    // the action and closes the task however the action ends.
    template <typename Action>
    auto run(QString message, Action action, AppProcessingOptions options = {})
        -> decltype(action(std::declval<AppProcessingTaskPtr>()));

    void cancelOwner(const void* owner);
    Q_INVOKABLE void cancelActive();
    Q_INVOKABLE void cancelAll();
    // Called by the router on every push, pop, removal and replacement of a route.
    Q_INVOKABLE void notifyRouteChanged();
    // The overlay hands over its window so that frames can be awaited.
    Q_INVOKABLE void attachWindow(QQuickWindow* window);

    const State& state() const { return m_state; }
    // Where this controller learns about frames; others wait on the same frames.
    std::shared_ptr<AppFrameScheduler> frameScheduler() const { return m_frames; }
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    std::optional<int> activeId() const { return m_activeId; }

    bool isVisible() const { return m_state.visible; }
    QString message() const { return m_state.message; }
    QVariant progressValue() const;
    QString progressText() const;
    bool blocksInteraction() const { return m_state.blocksInteraction; }
    bool showInStartupLoadingPage() const { return m_state.showInStartupLoadingPage; }
    bool showInFullScreenLoadingPage() const { return m_state.showInFullScreenLoadingPage; }
    bool showsFullScreenPage() const;
    bool showsBarrier() const;
    bool showsCard() const;
    bool closeVisible() const;

    // Card geometry for a window width; a negative or NaN width means the size is unknown.
    Q_INVOKABLE static double cardMaxWidth(double windowWidth);
    Q_INVOKABLE static double cardTopOffset(double windowWidth);

    static QString normalizeMessage(const QString& message);
    static std::optional<double> normalizeProgress(std::optional<double> progress);
    static QString percentText(std::optional<double> progress);

Q_SIGNALS:
    void stateChanged();

private:
    friend class AppProcessingTask;

    struct Entry {
        AppProcessingTaskPtr task;
        const void* owner = nullptr;
        QString message;
        std::optional<double> progress;
        bool dismissible = true;
        bool blocksInteraction = false;
        bool crossesRoutes = false;
        bool showInStartupLoadingPage = false;
        bool showInFullScreenLoadingPage = false;
        std::function<void()> onCancel;
    };

    void updateTask(int id, const AppProcessingUpdate& change);
    void closeTask(int id);
    void cancelWhere(const std::function<bool(const Entry&)>& selected);
    void showNewestRemaining();
    void publish();
    void waitForFrame(const AppProcessingTaskPtr& task);

    std::shared_ptr<AppFrameScheduler> m_frames;
    WindowFrameScheduler* m_windowFrames = nullptr;
    TimerFactory m_timers;
    // Ordered by id, which is also the order of creation.
    std::map<int, Entry> m_entries;
    std::optional<int> m_activeId;
    int m_lastId = 0;
    State m_state;
    bool m_notifyScheduled = false;
};

template <typename Action>
auto AppProcessingController::run(QString message, Action action, AppProcessingOptions options)
    -> decltype(action(std::declval<AppProcessingTaskPtr>())) {
    options.showInStartupLoadingPage = false;
    options.showInFullScreenLoadingPage = false;
    options.onCancel = nullptr;
    AppProcessingTaskPtr task = show(message, std::move(options));
    co_await task->whenShown();
    std::exception_ptr failure;
    using Result = typename decltype(action(task))::value_type;
    if constexpr (std::is_void_v<Result>) {
        try {
            co_await action(task);
        } catch (...) {
            failure = std::current_exception();
        }
        task->close();
        if (failure) {
            std::rethrow_exception(failure);
        }
    } else {
        std::optional<Result> result;
        try {
            result.emplace(co_await action(task));
        } catch (...) {
            failure = std::current_exception();
        }
        task->close();
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return std::move(*result);
    }
}

}  // namespace corvanta
