/*
 * Works out the settings panel's sizes, labels, word filter and option stops as functions of their
 * arguments alone. Nothing is remembered between calls, so C++ and QML callers get the same answer
 * for the same input. Several functions pull out-of-range numbers into range, while a count text
 * that is no number gives an empty result.
 */
#include "dictation_settings_panel_rules.h"

#include <QSizeF>

#include <algorithm>
#include <array>
#include <cmath>

#include "models/word_data.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

constexpr std::array<double, 9> kSpeedStops{0.5, 0.8, 1.0, 1.2, 1.4, 1.6, 2.0, 2.5, 3.0};

}  // namespace

double DictationSettingsPanelRules::sheetHeight(double windowHeight, double keyboardInset) {
    // The space above the keyboard wins over the preferred height, its 410 floor included. A
    // window 800 high with a keyboard of 300 has 500 available and prefers 580, so the sheet is
    // 500 high.
    const double available = std::max(0.0, windowHeight - keyboardInset);
    const double preferred = std::max(410.0, windowHeight * 0.85 - 100);
    return std::min(available, preferred);
}

QSizeF DictationSettingsPanelRules::dialogSize(double windowWidth, double windowHeight) {
    return {std::max(0.0, std::min(800.0, windowWidth - 40)),
            std::max(0.0, std::min(650.0, windowHeight - 40))};
}

QVariantMap DictationSettingsPanelRules::bodyPadding(double windowWidth, double bottomSafeInset) {
    if (isNarrow(windowWidth)) {
        return {{QStringLiteral("left"), 16},
                {QStringLiteral("top"), 12},
                {QStringLiteral("right"), 16},
                {QStringLiteral("bottom"), std::max(28.0, bottomSafeInset + 16)}};
    }
    return {{QStringLiteral("left"), 28},
            {QStringLiteral("top"), 12},
            {QStringLiteral("right"), 28},
            {QStringLiteral("bottom"), 28}};
}

int DictationSettingsPanelRules::normalizedTab(int tab) {
    return tab >= 1 && tab <= 4 ? tab : 0;
}

QString DictationSettingsPanelRules::tabLabelKey(int tab) {
    switch (normalizedTab(tab)) {
    case 1:
        return QStringLiteral("common.model");
    case 2:
        return QStringLiteral("common.show");
    case 3:
        return QStringLiteral("common.appearance");
    case 4:
        return QStringLiteral("common.shortcuts");
    default:
        return QStringLiteral("common.play");
    }
}

double DictationSettingsPanelRules::wordSelectorButtonWidth(double w) {
    // The 132 floor is applied last, so it can exceed what the row offers: w = 200 gives 108, 280
    // and 124, hence 132, while w = 360 gives 223.2.
    return std::clamp(std::min({w - 92, 280.0, 0.62 * w}), 132.0, 280.0);
}

int DictationSettingsPanelRules::lastPositionBadge(int practicedIndex) {
    return practicedIndex > 0 ? practicedIndex + 1 : 0;
}

QString DictationSettingsPanelRules::lowerQuery(const QString& typed) {
    return jsToLowerCase(typed);
}

QList<int> DictationSettingsPanelRules::filterWords(const QList<WordData>& words,
                                                    const QString& query) {
    QList<int> out;
    for (int i = 0; i < words.size(); ++i) {
        // `query` must be lower-cased already, as lowerQuery() does. Numbers match by part: "1"
        // keeps words 1, 10 and 21.
        if (query.isEmpty() || jsToLowerCase(words.at(i).word).contains(query) ||
            QString::number(i + 1).contains(query)) {
            out << i;
        }
    }
    return out;
}

std::optional<int> DictationSettingsPanelRules::clampedCount(const QString& text) {
    bool ok = false;
    // Parsing in 64 bits lets "5000000000" clamp to 100 before the narrowing to int; "0" gives 1.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<qlonglong>(value, 1, 100));
}

int DictationSettingsPanelRules::clampCount(int value) {
    return std::clamp(value, 1, 100);
}

// Gives the index in kSpeedStops, not the speed: 0.9 ties between 0.8 and 1.0 and gives 1. The
// 1e-9 margin keeps rounding noise from breaking a tie upwards.
int DictationSettingsPanelRules::nearestSpeedStop(double speed) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(kSpeedStops.size()); ++i) {
        // Strictly nearer only: on a tie the lower stop stays.
        if (std::abs(kSpeedStops[i] - speed) < std::abs(kSpeedStops[best] - speed) - 1e-9) {
            best = i;
        }
    }
    return best;
}

QVariantList DictationSettingsPanelRules::speedStops() {
    QVariantList out;
    for (const double stop : kSpeedStops) {
        out << stop;
    }
    return out;
}

int DictationSettingsPanelRules::volumeStop(double volume) {
    // NaN would pass through the clamp, and lround has no defined result for it.
    if (!std::isfinite(volume)) {
        return 0;
    }
    // A volume of 0.33 is 6.6 steps, rounds to 7 and gives 35; a volume above 0.5 gives 50.
    const int percent = static_cast<int>(std::lround(std::clamp(volume, 0.0, 0.5) * 100 / 5)) * 5;
    return percent;
}

QString DictationSettingsPanelRules::speedText(double speed) {
    return QStringLiteral("× ") + QString::number(speed, 'f', 1);
}

QString DictationSettingsPanelRules::accentLabelKey(const QString& accent) {
    if (accent == QLatin1String("en-US")) {
        return QStringLiteral("common.beauty");
    }
    if (accent == QLatin1String("mixed")) {
        return QStringLiteral("common.english.mixedVoice");
    }
    return QStringLiteral("common.english.britishVoice");
}

bool DictationSettingsPanelRules::isSupportedAccent(const QString& accent) {
    return accent == QLatin1String("en-GB") || accent == QLatin1String("en-US") ||
           accent == QLatin1String("mixed");
}

}  // namespace corvanta
