#pragma once

#include "services/utils/generation_counter.h"
#include "services/utils/timers.h"
#include "login_prompts.h"
#include "login_qr_flow.h"
#include "models/agreement_consent_record.h"
#include "models/login_user.h"
#include "services/auth/login_auto_record.h"
#include "services/auth/login_session.h"

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AppProcessingController;
class AppProcessingTask;
class AppStartupProgress;
class AuthSessionController;
class DeviceManagementClient;
class LoginStorage;
using AppProcessingTaskPtr = std::shared_ptr<AppProcessingTask>;
enum class AppInfoMessageType;

// The state holder of the login screen: the visible method, the busy flags and the locks derived
// from them, the scoped requests under the processing overlay, and the hand-over of a finished
// login to the session controller. The flows plug in through `Flows`.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool deviceScanMode READ deviceScanMode NOTIFY changed)
    Q_PROPERTY(MobileLoginView mobileView READ mobileView NOTIFY changed)
    Q_PROPERTY(bool hasLoginRecord READ hasLoginRecord NOTIFY changed)
    Q_PROPERTY(bool autoLogin READ autoLogin WRITE setAutoLogin NOTIFY changed)
    Q_PROPERTY(bool agreementAccepted READ agreementAccepted NOTIFY changed)
    Q_PROPERTY(QString emailText READ emailText WRITE setEmailText NOTIFY changed)
    Q_PROPERTY(QString codeText READ codeText WRITE setCodeText NOTIFY changed)
    Q_PROPERTY(bool submitInProgress READ submitInProgress NOTIFY changed)
    Q_PROPERTY(bool emailLoginBusy READ emailLoginBusy NOTIFY changed)
    Q_PROPERTY(bool sendingCode READ sendingCode NOTIFY changed)
    Q_PROPERTY(bool tokenLoginBusy READ tokenLoginBusy NOTIFY changed)
    Q_PROPERTY(bool codeCountdownActive READ codeCountdownActive NOTIFY changed)
    Q_PROPERTY(int codeCountdownSeconds READ codeCountdownSeconds NOTIFY changed)
    Q_PROPERTY(bool helpLoading READ helpLoading NOTIFY changed)
    Q_PROPERTY(QString wechatQrCodeUrl READ wechatQrCodeUrl NOTIFY changed)
    Q_PROPERTY(int wechatQrSeconds READ wechatQrSeconds NOTIFY changed)
    Q_PROPERTY(bool wechatQrLoading READ wechatQrLoading NOTIFY changed)
    Q_PROPERTY(bool wechatQrCounting READ wechatQrCounting NOTIFY changed)
    Q_PROPERTY(bool wechatQrExpired READ wechatQrExpired NOTIFY changed)
    Q_PROPERTY(QString deviceQrPayload READ deviceQrPayload NOTIFY changed)
    Q_PROPERTY(int deviceQrSeconds READ deviceQrSeconds NOTIFY changed)
    Q_PROPERTY(bool deviceQrLoading READ deviceQrLoading NOTIFY changed)
    Q_PROPERTY(bool deviceQrCounting READ deviceQrCounting NOTIFY changed)
    Q_PROPERTY(bool deviceQrExpired READ deviceQrExpired NOTIFY changed)
    Q_PROPERTY(bool scanBusy READ scanBusy NOTIFY changed)
    Q_PROPERTY(bool hasActiveQrSession READ hasActiveQrSession NOTIFY changed)
    Q_PROPERTY(bool emailPanelLockedByScan READ emailPanelLockedByScan NOTIFY changed)
    Q_PROPERTY(bool scanTabsLocked READ scanTabsLocked NOTIFY changed)
    Q_PROPERTY(bool scanPanelLockedByEmail READ scanPanelLockedByEmail NOTIFY changed)
    Q_PROPERTY(bool deviceQrAvailable READ deviceQrAvailable CONSTANT)
    Q_PROPERTY(QString helpImageUrl READ helpImageUrl NOTIFY changed)
    // A saved-record login failed for another reason than an expired token: offer it again.
    Q_PROPERTY(bool tokenLoginRetryAvailable READ tokenLoginRetryAvailable NOTIFY changed)

public:
    enum class MobileLoginView { choice, wechat, email, device };
    Q_ENUM(MobileLoginView)

    static constexpr std::chrono::seconds kDeviceLocationTimeout{8};
    static constexpr std::chrono::milliseconds kPanelLockedMessageThrottle{800};
    static constexpr int kCodeCountdownStart = 20;
    static inline const QString kDeviceLocationStage = QStringLiteral("查询设备地区");

    // The flows and the page operations of the flow-specific work. Each one left empty is the
    // controller's own; tests replace them with fakes.
    struct Flows {
        std::function<WechatLoginFlowHandle*(LoginController&)> createWechatFlow;
        std::function<DeviceLoginFlowHandle*(LoginController&)> createDeviceFlow;
        // Fills the form from storage.
        std::function<QCoro::Task<>(LoginController&)> restoreLoginInputs;
        std::function<QCoro::Task<>(LoginController&)> restorePendingWechatQrSession;
        std::function<QCoro::Task<>(LoginController&)> tokenLogin;
        // Asks for the agreement; answers whether it was accepted.
        std::function<QCoro::Task<bool>(LoginController&, bool accountKnown)> ensureAgreement;
    };

    struct Dependencies {
        AppProcessingController* processing = nullptr;
        AppStartupProgress* startupProgress = nullptr;
        std::function<QDateTime()> clock;
        TimerFactory timers;
        // The device's location of the day; the default asks the device client with a new
        // region service.
        std::function<QCoro::Task<DeviceLocation>(LoginUser user)> lookupDeviceLocation;
        std::function<void(const QString& text, AppInfoMessageType type)> showMessage;
        // Whether the page is still in the view tree; the default: the context still exists.
        std::function<bool()> isMounted;
        // The dialogs of the screen; the login page supplies them.
        LoginPrompts prompts;
    };

    explicit LoginController(QObject* parent = nullptr);
    LoginController(Dependencies dependencies, Flows flows, QObject* parent = nullptr);
    ~LoginController() override;

    // Stores the page on every call; only the first sets up the flows over the session found
    // through AuthSessionScope, and schedules initializeLoginInputs.
    Q_INVOKABLE void attach(QObject* context);
    QCoro::Task<> initializeLoginInputs();
    Q_INVOKABLE void cancelPageOperations();
    Q_INVOKABLE void dispose();

    QCoro::Task<> runScopedRequest(std::function<QCoro::Task<>(AppProcessingTaskPtr)> action,
                                   std::function<void(bool)> setBusy,
                                   std::function<QCoro::Task<>(std::exception_ptr)> onError,
                                   QString message, std::function<void()> onCancelled = {},
                                   std::optional<QString> startupStageKey = std::nullopt);
    // Nothing when the task was cancelled; errors reach the caller.
    QCoro::Task<std::optional<LoginCompletionResult>> completeLogin(
        LoginUser user, QString cookieType, bool autoLogin,
        std::function<void()> onCredentialsAccepted, AppProcessingTaskPtr task,
        bool registerDevice = true, LoginCompletionRequest::ResolveUser resolveUser = {});

    Q_INVOKABLE void selectScanMode(bool device);
    Q_INVOKABLE void showMobileChoice();
    QCoro::Task<> openMobileWechat();
    QCoro::Task<> openMobileEmail();
    QCoro::Task<> openMobileDevice();
    Q_INVOKABLE void showPanelLockedMessage(const QString& text);
    void handleQrFlowMessage(const QString& text);
    void handleWechatFlowError(const std::exception_ptr& error);
    void showMessage(const QString& text, AppInfoMessageType type);
    void safeNotify();

    // The WeChat QR login: fetch a code, and the flow's outcomes.
    QCoro::Task<> getWechatQrCode();
    QCoro::Task<> handleWechatLoginSucceeded(LoginUser user);
    void handleWechatEmailBindingRequired();
    // The device QR login.
    QCoro::Task<> getDeviceQrCode();
    QCoro::Task<> handleDeviceLoginSucceeded(LoginUser user);
    // The e-mail code login.
    QCoro::Task<> requestVerifyCode();
    void startVerifyCodeCountdown();
    QCoro::Task<> emailLoginSubmit();
    QCoro::Task<std::optional<LoginUser>> showBindWechatDialog(LoginUser user);
    QCoro::Task<> showHelpDialog();
    // The agreement and the auto-login offer.
    QString agreementAccountId() const;
    QCoro::Task<bool> ensureAgreementAccepted(bool accountKnown = true);
    void handleAgreementChanged(bool ticked);
    void handleLoginEmailChanged(const QString& text);
    QCoro::Task<> openLegalDocument(LegalDocumentType type);
    QCoro::Task<bool> ensureLoginOptionsSelected();
    QCoro::Task<bool> promptAutoLoginIfNeeded();
    void toggleAutoLogin();
    // The saved login record.
    QCoro::Task<> tokenLogin();
    QCoro::Task<> clearLoginRecord();
    QCoro::Task<> confirmClearLoginRecord();
    // Fills the form from the saved record, the last e-mail and the consent.
    QCoro::Task<> restoreLoginInputs();
    // Resumes a WeChat QR code that was waiting when the application closed.
    QCoro::Task<bool> restorePendingWechatQrSession();
    QString helpImageUrl() const { return m_helpImageUrl; }
    bool tokenLoginRetryAvailable() const { return m_tokenLoginRetryAvailable; }

    // Whether a login that started under `generation` of the session controller was overtaken
    // by a logout or a return to login since. A login started after such a return is not.
    bool sessionChangedSince(GenerationCounter::Value generation) const;

    bool isAttached() const { return m_attached; }
    bool isDisposed() const { return m_disposed; }
    bool hasContext() const;
    AuthSessionController* authSession() const { return m_authSession; }
    LoginStorage* storage() const;
    DeviceManagementClient* deviceSessions() const;
    WechatLoginFlowHandle* wechatFlow() const { return m_wechatFlow; }
    DeviceLoginFlowHandle* deviceFlow() const { return m_deviceFlow; }

    bool deviceScanMode() const { return m_deviceScanMode; }
    MobileLoginView mobileView() const { return m_mobileView; }
    bool hasLoginRecord() const { return m_loginRecord.has_value(); }
    const std::optional<LoginAutoRecord>& loginRecord() const { return m_loginRecord; }
    void setLoginRecord(std::optional<LoginAutoRecord> record);
    bool autoLogin() const { return m_autoLogin; }
    void setAutoLogin(bool value);
    bool agreementAccepted() const { return m_agreementAccepted; }
    void setAgreementAccepted(bool value);
    const std::optional<AgreementConsentRecord>& agreementRecord() const {
        return m_agreementRecord;
    }
    void setAgreementRecord(std::optional<AgreementConsentRecord> record);
    QString emailText() const { return m_emailText; }
    void setEmailText(const QString& text);
    QString codeText() const { return m_codeText; }
    void setCodeText(const QString& text);

    bool submitInProgress() const { return m_submitInProgress; }
    void setSubmitInProgress(bool value) { m_submitInProgress = value; }
    bool emailLoginBusy() const { return m_emailLoginBusy; }
    void setEmailLoginBusy(bool value) { m_emailLoginBusy = value; }
    bool sendingCode() const { return m_sendingCode; }
    void setSendingCode(bool value) { m_sendingCode = value; }
    bool tokenLoginBusy() const { return m_tokenLoginBusy; }
    void setTokenLoginBusy(bool value) { m_tokenLoginBusy = value; }
    bool codeCountdownActive() const { return m_codeCountdownActive; }
    void setCodeCountdownActive(bool value) { m_codeCountdownActive = value; }
    int codeCountdownSeconds() const { return m_codeCountdownSeconds; }
    void setCodeCountdownSeconds(int value) { m_codeCountdownSeconds = value; }
    bool helpLoading() const { return m_helpLoading; }
    void setHelpLoading(bool value) { m_helpLoading = value; }
    // The resend countdown's timer, cancelled with the page operations.
    void setCodeCountdownTimer(std::unique_ptr<Timer> timer);

    QString wechatQrCodeUrl() const { return wechatState().qrCodeUrl; }
    int wechatQrSeconds() const { return wechatState().seconds; }
    bool wechatQrLoading() const { return wechatState().loading; }
    bool wechatQrCounting() const { return wechatState().counting; }
    bool wechatQrExpired() const { return wechatState().expired; }
    std::optional<DeviceQrLoginRequest> deviceQrRequest() const { return deviceState().request; }
    QString deviceQrPayload() const;
    int deviceQrSeconds() const { return deviceState().seconds; }
    bool deviceQrLoading() const { return deviceState().phase == DeviceQrPhase::loading; }
    bool deviceQrCounting() const { return deviceState().counting; }
    bool deviceQrExpired() const { return deviceState().phase == DeviceQrPhase::expired; }
    bool scanBusy() const { return wechatQrLoading() || deviceQrLoading(); }
    bool hasActiveQrSession() const;
    bool emailPanelLockedByScan() const { return scanBusy() || hasActiveQrSession(); }
    // The QR work that locks the e-mail panel locks the tabs too.
    bool scanTabsLocked() const { return emailPanelLockedByScan(); }
    bool scanPanelLockedByEmail() const {
        return m_submitInProgress || m_emailLoginBusy || m_sendingCode || m_tokenLoginBusy ||
               m_codeCountdownActive;
    }
    bool deviceQrAvailable() const { return true; }

Q_SIGNALS:
    void changed();
    // The e-mail panel just locked: the view takes keyboard focus away from its fields.
    void focusRemovalRequested();

private:
    // The real flows over the attached session.
    WechatLoginFlowHandle* createDefaultWechatFlow();
    DeviceLoginFlowHandle* createDefaultDeviceFlow();
    WechatQrState wechatState() const;
    DeviceQrSnapshot deviceState() const;
    void onQrFlowChanged();
    void cancelQrFlows();
    QCoro::Task<bool> askAgreement(bool accountKnown);
    QCoro::Task<DeviceLocation> lookupLocationBounded(LoginUser user);

    Dependencies m_deps;
    Flows m_flows;
    QPointer<QObject> m_context;
    bool m_hadContext = false;
    QPointer<AuthSessionController> m_authSession;
    QPointer<WechatLoginFlowHandle> m_wechatFlow;
    QPointer<DeviceLoginFlowHandle> m_deviceFlow;
    bool m_attached = false;
    bool m_disposed = false;

    bool m_deviceScanMode = false;
    MobileLoginView m_mobileView = MobileLoginView::choice;
    std::optional<LoginAutoRecord> m_loginRecord;
    bool m_autoLogin = false;
    bool m_agreementAccepted = false;
    std::optional<AgreementConsentRecord> m_agreementRecord;
    QString m_emailText;
    QString m_codeText;
    bool m_submitInProgress = false;
    bool m_emailLoginBusy = false;
    bool m_sendingCode = false;
    bool m_tokenLoginBusy = false;
    bool m_codeCountdownActive = false;
    int m_codeCountdownSeconds = kCodeCountdownStart;
    std::unique_ptr<Timer> m_codeCountdownTimer;
    bool m_helpLoading = false;
    bool m_emailPanelWasLocked = false;
    std::optional<QString> m_lastLockedMessage;
    std::optional<QDateTime> m_lastLockedMessageAt;
    QString m_helpImageUrl = QStringLiteral("assets/app_images/help_center/wechat_group.webp");
    bool m_tokenLoginRetryAvailable = false;

    // QR flows
    QCoro::Task<std::optional<DeviceLocation>> lookupDeviceQrLocation();
    // Loads a code under the overlay `message`; a failure shows as `failureText(error)`.
    QCoro::Task<> loadQrCodeUnderOverlay(LoginQrFlow* flow, QString message,
                                         std::function<QString(std::exception_ptr)> failureText);
    QCoro::Task<> completeQrLogin(LoginUser user, QString cookieType, bool registerDevice);
    // Writes or clears the stored pending WeChat code after a change of the WeChat flow.
    void syncPendingWechatQrSession();
    void enqueuePendingWechatQrStorage(std::function<QCoro::Task<>(LoginStorage&)> write);
    std::optional<QString> m_syncedWechatUuid;
    std::shared_ptr<class SerialQueue> m_pendingQrWriteChain;
    QPointer<class ClientRegionService> m_regionService;

    // e-mail, agreement and saved record
    std::shared_ptr<class EmailLoginFlow> m_emailFlow;
    std::shared_ptr<class SerialQueue> m_agreementWriteChain;
    GenerationCounter m_submitGeneration;
    bool m_autoLoginPromptOpen = false;
    // Made on first use over the attached session.
    EmailLoginFlow* emailFlow();
    QQuickItem* contextItem() const;
    bool isCompactLayout() const;
    // The page's locale as a BCP 47 tag, empty while none is chosen.
    static QString currentLocaleTag();
    // The WeChat binding offer after an e-mail login, handed to the session as `resolveUser`.
    QCoro::Task<std::optional<LoginUser>> offerWechatBinding(LoginUser user,
                                                             AppProcessingTaskPtr task);
    // Shows the login's last step on the overlay; the call it returns closes the overlay while
    // it is still open.
    static std::function<void()> showLoggingIn(const AppProcessingTaskPtr& task);
    QCoro::Task<> persistAgreementConsent(AgreementConsentRecord record);
    QCoro::Task<> clearAgreementConsent();
    // Runs after every write queued before, whatever their outcome; never fails.
    QCoro::Task<> enqueueAgreementWrite(std::function<void(LoginStorage&)> write);
};

}  // namespace corvanta
