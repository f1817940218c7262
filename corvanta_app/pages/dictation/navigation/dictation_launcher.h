#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "router/dictation_route_request.h"
#include "services/dictation/dictation_processing.h"

namespace corvanta {

class AppProcessingController;
class AppRouter;
class DictationRouteRequestStore;

struct DictationLaunchOptions {
    std::optional<QString> articleDescription;
    std::optional<qint64> chapterIndex;
    std::optional<bool> isArticle;
    // Makes the article's book available first (the article listening catalogue).
    std::function<QCoro::Task<>()> prepareArticleCorpus;
    bool startInListenOnlyMode = false;
    std::optional<qint64> testIndex;
    std::optional<qint64> wordIndex;
};

// Where a launcher reaches the application; every member has the application's own default.
struct DictationLauncherEnvironment {
    std::function<AppRouter*()> router;
    AppProcessingController* processing = nullptr;
    DictationRouteRequestStore* store = nullptr;
    std::function<std::optional<LoginUser>()> signedInUser;
    std::function<void(const QString&)> showError;
    std::function<void()> notifyPracticeDataChanged;
};

// The one way into a dictation: one per calling page, disposed with it. It remembers the
// request, opens "/dictation" with it (or the login page for a visitor without any session),
// and tells the calling page that the practice data changed once the dictation route closes.
class DictationLauncher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    explicit DictationLauncher(QObject* parent = nullptr);
    ~DictationLauncher() override;

    void setEnvironment(DictationLauncherEnvironment environment);

    // Completes when the dictation route has closed again, or at once when the call is ignored
    // or aborted. `context` is the calling page: the launch stops once it is gone.
    QCoro::Task<> open(QObject* context, QString corpusName, QString corpusLabel,
                       DictationLaunchOptions options = {});
    // For QML: options "chapterIndex", "testIndex", "wordIndex", "isArticle",
    // "articleDescription", "startInListenOnlyMode". The page is the launcher's parent.
    Q_INVOKABLE void open(const QString& corpusName, const QString& corpusLabel,
                          const QVariantMap& options = {});
    Q_INVOKABLE void dispose();

    bool isBusy() const { return m_busy; }
    bool isDisposed() const { return m_disposed; }
    int generation() const { return m_generation; }

Q_SIGNALS:
    void busyChanged();

private:
    void setBusy(bool busy);
    AppRouter* router() const;
    AppProcessingController* processing() const;
    DictationRouteRequestStore& store() const;

    DictationLauncherEnvironment m_environment;
    bool m_busy = false;
    int m_generation = 0;
    bool m_disposed = false;
};

// Runs `task` behind a dismissible, non-blocking overlay of "common.processing" that stays at
// least 500 ms; the task's error reaches the caller once the overlay has closed.
template <typename T>
QCoro::Task<T> runDictationEntryProcessing(std::function<QCoro::Task<T>()> task,
                                           const void* owner,
                                           DictationProcessingOptions options = {}) {
    options.owner = owner;
    options.blocksInteraction = false;
    options.crossesRoutes = false;
    options.dismissible = true;
    // Named: this compiler destroys temporaries of a co_await operand twice.
    QCoro::Task<T> run = runDictationProcessing<T>(std::move(task), std::move(options));
    co_return co_await std::move(run);
}

}  // namespace corvanta
