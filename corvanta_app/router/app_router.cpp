/*
 * Keeps the navigation state: a root stack whose first entry may be the shell, and one stack per
 * main-page branch shown inside that shell. go() and push() run a location through resolve(),
 * which follows redirects and finds the route, and then change the stacks in applyGo() or
 * applyPush(). pop() and popPage() take entries out and emit popped last. Stack changes are
 * published before the route observer hears of them. The current entry is the root's top or, when
 * that is the shell, the top of the current branch.
 */
#include "app_router.h"

#include "app_info_message.h"
#include "app_route_hooks.h"
#include "app_route_observer.h"
#include "app_route_pages.h"
#include "dictation_route_request_store.h"
#include "secondary_page_registry.h"
#include "services/auth/auth_session_controller.h"
#include "uii18n.h"

#include <QJSEngine>

#include <algorithm>
#include <QQmlEngine>
#include <QUrl>

namespace corvanta {
namespace {

AppRouter* g_current = nullptr;

// A shell entry has an empty location, so isShell() recognises it by this pattern.
const QString kShellPattern = QStringLiteral("(shell)");

// The location serves as the name, so two pages at one location are equal to the observer although
// their page keys differ.
AppObservedRoute observed(const AppRouteEntry& entry) {
    return {AppObservedRoute::Kind::page, entry.location};
}

QString initialLocationOf(const QString& requested) {
    if (requested.isEmpty() || requested == QStringLiteral("/")) {
        return QStringLiteral("/loading");
    }
    return requested;
}

}  // namespace

struct AppRouter::Resolved {
    QString location;
    AppRouteMatch match;
};

QVariantMap AppRouteEntry::toVariant() const {
    return {
        {QStringLiteral("location"), location},
        {QStringLiteral("pattern"), pattern},
        {QStringLiteral("pageKey"), pageKey},
        {QStringLiteral("extra"), extra},
        {QStringLiteral("params"), params},
        {QStringLiteral("hidePrimaryNavigation"), hidePrimaryNavigation},
        {QStringLiteral("hideMobileBottomNavigation"), hideMobileBottomNavigation},
        {QStringLiteral("branch"), branch},
        {QStringLiteral("isShell"), isShell()},
    };
}

bool AppRouteEntry::isShell() const {
    return pattern == kShellPattern;
}

AppRouter::AppRouter(AuthSessionController* authSession, QString initialLocation, QObject* parent)
    : QObject(parent), m_authSession(authSession) {
    if (authSession) {
        // A changed session can change the redirects, so the location on show is tested again.
        connect(authSession, &AuthSessionController::changed, this, &AppRouter::refresh);
    }
    start(initialLocation);
}

AppRouter::AppRouter(SessionStateReader session, QString initialLocation, QObject* parent)
    : QObject(parent), m_session(std::move(session)) {
    start(initialLocation);
}

void AppRouter::start(const QString& initialLocation) {
    installAppRouteHooks();
    // Set before go(), so that whatever reacts to the first navigation already finds this router
    // through current().
    g_current = this;
    setAppShellNavigator(this);
    emit AppNavigation::instance()->routerChanged();
    go(initialLocationOf(initialLocation));
}

AppRouter::~AppRouter() {
    // A router made later may have taken over, and its registration must then stay.
    if (g_current == this) {
        g_current = nullptr;
        setAppShellNavigator(nullptr);
        emit AppNavigation::instance()->routerChanged();
    }
}

AppRouter* AppRouter::current() {
    return g_current;
}

// Read afresh on each call, so redirects follow the session as it is now. A reader passed to the
// constructor wins over the auth session; with neither, the default state is returned.
AppRouteSessionState AppRouter::sessionState() const {
    if (m_session) {
        return m_session();
    }
    AppRouteSessionState state;
    if (const AuthSessionController* session = m_authSession.data()) {
        state.hasUser = session->currentUser().has_value();
        state.isRestoring = session->isRestoring();
        state.isLoadingAccountData = session->isLoadingAccountData();
        state.sessionFailed = session->sessionVerificationFailed();
        state.accountDataSyncFailed = session->practiceDataSyncFailed();
        state.loginRequired = session->hasLoggedOut();
    }
    return state;
}

const QList<AppRouteEntry>& AppRouter::branchStack(int branch) const {
    static const QList<AppRouteEntry> none;
    // m_currentBranch is -1 outside the shell, so such an index gives an empty stack instead of
    // reading out of range.
    if (branch < 0 || branch >= kMainPageBranchCount) {
        return none;
    }
    return m_branchStacks[static_cast<size_t>(branch)];
}

// The pointer leads into one of the stacks and holds only until that stack changes. Callers that
// change the stacks copy what they need first.
const AppRouteEntry* AppRouter::currentEntry() const {
    if (m_rootStack.isEmpty()) {
        return nullptr;
    }
    const AppRouteEntry& top = m_rootStack.last();
    if (!top.isShell()) {
        return &top;
    }
    const auto& stack = branchStack(m_currentBranch);
    return stack.isEmpty() ? nullptr : &stack.last();
}

// Searches the branches not on show as well, so a covered page or one in a hidden branch still
// counts as held.
bool AppRouter::containsPage(const QString& pageKey) const {
    const auto holds = [&pageKey](const QList<AppRouteEntry>& stack) {
        return std::any_of(stack.begin(), stack.end(),
                           [&pageKey](const AppRouteEntry& entry) { return entry.pageKey == pageKey; });
    };
    return holds(m_rootStack) || std::any_of(m_branchStacks.begin(), m_branchStacks.end(), holds);
}

QString AppRouter::location() const {
    const AppRouteEntry* entry = currentEntry();
    return entry ? entry->location : QString();
}

QString AppRouter::matchedPattern() const {
    const AppRouteEntry* entry = currentEntry();
    return entry ? entry->pattern : QString();
}

bool AppRouter::hidePrimaryNavigation() const {
    const AppRouteEntry* entry = currentEntry();
    return entry && entry->hidePrimaryNavigation;
}

bool AppRouter::hideMobileBottomNavigation() const {
    const AppRouteEntry* entry = currentEntry();
    return entry && entry->hideMobileBottomNavigation;
}

QVariantList AppRouter::rootEntries() const {
    QVariantList list;
    for (const AppRouteEntry& entry : m_rootStack) {
        list.append(entry.toVariant());
    }
    return list;
}

QVariantList AppRouter::branchEntries() const {
    QVariantList branches;
    for (const auto& stack : m_branchStacks) {
        QVariantList list;
        for (const AppRouteEntry& entry : stack) {
            list.append(entry.toVariant());
        }
        branches.append(QVariant(list));
    }
    return branches;
}

QString AppRouter::nextPageKey() {
    // The counter only moves up, so a page opened again at the same location gets a new key and is
    // not mistaken for the earlier one.
    return QStringLiteral("page-%1").arg(++m_pageSequence);
}

// Follows redirects until a location has none left, then matches it. When this returns nothing,
// the stacks already hold the error entry and are published, so callers must simply return.
std::optional<AppRouter::Resolved> AppRouter::resolve(const QString& requested) {
    QString location = requested;
    int redirects = 0;
    while (true) {
        const QString path = appLocationPath(location);
        // The session's redirects are asked first, and the route table's own redirect only when
        // they give none. Each target goes through both again, so A to B to C ends at C.
        std::optional<QString> target =
            redirectAppRoute(sessionState(), path, DictationRouteRequestStore::instance());
        if (!target) {
            const auto match = matchAppRoute(location);
            if (match && match->redirectTo) {
                target = match->redirectTo;
            }
        }
        if (!target) {
            break;
        }
        // Exactly kRedirectLimit redirects are still followed and the next one fails, so two
        // routes that redirect to each other end in the error entry instead of looping forever.
        if (++redirects > kRedirectLimit) {
            setRoutingError(requested, QStringLiteral("redirect limit exceeded"));
            return std::nullopt;
        }
        location = *target;
    }
    auto match = matchAppRoute(location);
    if (!match) {
        setRoutingError(location, QStringLiteral("no route for location"));
        return std::nullopt;
    }
    // Cleared only once a location has resolved, since pageFor() shows this text while the error
    // entry is up.
    m_routingError.clear();
    return Resolved{location, *match};
}

void AppRouter::setRoutingError(const QString& location, const QString& error) {
    qWarning().noquote() << "routing error:" << error << location;
    m_routingError = error + QStringLiteral(": ") + location;
    // The error replaces the whole stack; the view draws it.
    AppRouteEntry entry;
    // The pattern stays empty, which is how pageFor() recognises the error entry.
    entry.location = location;
    entry.pageKey = nextPageKey();
    m_rootStack = {entry};
    for (auto& stack : m_branchStacks) {
        stack.clear();
    }
    m_currentBranch = -1;
    publish();
}

AppRouteEntry AppRouter::makeEntry(const QString& location, const AppRouteMatch& match,
                                   const QVariant& extra) {
    AppRouteEntry entry;
    entry.location = location;
    entry.pattern = match.pattern;
    entry.params = match.params;
    entry.extra = extra;
    entry.branch = match.branch;
    entry.hidePrimaryNavigation = match.hidePrimaryNavigation;
    entry.hideMobileBottomNavigation = match.hideMobileBottomNavigation;
    entry.pageKey = nextPageKey();
    return entry;
}

// Builds the stack for a location: the parent, if the route has one, then the page. Reuse goes by
// position: with [A, B] in place and [A, C] wanted, A keeps its key, C gets a new one and B falls
// away. The parent is wanted with an empty extra, so a parent opened with an extra is made anew.
QList<AppRouteEntry> AppRouter::chainFor(const Resolved& resolved, const QVariant& extra,
                                         const QList<AppRouteEntry>& reuse) {
    QList<std::pair<QString, QVariant>> wanted;
    if (!resolved.match.parentPattern.isEmpty()) {
        // The parent's pattern doubles as its location, so it has to be one without parameters.
        wanted.append({resolved.match.parentPattern, QVariant()});
    }
    wanted.append({resolved.location, extra});
    QList<AppRouteEntry> chain;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const auto& [location, entryExtra] = wanted[i];
        // A page that stays where it was keeps its key, and so its view.
        if (i < reuse.size() && reuse[i].location == location && reuse[i].extra == entryExtra &&
            chain.size() == i) {
            chain.append(reuse[i]);
            continue;
        }
        const auto match = matchAppRoute(location);
        chain.append(makeEntry(location, match ? *match : resolved.match, entryExtra));
    }
    return chain;
}

void AppRouter::go(const QString& location, const QVariant& extra) {
    const auto resolved = resolve(location);
    if (!resolved) {
        return;
    }
    applyGo(*resolved, extra);
}

void AppRouter::applyGo(const Resolved& resolved, const QVariant& extra) {
    const AppRouteEntry* before = currentEntry();
    // Copied now, because `before` points into a stack that is about to be replaced.
    const std::optional<AppObservedRoute> oldRoute =
        before ? std::optional(observed(*before)) : std::nullopt;
    const int branch = resolved.match.branch;
    if (branch >= 0) {
        const bool shellKept = !m_rootStack.isEmpty() && m_rootStack.first().isShell();
        // Entering the shell from outside starts with empty branches and a new shell key.
        if (!shellKept) {
            for (auto& stack : m_branchStacks) {
                stack.clear();
            }
            AppRouteEntry shell;
            shell.pattern = kShellPattern;
            shell.pageKey = nextPageKey();
            m_rootStack = {shell};
        } else {
            // With the shell kept, the pages above it go, while the shell keeps its key and the
            // other branches keep their stacks.
            m_rootStack = {m_rootStack.first()};
        }
        auto& stack = m_branchStacks[static_cast<size_t>(branch)];
        stack = chainFor(resolved, extra, stack);
        m_currentBranch = branch;
    } else {
        // Only a root stack without a shell offers entries for reuse.
        const QList<AppRouteEntry> reuse =
            (!m_rootStack.isEmpty() && !m_rootStack.first().isShell()) ? m_rootStack
                                                                       : QList<AppRouteEntry>();
        m_rootStack = chainFor(resolved, extra, reuse);
        for (auto& stack : m_branchStacks) {
            stack.clear();
        }
        m_currentBranch = -1;
    }
    publish();
    if (const AppRouteEntry* after = currentEntry()) {
        // Reported as one replacement however many entries went. popped is not emitted for them,
        // so code waiting for a page to close has to watch stacksChanged too.
        appRouteObserver().didReplace(observed(*after), oldRoute);
    }
}

QString AppRouter::push(const QString& location, const QVariant& extra) {
    const auto resolved = resolve(location);
    if (!resolved) {
        return {};
    }
    if (resolved->location != location) {
        // The redirect sent the push elsewhere: go there instead.
        applyGo(*resolved, extra);
        // The page now shown is not the one asked for, so the caller gets no key.
        return {};
    }
    return applyPush(*resolved, extra);
}

QString AppRouter::applyPush(const Resolved& resolved, const QVariant& extra) {
    const bool atShell = !m_rootStack.isEmpty() && m_rootStack.last().isShell();
    const int branch = resolved.match.branch;
    // A branch page can only be stacked when the shell is the root's top. If the root is empty or
    // another page is on top, the push becomes a go, which also drops the pages above the shell.
    if (m_rootStack.isEmpty() || (branch >= 0 && !atShell)) {
        applyGo(resolved, extra);
        const AppRouteEntry* entry = currentEntry();
        return entry ? entry->pageKey : QString();
    }
    const AppRouteEntry* before = currentEntry();
    const std::optional<AppObservedRoute> previousRoute =
        before ? std::optional(observed(*before)) : std::nullopt;
    AppRouteEntry entry = makeEntry(resolved.location, resolved.match, extra);
    if (branch >= 0) {
        auto& stack = m_branchStacks[static_cast<size_t>(branch)];
        if (stack.isEmpty()) {
            // An empty branch gets the parent as well, so there is a page to pop back to. `entry`
            // must then be the one in the stack, as the entry made above has a different key.
            stack = chainFor(resolved, extra, {});
            entry = stack.last();
        } else {
            stack.append(entry);
        }
        m_currentBranch = branch;
    } else {
        m_rootStack.append(entry);
    }
    publish();
    // `entry` is a copy, so it stays valid even if a slot run by publish() changed the stacks.
    appRouteObserver().didPush(observed(entry), previousRoute);
    return entry.pageKey;
}

// The stack on show needs two entries: [shell, A] can pop A, while [shell] alone can pop only if
// the current branch holds at least two. The bottom entry of a stack therefore stays.
bool AppRouter::canPop() const {
    if (m_rootStack.size() > 1) {
        return true;
    }
    return !m_rootStack.isEmpty() && m_rootStack.last().isShell() &&
           branchStack(m_currentBranch).size() > 1;
}

void AppRouter::pop(const QVariant& result) {
    if (!canPop()) {
        return;
    }
    AppRouteEntry removed;
    // Pages above the shell cover the branches, so they go first.
    if (m_rootStack.size() > 1) {
        removed = m_rootStack.takeLast();
    } else {
        // canPop() has ruled out branch -1, whose stack counts as empty, so the index is in range.
        removed = m_branchStacks[static_cast<size_t>(m_currentBranch)].takeLast();
    }
    publish();
    // Read after publish(), whose slots may have changed the stacks again.
    const AppRouteEntry* now = currentEntry();
    appRouteObserver().didPop(observed(removed),
                              now ? std::optional(observed(*now)) : std::nullopt);
    // Comes last, so receivers find both the stacks and the observer already updated.
    emit popped(removed.pageKey, result);
}

// Closes a page wherever it lies. Returns false, with nothing changed, for an empty or unknown key
// and for a page at the bottom of its stack.
bool AppRouter::popPage(const QString& pageKey, const QVariant& result) {
    const AppRouteEntry* top = currentEntry();
    if (pageKey.isEmpty() || !top) {
        return false;
    }
    if (top->pageKey == pageKey) {
        // Without this check, pop() would silently do nothing and the caller would be told the
        // page had closed.
        if (!canPop()) {
            return false;
        }
        pop(result);
        return true;
    }
    // Below the top: taken out of its stack; the first entry of a stack is its root and stays.
    const auto takeFrom = [&pageKey](QList<AppRouteEntry>& stack) -> std::optional<AppRouteEntry> {
        for (qsizetype i = 1; i < stack.size(); ++i) {
            if (stack[i].pageKey == pageKey) {
                return stack.takeAt(i);
            }
        }
        return std::nullopt;
    };
    std::optional<AppRouteEntry> removed = takeFrom(m_rootStack);
    for (auto it = m_branchStacks.begin(); !removed && it != m_branchStacks.end(); ++it) {
        removed = takeFrom(*it);
    }
    if (!removed) {
        return false;
    }
    publish();
    const AppRouteEntry* now = currentEntry();
    // The page on top is the same as before, so this is a removal and not a pop, and route
    // subscribers hear nothing of it.
    appRouteObserver().didRemove(observed(*removed),
                                 now ? std::optional(observed(*now)) : std::nullopt);
    emit popped(removed->pageKey, result);
    return true;
}

void AppRouter::maybePop() {
    if (canPop()) {
        // Listeners run once here, while the page is still current, and again through didPop()
        // once it is gone.
        appRouteObserver().notifyNavigationChanged();
        pop();
    }
}

void AppRouter::goBranch(int branch) {
    if (branch < 0 || branch >= kMainPageBranchCount) {
        return;
    }
    const auto& stack = branchStack(branch);
    const bool atShell = m_rootStack.size() == 1 && m_rootStack.first().isShell();
    // A branch can be shown as it was left only when the shell is alone in the root stack.
    // Otherwise go() opens the branch's root page.
    if (stack.isEmpty() || !atShell) {
        go(mainPageBranchRootPath(branch));
        return;
    }
    const QString target = stack.last().location;
    // The session may have changed since the branch was left, so its top location is tested again
    // and a redirect is followed.
    const auto resolved = resolve(target);
    if (!resolved) {
        return;
    }
    if (resolved->location != target) {
        applyGo(*resolved, QVariant());
        return;
    }
    // Only the index moves, so the branch returns at its old depth with its page keys intact.
    m_currentBranch = branch;
    publish();
}

QString AppRouter::pushSecondaryPage(const QVariant& builder, const QString& pageId,
                                     bool hidePrimaryNavigation) {
    // Built before the builder is registered, so an exception here leaves nothing behind in the
    // registry.
    const QString target =
        appSecondaryPageLocation(appLocationPath(location()), pageId, hidePrimaryNavigation);
    // The builder stays in the registry and only its key travels, as the entry's `extra`;
    // pageFor() uses that key to fetch it.
    const QString key = SecondaryPageRegistry::instance().registerBuilder(builder);
    appRouteObserver().notifyNavigationChanged();
    return push(target, key);
}

QString AppRouter::pushAppPage(const QVariant& builder, const QString& pageId,
                               bool hidePrimaryNavigation) {
    try {
        return pushSecondaryPage(builder, pageId, hidePrimaryNavigation);
    } catch (const AppRouteArgumentError& error) {
        // Raises the argument error in the calling script as a RangeError rather than letting a
        // C++ exception pass into the engine. An object with no engine only logs it.
        if (QJSEngine* engine = qjsEngine(this)) {
            engine->throwError(QJSValue::RangeError,
                               QStringLiteral("Invalid argument (%1): %2: \"%3\"")
                                   .arg(error.name, error.message, error.value));
        } else {
            qWarning().noquote() << error.message << error.value;
        }
        return {};
    }
}

void AppRouter::goToLoginForGuest() {
    AppInfoMessage::showInfo(UiI18n::tr(QStringLiteral("common.please.login.cloudData")));
    appRouteObserver().notifyNavigationChanged();
    go(QStringLiteral("/login"));
}

// Tells the view what to draw for an entry in the form toVariant() gives. `kind` is "error",
// "secondary", "invalid" or "page", and a `url`, `component` or `error` text goes with it where
// there is one.
QVariant AppRouter::pageFor(const QVariantMap& entry) const {
    const QString pattern = entry.value(QStringLiteral("pattern")).toString();
    QVariantMap page;
    const auto kind = [&](const char* name) {
        page.insert(QStringLiteral("kind"), QString::fromLatin1(name));
    };
    if (pattern.isEmpty()) {
        kind("error");
        page.insert(QStringLiteral("error"), m_routingError);
        return page;
    }
    // Tested before the page table, because these pages come from the builder registry and not
    // from a registered URL.
    if (pattern.contains(QStringLiteral("/secondary/"))) {
        const QVariant builder = SecondaryPageRegistry::instance().builder(
            entry.value(QStringLiteral("extra")).toString());
        // A URL or a string is handed on as `url`, another valid value as `component`.
        if (builder.userType() == QMetaType::QUrl || builder.userType() == QMetaType::QString) {
            kind("secondary");
            page.insert(QStringLiteral("url"), builder.toUrl());
        } else if (builder.isValid()) {
            kind("secondary");
            page.insert(QStringLiteral("component"), builder);
        } else {
            kind("invalid");
        }
        page.insert(QStringLiteral("edgeSwipe"), QStringLiteral("narrow"));
        return page;
    }
    if (const auto url = AppRoutePages::page(pattern)) {
        kind("page");
        page.insert(QStringLiteral("url"), *url);
    } else {
        // A route whose subsystem registered no page is as lost as an unknown location.
        kind("error");
        page.insert(QStringLiteral("error"), QStringLiteral("no page for route: ") + pattern);
    }
    // The prefix covers both "/study/plan/book-selection" and "/study/plan/:stage", but not
    // "/study" itself.
    if (pattern.startsWith(QStringLiteral("/study/plan/"))) {
        page.insert(QStringLiteral("edgeSwipe"), QStringLiteral("always"));
    }
    return page;
}

void AppRouter::notifyNavigationChanged() {
    appRouteObserver().notifyNavigationChanged();
}

bool AppRouter::shellContentAllowed() const {
    return sessionState().hasUser || appRouteAllowsGuest(appLocationPath(location()));
}

void AppRouter::refresh() {
    // applyGo() emits signals whose slots may change the session and so lead back here; the flag
    // makes that nested call return.
    if (m_redirecting || m_rootStack.isEmpty()) {
        return;
    }
    m_redirecting = true;
    const QString current = location();
    // A location that still resolves to itself leaves the stacks alone, so open pages keep their
    // keys and extras through a session change.
    if (const auto resolved = resolve(current); resolved && resolved->location != current) {
        applyGo(*resolved, QVariant());
    } else {
        emit locationChanged();  // the session behind shellContentAllowed may have moved
    }
    m_redirecting = false;
}

// Called once a change to the stacks is complete, since slots may read the stacks, the branch and
// the location at once.
void AppRouter::publish() {
    emit stacksChanged();
    emit locationChanged();
    AppShellNavigation::instance()->notifyChanged();
}

AppNavigation* AppNavigation::instance() {
    static AppNavigation* shared = new AppNavigation;
    return shared;
}

AppNavigation* AppNavigation::create(QQmlEngine*, QJSEngine*) {
    AppNavigation* shared = instance();
    // Without this the QML engine could take ownership and delete an object that C++ code still
    // reaches through instance().
    QQmlEngine::setObjectOwnership(shared, QQmlEngine::CppOwnership);
    return shared;
}

std::unique_ptr<AppRouter> createAppRouter(AuthSessionController* authSession) {
    return std::make_unique<AppRouter>(authSession);
}

}  // namespace corvanta
