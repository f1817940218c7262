#pragma once

#include "focus_view_state.h"

#include <QColor>
#include <QString>

#include <optional>

namespace corvanta {

// The colours that mark a revealed answer; the theme's own in a dark theme.
struct FocusFeedbackColours {
    bool darkTheme = false;
    QColor themeSuccess;
    QColor themeDanger;

    QColor correct() const { return darkTheme ? themeSuccess : QColor::fromRgba(0xE700B460); }
    QColor wrong() const { return darkTheme ? themeDanger : QColor::fromRgba(0xFFE53935); }
};

// What the prompt card is built from. The card is rebuilt only when this record (or one of
// its three flags) changes, so equality is the whole of its caching.
struct FocusPromptViewState {
    QString word;
    QString phonetic;
    QString syllables;
    QString translation;
    bool hasWordValue = false;
    bool showImage = false;
    bool showWord = false;
    bool showPhonetic = false;
    bool showSyllables = false;
    bool showTranslation = false;
    std::optional<QColor> feedbackColour;
    std::optional<WordData> wordData;

    static FocusPromptViewState fromState(const FocusViewState& view, const QString& input,
                                          const FocusFeedbackColours& colours);

    bool hasPromptTextContent() const;
    QString phoneticDisplay() const;

    bool operator==(const FocusPromptViewState& other) const;
    bool operator!=(const FocusPromptViewState& other) const { return !(*this == other); }
};

// The favourite key of a word: its id when it has one, else its lower-cased word.
QString focusWordFavoriteKey(const WordData& word);

// The compact hero's phonetic line: every full-width and plain colon becomes a space.
QString mobileHeroPhoneticText(const QString& display);

}  // namespace corvanta
