/*
 * Picks the help dialog's picture, toggle label and frame size from one flag, whose setter signals
 * real changes alone.
 */
#include "login_help_dialog_state.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

void LoginHelpDialogState::setShowPersonal(bool value) {
    if (m_showPersonal != value) {
        m_showPersonal = value;
        Q_EMIT changed();
    }
}

QString LoginHelpDialogState::toggleLabelKey() const {
    return m_showPersonal ? QStringLiteral("common.return.qrCode")
                          : QStringLiteral("common.two.dimensional.codeEnds");
}

QString LoginHelpDialogState::pictureSource(const QString& groupImageUrl,
                                            const QString& personalImageAsset) const {
    return m_showPersonal ? personalImageAsset : groupImageUrl;
}

double LoginHelpDialogState::pictureWidth(double availableWidth) {
    // Plus infinity gives 260, minus infinity and NaN give 0; std::clamp gives no usable bound for
    // NaN.
    if (!std::isfinite(availableWidth)) {
        return availableWidth > 0 ? kMaxPictureWidth : 0;
    }
    return std::clamp(availableWidth, 0.0, kMaxPictureWidth);
}

double LoginHelpDialogState::pictureHeight(double width) const {
    // At the full width of 260 that is about 352 for the personal picture and 404 for the group's.
    return m_showPersonal ? width * 485.0 / 358.0 : width * 241.0 / 155.0;
}

}  // namespace corvanta
