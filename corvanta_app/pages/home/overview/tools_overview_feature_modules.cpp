/*
 * Builds the home's shortcut list and works out its grid. modules reads its figures from the
 * learning-data map through figure and packs each shortcut with module, so all entries carry the
 * same keys. columnCount knows nothing of the list and needs its length passed in. Neither keeps
 * state, so new data or a changed loading flag shows only after modules is called again.
 */
#include "tools_overview_feature_modules.h"

#include <cmath>

#include <algorithm>

#include "pages/home/tool_destination.h"

namespace corvanta {

namespace {

// A missing or non-numeric field converts to 0, so the text is a number and never empty.
QString figure(const QVariantMap& data, const char* field) {
    return QString::number(data.value(QString::fromLatin1(field)).toLongLong());
}

// args accompanies a subtitle that is a text key; entries without arguments still carry the key,
// with an empty list.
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

int ToolsOverviewFeatureModules::columnCount(double width, int count) {
    constexpr double kCellWidth = 90;
    // Returning early keeps the upper bound of std::clamp at 1 or more and the divisors below
    // above 0.
    if (count < 1) {
        return 1;
    }
    // Without a usable width everything goes in one row; a width under 90 fits 0 cells and is
    // raised to 1 by the clamp.
    const int fitting = std::isfinite(width) && width > 0 ? int(width / kCellWidth) : count;
    const int widest = std::clamp(fitting, 1, count);
    // Both divisions round up. Eleven shortcuts in a width of 800 fit 8 cells, need 2 rows and so
    // get 6 columns: rows of 6 and 5 rather than 8 and 3.
    const int rows = (count + widest - 1) / widest;
    return (count + rows - 1) / rows;
}

QVariantList ToolsOverviewFeatureModules::modules(const QVariantMap& data, bool loading) {
    using D = ToolDestination;
    // Without study words, the PDF word book shows the personal words instead; a missing
    // studyWordCount counts as none.
    const bool noStudyWords = data.value(QStringLiteral("studyWordCount")).toLongLong() < 1;
    const QString pdfWords = figure(data, noStudyWords ? "personalWordCount" : "studyWordCount");
    const QString wrongWords = figure(data, "wrongWordCount");
    // Only this entry depends on loading. Until it ends, the subtitle takes no arguments, so
    // backup counts still on their way don't read as 0; afterwards the cloud count is passed first
    // and the local one second.
    const QVariantMap backup =
        loading ? module("data-backup", "backup", "#0EA5E9", "data.backup",
                         QStringLiteral("common.clouds.local"), true, D::DataBackup)
                : module("data-backup", "backup", "#0EA5E9", "data.backup",
                         QStringLiteral("common.value.cloud.endLocal"), true, D::DataBackup,
                         {figure(data, "cloudBackupCount"), figure(data, "localBackupCount")});
    // Position in this list is position in the grid. Both wrong-word entries share one figure but
    // lead to different targets.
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
        // The learning statistics have no other way in: the tool rail that lists them is not
        // shown on the home, and the main rail has no entry for them.
        module("learning-statistics", "bar_chart", "#A855F7", "learning.statistics",
               QStringLiteral("learning.statistics.hint"), true, D::LearningStatistics),
        module("more-wrong-words", "style", "#F43F5E", "study.wrong.words.summary", wrongWords,
               false, D::WrongWords),
        module("wrong-word-export", "file_download", "#14B8A6", "common.exporting.wrong.word",
               wrongWords, false, D::WrongWordExport),
        backup,
        module("more-personal-vocabulary", "menu_book", "#EC4899", "common.my.vocabulary",
               figure(data, "personalWordCount"), false, OpenVocabulary),
    };
}

}  // namespace corvanta
