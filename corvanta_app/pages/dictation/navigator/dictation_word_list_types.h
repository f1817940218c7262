#pragma once

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/chapter_data.h"
#include "models/dictation_selection.h"

namespace corvanta {

enum class DictationWrongWordsExportAction { audio, pdf };

// The wrong-words export of ticked sections. An audio export shows its progress in a processing
// task owned by `owner`, so that cancelling the owner's tasks stops it silently.
struct DictationWrongWordsExportRequest {
    DictationWrongWordsExportAction action = DictationWrongWordsExportAction::audio;
    QList<DictationSelection> selections;
    const void* owner = nullptr;
};

using DictationSelectionCallback = std::function<QCoro::Task<>(DictationSelection)>;
using DictationWrongWordsExportCallback =
    std::function<QCoro::Task<>(DictationWrongWordsExportRequest)>;

// What a host gives the navigator on every rebuild: the running dictation's values (none
// outside a dictation) and the actions.
struct DictationWordListConfiguration {
    QString corpusName;
    std::optional<int> chapterIndex;
    std::optional<ChapterData> liveChapter;
    std::optional<QString> currentTestId;
    std::optional<double> liveChapterCorrectPercent;
    std::optional<double> liveTestCorrectPercent;
    bool scrollable = true;
    DictationSelectionCallback onSelectTest;
    DictationSelectionCallback onEditTest;
    DictationSelectionCallback onPlayWords;
    DictationSelectionCallback onWordCardStudy;
    DictationWrongWordsExportCallback onExportWrongWords;
    DictationSelectionCallback onClearSection;
    DictationSelectionCallback onExportSection;
    DictationSelectionCallback onImportSection;
    DictationSelectionCallback onRecordSection;
};

}  // namespace corvanta
