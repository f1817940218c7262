/*
 * Sorts a picture source into a packaged asset, a web address or a refusal, and turns loading
 * progress into a percentage. Setting the source runs this sorting once and keeps the result,
 * which the property getters read.
 */
#include "wechat_qr_image_source.h"

#include <QStringList>

#include "app_asset_paths.h"
#include "services/utils/web_address.h"

namespace corvanta {

namespace {

bool isPackagedAssetPath(const QString& source) {
    if (!source.startsWith(QLatin1String("assets/"))) {
        return false;
    }
    // A packaged path never climbs out of the asset tree.
    const QStringList segments = source.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        // An empty segment comes from a doubled or trailing slash, so "assets//a.png" and
        // "assets/" are refused along with "assets/../a.png".
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return false;
        }
    }
    return !source.contains(QLatin1Char('\\')) && !source.contains(QLatin1Char('?')) &&
           !source.contains(QLatin1Char('#'));
}

}  // namespace

WechatQrImageSource::Resolved WechatQrImageSource::resolve(const QString& source) {
    if (source.startsWith(QLatin1String("assets/"))) {
        if (!isPackagedAssetPath(source)) {
            return {};
        }
        return {Kind::Asset, AppAssetPaths::assetUrl(source)};
    }
    const QUrl url(source, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        return {};
    }
    return {Kind::Network, url};
}

QVariant WechatQrImageSource::progressValue(double bytesReceived, double bytesTotal) {
    // The negated test also turns away NaN, which `bytesTotal < 1` would let through. 50 of 200
    // bytes gives 25.
    if (!(bytesTotal >= 1)) {
        return {};
    }
    return bytesReceived / bytesTotal * 100.0;
}

QVariant WechatQrImageSource::imageProgressValue(bool totalKnown, double progress) {
    if (!totalKnown) {
        return {};
    }
    return progress * 100.0;
}

void WechatQrImageSource::setSource(const QString& source) {
    if (source == m_source) {
        return;
    }
    m_source = source;
    // Resolved before the signal, because kind and url share it and are read again on it.
    m_resolved = resolve(source);
    Q_EMIT sourceChanged();
}

}  // namespace corvanta
