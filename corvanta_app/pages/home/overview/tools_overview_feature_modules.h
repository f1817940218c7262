#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The ten shortcuts of the home's feature modules card, left to right. Each is a map with
// "id", "icon", "accent", "labelKey", "subtitle" (a figure, or a text key when "subtitleIsKey"),
// "subtitleArgs" and "target": a ToolDestination, or -1 for the study branch and -2 for the
// vocabulary branch. The learning data gives the figures; a missing one counts as 0.
class ToolsOverviewFeatureModules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The two targets outside the tools branch.
    enum BranchTarget { OpenStudy = -1, OpenVocabulary = -2 };
    Q_ENUM(BranchTarget)

    static ToolsOverviewFeatureModules* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE static QVariantList modules(const QVariantMap& learningData, bool loading);
    // Columns of the shortcut grid: as many 90-wide cells as the width holds, spread evenly over
    // the rows that takes (ten in 7 columns' room make two rows of 5). At least 1.
    Q_INVOKABLE static int columnCount(double width, int count);

private:
    ToolsOverviewFeatureModules() = default;
};

}  // namespace corvanta
