/*
 * Tracks start-up as a series of stages and mirrors the current one into a processing task, a
 * ticker and the changed() signal. begin() clears the last run through close() and opens a task
 * unless it only tracks; later reports pass through applyStage, which times the stage, and
 * updateTask, which passes the text on. m_active says that a run is on, while isActive() also
 * wants its task open and shown. The process-wide tracker sits in a static shared pointer that
 * install() replaces.
 */
#include "services/auth/app_startup_progress.h"

#include "app_processing_controller.h"
#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/time_of_day.h"

#include <QHash>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace corvanta {

namespace {

std::shared_ptr<AppStartupProgress>& installed() {
    static std::shared_ptr<AppStartupProgress> progress =
        std::make_shared<StartupProgressTracker>();
    return progress;
}

QString typeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the buffer with malloc, so it is released with free. On failure the
    // raw type name is used, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    return name;
}

// "<type>: <text>", the text cleaned for the learner.
QString describe(const std::exception_ptr& error) {
    if (!error) {
        return QStringLiteral("null: null");
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        // typeid on the caught reference gives the thrown type, so a std::runtime_error is
        // reported under that name and not as std::exception.
        return typeName(typeid(failure)) + QStringLiteral(": ") +
               UserFacingErrorMessage::sanitize(QString::fromUtf8(failure.what()));
    } catch (...) {
        return QStringLiteral("unknown: ") + UserFacingErrorMessage::from(error);
    }
}

QString masked(QString text, const QStringList& secrets) {
    for (const QString& secret : secrets) {
        // Replacing an empty string would put stars around every character of the text.
        if (!secret.isEmpty()) {
            text.replace(secret, QStringLiteral("***"));
        }
    }
    return text;
}

// Limits progress to 0..1: 1.4 becomes 1.0 and -0.2 becomes 0.0. NaN and infinities count as no
// progress and are sorted out before the clamp.
std::optional<double> normalizedProgress(std::optional<double> progress) {
    if (!progress || !std::isfinite(*progress)) {
        return std::nullopt;
    }
    return std::clamp(*progress, 0.0, 1.0);
}

// Zero without a start; negative if the clock has gone back behind the start.
std::chrono::microseconds since(const std::optional<QDateTime>& start, const QDateTime& now) {
    if (!start) {
        return std::chrono::microseconds::zero();
    }
    return std::chrono::milliseconds(start->msecsTo(now));
}

}  // namespace

void AppStartupProgress::updateSessionLoading(const std::optional<LoginUser>& user) {
    updateKey(user && user->isGuest ? QStringLiteral("startup.loading.guestAccount")
                                            : QStringLiteral("startup.loading.session"));
}

AppStartupProgress& AppStartupProgress::instance() {
    return *installed();
}

void AppStartupProgress::install(std::shared_ptr<AppStartupProgress> progress) {
    // Null brings back a fresh default tracker, so instance() always has an object to return.
    // References taken earlier do not keep the replaced tracker alive.
    installed() = progress ? std::move(progress) : std::make_shared<StartupProgressTracker>();
}

StartupProgressTracker::StartupProgressTracker() : StartupProgressTracker(Options{}) {}

StartupProgressTracker::StartupProgressTracker(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // Missing dependencies are filled in here, so the other methods call them without a null test.
    if (!m_options.clock) {
        m_options.clock = [] { return clockNow(); };
    }
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
    if (!m_options.translate) {
        m_options.translate = [](const QString& key) { return UiI18n::tr(key); };
    }
}

StartupProgressTracker::~StartupProgressTracker() = default;

StartupProgressTracker* StartupProgressTracker::shared() {
    return dynamic_cast<StartupProgressTracker*>(installed().get());
}

QString StartupProgressTracker::fallbackText(const QString& key) {
    static const QHash<QString, QString> texts = {
        {QStringLiteral("loading.page.data"), QStringLiteral("加载中…")},
        {QStringLiteral("startup.loading.languagePackage"), QStringLiteral("正在加载语言配置…")},
        {QStringLiteral("startup.loading.interfaceText"), QStringLiteral("正在加载界面文案…")},
        {QStringLiteral("startup.loading.localData"), QStringLiteral("正在检查本地数据…")},
        {QStringLiteral("startup.loading.agreement"), QStringLiteral("正在读取协议状态…")},
        {QStringLiteral("startup.loading.deviceSession"),
         QStringLiteral("正在验证设备登录状态…")},
        {QStringLiteral("startup.loading.session"), QStringLiteral("正在恢复登录状态…")},
        {QStringLiteral("startup.loading.guestAccount"), QStringLiteral("正在恢复游客账号…")},
        {QStringLiteral("startup.loading.localAccount"), QStringLiteral("正在读取本机登录信息…")},
        {QStringLiteral("startup.loading.deviceLocation"), QStringLiteral("正在查询设备地区…")},
        {QStringLiteral("startup.loading.login"), QStringLiteral("正在验证登录信息…")},
        {QStringLiteral("startup.loading.account"), QStringLiteral("正在刷新账户资料…")},
        {QStringLiteral("startup.loading.saveSession"), QStringLiteral("正在保存登录信息…")},
        {QStringLiteral("startup.loading.deviceRegistration"),
         QStringLiteral("正在登记本机设备…")},
        {QStringLiteral("startup.loading.syncCheck"), QStringLiteral("正在检查练习数据…")},
        {QStringLiteral("startup.loading.cloudData"), QStringLiteral("正在同步练习数据…")},
        {QStringLiteral("startup.loading.startupError"),
         QStringLiteral("启动初始化失败，等待重新登录…")},
        {QStringLiteral("startup.loading.complete"), QStringLiteral("正在完成启动…")},
    };
    return texts.value(key, key);
}

QString StartupProgressTracker::resolveText(const QString& key) const {
    const QString text = m_options.translate(key);
    // Getting the key back means the catalogue has no text for it.
    return text == key ? fallbackText(key) : text;
}

QDateTime StartupProgressTracker::now() const {
    return m_options.clock();
}

AppProcessingController* StartupProgressTracker::processing() {
    if (!m_options.processing) {
        m_options.processing = AppProcessingController::instance();
    }
    return m_options.processing;
}

// A run without a task, as in track-only mode, counts as open.
bool StartupProgressTracker::taskOpen() const {
    // A hidden task has been superseded by a newer one; it counts again once it is back.
    return !m_task || (!m_task->isClosed() && !m_task->isCancelled() && m_task->isShown());
}

bool StartupProgressTracker::isActive() const {
    return m_active && taskOpen();
}

void StartupProgressTracker::begin(const QString& key, bool trackOnly) {
    // Clears the previous run, its ticker and its task. It also emits changed(), so listeners see
    // an inactive tracker before the new run is announced.
    close();
    m_active = true;
    m_trackOnly = trackOnly;
    m_failed = false;
    m_startedAt = now();
    // Both clocks share one reading, so total and stage time agree during the first stage.
    m_stageStartedAt = m_startedAt;
    m_stageKey = key;
    m_message = resolveText(key);
    m_diagnostic.clear();
    m_progress.reset();
    if (!trackOnly) {
        AppProcessingOptions options;
        options.dismissible = false;
        options.blocksInteraction = true;
        options.showInStartupLoadingPage = true;
        m_task = processing()->show(m_message, options);
    }
    m_ticker = m_options.timers();
    m_ticker->start(kTickMs, true, [this] { tick(); });
    Q_EMIT changed();
}

// Emits changed() so that listeners can read the elapsed times again. The ticker stops itself once
// the task is closed, cancelled or hidden, unless start-up has failed.
void StartupProgressTracker::tick() {
    // A failed start-up keeps its clock running, so its banner still appears after 30 s.
    if (isActive() || (m_active && m_failed)) {
        Q_EMIT changed();
    } else if (m_ticker) {
        m_ticker->stop();
    }
}

void StartupProgressTracker::updateKey(const QString& key) {
    if (!isActive()) {
        return;
    }
    const QString text = resolveText(key);
    applyStage(text, key);
    if (m_task) {
        // A stage named by key has no measured progress, so any earlier value is cleared.
        updateTask(text, std::nullopt);
    }
}

void StartupProgressTracker::updateMessage(const QString& message,
                                           std::optional<double> progress) {
    if (!m_active || !taskOpen()) {
        return;
    }
    // Free text goes with an empty key. Moving from a keyed stage to a message therefore starts a
    // new stage even if the wording is the same.
    applyStage(message, QString());
    if (m_task) {
        updateTask(message, progress);
    }
}

void StartupProgressTracker::showStartupError() {
    // Tests m_active and not isActive(), which would be false while a newer task hides this one.
    if (!m_active) {
        return;
    }
    m_failed = true;
    const QString text = resolveText(kStartupErrorKey);
    applyStage(text, kStartupErrorKey);
    if (m_task && !m_task->isClosed() && !m_task->isCancelled()) {
        updateTask(text, std::nullopt);
    }
    // The ticker may have stopped itself while the task was hidden, and the failed run needs it
    // again.
    if (m_ticker && !m_ticker->isActive()) {
        m_ticker->start(kTickMs, true, [this] { tick(); });
    }
}

void StartupProgressTracker::applyStage(const QString& text, const QString& key) {
    // A repeated report must not restart the stage clock. If a stage begins at second 0 and is
    // reported again at second 5, currentStageElapsed() at second 7 is still 7 s.
    if (text == m_message && key == m_stageKey) {
        return;
    }
    m_stageStartedAt = now();
    m_message = text;
    m_stageKey = key;
    Q_EMIT changed();
}

// Needs a task: callers test m_task first. clearProgress is set exactly when there is no usable
// value.
void StartupProgressTracker::updateTask(const QString& text, std::optional<double> progress) {
    m_progress = normalizedProgress(progress);
    AppProcessingUpdate change;
    change.message = text;
    change.progress = m_progress;
    change.clearProgress = !m_progress.has_value();
    m_task->update(change);
}

void StartupProgressTracker::recordError(const std::exception_ptr& error, const QString& stack,
                                         const QString& stage) noexcept {
    // The run's own flag, not the task: a newer processing task must not swallow the report.
    if (!m_active) {
        return;
    }
    try {
        // The secrets are asked for now and not when the run begins, so a credential obtained
        // during start-up is masked too.
        m_diagnostic = diagnosticText(error, stack, stage, m_secrets ? m_secrets() : QStringList());
        Q_EMIT changed();
    } catch (...) {
    }
}

void StartupProgressTracker::close() {
    if (m_ticker) {
        m_ticker->stop();
        m_ticker.reset();
    }
    // The task leaves the member and the state is reset before task->close(), so code called from
    // there already finds the tracker inactive.
    const std::shared_ptr<AppProcessingTask> task = std::exchange(m_task, nullptr);
    m_active = false;
    m_trackOnly = false;
    m_failed = false;
    m_progress.reset();
    m_startedAt.reset();
    m_stageStartedAt.reset();
    m_stageKey.clear();
    m_message.clear();
    m_diagnostic.clear();
    if (task) {
        task->close();
    }
    Q_EMIT changed();
}

QCoro::Task<> StartupProgressTracker::waitUntilVisible() {
    // The local pointer keeps the task alive during the wait, even if close() drops the member
    // meanwhile.
    if (const std::shared_ptr<AppProcessingTask> task = m_task; task && !task->isClosed()) {
        co_await task->whenShown();
    }
}

std::chrono::microseconds StartupProgressTracker::totalElapsed() const {
    return since(m_startedAt, now());
}

std::chrono::microseconds StartupProgressTracker::currentStageElapsed() const {
    return since(m_stageStartedAt, now());
}

bool StartupProgressTracker::shouldShowDiagnostics() const {
    // With a limit of 30 s, 29.999 s gives false and 30 s gives true. Without a run the answer is
    // false.
    return m_active && totalElapsed() >= kDiagnosticsAfter;
}

void StartupProgressTracker::setSecretSource(std::function<QStringList()> source) {
    m_secrets = std::move(source);
}

QString StartupProgressTracker::diagnosticText(const std::exception_ptr& error,
                                               const QString& stack, const QString& stage,
                                               const QStringList& secrets) {
    QStringList lines;
    if (const QString trimmed = jsTrim(stage); !trimmed.isEmpty()) {
        lines << QStringLiteral("阶段: ") + trimmed;
    }
    lines << QStringLiteral("异常: ") + masked(describe(error), secrets);
    lines << QStringLiteral("堆栈:\n") + masked(stack, secrets);
    QString text = lines.join(QLatin1Char('\n'));
    // Cut after masking: a cut through the middle of a secret would leave a piece that no longer
    // matches. The closing note comes on top of the limit.
    if (text.size() > kDiagnosticLimit) {
        text = text.left(kDiagnosticLimit) + QStringLiteral("\n…详情已截断");
    }
    return text;
}

}  // namespace corvanta
