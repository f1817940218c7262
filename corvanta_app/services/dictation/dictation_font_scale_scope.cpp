#include "dictation_font_scale_scope.h"

#include "app_font_sizes.h"

#include <QQmlContext>

namespace corvanta {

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
        old->setVisible(false);
        old->setParentItem(nullptr);
        old->deleteLater();
        m_contentItem = nullptr;
    }
    if (m_content != nullptr && m_content->isReady()) {
        QQmlContext* context = m_content->creationContext();
        if (context == nullptr) {
            context = qmlContext(this);
        }
        QObject* created = m_content->beginCreate(context);
        auto* item = qobject_cast<QQuickItem*>(created);
        if (item != nullptr) {
            item->setParent(this);
            item->setParentItem(this);
            m_contentItem = item;
        }
        m_content->completeCreate();
        if (item == nullptr) {
            delete created;
        }
    }
    fitContent();
    Q_EMIT contentItemChanged();
}

void DictationFontScaleScope::fitContent() {
    if (m_contentItem != nullptr) {
        m_contentItem->setSize(size());
    }
}

}  // namespace corvanta
