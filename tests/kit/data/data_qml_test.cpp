#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "qml_test_helpers.h"

namespace {

using namespace corvanta::testing;

// Shows a QML root in a window and settles it.
struct Shown : ShownQmlItem {
    explicit Shown(const QByteArray& source, QSize size = QSize(900, 700))
        : ShownQmlItem(source, size) {}
};

TEST(DataQml, GalleryLoadsWithoutWarnings) {
    // The gallery module is not linked here: load the file's text with the kit import.
    QFile file(
        corvanta::testing::sourceTreePath(QStringLiteral("tessera_kit/gallery/GalleryData.qml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Shown s(file.readAll(), QSize(900, 1400));
    ASSERT_TRUE(s.root);
    EXPECT_TRUE(s.item("gallery-data-table"));
    EXPECT_TRUE(s.item("gallery-data-ring"));
    QQuickItem* empty = s.item("gallery-data-table-empty");
    ASSERT_TRUE(empty);
    QQuickItem* emptyText = findItem(empty, "p-data-table-empty");
    ASSERT_TRUE(emptyText);
    EXPECT_TRUE(emptyText->isVisible());
    EXPECT_EQ(emptyText->property("text").toString(), "No records found");
}

const QByteArray kTable = R"(
import QtQuick
import Tessera

Item {
    width: 600; height: 500
    property var tapped: []
    property alias table: table
    PDataTable {
        id: table
        objectName: "table"
        width: 300
        height: implicitHeight
        scrollable: true
        scrollHeight: 300
        headerPadding: 4
        cellPadding: 4
        rowKey: r => "row-" + r.id
        value: [ { id: 1, name: "b" }, { id: 2, name: "a" }, { id: 3, name: "b" }, { id: 4, name: "C" } ]
        columns: [
            PColumn {
                width: 80; frozen: true; sortable: true
                sortKey: r => r.name
                headerBuilder: Component { PText { text: "Name" } }
                cellBuilder: Component { PText { property var record; text: record ? record.name : "" } }
            },
            PColumn {
                width: 150
                headerBuilder: Component { PText { text: "Id" } }
                cellBuilder: Component { PText { property var record; text: record ? String(record.id) : "" } }
            },
            PColumn {
                width: 150
                headerBuilder: Component { PText { text: "More" } }
                cellBuilder: Component { PText { text: "…" } }
            },
            PColumn {
                width: 60; frozen: true; frozenSide: "right"
                headerBuilder: Component { PText { text: "End" } }
                cellBuilder: Component { PText { text: "x" } }
            }
        ]
        onRowTap: record => tapped = tapped.concat([record.id])
    }
}
)";

QList<int> rowOrder(QQuickItem* table) {
    QList<int> ids;
    const QVariantList rows =
        table->property("model").value<QObject*>()->property("processedValue").toList();
    for (const QVariant& row : rows)
        ids.append(row.toMap().value("id").toInt());
    return ids;
}

TEST(DataQml, HeaderSortIconSortsStablyAndFlips) {
    Shown s(kTable);
    ASSERT_TRUE(s.root);
    QQuickItem* table = s.item("table");
    QQuickItem* icon = s.item("p-data-table-sort-0");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->property("text").toString(), "unfold_more");
    // WHEN the sort icon is clicked THEN rows sort ascending by code unit, ties in order
    s.click(icon);
    EXPECT_EQ(rowOrder(table), (QList<int>{4, 2, 1, 3}));
    EXPECT_TRUE(s.settle([&] { return icon->property("text").toString() == "arrow_upward"; }));
    // WHEN clicked again THEN descending, ties still in the caller's order
    s.click(icon);
    EXPECT_EQ(rowOrder(table), (QList<int>{1, 3, 2, 4}));
    // AND the drawn rows follow
    EXPECT_TRUE(s.settle([&] {
        return s.item("row-1") && s.item("row-4") && s.item("row-1")->y() < s.item("row-4")->y();
    }));
}

TEST(DataQml, ClickingARowSelectsAndAgainClears) {
    Shown s(kTable);
    ASSERT_TRUE(s.root);
    QQuickItem* row = s.item("row-2");
    ASSERT_TRUE(row);
    QObject* model = s.item("table")->property("model").value<QObject*>();
    // WHEN a row is clicked (in its scrolling part) THEN it is selected and reported
    QQuickItem* cell = findItem(row, "p-data-table-cell-1");
    ASSERT_TRUE(cell);
    s.click(cell);
    EXPECT_EQ(model->property("selectedRecord").toMap().value("id").toInt(), 2);
    EXPECT_GT(row->property("color").value<QColor>().alpha(), 0);
    // WHEN clicked again (its pinned part) THEN the selection clears, and both taps are told
    s.click(findItem(row, "p-data-table-cell-0"));
    EXPECT_FALSE(model->property("selectedRecord").isValid());
    EXPECT_EQ(row->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(s.root->property("tapped").toList(), (QVariantList{2, 2}));
}

TEST(DataQml, MiddleColumnsScrollInStepAndLastColumnHasNoRightBorder) {
    Shown s(kTable);
    ASSERT_TRUE(s.root);
    QQuickItem* header = s.item("p-data-table-header-scroll");
    QQuickItem* row = findItem(s.item("row-3"), "p-data-table-row-scroll");
    ASSERT_TRUE(header && row);
    // Pinned 80 + 60 leave 160 of 300 for 300 of scrolling columns.
    EXPECT_DOUBLE_EQ(header->width(), 160);
    // WHEN the header scrolls THEN the rows follow, and the other way round
    header->setProperty("contentX", 70);
    EXPECT_DOUBLE_EQ(row->property("contentX").toDouble(), 70);
    row->setProperty("contentX", 120);
    EXPECT_DOUBLE_EQ(header->property("contentX").toDouble(), 120);
    QObject* sync = s.item("table")->property("sync").value<QObject*>();
    EXPECT_DOUBLE_EQ(sync->property("offset").toDouble(), 120);

    // WHEN the rows are rebuilt (sorting) THEN new rows start at the offset and the
    // replaced ones have left the group: header + 4 rows
    s.click(s.item("p-data-table-sort-0"));
    ASSERT_TRUE(s.settle([&] { return sync->property("count").toInt() == 5; }));
    QQuickItem* rebuilt = findItem(s.item("row-1"), "p-data-table-row-scroll");
    ASSERT_TRUE(rebuilt);
    EXPECT_DOUBLE_EQ(rebuilt->property("contentX").toDouble(), 120);
}

TEST(DataQml, SelectedColumnIsCentredAfterAFrame) {
    Shown s(kTable);
    ASSERT_TRUE(s.root);
    QQuickItem* header = s.item("p-data-table-header-scroll");
    QQuickItem* table = s.item("table");
    // WHEN column 2 is selected: left edge 150 + 75 − 80 = 145, clamped to 300 − 160 = 140
    table->setProperty("selectedColumnIndex", 2);
    EXPECT_TRUE(s.settle([&] { return header->property("contentX").toDouble() == 140; }));
    QQuickItem* row = findItem(s.item("row-1"), "p-data-table-row-scroll");
    EXPECT_DOUBLE_EQ(row->property("contentX").toDouble(), 140);
    // WHEN a pinned column is selected THEN nothing moves
    table->setProperty("selectedColumnIndex", 0);
    s.settle([] { return false; });
    EXPECT_DOUBLE_EQ(header->property("contentX").toDouble(), 140);
}

const QByteArray kPaginator = R"(
import QtQuick
import Tessera

Item {
    width: 700; height: 200
    property int first: 0
    property int rows: 20
    property var events: []
    PPaginator {
        objectName: "paginator"
        width: parent.width
        first: parent.first
        rows: parent.rows
        totalRecords: 95
        onPageChange: event => {
            parent.events = parent.events.concat([event.page])
            parent.first = event.first
            parent.rows = event.rows
        }
    }
}
)";

TEST(DataQml, PagingWithThePaginator) {
    Shown s(kPaginator);
    ASSERT_TRUE(s.root);
    EXPECT_EQ(s.item("p-paginator-report")->property("text").toString(), "1-20 of 95");
    // WHEN next, a page link and last are clicked THEN the caller's position follows
    s.click(s.item("p-paginator-next"));
    EXPECT_EQ(s.root->property("first").toInt(), 20);
    ASSERT_TRUE(s.settle([&] { return s.item("p-paginator-page-3") != nullptr; }));
    s.click(s.item("p-paginator-page-3"));
    EXPECT_EQ(s.root->property("first").toInt(), 40);
    s.click(s.item("p-paginator-last"));
    EXPECT_EQ(s.root->property("first").toInt(), 80);
    ASSERT_TRUE(s.settle([&] {
        return s.item("p-paginator-report")->property("text").toString() == "81-95 of 95";
    }));
    // AND the next button is now disabled: a click reports nothing
    s.click(s.item("p-paginator-next"));
    EXPECT_EQ(s.root->property("events").toList(), (QVariantList{1, 2, 4}));
}

}  // namespace
