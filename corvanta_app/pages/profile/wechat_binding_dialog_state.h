#pragma once

#include "auth/qr_code_ticker.h"
#include "models/login_user.h"
#include "services/backend/wechat_results.h"
#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class BackendApi;

// The two backend calls of a binding.
class WechatBindingBackend {
public:
    virtual ~WechatBindingBackend() = default;
    virtual QCoro::Task<WechatQrCodeResult> getWechatQrCode(QString email) = 0;
    virtual QCoro::Task<WechatAuthPollResult> pollWechatBindStatus(LoginUser user, QString email,
                                                                   QString uuid) = 0;
    // Aborts what is in flight; nothing is asked afterwards.
    virtual void dispose() = 0;
};

// Over a backend facade, which it takes over and disposes; a null one is made on first use.
std::unique_ptr<WechatBindingBackend> wechatBindingBackendOver(BackendApi* api = nullptr);

struct WechatBindingDependencies {
    std::function<std::unique_ptr<WechatBindingBackend>()> createBackend;
    TimerFactory timers;
    std::function<QDateTime()> clock;
};

// What the binding views' states are made with; a missing part takes its default (a facade of
// its own, Qt timers, the system time). Tests and the shell replace them.
void setWechatBindingDependencies(WechatBindingDependencies dependencies);
WechatBindingDependencies wechatBindingDependencies();

// The state of one WeChat binding view: the QR code of the signed-in account, its countdown from
// the issue time, the status polls and the outcome. Every start of a binding, every expiry and
// the destruction raise the generation; a pending step whose generation has moved on drops its
// result.
class WechatBindingDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The LoginUser to bind, as an opaque value.
    Q_PROPERTY(QVariant user READ userValue WRITE setUserValue NOTIFY userChanged)
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY changed)
    Q_PROPERTY(QString qrCodeUrl READ qrCodeUrl NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool expired READ isExpired NOTIFY changed)
    Q_PROPERTY(bool failed READ isFailed NOTIFY changed)
    // A tap on the QR area starts again.
    Q_PROPERTY(bool refreshable READ isRefreshable NOTIFY changed)
    // A code is shown and counts down.
    Q_PROPERTY(bool ready READ isReady NOTIFY changed)
    // The text under the panel in the failed state.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    Q_PROPERTY(bool wechatBound READ isWechatBound NOTIFY changed)
    // The LoginUser after a binding, or an invalid value.
    Q_PROPERTY(QVariant boundUser READ boundUserValue NOTIFY changed)

public:
    enum class ViewState { idle, loading, waiting, expired, failed, succeeded };
    Q_ENUM(ViewState)

    static constexpr int kLifetimeSeconds = 60;
    static constexpr int kFirstPollMs = 1000;
    static constexpr int kNextPollMs = 5000;
    static constexpr int kBusyRetryMs = 500;
    static constexpr int kCountdownTickMs = 1000;

    explicit WechatBindingDialogState(QObject* parent = nullptr);
    WechatBindingDialogState(WechatBindingDependencies dependencies, QObject* parent = nullptr);
    ~WechatBindingDialogState() override;

    const LoginUser& user() const { return m_user; }
    void setUser(const LoginUser& user);
    QVariant userValue() const;
    void setUserValue(const QVariant& value);

    ViewState viewState() const { return m_viewState; }
    QString qrCodeUrl() const { return m_qrCodeUrl; }
    QString uuid() const { return m_uuid; }
    QString failureMessage() const { return m_failureMessage; }
    int remainingSeconds() const { return m_remainingSeconds; }
    QrCodeTicker::Generation generation() const { return m_ticker.generation(); }
    bool polling() const { return m_ticker.pollInFlight(); }
    const std::optional<LoginUser>& boundUser() const { return m_boundUser; }
    QVariant boundUserValue() const;

    bool isLoading() const { return m_viewState == ViewState::loading; }
    bool isExpired() const { return m_viewState == ViewState::expired; }
    bool isFailed() const { return m_viewState == ViewState::failed; }
    bool isRefreshable() const;
    bool isReady() const;
    QString failureText() const;
    bool isWechatBound() const;

    // Starts a binding after the view's first frame, unless the handed-in user is bound.
    Q_INVOKABLE void attach(QQuickItem* view);
    // The first-frame step: a binding for a user without a WeChat id.
    Q_INVOKABLE void start();
    // Raises the generation and requests a new code.
    Q_INVOKABLE void startBinding();
    // The tap on the QR area: a new code while expired or failed, nothing otherwise.
    Q_INVOKABLE void refresh();
    // Stores the learner's choice not to be asked again, then asks the dialog to close.
    Q_INVOKABLE void neverShowAgain();

Q_SIGNALS:
    void userChanged();
    void changed();
    // After a successful binding, with the updated LoginUser.
    void bound(const QVariant& user);
    void closeRequested();

private:
    QCoro::Task<> runBinding();
    QCoro::Task<> pollOnce(QrCodeTicker::Generation generation);
    QCoro::Task<> handleNeverShowAgain();
    void countdownTick();
    void failWith(const QString& message);
    WechatBindingBackend& backend();
    qint64 nowSeconds() const;

    WechatBindingDependencies m_dependencies;
    std::unique_ptr<WechatBindingBackend> m_backend;
    QrCodeTicker m_ticker;
    QPointer<QQuickItem> m_view;
    LoginUser m_user;
    ViewState m_viewState = ViewState::idle;
    QString m_qrCodeUrl;
    QString m_uuid;
    QString m_failureMessage;
    int m_remainingSeconds = kLifetimeSeconds;
    bool m_attached = false;
    std::optional<LoginUser> m_boundUser;
};

// The WeChat mark for the binding views.
class WechatBindingAssets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static QUrl iconUrl();
    // The mark drawn in white, for coloured tiles; the plain mark when it cannot be recoloured.
    Q_INVOKABLE static QUrl whiteIconUrl();
};

}  // namespace corvanta
