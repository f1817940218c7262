#pragma once

#include "personal_vocabulary_editor_page_state.h"
#include "personal_vocabulary_editor_view_rules.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <optional>
#include <set>
#include <vector>

namespace corvanta {

// The import section list's own state: which sections are open (only the first at the start,
// kept across layouts and notifications) and the flat entry list, built again only when the
// sections, the rows, the layout class or the expansion changed.
class PersonalVocabularyEditorImportSectionListState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PersonalVocabularyEditorPageState* pageState READ pageState WRITE setPageState NOTIFY
                   entriesChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY entriesChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY entriesChanged)
    // {kind: "header" | "tableHeader" | "wordRow" | "spacing", sectionIndex, wordIndex,
    //  position, isLast}
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    explicit PersonalVocabularyEditorImportSectionListState(QObject* parent = nullptr);

    PersonalVocabularyEditorPageState* pageState() const { return m_pageState; }
    void setPageState(PersonalVocabularyEditorPageState* state);
    double width() const { return m_width; }
    void setWidth(double width);
    bool compact() const { return personalVocabularyImportSectionListIsCompact(m_width); }
    QVariantList entries() const { return m_entries; }
    const std::set<int>& expandedSections() const { return m_expanded; }

    Q_INVOKABLE bool isExpanded(int sectionIndex) const { return m_expanded.count(sectionIndex); }
    Q_INVOKABLE void toggle(int sectionIndex);
    // The section went: the open ones after it keep their state under their new index.
    Q_INVOKABLE void sectionDeleted(int sectionIndex);

Q_SIGNALS:
    void entriesChanged();

private:
    void refresh(bool force);

    QPointer<PersonalVocabularyEditorPageState> m_pageState;
    double m_width = 0;
    std::set<int> m_expanded{0};
    QVariantList m_entries;
    std::optional<std::vector<BatchImportSectionDraft>> m_cachedSections;
    int m_cachedWordCount = -1;
    bool m_cachedCompact = false;
};

}  // namespace corvanta
