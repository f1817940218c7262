#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The home overview's measures, for both layouts. In QML: ToolsOverviewLayout.sideMargin(w).
class ToolsOverviewLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The learning-data card's fixed width beside the practice zone.
    static constexpr double kLearningDataColumnWidth = 500;
    static constexpr double kSideBySideMinWidth = 960;

    static ToolsOverviewLayout* create(QQmlEngine*, QJSEngine*);

    // The desktop layout's side margin for a window this wide.
    Q_INVOKABLE static double sideMargin(double windowWidth);
    // The greeting header's left padding: the 36-pixel spacer then lines it up with the body.
    Q_INVOKABLE static double headerLeftPadding(double windowWidth);
    Q_INVOKABLE static double contentWidth(double availableWidth, double windowWidth);
    // Whether the learning-data card and the practice zone sit in one row.
    Q_INVOKABLE static bool primarySectionsSideBySide(double contentWidth);
    // The mobile layout's banner header height.
    Q_INVOKABLE static double mobileHeaderHeight(double windowWidth);
    // The profile pill's letter: the trimmed e-mail's first character upper-cased, else the
    // product's initial.
    Q_INVOKABLE static QString avatarLetter(const QString& email);

private:
    ToolsOverviewLayout() = default;
};

}  // namespace corvanta
