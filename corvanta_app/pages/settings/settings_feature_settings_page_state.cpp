/*
 * Holds the daily reminder's schedule record for the settings page and opens the time and language
 * pickers. load() fills the record from storage; after that each edit goes through
 * settingsFeatureUpdateLearningSettings(), which replaces the record in memory, emits changed()
 * and queues a save. The coroutines that await storage or a dialog check a QPointer to the page
 * before they touch it again.
 */
#include "settings_feature_settings_page_state.h"

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "l10n/uii18n_state.h"
#include "locale_controller.h"
#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/utils/detached_task.h"
#include "settings_language_table.h"
#include "theme_controller.h"

#include <QQmlComponent>
#include <QQuickWindow>

namespace corvanta {

namespace {

// Both parameters are taken by value, so the coroutine frame keeps the saver and the record alive
// until the save has ended.
QCoro::Task<> saveIgnoringErrors(SettingsFeatureSettingsPageState::Saver save,
                                 LearningScheduleSettings settings) {
    try {
        co_await save(settings);
    } catch (...) {
    }
}

}  // namespace

SettingsFeatureSettingsPageState::SettingsFeatureSettingsPageState(QObject* parent)
    : QObject(parent),
      // A new storage object for each call, as the page asks for.
      m_load([]() -> QCoro::Task<LearningScheduleSettings> {
          // The temporary storage object lives to the end of the full expression, so it outlasts
          // the awaited load.
          co_return co_await LearningScheduleSettingsStorage().load();
      }),
      m_save([](LearningScheduleSettings settings) -> QCoro::Task<> {
          co_await LearningScheduleSettingsStorage().save(settings);
      }) {
    connect(LocaleController::instance(), &LocaleController::localeChanged, this,
            &SettingsFeatureSettingsPageState::changed);
    UiI18nState::onTextsChanged(this, [this] { emit changed(); });
}

// Affects later calls only: a save already queued holds its own copy of the earlier saver.
void SettingsFeatureSettingsPageState::setStorage(Loader load, Saver save) {
    m_load = std::move(load);
    m_save = std::move(save);
}

QString SettingsFeatureSettingsPageState::languageName() const {
    return settingsFeatureLanguageName(
        LocaleController::instance()->locale().value_or(appLanguages().first().locale));
}

QString SettingsFeatureSettingsPageState::settingsFeatureFormatTime(int hour, int minute) {
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

void SettingsFeatureSettingsPageState::load() {
    startDetached(settingsFeatureLoadLearningSettings());
}

QCoro::Task<> SettingsFeatureSettingsPageState::settingsFeatureLoadLearningSettings() {
    QPointer self(this);
    try {
        const LearningScheduleSettings loaded = co_await m_load();
        if (!self) {
            co_return;
        }
        m_settings = loaded;
    } catch (...) {
        // The defaults stay on show.
        if (!self) {
            co_return;
        }
    }
    // Reached after a failed load too, so the page leaves its loading state either way.
    m_loading = false;
    emit changed();
}

void SettingsFeatureSettingsPageState::setReminderEnabled(bool enabled) {
    // Builds on the record in memory rather than on storage, so an earlier edit whose save is
    // still queued is carried along.
    settingsFeatureUpdateLearningSettings(
        m_settings.copyWith({.reminderEnabled = enabled}));
}

void SettingsFeatureSettingsPageState::settingsFeatureUpdateLearningSettings(
    const LearningScheduleSettings& settings) {
    m_settings = settings;
    emit changed();
    // The chain swallows every failure, so later saves still run in order; a queued save runs
    // to its end after the page has gone.
    Saver save = m_save;
    // Each job captures the record as it stood at its own call. Two quick edits are therefore
    // written as two whole records, the later one last.
    startDetached(m_saves.enqueue(
        [save, settings]() { return saveIgnoringErrors(save, settings); }));
}

void SettingsFeatureSettingsPageState::pickReminderTime(QQuickItem* context,
                                                        QQmlComponent* picker) {
    startDetached(settingsFeaturePickReminderTime(QPointer<QQuickItem>(context),
                                                  QPointer<QQmlComponent>(picker)));
}

QCoro::Task<> SettingsFeatureSettingsPageState::settingsFeaturePickReminderTime(
    QPointer<QQuickItem> context, QPointer<QQmlComponent> picker) {
    QPointer self(this);
    // With the reminder off there is no time to pick, so no dialog opens.
    if (!context || !picker || !m_settings.reminderEnabled) {
        co_return;
    }
    const LearningScheduleSettings base = m_settings;
    AppDialogOptions options;
    options.title = UiI18n::tr(QStringLiteral("common.choose.daily.taskRemindTime"));
    options.content = picker.data();
    options.maxWidth = 360;
    QQuickWindow* window = context->window();
    const QVariant picked = co_await awaitAppDialog(showAppDialog(context.data(), options), window);
    // The page may have been destroyed while the dialog was open; the picked time is then dropped.
    if (!self) {
        co_return;
    }
    applyPickedTime(base, picked);
}

void SettingsFeatureSettingsPageState::applyPickedTime(const LearningScheduleSettings& base,
                                                       const QVariant& picked) {
    // A dismissed dialog gives a value that converts to an empty map, so both keys are missing and
    // nothing is saved. A map with hour 7 and minute 5 updates the record, and reminderTimeText()
    // then reads "07:05".
    const QVariantMap time = picked.toMap();
    if (!time.contains(QStringLiteral("hour")) || !time.contains(QStringLiteral("minute"))) {
        return;
    }
    settingsFeatureUpdateLearningSettings(
        base.copyWith({.reminderHour = time.value(QStringLiteral("hour")).toInt(),
                       .reminderMinute = time.value(QStringLiteral("minute")).toInt()}));
}

void SettingsFeatureSettingsPageState::showLanguagePicker(QQuickItem* context,
                                                          QQmlComponent* picker) {
    // The window is needed as well as the item, because its width decides the form of the picker.
    if (!context || !picker || !context->window()) {
        return;
    }
    if (context->window()->width() >= 600) {
        AppDialogOptions options;
        options.content = picker;
        options.maxWidth = 800;
        // The picker's result is not used here. The wrapper takes the task as a parameter, so its
        // own frame keeps the task alive until the dialog closes.
        startDetached([](QCoro::Task<QVariant> shown) -> QCoro::Task<> {
            co_await std::move(shown);
        }(showAppDialog(context, options)));
        return;
    }
    AppBottomSheetOptions options;
    options.backgroundColor = ThemeController::instance()->design().surface;
    options.builder = picker;
    options.isScrollControlled = true;
    options.showDragHandle = true;
    startDetached([](QCoro::Task<QVariant> shown) -> QCoro::Task<> {
        co_await std::move(shown);
    }(showAppModalBottomSheet(context, std::move(options))));
}

}  // namespace corvanta
