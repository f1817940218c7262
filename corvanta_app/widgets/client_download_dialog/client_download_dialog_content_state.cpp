/*
 * Drives the client download dialog: it loads the releases, builds the card data for QML, and acts
 * on taps and menu choices. A content starts with the releases cached by an earlier load, and
 * start() fetches fresh ones that replace both its own list and the cache. A tap either acts at
 * once or tells QML to open the menu, whose choice comes back through chooseEntry. Property
 * changes are announced through the one stateChanged signal. showClientDownloadDialog wraps the
 * content in a modal dialog.
 */
#include "client_download_dialog_content_state.h"

#include "app_update_links.h"
#include "app_update_service.h"
#include "l10n/uii18n.h"
#include "services/backend/app_config.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "url_launcher.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvanta {

namespace {

// The label and subtitle are translation keys, looked up on each read, and id is matched against
// the platform names of the releases.
struct PlatformConfig {
    const char* id;
    const char* labelKey;
    const char* subtitleKey;
    const char* icon;
};

// The six cards, in this order, whatever the manifest lists.
constexpr PlatformConfig kPlatforms[] = {
    {"windows", "client.download.platform.windows", "common.platform.win10Above", "desktop_windows"},
    {"macos", "client.download.platform.macos", "apple.computer", "laptop_mac"},
    {"web", "client.download.platform.web", "common.no.installation.required", "language"},
    {"android", "client.download.platform.android", "common.android.installed.package", "android"},
    {"ios", "client.download.platform.ios", "appStore.download", "phone_iphone"},
    {"harmonyos", "common.hammon", "client.download.platform.harmonyOs", "apps"},
};

// Shared by the contents of the whole process, so a reopened dialog has releases before its own
// load completes.
QList<AppDownloadRelease>& releaseCache() {
    static QList<AppDownloadRelease> cache;
    return cache;
}

std::function<AppUpdateService*()>& serviceFactory() {
    static std::function<AppUpdateService*()> factory;
    return factory;
}

}  // namespace

ClientDownloadDialogContentState::ClientDownloadDialogContentState(QObject* parent)
    : QObject(parent), m_releases(releaseCache()) {
    // An empty factory means the real service. Either way the content becomes its parent and
    // deletes it.
    m_service = serviceFactory() ? serviceFactory()() : new AppUpdateService();
    m_service->setParent(this);
}

ClientDownloadDialogContentState::~ClientDownloadDialogContentState() {
    // Runs while the service still exists; QObject deletes the children after this body.
    m_service->dispose();
}

void ClientDownloadDialogContentState::setServiceFactory(std::function<AppUpdateService*()> factory) {
    serviceFactory() = std::move(factory);
}

void ClientDownloadDialogContentState::clearReleaseCache() {
    releaseCache().clear();
}

QVariantList ClientDownloadDialogContentState::cards() const {
    const QString running = m_service->platform();
    QVariantList cards;
    // The busy mark compares translated labels, because openUrl records the label and not the id.
    for (const PlatformConfig& platform : kPlatforms) {
        const QString id = QString::fromLatin1(platform.id);
        const QString label = UiI18n::tr(QString::fromLatin1(platform.labelKey));
        cards.append(QVariantMap{
            {QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("subtitle"), UiI18n::tr(QString::fromLatin1(platform.subtitleKey))},
            {QStringLiteral("icon"), QString::fromLatin1(platform.icon)},
            {QStringLiteral("current"), id == running},
            {QStringLiteral("busy"), !m_openingLabel.isEmpty() && m_openingLabel == label},
            {QStringLiteral("hasRelease"), releaseFor(id).has_value()},
        });
    }
    return cards;
}

std::optional<AppDownloadRelease> ClientDownloadDialogContentState::releaseFor(const QString& id) const {
    for (const AppDownloadRelease& release : m_releases) {
        // Ignores case, so a release listed as "Windows" still matches the card "windows". The
        // first match wins.
        if (release.platform.compare(id, Qt::CaseInsensitive) == 0) {
            return release;
        }
    }
    return std::nullopt;
}

QString ClientDownloadDialogContentState::labelFor(const QString& id) const {
    for (const PlatformConfig& platform : kPlatforms) {
        if (id == QLatin1String(platform.id)) {
            return UiI18n::tr(QString::fromLatin1(platform.labelKey));
        }
    }
    return id;
}

void ClientDownloadDialogContentState::start() {
    // Makes repeated calls harmless: one content loads once.
    if (m_started) {
        return;
    }
    m_started = true;
    // The loading view shows first, even over cached releases.
    m_loading = true;
    emit stateChanged();
    startDetached(loadReleases());
}

QCoro::Task<> ClientDownloadDialogContentState::loadReleases() {
    // The content can be destroyed while the load is awaited, so self is checked before any member
    // is touched, also in the error branches.
    QPointer self(this);
    try {
        QList<AppDownloadRelease> releases = co_await m_service->loadDownloadReleases();
        if (!self) {
            co_return;
        }
        // The cache is replaced just after a successful load. A failure leaves it and m_releases
        // as they were, so earlier releases stay usable.
        releaseCache() = releases;
        m_releases = std::move(releases);
        m_loading = false;
        emit stateChanged();
    } catch (const AppUpdateException& error) {
        if (self) {
            m_loading = false;
            emit stateChanged();
            // This exception carries a message, which is shown sanitized; other failures get a
            // general text.
            AppInfoMessage::showError(UserFacingErrorMessage::sanitize(error.message()));
        }
    } catch (...) {
        if (self) {
            m_loading = false;
            emit stateChanged();
            AppInfoMessage::showError(UiI18n::tr(QStringLiteral("client.list.load.failed")));
        }
    }
}

bool ClientDownloadDialogContentState::tapCard(const QString& id) {
    // Handled before the release lookup, since the web card opens the configured origin and needs
    // no release. An origin without a host opens nothing.
    if (id == QLatin1String("web")) {
        const QUrl origin(AppConfig::current().webAppOrigin);
        if (origin.isValid() && !origin.host().isEmpty()) {
            openUrl(origin, labelFor(id));
        }
        return false;
    }
    if (!releaseFor(id)) {
        AppInfoMessage::showInfo(UiI18n::tr(QStringLiteral("common.line.coming.wait")));
        return false;
    }
    return true;
}

void ClientDownloadDialogContentState::chooseEntry(const QString& id, const QString& value) {
    const auto release = releaseFor(id);
    // Both a missing release and one without a preferred address end up as empty text, so one
    // check covers them before the choice is looked at.
    const std::optional<QUrl> address = release ? release->preferredUrl() : std::nullopt;
    const QString text = address ? address->toString() : QString();
    if (text.isEmpty()) {
        AppInfoMessage::showError(UiI18n::tr(QStringLiteral("client.available.download.address")));
        return;
    }
    if (value == QLatin1String("qrcode")) {
        // A non-empty address is kept for the QR view and for copyQrAddress; backToList clears it.
        m_qrAddress = text;
        emit stateChanged();
    } else if (value == QLatin1String("copy_link")) {
        copyAddress(text);
    } else if (value == QLatin1String("download")) {
        openUrl(*address, labelFor(id));
    }
}

void ClientDownloadDialogContentState::copyAddress(const QString& address) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(address);
    }
    AppInfoMessage::showInfo(UiI18n::tr(QStringLiteral("common.download.link.copiedToClipboard")));
}

void ClientDownloadDialogContentState::copyQrAddress() {
    if (!m_qrAddress.isEmpty()) {
        copyAddress(m_qrAddress);
    }
}

void ClientDownloadDialogContentState::backToList() {
    m_qrAddress.clear();
    emit stateChanged();
}

void ClientDownloadDialogContentState::openOfficialPage() {
    openOfficialDownloadPage();
}

void ClientDownloadDialogContentState::openUrl(const QUrl& address, const QString& label) {
    // One address at a time.
    if (!m_openingLabel.isEmpty()) {
        return;
    }
    // Set and announced before launching so that the card can show as busy, and cleared on
    // success, failure and exception alike. While it is set, further requests are dropped.
    m_openingLabel = label;
    emit stateChanged();
    bool opened = false;
    // An exception leaves opened false, so it is reported like a launch that was refused.
    try {
        opened = launchUrl(address, UrlLaunchMode::externalApplication);
    } catch (...) {
    }
    m_openingLabel.clear();
    emit stateChanged();
    if (!opened) {
        AppInfoMessage::showError(UiI18n::tr(QStringLiteral("common.t.open.downloadAddressLater"), {label}));
    }
}

QCoro::Task<> showClientDownloadDialog(QQuickItem* context) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    // Without an item that belongs to a QML engine, the task completes at once and no dialog
    // appears.
    if (!engine) {
        co_return;
    }
    // The component has no parent, so this coroutine must delete it. It has to outlive the dialog,
    // which is why that happens after the await.
    auto* content = new QQmlComponent(
        engine, QUrl(QStringLiteral("qrc:/Corvanta/AppUpdate/ClientDownloadDialogBody.qml")));
    AppTesseraDialogOptions options;
    options.header = UiI18n::tr(QStringLiteral("common.download.client"));
    options.content = content;
    options.closable = true;
    // Swallowing the exception makes sure the component below is released even when the dialog
    // fails.
    try {
        co_await showAppTesseraDialog(context, options);
    } catch (...) {
    }
    content->deleteLater();
}

void ClientDownloadDialogs::show(QQuickItem* context) {
    // QML does not wait for the dialog to close; the task runs on by itself.
    startDetached(showClientDownloadDialog(context));
}

}  // namespace corvanta
