/*
 * Keeps the per-account choice that silences the WeChat binding prompt and opens the two binding
 * views. The choice is stored under a key derived from the normalised e-mail, and a blank e-mail
 * never reaches the store. The dialog is awaited and its result comes back as a LoginUser or
 * nothing, while the page is handed to the caller and reports through a relay object that it owns.
 * Both views receive the user as an initial property and need an item that belongs to a QML
 * engine.
 */
#include "wechat_feature_access.h"

#include "app_dialogs.h"
#include "preference_store.h"
#include "qml_object_creation.h"
#include "services/storage/app_preferences.h"
#include "services/utils/text_semantics.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>

namespace corvanta {

namespace {

const QUrl kDialogHostUrl(QStringLiteral("qrc:/Corvanta/Profile/WechatBindingDialogHost.qml"));
const QUrl kPageUrl(QStringLiteral("qrc:/Corvanta/Profile/WechatBindingPage.qml"));

// Hands the page's userUpdated(var) signal to a C++ callback.
class UserUpdateRelay : public QObject {
    Q_OBJECT

public:
    UserUpdateRelay(std::function<void(const LoginUser&)> callback, QObject* parent)
        : QObject(parent), m_callback(std::move(callback)) {}

public Q_SLOTS:
    // The meta type must match exactly: a value of another type is dropped, as is each update when
    // the callback is empty.
    void relay(const QVariant& user) {
        if (m_callback && user.metaType() == QMetaType::fromType<LoginUser>()) {
            m_callback(user.value<LoginUser>());
        }
    }

private:
    std::function<void(const LoginUser&)> m_callback;
};

// An invalid value, such as a dialog result that carries no user, gives none instead of a
// default-constructed LoginUser.
std::optional<LoginUser> userFrom(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<LoginUser>()) {
        return value.value<LoginUser>();
    }
    return std::nullopt;
}

}  // namespace

WechatBindingPreferences::WechatBindingPreferences() : m_store(appPreferenceStore()) {}

WechatBindingPreferences::WechatBindingPreferences(PreferenceStore& store) : m_store(store) {}

QString WechatBindingPreferences::keyFor(const QString& email) {
    // Spellings that differ in case or outer blanks share one entry: " Ab " and "ab" both give
    // "wechat_binding_suppressed_ab".
    const QString normalized = jsToLowerCase(jsTrim(email));
    if (normalized.isEmpty()) {
        return {};
    }
    return QLatin1String(kKeyPrefix) + normalized;
}

QCoro::Task<> WechatBindingPreferences::setSuppressed(QString email) {
    const QString key = keyFor(email);
    if (key.isEmpty()) {
        co_return;
    }
    try {
        m_store.setBool(key, true);
    } catch (...) {
        // The learner is asked again next time.
    }
    co_return;
}

QCoro::Task<> WechatBindingPreferences::clearSuppressed(QString email) {
    // Nothing is caught here, unlike in the other two tasks: an exception from the store reaches
    // whoever awaits this one.
    const QString key = keyFor(email);
    if (!key.isEmpty()) {
        m_store.remove(key);
    }
    co_return;
}

QCoro::Task<bool> WechatBindingPreferences::isSuppressed(QString email) {
    const QString key = keyFor(email);
    if (key.isEmpty()) {
        co_return false;
    }
    try {
        co_return m_store.getBool(key).value_or(false);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> isWechatBindingSuppressed(QString email) {
    // Lives in this coroutine's frame, so it outlasts the inner task that uses it.
    WechatBindingPreferences preferences;
    co_return co_await preferences.isSuppressed(std::move(email));
}

QCoro::Task<std::optional<LoginUser>> openWechatBindingDialogIfEnabled(QQuickItem* context,
                                                                       LoginUser user) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window()) {
        qWarning() << "The WeChat binding dialog needs an item shown in a QML window";
        co_return std::nullopt;
    }
    // The content is built by the dialog later; the host keeps the user for it until then.
    std::unique_ptr<QObject> host = createQmlObjectFor(
        context, kDialogHostUrl, {{QStringLiteral("user"), QVariant::fromValue(user)}});
    if (!host) {
        co_return std::nullopt;
    }
    AppDialogOptions options;
    options.content = host->property("content").value<QQmlComponent*>();
    options.barrierDismissible = false;
    const QVariant result = co_await showAppDialog(context, options);
    co_return userFrom(result);
}

std::unique_ptr<QQuickItem> buildWechatBindingPageIfEnabled(
    QQuickItem* context, LoginUser user, std::function<void(const LoginUser&)> onUserUpdated) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qWarning() << "The WeChat binding page needs a QML engine";
        return nullptr;
    }
    std::unique_ptr<QObject> object = createQmlObjectFor(
        context, kPageUrl, {{QStringLiteral("user"), QVariant::fromValue(user)}});
    // Until the release below, both pointers refer to the same object. If the cast fails, page is
    // null and object still deletes what was created.
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(object.get()));
    if (!page) {
        return nullptr;
    }
    object.release();
    // As a child of the page, the relay and the callback it holds live exactly as long as the
    // page.
    auto* relay = new UserUpdateRelay(std::move(onUserUpdated), page.get());
    // The signal is declared in QML and has no C++ member pointer, so it is connected by its
    // signature; a QML var parameter appears as QVariant.
    QObject::connect(page.get(), SIGNAL(userUpdated(QVariant)), relay, SLOT(relay(QVariant)));
    return page;
}

}  // namespace corvanta

#include "wechat_feature_access.moc"
