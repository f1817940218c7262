#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

#include "models/word_data.h"

namespace corvanta {

class DictationSessionController;

// Every word's audio ready before a recording, through the session's playback preloader.
class SectionAudioPreloadHelper {
public:
    // True when all audio was prepared without a cancel; false too once the session is gone.
    static QCoro::Task<bool> preloadAllSectionAudio(std::function<bool()> isCancelled,
                                                    std::function<void(int, int)> onProgress,
                                                    DictationSessionController* session,
                                                    QList<WordData> words);
};

// The section's word pictures warmed before a synthesis, eight words at a time.
class SectionImagePreloadHelper {
public:
    static constexpr int kBatchSize = 8;
    static constexpr int kDecodeWidth = 1024;

    // Warms one source; `mounted` tells whether the page still wants the decoded picture.
    // Failures are its own to drop.
    using WarmSource = std::function<QCoro::Task<>(QString source, std::function<bool()> mounted)>;

    // False only when cancelled; (0, 0) and true without words.
    static QCoro::Task<bool> preloadAllSectionImages(std::function<bool()> isMounted,
                                                     std::function<bool()> isCancelled,
                                                     std::function<void(int, int)> onProgress,
                                                     QList<WordData> words,
                                                     WarmSource warm = {});

    // The word's sources as the dictation's pictures resolve them: at most nine.
    static QStringList wordImageSources(const WordData& word);
    // A resolved source that is neither a secure picture, an asset nor a web address is a path
    // on this machine: the file host may be set up as a folder.
    static bool isLocalFileSource(const QString& source);
    // Secure pictures reach the repository even for a closed page; the rest only decode into
    // the image cache while it is mounted, a local file only when it exists.
    static QCoro::Task<> warmSource(QString source, std::function<bool()> mounted);
};

}  // namespace corvanta
