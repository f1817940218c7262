/*
 * Feeds QML a flat list of section headers, table headers, word rows and gaps. Page changes, width
 * changes and user toggles all end in refresh, which reads the controller, compares with the last
 * build and publishes new entries when needed.
 */
#include "personal_vocabulary_editor_import_section_list_state.h"

#include "personal_vocabulary_editor_page_state.h"

namespace corvanta {

namespace {

// These names are what QML receives as "kind", so a change here must be matched there.
QString kindName(PersonalVocabularyImportSectionEntry::Kind kind) {
    switch (kind) {
        case PersonalVocabularyImportSectionEntry::Kind::header:
            return QStringLiteral("header");
        case PersonalVocabularyImportSectionEntry::Kind::tableHeader:
            return QStringLiteral("tableHeader");
        case PersonalVocabularyImportSectionEntry::Kind::wordRow:
            return QStringLiteral("wordRow");
        case PersonalVocabularyImportSectionEntry::Kind::spacing:
            return QStringLiteral("spacing");
    }
    return {};
}

}  // namespace

PersonalVocabularyEditorImportSectionListState::PersonalVocabularyEditorImportSectionListState(
    QObject* parent)
    : QObject(parent) {}

void PersonalVocabularyEditorImportSectionListState::setPageState(
    PersonalVocabularyEditorPageState* state) {
    if (m_pageState == state) {
        return;
    }
    if (m_pageState) {
        // Without this the former page state would go on triggering refreshes here.
        disconnect(m_pageState, nullptr, this, nullptr);
    }
    m_pageState = state;
    if (m_pageState) {
        connect(m_pageState, &PersonalVocabularyEditorPageState::changed, this,
                [this] { refresh(false); });
    }
    // Forced because entriesChanged also announces pageState, which has changed even if the
    // entries come out the same.
    refresh(true);
}

void PersonalVocabularyEditorImportSectionListState::setWidth(double width) {
    if (qFuzzyCompare(m_width, width)) {
        return;
    }
    m_width = width;
    // With sections and rows unchanged, the list is built again only when the width crosses the
    // compact limit.
    refresh(false);
}

void PersonalVocabularyEditorImportSectionListState::toggle(int sectionIndex) {
    // erase returns how many it removed; 0 means the section was closed, so it is opened.
    if (!m_expanded.erase(sectionIndex)) {
        m_expanded.insert(sectionIndex);
    }
    // Forced because the cache test in refresh does not look at the open sections.
    refresh(true);
}

void PersonalVocabularyEditorImportSectionListState::sectionDeleted(int sectionIndex) {
    // With 1 and 3 open, deleting 1 leaves the former 3 open as 2.
    m_expanded = renumberExpandedSectionsAfterDelete(m_expanded, sectionIndex);
    refresh(true);
}

// Without a page state or controller it works on no sections and no words.
void PersonalVocabularyEditorImportSectionListState::refresh(bool force) {
    PersonalVocabularyEditorController* controller =
        m_pageState ? m_pageState->controller() : nullptr;
    const std::vector<BatchImportSectionDraft> sections =
        controller ? controller->importSections() : std::vector<BatchImportSectionDraft>();
    const int wordCount = controller ? static_cast<int>(controller->words().size()) : 0;
    // Sections beyond the current ones are no longer open.
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        // An empty section list removes nothing, so the initially open section 0 is still open
        // when sections arrive.
        it = *it >= static_cast<int>(sections.size()) && !sections.empty() ? m_expanded.erase(it)
                                                                           : std::next(it);
    }
    // Entries carry indexes and flags but no text, so editing a word without adding or removing
    // rows does not rebuild them.
    if (!force && m_cachedSections && *m_cachedSections == sections &&
        m_cachedWordCount == wordCount && m_cachedCompact == compact()) {
        return;
    }
    m_cachedSections = sections;
    m_cachedWordCount = wordCount;
    m_cachedCompact = compact();
    QVariantList entries;
    for (const PersonalVocabularyImportSectionEntry& entry :
         buildPersonalVocabularyImportSectionEntries(sections, wordCount, m_expanded, compact())) {
        entries.append(QVariantMap{{QStringLiteral("kind"), kindName(entry.kind)},
                                   {QStringLiteral("sectionIndex"), entry.sectionIndex},
                                   {QStringLiteral("wordIndex"), entry.wordIndex},
                                   {QStringLiteral("position"), entry.position},
                                   {QStringLiteral("isLast"), entry.isLast}});
    }
    m_entries = entries;
    Q_EMIT entriesChanged();
}

}  // namespace corvanta
