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

// What the login screens use of the profile subsystem, which lies above them. The program
// installs the profile's services at start (installLoginProfileServices); the login tests
// install their own, and a test that installs none gets no suppression, dialog or page.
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
// The installed services; a function left unset answers as a test without it expects.
const LoginProfileServices& loginProfileServices();

}  // namespace corvanta
