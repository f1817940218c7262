#pragma once

#include "app_update_results.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace corvanta {

class AppUpdateService;

// The client download content: the six platform cards with the manifest's releases (the cache
// of the last load shows first), the address menu's three entries, and the QR view.
class ClientDownloadDialogContentState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY stateChanged)
    Q_PROPERTY(QString qrAddress READ qrAddress NOTIFY stateChanged)
    Q_PROPERTY(QString openingLabel READ openingLabel NOTIFY stateChanged)

public:
    explicit ClientDownloadDialogContentState(QObject* parent = nullptr);
    ~ClientDownloadDialogContentState() override;

    bool loading() const { return m_loading; }
    QVariantList cards() const;
    const QString& qrAddress() const { return m_qrAddress; }
    const QString& openingLabel() const { return m_openingLabel; }

    // Starts the one load of this content.
    Q_INVOKABLE void start();
    // A tap on a card: true when the card's address menu should open; the web card and a card
    // without a release act here.
    Q_INVOKABLE bool tapCard(const QString& id);
    // "qrcode", "copy_link" or "download" from a card's menu.
    Q_INVOKABLE void chooseEntry(const QString& id, const QString& value);
    Q_INVOKABLE void copyQrAddress();
    Q_INVOKABLE void backToList();
    Q_INVOKABLE void openOfficialPage();

    // The service a content uses (tests hand in their own); taken over.
    static void setServiceFactory(std::function<AppUpdateService*()> factory);
    static void clearReleaseCache();

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<> loadReleases();
    std::optional<AppDownloadRelease> releaseFor(const QString& id) const;
    QString labelFor(const QString& id) const;
    void openUrl(const QUrl& address, const QString& label);
    void copyAddress(const QString& address);

    AppUpdateService* m_service = nullptr;
    QList<AppDownloadRelease> m_releases;
    bool m_loading = false;
    bool m_started = false;
    QString m_openingLabel;
    QString m_qrAddress;
};

// The modal dialog of the account menu's client download entry; completes when it closes.
QCoro::Task<> showClientDownloadDialog(QQuickItem* context);

// For QML: opens the dialog over `context`'s window.
class ClientDownloadDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static void show(QQuickItem* context);
};

}  // namespace corvanta
