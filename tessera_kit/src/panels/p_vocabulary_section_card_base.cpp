/*
 * Turns a collapsed-menu value into one of the card's signals. PCardRules decides which action the
 * value means, so this switch knows only the enum, and a value that maps to None emits nothing.
 */
#include "p_vocabulary_section_card_base.h"

#include "p_card_rules.h"

namespace tessera {

PVocabularySectionCardBase::PVocabularySectionCardBase(QQuickItem* parent) : QQuickItem(parent) {}

void PVocabularySectionCardBase::handleCollapsedMenuSelected(const QVariant& value) {
    switch (PCardRules::collapsedMenuAction(value)) {
        case SectionCardAction::StartDictation:
            Q_EMIT startDictation();
            break;
        case SectionCardAction::Listening:
            Q_EMIT listening();
            break;
        case SectionCardAction::Edit:
            Q_EMIT edit();
            break;
        case SectionCardAction::None:
            break;
    }
}

}  // namespace tessera
