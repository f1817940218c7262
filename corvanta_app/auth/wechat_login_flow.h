#pragma once

#include "login_qr_flow.h"
#include "models/login_user.h"
#include "qr_code_ticker.h"
#include "services/backend/wechat_results.h"
#include "services/utils/timers.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class BackendApi;

enum class WechatLoginPhase { idle, loading, waiting, expired };

struct WechatLoginSnapshot {
    static constexpr int kLifetimeSeconds = 60;

    WechatLoginPhase phase = WechatLoginPhase::idle;
    QString url;
    QString uuid;
    bool counting = false;
    int seconds = kLifetimeSeconds;
    // Whole seconds since the epoch, 0 when none.
    qint64 expiresAt = 0;

    static WechatLoginSnapshot idle() { return {}; }
    static WechatLoginSnapshot loading() {
        WechatLoginSnapshot snapshot;
        snapshot.phase = WechatLoginPhase::loading;
        return snapshot;
    }
    // Keeps the code: url, uuid and expiresAt.
    WechatLoginSnapshot copyWith(std::optional<WechatLoginPhase> phase,
                                 std::optional<bool> counting = std::nullopt,
                                 std::optional<int> seconds = std::nullopt) const;

    bool operator==(const WechatLoginSnapshot&) const = default;
};

// The WeChat QR login: fetches a code, counts its life down and polls for the scan's outcome,
// which it hands to the callbacks. Every load, restore, stop, expiry and cancel moves the
// generation, so timers and answers of an older one are dropped.
class WechatLoginFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstPollMs = 1000;
    static constexpr int kNextPollMs = 5000;
    static constexpr int kBusyRetryMs = 500;
    static constexpr int kTickMs = 1000;

    // The two backend calls; `over` binds them to the session's API.
    struct Backend {
        std::function<QCoro::Task<WechatQrCodeResult>()> getWechatQrCode;
        std::function<QCoro::Task<WechatAuthPollResult>(QString uuid)> pollWechatLoginStatus;

        static Backend over(BackendApi& api);
    };

    struct Callbacks {
        std::function<QCoro::Task<>(LoginUser user)> onSucceeded;
        std::function<void()> onEmailBindingRequired;
        std::function<void(const QString& text)> onMessage;
        std::function<void(const std::exception_ptr& error)> onError;
    };

    WechatLoginFlow(Backend backend, Callbacks callbacks, std::function<QDateTime()> clock,
                    TimerFactory timers, QObject* parent = nullptr);
    ~WechatLoginFlow() override;

    const WechatLoginSnapshot& snapshot() const { return m_snapshot; }
    bool pollInFlight() const { return m_ticker.pollInFlight(); }
    QrCodeTicker::Generation generation() const { return m_ticker.generation(); }
    bool isDisposed() const { return m_ticker.isDisposed(); }

    QCoro::Task<> loadQrCode();
    QCoro::Task<bool> restoreQrCode(qint64 expiresAt, QString url, QString uuid);
    void cancel();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void setState(WechatLoginSnapshot snapshot);
    qint64 nowSeconds() const;
    // Shows a code with `seconds` to go and starts its countdown and polls.
    void showCode(QString url, QString uuid, qint64 expiresAt, int seconds,
                  QrCodeTicker::Generation generation);
    QCoro::Task<> pollOnce(QrCodeTicker::Generation generation);

    Backend m_backend;
    Callbacks m_callbacks;
    std::function<QDateTime()> m_clock;
    WechatLoginSnapshot m_snapshot;
    QrCodeTicker m_ticker;
};

// The flow as the login controller sees it: forwards its notifications and gives a read-only
// state built afresh on every read.
class EnabledWechatLoginFlow final : public WechatLoginFlowHandle {
    Q_OBJECT
public:
    // Takes ownership of `flow`.
    explicit EnabledWechatLoginFlow(WechatLoginFlow* flow, QObject* parent = nullptr);

    WechatLoginFlow* flow() const { return m_flow; }

    WechatQrState state() const override;
    QCoro::Task<> loadQrCode() override;
    QCoro::Task<bool> restoreQrCode(qint64 expiresAt, QString url, QString uuid) override;
    void cancel() override;
    void dispose() override;

private:
    QPointer<WechatLoginFlow> m_flow;
    bool m_disposed = false;
};

EnabledWechatLoginFlow* createWechatLoginFlow(
    BackendApi& api, std::function<void(const std::exception_ptr&)> onError,
    std::function<QCoro::Task<>(LoginUser)> onSucceeded,
    std::function<void(const QString&)> onMessage, std::function<void()> onEmailBindingRequired,
    std::function<QDateTime()> clock, TimerFactory timers, QObject* parent = nullptr);

}  // namespace corvanta
