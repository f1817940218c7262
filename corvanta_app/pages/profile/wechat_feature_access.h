#pragma once

#include "models/login_user.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace corvanta {

class PreferenceStore;

// The per-account choice not to be asked again to bind WeChat. The key form is read by other
// installations of the client: keep it.
class WechatBindingPreferences {
public:
    static constexpr const char* kKeyPrefix = "wechat_binding_suppressed_";

    // Over the application's preference store.
    WechatBindingPreferences();
    explicit WechatBindingPreferences(PreferenceStore& store);

    // The prefix and the trimmed, lower-cased e-mail; empty for a blank e-mail.
    static QString keyFor(const QString& email);

    // Both ignore a blank e-mail and swallow storage errors.
    QCoro::Task<> setSuppressed(QString email);
    QCoro::Task<bool> isSuppressed(QString email);
    // The account's entry goes with the account's deletion.
    QCoro::Task<> clearSuppressed(QString email);

private:
    PreferenceStore& m_store;
};

// True when the learner chose not to be asked again for the e-mail; false for a blank e-mail, a
// missing entry and any storage error.
QCoro::Task<bool> isWechatBindingSuppressed(QString email);

// Shows the binding dialog for the user as a modal dialog a tap outside does not close; the
// updated user once the learner finished a binding, else none.
QCoro::Task<std::optional<LoginUser>> openWechatBindingDialogIfEnabled(QQuickItem* context,
                                                                       LoginUser user);

// The profile hub's WeChat page for the user, made in the engine of `context` and owned by the
// caller; `onUserUpdated` receives the user after a binding. Null without an engine.
std::unique_ptr<QQuickItem> buildWechatBindingPageIfEnabled(
    QQuickItem* context, LoginUser user, std::function<void(const LoginUser&)> onUserUpdated);

}  // namespace corvanta
