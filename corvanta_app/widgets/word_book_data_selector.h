#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

class QQuickItem;

namespace corvanta {

// The picker's tree: nodes carry the caller's own values, which the picker hands back untouched.
// Use pointer types for B, C and S when the caller's objects must not be copied.
template <typename S>
struct WordBookDataSection {
    S value;
    QString label;
};

template <typename C, typename S>
struct WordBookDataChapter {
    C value;
    QString label;
    std::vector<WordBookDataSection<S>> sections;
};

template <typename B, typename C, typename S>
struct WordBookDataBook {
    B value;
    QString label;
    std::vector<WordBookDataChapter<C, S>> chapters;
};

template <typename B, typename C, typename S>
struct WordBookDataSelection {
    B book;
    C chapter;
    S section;
};

// Identity first, then the value type's own equality where it has one.
template <typename T>
bool wordBookDataValuesEqual(const T& a, const T& b) {
    if (&a == &b) {
        return true;
    }
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return false;
    }
}

// The node to start on: none for no nodes, else the first whose value is `wanted`, else the
// first node.
template <typename Node, typename T>
std::optional<std::size_t> wordBookDataMatching(const std::vector<Node>& nodes,
                                                const std::optional<T>& wanted) {
    if (nodes.empty()) {
        return std::nullopt;
    }
    if (wanted) {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (wordBookDataValuesEqual(nodes[i].value, *wanted)) {
                return i;
            }
        }
    }
    return std::size_t{0};
}

// The labels of the tree, which is all the panel needs to draw it.
struct WordBookDataLabelChapter {
    QString label;
    QStringList sections;
};
struct WordBookDataLabelBook {
    QString label;
    std::vector<WordBookDataLabelChapter> chapters;
};

// The chosen book, chapter and section of an open selector, as positions in the tree (-1: none).
// The panel binds to it; picking a parent resets the levels below it to their first node.
class WordBookDataSelectorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by showWordBookDataSelector")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool compact READ compact CONSTANT)
    Q_PROPERTY(QStringList bookLabels READ bookLabels CONSTANT)
    Q_PROPERTY(QStringList chapterLabels READ chapterLabels NOTIFY selectionChanged)
    Q_PROPERTY(QStringList sectionLabels READ sectionLabels NOTIFY selectionChanged)
    Q_PROPERTY(int bookIndex READ bookIndex NOTIFY selectionChanged)
    Q_PROPERTY(int chapterIndex READ chapterIndex NOTIFY selectionChanged)
    Q_PROPERTY(int sectionIndex READ sectionIndex NOTIFY selectionChanged)
    // Bumped whenever a new book or chapter node is chosen, so the rows below start afresh.
    Q_PROPERTY(int chapterRowKey READ chapterRowKey NOTIFY selectionChanged)
    Q_PROPERTY(int sectionRowKey READ sectionRowKey NOTIFY selectionChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY selectionChanged)

public:
    struct Choice {
        int book = -1;
        int chapter = -1;
        int section = -1;
    };

    WordBookDataSelectorState(std::vector<WordBookDataLabelBook> tree, Choice initial,
                              QString title, bool compact, QObject* parent = nullptr);

    // The panel is a bottom sheet up to this window width, a dialog above it.
    static constexpr double kCompactMaxWidth = 768;
    Q_INVOKABLE static bool isCompactWidth(double windowWidth) {
        return windowWidth <= kCompactMaxWidth;
    }

    QString title() const { return m_title; }
    bool compact() const { return m_compact; }
    QStringList bookLabels() const;
    QStringList chapterLabels() const;
    QStringList sectionLabels() const;
    int bookIndex() const { return m_choice.book; }
    int chapterIndex() const { return m_choice.chapter; }
    int sectionIndex() const { return m_choice.section; }
    int chapterRowKey() const { return m_chapterRowKey; }
    int sectionRowKey() const { return m_sectionRowKey; }
    bool canConfirm() const;
    Choice choice() const { return m_choice; }

    Q_INVOKABLE void pickBook(int index);
    Q_INVOKABLE void pickChapter(int index);
    Q_INVOKABLE void pickSection(int index);
    // Marks the current choice as the answer when all three levels are chosen.
    Q_INVOKABLE bool confirm();
    std::optional<Choice> confirmedChoice() const { return m_confirmed; }

    // The leading glyph of a row: book, layers or list, by the row's shown title.
    Q_INVOKABLE static int rowIconCodePoint(const QString& rowTitle);

Q_SIGNALS:
    void selectionChanged();

private:
    const WordBookDataLabelBook* book() const;
    const WordBookDataLabelChapter* chapter() const;
    void chooseChapter(int index);

    std::vector<WordBookDataLabelBook> m_tree;
    Choice m_choice;
    std::optional<Choice> m_confirmed;
    QString m_title;
    bool m_compact = false;
    int m_chapterRowKey = 0;
    int m_sectionRowKey = 0;
};

// Opens the panel over context's window and completes with the confirmed positions, or none.
QCoro::Task<std::optional<WordBookDataSelectorState::Choice>> showWordBookDataSelectorPanel(
    QQuickItem* context, std::vector<WordBookDataLabelBook> tree,
    WordBookDataSelectorState::Choice initial, std::optional<QString> title);

// The shared book, chapter and section picker. Completes with the chosen nodes' own values, or
// with none when the learner closes or cancels it.
template <typename B, typename C, typename S>
QCoro::Task<std::optional<WordBookDataSelection<B, C, S>>> showWordBookDataSelector(
    QQuickItem* context, std::vector<WordBookDataBook<B, C, S>> books,
    std::optional<B> selectedBook = std::nullopt, std::optional<C> selectedChapter = std::nullopt,
    std::optional<S> selectedSection = std::nullopt, std::optional<QString> title = std::nullopt) {
    std::vector<WordBookDataLabelBook> tree;
    tree.reserve(books.size());
    for (const auto& book : books) {
        WordBookDataLabelBook node{book.label, {}};
        for (const auto& chapter : book.chapters) {
            WordBookDataLabelChapter chapterNode{chapter.label, {}};
            for (const auto& section : chapter.sections) {
                chapterNode.sections.append(section.label);
            }
            node.chapters.push_back(std::move(chapterNode));
        }
        tree.push_back(std::move(node));
    }
    WordBookDataSelectorState::Choice initial;
    if (const auto b = wordBookDataMatching(books, selectedBook)) {
        initial.book = static_cast<int>(*b);
        const auto& chapters = books[*b].chapters;
        if (const auto c = wordBookDataMatching(chapters, selectedChapter)) {
            initial.chapter = static_cast<int>(*c);
            if (const auto s = wordBookDataMatching(chapters[*c].sections, selectedSection)) {
                initial.section = static_cast<int>(*s);
            }
        }
    }
    const std::optional<WordBookDataSelectorState::Choice> chosen =
        co_await showWordBookDataSelectorPanel(context, std::move(tree), initial, std::move(title));
    if (!chosen) {
        co_return std::nullopt;
    }
    const auto& book = books[static_cast<std::size_t>(chosen->book)];
    const auto& chapter = book.chapters[static_cast<std::size_t>(chosen->chapter)];
    const auto& section = chapter.sections[static_cast<std::size_t>(chosen->section)];
    co_return WordBookDataSelection<B, C, S>{book.value, chapter.value, section.value};
}

}  // namespace corvanta
