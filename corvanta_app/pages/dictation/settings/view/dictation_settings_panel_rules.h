#pragma once

#include <QList>
#include <QSizeF>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace corvanta {

struct WordData;

// The numbers and choices of the settings panel and its tabs, for C++ and QML alike.
class DictationSettingsPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kNarrowBelow = 600;

    explicit DictationSettingsPanelRules(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool isNarrow(double windowWidth) { return windowWidth < kNarrowBelow; }
    // The bottom sheet's height in a narrow window.
    Q_INVOKABLE static double sheetHeight(double windowHeight, double keyboardInset);
    // The wide dialog's box: at most 800 × 650, 20 from the window's edges.
    Q_INVOKABLE static QSizeF dialogSize(double windowWidth, double windowHeight);
    // A tab body's padding (left, top, right, bottom).
    Q_INVOKABLE static QVariantMap bodyPadding(double windowWidth, double bottomSafeInset);
    // The label key of a tab; any value other than 1 to 4 is the playback tab.
    Q_INVOKABLE static QString tabLabelKey(int tab);
    Q_INVOKABLE static int normalizedTab(int tab);

    // The start-word button's width for a row `availableWidth` wide.
    Q_INVOKABLE static double wordSelectorButtonWidth(double availableWidth);
    // The badge's number for a stored practice position, or 0 for no badge. The stored value
    // is the 0-based original index; the learner reads the 1-based position.
    Q_INVOKABLE static int lastPositionBadge(int practicedIndex);
    // The 0-based positions of `words` that the lower-cased `query` keeps.
    static QList<int> filterWords(const QList<WordData>& words, const QString& query);
    Q_INVOKABLE static QString lowerQuery(const QString& typed);

    // A whole number from a number field, clamped to 1..100; nothing when it does not parse.
    static std::optional<int> clampedCount(const QString& text);
    Q_INVOKABLE static int clampCount(int value);

    // The speed stop nearest to a stored speed (a tie takes the lower stop).
    Q_INVOKABLE static int nearestSpeedStop(double speed);
    Q_INVOKABLE static QVariantList speedStops();
    // The volume stop (0..50 by 5) nearest to a volume of 0..1.
    Q_INVOKABLE static int volumeStop(double volume);
    // "× 1.2".
    Q_INVOKABLE static QString speedText(double speed);
    // The accent option's label key.
    Q_INVOKABLE static QString accentLabelKey(const QString& accent);
    Q_INVOKABLE static bool isSupportedAccent(const QString& accent);
};

}  // namespace corvanta
