#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// Phones get the compact bar; from 600 the wide bar, with the four action buttons only on
// desktops (1200 and up) outside listen-only.
enum class DictationTopBarLayout { compact, wideMenu, wideButtons };

DictationTopBarLayout dictationTopBarLayout(double windowWidth, bool listenOnly);
// The gap beside the compact bar's centre.
double dictationCompactTopBarGap(bool listenOnly);

// The collapsed menu's entries, in order.
const QStringList& dictationCollapsedMenuValues();
QString dictationCollapsedMenuLabelKey(const QString& value);

enum class DictationTopBarAction {
    wordList,
    studyPanel,
    displaySettings,
    modeSettings,
    wordErrorReport
};

// What a choice of the collapsed menu does: the desktop-panels callback first for the panel
// entries off phones; "display" does nothing when the soft keyboard was up as the menu opened.
struct DictationCollapsedMenuChoice {
    bool enableDesktopPanels = false;
    std::optional<DictationTopBarAction> action;
};
DictationCollapsedMenuChoice dictationCollapsedMenuChoice(const QString& value,
                                                          bool keyboardWasActive, bool isPhone);

}  // namespace corvanta
