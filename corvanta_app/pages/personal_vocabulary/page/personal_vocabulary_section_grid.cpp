/*
 * Computes how the section grid looks and holds the order shown while a section is dragged. A drag
 * begins with the current order, each hovered target moves the dragged index within a preview
 * copy, and the end either drops the preview or turns it into one reorder call. The chapter's real
 * order is untouched until that commit, and the grid lays out its tiles from the preview in
 * between.
 */
#include "pages/personal_vocabulary/page/personal_vocabulary_section_grid.h"

#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvanta {

namespace {

// There are no pictures 11, 12 and 13.
constexpr std::array<int, 26> kCoverNumbers = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 14, 15, 16,
                                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// An entry that does not convert to a number becomes 0.
std::vector<int> intsOf(const QVariantList& values) {
    std::vector<int> out;
    out.reserve(values.size());
    for (const QVariant& value : values) {
        out.push_back(value.toInt());
    }
    return out;
}

QVariantList variantsOf(const std::vector<int>& values) {
    QVariantList out;
    for (int value : values) {
        out.append(value);
    }
    return out;
}

int positionOf(const std::vector<int>& order, int value) {
    const auto found = std::find(order.begin(), order.end(), value);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

}  // namespace

// The step is negative to scroll up and positive to scroll down, and grows with the overhang up to
// 20: a card 8 above the view gives -8, one 50 below gives 20. The top edge wins when the card
// overhangs both.
double personalVocabularyDragScrollStep(double cardTop, double cardBottom, double viewTop,
                                        double viewBottom) {
    constexpr double kMaxStep = 20;
    if (cardTop < viewTop) {
        return -std::min(viewTop - cardTop, kMaxStep);
    }
    if (cardBottom > viewBottom) {
        return std::min(cardBottom - viewBottom, kMaxStep);
    }
    return 0;
}

QString personalVocabularySectionCoverAssetFor(qint64 seed) {
    const qint64 magnitude = seed < 0 ? -seed : seed;
    // 17 shares no factor with 26, so 26 consecutive magnitudes give 26 different rows. Seed 0
    // gives row 7 and picture 08; seed 1 gives row 24 and picture 28. Taking the remainder first
    // keeps the product small.
    const qint64 row = ((magnitude % 26) * 17 + 7) % 26;
    return QStringLiteral(
               "assets/app_images/personal_vocabulary/section_covers/section_cover_%1.webp")
        .arg(kCoverNumbers[static_cast<size_t>(row)], 2, 10, QLatin1Char('0'));
}

QString personalVocabularyEpisodeLabel(std::optional<int> index, int sectionIndex) {
    // Without an index the label uses the one-based position: sectionIndex 4 gives EP.05. An index
    // of 0 becomes EP.01.
    const int number = std::clamp(index.value_or(sectionIndex + 1), 1, 9999);
    return QStringLiteral("EP.%1").arg(number, 2, 10, QLatin1Char('0'));
}

PersonalVocabularySectionGridGeometry PersonalVocabularySectionGridGeometry::forWidths(
    double windowWidth, double gridWidth) {
    PersonalVocabularySectionGridGeometry geometry;
    // The window decides on a single column; only from 600 up does the grid's own width choose
    // between two and three.
    geometry.columns = windowWidth < 600 ? 1 : (gridWidth >= 720 ? 3 : 2);
    geometry.tileWidth =
        std::max(0.0, (gridWidth - (geometry.columns - 1) * kGap) / geometry.columns);
    // A tile 242 wide is 242 / 1.21 * 0.5 + 132 = 232 high.
    geometry.tileHeight = geometry.tileWidth / 1.21 * 0.5 + 132;
    return geometry;
}

PersonalVocabularySectionDragState::PersonalVocabularySectionDragState(QObject* parent)
    : QObject(parent) {}

void PersonalVocabularySectionDragState::setController(PersonalVocabularyController* controller) {
    if (m_controller == controller) {
        return;
    }
    m_controller = controller;
    Q_EMIT controllerChanged();
}

void PersonalVocabularySectionDragState::setChapterIndex(int index) {
    if (m_chapterIndex == index) {
        return;
    }
    m_chapterIndex = index;
    Q_EMIT controllerChanged();
}

QVariantList PersonalVocabularySectionDragState::previewOrderList() const {
    return m_previewOrder ? variantsOf(*m_previewOrder) : QVariantList();
}

void PersonalVocabularySectionDragState::beginSectionDrag(const QVariantList& order,
                                                          int sectionIndex) {
    beginSectionDrag(intsOf(order), sectionIndex);
}

void PersonalVocabularySectionDragState::beginSectionDrag(std::vector<int> order,
                                                          int sectionIndex) {
    // A drag in progress keeps its start order; a second begin is ignored until the first is
    // finished.
    if (m_draggedSectionIndex) {
        return;
    }
    m_dragStartOrder = order;
    m_previewOrder = std::move(order);
    m_draggedSectionIndex = sectionIndex;
    m_lastTargetSectionIndex.reset();
    Q_EMIT orderChanged();
}

void PersonalVocabularySectionDragState::previewSectionReorder(int dragged, int target) {
    // Tiles shift under the pointer after a move, so the same target can be reported again.
    // Handling it twice would move the section back across it.
    if (!m_draggedSectionIndex || dragged != *m_draggedSectionIndex || !m_previewOrder ||
        target == dragged || (m_lastTargetSectionIndex && target == *m_lastTargetSectionIndex)) {
        return;
    }
    const int from = positionOf(*m_previewOrder, dragged);
    const int to = positionOf(*m_previewOrder, target);
    if (from < 0 || to < 0) {
        return;
    }
    std::vector<int> next = *m_previewOrder;
    next.erase(next.begin() + from);
    // The target's position was taken before the erase, so a forward drag lands after the target
    // and a backward one before it. In [0,1,2,3], 0 onto 2 gives [1,2,0,3], and 3 onto 1 gives
    // [0,3,1,2].
    next.insert(next.begin() + std::clamp(to, 0, static_cast<int>(next.size())), dragged);
    m_lastTargetSectionIndex = target;
    if (next == *m_previewOrder) {
        return;
    }
    m_previewOrder = std::move(next);
    Q_EMIT orderChanged();
}

void PersonalVocabularySectionDragState::finishSectionDrag(bool commit) {
    if (!m_dragStartOrder || !m_previewOrder || !m_draggedSectionIndex) {
        return;
    }
    // The state is copied and cleared before anything is emitted or called, so a repeated finish
    // returns at the check above.
    const std::vector<int> start = *m_dragStartOrder;
    const std::vector<int> preview = *m_previewOrder;
    const int dragged = *m_draggedSectionIndex;
    m_dragStartOrder.reset();
    m_previewOrder.reset();
    m_draggedSectionIndex.reset();
    m_lastTargetSectionIndex.reset();
    Q_EMIT orderChanged();
    if (!commit) {
        return;
    }
    const int from = positionOf(start, dragged);
    const int to = positionOf(preview, dragged);
    if (from < 0 || to < 0 || from == to) {
        return;
    }
    // The target is an insertion position counted with the dragged section still in place, hence
    // the extra one going forward: 0 moved to position 2 is sent as 3.
    const int target = from < to ? to + 1 : to;
    if (m_reorder) {
        m_reorder(m_chapterIndex, from, target);
    } else if (m_controller) {
        m_controller->scheduleTestReorder(m_chapterIndex, from, target);
    }
}

void PersonalVocabularySectionDragState::handleSectionDragEnd(bool accepted) {
    if (accepted) {
        finishSectionDrag(true);
        return;
    }
    // The cancel waits for the event loop, so an accepted drop arriving first still commits and
    // this call then finds no drag.
    QTimer::singleShot(0, this, [this] { finishSectionDrag(false); });
}

QVariantList PersonalVocabularySectionDragState::testsInSectionDragOrder(
    const QVariantList& shown) const {
    return variantsOf(testsInSectionDragOrder(intsOf(shown)));
}

std::vector<int> PersonalVocabularySectionDragState::testsInSectionDragOrder(
    const std::vector<int>& shown) const {
    if (!m_previewOrder || m_previewOrder->empty()) {
        return shown;
    }
    std::vector<int> out;
    // Preview order comes first, skipping sections no longer shown; shown sections the preview
    // lacks follow. Shown [0,1,3,4] with preview [1,2,0,3] gives [1,0,3,4].
    for (int index : *m_previewOrder) {
        if (positionOf(shown, index) >= 0 && positionOf(out, index) < 0) {
            out.push_back(index);
        }
    }
    for (int index : shown) {
        if (positionOf(out, index) < 0) {
            out.push_back(index);
        }
    }
    return out;
}

}  // namespace corvanta
