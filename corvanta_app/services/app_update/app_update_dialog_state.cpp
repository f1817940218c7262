#include "app_update_dialog_state.h"

#include "app_update_controller.h"
#include "app_update_links.h"
#include "app_update_service.h"
#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "widgets/app_dialogs.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace corvanta {

namespace {

AppUpdateDialogPresenter& presenter() {
    static AppUpdateDialogPresenter current;
    return current;
}

QCoro::Task<> presentOnOverlay(QQuickItem* context, AppUpdateDialogState* state) {
    co_await showAppCustomDialogWithState(
        context, QUrl(QStringLiteral("qrc:/Corvanta/AppUpdate/AppUpdateDialog.qml")),
        QStringLiteral("appUpdateDialogState"), state, !state->mandatory());
}

}  // namespace

AppUpdateDialogState::AppUpdateDialogState(AppUpdateController* controller,
                                           AppUpdateService* service, AppUpdateCheckResult result,
                                           QObject* parent)
    : QObject(parent), m_controller(controller), m_service(service), m_result(std::move(result)) {
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) {
                        applicationResumed();
                    }
                });
    }
}

QString AppUpdateDialogState::notesText() const {
    const QString notes = jsTrim(m_result.releaseNotes);
    return notes.isEmpty() ? UiI18n::tr(QStringLiteral("common.update.notes.default")) : notes;
}

bool AppUpdateDialogState::primaryEnabled() const {
    return (!m_result.allDownloadUrls().isEmpty() || m_result.storeUrl.has_value()) && !m_installing;
}

void AppUpdateDialogState::setMessage(const QString& message) {
    m_message = message;
    emit stateChanged();
}

void AppUpdateDialogState::install() {
    if (m_installing || !m_service) {
        return;
    }
    m_installing = true;
    m_message.clear();
    emit stateChanged();
    const UpdateLaunchResult outcome = m_service->launchUpdate(m_result);
    if (m_dismissed) {
        return;
    }
    m_installing = false;
    switch (outcome) {
        case UpdateLaunchResult::openedDownload:
            if (!mandatory()) {
                emit stateChanged();
                emit closeRequested();
                return;
            }
            setMessage(UiI18n::tr(QStringLiteral("appUpdate.mandatory.browserInstall")));
            return;
        case UpdateLaunchResult::noDownloadUrl:
            setMessage(UiI18n::tr(QStringLiteral("common.publication.list.configurePlatformAddress")));
            return;
        case UpdateLaunchResult::failed:
            setMessage(UiI18n::tr(QStringLiteral("common.cannot.start.updateInstallLater")));
            return;
    }
}

void AppUpdateDialogState::openDownloadPage() {
    openOfficialDownloadPage();
}

void AppUpdateDialogState::neverShowAgain() {
    if (m_installing || mandatory()) {
        return;
    }
    if (m_controller) {
        m_controller->suppressUpdateForVersion(m_result);
    }
    if (!m_dismissed) {
        emit closeRequested();
    }
}

void AppUpdateDialogState::later() {
    if (m_installing || mandatory()) {
        return;
    }
    emit closeRequested();
}

void AppUpdateDialogState::dismissed() {
    m_dismissed = true;
}

void AppUpdateDialogState::applicationResumed() {
    if (m_dismissed || !mandatory() || m_installing) {
        return;
    }
    recheckMandatoryUpdate();
}

QCoro::Task<> AppUpdateDialogState::recheckMandatoryUpdate() {
    QPointer self(this);
    QPointer<AppUpdateService> service = m_service;
    if (!service) {
        co_return;
    }
    try {
        const AppUpdateCheckResult fresh = co_await service->checkForUpdates();
        if (!self || m_dismissed) {
            co_return;
        }
        if (fresh.hasUpdate() && fresh.isMandatory()) {
            setMessage(UiI18n::tr(QStringLiteral("appUpdate.mandatory.stillRequired")));
        } else {
            emit closeRequested();
        }
    } catch (...) {
        if (self && !m_dismissed) {
            setMessage(UiI18n::tr(QStringLiteral("appUpdate.mandatory.unconfirmed")));
        }
    }
}

QCoro::Task<> showAppUpdateDialog(QQuickItem* context, AppUpdateController* controller,
                                  AppUpdateCheckResult result, AppUpdateService* service) {
    auto* state = new AppUpdateDialogState(controller, service, std::move(result));
    QCoro::Task<> presenting = presentDialogState(context, state, presenter(), &presentOnOverlay);
    co_await std::move(presenting);
}

void setAppUpdateDialogPresenter(AppUpdateDialogPresenter presenter) {
    corvanta::presenter() = std::move(presenter);
}

}  // namespace corvanta
