#pragma once

#include "models/login_user.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace corvanta {

// The legal documents of the service; the order is the one the profile pages list them in.
enum class LegalDocumentType { userAgreement, privacyPolicy };

// What the login screens use of the profile subsystem. The shell installs the real services;
// until then nothing is suppressed, no binding dialog opens and no document page is pushed.
struct LoginProfileServices {
    // True when the learner chose not to be asked again to bind WeChat for the e-mail; false
    // for an empty e-mail and on any error.
    std::function<QCoro::Task<bool>(QString email)> isWechatBindingSuppressed;
    // Shows the WeChat binding dialog for the user; the updated user after a binding, or none.
    std::function<QCoro::Task<std::optional<LoginUser>>(QQuickItem* context, LoginUser user)>
        openWechatBindingDialogIfEnabled;
    // Pushes the legal document page as an application page under `pageId` and answers when it
    // has closed.
    std::function<QCoro::Task<>(QQuickItem* context, LegalDocumentType type, QString pageId)>
        openLegalDocumentPage;
};

void setLoginProfileServices(LoginProfileServices services);
// The installed services; every missing function is replaced by its do-nothing form.
const LoginProfileServices& loginProfileServices();

}  // namespace corvanta
