#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantList>

#include <functional>
#include <optional>

namespace corvanta {

// The about view: the legal documents, the intellectual-property notice, the licences of the
// bundled components and the running version.
class AboutAgreementsContentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QString intellectualPropertyNotice READ intellectualPropertyNotice CONSTANT)
    Q_PROPERTY(QString applicationName READ applicationName CONSTANT)
    Q_PROPERTY(QString legalese READ legalese CONSTANT)
    Q_PROPERTY(QVariantList components READ components CONSTANT)
    Q_PROPERTY(QQuickItem* contextItem READ contextItem WRITE setContextItem NOTIFY contextItemChanged)

public:
    // The running version, or nothing when the package information cannot be read.
    using VersionSource = std::function<std::optional<QString>()>;

    explicit AboutAgreementsContentState(QObject* parent = nullptr);

    void setVersionSource(VersionSource source);

    QString versionText() const { return m_versionText; }
    static QString intellectualPropertyNotice();
    static QString applicationName();
    static QString legalese();
    // Each component the application ships or links: its name and its licences' names.
    static QVariantList components();
    // The licence text of the component at `index`, in paragraphs.
    Q_INVOKABLE static QStringList licenceParagraphs(int index);

    QQuickItem* contextItem() const { return m_contextItem; }
    void setContextItem(QQuickItem* item);

    Q_INVOKABLE void start();
    // The notice in the closable dialog, with `content` as its body.
    Q_INVOKABLE void showIntellectualPropertyDialog(QQmlComponent* content);

Q_SIGNALS:
    void versionTextChanged();
    void contextItemChanged();

private:
    VersionSource m_versionSource;
    QString m_versionText = QStringLiteral("v1.0.0");
    QPointer<QQuickItem> m_contextItem;
};

}  // namespace corvanta
