#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariant>

namespace corvanta {

// The embedded document view's wiring: whether a web view exists here, the web view's reports
// turned into the page's three callbacks, and the navigation and certificate rules. Without a
// web view nothing is ever reported.
class LegalDocumentViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool webViewAvailable READ webViewAvailable NOTIFY webViewAvailableChanged)

public:
    static constexpr int kShownProgress = 70;

    explicit LegalDocumentViewState(QObject* parent = nullptr);

    bool webViewAvailable() const { return m_webViewAvailable; }

    void classBegin() override {}
    void componentComplete() override;

    // WebEngineView.loadingChanged, from its loadingInfo fields.
    Q_INVOKABLE void reportLoading(int status, int errorDomain, int errorCode,
                                   const QString& errorString);
    Q_INVOKABLE void reportProgress(int progress);

    // True when the view may load the address; another web address the learner follows goes
    // to the system browser instead.
    Q_INVOKABLE bool acceptNavigation(const QUrl& address, bool isMainFrame);
    // The address a new-window request loads in this view, or an empty one when it opens in
    // the browser or not at all.
    Q_INVOKABLE QUrl newWindowTarget(const QUrl& address);
    // WebEngineView.certificateError: only the configured extra CA is trusted on top of the
    // engine's own roots, and only for the web app's origin.
    Q_INVOKABLE void settleCertificateError(const QVariant& error);

Q_SIGNALS:
    void webViewAvailableChanged();
    void loadStart();
    void loadStop();
    void error(const QString& text);

private:
    bool m_webViewAvailable = false;
};

}  // namespace corvanta
