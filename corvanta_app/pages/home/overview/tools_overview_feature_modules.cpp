#include "tools_overview_feature_modules.h"

#include "pages/home/tool_destination.h"

#include <algorithm>

namespace corvanta {

namespace {

QString figure(const QVariantMap& data, const char* field) {
    return QString::number(data.value(QString::fromLatin1(field)).toLongLong());
}

QVariantMap module(const char* id, const char* icon, const char* accent, const char* labelKey,
                   const QString& subtitle, bool subtitleIsKey, int target,
                   const QStringList& args = {}) {
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("icon"), QString::fromLatin1(icon)},
            {QStringLiteral("accent"), QString::fromLatin1(accent)},
            {QStringLiteral("labelKey"), QString::fromLatin1(labelKey)},
            {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("subtitleIsKey"), subtitleIsKey},
            {QStringLiteral("subtitleArgs"), args},
            {QStringLiteral("target"), target}};
}

}  // namespace

ToolsOverviewFeatureModules* ToolsOverviewFeatureModules::create(QQmlEngine*, QJSEngine*) {
    return new ToolsOverviewFeatureModules;
}

QVariantList ToolsOverviewFeatureModules::modules(const QVariantMap& data, bool loading) {
    using D = ToolDestination;
    const bool noStudyWords = data.value(QStringLiteral("studyWordCount")).toLongLong() < 1;
    const QString pdfWords = figure(data, noStudyWords ? "personalWordCount" : "studyWordCount");
    const QString wrongWords = figure(data, "wrongWordCount");
    const QVariantMap backup =
        loading ? module("data-backup", "backup", "#0EA5E9", "data.backup",
                         QStringLiteral("common.clouds.local"), true, D::DataBackup)
                : module("data-backup", "backup", "#0EA5E9", "data.backup",
                         QStringLiteral("common.value.cloud.endLocal"), true, D::DataBackup,
                         {figure(data, "cloudBackupCount"), figure(data, "localBackupCount")});
    return {
        module("more-word-dictation", "edit", "#3B82F6", "dictation.label",
               QStringLiteral("common.go.my.plan"), true, OpenStudy),
        module("more-article-listening", "headphones", "#8B5CF6", "article.text",
               QStringLiteral("common.paragraph.listening.practice"), true, D::ArticleListening),
        module("review-plan", "event_repeat", "#F59E0B", "reviewPlan.label",
               figure(data, "reviewSectionCount"), false, D::ReviewManager),
        module("notes", "edit_note", "#10B981", "common.my.notes", figure(data, "noteCount"),
               false, D::Notes),
        module("pdf-word-book", "picture_as_pdf", "#EF4444", "pdfWordBook.label", pdfWords, false,
               D::PdfWordBook),
        module("more-history", "history", "#6366F1", "common.listen.history",
               QStringLiteral("practiceHistory.label"), true, D::History),
        module("more-wrong-words", "style", "#F43F5E", "study.wrong.words.summary", wrongWords,
               false, D::WrongWords),
        module("wrong-word-export", "file_download", "#14B8A6", "common.exporting.wrong.word",
               wrongWords, false, D::WrongWordExport),
        backup,
        module("more-personal-vocabulary", "menu_book", "#EC4899", "common.my.vocabulary",
               figure(data, "personalWordCount"), false, OpenVocabulary),
    };
}

ToolsOverviewFeatureModulesModel::ToolsOverviewFeatureModulesModel(QObject* parent)
    : QAbstractListModel(parent), m_modules(ToolsOverviewFeatureModules::modules({}, false)) {}

void ToolsOverviewFeatureModulesModel::setLearningData(const QVariantMap& learningData) {
    if (learningData == m_learningData) {
        return;
    }
    m_learningData = learningData;
    update();
    emit inputsChanged();
}

void ToolsOverviewFeatureModulesModel::setLoading(bool loading) {
    if (loading == m_loading) {
        return;
    }
    m_loading = loading;
    update();
    emit inputsChanged();
}

void ToolsOverviewFeatureModulesModel::update() {
    const QVariantList next = ToolsOverviewFeatureModules::modules(m_learningData, m_loading);
    const auto idOf = [](const QVariant& module) {
        return module.toMap().value(QStringLiteral("id"));
    };
    const bool sameShortcuts =
        next.size() == m_modules.size() &&
        std::equal(next.begin(), next.end(), m_modules.begin(),
                   [&](const QVariant& a, const QVariant& b) { return idOf(a) == idOf(b); });
    if (!sameShortcuts) {
        beginResetModel();
        m_modules = next;
        endResetModel();
        return;
    }
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (next[row] != m_modules[row]) {
            m_modules[row] = next[row];
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed, {ShortcutRole});
        }
    }
}

int ToolsOverviewFeatureModulesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_modules.size());
}

QVariant ToolsOverviewFeatureModulesModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != ShortcutRole) {
        return {};
    }
    return m_modules.at(index.row());
}

QHash<int, QByteArray> ToolsOverviewFeatureModulesModel::roleNames() const {
    return {{ShortcutRole, QByteArrayLiteral("shortcut")}};
}

}  // namespace corvanta
