/*
 * Chooses the top bar's layout from the window width and the listen-only flag, and turns the
 * collapsed menu's string values into label keys and actions. The functions keep no state. The
 * same strings appear in the value list, the label lookup and the choice, so an entry needs all
 * three to be shown with a label and to do something.
 */
#include "dictation_top_bar_rules.h"

namespace corvanta {

namespace {
constexpr double kPhoneWidth = 600;
constexpr double kDesktopWidth = 1200;
}  // namespace

DictationTopBarLayout dictationTopBarLayout(double windowWidth, bool listenOnly) {
    // The bounds belong to the wider layout: 599 is compact, 600 is wideMenu, 1200 is wideButtons.
    // Listen-only has no say below 600.
    if (windowWidth < kPhoneWidth) {
        return DictationTopBarLayout::compact;
    }
    if (windowWidth < kDesktopWidth || listenOnly) {
        return DictationTopBarLayout::wideMenu;
    }
    return DictationTopBarLayout::wideButtons;
}

double dictationCompactTopBarGap(bool listenOnly) {
    return listenOnly ? 14 : 20;
}

const QStringList& dictationCollapsedMenuValues() {
    static const QStringList values{QStringLiteral("word_list"), QStringLiteral("study_review"),
                                    QStringLiteral("display"), QStringLiteral("settings"),
                                    QStringLiteral("feedback")};
    return values;
}

QString dictationCollapsedMenuLabelKey(const QString& value) {
    if (value == QStringLiteral("word_list")) {
        return QStringLiteral("common.thesaurus.list");
    }
    if (value == QStringLiteral("study_review")) {
        return QStringLiteral("common.learn.panel");
    }
    if (value == QStringLiteral("display")) {
        return QStringLiteral("common.show");
    }
    if (value == QStringLiteral("settings")) {
        return QStringLiteral("common.model");
    }
    if (value == QStringLiteral("feedback")) {
        return QStringLiteral("feedback.errors");
    }
    // An unknown value gives a null string, not an error.
    return {};
}

DictationCollapsedMenuChoice dictationCollapsedMenuChoice(const QString& value,
                                                          bool keyboardWasActive, bool isPhone) {
    DictationCollapsedMenuChoice choice;
    if (value == QStringLiteral("display")) {
        // With the keyboard up the action stays unset, so callers must handle a choice without
        // one.
        if (!keyboardWasActive) {
            choice.action = DictationTopBarAction::displaySettings;
        }
    } else if (value == QStringLiteral("word_list")) {
        // A phone still gets the action, just without the panels flag.
        choice.enableDesktopPanels = !isPhone;
        choice.action = DictationTopBarAction::wordList;
    } else if (value == QStringLiteral("study_review")) {
        choice.enableDesktopPanels = !isPhone;
        choice.action = DictationTopBarAction::studyPanel;
    } else if (value == QStringLiteral("settings")) {
        choice.action = DictationTopBarAction::modeSettings;
    } else if (value == QStringLiteral("feedback")) {
        choice.action = DictationTopBarAction::wordErrorReport;
    }
    return choice;
}

}  // namespace corvanta
