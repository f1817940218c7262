/*
 * Shows a word card as a system notification and turns a tap on it back into the card's pop-up.
 * Showing and cancelling both wait for one shared start of the backend and use the same
 * notification id. The card travels inside the notification as a JSON payload; a tap decodes it,
 * keeps it as the pending card and opens it through the application hooks after the next frame.
 * Showing and cancelling test a QPointer again after waiting, since the service may be destroyed
 * meanwhile.
 */
#include "services/word_card/word_card_notification_service.h"

#include <QPointer>
#include <QTimer>

#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/utils/text_semantics.h"
#include "services/word_card/freedesktop_notification_backend.h"
#include "services/word_card/word_card_image_store_io.h"

namespace corvanta {

WordCardNotificationService& WordCardNotificationService::instance() {
    static WordCardNotificationService* service =
        new WordCardNotificationService(std::make_shared<FreedesktopNotificationBackend>());
    return *service;
}

WordCardNotificationService::WordCardNotificationService(
    std::shared_ptr<NotificationBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {
    // Only this hook gets a default: a zero timer runs the callback on a later pass of the event
    // loop, not inside the caller.
    m_hooks.afterNextFrame = [](std::function<void()> callback) {
        QTimer::singleShot(0, std::move(callback));
    };
}

void WordCardNotificationService::setAppHooks(AppHooks hooks) {
    // Replaces all three hooks at once, the default timer included. A card that is already pending
    // is not retried here; that takes a call to onAppReady().
    m_hooks = std::move(hooks);
}

QCoro::Task<bool> WordCardNotificationService::initialize() {
    // Stored before anything is awaited, so overlapping callers join the same run. A false answer
    // is kept too and is not retried.
    if (!m_initialization.isValid()) {
        m_initialization = SharedTask<bool>::start(initializeOnce());
    }
    const SharedTask<bool> initialization = m_initialization;
    co_return co_await initialization.result();
}

QCoro::Task<bool> WordCardNotificationService::initializeOnce() {
    QPointer self(this);
    // The time zone is the system's (QTimeZone::systemTimeZone) and nothing is scheduled, so
    // there is no time-zone database to prepare.
    bool ready = false;
    // Named: this compiler destroys a temporary operand of co_await twice.
    NotificationBackend::TapHandler onTap = [self](const QString& payload) {
        if (self) {
            self->handleNotificationResponse(payload);
        }
    };
    try {
        ready = co_await m_backend->initialize(std::move(onTap));
    } catch (...) {
        ready = false;
    }
    // Tested before a member is touched, because the service may have gone during the await.
    if (!self || !ready) {
        co_return false;
    }
    m_initialized = true;
    if (!m_listeningToSchedule) {
        m_listeningToSchedule = true;
        connect(&LearningScheduleSettingsStorage::revision(), &RevisionCounter::valueChanged, this,
                &WordCardNotificationService::handleScheduleSettingsChanged);
    }
    // Launching from a notification needs a D-Bus-activatable desktop file; this application is
    // never launched that way, so there is no launch payload to read.
    co_return true;
}

QCoro::Task<bool> WordCardNotificationService::requestPermissions() {
    co_await initialize();
    // Nobody is asked, and the grant is recorded whatever initialize() answered, so
    // showWordCardNow() tests m_initialized itself.
    m_permissionGranted = true;
    co_return true;
}

QCoro::Task<> WordCardNotificationService::showWordCardNow(WordCardData card) {
    if (!card.isValid()) {
        co_return;
    }
    QPointer self(this);
    try {
        co_await initialize();
        // The order matters: self is tested before m_initialized is read, and once more after the
        // second await.
        if (!self || !m_initialized || !co_await requestPermissions() || !self) {
            co_return;
        }
        SystemNotification notification;
        notification.title = notificationTitle(card);
        notification.body = notificationBody(card);
        notification.payload = encodePayload(card);
        // Other image sources leave imagePath unset, and a picture that could not be stored gives
        // an empty path; the notification is still shown.
        if (card.imageSrc.startsWith(QLatin1String("assets/"))) {
            notification.imagePath =
                (co_await persistWordCardImage(card.imageSrc)).value_or(QString());
        }
        if (!self) {
            co_return;
        }
        co_await m_backend->show(kNotificationId, std::move(notification));
    } catch (...) {
    }
}

QCoro::Task<> WordCardNotificationService::cancelWordCardNotification() {
    QPointer self(this);
    try {
        co_await initialize();
        if (self && m_initialized) {
            co_await m_backend->cancel(kNotificationId);
        }
    } catch (...) {
    }
}

void WordCardNotificationService::handleScheduleSettingsChanged() {
    QPointer self(this);
    m_tasks.enqueue([self]() -> QCoro::Task<> {
        // The pointer is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the lambda object, which may be gone when the coroutine
        // resumes.
        return [](QPointer<WordCardNotificationService> service) -> QCoro::Task<> {
            if (service) {
                co_await service->cancelWordCardNotification();
            }
        }(self);
    });
}

void WordCardNotificationService::handleNotificationResponse(const QString& payload) {
    std::optional<WordCardData> card = decodePayload(payload);
    if (!card) {
        return;
    }
    // A newer tap replaces a card that has not been opened yet.
    m_pendingCard = std::move(card);
    onAppReady();
}

void WordCardNotificationService::onAppReady() {
    if (!m_pendingCard || !m_hooks.afterNextFrame) {
        return;
    }
    QPointer self(this);
    m_hooks.afterNextFrame([self] {
        // Checked again because the callback runs later: after two quick taps the second callback
        // finds no card. Without a navigator the card stays pending for the next onAppReady().
        if (!self || !self->m_pendingCard || !self->m_hooks.hasNavigatorContext ||
            !self->m_hooks.hasNavigatorContext()) {
            return;
        }
        // Emptied before the pop-up opens, so a nested onAppReady() cannot open the same card
        // twice.
        const WordCardData card = *std::exchange(self->m_pendingCard, std::nullopt);
        if (self->m_hooks.openPopup) {
            self->m_hooks.openPopup(card);
        }
    });
}

QString WordCardNotificationService::encodePayload(const WordCardData& card) {
    const Json payload{{"type", kPayloadType}, {"card", card.toJson()}};
    return QString::fromStdString(jsonDump(payload));
}

std::optional<WordCardData> WordCardNotificationService::decodePayload(const QString& payload) {
    if (jsIsBlank(payload)) {
        return std::nullopt;
    }
    try {
        const std::optional<Json> decoded = jsonDecode(payload);
        if (!decoded || !decoded->is_object() ||
            jsonValueAt(*decoded, "type") != Json(kPayloadType)) {
            return std::nullopt;
        }
        const Json& card = jsonValueAt(*decoded, "card");
        if (!card.is_object()) {
            return std::nullopt;
        }
        return WordCardData::fromJson(card);
    } catch (...) {
        return std::nullopt;
    }
}

QString WordCardNotificationService::notificationTitle(const WordCardData& card) {
    return UiI18n::tr(QStringLiteral("word.today"), {card.word});
}

QString WordCardNotificationService::notificationBody(const WordCardData& card) {
    // A translation of blanks counts as none and gives the general hint. "apple" with " fruit "
    // gives "apple  ·  fruit".
    const QString translation = jsTrim(card.translation);
    if (translation.isEmpty()) {
        return UiI18n::tr(QStringLiteral("common.click.open.wordCard"));
    }
    return card.word + QStringLiteral("  \u00B7  ") + translation;
}

}  // namespace corvanta
