#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The twelve destinations of the tools area, in declaration order. In QML: ToolDestination.Notes.
class ToolDestinations : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ToolDestination)
    QML_SINGLETON

public:
    enum Value {
        Overview,
        ArticleListening,
        LearningStatistics,
        ReviewManager,
        ReviewCalendar,
        ReviewGuide,
        History,
        PdfWordBook,
        WrongWords,
        WrongWordExport,
        Notes,
        DataBackup,
    };
    Q_ENUM(Value)

    static ToolDestinations* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static QString route(int destination);
    // The rail's entries for the current destination (see ToolRailEntry), as maps for QML.
    Q_INVOKABLE static QVariantList railEntries(int current);
    // The rail list's padding for the current destination: {left, top, right, bottom}.
    Q_INVOKABLE static QVariantMap railPadding(int current);

private:
    ToolDestinations() = default;
};

using ToolDestination = ToolDestinations::Value;

inline constexpr int kToolDestinationCount = 12;

QString toolDestinationRoute(ToolDestination destination);
std::optional<ToolDestination> toolDestinationFromInt(int value);

// One line of the tool navigation rail: a group label, or an item drawn as selected for any of
// its destinations that taps through to its target.
struct ToolRailEntry {
    enum class Kind { Item, GroupLabel };
    Kind kind = Kind::Item;
    QString textKey;
    QList<ToolDestination> selectedFor;
    ToolDestination target = ToolDestination::Overview;
    QString icon;  // Material glyph name

    bool isSelectedFor(ToolDestination current) const { return selectedFor.contains(current); }
};

const QList<ToolRailEntry>& toolNavigationRailEntries();

// Navigates to the destination's route through the shell's navigator.
void goToTool(ToolDestination destination);

}  // namespace corvanta
