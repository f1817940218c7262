/*
 * Turns the given rows and columns into the order, grouping and body height that a table shows.
 * The static functions make the decisions from their arguments alone, while the members keep the
 * state, call them and emit the signals. A change of the rows, the columns or the sort ends in
 * reprocess(), which builds a fresh list from m_value, so the given order is never lost. Centring
 * the selected column runs apart from this, through a one-time wait for a frame of the table's
 * window.
 */
#include "p_data_table_model.h"

#include <QJSEngine>
#include <QQuickWindow>

#include <algorithm>
#include <numeric>

#include "p_button_style.h"
#include "p_column.h"
#include "p_sync_scroll_controller.h"

namespace tessera {

namespace {
// Records come back from QML as script values; compare them as the plain values they hold.
QVariant plain(const QVariant& record) {
    if (record.metaType() == QMetaType::fromType<QJSValue>())
        return record.value<QJSValue>().toVariant();
    return record;
}
}  // namespace

std::vector<int> PDataTableModel::stableSortedOrder(const QStringList& keys, bool ascending) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // QString's order is the order of UTF-16 code units.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Descending swaps the operands instead of reversing the result, which would also reverse
        // equal keys. Keys "b", "a", "b" give 1, 0, 2 ascending and 0, 2, 1 descending. As the
        // comparison is textual, "10" comes before "9".
        return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
    });
    return order;
}

// A second tap flips the direction and a tap elsewhere starts ascending: from {2, true}, tapping 2
// gives {2, false}, then tapping 5 gives {5, true}. No tap leads back to the unsorted state.
std::pair<int, bool> PDataTableModel::toggledSort(int column, bool ascending, int tapped) {
    if (tapped == column)
        return {column, !ascending};
    return {tapped, true};
}

QVariant PDataTableModel::toggledSelection(const QVariant& selected, const QVariant& tapped) {
    if (selected.isValid() && selected == tapped)
        return {};
    return tapped;
}

double PDataTableModel::bodyHeightFor(bool scrollable, double contentHeight,
                                      std::optional<double> scrollHeight,
                                      std::optional<double> maxHeight, double headerHeight) {
    if (!scrollable)
        return contentHeight;
    // With only scrollHeight set, the body has that height even if the content is shorter. With
    // maxHeight too, it shrinks to the content, and the header's share is taken off the limit:
    // content 500, scrollHeight 300, maxHeight 250 and header 40 give 300, then 210.
    double height = contentHeight;
    if (scrollHeight)
        height = maxHeight ? std::min(contentHeight, *scrollHeight) : *scrollHeight;
    if (maxHeight)
        height = std::min(height, std::max(0.0, *maxHeight - headerHeight));
    return height;
}

QString PDataTableModel::sortIconFor(bool isSortColumn, bool ascending) {
    if (!isSortColumn)
        return QStringLiteral("unfold_more");
    return ascending ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward");
}

void PDataTableModel::setValue(const QVariantList& value) {
    m_value = value;
    // Handlers of this signal still see the old processed rows; processedChanged follows once they
    // are rebuilt.
    emit valueChanged();
    reprocess();
}

void PDataTableModel::setColumns(const QVariantList& columns) {
    // Drop the old connections first, or a column present in both lists would be connected twice
    // and trigger two rebuilds per change.
    for (const QVariant& entry : m_columns) {
        if (PColumn* column = qobject_cast<PColumn*>(entry.value<QObject*>()))
            column->disconnect(this);
    }
    m_columns = columns;
    for (const QVariant& entry : m_columns) {
        if (PColumn* column = qobject_cast<PColumn*>(entry.value<QObject*>())) {
            connect(column, &PColumn::changed, this, [this] {
                emit columnsChanged();
                reprocess();
            });
        }
    }
    emit columnsChanged();
    reprocess();
}

// Null for an index out of range and for an entry that isn't a PColumn. The initial sort column of
// -1 relies on this to mean unsorted.
PColumn* PDataTableModel::columnAt(int index) const {
    if (index < 0 || index >= m_columns.size())
        return nullptr;
    return qobject_cast<PColumn*>(m_columns.at(index).value<QObject*>());
}

QVariantList PDataTableModel::columnsIn(int group) const {
    QVariantList indices;
    for (int i = 0; i < m_columns.size(); ++i) {
        const PColumn* column = columnAt(i);
        // An entry that isn't a PColumn still gets a place, among the scrolling columns.
        const auto columnGroup = column ? column->group() : PColumn::Group::Scrolling;
        if (static_cast<int>(columnGroup) == group)
            indices.append(i);
    }
    return indices;
}

QVariantList PDataTableModel::leftColumns() const {
    return columnsIn(static_cast<int>(PColumn::Group::Left));
}
QVariantList PDataTableModel::scrollingColumns() const {
    return columnsIn(static_cast<int>(PColumn::Group::Scrolling));
}
QVariantList PDataTableModel::rightColumns() const {
    return columnsIn(static_cast<int>(PColumn::Group::Right));
}
bool PDataTableModel::hasPinned() const {
    return !leftColumns().isEmpty() || !rightColumns().isEmpty();
}

void PDataTableModel::setSync(PSyncScrollController* sync) {
    if (m_sync == sync)
        return;
    m_sync = sync;
    emit syncChanged();
}

void PDataTableModel::setSelectedColumnIndex(int index) {
    if (m_selectedColumnIndex == index)
        return;
    m_selectedColumnIndex = index;
    emit selectedColumnIndexChanged();
    scheduleCenterSelectedColumn();
}

void PDataTableModel::setTable(QQuickItem* table) {
    if (m_table == table)
        return;
    m_table = table;
    emit tableChanged();
}

void PDataTableModel::reprocess() {
    QVariantList processed = m_value;
    PColumn* column = columnAt(m_sortColumn);
    if (column && column->hasSortKey()) {
        QJSValue key = column->sortKey();
        // Null if the column doesn't belong to a QML engine; the key function then receives
        // undefined instead of the record.
        QJSEngine* engine = qjsEngine(column);
        QStringList keys;
        keys.reserve(m_value.size());
        for (const QVariant& record : m_value) {
            const QJSValue arg = engine ? engine->toScriptValue(record) : QJSValue();
            // Each key is computed once, before sorting, so the comparisons run no script.
            keys.append(key.call({arg}).toString());
        }
        processed.clear();
        for (int index : stableSortedOrder(keys, m_ascending))
            processed.append(m_value.at(index));
    }
    m_processed = processed;
    emit processedChanged();
}

void PDataTableModel::bump() {
    ++m_revision;
    emit revisionChanged();
}

void PDataTableModel::toggleSort(int column) {
    const auto [index, ascending] = toggledSort(m_sortColumn, m_ascending, column);
    m_sortColumn = index;
    m_ascending = ascending;
    // Listeners see the new sort state here while the processed rows still have the old order.
    emit sortChanged();
    bump();
    reprocess();
}

void PDataTableModel::toggleSelection(const QVariant& record) {
    m_selected = toggledSelection(m_selected, plain(record));
    emit selectionChanged();
    bump();
}

bool PDataTableModel::isSelected(const QVariant& record) const {
    // The validity check matters: without it, an undefined record would equal an empty selection
    // and count as selected.
    return m_selected.isValid() && m_selected == plain(record);
}

QString PDataTableModel::sortIcon(int column) const {
    return sortIconFor(isSortColumn(column), m_ascending);
}

double PDataTableModel::bodyHeight(bool scrollable, double contentHeight,
                                   const QVariant& scrollHeight, const QVariant& maxHeight,
                                   double headerHeight) const {
    const auto given = [](const QVariant& v) -> std::optional<double> {
        // Undefined and null from QML both mean no limit, whereas 0 is a real height.
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    return bodyHeightFor(scrollable, contentHeight, given(scrollHeight), given(maxHeight),
                         headerHeight);
}

QVariantMap PDataTableModel::insetsOf(const QVariant& padding) {
    const QMarginsF m = PButtonStyle::marginsFrom(padding).value_or(QMarginsF());
    return {{"left", m.left()}, {"top", m.top()}, {"right", m.right()}, {"bottom", m.bottom()}};
}

void PDataTableModel::scheduleCenterSelectedColumn() {
    if (m_selectedColumnIndex < 0 || !m_table || !m_table->window())
        return;
    // Replaces a wait that is still pending, so repeated calls don't pile up connections. The
    // index is read when the slot runs, so the latest selection is the one centred.
    QObject::disconnect(m_frameConnection);
    QQuickWindow* window = m_table->window();
    m_frameConnection = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            QObject::disconnect(m_frameConnection);
            // Still on screen: the table may have left its window since.
            if (m_sync && m_table && m_table->window())
                m_sync->centerColumn(m_columns, m_selectedColumnIndex);
        },
        Qt::QueuedConnection);
    // Requests a frame, as an idle window might otherwise not swap one for a long time.
    window->update();
}

}  // namespace tessera
