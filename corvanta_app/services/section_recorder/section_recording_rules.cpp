/*
 * Turns typed accuracy and delay settings into bounded numbers, sizes a panel, and formats
 * accuracies, durations and byte counts as text; each function depends only on its arguments.
 */
#include "services/section_recorder/section_recording_rules.h"

#include <algorithm>
#include <cmath>

namespace corvanta {

std::optional<double> parseRecordingAccuracy(const QString& text) {
    QString number = text;
    number.remove(u'%');
    bool ok = false;
    double value = number.trimmed().toDouble(&ok);
    if (!ok || std::isnan(value) || value < 0)
        return std::nullopt;
    // The size of the number alone decides the scale: 85 becomes 0.85, 250 becomes 2.5 and is cut
    // to 1 by the clamp, and 1 stays 1.
    if (value > 1)
        value /= 100;
    return std::clamp(value, 0.0, 1.0);
}

// The space above the keyboard outranks the 480 minimum: a 500 high screen with a 300 high
// keyboard gives min(480, 200) = 200.
double sectionRecordingNarrowPanelHeight(double screenHeight, double keyboardHeight) {
    return std::min(std::max(0.88 * screenHeight, 480.0),
                    std::max(screenHeight - std::max(keyboardHeight, 0.0), 0.0));
}

std::optional<qint64> parseRecordingSpeedMs(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok || value <= 0)
        return std::nullopt;
    return std::clamp<qint64>(value, 30, 2000);
}

QString recordingAccuracyText(double accuracy) {
    return QString::number(static_cast<qint64>(std::trunc(accuracy * 100))) + u'%';
}

QString formatRecordingSeconds(qint64 seconds) {
    // Negative input shows as 00:00, and 3725 seconds as 62:05.
    const qint64 s = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QChar(u'0')).arg(s % 60, 2, 10, QChar(u'0'));
}

QString formatRecordingBytes(qint64 bytes) {
    if (bytes < 1)
        return {};
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes <= 1048575)
        return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(static_cast<double>(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

}  // namespace corvanta
