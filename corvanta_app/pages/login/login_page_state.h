#pragma once

#include "auth/login_controller.h"
#include "login_layout_metrics.h"
#include "login_view_rules.h"
#include "p_text_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace corvanta {

// The login page's state: it owns the page's one LoginController for its whole life, supplies
// the controller's prompts (sheets on compact windows, dialogs otherwise), follows the window's
// width class and derives the view's enable table from the controller on every notification.
// The page item itself is the context the controller is attached to.
class LoginPageState : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(corvanta::LoginController* controller READ controller CONSTANT)
    Q_PROPERTY(corvanta::LoginLayoutMetrics metrics READ metrics NOTIFY metricsChanged)
    Q_PROPERTY(corvanta::LoginViewState view READ view NOTIFY viewChanged)
    Q_PROPERTY(tessera::PTextController* emailController READ emailController CONSTANT)
    Q_PROPERTY(tessera::PTextController* codeController READ codeController CONSTANT)
    // The get-code button's text: the resend countdown while it runs.
    Q_PROPERTY(QString getCodeLabel READ getCodeLabel NOTIFY viewChanged)

public:
    explicit LoginPageState(QQuickItem* parent = nullptr);
    ~LoginPageState() override;

    static constexpr double kBarrierAlpha = 0x8A / 255.0;
    static constexpr double kAgreementDialogMaxWidth = 400;

    LoginController* controller() const { return m_controller; }
    LoginLayoutMetrics metrics() const { return m_metrics; }
    LoginViewState view() const { return m_view; }
    tessera::PTextController* emailController() const { return m_emailController; }
    tessera::PTextController* codeController() const { return m_codeController; }
    QString getCodeLabel() const;
    bool isCompact() const { return m_metrics.compact; }

    // The controller's operations, for the view's controls.
    Q_INVOKABLE void emailLoginSubmit();
    Q_INVOKABLE void requestVerifyCode();
    Q_INVOKABLE void handleLoginEmailChanged(const QString& text);
    Q_INVOKABLE void handleCodeChanged(const QString& text);
    Q_INVOKABLE void toggleAutoLogin();
    Q_INVOKABLE void confirmClearLoginRecord();
    Q_INVOKABLE void showHelpDialog();
    Q_INVOKABLE void selectScanMode(bool device);
    Q_INVOKABLE void getWechatQrCode();
    Q_INVOKABLE void getDeviceQrCode();
    Q_INVOKABLE void showPanelLockedMessage(const QString& text);
    Q_INVOKABLE void openMobileEmail();
    Q_INVOKABLE void openMobileWechat();
    Q_INVOKABLE void openMobileDevice();
    Q_INVOKABLE void showMobileChoice();
    Q_INVOKABLE void handleAgreementChanged(bool accepted);
    // 0 for the user agreement, 1 for the privacy policy.
    Q_INVOKABLE void openLegalDocument(int type);
    Q_INVOKABLE void tokenLogin();

    // The prompts the controller opens; public so that tests can open them directly.
    QCoro::Task<bool> askAgreement(bool compact,
                                   std::function<void(LegalDocumentType)> openDocument);
    QCoro::Task<bool> confirmAutoLogin();
    QCoro::Task<bool> confirmClearRecord();
    QCoro::Task<> presentHelpDialog(LoginHelpDialogRequest request);

Q_SIGNALS:
    void metricsChanged();
    void viewChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    LoginPrompts makePrompts();
    void dependenciesChanged();
    void setWindow(QQuickWindow* window);
    void updateMetrics();
    void updateView();
    void syncTextControllers();
    // Builds the launcher of the login prompts with the given properties; null on failure.
    std::unique_ptr<QObject> createLauncher(const QVariantMap& properties);

    QPointer<LoginController> m_controller;
    tessera::PTextController* m_emailController = nullptr;
    tessera::PTextController* m_codeController = nullptr;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowWidthConnection;
    std::optional<quint64> m_navigationListener;
    bool m_applicationQuitting = false;
    LoginLayoutMetrics m_metrics = LoginLayoutMetrics::fromWidth(0);
    LoginViewState m_view;
    bool m_completed = false;
};

}  // namespace corvanta
