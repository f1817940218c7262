/*
 * Stands in for the parts of a dictation session, so that tests can drive it step by step and read
 * back what it did. The session asks a factory for its parts, and nearly every part it gets is a
 * fake that writes to one shared log when it is made, disposed and freed, which keeps the order
 * across objects in a single list. The caller owns the fakes, while the factory keeps raw pointers
 * to a few of them, through which tests emit signals, open gates or change answers. Flags on the
 * factory are copied into a fake when it is made, so they have to be set before the session is
 * built.
 */
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "coroutine_gate.h"
#include "pages/dictation/main_controller/dictation_session_dependencies.h"
#include "services/backend/backend_api.h"
#include "widgets/app_processing_frame_scheduler.h"

namespace corvanta::testing {

// Frames drawn only when the test says so.
class FakeFrames final : public AppFrameScheduler {
public:
    // The answer stays false even while frame() is running callbacks, so code that asks from
    // inside a callback is told that no frame is in progress.
    bool isInFramePhase() const override { return false; }
    bool addPostFrameCallback(std::function<void()> callback) override {
        m_pending.push_back(std::move(callback));
        return true;
    }
    int pending() const { return static_cast<int>(m_pending.size()); }
    // Draws one frame by running what was queued before the call, in the order it was added. If
    // the only callback queues another one, the first frame() leaves pending() at 1 and the second
    // frame() runs the new one.
    void frame() {
        // Taking the whole queue out first lets a callback call addPostFrameCallback() without
        // growing the vector being walked, which could invalidate the loop's iterators.
        auto pending = std::exchange(m_pending, {});
        for (auto& callback : pending) {
            callback();
        }
    }

private:
    std::vector<std::function<void()>> m_pending;
};

// One log for every fake of a session: "make:x", "dispose:x", "cancel:x", "free:x", ...
using SessionLog = std::shared_ptr<QStringList>;

// Adds the log to any interface that has a dispose() method. Each fake shares ownership of the
// log, so the list still exists when the last destructor writes to it.
template <typename Base>
class Recorded : public Base {
public:
    Recorded(SessionLog log, QString name) : m_log(std::move(log)), m_name(std::move(name)) {}
    // Written during destruction, so this entry marks the end of the object's life, while a
    // "dispose:" entry only marks that the session has finished using it.
    ~Recorded() override { m_log->append(QStringLiteral("free:") + m_name); }
    void dispose() override { m_log->append(QStringLiteral("dispose:") + m_name); }

protected:
    // Puts the action before the name: note("cancel") on the part named playback gives
    // "cancel:playback". Tests filter on that prefix with its colon.
    void note(const QString& what) { m_log->append(what + u':' + m_name); }
    SessionLog m_log;
    QString m_name;
};

// For interfaces that can also cancel running work. Cancelling gets its own entry because the
// session does it both when the page is covered and as a step before disposing.
template <typename Base>
class RecordedPending : public Recorded<Base> {
public:
    using Recorded<Base>::Recorded;
    // The base class depends on the template parameter, so the compiler finds note() only through
    // this->.
    void cancelPendingWork() override { this->note(QStringLiteral("cancel")); }
};

class FakePlayback final : public RecordedPending<DictationPlaybackControllerApi> {
public:
    using RecordedPending::RecordedPending;
    // Answers with the flag that the factory copied from playbackStartsAudioInit, so a test
    // decides whether the session has audio controls to wait for.
    bool initializeAudioControls() override {
        note(QStringLiteral("initAudio"));
        return audioInitStarted;
    }
    // Stays suspended until a test opens audioInit. If the gate is left closed, only a time limit
    // on the waiting side can end the wait.
    QCoro::Task<> whenAudioControlsInitialized() override {
        auto wait = audioInit.wait();
        co_await wait;
    }
    void bindAudioPlayerState() override { note(QStringLiteral("bind")); }
    bool audioInitStarted = false;
    CoroutineGate audioInit;
};

class FakeNavigation final : public Recorded<PracticeNavigationApi> {
public:
    using Recorded::Recorded;
    // The index is part of the entry, so "advance3:practiceNavigation" can be told from a later
    // advance to 4.
    void advanceAfterAudio(int index) override {
        note(QStringLiteral("advance%1").arg(index));
    }
    // Both flags and the index reach the log, but the optional number is unnamed and leaves no
    // trace, so a test can't check it here.
    void jumpToWord(int index, std::optional<qint64>, bool preparePracticeRange,
                    bool startPlayback) override {
        note(QStringLiteral("jump%1 prepare=%2 play=%3")
                 .arg(index)
                 .arg(preparePracticeRange)
                 .arg(startPlayback));
    }
};

class FakeSettings final : public Recorded<DictationPageSettingsControllerApi> {
public:
    using Recorded::Recorded;
    // Completes without suspending, so the log shows the order in which the session started its
    // loads.
    QCoro::Task<> load() override {
        note(QStringLiteral("load"));
        co_return;
    }
    void reset() override { note(QStringLiteral("reset")); }
    // Reads the public field on each call, so a test can change the answer during a session
    // through settingsFake.
    bool showOriginalOnJump() const override { return revealPrompt; }
    bool revealPrompt = true;
};

class FakeSections final : public Recorded<DictationSectionControllerApi> {
public:
    using Recorded::Recorded;
    QCoro::Task<> loadChapterData() override {
        note(QStringLiteral("load"));
        co_return;
    }
};

class FakePersistence final : public Recorded<DictationPracticePersistenceApi> {
public:
    using Recorded::Recorded;
    // The two kinds of flush have different prefixes: filtering on "flush:" skips a
    // "flushStorage:" entry.
    QCoro::Task<> flush(bool flushStorage) override {
        note(flushStorage ? QStringLiteral("flushStorage") : QStringLiteral("flush"));
        co_return;
    }
    void flushLearningPlanInBackground() override { note(QStringLiteral("flushPlan")); }
    // Reports all four stages back to back without suspending, then fails or finishes. Any time
    // that a stage stays on screen must therefore come from the session.
    QCoro::Task<> flushForSessionClose(DictationCloseProgress onProgress) override {
        note(QStringLiteral("closeFlush"));
        for (auto stage : {DictationSessionCloseStage::waitingForWrites,
                           DictationSessionCloseStage::calculatingStatistics,
                           DictationSessionCloseStage::savingPracticeData,
                           DictationSessionCloseStage::syncingData}) {
            onProgress(stage);
        }
        // The failure comes after the stages, so progress up to syncing is still reported. The
        // exception is stored in the task and reaches whoever awaits it. Its text holds a server
        // address, which a test looks for in the warning shown to the user.
        if (failClose) {
            throw std::runtime_error("flush failed at https://api.example.com:8443/x");
        }
        co_return;
    }
    // Ends at once unless holdDisposeFlush is set. When it is set, the task stays open until
    // disposeFlush is released, which lets a test look at the time between dispose and free.
    QCoro::Task<> whenDisposeFlushed() override {
        if (holdDisposeFlush) {
            auto wait = disposeFlush.wait();
            co_await wait;
        }
    }
    bool failClose = false;
    bool holdDisposeFlush = false;
    CoroutineGate disposeFlush;
};

// Builds recording fakes for every step and keeps a raw pointer to the ones tests drive.
class RecordingFactory : public DictationCollaboratorFactory {
public:
    explicit RecordingFactory(SessionLog log) : m_log(std::move(log)) {}

    // These pointers are null until the matching method below has run, and they dangle once the
    // owner has freed the fakes.
    FakePlayback* playbackFake = nullptr;
    FakeNavigation* navigationFake = nullptr;
    FakeSettings* settingsFake = nullptr;
    FakePersistence* persistenceFake = nullptr;
    bool playbackStartsAudioInit = false;
    bool holdDisposeFlush = false;
    bool failCloseFlush = false;
    // Kept only to compare addresses; it is not dereferenced here.
    const void* ownerSeenByStudyData = nullptr;

    // Logs the creation, then passes the same name to the fake, so "make:list" and a later
    // "dispose:list" belong to one object. T must be constructible from a log and a name, which
    // the fakes get by inheriting the constructor of Recorded. Without an explicit T the result is
    // a plain collaborator that logs only dispose and free.
    template <typename T = Recorded<DictationCollaborator>>
    std::unique_ptr<T> make(const char* name) {
        m_log->append(QStringLiteral("make:") + QString::fromLatin1(name));
        return std::make_unique<T>(m_log, QString::fromLatin1(name));
    }

    // This is the real class and not a Recorded one, so its only entry is the one for its
    // creation.
    std::unique_ptr<BackendApi> backendApi(Root&) override {
        m_log->append(QStringLiteral("make:backendApi"));
        return std::make_unique<BackendApi>();
    }
    Plain audioSources(Root&) override { return make("audioSources"); }
    Plain missingAudioPreparer(Root&) override { return make("missingAudioPreparer"); }
    std::unique_ptr<DictationPageSettingsControllerApi> settings(Root&) override {
        auto made = make<FakeSettings>("settings");
        // The raw pointer has to be read before the return, which moves the object into a pointer
        // to its interface and leaves made empty.
        settingsFake = made.get();
        return made;
    }
    std::unique_ptr<DictationPracticeDurationApi> practiceDuration(Root&) override {
        return make<Recorded<DictationPracticeDurationApi>>("practiceDuration");
    }
    std::unique_ptr<DictationPracticePersistenceApi> practicePersistence(Root&) override {
        auto made = make<FakePersistence>("practicePersistence");
        made->holdDisposeFlush = holdDisposeFlush;
        made->failClose = failCloseFlush;
        persistenceFake = made.get();
        return made;
    }
    std::unique_ptr<DictationListControllerApi> list(Root&) override {
        return make<Recorded<DictationListControllerApi>>("list");
    }
    std::unique_ptr<DictationVoiceControllerApi> voice(Root&) override {
        return make<Recorded<DictationVoiceControllerApi>>("voice");
    }
    std::unique_ptr<DictationReferenceWaveformApi> referenceWaveform(Root&) override {
        return make<RecordedPending<DictationReferenceWaveformApi>>("referenceWaveform");
    }
    Plain sectionProcessing(Root&) override { return make("sectionProcessing"); }
    Plain translationAudioPlayback(Root&) override { return make("translationAudioPlayback"); }
    std::unique_ptr<DictationPlaybackControllerApi> playback(Root&) override {
        auto made = make<FakePlayback>("playback");
        made->audioInitStarted = playbackStartsAudioInit;
        playbackFake = made.get();
        return made;
    }
    Plain backgroundMusic(Root&) override { return make("backgroundMusic"); }
    Plain wordErrorReport(Root&) override { return make("wordErrorReport"); }
    // Also a real object, with a hide callback that does nothing. It appears in the creation order
    // but writes no dispose or free entry.
    std::unique_ptr<DictationKeyboardController> keyboard(Root&) override {
        m_log->append(QStringLiteral("make:keyboard"));
        return std::make_unique<DictationKeyboardController>([] {});
    }
    std::unique_ptr<DictationSectionControllerApi> sections(Root&) override {
        return make<FakeSections>("sections");
    }
    std::unique_ptr<PracticeListModeApi> practiceListMode(Root&) override {
        return make<Recorded<PracticeListModeApi>>("practiceListMode");
    }
    std::unique_ptr<PracticeReviewApi> practiceReview(Root&) override {
        return make<Recorded<PracticeReviewApi>>("practiceReview");
    }
    std::unique_ptr<PracticeInputApi> practiceInput(Root&) override {
        return make<Recorded<PracticeInputApi>>("practiceInput");
    }
    std::unique_ptr<PracticeModeApi> practiceMode(Root&) override {
        return make<Recorded<PracticeModeApi>>("practiceMode");
    }
    std::unique_ptr<PracticeNavigationApi> practiceNavigation(Root&) override {
        auto made = make<FakeNavigation>("practiceNavigation");
        navigationFake = made.get();
        return made;
    }
    std::unique_ptr<PracticeSaveApi> practiceSave(Root&) override {
        return make<Recorded<PracticeSaveApi>>("practiceSave");
    }
    std::unique_ptr<DictationPendingWork> dictionary(Root&,
                                                     const DictationStudyPageData& data) override {
        // Keeps the owner as it was when the study parts were built, which a test compares with
        // the owner in the page configuration.
        ownerSeenByStudyData = data.processingOwner;
        return make<RecordedPending<DictationPendingWork>>("dictionary");
    }
    std::unique_ptr<DictationPendingWork> examples(Root&, const DictationStudyPageData&) override {
        return make<RecordedPending<DictationPendingWork>>("examples");
    }
    Plain notes(Root&, const DictationStudyPageData&) override { return make("notes"); }
    std::unique_ptr<DictationStudyControllerApi> study(Root&) override {
        return make<Recorded<DictationStudyControllerApi>>("study");
    }
    std::unique_ptr<DictationVoiceInputPresenterApi> voiceInput(Root&) override {
        return make<Recorded<DictationVoiceInputPresenterApi>>("voiceInput");
    }

private:
    SessionLog m_log;
};

}  // namespace corvanta::testing
