/*
 * Works out page numbers, the visible page links and the record report for a paginator. Pages
 * count from 0, while the report counts records from 1. Setters store input and signal changes,
 * but choosing a page or a row count only emits pageChange and leaves the stored state alone, so
 * the receiver has to set the new values.
 */
#include "p_paginator_logic.h"

#include <algorithm>
#include <cmath>

namespace tessera {

int PPaginatorLogic::pageCountOf(int totalRecords, int rows) {
    if (rows <= 0)
        return 0;
    return static_cast<int>(std::ceil(static_cast<double>(totalRecords) / rows));
}

int PPaginatorLogic::lastPageOf(int pageCount) {
    return pageCount < 2 ? 0 : pageCount - 1;
}

int PPaginatorLogic::pageOf(int first, int rows, int lastPage) {
    if (rows <= 0)
        return 0;
    // Needs lastPage to be at least 0, which lastPageOf() ensures even for no pages.
    return std::clamp(first / rows, 0, lastPage);
}

int PPaginatorLogic::linkCountFor(double width, int pageLinkSize) {
    // A negative width counts as unrestricted. Narrower widths cap the links but show at least 2:
    // width 400 with a link size of 5 gives 3.
    if (width < 0 || width >= 460)
        return pageLinkSize;
    if (width >= 420)
        return std::max(2, std::min(4, pageLinkSize));
    if (width >= 380)
        return std::max(2, std::min(3, pageLinkSize));
    return 2;
}

QList<int> PPaginatorLogic::linkWindow(int pageCount, int page, int n) {
    const int half = n / 2;
    // Limiting the end first and deriving the start from it keeps the window full near the last
    // page: 10 pages, page 9 and n = 4 give 6 to 9. No pages still yields a link for page 0.
    const int end = std::min(std::max(pageCount, 1), std::max(page - half, 0) + n);
    const int start = std::max(end - n, 0);
    QList<int> pages;
    for (int p = start; p < end; ++p)
        pages.append(p);
    return pages;
}

QString PPaginatorLogic::reportTextOf(int first, int rows, int totalRecords) {
    // A first beyond the records would read "121-95 of 95": the report then shows the last
    // page, where the paginator stands.
    int shownFirst = std::max(first, 0);
    // With first 120, 10 rows and 95 records this gives 90, hence "91-95 of 95".
    if (shownFirst >= totalRecords && totalRecords > 0 && rows > 0)
        shownFirst = lastPageOf(pageCountOf(totalRecords, rows)) * rows;
    const int from = totalRecords == 0 ? 0 : shownFirst + 1;
    const int to = std::min(totalRecords, shownFirst + rows);
    return QStringLiteral("%1-%2 of %3").arg(from).arg(to).arg(totalRecords);
}

template <typename T>
void PPaginatorLogic::assign(T& member, const T& value) {
    if (member == value)
        return;
    member = value;
    emit changed();
}

void PPaginatorLogic::setFirst(int first) {
    assign(m_first, first);
}
void PPaginatorLogic::setRows(int rows) {
    assign(m_rows, rows);
}
void PPaginatorLogic::setTotalRecords(int total) {
    assign(m_totalRecords, total);
}
void PPaginatorLogic::setPageLinkSize(int size) {
    assign(m_pageLinkSize, size);
}
void PPaginatorLogic::setRowsPerPageOptions(const QVariantList& options) {
    assign(m_options, options);
}
void PPaginatorLogic::setAvailableWidth(double width) {
    assign(m_width, width);
}

QVariantList PPaginatorLogic::pageLinks() const {
    QVariantList links;
    for (int p : linkWindow(pageCount(), page(), linkCountFor(m_width, m_pageLinkSize)))
        links.append(p);
    return links;
}

QVariant PPaginatorLogic::selectedOption() const {
    for (const QVariant& option : m_options) {
        if (option.toInt() == m_rows)
            return m_rows;
    }
    return {};
}

void PPaginatorLogic::goToPage(int page) {
    const int p = std::clamp(page, 0, lastPage());
    // The event carries the first record too: page 3 with 10 rows starts at 30.
    emit pageChange(PPageEvent{m_rows * p, m_rows, p});
}

void PPaginatorLogic::chooseRowsPerPage(int rows) {
    if (rows == -1)
        return;
    // Returns to the first page, since the old page number would point at other records.
    emit pageChange(PPageEvent{0, rows, 0});
}

}  // namespace tessera
