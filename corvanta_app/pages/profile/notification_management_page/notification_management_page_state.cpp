/*
 * Holds the word-card pop-up settings for QML, shows a change at once and saves it in the
 * background. load() replaces the defaults in m_settings with the stored record; the setters and
 * the two pickers then go through updateSettings, which assigns, signals and queues a save on
 * m_saves. Storage, notifications, the desktop card, the pop-up and messages are reached through
 * the functions in m_services, filled in by the constructor. The invokable methods start
 * coroutines detached, and these test a QPointer to the page after a wait before they touch it
 * again.
 */
#include "notification_management_page_state.h"

#include "app_dialogs.h"
#include "app_info_message.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "services/audio/audio_url_candidates.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/utils/detached_task.h"
#include "services/utils/user_facing_error_message.h"
#include "services/word_card/desktop_word_card_floating_service.h"
#include "services/word_card/word_card_notification_service.h"
#include "settings_feature_settings_page_state.h"
#include "word_card_popup.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace corvanta {

namespace {

// A free coroutine that takes its arguments by value, so its frame owns the functions and the
// record even when the page is deleted during the save. A failed save is handled here and does not
// travel on into the queue; the message is shown only while the page is still there.
QCoro::Task<> saveReportingFailure(
    std::function<QCoro::Task<>(LearningScheduleSettings)> save,
    std::function<void(const QString&, AppInfoMessageType)> showMessage,
    QPointer<NotificationManagementPageState> page, LearningScheduleSettings settings) {
    try {
        co_await save(settings);
    } catch (...) {
        if (page) {
            showMessage(UiI18n::tr(QStringLiteral("common.saved.editor.failureValue"),
                                   {std::current_exception()}),
                        AppInfoMessageType::error);
        }
    }
}

}  // namespace

NotificationManagementPageState::NotificationManagementPageState(QObject* parent)
    : QObject(parent) {
    // Neither of the two coroutine lambdas, load and save, captures anything: a capture would live
    // in the closure and not in the coroutine's frame. The temporary storage object lasts until
    // its co_await has finished.
    m_services.load = []() -> QCoro::Task<LearningScheduleSettings> {
        co_return co_await LearningScheduleSettingsStorage().load();
    };
    m_services.save = [](LearningScheduleSettings settings) -> QCoro::Task<> {
        co_await LearningScheduleSettingsStorage().save(settings);
    };
    m_services.requestPermissions = [] {
        return WordCardNotificationService::instance().requestPermissions();
    };
    m_services.showWordCardNow = [](WordCardData card) {
        return WordCardNotificationService::instance().showWordCardNow(std::move(card));
    };
    m_services.initializeDesktopCard = [] {
        return DesktopWordCardFloatingService::instance().initialize();
    };
    m_services.showDesktopPreview = [](WordCardData card) {
        DesktopWordCardFloatingService::instance().showPreview(card);
    };
    m_services.showWordCardPopup = [](QQuickItem* context, WordCardData card) {
        return corvanta::showWordCardPopup(context, std::move(card));
    };
    m_services.showMessage = [](const QString& text, AppInfoMessageType type) {
        AppInfoMessage::show(text, type);
    };
    // The value and label texts are translated in their getters, so a language change needs just
    // the signal to make QML read them again.
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

void NotificationManagementPageState::setServices(Services services) {
    // Replaces the whole set, so a function left empty throws std::bad_function_call when it is
    // called. Saves already queued keep the copies they captured.
    m_services = std::move(services);
}

QString NotificationManagementPageState::formatTime(int hour, int minute) {
    return SettingsFeatureSettingsPageState::settingsFeatureFormatTime(hour, minute);
}

const QList<int>& NotificationManagementPageState::offeredIntervals() {
    // Serves both the dialog's options and the check in applyPickedInterval, so a value added here
    // is offered and accepted alike.
    static const QList<int> intervals{15, 30, 60, 120, 300};
    return intervals;
}

WordCardData NotificationManagementPageState::previewCard() {
    static const QString key = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/carrots.mp3");
    QString host = AudioUrlHosts::configured().audioFileHost;
    // Slashes at the end are dropped so that the join adds exactly one: a host ending in "//"
    // still gives host, "/", key. With no host left, the bare key is used.
    while (host.endsWith(QLatin1Char('/'))) {
        host.chop(1);
    }
    WordCardData card;
    card.word = QStringLiteral("carrots");
    card.translation = UiI18n::tr(QStringLiteral("common.carrots"));
    card.audioSrc = host.isEmpty() ? key : host + QLatin1Char('/') + key;
    card.imageSrc =
        QStringLiteral("assets/app_images/wordimages/Vegetables/vegetables-49 carrots.webp");
    return card;
}

QString NotificationManagementPageState::notificationTimeValue() const {
    return m_settings.wordCardPopupEnabled
               ? formatTime(m_settings.wordCardPopupHour, m_settings.wordCardPopupMinute)
               : UiI18n::tr(QStringLiteral("common.been.closed"));
}

QString NotificationManagementPageState::intervalValue() const {
    return m_settings.desktopWordCardEnabled
               ? UiI18n::tr(QStringLiteral("common.value.seconds"),
                            {m_settings.desktopWordCardIntervalSeconds})
               : UiI18n::tr(QStringLiteral("common.been.closed"));
}

QVariantList NotificationManagementPageState::intervalOptions() const {
    QVariantList options;
    // A stored interval outside the five offered, such as 45, leaves every option unchecked.
    for (const int seconds : offeredIntervals()) {
        options.append(QVariantMap{
            {QStringLiteral("seconds"), seconds},
            {QStringLiteral("label"),
             UiI18n::tr(QStringLiteral("common.value.seconds"), {seconds})},
            {QStringLiteral("checked"), seconds == m_settings.desktopWordCardIntervalSeconds}});
    }
    return options;
}

void NotificationManagementPageState::load() {
    startDetached(loadSettings());
}

QCoro::Task<> NotificationManagementPageState::loadSettings() {
    // After the co_await the page may be gone, in the handler as well, so both paths test self
    // first. Both also clear m_loading, without which the page would stay in its loading state
    // after a failure.
    QPointer self(this);
    try {
        const LearningScheduleSettings loaded = co_await m_services.load();
        if (!self) {
            co_return;
        }
        m_settings = loaded;
        m_loading = false;
        emit changed();
    } catch (...) {
        if (!self) {
            co_return;
        }
        // The defaults stay on show.
        m_loading = false;
        emit changed();
        m_services.showMessage(
            UiI18n::tr(QStringLiteral("common.fetch.book.dataFailed"), {std::current_exception()}),
            AppInfoMessageType::error);
    }
}

void NotificationManagementPageState::setWordCardPopupEnabled(bool enabled) {
    updateSettings(m_settings.copyWith({.wordCardPopupEnabled = enabled}));
}

void NotificationManagementPageState::setDesktopWordCardEnabled(bool enabled) {
    updateSettings(m_settings.copyWith({.desktopWordCardEnabled = enabled}));
}

void NotificationManagementPageState::updateSettings(const LearningScheduleSettings& settings) {
    // Assigning and signalling come before the save, so QML shows the new value without waiting
    // for storage. A failed save brings up a message and leaves m_settings as shown. Each queued
    // save holds the record as it was at its own change: picking 30 and then 60 seconds queues two
    // records, and running them in order leaves 60 stored.
    m_settings = settings;
    emit changed();
    // A queued save runs to its end after the page has gone; only its message needs the page.
    startDetached(m_saves.enqueue(
        [save = m_services.save, showMessage = m_services.showMessage, self = QPointer(this),
         settings]() { return saveReportingFailure(save, showMessage, self, settings); }));
}

void NotificationManagementPageState::pickNotificationTime(QQmlComponent* picker) {
    startDetached(pickTimeTask(QPointer<QQmlComponent>(picker)));
}

QCoro::Task<> NotificationManagementPageState::pickTimeTask(QPointer<QQmlComponent> picker) {
    QPointer self(this);
    // Nothing opens while the notification is off. The picker is held by QPointer because the
    // component may be deleted elsewhere; a null one ends the task.
    if (!m_contextItem || !picker || !m_settings.wordCardPopupEnabled) {
        co_return;
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("select.time.notification.card"));
    options.content = picker.data();
    options.maxWidth = 360;
    // Read before the wait, while m_contextItem is known to exist; the item may be gone by the
    // time the dialog closes.
    QQuickWindow* window = m_contextItem->window();
    const QVariant picked =
        co_await awaitAppDialog(showAppDialog(m_contextItem.data(), options), window);
    if (self) {
        applyPickedTime(picked);
    }
}

void NotificationManagementPageState::applyPickedTime(const QVariant& picked) {
    // A value that is not a map becomes an empty one through toMap(), so a dialog closed without a
    // choice fails the key test and saves nothing.
    const QVariantMap time = picked.toMap();
    if (!time.contains(QStringLiteral("hour")) || !time.contains(QStringLiteral("minute"))) {
        return;
    }
    updateSettings(
        m_settings.copyWith({.wordCardPopupHour = time.value(QStringLiteral("hour")).toInt(),
                             .wordCardPopupMinute = time.value(QStringLiteral("minute")).toInt()}));
}

void NotificationManagementPageState::pickDesktopWordCardInterval(QQmlComponent* choice) {
    startDetached(pickIntervalTask(QPointer<QQmlComponent>(choice)));
}

QCoro::Task<> NotificationManagementPageState::pickIntervalTask(QPointer<QQmlComponent> choice) {
    QPointer self(this);
    if (!m_contextItem || !choice || !m_settings.desktopWordCardEnabled) {
        co_return;
    }
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("automatic.switching.desktop.cards"));
    options.content = choice.data();
    options.maxWidth = 360;
    const QVariant picked = co_await showAppDialog(m_contextItem.data(), options);
    if (self) {
        applyPickedInterval(picked);
    }
}

void NotificationManagementPageState::applyPickedInterval(const QVariant& picked) {
    // toInt() yields 0 for an empty value, and isNumber tells that from a real number; 60 is
    // saved, while 45 is refused as not offered.
    bool isNumber = false;
    const int seconds = picked.toInt(&isNumber);
    // Only the dialog's options close it with a number; an unchanged one is saved again.
    if (!isNumber || !offeredIntervals().contains(seconds)) {
        return;
    }
    updateSettings(m_settings.copyWith({.desktopWordCardIntervalSeconds = seconds}));
}

void NotificationManagementPageState::showPreview() {
    if (!m_contextItem) {
        return;
    }
    startDetached(m_services.showWordCardPopup(m_contextItem.data(), previewCard()));
}

void NotificationManagementPageState::showDesktopPreview() {
    startDetached(showDesktopPreviewTask());
}

QCoro::Task<> NotificationManagementPageState::showDesktopPreviewTask() {
    QPointer self(this);
    // The preview is asked for once the initialisation has ended. m_services belongs to the page,
    // so self is tested before it is used again.
    co_await m_services.initializeDesktopCard();
    if (!self) {
        co_return;
    }
    m_services.showDesktopPreview(previewCard());
    m_services.showMessage(UiI18n::tr(QStringLiteral("common.desktop.hanging.cardOpen")),
                           AppInfoMessageType::success);
}

void NotificationManagementPageState::requestPermission() {
    startDetached(requestPermissionTask());
}

QCoro::Task<> NotificationManagementPageState::requestPermissionTask() {
    QPointer self(this);
    // The flag is set before the first wait, so a second press returns at once while a request is
    // open.
    if (m_requestingPermission) {
        co_return;
    }
    m_requestingPermission = true;
    emit changed();
    bool granted = false;
    try {
        granted = co_await m_services.requestPermissions();
    } catch (...) {
        // A failed request counts as not granted.
    }
    if (!self) {
        co_return;
    }
    // Cleared after a failed request too; left set, it would turn away every later one.
    m_requestingPermission = false;
    emit changed();
    if (granted) {
        m_services.showMessage(UiI18n::tr(QStringLiteral("notification.authority.open")),
                               AppInfoMessageType::success);
    } else {
        m_services.showMessage(
            UiI18n::tr(QStringLiteral("notification.authority.opened.allowNotificationSettings")),
            AppInfoMessageType::warn);
    }
}

void NotificationManagementPageState::sendTestNotification() {
    startDetached(sendTestNotificationTask());
}

QCoro::Task<> NotificationManagementPageState::sendTestNotificationTask() {
    QPointer self(this);
    // Named: this compiler destroys a temporary operand of co_await twice.
    const WordCardData card = previewCard();
    co_await m_services.showWordCardNow(card);
    if (!self) {
        co_return;
    }
    // Whether or not the desktop showed anything.
    m_services.showMessage(UiI18n::tr(QStringLiteral("common.trying.send.testNotificationBar")),
                           AppInfoMessageType::success);
}

}  // namespace corvanta
