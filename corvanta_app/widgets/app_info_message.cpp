/*
 * Turns a message and its kind into a toast on one shared controller, and remembers how its texts
 * were made so that they can be made again in another language. The short helpers end in show(),
 * which prepares the texts, drops the records of toasts that have gone, and files a new record
 * under the id it hands to the controller. retranslateAppInfoMessages() later walks the
 * controller's toasts and finds those records by id. The counter, the records, the controller and
 * the instance are function-local statics, so every caller works on the same ones.
 */
#include "app_info_message.h"

#include <QHash>
#include <QQmlEngine>

#include <algorithm>

#include "app_info_message_texts.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

namespace {

int& messageCounter() {
    static int counter = 0;
    return counter;
}

// What a shown toast was made of, by its id: its texts again in another language.
struct ShownText {
    QString titleKey;
    // Empty when the detail has no known source; a retranslation then leaves the detail as it is.
    AppOverlayTextSource detail;
};

QHash<QString, ShownText>& shownTexts() {
    static QHash<QString, ShownText> texts;
    return texts;
}

}  // namespace

AppInfoMessage::AppInfoMessage(QObject* parent) : QObject(parent) {}

AppInfoMessage* AppInfoMessage::instance() {
    static AppInfoMessage* messages = new AppInfoMessage();
    return messages;
}

AppInfoMessage* AppInfoMessage::create(QQmlEngine*, QJSEngine*) {
    AppInfoMessage* messages = instance();
    // The static pointer in instance() outlives any one engine. Without C++ ownership, a QML
    // engine could delete the object on its way out and leave C++ callers with a dangling pointer.
    QQmlEngine::setObjectOwnership(messages, QQmlEngine::CppOwnership);
    return messages;
}

tessera::PToastController* AppInfoMessage::controller() {
    static tessera::PToastController* toasts = new tessera::PToastController();
    return toasts;
}

std::chrono::milliseconds AppInfoMessage::defaultDuration(AppInfoMessageType type) {
    using namespace std::chrono_literals;
    return type == AppInfoMessageType::error ? 8000ms : 5000ms;
}

QString AppInfoMessage::titleKey(AppInfoMessageType type) {
    switch (type) {
        case AppInfoMessageType::info:
            return QStringLiteral("common.info.message");
        case AppInfoMessageType::success:
            return QStringLiteral("common.success.message");
        case AppInfoMessageType::error:
            return QStringLiteral("error.message");
        case AppInfoMessageType::warn:
            return QStringLiteral("common.warn.message");
    }
    // Reached only by a value outside the enumerators, which is then titled as an info message.
    return QStringLiteral("common.info.message");
}

tessera::PSeverity::Value AppInfoMessage::severity(AppInfoMessageType type) {
    switch (type) {
        case AppInfoMessageType::info:
            return tessera::PSeverity::Info;
        case AppInfoMessageType::success:
            return tessera::PSeverity::Success;
        case AppInfoMessageType::error:
            return tessera::PSeverity::Danger;
        case AppInfoMessageType::warn:
            return tessera::PSeverity::Warning;
    }
    return tessera::PSeverity::Info;
}

void AppInfoMessage::show(const QString& message, AppInfoMessageType type,
                          std::optional<std::chrono::milliseconds> duration) {
    const QString detailText =
        type == AppInfoMessageType::error
            ? UserFacingErrorMessage::sanitize(
                  message, appOverlayTr(QStringLiteral("common.unusual.network.connection")))
            : message;
    // The counter never hands out the same number twice in normal use (app-toast-0, app-toast-1,
    // ...), so two toasts with the same message still have separate records.
    const QString id = QStringLiteral("app-toast-") + QString::number(messageCounter()++);
    const QString title = appOverlayTr(titleKey(type));
    std::optional<QString> detail;
    // A blank message gives a toast with a title and no detail, rather than an empty detail.
    if (!jsIsBlank(detailText)) {
        detail = detailText;
    }
    // Toasts gone from the screen take their texts with them.
    QHash<QString, ShownText>& texts = shownTexts();
    const QList<tessera::PToastItem> shown = controller()->messages();
    // This must run before the insert below: the new id is not on the controller yet, so a later
    // sweep would count its record as gone and drop it.
    for (auto it = texts.begin(); it != texts.end();) {
        const bool gone =
            std::none_of(shown.cbegin(), shown.cend(),
                         [&](const tessera::PToastItem& item) { return item.id() == it.key(); });
        it = gone ? texts.erase(it) : std::next(it);
    }
    texts.insert(id,
                 {titleKey(type), detail ? appOverlaySourceOf(*detail) : AppOverlayTextSource()});
    controller()->show(id, title, detail, severity(type), duration.value_or(defaultDuration(type)));
}

// Rebuilds each toast from its record, keeping its id, severity, duration and repeat count, so
// that only the texts can differ.
void retranslateAppInfoMessages() {
    QHash<QString, ShownText>& texts = shownTexts();
    tessera::PToastController* toasts = AppInfoMessage::controller();
    const QList<tessera::PToastItem> items = toasts->messages();
    QHash<QString, ShownText> kept;
    QList<tessera::PToastItem> retranslated;
    for (const tessera::PToastItem& item : items) {
        const auto found = texts.constFind(item.id());
        // A toast without a record was not put up by show(), so there is no key to translate it
        // from and it stays unchanged.
        if (found == texts.cend()) {
            retranslated.append(item);
            continue;
        }
        kept.insert(item.id(), *found);
        const std::optional<QString> detail =
            found->detail ? std::optional<QString>(found->detail()) : item.detail();
        retranslated.append(tessera::PToastItem(item.id(), appOverlayTr(found->titleKey), detail,
                                                item.severity(), item.duration(),
                                                item.repeatCount()));
    }
    // Only the records of toasts still on the controller were copied, so this also prunes the
    // rest.
    texts = kept;
    // Nothing is removed or added when the new texts equal the old ones.
    if (retranslated == items) {
        return;
    }
    // In place and in order: the stack keeps each toast by its id and takes its new texts.
    for (const tessera::PToastItem& item : items) {
        toasts->remove(item.id());
    }
    for (const tessera::PToastItem& item : retranslated) {
        toasts->add(item);
    }
}

void AppInfoMessage::showInfo(const QString& message) {
    show(message, AppInfoMessageType::info);
}

void AppInfoMessage::showSuccess(const QString& message) {
    show(message, AppInfoMessageType::success);
}

void AppInfoMessage::showWarn(const QString& message) {
    show(message, AppInfoMessageType::warn);
}

void AppInfoMessage::showError(const QString& message,
                               std::optional<std::chrono::milliseconds> duration) {
    show(message, AppInfoMessageType::error, duration);
}

// Passes the default explicitly, which gives the same 5000 ms as showInfo().
void AppInfoMessage::showInfoWithoutContext(const QString& message) {
    show(message, AppInfoMessageType::info, defaultDuration(AppInfoMessageType::info));
}

void AppInfoMessage::showSuccessWithoutContext(const QString& message) {
    show(message, AppInfoMessageType::success, defaultDuration(AppInfoMessageType::success));
}

}  // namespace corvanta
