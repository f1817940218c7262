#pragma once

#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace corvanta {

// The fallback that hides the loading bar of a page that never reports a stop. Tests install
// fake timers; nullptr puts back the Qt ones.
void setLegalDocumentTimerFactory(TimerFactory factory);

// The legal document page's state: the loading bar, the error view and the reload count that
// names the embedded view. Created with the page; dispose() when the page goes.
class LegalDocumentPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A LegalDocumentType: 0 the user agreement, 1 the privacy policy.
    Q_PROPERTY(int documentType READ documentType WRITE setDocumentType NOTIFY documentChanged)
    Q_PROPERTY(QString typeName READ typeName NOTIFY documentChanged)
    Q_PROPERTY(QString pageKey READ pageKey NOTIFY documentChanged)
    // Worked out from the type and the interface locale whenever it is read.
    Q_PROPERTY(QUrl address READ address NOTIFY documentChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY displayChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY displayChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY displayChanged)
    Q_PROPERTY(bool loadingBarShown READ loadingBarShown NOTIFY displayChanged)
    Q_PROPERTY(int reloadCount READ reloadCount NOTIFY displayChanged)
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY displayChanged)
    Q_PROPERTY(bool mounted READ mounted NOTIFY displayChanged)

public:
    static constexpr int kFallbackMs = 7000;

    explicit LegalDocumentPageState(QObject* parent = nullptr);
    ~LegalDocumentPageState() override;

    int documentType() const { return m_documentType; }
    void setDocumentType(int type);
    QString typeName() const;
    QString pageKey() const;
    QUrl address() const;

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    bool hasError() const { return m_hasError; }
    bool loadingBarShown() const { return m_loading && !m_hasError; }
    int reloadCount() const { return m_reloadCount; }
    QString viewKey() const;
    bool mounted() const { return m_mounted; }
    bool fallbackPending() const;

    // The embedded view's three reports.
    Q_INVOKABLE void onLoadStart();
    Q_INVOKABLE void onLoadStop();
    Q_INVOKABLE void onError(const QString& text);
    // A new embedded view loads the address afresh.
    Q_INVOKABLE void reload();
    // Hands the current address to the system browser; a failed launch shows nothing.
    Q_INVOKABLE void openInExternalBrowser();
    Q_INVOKABLE void dispose();

Q_SIGNALS:
    void documentChanged();
    void displayChanged();

private:
    // The bar back, the error gone and the fallback running again.
    void showLoading();
    void startFallbackTimer();
    void cancelFallbackTimer();

    int m_documentType = 0;
    bool m_loading = true;
    QString m_errorText;
    bool m_hasError = false;
    int m_reloadCount = 0;
    bool m_mounted = true;
    std::unique_ptr<Timer> m_fallbackTimer;
};

}  // namespace corvanta
