/*
 * Works out what a paginator shows from a few stored inputs: the position, the record total, the
 * link limit, the row options and the width. Derived values are not stored; their getters
 * recompute them on every read, mostly by passing the members to static functions that take all
 * their input as arguments. All properties share the one changed signal, so a change to one input
 * makes bindings on the others re-read as well. User actions leave as a pageChange event.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace tessera {

// The position a paginator asks for.
class PPageEvent {
    // A gadget is a plain value that QML can read without a QObject. It cannot emit signals, so
    // its properties are CONSTANT instead of having a notify signal.
    Q_GADGET
    QML_VALUE_TYPE(pPageEvent)
    Q_PROPERTY(int first MEMBER first CONSTANT)
    Q_PROPERTY(int rows MEMBER rows CONSTANT)
    Q_PROPERTY(int page MEMBER page CONSTANT)

public:
    int first = 0;
    int rows = 0;
    int page = 0;

    bool operator==(const PPageEvent& other) const = default;
};

// Every rule of the paginator: page count, clamping, link window, width classes, report text.
// It holds the caller's position only; every action is reported through pageChange.
class PPaginatorLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int first READ first WRITE setFirst NOTIFY changed)
    Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY changed)
    Q_PROPERTY(int totalRecords READ totalRecords WRITE setTotalRecords NOTIFY changed)
    Q_PROPERTY(int pageLinkSize READ pageLinkSize WRITE setPageLinkSize NOTIFY changed)
    Q_PROPERTY(QVariantList rowsPerPageOptions READ rowsPerPageOptions WRITE setRowsPerPageOptions
                   NOTIFY changed)
    // Negative: unbounded, which counts as wide.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(int lastPage READ lastPage NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(bool wide READ wide NOTIFY changed)
    Q_PROPERTY(QVariantList pageLinks READ pageLinks NOTIFY changed)
    Q_PROPERTY(QString reportText READ reportText NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)
    Q_PROPERTY(QString menuLabel READ menuLabel NOTIFY changed)
    // The current rows when they are one of the options; undefined otherwise.
    Q_PROPERTY(QVariant selectedOption READ selectedOption NOTIFY changed)

public:
    // The limit itself counts as wide: 620 is wide, 619.5 is not.
    static constexpr double kWideWidth = 620;

    using QObject::QObject;

    static int pageCountOf(int totalRecords, int rows);
    static int lastPageOf(int pageCount);
    static int pageOf(int first, int rows, int lastPage);
    static int linkCountFor(double width, int pageLinkSize);
    // A width of 0 is narrow, while any negative width is wide because it means that no limit was
    // given.
    static bool isWide(double width) { return width < 0 || width >= kWideWidth; }
    // The pages start .. end − 1 of a window of n links.
    static QList<int> linkWindow(int pageCount, int page, int n);
    static QString reportTextOf(int first, int rows, int totalRecords);

    int first() const { return m_first; }
    void setFirst(int first);
    int rows() const { return m_rows; }
    void setRows(int rows);
    int totalRecords() const { return m_totalRecords; }
    void setTotalRecords(int total);
    int pageLinkSize() const { return m_pageLinkSize; }
    void setPageLinkSize(int size);
    QVariantList rowsPerPageOptions() const { return m_options; }
    void setRowsPerPageOptions(const QVariantList& options);
    double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);

    int pageCount() const { return pageCountOf(m_totalRecords, m_rows); }
    // The derived values form a chain: the total and rows give the page count, that gives the last
    // page, and page() needs the last page together with first. A change to pageCountOf()
    // therefore reaches all of them.
    int lastPage() const { return lastPageOf(pageCount()); }
    int page() const { return pageOf(m_first, m_rows, lastPage()); }
    bool wide() const { return isWide(m_width); }
    QVariantList pageLinks() const;
    QString reportText() const { return reportTextOf(m_first, m_rows, m_totalRecords); }
    // Pages count from 0, so page 0 has nothing before it. With lastPage() at 4, page 3 can still
    // go forward and page 4 cannot.
    bool canGoBack() const { return page() > 0; }
    bool canGoForward() const { return page() < lastPage(); }
    QString menuLabel() const { return wide() ? QStringLiteral("Rows per page") : "Options"; }
    QVariant selectedOption() const;

    Q_INVOKABLE void goToPage(int page);
    // −1 is the report row of the compact menu and is ignored.
    Q_INVOKABLE void chooseRowsPerPage(int rows);

Q_SIGNALS:
    void changed();
    // The parameter type is written with its namespace because the meta-object system identifies
    // types by their spelled name.
    void pageChange(tessera::PPageEvent event);

private:
    template <typename T>
    void assign(T& member, const T& value);

    int m_first = 0;
    // Starts at 1 and not 0, so a new object hands a non-zero page size to the static functions.
    int m_rows = 1;
    int m_totalRecords = 0;
    int m_pageLinkSize = 5;
    QVariantList m_options;
    // Negative from the start, so wide() is true until a width is set.
    double m_width = -1;
};

}  // namespace tessera
