/*
 * Backs the software update page: it loads the running version, checks for a newer one and hands
 * the download over to the service. start() must run first, because checkForUpdates() does nothing
 * until a current version is known, and launchUpdate() in turn needs a result that is newer. The
 * check is a coroutine on the page's own service; its result is published to the shared controller
 * as well as kept here. Each step reports through stateChanged, and failures of loading or
 * checking end up as text in m_errorText.
 */
#include "software_update_page_state.h"

#include "app_update_controller.h"
#include "app_update_dialog_state.h"
#include "app_update_service.h"
#include "l10n/uii18n.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "widgets/app_info_message.h"

namespace corvanta {

namespace {

// Function-local, so it exists on first use whatever the static initialisation order; it stays
// empty unless setServiceFactory() fills it.
std::function<AppUpdateService*()>& serviceFactory() {
    static std::function<AppUpdateService*()> factory;
    return factory;
}

// Rethrows to pick the text by exception type, so the pointer must hold an exception. Only an
// AppUpdateException contributes its own message, sanitized; anything else gives the general retry
// text.
QString errorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppUpdateException& failure) {
        return UserFacingErrorMessage::sanitize(failure.message());
    } catch (...) {
        return UiI18n::tr(QStringLiteral("common.check.update.retry"));
    }
}

}  // namespace

SoftwareUpdatePageState::SoftwareUpdatePageState(QObject* parent) : QObject(parent) {
    // A factory has to return a real object, since the next line uses it unchecked.
    m_service = serviceFactory() ? serviceFactory()() : new AppUpdateService();
    m_service->setParent(this);
}

SoftwareUpdatePageState::~SoftwareUpdatePageState() {
    // The service is a child and is deleted only in the QObject base destructor, after this body,
    // so it is still alive here.
    m_service->dispose();
}

// Affects pages constructed afterwards; an existing page keeps its service.
void SoftwareUpdatePageState::setServiceFactory(std::function<AppUpdateService*()> factory) {
    serviceFactory() = std::move(factory);
}

AppUpdateController* SoftwareUpdatePageState::controller() const {
    return AppUpdateController::instance();
}

void SoftwareUpdatePageState::setContextItem(QQuickItem* item) {
    if (m_contextItem == item) {
        return;
    }
    m_contextItem = item;
    emit stateChanged();
}

QString SoftwareUpdatePageState::versionText() const {
    return m_currentVersion ? m_currentVersion->displayLabel()
                            : UiI18n::tr(QStringLiteral("loading.page.data"));
}

QString SoftwareUpdatePageState::latestLabel() const {
    return m_result ? m_result->latestVersion.displayLabel() : QString();
}

QString SoftwareUpdatePageState::releaseNotes() const {
    return m_result ? jsTrim(m_result->releaseNotes) : QString();
}

QString SoftwareUpdatePageState::publishedText() const {
    if (!m_result || !m_result->publishedAt) {
        return {};
    }
    return UiI18n::tr(QStringLiteral("date.publication.value"), {*m_result->publishedAt});
}

bool SoftwareUpdatePageState::hasDownloadTarget() const {
    return m_result && (!m_result->allDownloadUrls().isEmpty() || m_result->storeUrl.has_value());
}

void SoftwareUpdatePageState::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    try {
        m_currentVersion = m_service->loadCurrentVersion();
    } catch (...) {
        m_errorText = errorMessage(std::current_exception());
    }
    // Cleared on failure too, so the page leaves its loading state; checking then stays disabled
    // because m_currentVersion is empty.
    m_loadingVersion = false;
    emit stateChanged();
}

void SoftwareUpdatePageState::checkForUpdates() {
    if (m_checking || !m_currentVersion) {
        return;
    }
    // The task runs up to its first suspension at once, so m_checking is already set when this
    // returns and a second press is turned away.
    startDetached(runCheck());
}

QCoro::Task<> SoftwareUpdatePageState::runCheck() {
    // The page can be destroyed during either await; after each one, members may be touched only
    // if self still holds.
    QPointer self(this);
    m_checking = true;
    m_errorText.clear();
    m_result.reset();
    emit stateChanged();
    try {
        const AppUpdateCheckResult result = co_await m_service->checkForUpdates(m_currentVersion);
        if (!self) {
            co_return;
        }
        controller()->publishCheckResult(result);
        m_result = result;
        // Dropped before the dialog is awaited, otherwise the page would show a running check for
        // as long as the dialog stays open.
        m_checking = false;
        emit stateChanged();
        if (result.hasUpdate()) {
            co_await showAppUpdateDialog(m_contextItem, controller(), result, m_service);
        }
    } catch (...) {
        if (self) {
            m_errorText = errorMessage(std::current_exception());
        }
    }
    // Reached after a failure as well as after the dialog closes; for a failure this is where the
    // error text is announced.
    if (self) {
        m_checking = false;
        emit stateChanged();
    }
}

void SoftwareUpdatePageState::launchUpdate() {
    if (!m_result || !m_result->hasUpdate() || m_launching) {
        return;
    }
    // The launch call is synchronous, so this flag spans just the switch below.
    m_launching = true;
    emit stateChanged();
    switch (m_service->launchUpdate(*m_result)) {
        case UpdateLaunchResult::openedDownload:
            AppInfoMessage::showInfo(UiI18n::tr(QStringLiteral("common.download.package")));
            break;
        case UpdateLaunchResult::noDownloadUrl:
            AppInfoMessage::showWarn(UiI18n::tr(QStringLiteral("common.release.lists.setUpAddress")));
            break;
        case UpdateLaunchResult::failed:
            AppInfoMessage::showError(
                UiI18n::tr(QStringLiteral("common.opened.update.addressTryLater")));
            break;
    }
    m_launching = false;
    emit stateChanged();
}

}  // namespace corvanta
