/*
 * Maps the destinations of the tools area to shell routes and builds the navigation rail from one
 * static table. QML passes plain ints; route and railEntries check them with
 * toolDestinationFromInt, so an unknown number gives an empty route or a rail with nothing
 * selected. railEntries copies the table into maps and works out the selected flag for the current
 * destination. goToTool hands a destination's route to the shell's navigator.
 */
#include "tool_destination.h"

#include <QQmlEngine>

#include "app_shell_navigator.h"

namespace corvanta {

QString toolDestinationRoute(ToolDestination destination) {
    // No default case, so compilers that warn about unhandled enumerators can point out a
    // destination added without a route.
    switch (destination) {
        case ToolDestination::Overview:
            return QStringLiteral("/");
        case ToolDestination::ArticleListening:
            return QStringLiteral("/home/article-listening");
        case ToolDestination::LearningStatistics:
            return QStringLiteral("/home/learning-statistics");
        case ToolDestination::ReviewManager:
            return QStringLiteral("/home/review-manager");
        case ToolDestination::ReviewCalendar:
            return QStringLiteral("/home/review-calendar");
        case ToolDestination::ReviewGuide:
            return QStringLiteral("/home/review-guide");
        case ToolDestination::History:
            return QStringLiteral("/home/history");
        case ToolDestination::PdfWordBook:
            return QStringLiteral("/home/pdf-word-book");
        case ToolDestination::WrongWords:
            // Apart from Overview, the other paths are the enumerator's name in lower case with
            // hyphens. This one is not, so a path cannot be derived from the name.
            return QStringLiteral("/home/words-card");
        case ToolDestination::WrongWordExport:
            return QStringLiteral("/home/wrong-word-export");
        case ToolDestination::Notes:
            return QStringLiteral("/home/notes");
        case ToolDestination::DataBackup:
            return QStringLiteral("/home/data-backup");
    }
    // Reached only by a value outside the enumerators, for instance from an unchecked cast; it
    // leads to the overview.
    return QStringLiteral("/");
}

std::optional<ToolDestination> toolDestinationFromInt(int value) {
    // The enumerators run from 0 (Overview) to 11 (DataBackup): 11 is accepted, -1 and 12 give
    // none. The count is a separate constant and has to grow with the enum, or a new last
    // destination is rejected here.
    if (value < 0 || value >= kToolDestinationCount) {
        return std::nullopt;
    }
    return static_cast<ToolDestination>(value);
}

const QList<ToolRailEntry>& toolNavigationRailEntries() {
    using D = ToolDestination;
    using K = ToolRailEntry::Kind;
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order of the rail. Each destination stands in exactly one item's list, which keeps at
    // most one item selected; the review item covers three and leads to ReviewManager. Group
    // labels have an empty list, and their Overview target is only a filler.
    static const QList<ToolRailEntry> entries = {
        {K::Item,
         QStringLiteral("common.tools.overview"),
         {D::Overview},
         D::Overview,
         QStringLiteral("dashboard")},
        {K::GroupLabel, QStringLiteral("learning.training"), {}, D::Overview, {}},
        {K::Item,
         QStringLiteral("article.text"),
         {D::ArticleListening},
         D::ArticleListening,
         QStringLiteral("headphones")},
        {K::Item,
         QStringLiteral("learning.statistics"),
         {D::LearningStatistics},
         D::LearningStatistics,
         QStringLiteral("insights")},
        {K::Item,
         QStringLiteral("reviewPlan.label"),
         {D::ReviewManager, D::ReviewCalendar, D::ReviewGuide},
         D::ReviewManager,
         QStringLiteral("event_repeat")},
        {K::GroupLabel, QStringLiteral("learning.records"), {}, D::Overview, {}},
        {K::Item,
         QStringLiteral("history.label"),
         {D::History},
         D::History,
         QStringLiteral("history")},
        {K::Item,
         QStringLiteral("pdfWordBook.label"),
         {D::PdfWordBook},
         D::PdfWordBook,
         QStringLiteral("picture_as_pdf")},
        {K::Item,
         QStringLiteral("study.wrong.words.summary"),
         {D::WrongWords},
         D::WrongWords,
         QStringLiteral("style")},
        {K::Item,
         QStringLiteral("common.exporting.wrong.word"),
         {D::WrongWordExport},
         D::WrongWordExport,
         QStringLiteral("file_download")},
        {K::Item,
         QStringLiteral("common.my.notes"),
         {D::Notes},
         D::Notes,
         QStringLiteral("edit_note")},
        {K::GroupLabel, QStringLiteral("data.management"), {}, D::Overview, {}},
        {K::Item,
         QStringLiteral("data.backup"),
         {D::DataBackup},
         D::DataBackup,
         QStringLiteral("backup")},
    };
    return entries;
}

void goToTool(ToolDestination destination) {
    appShellNavigator().go(toolDestinationRoute(destination));
}

ToolDestinations* ToolDestinations::create(QQmlEngine*, QJSEngine*) {
    // The constructor is private, so the QML engine gets its singleton through this factory and
    // takes ownership of the object.
    return new ToolDestinations;
}

QString ToolDestinations::route(int destination) {
    const auto known = toolDestinationFromInt(destination);
    // An unknown number gives an empty string instead of the "/" fallback of toolDestinationRoute,
    // so a caller can tell it from the overview.
    return known ? toolDestinationRoute(*known) : QString();
}

QVariantList ToolDestinations::railEntries(int current) {
    const auto destination = toolDestinationFromInt(current);
    QVariantList result;
    int index = 0;
    // Labels take an index as well, so it is the position in the whole rail. For current 5
    // (ReviewGuide) the entry with index 4 is selected, and its target is 3 (ReviewManager).
    for (const ToolRailEntry& entry : toolNavigationRailEntries()) {
        const bool label = entry.kind == ToolRailEntry::Kind::GroupLabel;
        result.append(QVariantMap{
            {QStringLiteral("index"), index++},
            {QStringLiteral("groupLabel"), label},
            {QStringLiteral("textKey"), entry.textKey},
            {QStringLiteral("icon"), entry.icon},
            {QStringLiteral("target"), static_cast<int>(entry.target)},
            {QStringLiteral("selected"),
             !label && destination && entry.isSelectedFor(*destination)},
        });
    }
    return result;
}

QVariantMap ToolDestinations::railPadding(int current) {
    // Compares the raw number, so an unknown one gets the padding of the ordinary tools. The
    // overview has 20, 29, 20 and 18 for left, top, right and bottom; the rest have 10, 10, 10 and
    // 18.
    const bool overview = current == static_cast<int>(ToolDestination::Overview);
    return {{QStringLiteral("left"), overview ? 20 : 10},
            {QStringLiteral("top"), overview ? 29 : 10},
            {QStringLiteral("right"), overview ? 20 : 10},
            {QStringLiteral("bottom"), 18}};
}

}  // namespace corvanta
