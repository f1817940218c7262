/*
 * Stores what a popup menu's rows are told and reports it in two ways: changed refreshes QML
 * bindings, and metricsChanged tells whoever places the rows to read metrics() again. The free
 * functions at the end lead from a QML value to a list of objects and from there to one metrics
 * record per object. For items and content rows a negative size means unset, and metrics() then
 * leaves the default of PopupEntryMetrics in place.
 */
#include "app_popup_menu_entries.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickItem>

namespace tessera {

// The setters of this class share this path, so metricsChanged is also raised by a new label or
// icon, although metrics() reads only the height. A listener should expect signals after which the
// metrics are the same.
void AppPopupMenuItem::notify() {
    Q_EMIT changed();
    Q_EMIT metricsChanged();
}

void AppPopupMenuItem::setValue(const QVariant& value) {
    // Returning silently on an equal value stops a binding that writes the same value back from
    // setting off another round of signals. The other setters of this class do the same.
    if (m_value != value) {
        m_value = value;
        notify();
    }
}

void AppPopupMenuItem::setLabel(const QString& label) {
    if (m_label != label) {
        m_label = label;
        notify();
    }
}

void AppPopupMenuItem::setIcon(const QString& icon) {
    if (m_icon != icon) {
        m_icon = icon;
        notify();
    }
}

void AppPopupMenuItem::setIconCodePoint(int codePoint) {
    if (m_iconCodePoint != codePoint) {
        m_iconCodePoint = codePoint;
        notify();
    }
}

void AppPopupMenuItem::setEnabled(bool enabled) {
    if (m_enabled != enabled) {
        m_enabled = enabled;
        notify();
    }
}

void AppPopupMenuItem::setSeverity(int severity) {
    if (m_severity != severity) {
        m_severity = severity;
        notify();
    }
}

void AppPopupMenuItem::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        notify();
    }
}

void AppPopupMenuItem::setHeight(qreal height) {
    if (m_height != height) {
        m_height = height;
        notify();
    }
}

void AppPopupMenuItem::setPadding(qreal padding) {
    if (m_padding != padding) {
        m_padding = padding;
        notify();
    }
}

PopupEntryMetrics AppPopupMenuItem::metrics() const {
    PopupEntryMetrics m;
    m.kind = PopupEntryMetrics::Kind::Item;
    // 0 is a real height and is passed on; only a negative one counts as unset.
    if (m_height >= 0) {
        m.height = m_height;
    }
    return m;
}

void AppPopupMenuDivider::setHeight(qreal height) {
    if (m_height != height) {
        m_height = height;
        Q_EMIT changed();
        Q_EMIT metricsChanged();
    }
}

void AppPopupMenuDivider::setColor(const QColor& color) {
    if (m_color != color) {
        m_color = color;
        // The colour has no part in metrics(), so metricsChanged is not raised.
        Q_EMIT changed();
    }
}

PopupEntryMetrics AppPopupMenuDivider::metrics() const {
    PopupEntryMetrics m;
    m.kind = PopupEntryMetrics::Kind::Divider;
    // Passed on without a test for unset, because a divider starts with a height of its own.
    m.height = m_height;
    return m;
}

AppPopupMenuContent* AppPopupMenuContent::fromOptions(const QVariantList& options,
                                                      const QJSValue& label,
                                                      const QVariant& selected, qreal itemHeight,
                                                      QObject* parent) {
    // Without a parent the caller owns the returned object and has to delete it or hand it over.
    auto* content = new AppPopupMenuContent(parent);
    content->m_itemHeight = itemHeight;
    content->m_optionLabel = label;
    content->m_selectedOption = selected;
    // Goes through the setter because it also marks the row as being in the options form, which
    // makes mode() answer Options even for an empty list.
    content->setOptions(options);
    return content;
}

AppPopupMenuContent* AppPopupMenuContent::column(const QList<QQuickItem*>& children,
                                                 Qt::Alignment crossAxisAlignment,
                                                 QObject* parent) {
    auto* content = new AppPopupMenuContent(parent);
    // An empty list of children leaves the row in Plain mode, since mode() recognises a column by
    // its items.
    content->m_column = children;
    content->m_crossAxisAlignment = static_cast<int>(crossAxisAlignment);
    return content;
}

qreal AppPopupMenuContent::optionsMinHeight(int count, qreal itemHeight) {
    // Without this branch a count of 0 would give -5, one negative gap. Three rows of 40 come to 3
    // × 40 + 2 × 5 = 130, a single row to 40 and none to 0.
    if (count < 2) {
        return count * itemHeight;
    }
    return count * itemHeight + (count - 1) * kOptionGap;
}

void AppPopupMenuContent::notify() {
    Q_EMIT changed();
    Q_EMIT metricsChanged();
}

void AppPopupMenuContent::setContent(QObject* content) {
    if (m_content != content) {
        m_content = content;
        notify();
    }
}

bool AppPopupMenuContent::contentIsComponent() const {
    // The cast gives null for an Item and for no content at all, so both answer false.
    return qobject_cast<QQmlComponent*>(m_content) != nullptr;
}

void AppPopupMenuContent::setWidth(qreal width) {
    if (m_width != width) {
        m_width = width;
        notify();
    }
}

void AppPopupMenuContent::setIntrinsicWidth(bool intrinsic) {
    if (m_intrinsicWidth != intrinsic) {
        m_intrinsicWidth = intrinsic;
        notify();
    }
}

qreal AppPopupMenuContent::minHeight() const {
    if (m_hasOptions) {
        return optionsMinHeight(static_cast<int>(m_options.size()), m_itemHeight);
    }
    return m_minHeight;
}

void AppPopupMenuContent::setMinHeight(qreal height) {
    if (m_minHeight != height) {
        m_minHeight = height;
        notify();
    }
}

int AppPopupMenuContent::mode() const {
    // Options are tested first and so win over a column when both are set.
    if (m_hasOptions) {
        return Options;
    }
    return m_column.isEmpty() ? Plain : Column;
}

void AppPopupMenuContent::setOptions(const QVariantList& options) {
    // Set before notify() so that handlers already see the new mode and minimum height. There is
    // no comparison with the old list: each assignment raises the signals, even with equal
    // options.
    m_hasOptions = true;
    m_options = options;
    notify();
}

void AppPopupMenuContent::setOptionLabel(const QJSValue& label) {
    m_optionLabel = label;
    notify();
}

void AppPopupMenuContent::setSelectedOption(const QVariant& selected) {
    if (m_selectedOption != selected) {
        m_selectedOption = selected;
        notify();
    }
}

void AppPopupMenuContent::setItemHeight(qreal height) {
    if (m_itemHeight != height) {
        m_itemHeight = height;
        notify();
    }
}

void AppPopupMenuContent::setCrossAxisAlignment(int alignment) {
    if (m_crossAxisAlignment != alignment) {
        m_crossAxisAlignment = alignment;
        notify();
    }
}

QQmlListProperty<QQuickItem> AppPopupMenuContent::columnList() {
    // The data argument stays null because the callbacks find the list through the object, which
    // is this row.
    return {this, nullptr, &appendColumn, &columnCount, &columnAt, &clearColumn};
}

void AppPopupMenuContent::appendColumn(QQmlListProperty<QQuickItem>* list, QQuickItem* item) {
    auto* self = static_cast<AppPopupMenuContent*>(list->object);
    self->m_column.append(item);
    // QML appends declared children one at a time, so a column of five items raises the signals
    // five times.
    self->notify();
}

qsizetype AppPopupMenuContent::columnCount(QQmlListProperty<QQuickItem>* list) {
    return static_cast<AppPopupMenuContent*>(list->object)->m_column.size();
}

QQuickItem* AppPopupMenuContent::columnAt(QQmlListProperty<QQuickItem>* list, qsizetype index) {
    // value() returns null for an index outside the list, where at() would assert.
    return static_cast<AppPopupMenuContent*>(list->object)->m_column.value(index);
}

void AppPopupMenuContent::clearColumn(QQmlListProperty<QQuickItem>* list) {
    auto* self = static_cast<AppPopupMenuContent*>(list->object);
    self->m_column.clear();
    self->notify();
}

QString AppPopupMenuContent::optionLabelAt(int index) const {
    // An index outside the list gives an invalid variant, whose text is empty when there is no
    // label function.
    const QVariant value = m_options.value(index);
    if (m_optionLabel.isCallable()) {
        QJSValue label = m_optionLabel;
        QJSEngine* engine = qjsEngine(this);
        // qjsEngine() returns null for an object no QML engine knows, which can be the case for a
        // row created in C++. The label function is then called with undefined in place of the
        // option.
        const QJSValue argument = engine ? engine->toScriptValue(value) : QJSValue();
        return label.call({argument}).toString();
    }
    return value.toString();
}

bool AppPopupMenuContent::isOptionSelected(int index) const {
    // The range test must come first, because at() requires a valid index. Equality is that of
    // QVariant: in Qt 6 the int 2 matches the double 2.0 but not the string "2".
    return index >= 0 && index < m_options.size() && m_options.at(index) == m_selectedOption;
}

PopupEntryMetrics AppPopupMenuContent::metrics() const {
    PopupEntryMetrics m;
    m.kind = PopupEntryMetrics::Kind::Content;
    // Asks minHeight() and not the member, so that option rows count: two options of 40 report 40
    // + 40 + 5 = 85.
    const qreal least = minHeight();
    if (least >= 0) {
        m.height = least;
    }
    if (m_width >= 0) {
        m.fixedWidth = m_width;
    }
    m.intrinsicWidth = m_intrinsicWidth;
    return m;
}

PopupEntryMetrics popupEntryMetricsOf(const QObject* entry) {
    // The cast fails for null and for objects that are not popup entries; both get default
    // metrics.
    if (const auto* known = qobject_cast<const AppPopupMenuEntry*>(entry)) {
        return known->metrics();
    }
    return {};
}

std::vector<PopupEntryMetrics> popupEntryMetricsOf(const QList<QObject*>& entries) {
    std::vector<PopupEntryMetrics> out;
    out.reserve(entries.size());
    for (const QObject* entry : entries) {
        // Each entry adds one record, null entries included, so index i in the result belongs to
        // index i in entries.
        out.push_back(popupEntryMetricsOf(entry));
    }
    return out;
}

QList<QObject*> popupEntriesFromVariant(const QVariant& entries) {
    // A QML list property arrives as a QQmlListReference, which has to be read element by element.
    if (entries.metaType() == QMetaType::fromType<QQmlListReference>()) {
        const auto list = entries.value<QQmlListReference>();
        QList<QObject*> out;
        for (qsizetype i = 0; i < list.count(); ++i) {
            out.append(list.at(i));
        }
        return out;
    }
    if (entries.canConvert<QList<QObject*>>()) {
        return entries.value<QList<QObject*>>();
    }
    QList<QObject*> out;
    const QVariantList list = entries.toList();
    for (const QVariant& v : list) {
        // An element that holds no object becomes null and keeps its place in the list. An invalid
        // variant passed as entries ends up here as an empty list.
        out.append(v.value<QObject*>());
    }
    return out;
}

}  // namespace tessera
