/*
 * Works out what the brand splashes show from plain inputs: a bar's width at a moment of its
 * period, text sizes for a window width, and the status text. No state is kept, so a result
 * depends on its arguments alone. A bar's width comes from stretchProgress, shaped by easeInOut
 * and scaled by segmentWidth. A QML list goes through toMessages and messageAt before it decides
 * the static message and whether the subtitle may show.
 */
#include "p_splash_logic.h"

#include <QJSValue>

#include <algorithm>
#include <cmath>

namespace tessera {

namespace {

double bezier(double a, double b, double u) {
    // One coordinate of a cubic Bezier from 0 to 1 with control values a and b.
    const double v = 1 - u;
    return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
}

bool isBlankChar(QChar c) {
    // ECMAScript trimming also removes the byte order mark.
    return c.isSpace() || c.unicode() == 0xFEFF;
}

// Unlike QString::trimmed, this also strips byte order marks at both ends. The second loop stops
// at begin, so an all-blank text gives an empty string.
QString trimmedText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankChar(text.at(begin)))
        ++begin;
    while (end > begin && isBlankChar(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isAbsent(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

}  // namespace

double PSplashLogic::easeInOut(double x) {
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    // x(u) rises monotonically, so bisection finds u for x.
    double lo = 0;
    double hi = 1;
    // Sixty halvings narrow u to the limits of a double. For x = 0.5 they settle at u = 0.5, where
    // the y curve, with control values 0 and 1, gives 0.5 too.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezier(0.42, 0.58, mid) < x)
            lo = mid;
        else
            hi = mid;
    }
    return bezier(0, 1, (lo + hi) / 2);
}

double PSplashLogic::stretchProgress(double t) {
    if (t <= 0.2 || t >= 0.8)
        return 0;
    if (t < 0.4)
        return easeInOut((t - 0.2) / 0.2);
    if (t <= 0.6)
        return 1;
    // Measuring back from 0.8 makes the fall mirror the rise: t = 0.3 and t = 0.7 both give
    // easeInOut(0.5) = 0.5, for which segmentWidth returns 27.
    return easeInOut((0.8 - t) / 0.2);
}

double PSplashLogic::segmentWidth(double t) {
    return kBaseWidth + stretchProgress(t) * (kMaxWidth - kBaseWidth);
}

bool PSplashLogic::isDomainLogo(const QString& first, const QString& second) {
    const QLatin1String domain(".com");
    return first.toLower().contains(domain) || second.toLower().contains(domain);
}

// Sizes jump at a width of 800, then grow up to the upper bound. For a logo without a domain, 800
// gives 40 and 32, while 1000 gives 48 (50 clamped) and 40.
SplashSizes PSplashLogic::animatedSizes(double w, const QString& first, const QString& second) {
    const bool wide = w >= 800;
    if (isDomainLogo(first, second)) {
        return {wide ? std::clamp(0.05 * w, 30.0, 40.0) : 25.0,
                wide ? std::clamp(0.04 * w, 30.0, 40.0) : 25.0};
    }
    return {wide ? std::clamp(0.05 * w, 36.0, 48.0) : 36.0,
            wide ? std::clamp(0.04 * w, 20.0, 40.0) : 20.0};
}

SplashSizes PSplashLogic::staticSizes(double w, const QString& first, const QString& second) {
    const bool wide = w >= 800;
    if (isDomainLogo(first, second)) {
        // At 800 the products are already 40 and 32, so every wide window gets 30 for both sizes.
        return {wide ? std::clamp(0.05 * w, 25.0, 30.0) : 25.0,
                wide ? std::clamp(0.04 * w, 20.0, 30.0) : 25.0};
    }
    return {wide ? std::clamp(0.05 * w, 36.0, 48.0) : 36.0,
            wide ? std::clamp(0.04 * w, 20.0, 40.0) : 20.0};
}

double PSplashLogic::animatedLogoSize(double w, const QString& first, const QString& second) {
    return animatedSizes(w, first, second).logo;
}

double PSplashLogic::animatedSubtitleSize(double w, const QString& first, const QString& second) {
    return animatedSizes(w, first, second).subtitle;
}

double PSplashLogic::staticLogoSize(double w, const QString& first, const QString& second) {
    return staticSizes(w, first, second).logo;
}

double PSplashLogic::staticSubtitleSize(double w, const QString& first, const QString& second) {
    return staticSizes(w, first, second).subtitle;
}

QString PSplashLogic::messageAt(const QStringList& messages, int index) {
    if (index < 0 || index >= messages.size())
        return {};
    return trimmedText(messages.at(index));
}

QString PSplashLogic::percentageText(const QVariant& progress, bool showProgress) {
    if (!showProgress || isAbsent(progress))
        return {};
    // The small allowance keeps 0.29 at 29 %, which the binary product 28.999... would lose.
    const double percent = std::floor(progress.toDouble() * 100 + 1e-9);
    return QString::number(static_cast<long long>(percent)) + QLatin1Char('%');
}

QString PSplashLogic::statusLine(const QStringList& messages, int index, const QVariant& progress,
                                 bool showProgress) {
    const QString message = messageAt(messages, index);
    const QString percentage = percentageText(progress, showProgress);
    if (!message.isEmpty() && !percentage.isEmpty())
        return message + QLatin1Char(' ') + percentage;
    return message.isEmpty() ? percentage : message;
}

// Only the first entry counts: if it is blank, the result is empty even when later entries hold
// text.
QString PSplashLogic::staticMessage(const QVariant& messages) {
    return messageAt(toMessages(messages), 0);
}

bool PSplashLogic::staticSubtitleVisible(bool showSubtitle, const QVariant& messages) {
    return showSubtitle && staticMessage(messages).isEmpty();
}

int PSplashLogic::nextMessageIndex(int index, int count) {
    return count > 0 ? (index + 1) % count : 0;
}

int PSplashLogic::keptMessageIndex(int index, int count) {
    // Wraps rather than clamps: index 4 in a new list of 3 becomes 1. The count check keeps an
    // empty list from dividing by zero.
    return count > 0 ? index % count : 0;
}

double PSplashLogic::fitScale(double available, double natural) {
    // Returning 1 for sizes that are not positive avoids a division by zero and a zero or negative
    // scale. Otherwise 150 available for 200 natural gives 0.75.
    if (natural <= 0 || available <= 0 || available >= natural)
        return 1;
    return available / natural;
}

QStringList PSplashLogic::toMessages(const QVariant& value) {
    if (isAbsent(value))
        return {};
    // An array from QML can arrive wrapped in a QJSValue, so it is unwrapped to a plain variant
    // before the conversion to texts.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant().toStringList();
    return value.toStringList();
}

}  // namespace tessera
