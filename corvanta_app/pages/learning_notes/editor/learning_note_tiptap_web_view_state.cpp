/*
 * Shows an HTML note editor in a web view and keeps it in step with values set from QML. Outward,
 * the setters queue a sync that sends the saving flag, the local badge and then the pending HTML
 * as scripts; each result finds its waiting coroutine by id. Inward, the page's calls reach the
 * bridge and are dispatched by name in handle(). Flags and content wait until the page is ready,
 * which is learned by polling or from the page's own call. An await may outlive the state or its
 * page, so the loops hold a QPointer and the page they began with.
 */
#include "learning_note_tiptap_web_view_state.h"

#include "l10n/uii18n_state.h"
#include "learning_note_tiptap_document.h"
#include "services/learning_notes/learning_note_clipboard.h"
#include "services/learning_notes/learning_note_text.h"
#include "services/utils/user_facing_error_message.h"

#include "qt_web_engine_view_platform.h"
#include "services/backend/app_config.h"
#include "web_view_platform.h"

#include <QFile>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QUuid>
#include <QWebChannel>

namespace corvanta {

namespace {

TimerFactory& timerFactory() {
    static TimerFactory factory;
    return factory;
}

// Looked up again at each delay, so a factory set later also serves a loop that is already
// polling.
TimerFactory timers() {
    return timerFactory() ? timerFactory() : qtTimerFactory();
}

// The assets are read once per process: every editor builds its page from the same two texts.
QString assetText(const QString& path) {
    // The cache is filled after a successful read, so a missing asset throws again on the next
    // call and is looked for anew. The map has no lock: calls must stay on one thread.
    static std::map<QString, QString> cache;
    if (const auto found = cache.find(path); found != cache.end()) {
        return found->second;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing asset " + path.toStdString());
    }
    const QString text = QString::fromUtf8(file.readAll());
    cache.emplace(path, text);
    return text;
}

// A missing or null argument becomes an empty text, so the handlers need no check of their own.
QString firstStringArgument(const QVariantList& args) {
    if (args.isEmpty() || args.first().isNull()) {
        return {};
    }
    return args.first().toString();
}

}  // namespace

// The QML web view as a page: each script goes out with an id and comes back through
// scriptFinished with the same id.
class QmlTiptapPage : public LearningNoteTiptapPage {
public:
    explicit QmlTiptapPage(LearningNoteTiptapWebViewState* state) : m_state(state) {}

    // Suspends until scriptFinished() or the state's destructor calls the waiter stored under this
    // script's id. The awaiter is a local of the coroutine, so the pointer captured by the waiter
    // stays valid while the coroutine is suspended.
    QCoro::Task<QVariant> evaluate(QString script) override {
        struct Awaiter {
            QPointer<LearningNoteTiptapWebViewState> state;
            QString script;
            QVariant result;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) {
                const int id = ++state->m_nextScriptId;
                // Stored before the signal goes out: a receiver may answer during the emit, and
                // scriptFinished() drops a result whose id has no waiter. Ids count up from 1 and
                // do not restart with a new page, so a late answer cannot reach a newer script.
                state->m_scriptWaiters[id] = [this, handle](const QVariant& value) {
                    result = value;
                    handle.resume();
                };
                emit state->evaluateRequested(id, script);
            }
            QVariant await_resume() { return result; }
        };
        if (!m_state) {
            throw std::runtime_error("the web view is gone");
        }
        Awaiter awaiter{m_state, script, {}};
        co_return co_await awaiter;
    }

private:
    QPointer<LearningNoteTiptapWebViewState> m_state;
};

LearningNoteTiptapBridge::LearningNoteTiptapBridge(LearningNoteTiptapWebViewState* state)
    : m_state(state) {}

void LearningNoteTiptapBridge::callHandler(int id, const QString& name, const QVariantList& args) {
    // The inputs are parameters, not captures: parameters are copied into the coroutine's frame,
    // while captures would die with the temporary lambda once the coroutine first suspends.
    [](QPointer<LearningNoteTiptapBridge> self, int id, QString name,
       QVariantList args) -> QCoro::Task<> {
        QVariant result;
        QString error;
        try {
            result = co_await self->m_state->handle(name, args);
        } catch (...) {
            error = UserFacingErrorMessage::from(std::current_exception());
            // The error text is what marks a failed call, since a null result is also a normal
            // answer. An exception without a message therefore gets a fixed word.
            if (error.isEmpty()) {
                error = QStringLiteral("failed");
            }
        }
        if (self) {
            emit self->answered(id, result, error);
        }
    }(this, id, name, args);
}

LearningNoteTiptapWebViewState::LearningNoteTiptapWebViewState(QObject* parent)
    : QObject(parent), m_bridge(std::make_unique<LearningNoteTiptapBridge>(this)) {
    // The editor's texts are part of the document, so a new catalogue takes a new page;
    // buildDocument() carries the content over.
    m_catalogueSubscription = UiI18nState::onTextsChanged(this, [this] {
        if (m_ready) {
            buildDocument();
        }
    });
}

LearningNoteTiptapWebViewState::~LearningNoteTiptapWebViewState() {
    // Set before the waiters run: a QPointer is cleared in QObject's own destructor, so it still
    // looks valid here, and m_disposed is what makes alive() false for the coroutines resumed
    // below.
    m_disposed = true;
    QObject::disconnect(m_catalogueSubscription);
    // Scripts still out resume with nothing, and their loops end at the next mounted test.
    for (auto& [id, waiter] : std::exchange(m_scriptWaiters, {})) {
        waiter(QVariant());
    }
}

void LearningNoteTiptapWebViewState::setTimerFactory(TimerFactory factory) {
    timerFactory() = std::move(factory);
}

bool LearningNoteTiptapWebViewState::alive(const QPointer<LearningNoteTiptapWebViewState>& self) {
    return self && !self->m_disposed;
}

void LearningNoteTiptapWebViewState::setHostObject(QObject* host) {
    if (host == m_hostObject) {
        return;
    }
    m_hostObject = host;
    // An object that is no LearningNoteTiptapHost gives null, and the page's change, save and
    // delete calls are then answered without reaching a host.
    m_host = dynamic_cast<LearningNoteTiptapHost*>(host);
    emit inputsChanged();
}

// Before completion the value is just stored for componentComplete(). Afterwards a text equal to
// m_lastKnownHtml is not pushed: when the page reports "<p>a</p>" and the host writes the same
// text back, the editor is left alone.
void LearningNoteTiptapWebViewState::setHtml(const QString& html) {
    if (!m_completed) {
        m_html = html;
        return;
    }
    const bool changed = html != m_html && html != m_lastKnownHtml;
    m_html = html;
    emit inputsChanged();
    if (!changed) {
        return;
    }
    // Until the page is ready, the host's text also counts as the last known one, which getHtml()
    // and buildDocument() use when nothing is pending.
    if (!m_ready) {
        m_lastKnownHtml = html;
    }
    m_pendingHtml = html;
    queueSync(std::nullopt, std::nullopt);
}

void LearningNoteTiptapWebViewState::setIsLocal(bool isLocal) {
    if (isLocal == m_isLocal) {
        return;
    }
    m_isLocal = isLocal;
    emit inputsChanged();
    if (m_completed) {
        // syncExternalState() may have left an override that wins over m_isLocal; without this
        // line the badge would keep that older value.
        m_localBadgeOverride = isLocal;
        queueSync(std::nullopt, std::nullopt);
    }
}

void LearningNoteTiptapWebViewState::setSaving(bool saving) {
    if (saving == m_saving) {
        return;
    }
    m_saving = saving;
    emit inputsChanged();
    if (m_completed) {
        queueSync(std::nullopt, std::nullopt);
    }
}

void LearningNoteTiptapWebViewState::setDark(bool dark) {
    if (dark == m_dark) {
        return;
    }
    m_dark = dark;
    emit inputsChanged();
    if (!m_completed) {
        return;
    }
    // A ready page takes the theme as a script and keeps its document; before that, the theme is
    // written into a new one.
    if (m_page && m_ready) {
        sendTheme();
    } else {
        buildDocument();
    }
}

void LearningNoteTiptapWebViewState::setPlaceholder(const QString& placeholder) {
    if (placeholder == m_placeholder) {
        return;
    }
    m_placeholder = placeholder;
    emit inputsChanged();
    if (m_completed) {
        // The placeholder is fixed when the document is built, so a change replaces even a ready
        // page.
        buildDocument();
    }
}

// The setters built nothing while QML assigned the initial properties, so one document is now made
// from all of them, whatever their order.
void LearningNoteTiptapWebViewState::componentComplete() {
    m_completed = true;
    m_webViewAvailable = isWebViewAvailable(qmlEngine(this));
    m_pendingHtml = m_html;
    m_lastKnownHtml = m_html;
    buildDocument();
}

void LearningNoteTiptapWebViewState::setError(const QString& message) {
    if (message == m_errorMessage) {
        return;
    }
    m_errorMessage = message;
    emit errorMessageChanged();
}

// Polling and the page's own call can both report readiness; the second report stops at the
// equality test. For a document built with "A", a pending "A" is dropped here, while a "B" set in
// the meantime stays for the next sync.
void LearningNoteTiptapWebViewState::setReady(bool ready) {
    if (ready == m_ready) {
        return;
    }
    m_ready = ready;
    // A page that gets ready on a document built with the pending HTML already shows it:
    // pushing it again would replace whatever the learner typed before the host noticed.
    if (ready && m_pendingHtml && m_documentHtml && *m_pendingHtml == *m_documentHtml) {
        m_pendingHtml.reset();
    }
    emit readyChanged();
}

void LearningNoteTiptapWebViewState::buildDocument() {
    try {
        LearningNoteTiptapDocumentParts parts;
        parts.shell = assetText(QStringLiteral(":/assets/learning_notes/tiptap_editor_shell.html"));
        parts.bundle = assetText(QStringLiteral(":/assets/learning_notes/tiptap_editor.js"));
        // The channel's client script is a resource of Qt's web channel library.
        static const char* const channelLibrary = QWebChannel::staticMetaObject.className();
        Q_UNUSED(channelLibrary);
        parts.channelScript = assetText(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        parts.dark = m_dark;
        // Undelivered text comes first, then the last known text, then the host's property. The
        // same order fills m_pendingHtml below, so the document and the pending text start out
        // equal, as setReady() expects.
        parts.initialHtml = m_pendingHtml ? *m_pendingHtml
                            : !m_lastKnownHtml.isEmpty() ? m_lastKnownHtml
                                                         : m_html;
        parts.isLocal = m_localBadgeOverride.value_or(m_isLocal);
        parts.placeholder = m_placeholder;
        parts.nonce = QUuid::createUuid().toString(QUuid::Id128);
        const QString document = buildLearningNoteTiptapDocument(parts, learningNoteEditorTranslations());
        // The assets are read before this line, so when one is missing the old page, document and
        // readiness stay. Dropping the page ends the loops that still hold it, because they
        // compare it with m_page.
        m_page.reset();
        setReady(false);
        m_documentDark = m_dark;
        if (!m_pendingHtml) {
            m_pendingHtml = !m_lastKnownHtml.isEmpty() ? m_lastKnownHtml : m_html;
        }
        m_documentHtml = parts.initialHtml;
        m_document = document;
        emit documentChanged();
    } catch (...) {
        setError(UserFacingErrorMessage::from(std::current_exception()));
    }
}

void LearningNoteTiptapWebViewState::viewCreated(QObject*) {
    // Scripts travel by signal, so the view object is not needed. A new page object each time
    // makes the m_page comparisons tell one view's page from the next.
    pageCreated(std::make_shared<QmlTiptapPage>(this));
}

void LearningNoteTiptapWebViewState::pageCreated(std::shared_ptr<LearningNoteTiptapPage> page) {
    m_page = std::move(page);
    queueSync(std::nullopt, std::nullopt);
}

void LearningNoteTiptapWebViewState::scriptFinished(int id, const QVariant& result) {
    const auto found = m_scriptWaiters.find(id);
    if (found == m_scriptWaiters.end()) {
        return;
    }
    // Taken out of the map before the call, because the waiter resumes its coroutine at once, and
    // that may start another script and add to the same map.
    auto waiter = std::move(found->second);
    m_scriptWaiters.erase(found);
    waiter(result);
}

QCoro::Task<> LearningNoteTiptapWebViewState::sendTheme() {
    QPointer self(this);
    // The shared pointer keeps the page alive across the await even if buildDocument() drops
    // m_page. A failed theme script is swallowed, so the caller goes on to its next step.
    const std::shared_ptr<LearningNoteTiptapPage> page = m_page;
    if (!page) {
        co_return;
    }
    try {
        co_await page->evaluate(learningNoteThemeScript(m_dark));
    } catch (...) {
    }
}

void LearningNoteTiptapWebViewState::settleCertificateError(const QVariant& error) {
    settleWebEngineCertificateError(error, AppConfig::current().trustedCaCertificates(),
                                    [](const QUrl& address) {
                                        return address.scheme() == QLatin1String("https");
                                    });
}

void LearningNoteTiptapWebViewState::loadFinished() {
    [](QPointer<LearningNoteTiptapWebViewState> self) -> QCoro::Task<> {
        co_await self->sendTheme();
        if (alive(self)) {
            co_await self->ensureReady();
        }
    }(this);
}

// Asks up to 60 times, 100 ms apart: about six seconds plus the scripts' own time. When the polls
// run out nothing is reported, and a later learningNoteReady call can still make the page ready.
// An evaluation that throws just costs one poll.
QCoro::Task<> LearningNoteTiptapWebViewState::ensureReady() {
    QPointer self(this);
    const std::shared_ptr<LearningNoteTiptapPage> page = m_page;
    if (!page) {
        co_return;
    }
    if (m_ready) {
        try {
            co_await queueSync(std::nullopt, std::nullopt);
        } catch (...) {
        }
        co_return;
    }
    for (int poll = 0; poll < kReadinessPolls && alive(self) && !self->m_ready; ++poll) {
        bool ready = false;
        try {
            ready = learningNoteJavaScriptTrue(co_await page->evaluate(learningNoteReadyScript()));
        } catch (...) {
        }
        // The page may have been replaced during the script, and its answer then says nothing
        // about the new one.
        if (!alive(self) || self->m_page != page) {
            co_return;
        }
        if (ready) {
            self->setReady(true);
            try {
                co_await self->queueSync(std::nullopt, std::nullopt);
            } catch (...) {
            }
            co_return;
        }
        co_await delayFor(kRetryDelay, timers());
    }
}

// The overrides are fixed at the call, but the members are read when the job runs, so a job that
// had to wait sends the newest values.
QCoro::Task<> LearningNoteTiptapWebViewState::queueSync(std::optional<bool> savingOverride,
                                                        std::optional<bool> localBadgeOverride) {
    QPointer self(this);
    return m_syncChain.enqueue([self, savingOverride, localBadgeOverride]() -> QCoro::Task<> {
        if (alive(self)) {
            co_await self->runSync(savingOverride, localBadgeOverride);
        }
    });
}

// A failed saving script is shown and rethrown, which skips the rest of this sync. A failed badge
// script is dropped, so the content still goes out.
QCoro::Task<> LearningNoteTiptapWebViewState::runSync(std::optional<bool> savingOverride,
                                                      std::optional<bool> localBadgeOverride) {
    QPointer self(this);
    const std::shared_ptr<LearningNoteTiptapPage> page = m_page;
    if (m_ready && page) {
        try {
            co_await page->evaluate(learningNoteSetSavingScript(savingOverride.value_or(m_saving)));
        } catch (...) {
            if (alive(self)) {
                self->setError(UserFacingErrorMessage::from(std::current_exception()));
            }
            throw;
        }
        if (!alive(self)) {
            co_return;
        }
        try {
            // The argument wins, then the stored override, then the property: with no argument, an
            // override of false and isLocal true, the badge is off.
            co_await page->evaluate(learningNoteSetLocalBadgeScript(
                localBadgeOverride.value_or(m_localBadgeOverride.value_or(m_isLocal))));
        } catch (...) {
        }
    }
    if (alive(self)) {
        co_await self->flushPendingHtml();
    }
}

// A page that is no longer current, not ready or not readable counts as lacking the text, which
// leaves the decision to retry with flushPendingHtml().
QCoro::Task<bool> LearningNoteTiptapWebViewState::pageHasContent(
    std::shared_ptr<LearningNoteTiptapPage> page, QString expected) {
    if (page != m_page || !m_ready) {
        co_return false;
    }
    try {
        const QString actual =
            learningNoteJavaScriptString(co_await page->evaluate(learningNoteGetHtmlScript()));
        co_return learningNoteMatchesExpectedHtml(actual, expected);
    } catch (...) {
        co_return false;
    }
}

// Makes up to 30 attempts with 29 pauses of 100 ms, so 2.9 seconds of waiting at most. If none
// succeeds the pending text stays: getHtml() still prefers it and a later sync tries again.
QCoro::Task<> LearningNoteTiptapWebViewState::flushPendingHtml() {
    QPointer self(this);
    const std::shared_ptr<LearningNoteTiptapPage> page = m_page;
    if (!m_ready || !page || !m_pendingHtml) {
        co_return;
    }
    const QString html = *m_pendingHtml;
    // A newer host text, another page or the page's own report in handleChanged() makes this copy
    // outdated, and sending it again would put old content over new.
    const auto stillSame = [&] {
        return alive(self) && self->m_ready && self->m_page == page && self->m_pendingHtml &&
               *self->m_pendingHtml == html;
    };
    for (int attempt = 1; attempt <= kContentAttempts && stillSame(); ++attempt) {
        bool applied = false;
        try {
            applied = learningNoteJavaScriptTrue(
                co_await page->evaluate(learningNoteSetContentScript(html)));
            // The script may not return true although the text has arrived; reading it back avoids
            // replacing the content once more.
            if (!applied && alive(self)) {
                applied = co_await self->pageHasContent(page, html);
            }
        } catch (...) {
        }
        if (applied) {
            // The host may have set another text during the script. That one is still undelivered
            // and must not be cleared along with this one.
            if (alive(self) && self->m_pendingHtml && *self->m_pendingHtml == html) {
                self->m_pendingHtml.reset();
            }
            co_return;
        }
        if (attempt < kContentAttempts) {
            co_await delayFor(kRetryDelay, timers());
        }
    }
}

// Chooses between the page's text and the host's. While a pending "<p>new</p>" has not arrived and
// the page still answers "<p>old</p>", the pending text is returned. An empty answer or a failed
// script falls back to the pending text, then to the last known one.
QCoro::Task<QString> LearningNoteTiptapWebViewState::getHtml() {
    QPointer self(this);
    const std::shared_ptr<LearningNoteTiptapPage> page = m_page;
    if (m_ready && page) {
        try {
            const QString actual =
                learningNoteJavaScriptString(co_await page->evaluate(learningNoteGetHtmlScript()));
            if (!alive(self)) {
                co_return actual;
            }
            if (self->m_pendingHtml &&
                !learningNoteMatchesExpectedHtml(actual, *self->m_pendingHtml)) {
                co_return *self->m_pendingHtml;
            }
            if (!actual.isEmpty()) {
                co_return actual;
            }
        } catch (...) {
            if (alive(self)) {
                self->setError(UserFacingErrorMessage::from(std::current_exception()));
            }
        }
    }
    if (!alive(self)) {
        co_return QString();
    }
    co_return self->m_pendingHtml ? *self->m_pendingHtml : self->m_lastKnownHtml;
}

// An absent html leaves the content as it is, while an empty one clears it; unlike setHtml(), no
// comparison holds the text back. The badge value stays for later syncs, but the saving value
// holds for this sync alone.
QCoro::Task<> LearningNoteTiptapWebViewState::syncExternalState(std::optional<QString> html,
                                                                std::optional<bool> isLocal,
                                                                std::optional<bool> saving) {
    if (html) {
        m_pendingHtml = *html;
    }
    if (isLocal) {
        m_localBadgeOverride = *isLocal;
    }
    co_await queueSync(saving, isLocal);
}

// With "<p>abc</p>" pending, a report without visible text is dropped; with nothing pending the
// same report goes through, since the learner may have emptied the note.
void LearningNoteTiptapWebViewState::handleChanged(const QVariantList& args) {
    const QString html = firstStringArgument(args);
    // A page that has not yet received the host's content must not wipe it.
    if (m_pendingHtml && learningNoteHasVisibleText(*m_pendingHtml) &&
        !learningNoteHasVisibleText(html)) {
        return;
    }
    // The page reporting the pending HTML has applied it: from here on its content is the
    // learner's, and no retry or later sync may put the pending text back over an edit.
    if (m_pendingHtml && learningNoteMatchesExpectedHtml(html, *m_pendingHtml)) {
        m_pendingHtml.reset();
    }
    // Stored before the host is told: the host may set the html property from inside
    // tiptapChanged(), and setHtml() recognises that echo by this value.
    m_lastKnownHtml = html;
    if (m_host) {
        m_host->tiptapChanged(html);
    }
}

// An unknown name is answered with a null result, not a failure. Exceptions that leave here become
// the error of that call in callHandler().
QCoro::Task<QVariant> LearningNoteTiptapWebViewState::handle(QString name, QVariantList args) {
    QPointer self(this);
    if (name == QLatin1String("learningNotePasteRequested")) {
        // Pasting uses none of the state's members, so it comes before the disposal test. An empty
        // or unreadable clipboard gives two empty texts instead of a failed call.
        try {
            std::optional<LearningNoteClipboardData> data = readLearningNoteClipboard();
            if (data && data->html && !data->html->isEmpty()) {
                data->html = learningNoteHtmlFromClipboard(*data->html);
            }
            if (data) {
                co_return data->toBridgeMap();
            }
        } catch (...) {
        }
        co_return QVariantMap{{QStringLiteral("html"), QString()}, {QStringLiteral("text"), QString()}};
    }
    if (m_disposed) {
        co_return QVariant();
    }
    if (name == QLatin1String("learningNoteChanged")) {
        handleChanged(args);
    } else if (name == QLatin1String("learningNoteReady")) {
        setReady(true);
        // Neither task is awaited: QCoro starts a task at once and lets it run on when its handle
        // is dropped, so the page gets its answer without waiting for the sync.
        sendTheme();
        queueSync(std::nullopt, std::nullopt);
    } else if (name == QLatin1String("learningNoteSaveRequested")) {
        // Not a conditional around co_await: this compiler miscompiles that form.
        QString html;
        if (args.isEmpty()) {
            html = co_await getHtml();
        } else {
            html = firstStringArgument(args);
        }
        // Tested again because getHtml() may outlast the state. The save is awaited, so an
        // exception from it fails the page's call.
        if (alive(self) && self->m_host) {
            co_await self->m_host->tiptapSave(html);
        }
    } else if (name == QLatin1String("learningNoteDeleteRequested")) {
        if (m_host) {
            co_await m_host->tiptapDelete();
        }
    } else if (name == QLatin1String("learningNoteError")) {
        setError(firstStringArgument(args));
    }
    co_return QVariant();
}

}  // namespace corvanta
