#pragma once

#include "services/utils/serial_queue.h"
#include "services/utils/timers.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace corvanta {

// The editor page inside the web view, as the view state talks to it: a script evaluated in
// the page, whose result comes back as a JSON-like value. Throws when the evaluation fails.
class LearningNoteTiptapPage {
public:
    virtual ~LearningNoteTiptapPage() = default;
    virtual QCoro::Task<QVariant> evaluate(QString script) = 0;
};

// What the view asks of the editor that hosts it.
class LearningNoteTiptapHost {
public:
    virtual ~LearningNoteTiptapHost() = default;
    virtual void tiptapChanged(const QString& html) = 0;
    virtual QCoro::Task<bool> tiptapSave(QString html) = 0;
    virtual QCoro::Task<> tiptapDelete() = 0;
};

class LearningNoteTiptapWebViewState;

// The one object the page reaches over the web channel: every handler call goes through
// callHandler and is answered later by `answered` with the same id, so a failed save or delete
// reaches the page as the failure of its call.
class LearningNoteTiptapBridge : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit LearningNoteTiptapBridge(LearningNoteTiptapWebViewState* state);
    Q_INVOKABLE void callHandler(int id, const QString& name, const QVariantList& args);
Q_SIGNALS:
    void answered(int id, const QVariant& result, const QString& error);

private:
    LearningNoteTiptapWebViewState* m_state;
};

// The rich-text editor's web view: builds the page document, keeps the page in step with the
// host's HTML, saving flag and local badge, reads the page's HTML back and answers its handlers.
class LearningNoteTiptapWebViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString html READ html WRITE setHtml NOTIFY inputsChanged)
    Q_PROPERTY(bool isLocal READ isLocal WRITE setIsLocal NOTIFY inputsChanged)
    Q_PROPERTY(bool saving READ saving WRITE setSaving NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY inputsChanged)
    Q_PROPERTY(QObject* host READ hostObject WRITE setHostObject NOTIFY inputsChanged)
    Q_PROPERTY(QString document READ document NOTIFY documentChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QObject* bridge READ bridge CONSTANT)
    Q_PROPERTY(bool webViewAvailable READ webViewAvailable NOTIFY documentChanged)

public:
    static constexpr int kReadinessPolls = 60;
    static constexpr int kContentAttempts = 30;
    static constexpr std::chrono::milliseconds kRetryDelay{100};

    explicit LearningNoteTiptapWebViewState(QObject* parent = nullptr);
    ~LearningNoteTiptapWebViewState() override;

    // Tests run the polls on a fake clock.
    static void setTimerFactory(TimerFactory factory);

    QString html() const { return m_html; }
    void setHtml(const QString& html);
    bool isLocal() const { return m_isLocal; }
    void setIsLocal(bool isLocal);
    bool saving() const { return m_saving; }
    void setSaving(bool saving);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    QObject* hostObject() const { return m_hostObject; }
    void setHostObject(QObject* host);
    void setHost(LearningNoteTiptapHost* host) { m_host = host; }

    QString document() const { return m_document; }
    QString errorMessage() const { return m_errorMessage; }
    bool ready() const { return m_ready; }
    QObject* bridge() const { return m_bridge.get(); }
    bool webViewAvailable() const { return m_webViewAvailable; }
    std::optional<QString> pendingHtml() const { return m_pendingHtml; }

    void classBegin() override {}
    void componentComplete() override;

    // Builds the page document again (the first attachment, a theme change before the page is
    // ready, a catalogue revision while it is ready).
    void buildDocument();
    // The web view reports: created with its page, and the document's load finished.
    void pageCreated(std::shared_ptr<LearningNoteTiptapPage> page);
    Q_INVOKABLE void viewCreated(QObject* view);
    Q_INVOKABLE void loadFinished();
    // A certificate the web engine refused (a note's picture on the stand-in backend): accepted
    // only when its chain verifies against the configured CA, as the network layer trusts it.
    Q_INVOKABLE void settleCertificateError(const QVariant& error);
    // A script's result from the QML view, by the id its evaluate() gave.
    Q_INVOKABLE void scriptFinished(int id, const QVariant& result);

    QCoro::Task<QString> getHtml();
    QCoro::Task<> syncExternalState(std::optional<QString> html, std::optional<bool> isLocal,
                                    std::optional<bool> saving);
    // A handler call from the page: the result for the page, or a throw that fails the call.
    QCoro::Task<QVariant> handle(QString name, QVariantList args);

Q_SIGNALS:
    void inputsChanged();
    void documentChanged();
    void errorMessageChanged();
    void readyChanged();
    // For the QML view: evaluate the script and hand the result back with scriptFinished(id).
    void evaluateRequested(int id, const QString& script);

private:
    friend class QmlTiptapPage;
    static bool alive(const QPointer<LearningNoteTiptapWebViewState>& self);
    void setError(const QString& message);
    void setReady(bool ready);
    QCoro::Task<> ensureReady();
    QCoro::Task<> queueSync(std::optional<bool> savingOverride,
                            std::optional<bool> localBadgeOverride);
    QCoro::Task<> runSync(std::optional<bool> savingOverride,
                          std::optional<bool> localBadgeOverride);
    QCoro::Task<> flushPendingHtml();
    QCoro::Task<bool> pageHasContent(std::shared_ptr<LearningNoteTiptapPage> page,
                                     QString expected);
    void handleChanged(const QVariantList& args);
    QCoro::Task<> sendTheme();

    QString m_html;
    bool m_isLocal = false;
    bool m_saving = false;
    bool m_dark = false;
    QString m_placeholder;
    bool m_completed = false;
    bool m_webViewAvailable = false;
    QPointer<QObject> m_hostObject;
    LearningNoteTiptapHost* m_host = nullptr;

    std::shared_ptr<LearningNoteTiptapPage> m_page;
    QString m_document;
    QString m_errorMessage;
    std::optional<QString> m_pendingHtml;
    // The HTML the current document starts its editor with.
    std::optional<QString> m_documentHtml;
    QString m_lastKnownHtml;
    std::optional<bool> m_documentDark;
    bool m_ready = false;
    std::optional<bool> m_localBadgeOverride;
    SerialQueue m_syncChain;
    std::unique_ptr<LearningNoteTiptapBridge> m_bridge;
    bool m_disposed = false;
    QMetaObject::Connection m_catalogueSubscription;
    int m_nextScriptId = 0;
    std::map<int, std::function<void(const QVariant&)>> m_scriptWaiters;
};

}  // namespace corvanta
