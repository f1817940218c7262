/*
 * Keeps one page, created from a QML component, sized to this item and replaces it when the
 * component or the font scale changes. Nothing is built until componentComplete, which first
 * decides whether to listen and then builds; later changes go straight to build(). A scope with
 * another scope among its ancestors drops its own connection and relies on the ancestor's rebuild.
 */
#include "dictation_font_scale_scope.h"

#include "app_font_sizes.h"

#include <QQmlContext>
#include <QQmlIncubator>

namespace corvanta {
namespace {

// Puts the page in its scope before its bindings first run.
class ScopeIncubator : public QQmlIncubator {
public:
    explicit ScopeIncubator(QQuickItem* scope) : QQmlIncubator(Synchronous), m_scope(scope) {}

protected:
    void setInitialState(QObject* object) override {
        if (auto* item = qobject_cast<QQuickItem*>(object)) {
            // setParent gives the scope ownership, setParentItem puts the page in the visual tree;
            // both are needed. An object that is not an item gets neither and is deleted in
            // build().
            item->setParent(m_scope);
            item->setParentItem(m_scope);
        }
    }

private:
    QQuickItem* m_scope;
};

}  // namespace

DictationFontScaleScope::DictationFontScaleScope(QQuickItem* parent) : QQuickItem(parent) {}

DictationFontScaleScope::~DictationFontScaleScope() {
    QObject::disconnect(m_scaleConnection);
}

void DictationFontScaleScope::setContent(QQmlComponent* content) {
    if (m_content == content) {
        return;
    }
    m_content = content;
    Q_EMIT contentChanged();
    if (m_complete) {
        build();
    }
}

void DictationFontScaleScope::componentComplete() {
    QQuickItem::componentComplete();
    m_complete = true;
    updateListening();
    build();
}

void DictationFontScaleScope::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    // Earlier parent changes can be ignored, as componentComplete looks at the ancestors anyway.
    if (change == ItemParentHasChanged && m_complete) {
        updateListening();
    }
}

void DictationFontScaleScope::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitContent();
}

bool DictationFontScaleScope::hasEnclosingScope() const {
    for (QQuickItem* item = parentItem(); item != nullptr; item = item->parentItem()) {
        if (qobject_cast<DictationFontScaleScope*>(item) != nullptr) {
            return true;
        }
    }
    return false;
}

void DictationFontScaleScope::updateListening() {
    const bool listen = !hasEnclosingScope();
    // Stops a second connection, which would build the page twice for one scale change.
    if (listen == isListening()) {
        return;
    }
    if (listen) {
        m_scaleConnection = connect(AppFontSizes::instance(), &AppFontSizes::scaleChanged, this,
                                    &DictationFontScaleScope::build);
    } else {
        QObject::disconnect(m_scaleConnection);
        m_scaleConnection = {};
    }
    Q_EMIT listeningChanged();
}

void DictationFontScaleScope::build() {
    if (QQuickItem* old = m_contentItem.data()) {
        // The old page leaves the screen at once but is deleted later, since its own code may be
        // on the call stack.
        old->setVisible(false);
        old->setParentItem(nullptr);
        old->deleteLater();
        m_contentItem = nullptr;
    }
    // With a null or unready component the scope is left empty, and contentItemChanged is still
    // emitted.
    if (m_content != nullptr && m_content->isReady()) {
        QQmlContext* context = m_content->creationContext();
        if (context == nullptr) {
            context = qmlContext(this);
        }
        // Made through an incubator cleared once the page is whole: a component's own
        // creation keeps Qt's object creator, sized for the whole document the component is
        // in, until its next creation (megabytes for a page).
        ScopeIncubator incubator(this);
        m_content->create(incubator, context);
        if (incubator.isLoading()) {
            incubator.forceCompletion();
        }
        if (incubator.isError()) {
            qWarning() << incubator.errors();
        }
        // Fetched before clear(), which makes the incubator forget the object without deleting a
        // finished one.
        QObject* created = incubator.object();
        incubator.clear();
        if (auto* item = qobject_cast<QQuickItem*>(created)) {
            m_contentItem = item;
        } else {
            delete created;
        }
    }
    fitContent();
    Q_EMIT contentItemChanged();
}

void DictationFontScaleScope::fitContent() {
    // Geometry can change before a page exists.
    if (m_contentItem != nullptr) {
        m_contentItem->setSize(size());
    }
}

}  // namespace corvanta
