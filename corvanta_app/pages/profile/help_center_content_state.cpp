/*
 * Chooses and loads the pictures behind the help centre's tabs. start() fetches both backend
 * pictures; an answer goes through resolveImageAddress and, when it is an address, replaces the
 * packaged path in m_groupSource or m_telegramSource. selectedSource then names the source of the
 * chosen tab, and displaySource turns a source into what an image view loads. The two loading
 * flags feed canRefresh, and state changes reach QML through the one changed() signal.
 */
#include "help_center_content_state.h"

#include "app_info_message.h"
#include "config/app_asset_paths.h"
#include "l10n/uii18n.h"
#include "services/backend/app_config.h"
#include "services/backend/backend_api.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>

namespace corvanta {

namespace {

const QString kGroupAsset = QStringLiteral("assets/app_images/help_center/wechat_group.webp");
const QString kPersonalAsset = QStringLiteral("assets/app_images/help_center/wechat_personal.webp");
const QString kTelegramAsset = QStringLiteral("assets/app_images/help_center/telegram_qr.webp");

// Free coroutines over a copy of the pointer: a fetch may end after the content has gone.
QCoro::Task<QString> groupImageOf(QPointer<BackendApi> api) {
    if (!api) {
        co_return QString();
    }
    const QString answer = co_await api->getHelpGroupImage();
    co_return answer;
}

QCoro::Task<QString> telegramImageOf(QPointer<BackendApi> api) {
    if (!api) {
        co_return QString();
    }
    const QString answer = co_await api->getTelegramGroupImage();
    co_return answer;
}

}  // namespace

QString HelpCenterContentState::resolveImageAddress(const QString& text) {
    // Any address with a scheme is taken; what is drawn is decided by displaySource, and the
    // picture view fetches http and https only.
    const QString trimmed = jsTrim(text);
    // Text without a scheme, such as "qr.webp", gives an empty string, while a "data:image/..."
    // text has the scheme "data" and passes.
    return !trimmed.isEmpty() && !QUrl(trimmed).scheme().isEmpty() ? trimmed : QString();
}

HelpCenterContentState::HelpCenterContentState(QObject* parent)
    : QObject(parent),
      m_api(new BackendApi(this)),
      m_groupSource(kGroupAsset),
      m_telegramSource(kTelegramAsset) {
    QPointer<BackendApi> api = m_api;
    // The lambdas are not coroutines themselves: a coroutine's frame keeps its parameters but not
    // a lambda's captures, so the pointer is passed by value into the free functions. Replacing
    // m_images during a fetch leaves the running one intact.
    m_images.group = [api] { return groupImageOf(api); };
    m_images.telegram = [api] { return telegramImageOf(api); };
}

HelpCenterContentState::~HelpCenterContentState() {
    if (m_api) {
        m_api->dispose();
    }
}

void HelpCenterContentState::setImages(Images images) {
    m_images = std::move(images);
}

std::optional<QByteArray> HelpCenterContentState::decodeImageDataUrl(const QString& text) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma <= 0) {
        return std::nullopt;
    }
    // Only the head is lower-cased, so "DATA:IMAGE/PNG;BASE64" is accepted; the payload keeps its
    // case because base64 is case-sensitive.
    const QString head = text.left(comma).toLower();
    if (!head.startsWith(QStringLiteral("data:image/")) || !head.contains(QStringLiteral(";base64"))) {
        return std::nullopt;
    }
    // The size test ahead is an estimate made before decoding, and its + 3 leaves room for
    // padding: exactly 1048576 bytes encode to 1398104 characters, estimated as 1398104 / 4 * 3 =
    // 1048578, which passes. The exact limit is checked again on the decoded bytes.
    const QByteArray encoded = text.mid(comma + 1).toLatin1();
    // A cap on what a reply may make us decode and hold.
    if (encoded.size() / 4 * 3 > kMaxDataUrlBytes + 3) {
        return std::nullopt;
    }
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() > kMaxDataUrlBytes) {
        return std::nullopt;
    }
    return decoded.decoded;
}

QString HelpCenterContentState::displaySource(const QString& source) {
    if (source.startsWith(QStringLiteral("assets/"))) {
        return AppAssetPaths::assetUrl(source).toString();
    }
    if (const auto bytes = decodeImageDataUrl(source)) {
        // Decoded here and handed on as a PNG of our own, so the view never parses the reply.
        const QImage image = QImage::fromData(*bytes);
        if (!image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        }
    }
    return source;
}

bool HelpCenterContentState::isWebSource(const QString& source) {
    // Works by exclusion: true for a source that is neither a packaged path nor a decodable image
    // data URL. The scheme is not looked at, and a data URL is decoded in full to answer.
    return !source.startsWith(QStringLiteral("assets/")) && !decodeImageDataUrl(source);
}

void HelpCenterContentState::selectTab(int tab) {
    // Choosing the tab already shown stops here and fetches nothing; the range test relies on the
    // enum running from WechatGroup = 0 to Email = 3.
    if (tab == m_selectedTab || tab < WechatGroup || tab > Email) {
        return;
    }
    m_selectedTab = tab;
    emit changed();
    // The Telegram code is fetched again each time its tab is chosen.
    if (tab == Telegram) {
        startDetached(loadTelegramImage());
    }
}

bool HelpCenterContentState::canRefresh() const {
    // Both flags start true, so this is false until the first loads finish, and either load holds
    // back a refresh of both pictures.
    return !m_groupLoading && !m_telegramLoading &&
           (m_selectedTab == WechatGroup || m_selectedTab == Telegram);
}

QString HelpCenterContentState::selectedSource() const {
    switch (m_selectedTab) {
        case WechatGroup:
            return m_groupSource;
        case DeveloperWechat:
            return kPersonalAsset;
        case Telegram:
            return m_telegramSource;
        default:
            return QString();
    }
}

QString HelpCenterContentState::supportEmail() const {
    return AppConfig::current().supportEmail;
}

void HelpCenterContentState::start() {
    startDetached(loadGroupImage());
    startDetached(loadTelegramImage());
}

// Every failure keeps the picture shown before.
QCoro::Task<> HelpCenterContentState::loadGroupImage() {
    // The object may be deleted while the request is pending, so after the co_await its members
    // are touched only once self is known to be alive.
    QPointer self(this);
    m_groupLoading = true;
    emit changed();
    // Stays empty when the request throws or the answer has no scheme, so one test below covers
    // both; the loading flag is cleared either way.
    QString address;
    try {
        const QString answer = co_await m_images.group();
        address = resolveImageAddress(answer);
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    if (!address.isEmpty()) {
        m_groupSource = address;
    }
    m_groupLoading = false;
    emit changed();
}

QCoro::Task<> HelpCenterContentState::loadTelegramImage() {
    QPointer self(this);
    m_telegramLoading = true;
    emit changed();
    QString address;
    try {
        const QString answer = co_await m_images.telegram();
        address = resolveImageAddress(answer);
    } catch (...) {
    }
    if (!self) {
        co_return;
    }
    if (!address.isEmpty()) {
        m_telegramSource = address;
    }
    m_telegramLoading = false;
    emit changed();
}

void HelpCenterContentState::refreshSelected() {
    if (m_selectedTab == WechatGroup) {
        startDetached(loadGroupImage());
    } else if (m_selectedTab == Telegram) {
        startDetached(loadTelegramImage());
    }
}

void HelpCenterContentState::copyContact() {
    QGuiApplication::clipboard()->setText(supportEmail());
    AppInfoMessage::showSuccess(UiI18n::tr(QStringLiteral("help.copied"), {supportEmail()}));
}

}  // namespace corvanta
