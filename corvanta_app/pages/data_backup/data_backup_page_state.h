#pragma once

#include "models/login_user.h"
#include "router/app_router.h"
#include "services/backup/local_backup_files.h"
#include "services/sync/data_backup_service.h"
#include "services/utils/generation_counter.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"
#include "widgets/app_processing_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvanta {

// The data backup page's state: the learner's cloud files and local backups, their loads and
// errors, and its operations, one at a time under a processing task the page owns. Navigating
// away cancels the task; the service call runs on, and a new operation waits for it.
class DataBackupPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER m_view NOTIFY stateChanged)
    // Set by the page: takes the session's learner and its upload wait, cancels the operation on
    // every navigation, reloads when the page shows again, and loads.
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY stateChanged)
    Q_PROPERTY(bool initialized READ initialized NOTIFY stateChanged)
    Q_PROPERTY(bool loadingUser READ loadingUser NOTIFY stateChanged)
    Q_PROPERTY(bool loadingCloud READ loadingCloud NOTIFY stateChanged)
    Q_PROPERTY(bool loadingLocal READ loadingLocal NOTIFY stateChanged)
    Q_PROPERTY(bool anyLoading READ anyLoading NOTIFY stateChanged)
    Q_PROPERTY(bool operationRunning READ operationRunning NOTIFY stateChanged)
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY stateChanged)
    Q_PROPERTY(QString cloudError READ cloudError NOTIFY stateChanged)
    Q_PROPERTY(QString localError READ localError NOTIFY stateChanged)
    Q_PROPERTY(int mobileTab READ mobileTab WRITE setMobileTab NOTIFY stateChanged)
    Q_PROPERTY(QVariantList cloudRows READ cloudRows NOTIFY stateChanged)
    Q_PROPERTY(QVariantList localRows READ localRows NOTIFY stateChanged)
    Q_PROPERTY(int localActionWidth READ localActionWidth NOTIFY stateChanged)

public:
    using ServiceFactory = std::function<std::shared_ptr<DataBackupService>()>;
    using Confirm = std::function<QCoro::Task<bool>(QString title, QString text, QStringList args,
                                                    QString button)>;

    static constexpr int kMaxCloudFiles = 10;
    static constexpr std::chrono::seconds kCloudLoadTimeout{600};

    explicit DataBackupPageState(QObject* parent = nullptr);
    ~DataBackupPageState() override;

    // Set before load(): the page's learner, the session's current one (compared before any
    // bind), the wait for the automatic upload, and the parts tests replace.
    void setUser(std::optional<LoginUser> user) { m_user = std::move(user); }
    void setCurrentUser(std::function<std::optional<LoginUser>()> currentUser) {
        m_currentUser = std::move(currentUser);
    }
    void setPrepareImmediateUpload(std::function<QCoro::Task<>()> prepare) {
        m_prepareImmediateUpload = std::move(prepare);
    }
    void setUploadReplacedData(std::function<QCoro::Task<>()> upload) {
        m_uploadReplacedData = std::move(upload);
    }
    void setServiceFactory(ServiceFactory factory) { m_serviceFactory = std::move(factory); }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setProcessing(AppProcessingController* processing) { m_processing = processing; }
    void setTimers(TimerFactory timers) { m_timers = std::move(timers); }

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);

    bool initialized() const { return m_initialized; }
    bool loadingUser() const { return m_loadingUser; }
    bool loadingCloud() const { return m_loadingCloud; }
    bool loadingLocal() const { return m_loadingLocal; }
    bool anyLoading() const { return m_loadingUser || m_loadingCloud || m_loadingLocal; }
    bool operationRunning() const { return m_operationRunning; }
    bool hasUser() const { return m_loadedUser.has_value(); }
    QString cloudError() const { return m_cloudError; }
    QString localError() const { return m_localError; }
    int mobileTab() const { return m_mobileTab; }
    void setMobileTab(int tab);
    QVariantList cloudRows() const;
    QVariantList localRows() const;
    int localActionWidth() const;
    const std::vector<LocalBackupFile>& localFiles() const { return m_localFiles; }
    const std::vector<PracticeDataFile>& cloudFiles() const { return m_cloudFiles; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void reloadIfIdle();
    Q_INVOKABLE void reloadCloud() { startDetached(refreshCloudHistory(true)); }
    Q_INVOKABLE void reloadLocal() { startDetached(refreshLocalBackups(true)); }
    Q_INVOKABLE void backupCurrentData();
    Q_INVOKABLE void exportLocal(int index);
    Q_INVOKABLE void restoreLocal(int index);
    Q_INVOKABLE void deleteLocal(int index);
    Q_INVOKABLE void importFile();
    Q_INVOKABLE void downloadCloud(int index);
    Q_INVOKABLE void cancelPageOperation();

    // The operations, awaitable for tests.
    QCoro::Task<> loadUser();
    QCoro::Task<> runOperation(QString message,
                               std::function<QCoro::Task<QString>(AppProcessingTaskPtr)> action,
                               bool blocksInteraction = false, bool showWorkflowProgress = true);
    // The result message of "back up current data" from what the upload did, followed by the
    // folder the local backup went to.
    static QString backupResultMessage(bool hasEmail, const QString& uploadMessage, bool uploaded,
                                       bool uploadFailed, const QString& savedPath);

Q_SIGNALS:
    void stateChanged();

private:
    static void startDetached(QCoro::Task<> task);
    std::shared_ptr<DataBackupService> service();
    bool userStillCurrent() const;
    QCoro::Task<> refreshLocalBackups(bool showError);
    QCoro::Task<> markDamagedBackups();
    static QString damageKey(const LocalBackupFile& file);
    QCoro::Task<> refreshCloudHistory(bool showError);
    QCoro::Task<> confirmedOperation(
        QString title, QString text, QStringList args, QString button, QString message,
        std::function<QCoro::Task<QString>(AppProcessingTaskPtr)> action, bool blocksInteraction,
        bool showWorkflowProgress);
    QCoro::Task<QString> backupCurrentDataAction(AppProcessingTaskPtr task);
    void updateProgress(const AppProcessingTaskPtr& task, std::optional<double> progress,
                        const QString& message);
    SyncProgressCallback scaledProgress(AppProcessingTaskPtr task);
    SyncProgressCallback messageOnlyProgress(AppProcessingTaskPtr task);
    void showMessage(const QString& text, bool error);
    std::optional<QString> email() const;

    QPointer<QQuickItem> m_view;
    QPointer<AppRouter> m_router;
    std::optional<LoginUser> m_user;
    std::function<std::optional<LoginUser>()> m_currentUser;
    std::function<QCoro::Task<>()> m_prepareImmediateUpload;
    std::function<QCoro::Task<>()> m_uploadReplacedData;
    ServiceFactory m_serviceFactory;
    Confirm m_confirm;
    QPointer<AppProcessingController> m_processing;
    TimerFactory m_timers;
    std::shared_ptr<DataBackupService> m_service;

    std::optional<LoginUser> m_loadedUser;
    std::vector<PracticeDataFile> m_cloudFiles;
    std::vector<LocalBackupFile> m_localFiles;
    // Whether a restore would refuse each listed backup, by path, size and time; checked after
    // the list shows.
    QHash<QString, bool> m_damageOf;
    GenerationCounter m_damageCheck;
    int m_mobileTab = 0;
    bool m_loadingUser = true;
    bool m_loadingCloud = false;
    bool m_loadingLocal = false;
    bool m_operationRunning = false;
    bool m_initialized = false;
    AppProcessingTaskPtr m_activeTask;
    int m_operationGeneration = 0;
    // The last service call; it outlives a cancelled operation, and the next one waits for it.
    SharedTask<bool> m_lastCall;
    QString m_cloudError;
    QString m_localError;
};

}  // namespace corvanta
