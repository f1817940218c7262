/*
 * Lists the devices of an account and removes one at a time on request. Both actions go through
 * client(), which completes the installed functions with defaults that use the current session.
 * Loading fills m_devices, from which deviceRows() builds the rows for QML, or else sets an error
 * text and code that decide whether a new login is offered. A removal asks first, revokes, then
 * loads the list again while its device is still marked as being revoked.
 */
#include "device_management_page_state.h"

#include "app_dialogs.h"
#include "app_info_message.h"
#include "l10n/ui_dates.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_source_text.h"
#include "l10n/uii18n_state.h"
#include "services/auth/auth_session_controller.h"
#include "services/device_management/device_management_client.h"
#include "services/utils/app_exception.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

#include <QDateTime>

namespace corvanta {

namespace {

// Joins two places: the defaults in client() throw it when the session has gone, and
// offersReloginFor() recognises it.
constexpr int kUnauthorized = 401;

// The device's own name is data and shows as it is; the server's type and environment texts
// show in the current language when the catalogue knows them.
QString shownName(const ManagedDevice& device) {
    return device.deviceName.isEmpty() ? trSourceText(device.deviceType) : device.deviceName;
}

QString typeOf(const ManagedDevice& device) {
    return device.deviceType.isEmpty() ? UiI18n::tr(QStringLiteral("common.unknown.equipment"))
                                       : device.deviceType;
}

QString environmentOf(const ManagedDevice& device) {
    return device.environment.isEmpty()
               ? UiI18n::tr(QStringLiteral("common.unknown.operating.environment"))
               : device.environment;
}

}  // namespace

DeviceManagementPageState::DeviceManagementPageState(QObject* parent) : QObject(parent) {
    // Rows hold translated texts, so a new language has to make QML fetch them again.
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

void DeviceManagementPageState::setClient(Client client) {
    m_client = std::move(client);
}

DeviceManagementPageState::Client DeviceManagementPageState::client() {
    // Built from a copy at each call, so a session or context item set later is used and the
    // installed functions stay as they were.
    Client result = m_client;
    QPointer<AuthSessionController> session = m_session;
    if (!result.listDevices) {
        result.listDevices = [session](LoginUser user) -> QCoro::Task<std::vector<ManagedDevice>> {
            // Tested when the call runs. The exception carries the code for a missing login, so a
            // lost session leads to the same offer as a refused credential.
            if (!session) {
                throw AppException(UiI18n::tr(QStringLiteral("common.re.login.action")),
                                   kUnauthorized);
            }
            co_return co_await session->deviceManagementClient().listDevices(user);
        };
    }
    if (!result.revokeDevice) {
        result.revokeDevice = [session](LoginUser user, QString deviceId) -> QCoro::Task<> {
            if (!session) {
                throw AppException(UiI18n::tr(QStringLiteral("common.re.login.action")),
                                   kUnauthorized);
            }
            co_await session->deviceManagementClient().revokeDevice(user, deviceId);
        };
    }
    if (!result.confirmRevoke) {
        QPointer<QQuickItem> context = m_contextItem;
        result.confirmRevoke = [context](QString name) -> QCoro::Task<bool> {
            if (!context) {
                // Without an item to host the dialog the answer is no, and the device stays.
                co_return false;
            }
            const QStringList args(name);
            const AppDialogText message(QStringLiteral("common.logout.device.confirmation"), args);
            co_return co_await showAppConfirm(context.data(),
                                              QStringLiteral("common.remove.equipment"), message,
                                              QStringLiteral("common.remove.equipment"),
                                              QStringLiteral("common.cancel"));
        };
    }
    return result;
}

QString DeviceManagementPageState::iconFor(const ManagedDevice& device) {
    // Searches the server's texts and their translations together, in lower case, so a match in
    // either language is enough.
    const QString text =
        jsToLowerCase(QStringList{device.deviceType, device.environment,
                                  trSourceText(device.deviceType), trSourceText(device.environment)}
                          .join(QLatin1Char(' ')));
    const auto mentions = [&text](const QString& needle) {
        // Every string contains the empty one, so an empty needle would match every device.
        return !needle.isEmpty() && text.contains(jsToLowerCase(needle));
    };
    // The first match wins, so the order matters. A browser on a desktop, type "Web" and
    // environment "Windows 11", also mentions windows but gets "language" because this test comes
    // before the computer one.
    if (mentions(UiI18n::tr(QStringLiteral("common.browsers"))) || mentions(QStringLiteral("web")) ||
        mentions(QStringLiteral("chrome"))) {
        return QStringLiteral("language");
    }
    if (mentions(UiI18n::tr(QStringLiteral("common.computer"))) ||
        mentions(UiI18n::tr(QStringLiteral("table.label"))) || mentions(QStringLiteral("windows"))) {
        return QStringLiteral("computer");
    }
    if (mentions(QStringLiteral("ipad")) || mentions(UiI18n::tr(QStringLiteral("common.plateau")))) {
        return QStringLiteral("tablet");
    }
    return QStringLiteral("smartphone");
}

QString DeviceManagementPageState::lastSeenText(qint64 seconds) {
    // Zero and negative times count as never reported; the value is in whole seconds since 1970,
    // not milliseconds.
    if (seconds < 1) {
        return UiI18n::tr(QStringLiteral("common.unknown"));
    }
    return UiDates::dateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

bool DeviceManagementPageState::offersReloginFor(const QString& errorText,
                                                 std::optional<int> code) {
    // An empty code is unequal to any number, so errors without one go on to the text comparison
    // below.
    if (code == kUnauthorized) {
        return true;
    }
    const QString relogin = UiI18n::tr(QStringLiteral("common.re.login.action"));
    // The test for an empty label is needed because contains() is true for an empty string, which
    // would offer a login after each error.
    return !relogin.isEmpty() && errorText.contains(relogin);
}

void DeviceManagementPageState::setUserValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<LoginUser>()) {
        // Only stores the user. The list on show remains until load() is called.
        m_user = value.value<LoginUser>();
        emit changed();
    }
}

QVariantList DeviceManagementPageState::deviceRows() const {
    // Built anew on each read, in the order of m_devices. The keys are the names by which QML
    // reads a row, so both sides must change together.
    QVariantList rows;
    for (const ManagedDevice& device : m_devices) {
        const QString summary = device.location.displaySummary();
        rows.append(QVariantMap{
            {QStringLiteral("id"), device.deviceId},
            {QStringLiteral("name"), shownName(device)},
            {QStringLiteral("detail"), trSourceText(typeOf(device)) + QStringLiteral(" · ") +
                                           trSourceText(environmentOf(device))},
            {QStringLiteral("location"),
             summary.isEmpty() ? UiI18n::tr(QStringLiteral("common.no.region.info")) : summary},
            {QStringLiteral("lastSeen"),
             UiI18n::tr(QStringLiteral("common.latest.activities.value"),
                        {lastSeenText(device.lastSeenAt)})},
            {QStringLiteral("icon"), iconFor(device)},
            {QStringLiteral("current"), device.isCurrent},
        });
    }
    return rows;
}

void DeviceManagementPageState::load() {
    startDetached(loadDevices());
}

QCoro::Task<> DeviceManagementPageState::loadDevices() {
    QPointer self(this);
    m_loading = true;
    // Clears the last error but keeps the old devices, which stay on show during the load and also
    // after a failed one.
    m_errorText.reset();
    m_errorCode.reset();
    emit changed();
    try {
        std::vector<ManagedDevice> devices = co_await client().listDevices(m_user);
        if (!self) {
            co_return;
        }
        m_devices = std::move(devices);
    } catch (...) {
        if (!self) {
            co_return;
        }
        // The code stays beside the text, so that an expired credential is known by it.
        try {
            // Thrown again only to learn its type: an AppException yields its code, another
            // exception leaves the code empty. After this inner block current_exception() is the
            // outer one again, so the text below comes from the same error.
            std::rethrow_exception(std::current_exception());
        } catch (const AppException& error) {
            m_errorCode = error.code();
        } catch (...) {
        }
        m_errorText = UserFacingErrorMessage::from(std::current_exception());
        AppInfoMessage::showError(*m_errorText);
    }
    m_loading = false;
    emit changed();
}

void DeviceManagementPageState::revoke(const QString& deviceId) {
    startDetached(revokeTask(deviceId));
}

// The id is taken by value, since the coroutine goes on after revoke() and its reference argument
// have ended.
QCoro::Task<> DeviceManagementPageState::revokeTask(QString deviceId) {
    QPointer self(this);
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&](const ManagedDevice& d) { return d.deviceId == deviceId; });
    // Refuses an unknown id, the device in use and a second removal while one is running.
    if (found == m_devices.end() || found->isCurrent || !m_revokingId.isEmpty()) {
        co_return;
    }
    // Copied before the await: a load finished during the question replaces m_devices and would
    // leave the iterator dangling.
    const QString name = shownName(*found);
    const bool confirmed = co_await client().confirmRevoke(name);
    // The running removal is tested again because the mark is set only after the answer, so two
    // questions can be open at once; the first one confirmed goes ahead and the other ends here.
    if (!self || !confirmed || !m_revokingId.isEmpty()) {
        co_return;
    }
    m_revokingId = deviceId;
    emit changed();
    try {
        co_await client().revokeDevice(m_user, deviceId);
        if (!self) {
            co_return;
        }
        AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("common.designated.equipment.beenRemoved")));
        // loadDevices() handles a failed load itself, so that failure is not reported below as a
        // failed removal.
        co_await loadDevices();
    } catch (...) {
        if (!self) {
            co_return;
        }
        AppInfoMessage::showError(UiI18n::tr(QStringLiteral("common.disappearance.equipment.value"),
                                             {std::current_exception()}));
    }
    // Reached after success and failure alike. The page may have closed during the reload, so it
    // is tested once more before the mark is cleared.
    if (self) {
        m_revokingId.clear();
        emit changed();
    }
}

}  // namespace corvanta
