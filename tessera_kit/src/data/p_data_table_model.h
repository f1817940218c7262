#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

#include "p_sync_scroll_controller.h"

namespace tessera {

class PColumn;

// The rules of PDataTable: processed rows (a stable sort on the column's key as text), the sort
// toggle, the row selection, the pinned column groups, the body height and the centring of the
// selected column after a frame.
class PDataTableModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QVariantList columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QVariantList processedValue READ processedValue NOTIFY processedChanged)
    Q_PROPERTY(int sortColumnIndex READ sortColumnIndex NOTIFY sortChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY sortChanged)
    Q_PROPERTY(QVariant selectedRecord READ selectedRecord NOTIFY selectionChanged)
    // Rises with every change of the sort or the selection, for bindings over invokables.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QVariantList leftColumns READ leftColumns NOTIFY columnsChanged)
    Q_PROPERTY(QVariantList scrollingColumns READ scrollingColumns NOTIFY columnsChanged)
    Q_PROPERTY(QVariantList rightColumns READ rightColumns NOTIFY columnsChanged)
    Q_PROPERTY(bool hasPinned READ hasPinned NOTIFY columnsChanged)
    Q_PROPERTY(tessera::PSyncScrollController* sync READ sync WRITE setSync NOTIFY syncChanged)
    // Negative: none.
    Q_PROPERTY(int selectedColumnIndex READ selectedColumnIndex WRITE setSelectedColumnIndex NOTIFY
                   selectedColumnIndexChanged)
    // The table item, for its window's frames and whether it is still on screen.
    Q_PROPERTY(QQuickItem* table READ table WRITE setTable NOTIFY tableChanged)

public:
    using QObject::QObject;

    // Row order after sorting by the keys; equal keys keep their order in both directions.
    static std::vector<int> stableSortedOrder(const QStringList& keys, bool ascending);
    // {column, ascending} after a tap on the sort icon of `tapped`.
    static std::pair<int, bool> toggledSort(int column, bool ascending, int tapped);
    static QVariant toggledSelection(const QVariant& selected, const QVariant& tapped);
    // Height of the body under the header; none (invalid) for scrollHeight / maxHeight unset.
    static double bodyHeightFor(bool scrollable, double contentHeight,
                                std::optional<double> scrollHeight, std::optional<double> maxHeight,
                                double headerHeight);
    static QString sortIconFor(bool isSortColumn, bool ascending);

    QVariantList value() const { return m_value; }
    void setValue(const QVariantList& value);
    QVariantList columns() const { return m_columns; }
    void setColumns(const QVariantList& columns);
    QVariantList processedValue() const { return m_processed; }
    int sortColumnIndex() const { return m_sortColumn; }
    bool sortAscending() const { return m_ascending; }
    QVariant selectedRecord() const { return m_selected; }
    int revision() const { return m_revision; }
    QVariantList leftColumns() const;
    QVariantList scrollingColumns() const;
    QVariantList rightColumns() const;
    bool hasPinned() const;
    PSyncScrollController* sync() const { return m_sync; }
    void setSync(PSyncScrollController* sync);
    int selectedColumnIndex() const { return m_selectedColumnIndex; }
    void setSelectedColumnIndex(int index);
    QQuickItem* table() const { return m_table; }
    void setTable(QQuickItem* table);

    Q_INVOKABLE void toggleSort(int column);
    Q_INVOKABLE void toggleSelection(const QVariant& record);
    Q_INVOKABLE bool isSelected(const QVariant& record) const;
    Q_INVOKABLE bool isSortColumn(int column) const { return column == m_sortColumn; }
    Q_INVOKABLE QString sortIcon(int column) const;
    Q_INVOKABLE bool isLastColumn(int column) const { return column == m_columns.size() - 1; }
    Q_INVOKABLE double bodyHeight(bool scrollable, double contentHeight,
                                  const QVariant& scrollHeight, const QVariant& maxHeight,
                                  double headerHeight) const;
    // Cell padding as {left, top, right, bottom} from a number or an insets object.
    Q_INVOKABLE static QVariantMap insetsOf(const QVariant& padding);
    // Centres the selected column once the next frame is drawn.
    Q_INVOKABLE void scheduleCenterSelectedColumn();

Q_SIGNALS:
    void valueChanged();
    void columnsChanged();
    void processedChanged();
    void sortChanged();
    void selectionChanged();
    void revisionChanged();
    void syncChanged();
    void selectedColumnIndexChanged();
    void tableChanged();

private:
    PColumn* columnAt(int index) const;
    QVariantList columnsIn(int group) const;
    void reprocess();
    void bump();

    QVariantList m_value;
    QVariantList m_columns;
    QVariantList m_processed;
    int m_sortColumn = -1;
    bool m_ascending = true;
    QVariant m_selected;
    int m_revision = 0;
    QPointer<PSyncScrollController> m_sync;
    int m_selectedColumnIndex = -1;
    QPointer<QQuickItem> m_table;
    QMetaObject::Connection m_frameConnection;
};

}  // namespace tessera
