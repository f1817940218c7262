/*
 * Reads a QR code reply and works out how many seconds the code has left.
 */
#include "services/backend/wechat_results.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>

#include <algorithm>

namespace corvanta {

WechatQrCodeResult WechatQrCodeResult::fromData(const Json& data) {
    WechatQrCodeResult result;
    const QString url = backend_reply::textAt(data, "url");
    result.url = backend_reply::isAllowedImageReference(url) ? url : QString();
    result.uuid = backend_reply::textAt(data, "uuid");
    const qint64 issued = backend_reply::tolerantInt(jsonValueAt(data, "ut"), 0);
    // A missing, unreadable or non-positive value leaves issueTime unset, and remainingSeconds
    // then grants the full lifetime.
    if (issued >= 1) {
        result.issueTime = issued;
    }
    return result;
}

bool WechatQrCodeResult::isValid() const {
    return !jsTrim(url).isEmpty() && !jsTrim(uuid).isEmpty();
}

qint64 WechatQrCodeResult::remainingSeconds(qint64 nowSeconds) const {
    if (!issueTime) {
        return kLifetimeSeconds;
    }
    // Issued at 1000, the code has 40 seconds left at 1020. At 1100 the result is 1, not -40, and
    // a clock running behind at 990 gives 60, not 70.
    return std::clamp<qint64>(*issueTime + kLifetimeSeconds - nowSeconds, 1, kLifetimeSeconds);
}

qint64 WechatQrCodeResult::remainingSeconds() const {
    return remainingSeconds(clockSecsSinceEpoch());
}

}  // namespace corvanta
