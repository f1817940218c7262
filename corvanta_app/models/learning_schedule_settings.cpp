/*
 * Reads and writes the daily reminder and word card settings as two nested JSON sections. fromJson
 * fills each field through readers that fall back to the default when a section, key or usable
 * value is absent, and that hold numbers within their range. toJson writes the same keys back, and
 * copyWith lays the given changes over a copy.
 */
#include "models/learning_schedule_settings.h"

#include "models/json_value_utils.h"

#include <algorithm>

namespace corvanta {

namespace {

// A section that is absent or no object reads as an empty one, so its keys all fall back. The
// empty object is static because a reference to it is returned.
const Json& section(const Json& object, const char* key) {
    static const Json empty = Json::object();
    const Json& value = jsonValueAt(object, key);
    return value.is_object() ? value : empty;
}

// These settings take only "true"/"1" and "false"/"0" as words.
bool readBool(const Json& object, const char* key, bool fallback) {
    // Another word, even the "yes" that jsonBool accepts, leaves the fallback.
    return jsonBoolFromWords(jsonValueAt(object, key), {QLatin1String("true"), QLatin1String("1")},
                             {QLatin1String("false"), QLatin1String("0")})
        .value_or(fallback);
}

int readInt(const Json& object, const char* key, int fallback, int minimum, int maximum) {
    const std::optional<qint64> number = jsonRoundedIntOrNull(jsonValueAt(object, key));
    // The clamp works on qint64 before the cast, so a huge number cannot wrap into the range: for
    // the hour, 99999999999 gives 23, -1 gives 0 and 7.5 gives 8.
    return static_cast<int>(std::clamp<qint64>(number.value_or(fallback), minimum, maximum));
}

}  // namespace

LearningScheduleSettings LearningScheduleSettings::fromJson(const Json& object) {
    const LearningScheduleSettings defaults;
    const Json& reminder = section(object, "daily_reminder");
    const Json& popup = section(object, "word_card_popup");
    LearningScheduleSettings settings;
    settings.reminderEnabled = readBool(reminder, "enabled", defaults.reminderEnabled);
    settings.reminderHour = readInt(reminder, "hour", defaults.reminderHour, 0, 23);
    settings.reminderMinute = readInt(reminder, "minute", defaults.reminderMinute, 0, 59);
    settings.wordCardPopupEnabled = readBool(popup, "enabled", defaults.wordCardPopupEnabled);
    settings.wordCardPopupHour = readInt(popup, "hour", defaults.wordCardPopupHour, 0, 23);
    settings.wordCardPopupMinute = readInt(popup, "minute", defaults.wordCardPopupMinute, 0, 59);
    // The desktop card shares the popup's section but has its own switch, so either can be on
    // without the other.
    settings.desktopWordCardEnabled =
        readBool(popup, "desktop_enabled", defaults.desktopWordCardEnabled);
    settings.desktopWordCardIntervalSeconds =
        readInt(popup, "interval_seconds", defaults.desktopWordCardIntervalSeconds, 5, 3600);
    return settings;
}

Json LearningScheduleSettings::toJson() const {
    // The keys written here must match those fromJson reads; one renamed on this side alone would
    // come back as its default.
    Json reminder = Json::object();
    reminder["enabled"] = reminderEnabled;
    reminder["hour"] = reminderHour;
    reminder["minute"] = reminderMinute;
    Json popup = Json::object();
    popup["enabled"] = wordCardPopupEnabled;
    popup["hour"] = wordCardPopupHour;
    popup["minute"] = wordCardPopupMinute;
    popup["desktop_enabled"] = desktopWordCardEnabled;
    popup["interval_seconds"] = desktopWordCardIntervalSeconds;
    Json json = Json::object();
    json["version"] = 1;
    json["daily_reminder"] = std::move(reminder);
    json["word_card_popup"] = std::move(popup);
    return json;
}

LearningScheduleSettings LearningScheduleSettings::copyWith(const Changes& changes) const {
    LearningScheduleSettings copy = *this;
    // value_or tests whether a change is set, not its value, so a given false or 0 replaces the
    // current one.
    copy.reminderEnabled = changes.reminderEnabled.value_or(reminderEnabled);
    copy.reminderHour = changes.reminderHour.value_or(reminderHour);
    copy.reminderMinute = changes.reminderMinute.value_or(reminderMinute);
    copy.wordCardPopupEnabled = changes.wordCardPopupEnabled.value_or(wordCardPopupEnabled);
    copy.wordCardPopupHour = changes.wordCardPopupHour.value_or(wordCardPopupHour);
    copy.wordCardPopupMinute = changes.wordCardPopupMinute.value_or(wordCardPopupMinute);
    copy.desktopWordCardEnabled = changes.desktopWordCardEnabled.value_or(desktopWordCardEnabled);
    copy.desktopWordCardIntervalSeconds =
        changes.desktopWordCardIntervalSeconds.value_or(desktopWordCardIntervalSeconds);
    return copy;
}

}  // namespace corvanta
