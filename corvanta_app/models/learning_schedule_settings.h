/*
 * Plain value holding the times and switches of the study prompts, with usable defaults: the
 * reminder and the pop-up are on at 20:00, the desktop card is off with a 30-second interval.
 */
#pragma once

#include "services/utils/json.h"

#include <optional>

namespace corvanta {

// When the daily study reminder and the word-card pop-up come up.
class LearningScheduleSettings {
public:
    // Each field is optional so that "not mentioned" stays distinct from a real false or 0, such
    // as minute 0.
    struct Changes {
        std::optional<bool> reminderEnabled = std::nullopt;
        std::optional<int> reminderHour = std::nullopt;
        std::optional<int> reminderMinute = std::nullopt;
        std::optional<bool> wordCardPopupEnabled = std::nullopt;
        std::optional<int> wordCardPopupHour = std::nullopt;
        std::optional<int> wordCardPopupMinute = std::nullopt;
        std::optional<bool> desktopWordCardEnabled = std::nullopt;
        std::optional<int> desktopWordCardIntervalSeconds = std::nullopt;
    };

    bool reminderEnabled = true;
    int reminderHour = 20;
    int reminderMinute = 0;
    bool wordCardPopupEnabled = true;
    int wordCardPopupHour = 20;
    int wordCardPopupMinute = 0;
    bool desktopWordCardEnabled = false;
    int desktopWordCardIntervalSeconds = 30;

    static LearningScheduleSettings fromJson(const Json& object);
    Json toJson() const;
    LearningScheduleSettings copyWith(const Changes& changes) const;

    // Compares member by member, so a field added later takes part without further code.
    bool operator==(const LearningScheduleSettings&) const = default;
};

}  // namespace corvanta
