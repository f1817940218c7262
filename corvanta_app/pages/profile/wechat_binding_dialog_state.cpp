/*
 * Runs the binding of a WeChat account by QR code: fetch a code, count down its lifetime, and poll
 * the backend until the scan succeeds, fails or runs out of time. attach() starts this after the
 * view's first frame, and refresh() repeats it from the expired or failed state. Each run takes a
 * new generation from the ticker, and a reply or poll belonging to an older generation is dropped.
 * The backend, timers and clock come from a replaceable set of dependencies, copied when the
 * dialog is constructed. QML follows the progress through changed, and a success is also sent as
 * bound with the new user.
 */
#include "wechat_binding_dialog_state.h"

#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "services/backend/backend_api.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "wechat_feature_access.h"
#include "next_frame.h"
#include "services/utils/time_of_day.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <exception>

namespace corvanta {

namespace {

// Adapts BackendApi to the binding interface. The API object is created on the first request if
// none was passed in, and a passed one is taken over, because the destructor deletes it.
class BackendApiBindingBackend final : public WechatBindingBackend {
public:
    explicit BackendApiBindingBackend(BackendApi* api) : m_api(api) {}
    ~BackendApiBindingBackend() override {
        // Later, so that an aborted request can still unwind through its facade.
        if (m_api) {
            m_api->deleteLater();
        }
    }

    QCoro::Task<WechatQrCodeResult> getWechatQrCode(QString email) override {
        co_return co_await api().getWechatQrCode(email);
    }
    QCoro::Task<WechatAuthPollResult> pollWechatBindStatus(LoginUser user, QString email,
                                                           QString uuid) override {
        co_return co_await api().pollWechatBindStatus(user, email, uuid);
    }
    void dispose() override {
        // Disposing before the first request must not create an API object, so the pointer is used
        // directly and not through api().
        if (m_api) {
            m_api->dispose();
        }
    }

private:
    BackendApi& api() {
        if (!m_api) {
            m_api = new BackendApi();
        }
        return *m_api;
    }

    // Clears itself if the API object is deleted elsewhere; the next request then creates a new
    // one.
    QPointer<BackendApi> m_api;
};

// Fills only what is missing, so a caller can replace just the clock and keep the real backend and
// timers. Running it on a complete set changes nothing.
WechatBindingDependencies completed(WechatBindingDependencies dependencies) {
    if (!dependencies.createBackend) {
        dependencies.createBackend = [] { return wechatBindingBackendOver(); };
    }
    if (!dependencies.timers) {
        dependencies.timers = qtTimerFactory();
    }
    if (!dependencies.clock) {
        dependencies.clock = [] { return clockNowUtc(); };
    }
    return dependencies;
}

WechatBindingDependencies& installedDependencies() {
    static WechatBindingDependencies dependencies = completed({});
    return dependencies;
}

}  // namespace

std::unique_ptr<WechatBindingBackend> wechatBindingBackendOver(BackendApi* api) {
    return std::make_unique<BackendApiBindingBackend>(api);
}

void setWechatBindingDependencies(WechatBindingDependencies dependencies) {
    // Dialogs that already exist keep the copy they were constructed with.
    installedDependencies() = completed(std::move(dependencies));
}

WechatBindingDependencies wechatBindingDependencies() {
    return installedDependencies();
}

WechatBindingDialogState::WechatBindingDialogState(QObject* parent)
    : WechatBindingDialogState(wechatBindingDependencies(), parent) {}

WechatBindingDialogState::WechatBindingDialogState(WechatBindingDependencies dependencies,
                                                   QObject* parent)
    : QObject(parent),
      m_dependencies(completed(std::move(dependencies))),
      m_ticker(this, m_dependencies.timers,
               [this](QrCodeTicker::Generation generation) { pollOnce(generation); }) {
    // failureText falls back to a catalogue text.
    UiI18nState::onTextsChanged(this, [this] { Q_EMIT changed(); });
}

WechatBindingDialogState::~WechatBindingDialogState() {
    // Timers stop first, so that no poll starts on a backend that is being disposed.
    m_ticker.stop();
    if (m_backend) {
        m_backend->dispose();
    }
}

// Does not restart a running binding; a poll already sent keeps the user it copied.
void WechatBindingDialogState::setUser(const LoginUser& user) {
    if (m_user == user) {
        return;
    }
    m_user = user;
    Q_EMIT userChanged();
    Q_EMIT changed();
}

QVariant WechatBindingDialogState::userValue() const {
    return QVariant::fromValue(m_user);
}

// Accepts exactly a LoginUser; any other value, such as undefined from QML, is ignored and the
// current user stays.
void WechatBindingDialogState::setUserValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<LoginUser>()) {
        setUser(value.value<LoginUser>());
    }
}

QVariant WechatBindingDialogState::boundUserValue() const {
    return m_boundUser ? QVariant::fromValue(*m_boundUser) : QVariant();
}

bool WechatBindingDialogState::isRefreshable() const {
    return m_viewState == ViewState::expired || m_viewState == ViewState::failed;
}

// A waiting state alone is not enough: without a URL there is no code to draw.
bool WechatBindingDialogState::isReady() const {
    return m_viewState == ViewState::waiting && !m_qrCodeUrl.isEmpty();
}

QString WechatBindingDialogState::failureText() const {
    if (!jsIsBlank(m_failureMessage)) {
        return m_failureMessage;
    }
    return UiI18n::tr(QStringLiteral("common.microsoft.link.failsReCode"));
}

// Three sources count: the user given from outside, the user returned by a successful poll, and
// the succeeded state itself, which holds even if the returned user has a blank openid.
bool WechatBindingDialogState::isWechatBound() const {
    return !jsIsBlank(m_user.openid) || (m_boundUser && !jsIsBlank(m_boundUser->openid)) ||
           m_viewState == ViewState::succeeded;
}

void WechatBindingDialogState::attach(QQuickItem* view) {
    if (!view || m_attached) {
        return;
    }
    m_view = view;
    QQuickWindow* window = view->window();
    if (!window) {
        // Not in a window yet: wait for it once.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(view, &QQuickItem::windowChanged, this, [this, connection] {
            QObject::disconnect(*connection);
            attach(m_view);
        });
        return;
    }
    // Set only once a window is there; set earlier, it would make the repeated attach() call
    // return at the top.
    m_attached = true;
    velo::onNextFrameSwapped(window, this, [this] {
        // Checked again because the callback runs a frame later, when the view may be gone.
        if (m_view) {
            start();
        }
    });
    // Requests a frame, as an idle window might not swap one and the binding would never start.
    window->update();
}

void WechatBindingDialogState::start() {
    // An already bound user needs no code, and any state but idle means a run has begun before.
    if (!jsIsBlank(m_user.openid) || m_viewState != ViewState::idle) {
        return;
    }
    startBinding();
}

void WechatBindingDialogState::startBinding() {
    runBinding();
}

void WechatBindingDialogState::refresh() {
    if (isRefreshable()) {
        startBinding();
    }
}

void WechatBindingDialogState::neverShowAgain() {
    handleNeverShowAgain();
}

// One full run up to the first scheduled poll. It resets everything a previous run left, so it can
// start from any state.
QCoro::Task<> WechatBindingDialogState::runBinding() {
    QPointer self(this);
    // Taken before the request: if another run starts meanwhile, this number is outdated and the
    // late reply is dropped below.
    const QrCodeTicker::Generation generation = m_ticker.advance();
    m_ticker.cancelTimers();
    m_viewState = ViewState::loading;
    m_failureMessage.clear();
    m_qrCodeUrl.clear();
    m_uuid.clear();
    // Shows the full lifetime while loading; the reply replaces it with the time really left.
    m_remainingSeconds = kLifetimeSeconds;
    Q_EMIT changed();

    std::optional<WechatQrCodeResult> result;
    std::exception_ptr error;
    try {
        result = co_await backend().getWechatQrCode(m_user.email);
    } catch (...) {
        error = std::current_exception();
    }
    // Order matters: self is tested first because m_ticker belongs to the object.
    if (!self || !m_ticker.isCurrent(generation)) {
        co_return;
    }
    if (error || !result) {
        m_viewState = ViewState::failed;
        m_failureMessage = UserFacingErrorMessage::from(error);
        Q_EMIT changed();
        co_return;
    }
    m_qrCodeUrl = result->url;
    m_uuid = result->uuid;
    m_viewState = ViewState::waiting;
    // Computed from the injected clock in whole seconds. A code that arrives with 0 or 1 second
    // left expires on the first tick.
    m_remainingSeconds = static_cast<int>(result->remainingSeconds(nowSeconds()));
    m_ticker.startCountdown(generation, kCountdownTickMs, [this] { countdownTick(); });
    m_ticker.schedulePoll(generation, kFirstPollMs);
    Q_EMIT changed();
}

// Starting from 2, the first tick shows 1 and the second expires the code, so 0 is never displayed
// by the countdown.
void WechatBindingDialogState::countdownTick() {
    if (m_remainingSeconds > 1) {
        --m_remainingSeconds;
        Q_EMIT changed();
        return;
    }
    // Out of time: polling stops until the learner asks for a new code.
    m_ticker.stop();
    m_viewState = ViewState::expired;
    m_remainingSeconds = kLifetimeSeconds;
    // Dropping the code and its uuid keeps isReady() false and makes pollOnce() return early.
    m_qrCodeUrl.clear();
    m_uuid.clear();
    Q_EMIT changed();
}

// Asks once for the scan status, then either schedules the next poll or ends the run. Polls are
// chained and not periodic, so the pause counts from the reply and a slow backend is not flooded.
QCoro::Task<> WechatBindingDialogState::pollOnce(QrCodeTicker::Generation generation) {
    if (!m_ticker.isCurrent(generation) || m_uuid.isEmpty()) {
        co_return;
    }
    // One status request at a time.
    if (m_ticker.deferPollWhileBusy(generation, kBusyRetryMs)) {
        co_return;
    }
    QPointer self(this);
    m_ticker.setPollInFlight(true);
    // Copied because setUser() or a new run can change the members during the await.
    const LoginUser user = m_user;
    const QString uuid = m_uuid;
    std::optional<WechatAuthPollResult> result;
    std::exception_ptr error;
    try {
        result = co_await backend().pollWechatBindStatus(user, user.email, uuid);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Cleared before the generation check: returning first would leave the flag set by an outdated
    // poll, and the new run's polls would be deferred again and again.
    m_ticker.setPollInFlight(false);
    if (!m_ticker.isCurrent(generation)) {
        co_return;
    }
    // One failed status request ends the run; there is no silent retry, and the user has to
    // refresh.
    if (error || !result) {
        failWith(UserFacingErrorMessage::from(error));
        co_return;
    }
    // Success counts only together with a user. Success without one falls through to failWith()
    // below.
    if (result->state == WechatAuthPollState::succeeded && result->user) {
        m_ticker.cancelTimers();
        m_boundUser = result->user;
        m_viewState = ViewState::succeeded;
        Q_EMIT changed();
        // Sent after the state is updated, so a listener already sees isWechatBound() as true.
        Q_EMIT bound(QVariant::fromValue(*result->user));
        co_return;
    }
    if (result->state == WechatAuthPollState::waiting) {
        m_ticker.schedulePoll(generation, kNextPollMs);
        co_return;
    }
    failWith(result->message);
}

// Ends the run but keeps the generation. The message may be blank, in which case failureText()
// supplies the general text.
void WechatBindingDialogState::failWith(const QString& message) {
    m_ticker.cancelTimers();
    m_viewState = ViewState::failed;
    m_failureMessage = message;
    m_qrCodeUrl.clear();
    m_uuid.clear();
    Q_EMIT changed();
}

QCoro::Task<> WechatBindingDialogState::handleNeverShowAgain() {
    QPointer self(this);
    const QString email = m_user.email;
    // The dialog asks to close only after the preference call has finished; if the dialog is gone
    // by then, nothing more happens.
    co_await WechatBindingPreferences().setSuppressed(email);
    if (self) {
        Q_EMIT closeRequested();
    }
}

// Created on first use, so a dialog that never starts a binding never builds a backend.
WechatBindingBackend& WechatBindingDialogState::backend() {
    if (!m_backend) {
        m_backend = m_dependencies.createBackend();
    }
    return *m_backend;
}

qint64 WechatBindingDialogState::nowSeconds() const {
    return m_dependencies.clock().toSecsSinceEpoch();
}

QUrl WechatBindingAssets::iconUrl() {
    return QUrl(QStringLiteral("qrc:/assets/app_images/account_center/wechat.svg"));
}

QUrl WechatBindingAssets::whiteIconUrl() {
    // Built once and kept for the life of the program, including the fallback to the coloured icon
    // when the resource cannot be opened.
    static const QUrl white = [] {
        QFile file(QStringLiteral(":/assets/app_images/account_center/wechat.svg"));
        if (!file.open(QIODevice::ReadOnly)) {
            return iconUrl();
        }
        // Matches hex fills only, so fill="#1a2" becomes white while fill="none" keeps its
        // transparent areas.
        static const QRegularExpression fill(QStringLiteral("fill=\"#[0-9A-Fa-f]{3,8}\""));
        QString svg = QString::fromUtf8(file.readAll());
        svg.replace(fill, QStringLiteral("fill=\"#FFFFFF\""));
        // Embeds the recoloured SVG in the URL, so no second asset is needed. Base64 is plain
        // ASCII, which makes fromLatin1 lossless.
        return QUrl(QStringLiteral("data:image/svg+xml;base64,") +
                    QString::fromLatin1(svg.toUtf8().toBase64()));
    }();
    return white;
}

}  // namespace corvanta
