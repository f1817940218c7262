/*
 * Defines the kinds of row a popup menu can list, joined by a base class whose virtual metrics()
 * lets the popup size and place a row without knowing its type. Each concrete row has its own
 * changed signal for QML bindings and inherits metricsChanged for the layout. Items and content
 * rows use -1 for sizes that are not set, and their reset functions write it back. The free
 * functions at the end also accept objects outside this class family, so a caller's list may mix
 * both.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQmlListProperty>
#include <QVariant>

#include <vector>

#include "app_anchored_popup_geometry.h"

class QQuickItem;

namespace tessera {

// Base of the rows a popup menu lists. Any other object in a popup's entries counts as 35 high.
class AppPopupMenuEntry : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int kind READ kind CONSTANT)

public:
    using QObject::QObject;
    // A PopupEntryMetrics::Kind, for the surface to pick the row's view.
    int kind() const { return static_cast<int>(metrics().kind); }
    // The kind property is CONSTANT and reads its answer from here, so an override has to return
    // the same kind for the whole life of the object. The sizes may change, and metricsChanged
    // should follow when they do.
    virtual PopupEntryMetrics metrics() const = 0;

Q_SIGNALS:
    // Carries no data; a listener calls metrics() again to learn the new sizes.
    void metricsChanged();
};

// One menu row drawn as a text button; choosing it closes the popup with `value`.
class AppPopupMenuItem : public AppPopupMenuEntry {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(int iconCodePoint READ iconCodePoint WRITE setIconCodePoint NOTIFY changed)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(int severity READ severity WRITE setSeverity NOTIFY changed)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY changed)
    // Negative: none, so the row is 36 high.
    Q_PROPERTY(qreal height READ height WRITE setHeight RESET resetHeight NOTIFY changed)
    Q_PROPERTY(qreal padding READ padding WRITE setPadding RESET resetPadding NOTIFY changed)
    // What the row draws, after the selected-row rule.
    Q_PROPERTY(int effectiveSeverity READ effectiveSeverity NOTIFY changed)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY changed)

public:
    using AppPopupMenuEntry::AppPopupMenuEntry;

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);
    QString label() const { return m_label; }
    void setLabel(const QString& label);
    QString icon() const { return m_icon; }
    void setIcon(const QString& icon);
    int iconCodePoint() const { return m_iconCodePoint; }
    void setIconCodePoint(int codePoint);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int severity() const { return m_severity; }
    void setSeverity(int severity);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    qreal height() const { return m_height; }
    void setHeight(qreal height);
    // QML calls a RESET function when undefined is assigned to the property. Going through the
    // setter means the signals are raised only if a height had been set.
    void resetHeight() { setHeight(-1); }
    qreal padding() const { return m_padding; }
    void setPadding(qreal padding);
    void resetPadding() { setPadding(-1); }

    // Selection overrides the severity without replacing it. A Secondary row is drawn Primary
    // while selected and returns to Secondary afterwards.
    int effectiveSeverity() const { return m_selected ? PSeverity::Primary : m_severity; }
    // A height of 0 is kept as 0; only negative values fall back to 36. The fallback serves this
    // getter alone, as metrics() reports no 36 of its own.
    qreal minimumHeight() const { return m_height >= 0 ? m_height : 36; }
    PopupEntryMetrics metrics() const override;

Q_SIGNALS:
    void changed();

private:
    // Raises changed and metricsChanged together, so the setters need not decide which one
    // applies.
    void notify();

    QVariant m_value;
    QString m_label;
    QString m_icon;
    int m_iconCodePoint = 0;
    bool m_enabled = true;
    int m_severity = PSeverity::Secondary;
    bool m_selected = false;
    // -1 means not set, here and for the padding.
    qreal m_height = -1;
    qreal m_padding = -1;
};

// A 1 px line centred in a row of `height`.
class AppPopupMenuDivider : public AppPopupMenuEntry {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY changed)
    // Invalid: the theme's surface border.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY changed)

public:
    using AppPopupMenuEntry::AppPopupMenuEntry;

    qreal height() const { return m_height; }
    void setHeight(qreal height);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Setting an invalid QColor turns this false again, which is how a caller gives up a custom
    // colour.
    bool hasColor() const { return m_color.isValid(); }
    PopupEntryMetrics metrics() const override;

Q_SIGNALS:
    void changed();

private:
    // The whole row's height and not the line's: 12 leaves 5.5 above and below a line of 1.
    qreal m_height = 12;
    QColor m_color;
};

// A popup row holding any item: plain `content` (an Item or a Component), a list of option rows
// (`options`, the fromOptions form), or a `column` of items.
class AppPopupMenuContent : public AppPopupMenuEntry {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* content READ content WRITE setContent NOTIFY changed)
    Q_PROPERTY(bool contentIsComponent READ contentIsComponent NOTIFY changed)
    Q_PROPERTY(qreal width READ width WRITE setWidth RESET resetWidth NOTIFY changed)
    Q_PROPERTY(bool intrinsicWidth READ intrinsicWidth WRITE setIntrinsicWidth NOTIFY changed)
    Q_PROPERTY(
        qreal minHeight READ minHeight WRITE setMinHeight RESET resetMinHeight NOTIFY changed)
    Q_PROPERTY(int mode READ mode NOTIFY changed)
    Q_PROPERTY(QVariantList options READ options WRITE setOptions NOTIFY changed)
    Q_PROPERTY(QJSValue optionLabel READ optionLabel WRITE setOptionLabel NOTIFY changed)
    Q_PROPERTY(QVariant selectedOption READ selectedOption WRITE setSelectedOption NOTIFY changed)
    Q_PROPERTY(qreal itemHeight READ itemHeight WRITE setItemHeight NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<QQuickItem> column READ columnList NOTIFY changed)
    Q_PROPERTY(
        int crossAxisAlignment READ crossAxisAlignment WRITE setCrossAxisAlignment NOTIFY changed)

public:
    // Which form the row takes, worked out by mode() from what has been set and not stored. Plain
    // is what remains when there are neither options nor column items, even if content is null.
    enum Mode { Plain, Options, Column };
    Q_ENUM(Mode)
    static constexpr qreal kOptionGap = 5;

    using AppPopupMenuEntry::AppPopupMenuEntry;

    // One option row per value, 5 px apart, the one equal to `selected` marked.
    static AppPopupMenuContent* fromOptions(const QVariantList& options, const QJSValue& label,
                                            const QVariant& selected, qreal itemHeight = 40,
                                            QObject* parent = nullptr);
    // The children are stored as given: they are neither reparented nor deleted here, so they must
    // stay alive while the row lists them.
    static AppPopupMenuContent* column(const QList<QQuickItem*>& children,
                                       Qt::Alignment crossAxisAlignment = Qt::AlignLeft,
                                       QObject* parent = nullptr);
    // n × itemHeight + (n − 1) × gap.
    static qreal optionsMinHeight(int count, qreal itemHeight);

    // The row keeps only the pointer and does not take ownership.
    QObject* content() const { return m_content; }
    void setContent(QObject* content);
    bool contentIsComponent() const;
    qreal width() const { return m_width; }
    void setWidth(qreal width);
    // -1 makes metrics() leave out the fixed width.
    void resetWidth() { setWidth(-1); }
    bool intrinsicWidth() const { return m_intrinsicWidth; }
    void setIntrinsicWidth(bool intrinsic);
    // In the options form the rows fix the minimum height.
    qreal minHeight() const;
    // In the options form the number is stored and signalled, but minHeight() goes on returning
    // the height of the option rows.
    void setMinHeight(qreal height);
    void resetMinHeight() { setMinHeight(-1); }
    int mode() const;
    QVariantList options() const { return m_options; }
    void setOptions(const QVariantList& options);
    QJSValue optionLabel() const { return m_optionLabel; }
    // Expects a function that takes an option and returns its text. With anything not callable,
    // the option's own text is used.
    void setOptionLabel(const QJSValue& label);
    QVariant selectedOption() const { return m_selectedOption; }
    void setSelectedOption(const QVariant& selected);
    qreal itemHeight() const { return m_itemHeight; }
    void setItemHeight(qreal height);
    // The view of the column that QML can append to and clear; each such change raises the row's
    // signals.
    QQmlListProperty<QQuickItem> columnList();
    // Returns a reference to the live list, so it follows later appends and must not be kept
    // beyond the life of the row.
    const QList<QQuickItem*>& columnItems() const { return m_column; }
    int crossAxisAlignment() const { return m_crossAxisAlignment; }
    void setCrossAxisAlignment(int alignment);

    Q_INVOKABLE QString optionLabelAt(int index) const;
    Q_INVOKABLE bool isOptionSelected(int index) const;

    PopupEntryMetrics metrics() const override;

Q_SIGNALS:
    void changed();

private:
    void notify();
    // These four are static because QQmlListProperty stores plain function pointers. Each gets its
    // row back from list->object, so columnList() has to pass this as the object.
    static void appendColumn(QQmlListProperty<QQuickItem>* list, QQuickItem* item);
    static qsizetype columnCount(QQmlListProperty<QQuickItem>* list);
    static QQuickItem* columnAt(QQmlListProperty<QQuickItem>* list, qsizetype index);
    static void clearColumn(QQmlListProperty<QQuickItem>* list);

    QObject* m_content = nullptr;
    qreal m_width = -1;
    // Reported by metrics() next to the fixed width, if one is set; this class does not choose
    // between the two.
    bool m_intrinsicWidth = true;
    qreal m_minHeight = -1;
    // Separate from m_options so that an empty options list still counts as the options form, with
    // a height of 0. Nothing in the class sets it back to false, so a row that has been given
    // options stays in that form.
    bool m_hasOptions = false;
    QVariantList m_options;
    QJSValue m_optionLabel;
    QVariant m_selectedOption;
    // The same 40 as the default argument of fromOptions. Change both together, or rows built in
    // QML and in C++ will differ in height.
    qreal m_itemHeight = 40;
    QList<QQuickItem*> m_column;
    // Holds a Qt::Alignment value as an int, the type of the QML property.
    int m_crossAxisAlignment = Qt::AlignLeft;
};

// The placement metrics of any object a caller lists as a popup entry.
PopupEntryMetrics popupEntryMetricsOf(const QObject* entry);
// The result has the length and order of entries, so the two can be walked with one index.
std::vector<PopupEntryMetrics> popupEntryMetricsOf(const QList<QObject*>& entries);
// The returned pointers are not owned by the list, and some may be null where an element held no
// object.
QList<QObject*> popupEntriesFromVariant(const QVariant& entries);

}  // namespace tessera
