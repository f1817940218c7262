/*
 * Connects the card records to QML: a chapter exposes its sections as a list property, and a plan
 * item reports whether its signals have handlers. List calls arrive at free functions that forward
 * to the owning chapter.
 */
#include "p_card_records.h"

#include <QMetaMethod>

#include "kit_qml_helpers.h"

namespace tessera {

namespace {

using SectionList = QQmlListProperty<PArticleSectionData>;

void appendSectionTo(SectionList* list, PArticleSectionData* section) {
    // The cast holds because sections() passes the chapter itself as the list's object.
    static_cast<PArticleChapterData*>(list->object)->appendSection(section);
}

qsizetype sectionCount(SectionList* list) {
    return static_cast<PArticleChapterData*>(list->object)->sectionList().size();
}

PArticleSectionData* sectionAt(SectionList* list, qsizetype index) {
    return static_cast<PArticleChapterData*>(list->object)->sectionList().at(index);
}

}  // namespace

QQmlListProperty<PArticleSectionData> PArticleChapterData::sections() {
    // The last argument is the clear function; null means QML can append and read but not clear
    // the list.
    return {this, nullptr, &appendSectionTo, &sectionCount, &sectionAt, nullptr};
}

void PArticleChapterData::appendSection(PArticleSectionData* section) {
    m_sections.append(section);
    Q_EMIT changed();
}

bool PBookDetailTodayPlanItem::hasListen() const {
    return hasHandler(this, &PBookDetailTodayPlanItem::listen);
}

bool PBookDetailTodayPlanItem::hasDictation() const {
    return hasHandler(this, &PBookDetailTodayPlanItem::dictation);
}

// Attaching a handler changes hasListen or hasDictation without any setter, so bindings need this
// signal. Connections to other signals, handlersChanged included, emit nothing.
void PBookDetailTodayPlanItem::connectNotify(const QMetaMethod& signal) {
    QObject::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PBookDetailTodayPlanItem::listen) ||
        signal == QMetaMethod::fromSignal(&PBookDetailTodayPlanItem::dictation))
        Q_EMIT handlersChanged();
}

void PBookDetailTodayPlanItem::disconnectNotify(const QMetaMethod& signal) {
    QObject::disconnectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PBookDetailTodayPlanItem::listen) ||
        signal == QMetaMethod::fromSignal(&PBookDetailTodayPlanItem::dictation))
        Q_EMIT handlersChanged();
}

}  // namespace tessera
