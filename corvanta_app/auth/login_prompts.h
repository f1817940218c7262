#pragma once

#include "login_profile_services.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvanta {

// What the help dialog is given.
struct LoginHelpDialogRequest {
    // Catalogue keys (or literal texts): the dialog resolves them.
    QString title;
    QString description;
    // An address or an asset path ("assets/...").
    QString groupImageUrl;
    QString personalImageAsset;
    bool compact = false;
};

// The dialogs the login controller opens on the screen. The login page supplies them (a bottom
// sheet on compact windows, a dialog otherwise); tests supply fakes. Each missing one answers
// as if the learner had dismissed it.
struct LoginPrompts {
    // The agreement prompt: true only through its continue button. A document link closes it
    // without consent and then calls `openDocument` with its document.
    std::function<QCoro::Task<bool>(bool compact, std::function<void(LegalDocumentType)> openDocument)>
        askAgreement;
    // The auto-login offer: true when the learner turns automatic login on.
    std::function<QCoro::Task<bool>()> confirmAutoLogin;
    // "Remove the local account records?": true on confirmation.
    std::function<QCoro::Task<bool>()> confirmClearLoginRecord;
    // Shows the help dialog and answers when it has closed.
    std::function<QCoro::Task<>(LoginHelpDialogRequest request)> showHelpDialog;
    // Whether the window is compact (narrower than 900 logical pixels).
    std::function<bool()> isCompact;
};

}  // namespace corvanta
