#include "login_qr_flow.h"

// The flows are implemented with their login methods; this unit carries the signals and the
// defaults of the handles.

namespace corvanta {

QCoro::Task<> LoginQrFlow::loadQrCode() {
    co_return;
}

QCoro::Task<bool> WechatLoginFlowHandle::restoreQrCode(qint64, QString, QString) {
    co_return false;
}

}  // namespace corvanta

#include "moc_login_qr_flow.cpp"
