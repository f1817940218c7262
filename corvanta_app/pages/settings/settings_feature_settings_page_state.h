#pragma once

#include "models/learning_schedule_settings.h"
#include "services/utils/serial_queue.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <qcoro/qcorotask.h>

#include <functional>

class QQmlComponent;

namespace corvanta {

// The settings page: the interface language, the software update entry and the daily reminder.
// Changes show at once; their saves run one after another, each of the whole schedule record.
class SettingsFeatureSettingsPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool reminderEnabled READ reminderEnabled NOTIFY changed)
    Q_PROPERTY(QString reminderTimeText READ reminderTimeText NOTIFY changed)
    Q_PROPERTY(int reminderHour READ reminderHour NOTIFY changed)
    Q_PROPERTY(int reminderMinute READ reminderMinute NOTIFY changed)
    Q_PROPERTY(QString languageName READ languageName NOTIFY changed)

public:
    using Loader = std::function<QCoro::Task<LearningScheduleSettings>()>;
    using Saver = std::function<QCoro::Task<>(LearningScheduleSettings)>;

    explicit SettingsFeatureSettingsPageState(QObject* parent = nullptr);

    // Tests replace the schedule storage.
    void setStorage(Loader load, Saver save);

    bool loading() const { return m_loading; }
    const LearningScheduleSettings& settings() const { return m_settings; }
    bool reminderEnabled() const { return m_settings.reminderEnabled; }
    int reminderHour() const { return m_settings.reminderHour; }
    int reminderMinute() const { return m_settings.reminderMinute; }
    QString reminderTimeText() const {
        return settingsFeatureFormatTime(m_settings.reminderHour, m_settings.reminderMinute);
    }
    QString languageName() const;

    // "07:05".
    static QString settingsFeatureFormatTime(int hour, int minute);

    Q_INVOKABLE void load();
    QCoro::Task<> settingsFeatureLoadLearningSettings();
    Q_INVOKABLE void setReminderEnabled(bool enabled);
    // Shows the time picker (`picker`, a dialog body that closes with {hour, minute}).
    Q_INVOKABLE void pickReminderTime(QQuickItem* context, QQmlComponent* picker);
    QCoro::Task<> settingsFeaturePickReminderTime(QPointer<QQuickItem> context,
                                                  QPointer<QQmlComponent> picker);
    // A picked time (or none) as the picker hands it back.
    void applyPickedTime(const LearningScheduleSettings& base, const QVariant& picked);
    void settingsFeatureUpdateLearningSettings(const LearningScheduleSettings& settings);
    // A dialog from 600 wide, else a bottom sheet.
    Q_INVOKABLE void showLanguagePicker(QQuickItem* context, QQmlComponent* picker);
    // The save chain is idle.
    QCoro::Task<> whenSaved() { return m_saves.whenIdle(); }

Q_SIGNALS:
    void changed();

private:
    Loader m_load;
    Saver m_save;
    LearningScheduleSettings m_settings;
    bool m_loading = true;
    SerialQueue m_saves;
};

}  // namespace corvanta
