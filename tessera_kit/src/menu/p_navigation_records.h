#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariant>

namespace tessera {

// An entry of the bottom bar. `icon` is a Material glyph name or a Lucide code point.
class PBottomNavigationItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant icon MEMBER m_icon NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();

private:
    QVariant m_icon;
    QString m_label;
};

// An entry of the sidebar rail; `onTap` is the handler of `tap`.
class PSidebarNavigationItemData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant icon MEMBER m_icon NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    // Absent (undefined): no tooltip.
    Q_PROPERTY(QVariant tooltip MEMBER m_tooltip NOTIFY changed)
    Q_PROPERTY(bool selected MEMBER m_selected NOTIFY changed)

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
    void tap();

private:
    QVariant m_icon;
    QString m_label;
    QVariant m_tooltip;
    bool m_selected = false;
};

// One tab of PTabMenu: `key` becomes the tab's objectName; `onCommand` is the node's command.
class PMenuNode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key MEMBER m_key NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
    void command();

private:
    QString m_key;
    QString m_label;
};

}  // namespace tessera
