/*
 * Parses, orders and displays version texts with build numbers, and supplies the running build's
 * own values. compareTo() looks at the numeric core, then the pre-release part, then the build
 * number, and stops at the first difference. Parsing is lenient: missing or unreadable core parts
 * count as 0, so a comparison always gives an answer. Build numbers pass through
 * normalizeBuildNumber() for both comparison and display.
 */
#include "app_version.h"

#include "app_package_info.h"
#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace corvanta {

namespace {

QString withoutLeadingV(const QString& text) {
    if (text.startsWith(QLatin1Char('v')) || text.startsWith(QLatin1Char('V'))) {
        return text.mid(1);
    }
    return text;
}

// Decimal digits only; the Part's "parses as a decimal integer" without a sign.
std::optional<qint64> decimalValue(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A digit string too large for qint64 yields nothing and is then compared as text.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Reduces a version to its numeric parts, without the pre-release or build suffix: "v1.4.2-beta+7"
// gives 1, 4, 2. Only the leading digits of a part count, so "1.x.3b" gives 1, 0, 3. Blank text
// gives a single 0.
std::vector<qint64> coreParts(const QString& version) {
    QString text = withoutLeadingV(jsTrim(version));
    text = text.section(QLatin1Char('+'), 0, 0);
    text = text.section(QLatin1Char('-'), 0, 0);
    std::vector<qint64> parts;
    for (const QString& part : text.split(QLatin1Char('.'))) {
        qsizetype digits = 0;
        while (digits < part.size() && part[digits] >= QLatin1Char('0') &&
               part[digits] <= QLatin1Char('9')) {
            ++digits;
        }
        parts.push_back(digits == 0 ? 0 : part.left(digits).toLongLong());
    }
    return parts;
}

QString preRelease(const QString& version) {
    const QStringList pieces = withoutLeadingV(jsTrim(version)).split(QLatin1Char('-'));
    if (pieces.size() < 2) {
        return {};
    }
    // Later hyphens belong to the pre-release text: "1.0-beta-2+5" gives "beta-2".
    return pieces.mid(1).join(QLatin1Char('-')).section(QLatin1Char('+'), 0, 0);
}

int sign(qint64 value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int compareTexts(const QString& a, const QString& b) {
    // QString::compare() promises only a sign, not -1 or 1, so the value is reduced here.
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

// Follows the precedence of semantic versioning: no pre-release ranks above any, numbers rank
// below words, and a longer list wins when the shared part is equal. So "beta" < "beta.1" <
// "beta.2" < "beta.10" < "".
int comparePreRelease(const QString& a, const QString& b) {
    if (a.isEmpty() && b.isEmpty()) {
        return 0;
    }
    if (a.isEmpty()) {
        return 1;
    }
    if (b.isEmpty()) {
        return -1;
    }
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(left.size(), right.size()); ++i) {
        if (i >= left.size()) {
            return -1;
        }
        if (i >= right.size()) {
            return 1;
        }
        const auto l = decimalValue(left[i]);
        const auto r = decimalValue(right[i]);
        int result = 0;
        if (l && r) {
            // Both values come from unsigned digits, so the difference cannot overflow.
            result = sign(*l - *r);
        } else if (l) {
            result = -1;
        } else if (r) {
            result = 1;
        } else {
            result = compareTexts(left[i], right[i]);
        }
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

// Normalises both sides first, so 2017 and 17 are equal. Unlike in a pre-release, a number ranks
// above text here, and so above a missing build number.
int compareBuildNumbers(const QString& a, const QString& b) {
    const QString left = AppVersion::normalizeBuildNumber(a);
    const QString right = AppVersion::normalizeBuildNumber(b);
    const auto l = decimalValue(left);
    const auto r = decimalValue(right);
    if (l && r) {
        return sign(*l - *r);
    }
    if (l) {
        return 1;
    }
    if (r) {
        return -1;
    }
    return compareTexts(left, right);
}

}  // namespace

AppPackageInfo currentAppPackageInfo() {
    return {QString::fromLatin1(app_package_info::kVersion),
            QString::fromLatin1(app_package_info::kBuildNumber)};
}

QString currentUpdatePlatform() {
    return jsToLowerCase(jsTrim(QString::fromLatin1(app_package_info::kUpdatePlatform)));
}

QString AppVersion::normalizeBuildNumber(const QString& text) {
    const QString trimmed = jsTrim(text);
    // 2017 becomes "17" and 1000 becomes "0"; 999 and 5000 stay as they are. Results lie below
    // 1000, so normalising twice changes nothing.
    if (const auto value = decimalValue(trimmed); value && *value >= 1000 && *value <= 4999) {
        return QString::number(*value % 1000);
    }
    return trimmed;
}

AppVersion AppVersion::fromPackageInfo(const AppPackageInfo& info) {
    return AppVersion(info.version, normalizeBuildNumber(info.buildNumber));
}

int AppVersion::compareTo(const AppVersion& other) const {
    const std::vector<qint64> left = coreParts(m_version);
    const std::vector<qint64> right = coreParts(other.m_version);
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        // A missing part counts as 0, which makes "1.2" equal to "1.2.0".
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r) {
            return sign(l - r);
        }
    }
    // Reached only with equal cores: "1.2.0" is newer than "1.2.0-rc.1" whatever their build
    // numbers are.
    if (const int pre = comparePreRelease(preRelease(m_version), preRelease(other.m_version));
        pre != 0) {
        return pre;
    }
    return compareBuildNumbers(m_buildNumber, other.m_buildNumber);
}

QString AppVersion::displayVersion() const {
    const QString version = jsTrim(m_version);
    const QString build = normalizeBuildNumber(m_buildNumber);
    const QString shown = version.isEmpty() ? UiI18n::tr(QStringLiteral("common.unknown")) : version;
    if (!build.isEmpty()) {
        return UiI18n::tr(QStringLiteral("common.value.built.value"), {shown, build});
    }
    return shown;
}

QString AppVersion::displayLabel() const {
    const QString version = jsTrim(m_version);
    if (version.isEmpty()) {
        return UiI18n::tr(QStringLiteral("common.unknown"));
    }
    // An existing "v" or "V" is removed first, so "V1.4" with build 2017 shows as "v1.4(17)".
    QString label = QStringLiteral("v") + withoutLeadingV(version);
    if (const QString build = normalizeBuildNumber(m_buildNumber); !build.isEmpty()) {
        label += QLatin1Char('(') + build + QLatin1Char(')');
    }
    return label;
}

}  // namespace corvanta
