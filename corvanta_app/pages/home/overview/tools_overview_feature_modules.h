#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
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

private:
    ToolsOverviewFeatureModules() = default;
};

// The shortcuts as the row's model, one "shortcut" role holding its map. New learning
// data updates the rows in place, so the row keeps its items (and a tap its target) across a
// reload; only a different list of shortcuts resets it.
class ToolsOverviewFeatureModulesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        QVariantMap learningData READ learningData WRITE setLearningData NOTIFY inputsChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY inputsChanged)

public:
    enum Role { ShortcutRole = Qt::UserRole + 1 };

    explicit ToolsOverviewFeatureModulesModel(QObject* parent = nullptr);

    const QVariantMap& learningData() const { return m_learningData; }
    void setLearningData(const QVariantMap& learningData);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void inputsChanged();

private:
    void update();

    QVariantMap m_learningData;
    bool m_loading = false;
    QVariantList m_modules;
};

}  // namespace corvanta
