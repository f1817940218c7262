#pragma once

#include <QString>

#include <vector>

namespace corvanta {

// The button set of the playback row; the controls view derives the first four.
enum class DictationPlaybackControlsMode { focus, list, longSentence, article, listening };

enum class DictationPlaybackEntry {
    voice,
    previous,
    playPause,
    next,
    speed,
    studyPanel,
    clear,
    playlist
};

struct DictationPlaybackActionInputs {
    DictationPlaybackControlsMode mode = DictationPlaybackControlsMode::focus;
    bool compact = false;
    bool listenOnly = false;
    bool showDockedInput = false;
    bool hasStudyPanel = false;
    bool hasPlaylist = false;
};

// The entries of the row, in order.
std::vector<DictationPlaybackEntry> buildDictationPlaybackActions(
    const DictationPlaybackActionInputs& inputs);

// Sizes of the row at UI scale S.
struct DictationPlaybackMetrics {
    double gap = 0;      // between two neighbours
    double playGap = 0;  // when one of them is the play/pause circle
    double playDiameter = 0;
    double playIcon = 0;
    double button = 0;
    double buttonIcon = 0;
};
DictationPlaybackMetrics dictationPlaybackMetrics(double scale, bool compact);

// The row's view keys and texts of one entry.
QString dictationPlaybackEntryName(DictationPlaybackEntry entry);
QString dictationPlaybackEntryKey(DictationPlaybackEntry entry, bool compact);
QString dictationPlaybackEntryTooltipKey(DictationPlaybackEntry entry, bool studyPanelOpen);

// First match: an article, then list mode, then a tokenized long sentence, else focus.
DictationPlaybackControlsMode resolvePlaybackControlsMode(bool isArticle, const QString& activeMode,
                                                          bool usesTokenizedInput);

enum class DictationControlsForm { desktop, mobileFocusDocked, mobileBottomBar };

inline constexpr double kDictationPhoneWidth = 600;

// Phones (or a forced compact form) take a mobile form: the docked bar for per-word focus
// input, the bottom bar otherwise.
DictationControlsForm resolveDictationControlsForm(double windowWidth, bool compact,
                                                   const QString& activeMode,
                                                   bool usesTokenizedInput);
// The desktop form counts as wide from 420 × scale, and always in list mode.
bool dictationDesktopControlsWide(double availableWidth, double scale, const QString& activeMode);

}  // namespace corvanta
