#pragma once

#include <optional>

#include <QString>

#include "services/section_recorder/section_video_recording_result.h"

class QQuickItem;

namespace corvanta {

class AutoTypingRecorderController;

// Where the section recorder shows itself: the root view hosts the recording overlay's entry,
// the completed dialog, the synthesis's progress dialog and the configuration dialog. Installing
// it also installs the dictation page's record action.
class SectionRecorderViews {
public:
    static void install(QQuickItem* host,
                        AutoTypingRecorderController* recorder = nullptr);
    static void uninstall();
    static QQuickItem* host();
    // The recorder the views show and the configuration dialog starts.
    static AutoTypingRecorderController* recorder();
    // The recording overlay's entry on the root view, while a run shows it.
    static QQuickItem* overlayEntry();

    static void showCompletedDialog(const QString& sectionName,
                                    std::optional<SectionVideoRecordingResult> result);
};

// The recorder's and the video writer's messages are their own Chinese texts (the writer's come
// over its channel as they are): the learner reads them in the interface's language.
QString shownRecorderText(const QString& text);

}  // namespace corvanta
