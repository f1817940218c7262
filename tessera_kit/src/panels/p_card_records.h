#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QVariant>

namespace tessera {

// One section row of a literature card. `onTap` is the handler of the `tap` signal.
class PArticleSectionData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name MEMBER m_name NOTIFY changed)
    // Absent (undefined) or blank: no chip.
    Q_PROPERTY(QVariant tag MEMBER m_tag NOTIFY changed)
    // Absent (undefined): no description popup.
    Q_PROPERTY(QVariant description MEMBER m_description NOTIFY changed)
    Q_PROPERTY(QString wordCountText MEMBER m_wordCountText NOTIFY changed)
    Q_PROPERTY(QString accuracyText MEMBER m_accuracyText NOTIFY changed)

public:
    using QObject::QObject;

    QString name() const { return m_name; }
    QVariant tag() const { return m_tag; }
    QVariant description() const { return m_description; }

Q_SIGNALS:
    void changed();
    void tap();

private:
    QString m_name;
    QVariant m_tag;
    QVariant m_description;
    QString m_wordCountText;
    QString m_accuracyText;
};

// A chapter of a literature card: an optional title over its section rows.
class PArticleChapterData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<tessera::PArticleSectionData> sections READ sections NOTIFY changed)
    Q_CLASSINFO("DefaultProperty", "sections")

public:
    using QObject::QObject;

    QString title() const { return m_title; }
    QQmlListProperty<PArticleSectionData> sections();
    QList<PArticleSectionData*> sectionList() const { return m_sections; }
    void appendSection(PArticleSectionData* section);

Q_SIGNALS:
    void changed();

private:
    QString m_title;
    QList<PArticleSectionData*> m_sections;
};

// A small coloured tag of a word card: its text and the colour its text is drawn in.
struct PWordCardTag {
    Q_GADGET
    QML_VALUE_TYPE(pWordCardTag)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString text;
    QColor color;

    bool operator==(const PWordCardTag&) const = default;
};

// One section due today. `onListen` / `onDictation` are handlers of the `listen` and
// `dictation` signals; a button whose signal has no handler is disabled.
class PBookDetailTodayPlanItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed)
    Q_PROPERTY(QString progressText MEMBER m_progressText NOTIFY changed)
    Q_PROPERTY(QColor statusColor MEMBER m_statusColor NOTIFY changed)
    Q_PROPERTY(QString statusLabel MEMBER m_statusLabel NOTIFY changed)
    Q_PROPERTY(bool hasListen READ hasListen NOTIFY handlersChanged)
    Q_PROPERTY(bool hasDictation READ hasDictation NOTIFY handlersChanged)

public:
    using QObject::QObject;

    bool hasListen() const;
    bool hasDictation() const;

Q_SIGNALS:
    void changed();
    void handlersChanged();
    void listen();
    void dictation();

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

private:
    QString m_title;
    QString m_progressText;
    QColor m_statusColor;
    QString m_statusLabel;
};

}  // namespace tessera
