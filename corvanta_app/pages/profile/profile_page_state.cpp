/*
 * Drives the profile hub: which user and avatar it shows, its menu, and where a chosen entry
 * opens. setRouter connects to the router's session, and followSession passes a changed user to
 * takeUser, which sets m_user, writes the authorization and loads the avatar. m_inputUser
 * remembers the user last taken from the session, while m_user may also be set by adoptUser. A
 * chosen entry becomes m_selectedId in the wide layout and a pushed page in the narrow one, where
 * the "profile-" prefix carries the id in the location.
 */
#include "profile_page_state.h"

#include "app_dialogs.h"
#include "app_info_message.h"
#include "app_router.h"
#include "l10n/uii18n.h"
#include "profile_avatar_catalog.h"
#include "services/auth/auth_session_controller.h"
#include "services/backend/corvanta_authorization.h"
#include "services/secure_image/profile_avatar_preferences.h"
#include "services/utils/detached_task.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Opened by openAccountCentre and absent from menuEntries(), so the title functions test for this
// id before they look an entry up.
const QString kAccountId = QStringLiteral("account.label");
const QString kNarrowPrefix = QStringLiteral("profile-");

}  // namespace

ProfilePageState::ProfilePageState(QObject* parent) : QObject(parent) {}

const QList<ProfileMenuEntry>& ProfilePageState::menuEntries() {
    // Built once, so it holds text keys and not translated texts, which would stay in the language
    // of the first call. Entries with the same card number have to stand together, because
    // menuCards starts a new card wherever the number changes.
    static const QList<ProfileMenuEntry> entries = {
        {QStringLiteral("wechat-binding"), QStringLiteral("login.wechat"), QString(), 1, false,
         QStringLiteral("login.wechat")},
        {QStringLiteral("data-backup"), QStringLiteral("data.backup"), QStringLiteral("backup"), 2,
         true, QString()},
        {QStringLiteral("cache"), QStringLiteral("cache.management"),
         QStringLiteral("cleaning_services"), 2, false, QStringLiteral("cache.management")},
        {QStringLiteral("devices"), QStringLiteral("common.equipment.management"),
         QStringLiteral("devices"), 2, false, QStringLiteral("common.equipment.management")},
        {QStringLiteral("language.label"), QStringLiteral("language.label"),
         QStringLiteral("translate"), 2, true, QStringLiteral("language.label")},
        {QStringLiteral("configuration"), QStringLiteral("common.colour.configuration"),
         QStringLiteral("palette"), 2, false, QStringLiteral("common.colour.configuration")},
        {QStringLiteral("notification-management"), QStringLiteral("notification.management"),
         QStringLiteral("notifications_active"), 2, false,
         QStringLiteral("notification.management")},
        {QStringLiteral("software-update"), QStringLiteral("common.check.updates"),
         QStringLiteral("system_update"), 3, false, QStringLiteral("common.software.update")},
        {QStringLiteral("client-download"), QStringLiteral("common.download.app"),
         QStringLiteral("download"), 3, true, QStringLiteral("common.download.app")},
        {QStringLiteral("help"), QStringLiteral("common.help.center"), QStringLiteral("help"), 3,
         false, QStringLiteral("common.help.center")},
        {QStringLiteral("about-agreements"), QStringLiteral("common.about.and.agreements"),
         QStringLiteral("article"), 3, false, QStringLiteral("common.about.and.agreements")},
    };
    return entries;
}

std::optional<ProfileMenuEntry> ProfilePageState::entryFor(const QString& id) {
    for (const ProfileMenuEntry& entry : menuEntries()) {
        if (entry.id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

bool ProfilePageState::destinationNeedsUser(const QString& id) {
    return id == kAccountId || id == QStringLiteral("wechat-binding") ||
           id == QStringLiteral("devices");
}

QString ProfilePageState::narrowTitleFor(const QString& id) {
    if (id == kAccountId) {
        return QStringLiteral("menu.my.account");
    }
    // "cache" gives "cache.management"; "data-backup", which is marked ownPage, and an unknown id
    // give an empty title.
    const auto entry = entryFor(id);
    return entry && !entry->ownPage ? entry->label : QString();
}

QString ProfilePageState::wideTitleFor(const QString& id) {
    if (id == kAccountId) {
        return QStringLiteral("menu.my.account");
    }
    if (const auto entry = entryFor(id)) {
        return entry->wideTitle;
    }
    // Unknown ids have no menu entry; they are framed untitled.
    return QString();
}

QString ProfilePageState::destinationIdForLocation(const QString& location) {
    // Undoes the prefix selectEntry adds: a location ending in "/profile-devices" gives "devices",
    // while one ending in "/profile" lacks the hyphen and gives an empty id.
    const QString segment = location.section(QLatin1Char('/'), -1);
    return segment.startsWith(kNarrowPrefix) ? segment.mid(kNarrowPrefix.size()) : QString();
}

QString ProfilePageState::nameLineFor(const std::optional<LoginUser>& user) {
    // Guests are handled first, so their display name shows whatever their email holds. Trimming
    // serves the blank test alone; the email is returned as stored.
    if (user && user->isGuest) {
        return user->guestDisplayName();
    }
    if (!user || jsTrim(user->email).isEmpty()) {
        return UiI18n::tr(QStringLiteral("common.check.account.informationLogging"));
    }
    return user->email;
}

void ProfilePageState::setRouter(AppRouter* router) {
    if (m_router == router) {
        return;
    }
    // Without this a former router's session would go on calling followSession.
    QObject::disconnect(m_sessionConnection);
    m_router = router;
    if (AuthSessionController* current = session()) {
        m_sessionConnection = connect(current, &AuthSessionController::changed, this,
                                      &ProfilePageState::followSession);
    }
    // Start: the session's user, its authorization and its avatar.
    m_inputUser = session() ? session()->currentUser() : std::nullopt;
    takeUser(m_inputUser);
    emit changed();
}

void ProfilePageState::setWidth(double width) {
    if (qFuzzyCompare(m_width, width)) {
        return;
    }
    m_width = width;
    emit changed();
}

QVariant ProfilePageState::userValue() const {
    return m_user ? QVariant::fromValue(*m_user) : QVariant();
}

QUrl ProfilePageState::avatarUrl() const {
    return ProfileAvatarCatalog::imageUrlFor(m_avatarIndex);
}

QVariantList ProfilePageState::menuCards() const {
    // Each card as {entries: [{id, label, icon}, ...]}, in menu order.
    QVariantList cards;
    QVariantList current;
    int card = 0;
    // The first entry's card 1 differs from the starting 0, so close() runs once with nothing
    // gathered, and the empty test keeps a blank card out. The present list gives cards of 1, 6
    // and 4 entries; the call after the loop adds the last.
    const auto close = [&] {
        if (!current.isEmpty()) {
            cards.append(QVariantMap{{QStringLiteral("entries"), current}});
            current.clear();
        }
    };
    for (const ProfileMenuEntry& entry : menuEntries()) {
        if (entry.card != card) {
            close();
        }
        card = entry.card;
        current.append(QVariantMap{{QStringLiteral("id"), entry.id},
                                   {QStringLiteral("label"), entry.label},
                                   {QStringLiteral("icon"), entry.icon}});
    }
    close();
    return cards;
}

bool ProfilePageState::needsLogin(const QString& id) const {
    return destinationNeedsUser(id) && !m_user;
}

AuthSessionController* ProfilePageState::session() const {
    return m_router ? m_router->authSession() : nullptr;
}

void ProfilePageState::followSession() {
    std::optional<LoginUser> next = session() ? session()->currentUser() : std::nullopt;
    // Only another user replaces the one on show: a session notice about the same user (the
    // hub's own update among them) keeps what destinations reported.
    if (next == m_inputUser) {
        emit changed();
        return;
    }
    m_inputUser = next;
    takeUser(next);
    emit changed();
}

// Leaves the signal to its callers. m_user is set first because both steps after it read it.
void ProfilePageState::takeUser(const std::optional<LoginUser>& user) {
    m_user = user;
    writeAuthorization();
    startDetached(loadAvatar());
}

void ProfilePageState::writeAuthorization() const {
    // A logout's clear stays until the next login writes again: a user the hub still holds
    // must not bring the signed-out account's credential back.
    if (!m_user || isCorvantaAuthorizationCleared()) {
        return;
    }
    const QString cookie = jsTrim(m_user->cookie);
    if (!cookie.isEmpty()) {
        setCorvantaAuthorization(cookie);
    }
}

QCoro::Task<> ProfilePageState::loadAvatar() {
    QPointer self(this);
    const QString email = m_user ? jsTrim(m_user->email) : QString();
    if (email.isEmpty()) {
        co_return;
    }
    const int index = co_await ProfileAvatarPreferences::load(email);
    // The user may change during the wait, so the email is compared again: an index loaded for one
    // account is dropped once another is on show.
    if (!self || !m_user || jsTrim(m_user->email) != email || index == m_avatarIndex) {
        co_return;
    }
    m_avatarIndex = index;
    emit changed();
}

void ProfilePageState::selectEntry(const QString& id) {
    // In the wide layout just the selection changes, and choosing the same id again signals
    // nothing. In the narrow one m_selectedId stays as it is and the router gets a page named, for
    // example, "profile-help".
    if (wide()) {
        if (m_selectedId != id) {
            m_selectedId = id;
            emit changed();
        }
        return;
    }
    if (m_router) {
        m_router->pushSecondaryPage(m_narrowPageBuilder, kNarrowPrefix + id);
    }
}

void ProfilePageState::openAccountCentre() {
    if (!m_user) {
        requestLogin();
        return;
    }
    selectEntry(kAccountId);
}

void ProfilePageState::clearSelection() {
    if (m_selectedId.isEmpty()) {
        return;
    }
    m_selectedId.clear();
    emit changed();
}

void ProfilePageState::requestLogin() {
    if (m_router) {
        m_router->goToLoginForGuest();
    }
}

void ProfilePageState::pressScanLogin() {
    AppInfoMessage::showInfo(UiI18n::tr(m_user ? QStringLiteral("common.use.app.logging")
                                               : QStringLiteral("guest.scanLogin.loginRequired")));
}

void ProfilePageState::pressLoginRow(QQuickItem* context) {
    startDetached(pressLoginRowTask(QPointer<QQuickItem>(context)));
}

// Three cases: with no user the login page is asked for; a guest is logged out and sent to
// "/login"; a signed-in user is logged out after confirming. Pointers to the page, the session and
// the context item are guarded, as they can be deleted while a logout or the dialog is pending.
QCoro::Task<> ProfilePageState::pressLoginRowTask(QPointer<QQuickItem> context) {
    QPointer self(this);
    if (!m_user) {
        requestLogin();
        co_return;
    }
    QPointer<AuthSessionController> guardedSession(session());
    if (m_user->isGuest) {
        // The guest session ends so that the learner can log in; no confirmation.
        if (guardedSession) {
            co_await guardedSession->logout();
        }
        if (!self || !m_router) {
            co_return;
        }
        m_router->notifyNavigationChanged();
        m_router->go(QStringLiteral("/login"));
        co_return;
    }
    const QString title = QStringLiteral("account.main.logout");
    const bool confirmed = co_await awaitAppDialog(
        showAppConfirm(context.data(), title, QStringLiteral("account.main.logoutConfirm"), title,
                       QStringLiteral("common.cancel")));
    if (!self || !confirmed) {
        co_return;
    }
    // The session may have lost its user while the dialog was open, in which case login is
    // requested and no logout is run.
    if (!m_user) {
        requestLogin();
        co_return;
    }
    if (guardedSession) {
        co_await guardedSession->logout();
    }
}

void ProfilePageState::adoptUser(const QVariant& value) {
    // A value of another type could come out as a default-constructed LoginUser and replace the
    // real one, so the type has to match exactly.
    if (value.metaType() != QMetaType::fromType<LoginUser>()) {
        return;
    }
    const LoginUser user = value.value<LoginUser>();
    // Set before updateUser is called, whose notice can run followSession while this call is still
    // open.
    m_user = user;
    writeAuthorization();
    emit changed();
    if (AuthSessionController* current = session()) {
        current->updateUser(user);
    }
}

void ProfilePageState::adoptAvatar(int index) {
    // The index is shown here but not stored; one outside 0 to kAvatarCount - 1 leaves the present
    // picture.
    if (index < 0 || index >= ProfileAvatarPreferences::kAvatarCount || index == m_avatarIndex) {
        return;
    }
    m_avatarIndex = index;
    emit changed();
}

}  // namespace corvanta
