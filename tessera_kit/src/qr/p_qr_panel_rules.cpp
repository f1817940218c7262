/*
 * Stateless rules in which expiry overrides the wish to show the countdown, and loading blocks a
 * tap even when a refresh is possible.
 */
#include "p_qr_panel_rules.h"

namespace tessera {

QString PQrPanelRules::countdownText(int seconds) {
    return QString::number(seconds) + QStringLiteral(" 秒后过期");
}

bool PQrPanelRules::countdownVisible(bool showCountdown, bool expired) {
    return showCountdown && !expired;
}

bool PQrPanelRules::tapEnabled(bool loading, bool refreshable) {
    return !loading && refreshable;
}

}  // namespace tessera
