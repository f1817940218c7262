/*
 * Holds the state behind the backup page: the cloud and local backup lists, their damage marks,
 * and the one operation that may run at a time. setRouter brings in the learner and starts the
 * first load, which fills both lists; the row methods turn them into maps for the view. The user's
 * actions go through runOperation, those that overwrite or delete data by way of
 * confirmedOperation first, and then refresh the lists. Nearly everything is a coroutine that can
 * outlive the page, so a QPointer is tested after a wait before members are touched again.
 * Generation counters keep superseded work from overwriting newer state.
 */
#include "pages/data_backup/data_backup_page_state.h"

#include <QDir>
#include <QFileInfo>

#include "l10n/uii18n.h"
#include "pages/data_backup/data_backup_formatters.h"
#include "services/auth/auth_session_controller.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/practice_data_sync_messages.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/with_timeout.h"
#include "tessera_enums.h"
#include "widgets/app_dialogs.h"
#include "widgets/app_info_message.h"
#include "widgets/practice_data_cloud_import_dialog/practice_data_cloud_import_dialog.h"
#include "services/utils/time_of_day.h"

namespace corvanta {

namespace {

constexpr std::chrono::seconds kMessageDuration{3};

QString text(const char* key, const QList<UiI18nArg>& args = {}) {
    return UiI18n::tr(QString::fromLatin1(key), args);
}

// One coloured label of a row; the severity goes in as an int so that the map holds plain values.
QVariantMap tag(const QString& text, tessera::PSeverity::Value severity) {
    return {{QStringLiteral("text"), text}, {QStringLiteral("severity"), int(severity)}};
}

// Rethrows the stored exception to find its type: an AppException brings its own user message,
// anything else is worded by UserFacingErrorMessage. The pointer must not be null, so it is called
// from catch blocks with the current exception.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppException& known) {
        return known.userMessage();
    } catch (...) {
        return UserFacingErrorMessage::from(error);
    }
}

}  // namespace

DataBackupPageState::DataBackupPageState(QObject* parent) : QObject(parent) {}

DataBackupPageState::~DataBackupPageState() {
    if (m_processing || AppProcessingController::instance()) {
        (m_processing ? m_processing.data() : AppProcessingController::instance())
            ->cancelOwner(this);
    }
    // A call still running keeps the service; it is disposed when its last holder lets go.
}

void DataBackupPageState::startDetached(QCoro::Task<> task) {
    corvanta::startDetached(std::move(task));
}

// Creates the service on first use, from the factory if one is set. The options copy the upload
// hooks as they stand at that moment, so the hooks have to be in place before the first call;
// setRouter sets them before it calls load().
std::shared_ptr<DataBackupService> DataBackupPageState::service() {
    if (!m_service) {
        if (m_serviceFactory) {
            m_service = m_serviceFactory();
        } else {
            DataBackupService::Options options;
            options.prepareImmediateUpload = m_prepareImmediateUpload;
            options.uploadReplacedData = m_uploadReplacedData;
            m_service = std::make_shared<DataBackupService>(std::move(options));
        }
    }
    return m_service;
}

// A null router or the one already set is ignored, which also keeps the signals below from being
// connected twice.
void DataBackupPageState::setRouter(AppRouter* router) {
    if (m_router == router || !router) {
        return;
    }
    m_router = router;
    // The hooks below capture this guarded pointer rather than a raw one, as they may be called
    // after the session controller is gone; they then do nothing, or report no learner.
    QPointer<AuthSessionController> auth = router->authSession();
    setUser(auth ? auth->currentUser() : std::nullopt);
    setCurrentUser(
        [auth]() -> std::optional<LoginUser> { return auth ? auth->currentUser() : std::nullopt; });
    if (auth) {
        setPrepareImmediateUpload([auth]() -> QCoro::Task<> {
            if (auth) {
                co_await auth->prepareImmediatePracticeDataUpload();
            }
        });
        setUploadReplacedData([auth]() -> QCoro::Task<> {
            if (auth) {
                co_await auth->uploadReplacedPracticeData();
            }
        });
    }
    // A change of location ends the operation shown on this page; a call already running goes on
    // in the background.
    connect(router, &AppRouter::locationChanged, this, [this] { cancelPageOperation(); });
    connect(router, &AppRouter::popped, this, [this](const QString&, const QVariant&) {
        // Shown again: the session's learner now, and fresh lists.
        AuthSessionController* session = m_router ? m_router->authSession() : nullptr;
        setUser(session ? session->currentUser() : std::nullopt);
        reloadIfIdle();
    });
    Q_EMIT stateChanged();
    load();
}

void DataBackupPageState::setMobileTab(int tab) {
    // Anything other than 1 becomes tab 0, so 5 or -1 selects the first tab.
    tab = tab == 1 ? 1 : 0;
    if (m_mobileTab != tab) {
        m_mobileTab = tab;
        Q_EMIT stateChanged();
    }
}

// An address of blanks alone counts as none, while a real one is returned untrimmed. The other
// methods take an empty result to mean that there is no cloud to talk to.
std::optional<QString> DataBackupPageState::email() const {
    if (!m_user || jsTrim(m_user->email).isEmpty()) {
        return std::nullopt;
    }
    return m_user->email;
}

// Tells whether the learner this page was loaded for is still the one signed in. Without a
// provider the answer is yes. Signed out on both sides also matches, and two learners are the same
// when their normalised emails are equal, whatever else differs.
bool DataBackupPageState::userStillCurrent() const {
    if (!m_currentUser) {
        return true;
    }
    const std::optional<LoginUser> current = m_currentUser();
    const auto key = [](const std::optional<LoginUser>& user) {
        return user ? PracticeDataAccountScope::normalizeEmail(user->email) : std::nullopt;
    };
    return current.has_value() == m_user.has_value() && key(current) == key(m_user);
}

void DataBackupPageState::showMessage(const QString& text, bool error) {
    AppInfoMessage::show(text, error ? AppInfoMessageType::error : AppInfoMessageType::success,
                         std::chrono::milliseconds(kMessageDuration));
}

QVariantList DataBackupPageState::cloudRows() const {
    QVariantList rows;
    for (std::size_t i = 0; i < m_cloudFiles.size(); ++i) {
        const PracticeDataFile& file = m_cloudFiles[i];
        QVariantList tags;
        if (file.isBrimwellData()) {
            tags.append(tag(text("common.dutch.data"), tessera::PSeverity::Warning));
        }
        // refreshCloudHistory keeps the list sorted by timestamp, so the tag depends on position
        // alone.
        if (i == 0) {
            tags.append(tag(text("common.up.date"), tessera::PSeverity::Info));
        }
        // The compact layout gets the size as one more tag, after the same tags that the wide
        // layout shows beside its size text.
        QVariantList compact = tags;
        compact.append(
            tag(dataBackupFeatureFormatCompactFileSize(file.size), tessera::PSeverity::Info));
        rows.append(QVariantMap{
            {QStringLiteral("title"), dataBackupFeatureFormatFileTime(file.timestamp())},
            {QStringLiteral("sizeText"), dataBackupFeatureFormatFileSize(file.size)},
            {QStringLiteral("tags"), tags},
            {QStringLiteral("compactTags"), compact},
        });
    }
    return rows;
}

QVariantList DataBackupPageState::localRows() const {
    QVariantList rows;
    for (const LocalBackupFile& file : m_localFiles) {
        // A file not yet checked has no entry, and value() then gives false, so a row stays
        // unmarked until markDamagedBackups has a result. The current data is never marked.
        const bool damaged = !file.isCurrent && m_damageOf.value(damageKey(file));
        QVariantList tags;
        if (damaged) {
            tags.append(tag(text("backup.file.damagedTag"), tessera::PSeverity::Danger));
        }
        QVariantList compact = tags;
        compact.append(
            tag(dataBackupFeatureFormatCompactFileSize(file.sizeBytes), tessera::PSeverity::Info));
        rows.append(QVariantMap{
            {QStringLiteral("title"), dataBackupFeatureFormatDateTime(file.modifiedAt)},
            {QStringLiteral("name"), file.name},
            {QStringLiteral("sizeText"), dataBackupFeatureFormatFileSize(file.sizeBytes)},
            {QStringLiteral("tags"), tags},
            {QStringLiteral("compactTags"), compact},
            {QStringLiteral("isCurrent"), file.isCurrent},
            {QStringLiteral("damaged"), damaged},
        });
    }
    return rows;
}

// One width for all rows: 216 as soon as a single stored backup is listed, 100 when the list is
// empty or holds just the current data.
int DataBackupPageState::localActionWidth() const {
    const bool anyStored = std::any_of(m_localFiles.begin(), m_localFiles.end(),
                                       [](const LocalBackupFile& f) { return !f.isCurrent; });
    return anyStored ? 216 : 100;
}

void DataBackupPageState::load() {
    startDetached(loadUser());
}

void DataBackupPageState::reloadIfIdle() {
    // Until the first load has finished, loadUser is still filling the lists itself and a second
    // run would overlap it.
    if (m_initialized && !anyLoading()) {
        load();
    }
}

// Loads both lists for m_user. Without a learner it empties everything and ends as initialised;
// with one, the local list loads alongside the cloud history and both are awaited before the page
// counts as initialised.
QCoro::Task<> DataBackupPageState::loadUser() {
    QPointer self(this);
    if (!m_user) {
        m_loadedUser.reset();
        m_cloudFiles.clear();
        m_localFiles.clear();
        m_loadingUser = m_loadingCloud = m_loadingLocal = false;
        m_cloudError.clear();
        m_localError.clear();
        m_initialized = true;
        Q_EMIT stateChanged();
        co_return;
    }
    if (!userStillCurrent()) {
        // Another learner signed in meanwhile: this page's learner must not be bound again.
        m_loadingUser = false;
        m_initialized = true;
        Q_EMIT stateChanged();
        showMessage(text("current.login.account.changedOldCancelled"), true);
        co_return;
    }
    // Binding comes before any list is read, and only after the check above, so that storage is
    // not switched back to a learner who has left.
    PracticeDataStorage::bindAccount(email());
    m_loadingUser = true;
    Q_EMIT stateChanged();
    // The task starts now and is awaited further down, so a slow cloud request does not hold up
    // the local list. The page is passed as a parameter, not captured: parameters live in the
    // coroutine's frame, whereas captures would die with the temporary lambda.
    const SharedTask<bool> local =
        SharedTask<bool>::start([](QPointer<DataBackupPageState> page) -> QCoro::Task<bool> {
            if (page) {
                co_await page->refreshLocalBackups(true);
            }
            co_return true;
        }(self));
    // refreshCloudHistory reads m_loadedUser and returns at once while it is empty, so this must
    // be set before that call.
    m_loadedUser = m_user;
    m_loadingUser = false;
    Q_EMIT stateChanged();
    if (email()) {
        co_await refreshCloudHistory(true);
        if (!self) {
            co_return;
        }
    }
    co_await local.result();
    if (!self) {
        co_return;
    }
    m_initialized = true;
    Q_EMIT stateChanged();
    // Reads the local list once more after the cloud history is in; this pass is not awaited and
    // shows no message if it fails.
    startDetached(refreshLocalBackups(false));
}

// Reloads the local list and then starts the damage check. On failure the old rows stay and
// m_localError is set; showError adds a message on top of that.
QCoro::Task<> DataBackupPageState::refreshLocalBackups(bool showError) {
    QPointer self(this);
    // A call made while another load runs returns immediately, so its caller may go on before the
    // list is fresh.
    if (m_loadingLocal) {
        co_return;
    }
    m_loadingLocal = true;
    m_localError.clear();
    Q_EMIT stateChanged();
    try {
        std::vector<LocalBackupFile> files = co_await service()->loadLocalBackups();
        if (!self) {
            co_return;
        }
        m_localFiles = std::move(files);
        // Started after the new list is stored, since the check picks its files from m_localFiles.
        startDetached(markDamagedBackups());
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_localError = text("common.fetch.book.dataFailed", {errorText(std::current_exception())});
        if (showError) {
            showMessage(m_localError, true);
        }
    }
    m_loadingLocal = false;
    Q_EMIT stateChanged();
}

// Identifies one state of a file by path, size and modification time, for example
// "/b/a.zip|2048|1700000000000". A file rewritten under the same path gets a new key and is
// therefore checked again.
QString DataBackupPageState::damageKey(const LocalBackupFile& file) {
    return file.path + QLatin1Char('|') + QString::number(file.sizeBytes) + QLatin1Char('|') +
           QString::number(file.modifiedAt.toMSecsSinceEpoch());
}

QCoro::Task<> DataBackupPageState::markDamagedBackups() {
    QPointer self(this);
    // Each run makes the earlier ones outdated; a slower earlier check then finds its generation
    // no longer current and drops its results.
    const GenerationCounter::Value generation = m_damageCheck.advance();
    // A file already checked, unchanged since, is not read again: the list reloads after every
    // operation.
    std::vector<LocalBackupFile> files;
    for (const LocalBackupFile& file : m_localFiles) {
        if (!file.isCurrent && !m_damageOf.contains(damageKey(file))) {
            files.push_back(file);
        }
    }
    std::vector<bool> damaged;
    if (!files.empty()) {
        try {
            QCoro::Task<std::vector<bool>> checking = service()->findDamagedBackups(files);
            damaged = co_await std::move(checking);
        } catch (...) {
            // Unmarked rows still restore through the full check.
            co_return;
        }
    }
    if (!self || !m_damageCheck.isCurrent(generation)) {
        co_return;
    }
    // Builds the map anew from the files now listed instead of adding to the old one, so entries
    // of deleted or changed files disappear.
    QHash<QString, bool> checked;
    for (const LocalBackupFile& file : m_localFiles) {
        const QString key = damageKey(file);
        if (const auto known = m_damageOf.constFind(key); known != m_damageOf.constEnd()) {
            checked.insert(key, *known);
        }
    }
    // Bounded by both sizes: with three files and two results, the third stays unchecked and is
    // tried again on the next run.
    for (std::size_t i = 0; i < files.size() && i < damaged.size(); ++i) {
        checked.insert(damageKey(files[i]), damaged[i]);
    }
    // Without a difference no signal is sent, which spares the view a rebuild after a check that
    // found nothing new.
    if (checked != m_damageOf) {
        m_damageOf = std::move(checked);
        Q_EMIT stateChanged();
    }
}

// Reloads the cloud list for the learner in m_loadedUser. Without an email, or while a load is
// running, it does nothing; a failure or a timeout keeps the old rows and fills m_cloudError.
QCoro::Task<> DataBackupPageState::refreshCloudHistory(bool showError) {
    QPointer self(this);
    if (!m_loadedUser || jsTrim(m_loadedUser->email).isEmpty() || m_loadingCloud) {
        co_return;
    }
    m_loadingCloud = true;
    m_cloudError.clear();
    Q_EMIT stateChanged();
    try {
        std::vector<PracticeDataFile> files = co_await withTimeout(
            service()->loadCloudHistory(*m_loadedUser),
            std::chrono::duration_cast<std::chrono::milliseconds>(kCloudLoadTimeout),
            m_timers ? m_timers : qtTimerFactory());
        if (!self) {
            co_return;
        }
        files = sortCloudBackupFilesByTimestamp(std::move(files));
        // The cut follows the sort, so which files are dropped depends on their timestamps and not
        // on the order in which they arrived.
        if (files.size() > std::size_t(kMaxCloudFiles)) {
            files.resize(kMaxCloudFiles);
        }
        m_cloudFiles = std::move(files);
    } catch (...) {
        if (!self) {
            co_return;
        }
        m_cloudError = text("common.fetch.book.dataFailed", {errorText(std::current_exception())});
        if (showError) {
            showMessage(m_cloudError, true);
        }
    }
    m_loadingCloud = false;
    Q_EMIT stateChanged();
}

// Passes a step on to the processing task. A missing or cancelled task is skipped, so late
// callbacks of a cancelled operation change nothing on screen.
void DataBackupPageState::updateProgress(const AppProcessingTaskPtr& task,
                                         std::optional<double> progress, const QString& message) {
    if (!task || task->isCancelled()) {
        return;
    }
    const std::optional<double> normalized =
        PracticeDataProgressBridge::normalizeProgress(progress, message);
    AppProcessingUpdate update;
    update.message = message;
    if (normalized) {
        update.progress = normalized;
    } else {
        // An update without a value is not enough to remove the old one; the flag says outright
        // that the progress is now unknown.
        update.clearProgress = true;
    }
    task->update(update);
}

// Shrinks the service's progress to the first nine tenths: 0.5 becomes 0.45 and 1.0 becomes 0.9.
// The rest is left for the list refresh at 0.94 and the final 1.0 set by runOperation, so the bar
// does not move backwards.
SyncProgressCallback DataBackupPageState::scaledProgress(AppProcessingTaskPtr task) {
    return [this, self = QPointer(this), task](std::optional<double> p, QString message) {
        if (self) {
            updateProgress(task, p ? std::optional(*p * 0.9) : std::nullopt, message);
        }
    };
}

// Drops the number and keeps the message, for work whose progress is shown without a value.
SyncProgressCallback DataBackupPageState::messageOnlyProgress(AppProcessingTaskPtr task) {
    return [this, self = QPointer(this), task](std::optional<double>, QString message) {
        if (self) {
            updateProgress(task, std::nullopt, message);
        }
    };
}

// Runs an action under a processing task. The string the action returns becomes the success
// message, and an exception becomes an error message. A request made while another operation runs
// is dropped, not queued.
QCoro::Task<> DataBackupPageState::runOperation(
    QString message, std::function<QCoro::Task<QString>(AppProcessingTaskPtr)> action,
    bool blocksInteraction, bool showWorkflowProgress) {
    QPointer self(this);
    if (m_operationRunning) {
        co_return;
    }
    // Tells this run from later ones. If it gets 4, a cancel makes the counter 5 and the next
    // operation takes 6; when the first one finally ends, 4 no longer matches and the running flag
    // of the new operation is left alone.
    const int generation = ++m_operationGeneration;
    m_operationRunning = true;
    Q_EMIT stateChanged();

    AppProcessingController* processing =
        m_processing ? m_processing.data() : AppProcessingController::instance();
    AppProcessingOptions options;
    // cancelOwner(this) finds the task by this owner, both on a route change and in the
    // destructor.
    options.owner = this;
    options.blocksInteraction = blocksInteraction;
    if (showWorkflowProgress) {
        options.progress = 0.0;
    }
    const AppProcessingTaskPtr task = processing->show(message, options);
    m_activeTask = task;
    try {
        co_await task->whenShown();
        // A cancelled operation's call may still run; this one starts after it.
        if (m_lastCall.isValid() && !m_lastCall.isDone()) {
            // Waits on a copy, because m_lastCall is replaced below. Waiting keeps two service
            // calls, such as a restore and a delete, from working on the data at the same time.
            const SharedTask<bool> previous = m_lastCall;
            try {
                co_await previous.result();
            } catch (...) {
                // Its failure was its own operation's.
            }
        }
        if (!self) {
            co_return;
        }
        // Shared with the call, which can still write its result after this coroutine has ended.
        auto result = std::make_shared<QString>();
        // The action moves into the coroutine's frame as a parameter. Its captures have to stay
        // alive for as long as its own coroutine runs, even when the page is gone.
        m_lastCall = SharedTask<bool>::start(
            [](std::function<QCoro::Task<QString>(AppProcessingTaskPtr)> run,
               AppProcessingTaskPtr task, std::shared_ptr<QString> out) -> QCoro::Task<bool> {
                *out = co_await run(std::move(task));
                co_return true;
            }(std::move(action), task, result));
        const SharedTask<bool> call = m_lastCall;
        co_await call.result();
        if (!self) {
            co_return;
        }
        // After a cancel the page has already moved on, so neither the result nor an error is
        // reported.
        if (!task->isCancelled()) {
            AppProcessingUpdate update;
            update.message = *result;
            if (showWorkflowProgress) {
                update.progress = 1.0;
            } else {
                update.clearProgress = true;
            }
            task->update(update);
            showMessage(*result, false);
        }
    } catch (...) {
        if (!self) {
            co_return;
        }
        if (!task->isCancelled()) {
            showMessage(errorText(std::current_exception()), true);
        }
    }
    task->close();
    // After a cancel this may already be the task of a newer operation, which must not be cleared.
    if (m_activeTask == task) {
        m_activeTask.reset();
    }
    if (generation == m_operationGeneration) {
        m_operationRunning = false;
        Q_EMIT stateChanged();
    }
}

// Frees the page at once but does not stop the service call: m_lastCall keeps it, and the next
// runOperation waits for it to end.
void DataBackupPageState::cancelPageOperation() {
    if (!m_operationRunning && !m_activeTask) {
        return;
    }
    ++m_operationGeneration;
    AppProcessingController* processing =
        m_processing ? m_processing.data() : AppProcessingController::instance();
    processing->cancelOwner(this);
    m_activeTask.reset();
    m_operationRunning = false;
    Q_EMIT stateChanged();
}

// Asks first and runs the operation only on a yes. The callers pass text keys for the title, text
// and button, but a translated message. m_confirm, when set, takes the place of the dialog.
QCoro::Task<> DataBackupPageState::confirmedOperation(
    QString title, QString text, QStringList args, QString button, QString message,
    std::function<QCoro::Task<QString>(AppProcessingTaskPtr)> action, bool blocksInteraction,
    bool showWorkflowProgress) {
    QPointer self(this);
    bool confirmed = false;
    if (m_confirm) {
        confirmed = co_await m_confirm(title, text, args, button);
    } else {
        confirmed = co_await showAppConfirm(m_view, AppDialogText(title), AppDialogText(text, args),
                                            button);
    }
    // The page may have been closed while the question was open. Whether another operation is
    // running is checked only now, by runOperation.
    if (!self || !confirmed) {
        co_return;
    }
    co_await runOperation(std::move(message), std::move(action), blocksInteraction,
                          showWorkflowProgress);
}

QString DataBackupPageState::backupResultMessage(bool hasEmail, const QString& uploadMessage,
                                                 bool uploaded, bool uploadFailed,
                                                 const QString& savedPath) {
    const auto result = [&]() -> QString {
        if (!hasEmail) {
            return text("local.backup.generated.notLoggedSynced");
        }
        // The caught failure decides; a failure told only in the upload's text counts as well.
        if (uploadFailed || uploadMessage.contains(text("common.failure"))) {
            return text("local.backup.generated.withUploadMessage", {uploadMessage});
        }
        // The order matters: failure is ruled out before this point, and what remains below is an
        // upload that neither failed nor sent anything.
        if (uploaded) {
            return text("data.automatically.saved.cloudSuccessfullyBackup");
        }
        return text("backup.successful.record.generatedAndSynced");
    }();
    if (savedPath.isEmpty()) {
        return result;
    }
    // Adds a second line with the folder alone: for "/data/backups/a.zip" it names
    // "/data/backups".
    return result + QLatin1Char('\n') +
           text("local.backup.savedIn", {QDir::toNativeSeparators(QFileInfo(savedPath).absolutePath())});
}

// Writes a local backup, uploads it if the learner has an email, refreshes the lists and returns
// the combined message.
QCoro::Task<QString> DataBackupPageState::backupCurrentDataAction(AppProcessingTaskPtr task) {
    QPointer self(this);
    if (m_prepareImmediateUpload) {
        co_await m_prepareImmediateUpload();
        if (!self) {
            co_return QString();
        }
    }
    // Checked after the wait above, during which another learner may have signed in; binding the
    // account below would otherwise store the data under the wrong one.
    if (!userStillCurrent()) {
        throw DataBackupException::fromKey(
            QStringLiteral("current.login.account.changedOldCancelled"));
    }
    PracticeDataStorage::bindAccount(email());
    // The local file and the upload share this one timestamp, so both belong to the same backup.
    const QString timestamp = QString::number(clockSecsSinceEpoch());
    updateProgress(task, std::nullopt, text("common.being.produced"));
    const std::shared_ptr<DataBackupService> backups = service();
    // One click, one backup: the day's daily file would be a second row with the same data and
    // time beside the manual one. Daily files stay the cloud download's.
    const QString savedPath =
        co_await backups->exportLocalBackup(email(), messageOnlyProgress(task), false, timestamp);
    if (!self) {
        co_return QString();
    }
    QString uploadMessage;
    bool uploaded = false;
    bool uploadFailed = false;
    if (email()) {
        try {
            const CloudDataUploadResult result = co_await backups->uploadCloudBackupResult(
                PracticeDataProgressBridge::createCallback(task, text("common.sync.data.toCloud")),
                timestamp, text("common.sync.data.toCloud"), text("common.sync.data.toCloud"),
                *m_user);
            uploadMessage = result.message;
            uploaded = result.uploaded;
        } catch (...) {
            // A failed upload does not fail the operation, because the local backup is already
            // written. The failure becomes part of the result message instead.
            uploadMessage = text("cloudSync.failed", {errorText(std::current_exception())});
            uploadFailed = true;
        }
        if (!self) {
            co_return QString();
        }
    }
    // Read before the refresh, since the page may be gone after it and email() needs the page.
    const bool signedIn = email().has_value();
    updateProgress(task, std::nullopt, text("common.refreshing.backup.list"));
    co_await refreshLocalBackups(false);
    if (self && email()) {
        co_await refreshCloudHistory(false);
    }
    co_return backupResultMessage(signedIn, uploadMessage, uploaded, uploadFailed, savedPath);
}

void DataBackupPageState::backupCurrentData() {
    startDetached(runOperation(
        text("common.backing.up.currentData"),
        [this](AppProcessingTaskPtr task) { return backupCurrentDataAction(std::move(task)); }));
}

void DataBackupPageState::exportLocal(int index) {
    if (index < 0 || std::size_t(index) >= m_localFiles.size()) {
        return;
    }
    // Copied, because the list can be reloaded and the index point elsewhere before the action
    // runs; restoring and deleting do the same.
    const LocalBackupFile file = m_localFiles[std::size_t(index)];
    startDetached(runOperation(
        text("common.exporting.and.downloadingBackup"),
        [this, backups = service(), file](AppProcessingTaskPtr task) -> QCoro::Task<QString> {
            const std::optional<QString> path =
                co_await backups->exportLocalBackupFile(file, messageOnlyProgress(task));
            // An empty path means that the export was cancelled, which is reported as a normal
            // result and not as an error.
            co_return path ? text("local.backup.exports.completed")
                           : text("local.exports.been.cancelled");
        },
        false, false));
}

void DataBackupPageState::restoreLocal(int index) {
    if (index < 0 || std::size_t(index) >= m_localFiles.size()) {
        return;
    }
    const LocalBackupFile file = m_localFiles[std::size_t(index)];
    // The action holds the service by shared pointer, so a restore under way can finish after the
    // page closes; only the refresh is skipped then.
    startDetached(confirmedOperation(
        QStringLiteral("common.use.backup.data"),
        QStringLiteral("common.overwrite.current.dataConfirmation"), {},
        QStringLiteral("common.use"), text("loading.page.data"),
        [this, self = QPointer(this), backups = service(),
         file](AppProcessingTaskPtr task) -> QCoro::Task<QString> {
            co_await backups->applyLocalBackup(email(), file, scaledProgress(task));
            if (self) {
                updateProgress(task, 0.94, text("common.refreshing.backup.list"));
                co_await refreshLocalBackups(false);
            }
            co_return text("current.data.exported.backupLoadedSuccessfully");
        },
        true, true));
}

void DataBackupPageState::deleteLocal(int index) {
    if (index < 0 || std::size_t(index) >= m_localFiles.size()) {
        return;
    }
    const LocalBackupFile file = m_localFiles[std::size_t(index)];
    startDetached(confirmedOperation(
        QStringLiteral("common.remove.local.backup"),
        QStringLiteral("common.delete.backup.confirmation"), {file.name},
        QStringLiteral("common.delete"), text("common.deleting.book.andPracticeData"),
        [this, self = QPointer(this), backups = service(),
         file](AppProcessingTaskPtr task) -> QCoro::Task<QString> {
            // Deleting reports no progress of its own, so fixed steps stand in: 0.2 before, 0.8
            // once the file is deleted, and 1.0 from runOperation.
            updateProgress(task, 0.2, text("common.deleting.book.andPracticeData"));
            co_await backups->deleteLocalBackup(file);
            if (self) {
                updateProgress(task, 0.8, text("common.refreshing.backup.list"));
                co_await refreshLocalBackups(false);
            }
            co_return text("local.backup.been.deletedValue", {file.name});
        },
        false, true));
}

void DataBackupPageState::importFile() {
    startDetached(runOperation(
        text("common.we.introducing.localData"),
        [this, self = QPointer(this),
         backups = service()](AppProcessingTaskPtr task) -> QCoro::Task<QString> {
            co_await backups->importLocalBackup(scaledProgress(task));
            if (self) {
                // Lies above the 0.9 at which scaledProgress ends.
                updateProgress(task, 0.94, text("common.refreshing.backup.list"));
                co_await refreshLocalBackups(false);
            }
            co_return text("local.backup.been.importedSavedDirectory");
        },
        true, true));
}

void DataBackupPageState::downloadCloud(int index) {
    if (index < 0 || std::size_t(index) >= m_cloudFiles.size() || !m_user) {
        return;
    }
    const PracticeDataFile file = m_cloudFiles[std::size_t(index)];
    // The learner is copied along with the file, so the download uses the account whose list was
    // clicked even if m_user changes while the question is open.
    const LoginUser user = *m_user;
    startDetached(confirmedOperation(
        QStringLiteral("common.use.cloud.backup"),
        QStringLiteral("common.overwrite.current.dataConfirmation"), {},
        QStringLiteral("common.use"), text("common.we.downloading.cloudBackup"),
        [this, self = QPointer(this), backups = service(), file,
         user](AppProcessingTaskPtr task) -> QCoro::Task<QString> {
            co_await backups->downloadCloudBackup(
                file,
                PracticeDataProgressBridge::createCallback(
                    task, text("common.we.downloading.cloudBackup")),
                user);
            if (self) {
                // No value here: the download's callback reports to the task unscaled, so a fixed
                // step could move the bar backwards.
                updateProgress(task, std::nullopt, text("common.refreshing.backup.list"));
                co_await refreshLocalBackups(false);
            }
            co_return text("common.downloads.cloud.backup");
        },
        false, true));
}

}  // namespace corvanta
