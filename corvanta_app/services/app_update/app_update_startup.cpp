/*
 * Hands back the shared controller's initialize(true) task without awaiting it here.
 */
#include "app_update_startup.h"

#include "app_update_controller.h"

namespace corvanta {

QCoro::Task<> initializeAppUpdateAtStartup() {
    return AppUpdateController::instance()->initialize(true);
}

}  // namespace corvanta
