/*
 * Decides from plain inputs which buttons the playback row holds and in what order, how large they
 * are, and which mode and form of controls applies. No function keeps state, so equal inputs give
 * equal results. The mode, such as resolvePlaybackControlsMode returns, selects a branch of
 * buildDictationPlaybackActions, and each entry in the resulting list can be passed to the name,
 * key and tooltip lookups.
 */
#include "dictation_playback_controls_rules.h"

#include <algorithm>

namespace corvanta {

namespace {

using Entry = DictationPlaybackEntry;
using Mode = DictationPlaybackControlsMode;

// In front of the entry before play/pause; first when play/pause is first, last without one.
void insertStudyPanel(std::vector<Entry>& entries) {
    const auto play = std::find(entries.begin(), entries.end(), Entry::playPause);
    if (play == entries.end()) {
        entries.push_back(Entry::studyPanel);
    } else if (play == entries.begin()) {
        // play - 1 would lie before the start of the vector here, so this position needs its own
        // branch.
        entries.insert(entries.begin(), Entry::studyPanel);
    } else {
        // From voice, previous, playPause, next, the search stops at index 2 and the insert at
        // index 1 gives voice, studyPanel, previous, playPause, next.
        entries.insert(play - 1, Entry::studyPanel);
    }
}

}  // namespace

// Entries are appended in row order, and each mode includes the transport trio. insertStudyPanel
// must run after the trio is in, since it looks for play/pause; before that it would just append.
std::vector<Entry> buildDictationPlaybackActions(const DictationPlaybackActionInputs& in) {
    std::vector<Entry> entries;
    const std::vector<Entry> transport{Entry::previous, Entry::playPause, Entry::next};
    switch (in.mode) {
        case Mode::focus: {
            // A compact focus row has the voice button only together with the docked input; a wide
            // one has it unless listenOnly is set.
            if (!in.listenOnly && (!in.compact || in.showDockedInput)) {
                entries.push_back(Entry::voice);
            }
            entries.insert(entries.end(), transport.begin(), transport.end());
            entries.push_back(Entry::speed);
            const bool study = !in.compact && in.hasStudyPanel;
            if (study) {
                insertStudyPanel(entries);
            }
            // In focus mode clear depends on the study panel. A wide row with a panel and without
            // listenOnly reads voice, studyPanel, previous, playPause, next, speed, clear; without
            // the panel it ends at speed.
            if (study && !in.listenOnly) {
                entries.push_back(Entry::clear);
            }
            break;
        }
        case Mode::list:
            // The panel can be pushed directly because nothing precedes it in this mode. compact
            // and listenOnly have no effect on this row.
            if (in.hasStudyPanel) {
                entries.push_back(Entry::studyPanel);
            }
            entries.insert(entries.end(), transport.begin(), transport.end());
            entries.push_back(Entry::speed);
            break;
        case Mode::longSentence:
        case Mode::article: {
            if (!in.listenOnly) {
                entries.push_back(Entry::voice);
            }
            entries.insert(entries.end(), transport.begin(), transport.end());
            // A compact row trades speed for clear: voice, previous, playPause, next, clear. A
            // wide row keeps speed and gets clear only along with the study panel. listenOnly
            // removes voice and clear in both.
            if (!in.compact) {
                entries.push_back(Entry::speed);
            }
            const bool study = !in.compact && in.hasStudyPanel;
            if (study) {
                insertStudyPanel(entries);
            }
            if (!in.listenOnly && (in.compact || study)) {
                entries.push_back(Entry::clear);
            }
            break;
        }
        case Mode::listening:
            // Speed leads this row instead of following the transport trio, and the playlist
            // entry, if there is one, closes it.
            entries.push_back(Entry::speed);
            entries.insert(entries.end(), transport.begin(), transport.end());
            if (in.hasPlaylist) {
                entries.push_back(Entry::playlist);
            }
            break;
    }
    return entries;
}

// At scale 1 the wide row has gap 25, playGap 20, playDiameter 65 and playIcon 33.8; the compact
// one has 20, 16, 55 and 28.6. The ordinary buttons follow the scale alone, 40 with a 30 icon in
// both.
DictationPlaybackMetrics dictationPlaybackMetrics(double scale, bool compact) {
    DictationPlaybackMetrics metrics;
    metrics.gap = (compact ? 20.0 : 25.0) * scale;
    metrics.playGap = 0.8 * metrics.gap;
    metrics.playDiameter = (compact ? 55.0 : 65.0) * scale;
    metrics.playIcon = 0.52 * metrics.playDiameter;
    metrics.button = 40.0 * scale;
    metrics.buttonIcon = 30.0 * scale;
    return metrics;
}

// The switch has no default, so a compiler can warn when a new enumerator lacks a case. The return
// after it covers values outside the enum.
QString dictationPlaybackEntryName(Entry entry) {
    switch (entry) {
        case Entry::voice:
            return QStringLiteral("voice");
        case Entry::previous:
            return QStringLiteral("previous");
        case Entry::playPause:
            return QStringLiteral("playPause");
        case Entry::next:
            return QStringLiteral("next");
        case Entry::speed:
            return QStringLiteral("speed");
        case Entry::studyPanel:
            return QStringLiteral("studyPanel");
        case Entry::clear:
            return QStringLiteral("clear");
        case Entry::playlist:
            return QStringLiteral("playlist");
    }
    return {};
}

QString dictationPlaybackEntryKey(Entry entry, bool compact) {
    switch (entry) {
        case Entry::voice:
            return QStringLiteral("dictation-audio-button");
        case Entry::previous:
            // Only this entry has a different key per form, so code that finds the button by key
            // must know which form is shown.
            return compact ? QStringLiteral("dictation-bottom-previous-button")
                           : QStringLiteral("dictation-bottom-prev-button");
        case Entry::playPause:
            return {};  // the caller's play button key
        case Entry::next:
            return QStringLiteral("dictation-bottom-next-button");
        case Entry::speed:
            return QStringLiteral("dictation-playback-speed-button");
        case Entry::studyPanel:
            return QStringLiteral("dictation-study-panel-button");
        case Entry::clear:
            return QStringLiteral("dictation-bottom-clear-button");
        case Entry::playlist:
            return QStringLiteral("dictation-playlist-button");
    }
    return {};
}

// Only the study panel's key follows studyPanelOpen. Play/pause yields an empty string, so it has
// no tooltip key from here.
QString dictationPlaybackEntryTooltipKey(Entry entry, bool studyPanelOpen) {
    switch (entry) {
        case Entry::voice:
            return QStringLiteral("common.open.voice.input");
        case Entry::previous:
            return QStringLiteral("common.previous.direction");
        case Entry::playPause:
            return {};
        case Entry::next:
            return QStringLiteral("common.next.direction");
        case Entry::speed:
            return QStringLiteral("common.speed");
        case Entry::studyPanel:
            return studyPanelOpen ? QStringLiteral("common.collapse.chapter")
                                  : QStringLiteral("common.learn.panel");
        case Entry::clear:
            return QStringLiteral("common.clear");
        case Entry::playlist:
            return QStringLiteral("common.thesaurus.list");
    }
    return {};
}

DictationPlaybackControlsMode resolvePlaybackControlsMode(bool isArticle, const QString& activeMode,
                                                          bool usesTokenizedInput) {
    // An article wins even if activeMode is list, and list wins over tokenized input.
    // Mode::listening is not returned here, so a caller wanting that row sets it directly.
    if (isArticle) {
        return Mode::article;
    }
    if (activeMode == QStringLiteral("list")) {
        return Mode::list;
    }
    if (usesTokenizedInput) {
        return Mode::longSentence;
    }
    return Mode::focus;
}

DictationControlsForm resolveDictationControlsForm(double windowWidth, bool compact,
                                                   const QString& activeMode,
                                                   bool usesTokenizedInput) {
    // A width of 599 takes a mobile form, while 600 is desktop unless compact is set. Focus mode
    // with tokenized input still gets the bottom bar.
    if (windowWidth < kDictationPhoneWidth || compact) {
        return activeMode == QStringLiteral("focus") && !usesTokenizedInput
                   ? DictationControlsForm::mobileFocusDocked
                   : DictationControlsForm::mobileBottomBar;
    }
    return DictationControlsForm::desktop;
}

bool dictationDesktopControlsWide(double availableWidth, double scale, const QString& activeMode) {
    // At scale 1.5 the limit is 630, so a width of 600 is wide only in list mode.
    return availableWidth >= 420.0 * scale || activeMode == QStringLiteral("list");
}

}  // namespace corvanta
