/*
 * Gives QML views the shared controller, the dialog's illustration and the layout choice, and
 * keeps no state per object.
 */
#include "app_update_rules.h"

#include "app_update_controller.h"

#include <QFile>

namespace corvanta {

AppUpdateController* AppUpdateRules::sharedController() {
    return AppUpdateController::instance();
}

QUrl AppUpdateRules::illustrationUrl() {
    static const QString path =
        QStringLiteral("/assets/app_images/account_center/avatars/I_question_blue.webp");
    // QFile needs the ":/" form of a resource path, QUrl the "qrc:/" form.
    return QFile::exists(QLatin1Char(':') + path) ? QUrl(QStringLiteral("qrc") + QLatin1Char(':') + path)
                                                   : QUrl();
}

bool AppUpdateRules::useCardLayout(double width, double height) {
    return width >= 600 && height >= 500;
}

}  // namespace corvanta
