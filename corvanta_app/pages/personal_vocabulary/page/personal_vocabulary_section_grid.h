#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

#include "pages/personal_vocabulary/page/personal_vocabulary_controller.h"

namespace corvanta {

// The cover of a section card: one of the 26 pictures, picked by the section's screen identity.
QString personalVocabularySectionCoverAssetFor(qint64 seed);
// "EP." and the section's number (its `index`, else its position + 1) in 1 … 9999, two digits
// at least.
QString personalVocabularyEpisodeLabel(std::optional<int> index, int sectionIndex);

// How far a reorder drag scrolls its list in one 20 ms step (the list's velocity scalar of 50):
// by the lifted card's overlap with the view's top or bottom edge, at most 20, upward negative.
double personalVocabularyDragScrollStep(double cardTop, double cardBottom, double viewTop,
                                        double viewBottom);

// The section grid's geometry for a window width and the grid's own width.
struct PersonalVocabularySectionGridGeometry {
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;
    static constexpr double kGap = 30;

    static PersonalVocabularySectionGridGeometry forWidths(double windowWidth, double gridWidth);
};

// One section drag of the reorderable grid: the order shown while it runs and the reorder it
// commits. Section indexes are positions in the chapter; the grid exists only without a search.
class PersonalVocabularySectionDragState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PersonalVocabularyController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    Q_PROPERTY(int chapterIndex READ chapterIndex WRITE setChapterIndex NOTIFY controllerChanged)
    Q_PROPERTY(int draggedSectionIndex READ draggedSectionIndexOrMinus NOTIFY orderChanged)
    Q_PROPERTY(QVariantList previewOrder READ previewOrderList NOTIFY orderChanged)

public:
    explicit PersonalVocabularySectionDragState(QObject* parent = nullptr);

    PersonalVocabularyController* controller() const { return m_controller; }
    void setController(PersonalVocabularyController* controller);
    int chapterIndex() const { return m_chapterIndex; }
    void setChapterIndex(int index);
    int draggedSectionIndexOrMinus() const { return m_draggedSectionIndex.value_or(-1); }
    QVariantList previewOrderList() const;
    // Replaces the controller's reorder (tests).
    void setReorder(std::function<void(int chapterIndex, int from, int to)> reorder) {
        m_reorder = std::move(reorder);
    }

    Q_INVOKABLE void beginSectionDrag(const QVariantList& order, int sectionIndex);
    Q_INVOKABLE void previewSectionReorder(int dragged, int target);
    Q_INVOKABLE void finishSectionDrag(bool commit);
    // Not accepted: finished without a commit after the current event.
    Q_INVOKABLE void handleSectionDragEnd(bool accepted);
    // The shown sections in the order the drag previews.
    Q_INVOKABLE QVariantList testsInSectionDragOrder(const QVariantList& shown) const;

    void beginSectionDrag(std::vector<int> order, int sectionIndex);
    std::vector<int> testsInSectionDragOrder(const std::vector<int>& shown) const;
    const std::optional<std::vector<int>>& previewOrder() const { return m_previewOrder; }

Q_SIGNALS:
    void controllerChanged();
    void orderChanged();

private:
    QPointer<PersonalVocabularyController> m_controller;
    int m_chapterIndex = -1;
    std::optional<std::vector<int>> m_dragStartOrder;
    std::optional<std::vector<int>> m_previewOrder;
    std::optional<int> m_draggedSectionIndex;
    std::optional<int> m_lastTargetSectionIndex;
    std::function<void(int, int, int)> m_reorder;
};

}  // namespace corvanta
