#include "login_profile_services.h"

namespace corvanta {

namespace {

LoginProfileServices completed(LoginProfileServices services) {
    if (!services.isWechatBindingSuppressed) {
        services.isWechatBindingSuppressed = [](QString) -> QCoro::Task<bool> { co_return false; };
    }
    if (!services.openWechatBindingDialogIfEnabled) {
        services.openWechatBindingDialogIfEnabled =
            [](QQuickItem*, LoginUser) -> QCoro::Task<std::optional<LoginUser>> {
            co_return std::nullopt;
        };
    }
    if (!services.openLegalDocumentPage) {
        services.openLegalDocumentPage = [](QQuickItem*, LegalDocumentType,
                                            QString) -> QCoro::Task<> { co_return; };
    }
    return services;
}

LoginProfileServices& installed() {
    static LoginProfileServices services = completed({});
    return services;
}

}  // namespace

void setLoginProfileServices(LoginProfileServices services) {
    installed() = completed(std::move(services));
}

const LoginProfileServices& loginProfileServices() {
    return installed();
}

}  // namespace corvanta
