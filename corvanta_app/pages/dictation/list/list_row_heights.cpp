/*
 * Works out row heights from text alone, by laying out the answer and the word with a text
 * measurer and keeping the result per row. sync has to run before heightFor, because it stores the
 * view and settings and creates the measurer; without a measurer a row gets the minimum height. A
 * changed signature replaces the measurer and empties the cache in one step, so heights from two
 * layouts are never mixed.
 */
#include "list_row_heights.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace corvanta {

ListRowTextMeasure::ListRowTextMeasure(double fontSize) : m_lineHeight(fontSize * 1.2) {
    m_font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize))));
    m_font.setWeight(QFont::DemiBold);
}

double ListRowTextMeasure::wrappedHeight(const QString& text, double maxWidth) const {
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width decides where this line breaks, so it has to be set before the next createLine
        // continues from there.
        line.setLineWidth(maxWidth);
        ++lines;
    }
    layout.endLayout();
    // Empty text still counts as one line. The height comes from the fixed line height, not from
    // the font's metrics: three lines at size 18 give 3 × 21.6 = 64.8.
    return std::max(lines, 1) * m_lineHeight;
}

double ListRowTextMeasure::lineWidth(const QString& text) const {
    return QFontMetricsF(m_font).horizontalAdvance(text);
}

QString ListRowHeightCache::signatureFor(const ListViewState& view,
                                         const ListSurfaceSettings& settings) {
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // Holds the layout values that measure depends on; a new one must be added here or old heights
    // stay in use. The window is left out on purpose of reuse: revealing another row keeps the
    // cache.
    return QStringList{QString::number(view.rowWidth(), 'f', 2),
                       QString::number(view.cellFontSize(), 'f', 2),
                       QString::number(view.contentHeight(), 'f', 2),
                       QString::number(view.scale(), 'f', 3),
                       flag(settings.showOriginal),
                       flag(settings.showTranslation),
                       flag(settings.showErrorCompare),
                       flag(settings.showOriginalOnJump)}
        .join(QLatin1Char('|'));
}

void ListRowHeightCache::sync(const ListViewState& view, const ListSurfaceSettings& settings) {
    // Stored before the early return, because visibleCount, which sets the cache's capacity, can
    // change while the signature stays equal.
    m_view = view;
    m_settings = settings;
    const QString signature = signatureFor(view, settings);
    if (signature == m_signature && m_measure) {
        return;
    }
    m_signature = signature;
    m_measure.emplace(view.cellFontSize());
    m_entries.clear();
    m_order.clear();
}

double ListRowHeightCache::heightFor(int row, const Row& data) {
    const auto found = m_entries.find(row);
    if (found != m_entries.end() && found->second.answer == data.answer &&
        found->second.wrong == data.wrong) {
        return found->second.height;
    }
    const double height = measure(data);
    const int capacity = std::max(m_view.visibleCount() + 64, 256);
    // Only a new row evicts another and joins m_order. A row measured again keeps its place, so
    // m_order lists each cached row exactly once.
    if (found == m_entries.end()) {
        if (size() >= capacity && !m_order.empty()) {
            m_entries.erase(m_order.front());
            m_order.pop_front();
        }
        m_order.push_back(row);
    }
    m_entries[row] = Entry{data.answer, data.wrong, height};
    return height;
}

double ListRowHeightCache::measure(const Row& data) {
    const double minimum = m_view.contentHeight();
    if (!data.inWordList || !m_measure) {
        return minimum;
    }
    ++m_measurements;
    const double extra = std::lround(m_view.scale() * 12);
    const double area = estimatedListInputAreaWidth(m_settings, m_view.rowWidth());
    // The word takes its own width plus 26, but at most half the area. With an area of 400 and a
    // word 100 wide it gets 126, which leaves 274 for the answer, wrapped at 250. The floors of 48
    // keep the wrap width usable in a narrow row.
    const double wrongWidth =
        std::min(area * 0.5, m_measure->lineWidth(data.word) + 26);
    double answerHeight = 0;
    if (!data.answer.isEmpty()) {
        const double inputWidth = std::max(48.0, data.wrong ? area - wrongWidth : area);
        answerHeight = m_measure->wrappedHeight(data.answer, std::max(inputWidth - 24, 48.0)) + extra;
    }
    double wrongHeight = 0;
    if (data.wrong) {
        wrongHeight = m_measure->wrappedHeight(data.word, std::max(wrongWidth - 26, 48.0)) + extra;
    }
    return std::max({minimum, answerHeight, wrongHeight});
}

}  // namespace corvanta
