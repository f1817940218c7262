/*
 * Keeps the choice of book, chapter and section for a picker panel and shows that panel. The show
 * function builds the state from a tree of labels, hands it to a QML launcher and waits for a
 * bottom sheet or a dialog to close. Meanwhile the pick methods check each index, reset the levels
 * below and announce the change once. Only confirm() records an answer, and the show function
 * returns that record rather than the current choice.
 */
#include "word_book_data_selector.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

#include "app_design_theme.h"
#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "qml_object_creation.h"
#include "theme_controller.h"

namespace corvanta {

namespace {

constexpr double kBarrierOpacity = 0.52;
const QUrl kLauncherUrl(QStringLiteral("qrc:/Corvanta/Shell/WordBookDataSelectorLauncher.qml"));

// The "none" marker -1 counts as out of range, so callers need no separate test for it.
bool inRange(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

// Checks the starting choice level by level and stops at the first bad index, keeping what was
// valid above it. With three chapters in book 2, a start of {2, 5, 0} becomes {2, -1, -1}.
WordBookDataSelectorState::WordBookDataSelectorState(std::vector<WordBookDataLabelBook> tree,
                                                     Choice initial, QString title, bool compact,
                                                     QObject* parent)
    : QObject(parent), m_tree(std::move(tree)), m_title(std::move(title)), m_compact(compact) {
    // The caller's matching gave positions inside the tree; anything else means nothing chosen.
    if (inRange(initial.book, m_tree.size())) {
        m_choice.book = initial.book;
        const auto& chapters = m_tree[static_cast<std::size_t>(initial.book)].chapters;
        if (inRange(initial.chapter, chapters.size())) {
            m_choice.chapter = initial.chapter;
            const auto& sections = chapters[static_cast<std::size_t>(initial.chapter)].sections;
            if (inRange(initial.section, static_cast<std::size_t>(sections.size()))) {
                m_choice.section = initial.section;
            }
        }
    }
}

// Points into m_tree, which does not change after construction, so the pointer stays good for the
// life of the state.
const WordBookDataLabelBook* WordBookDataSelectorState::book() const {
    return inRange(m_choice.book, m_tree.size()) ? &m_tree[static_cast<std::size_t>(m_choice.book)]
                                                 : nullptr;
}

const WordBookDataLabelChapter* WordBookDataSelectorState::chapter() const {
    const WordBookDataLabelBook* current = book();
    if (current == nullptr || !inRange(m_choice.chapter, current->chapters.size())) {
        return nullptr;
    }
    return &current->chapters[static_cast<std::size_t>(m_choice.chapter)];
}

QStringList WordBookDataSelectorState::bookLabels() const {
    QStringList labels;
    for (const auto& node : m_tree) {
        labels.append(node.label);
    }
    return labels;
}

QStringList WordBookDataSelectorState::chapterLabels() const {
    QStringList labels;
    if (const WordBookDataLabelBook* current = book()) {
        for (const auto& node : current->chapters) {
            labels.append(node.label);
        }
    }
    return labels;
}

QStringList WordBookDataSelectorState::sectionLabels() const {
    const WordBookDataLabelChapter* current = chapter();
    return current ? current->sections : QStringList();
}

bool WordBookDataSelectorState::canConfirm() const {
    // A chosen section implies its chapter and book.
    return m_choice.section >= 0;
}

// Sets the chapter and puts the section on its first node, or on -1 when there is none. The index
// is not checked here and no signal is sent: callers do both, so the panel never sees a
// half-updated choice. An index of -1 clears both levels.
void WordBookDataSelectorState::chooseChapter(int index) {
    m_choice.chapter = index;
    const WordBookDataLabelChapter* current = chapter();
    m_choice.section = current && !current->sections.isEmpty() ? 0 : -1;
    ++m_sectionRowKey;
}

void WordBookDataSelectorState::pickBook(int index) {
    if (!inRange(index, m_tree.size())) {
        return;
    }
    // Even the same labels in another book are other nodes: both levels below start over.
    m_choice.book = index;
    ++m_chapterRowKey;
    // book() cannot be null here, since the index was checked above. If book 1 starts with a
    // chapter without sections, picking it gives {1, 0, -1}, which cannot be confirmed.
    chooseChapter(book()->chapters.empty() ? -1 : 0);
    Q_EMIT selectionChanged();
}

void WordBookDataSelectorState::pickChapter(int index) {
    const WordBookDataLabelBook* current = book();
    if (current == nullptr || !inRange(index, current->chapters.size())) {
        return;
    }
    // Picking the chapter that is already chosen also returns the section to the first one and
    // bumps the section row key.
    chooseChapter(index);
    Q_EMIT selectionChanged();
}

void WordBookDataSelectorState::pickSection(int index) {
    const WordBookDataLabelChapter* current = chapter();
    if (current == nullptr || !inRange(index, static_cast<std::size_t>(current->sections.size()))) {
        return;
    }
    // Nothing lies below a section, so the row keys stay as they are.
    m_choice.section = index;
    Q_EMIT selectionChanged();
}

bool WordBookDataSelectorState::confirm() {
    if (!canConfirm()) {
        return false;
    }
    // A copy, so later picks do not alter the answer until confirm() succeeds again.
    m_confirmed = m_choice;
    return true;
}

// Compares with the catalogue texts of the current language, so the caller must pass the title as
// translated, not its key. Any other title gets the list glyph.
int WordBookDataSelectorState::rowIconCodePoint(const QString& rowTitle) {
    // Lucide book-open, layers and list.
    if (rowTitle == UiI18n::tr(QStringLiteral("words.text"))) {
        return 61878;
    }
    if (rowTitle == UiI18n::tr(QStringLiteral("chapter.text"))) {
        return 62343;
    }
    return 62163;
}

QCoro::Task<std::optional<WordBookDataSelectorState::Choice>> showWordBookDataSelectorPanel(
    QQuickItem* context, std::vector<WordBookDataLabelBook> tree,
    WordBookDataSelectorState::Choice initial, std::optional<QString> title) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow* window = context ? context->window() : nullptr;
    if (engine == nullptr || window == nullptr) {
        qWarning() << "The word-book data selector needs an item shown in a QML window";
        co_return std::nullopt;
    }
    // Measured once: an open panel keeps its form when the window is resized across the limit. A
    // width of exactly 768 gives the sheet.
    const bool compact = WordBookDataSelectorState::isCompactWidth(window->width());
    // A key: the panel resolves it, so an open panel follows a change of language.
    const QString heading = title ? *title : QStringLiteral("select.dictionary.data");
    const AppDesignTheme design = ThemeController::instance()->design();
    const QColor barrier = color_math::withAlpha(design.shadow, kBarrierOpacity);

    // Declared before the launcher so that it is destroyed after it: the QML side holds only a raw
    // pointer to this state. Both live in the coroutine's frame and so last through the wait for
    // the panel.
    auto state =
        std::make_unique<WordBookDataSelectorState>(std::move(tree), initial, heading, compact);
    QVariantMap properties;
    properties.insert(QStringLiteral("selectorState"), QVariant::fromValue(state.get()));
    properties.insert(QStringLiteral("barrierColor"), barrier);
    const std::unique_ptr<QObject> launcher = createQmlObjectFor(context, kLauncherUrl, properties);
    auto* builder = launcher ? launcher->property("builder").value<QQmlComponent*>() : nullptr;
    // Covers both a launcher that could not be created and one without a usable component.
    if (builder == nullptr) {
        co_return std::nullopt;
    }
    if (compact) {
        AppBottomSheetOptions options;
        options.backgroundColor = design.surface;
        options.builder = builder;
        options.isScrollControlled = true;
        options.enableDrag = false;
        options.barrierColor = barrier;
        co_await showAppModalBottomSheet(context, options);
    } else {
        co_await showAppCustomDialog(builder, context);
    }
    // Stays empty unless confirm() succeeded while the panel was open.
    co_return state->confirmedChoice();
}

}  // namespace corvanta
