#pragma once

#include "list_view_state.h"

#include <QFont>
#include <QString>

#include <functional>
#include <list>
#include <optional>
#include <unordered_map>

namespace corvanta {

// Text measured the way the row draws it (weight 600, line height 1.2).
class ListRowTextMeasure {
public:
    explicit ListRowTextMeasure(double fontSize);
    double wrappedHeight(const QString& text, double maxWidth) const;
    double lineWidth(const QString& text) const;

private:
    QFont m_font;
    double m_lineHeight;
};

// Row extents are given to the list, never measured from delegates: each row's height is laid
// out once per (answer, wrong flag) and per layout signature, in a cache of at most
// max(revealed + 64, 256) rows where the oldest entry leaves first.
class ListRowHeightCache {
public:
    struct Row {
        QString word;
        QString answer;
        bool wrong = false;
        bool inWordList = true;
    };

    // Empties the cache when the layout values the heights depend on changed.
    void sync(const ListViewState& view, const ListSurfaceSettings& settings);
    double heightFor(int row, const Row& data);
    static QString signatureFor(const ListViewState& view, const ListSurfaceSettings& settings);

    int size() const { return static_cast<int>(m_entries.size()); }
    int measurements() const { return m_measurements; }
    bool contains(int row) const { return m_entries.count(row) > 0; }

private:
    struct Entry {
        QString answer;
        bool wrong = false;
        double height = 0;
    };

    double measure(const Row& data);

    QString m_signature;
    ListViewState m_view;
    ListSurfaceSettings m_settings;
    std::optional<ListRowTextMeasure> m_measure;
    std::unordered_map<int, Entry> m_entries;
    std::list<int> m_order;
    int m_measurements = 0;
};

}  // namespace corvanta
