#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "services/utils/json.h"

namespace corvanta {

struct WordData;

// What the session and its composition root ask of the collaborators the other dictation
// subsystems build. Each collaborator's library implements its interface; until it does, the
// do-nothing implementation below stands in, so the session runs end to end.

enum class DictationSessionCloseStage { waitingForWrites, calculatingStatistics,
                                        savingPracticeData, syncingData };
using DictationCloseProgress = std::function<void(DictationSessionCloseStage)>;

enum class DictationLifecycleState { resumed, inactive, hidden, paused, detached };

class DictationCollaborator {
public:
    virtual ~DictationCollaborator() = default;
    virtual void dispose() {}
};

class DictationPendingWork : public DictationCollaborator {
public:
    virtual void cancelPendingWork() {}
};

class DictationPageSettingsControllerApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> load() { co_return; }
    virtual void reset() {}
    // Queued preference writes; the settings live until they have ended.
    virtual QCoro::Task<> whenWritesIdle() { co_return; }
    virtual bool showOriginalOnJump() const { return false; }
    virtual bool longSentenceEnabled() const { return true; }
    virtual bool showInputBox() const { return true; }
};

class DictationSectionControllerApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> loadChapterData() { co_return; }
    virtual void replaceWordAudioSource(const WordData&, const QString&) {}
    virtual void replaceWordTranslationAudioSource(const WordData&, const QString&,
                                                   const QString&) {}
};

class DictationPlaybackControllerApi : public QObject, public DictationPendingWork {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void bindAudioPlayerState() {}
    // Starts the audio controls; false when nothing had to be started.
    virtual bool initializeAudioControls() { return false; }
    virtual QCoro::Task<> whenAudioControlsInitialized() { co_return; }
    virtual void installAudioGestureListener() {}
    virtual void cancelMainPlayback() {}
    virtual void configurePortableListeningNavigation(std::function<void()> next,
                                                      std::function<void()> previous,
                                                      std::function<void(int, qint64)> seek) {
        Q_UNUSED(next);
        Q_UNUSED(previous);
        Q_UNUSED(seek);
    }

Q_SIGNALS:
    // Delivered from the event loop, never inside the call that caused it.
    void autoAdvanceRequested(int wordIndex);
};

class DictationReferenceWaveformApi : public DictationPendingWork {
public:
    virtual void updateCurrentWordAudio() {}
};

class DictationPracticeDurationApi : public DictationCollaborator {
public:
    virtual void start() {}
    virtual void handleLifecycleState(DictationLifecycleState) {}
    // Credits the open interval when it spans at least minimumSeconds.
    virtual QCoro::Task<> saveCheckpoint(bool includePracticePauseBoundary = false,
                                         int minimumSeconds = 1) {
        Q_UNUSED(includePracticePauseBoundary);
        Q_UNUSED(minimumSeconds);
        co_return;
    }
};

class DictationPracticePersistenceApi : public DictationCollaborator {
public:
    virtual QCoro::Task<> flush(bool flushStorage) {
        Q_UNUSED(flushStorage);
        co_return;
    }
    virtual void flushLearningPlanInBackground() {}
    virtual QCoro::Task<> flushForSessionClose(DictationCloseProgress onProgress) {
        Q_UNUSED(onProgress);
        co_return;
    }
    // Its dispose flush and queued writes; the persistence lives until they have ended.
    virtual QCoro::Task<> whenDisposeFlushed() { co_return; }
};

class DictationStudyControllerApi : public DictationCollaborator {
public:
    virtual void setSessionGetter(std::function<QObject*()> session) { Q_UNUSED(session); }
    virtual void notifyStudyPanelChanged() {}
};

class PracticeNavigationApi : public DictationCollaborator {
public:
    virtual void advanceAfterAudio(int wordIndex) { Q_UNUSED(wordIndex); }
    virtual void nextWord(bool recordCurrentAttempt, bool forcePlaybackNavigation) {
        Q_UNUSED(recordCurrentAttempt);
        Q_UNUSED(forcePlaybackNavigation);
    }
    virtual void previousWord() {}
    virtual void seekPortableListeningPosition(int index, qint64 positionMs) {
        Q_UNUSED(index);
        Q_UNUSED(positionMs);
    }
};

class PersonalVocabularyApiHandle : public DictationCollaborator {
public:
    virtual QCoro::Task<Json> generateBatchAudio(Json items, QString model) {
        Q_UNUSED(items);
        Q_UNUSED(model);
        co_return Json::array();
    }
};

}  // namespace corvanta
