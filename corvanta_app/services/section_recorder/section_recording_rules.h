#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The recorder dialogs' own rules, kept out of QML.

// The accuracy input: "80%", "80" and "0.8" all give 0.8; above 1 counts as percent, then clamps
// to 0–1. Nothing for text that is not a non-negative number.
std::optional<double> parseRecordingAccuracy(const QString& text);
// The typing delay input: its ASCII digits as milliseconds, clamped to 30–2000. Nothing without
// digits, beyond 64 bits or for 0.
std::optional<qint64> parseRecordingSpeedMs(const QString& text);
// The accuracy input's first text: the integer part of accuracy × 100 and "%".
QString recordingAccuracyText(double accuracy);

// The configuration dialog's bottom panel below 600 px: 88 % of the screen, at least 480, and
// never taller than the space above the on-screen keyboard.
double sectionRecordingNarrowPanelHeight(double screenHeight, double keyboardHeight);

// MM:SS, minutes not capped at 59.
QString formatRecordingSeconds(qint64 seconds);
// "" below 1 byte, then B, KB and MB with one decimal.
QString formatRecordingBytes(qint64 bytes);

}  // namespace corvanta
