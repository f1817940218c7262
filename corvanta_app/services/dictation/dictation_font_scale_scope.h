#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>

namespace corvanta {

// Holds one page built from `content` and builds it again whenever the app font scale changes,
// so that every size read once at creation follows. Only the outermost scope listens: an inner
// one is rebuilt with its ancestor.
class DictationFontScaleScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent* content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem NOTIFY contentItemChanged)
    Q_PROPERTY(bool listening READ isListening NOTIFY listeningChanged)
    Q_CLASSINFO("DefaultProperty", "content")

public:
    explicit DictationFontScaleScope(QQuickItem* parent = nullptr);
    ~DictationFontScaleScope() override;

    QQmlComponent* content() const { return m_content; }
    void setContent(QQmlComponent* content);
    QQuickItem* contentItem() const { return m_contentItem; }
    bool isListening() const { return static_cast<bool>(m_scaleConnection); }

Q_SIGNALS:
    void contentChanged();
    void contentItemChanged();
    void listeningChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    bool hasEnclosingScope() const;
    void updateListening();
    void build();
    void fitContent();

    QPointer<QQmlComponent> m_content;
    QPointer<QQuickItem> m_contentItem;
    QMetaObject::Connection m_scaleConnection;
    bool m_complete = false;
};

}  // namespace corvanta
