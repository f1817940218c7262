#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "services/utils/timers.h"

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

namespace corvanta {

// True while the page that opened a dialog is still current. The router provides it; without
// one the owner is always current.
using AppPageOwnerGuard = std::function<bool()>;
using AppPageOwnerGuardProvider = std::function<AppPageOwnerGuard(QQuickItem* context)>;

void setAppPageOwnerGuardProvider(AppPageOwnerGuardProvider provider);

// Dialogs and bottom sheets count as routes for the route observer: each one reports its opening
// and its closing. The router installs the reporter; without one nothing is reported.
struct AppDialogRouteEvent {
    enum class Kind { dialog, bottomSheet };
    Kind kind = Kind::dialog;
    QString name;  // unique for each opened dialog
    bool opened = true;
};
using AppDialogRouteReporter = std::function<void(const AppDialogRouteEvent&)>;
void setAppDialogRouteReporter(AppDialogRouteReporter reporter);
// The dialogs' timers (owner checks and the settle wait); Qt timers unless replaced.
void setAppDialogTimerFactory(TimerFactory factory);

// One open dialog: carries its result back to the awaiting function and closes the dialog when
// its owner page is gone.
class AppDialogSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dialog functions")

public:
    AppDialogSession(AppPageOwnerGuard owner, TimerFactory timers,
                     QObject* parent = nullptr);
    ~AppDialogSession() override;

    bool isFinished() const { return m_finished; }
    // Runs the owner check; the dialog calls it once it is shown, the timer every 100 ms.
    Q_INVOKABLE void checkOwner();
    Q_INVOKABLE void finish(const QVariant& result);

Q_SIGNALS:
    void closeRequested();
    void finished(const QVariant& result);

private:
    AppPageOwnerGuard m_owner;
    std::unique_ptr<Timer> m_guardTimer;
    bool m_closing = false;
    bool m_finished = false;
};

struct AppDialogOptions {
    // A text, or a QQmlComponent* for a title view.
    QVariant title;
    QQmlComponent* content = nullptr;
    // Built with the dialog handed to its `dialog` property, so buttons can close it.
    QQmlComponent* actions = nullptr;
    bool barrierDismissible = true;
    std::optional<double> maxWidth;
};

struct AppTesseraDialogOptions {
    QVariant header;
    QQmlComponent* content = nullptr;
    QQmlComponent* footer = nullptr;
    bool closable = true;
};

struct AppSheetConstraints {
    double minWidth = 0;
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = 0;
    double maxHeight = std::numeric_limits<double>::infinity();
};

struct AppBottomSheetOptions {
    QColor backgroundColor;
    QQmlComponent* builder = nullptr;
    bool isScrollControlled = false;
    std::optional<QColor> barrierColor;
    std::optional<AppSheetConstraints> constraints;
    std::optional<double> elevation;
    bool enableDrag = true;
    bool isDismissible = true;
    bool showDragHandle = false;
    bool useBottomSafeArea = true;
    bool useRootNavigator = false;
};

// A text of a dialog: a catalogue key (or a literal interface text) and the arguments of its
// placeholders. The dialog resolves it itself, so an open dialog follows a change of language.
struct AppDialogText {
    AppDialogText() = default;
    AppDialogText(QString text) : key(std::move(text)) {}
    AppDialogText(const char* text) : key(QString::fromUtf8(text)) {}
    AppDialogText(QString textKey, QStringList textArgs)
        : key(std::move(textKey)), args(std::move(textArgs)) {}

    // The text in the current language.
    QString resolved() const;

    QString key;
    QStringList args;
};

// Geometry rules of the dialogs.
class AppDialogLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The content of a dialog with a maximum width; infinite without one.
    Q_INVOKABLE static double contentMaxWidth(const QVariant& maxWidth);
    Q_INVOKABLE static double dialogMaxWidth(const QVariant& maxWidth);
    static double bottomSheetHeightLimit(double windowHeight);
    static AppSheetConstraints bottomSheetConstraints(
        double windowHeight, const std::optional<AppSheetConstraints>& constraints);
};

QCoro::Task<QVariant> showAppDialog(QQuickItem* context, AppDialogOptions options);
QCoro::Task<bool> showAppConfirm(QQuickItem* context, AppDialogText title,
                                 AppDialogText message, QString confirmLabel,
                                 std::optional<QString> cancelLabel = std::nullopt,
                                 QString icon = QString());
QCoro::Task<QVariant> showAppTesseraDialog(QQuickItem* context, AppTesseraDialogOptions options);
// Without `barrierDismissible`, neither the barrier nor Escape closes it; only its body does.
QCoro::Task<QVariant> showAppCustomDialog(QQmlComponent* builder, QQuickItem* context,
                                          bool barrierDismissible = true);
// The custom dialog with the body at `bodyUrl`, which finds `state` as the context property
// `stateName`; the body's objects live as long as `state`.
QCoro::Task<QVariant> showAppCustomDialogWithState(QQuickItem* context, const QUrl& bodyUrl,
                                                   const QString& stateName, QObject* state,
                                                   bool barrierDismissible = true);
QCoro::Task<QVariant> showAppModalBottomSheet(QQuickItem* context, AppBottomSheetOptions options);

// Shows a dialog's `state` through a test's `presenter` when one is set, else through `overlay`
// while `context` lives; however that ends, the state hears it was dismissed and goes, and a
// failure reaches the caller after that.
template <typename State, typename Presenter, typename Overlay>
QCoro::Task<> presentDialogState(QQuickItem* context, State* state, Presenter presenter,
                                 Overlay overlay) {
    QPointer<QQuickItem> guard(context);
    std::exception_ptr failure;
    try {
        if (presenter) {
            QCoro::Task<> presenting = presenter(guard.data(), state);
            co_await std::move(presenting);
        } else if (guard) {
            QCoro::Task<> presenting = overlay(guard.data(), state);
            co_await std::move(presenting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    state->dismissed();
    state->deleteLater();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// 240 ms, then the end of the current or next frame of the window, or 80 ms, whichever is first.
QCoro::Task<> waitForAppDialogDismissal(QQuickWindow* window = nullptr);

template <typename T>
QCoro::Task<T> awaitAppDialog(QCoro::Task<T> pending, QQuickWindow* window = nullptr) {
    // Held across the wait: a window closed while the dialog was open (the application quitting
    // with it on screen) is gone when the dialog's task ends.
    const QPointer<QQuickWindow> target(window);
    T result = co_await std::move(pending);
    co_await waitForAppDialogDismissal(target.data());
    co_return result;
}

}  // namespace corvanta
