/*
 * Installs a process-wide Qt message handler that turns the font matcher's debug output into
 * parsed requests. The constructor points `g_requests` at its own vector, installs `collect` and
 * switches the category on; the destructor undoes this. Text from other categories goes on to the
 * handler that was there before.
 */
#include "font_match_log.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

namespace corvanta::testing {

namespace {

std::vector<FontMatchLog::Request>* g_requests = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_requests != nullptr && context.category != nullptr &&
        qstrcmp(context.category, "qt.text.font.match") == 0) {
        // The text "family: Arial [x] weight: 400, y pixelSize: 16" gives {"Arial", 400, 16}. The
        // dot also matches line breaks, so a report may span lines.
        static const QRegularExpression request(
            QStringLiteral(R"(family: (.*?) \[.*weight: (\d+),.*pixelSize: (\d+))"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = request.match(text);
        if (match.hasMatch()) {
            g_requests->push_back(
                {match.captured(1), match.captured(2).toInt(), match.captured(3).toInt()});
        }
        // Matcher messages stop here, even those the pattern does not fit.
        return;
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, text);
    }
}

}  // namespace

FontMatchLog::FontMatchLog() {
    g_requests = &m_requests;
    g_previousHandler = qInstallMessageHandler(collect);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
}

FontMatchLog::~FontMatchLog() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);
    g_requests = nullptr;
}

QString FontMatchLog::describe() const {
    QStringList lines;
    for (const Request& request : m_requests) {
        lines.append(QStringLiteral("%1 %2/%3 px")
                         .arg(request.family)
                         .arg(request.weight)
                         .arg(request.pixelSize));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace corvanta::testing
