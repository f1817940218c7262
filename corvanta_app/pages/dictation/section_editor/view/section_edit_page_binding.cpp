/*
 * Turns a page key into a live controller pointer: a registry change or a new key leads to
 * resolve, which asks the registry and signals when a controller is bound.
 */
#include "pages/dictation/section_editor/view/section_edit_page_binding.h"

#include "pages/dictation/section_editor/section_edit_page_opener.h"

namespace corvanta {

SectionEditPageBinding::SectionEditPageBinding(QObject* parent) : QObject(parent) {
    connect(&SectionEditPageRegistry::instance(), &SectionEditPageRegistry::controllersChanged,
            this, &SectionEditPageBinding::resolve);
}

void SectionEditPageBinding::setPageKey(const QString& key) {
    if (m_pageKey == key) {
        return;
    }
    m_pageKey = key;
    Q_EMIT pageKeyChanged();
    resolve();
}

void SectionEditPageBinding::resolve() {
    SectionEditController* found = SectionEditPageRegistry::instance().controllerFor(m_pageKey);
    // Once found, a page keeps its controller until the controller goes.
    if (m_controller || found == m_controller.data()) {
        return;
    }
    m_controller = found;
    if (found) {
        // QPointer is already null when destroyed is emitted, so a reader woken by this
        // controllerChanged gets null and not a dying object.
        connect(found, &QObject::destroyed, this, &SectionEditPageBinding::controllerChanged);
    }
    Q_EMIT controllerChanged();
}

}  // namespace corvanta
