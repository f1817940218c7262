#pragma once

#include "auth/login_profile_services.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace corvanta {

// Gives the login screens the profile subsystem's WeChat binding and legal document page.
void installLoginProfileServices();

// Pushes the legal document page of `type` as an application page under `pageId` on the live
// router, and completes once that page has been popped or has otherwise left the stacks.
QCoro::Task<> openLegalDocumentPage(QQuickItem* context, LegalDocumentType type, QString pageId);

}  // namespace corvanta
