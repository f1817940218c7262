/*
 * Builds a dictation session whose timers and monotonic clock come from the same FakeTimers object
 * as its overlay's timers. The overlay is made first, since the session's environment takes a raw
 * pointer to it. The session is then initialized and given its words, and on teardown it goes
 * before everything it was built from.
 */
#pragma once

#include "fake_timers.h"
#include "no_frames.h"
#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "widgets/app_processing_controller.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>

namespace corvanta::testing {

// A session environment on fake timers and the given overlay and frames, with warnings dropped.
inline DictationSessionEnvironment fakeSessionEnvironment(
    std::shared_ptr<DictationCollaboratorFactory> factory, AppProcessingController* overlay,
    std::shared_ptr<AppFrameScheduler> frames, FakeTimers& timers) {
    DictationSessionEnvironment environment;
    environment.factory = std::move(factory);
    environment.processing = overlay;
    environment.frames = std::move(frames);
    environment.timers = timers.timers();
    environment.monotonicMs = timers.monotonic();
    environment.showWarning = [](const QString&) {};
    return environment;
}

// A real session with the default collaborators on fake timers, its word list set to `words`.
struct FakeTimedSession {
    explicit FakeTimedSession(const QStringList& words) {
        overlay = std::make_unique<AppProcessingController>(std::make_shared<NoFrames>(),
                                                            timers.timers());
        configuration.processingOwner = &ownerToken;
        session = std::make_unique<DictationSessionController>(
            [] { return true; }, configuration, nullptr,
            fakeSessionEnvironment(std::make_shared<DictationCollaboratorFactory>(),
                                   overlay.get(), std::make_shared<NoFrames>(), timers));
        session->initialize();
        // Only the text of each entry is set; order and duplicates are kept, so "a", "b", "a"
        // gives three entries.
        QList<WordData> list;
        for (const QString& text : words) {
            WordData word;
            word.word = text;
            list << word;
        }
        session->state().setWordList(list);
    }
    ~FakeTimedSession() {
        // Ended by hand so that events still queued afterwards are delivered while the overlay and
        // timers exist.
        session.reset();
        QCoreApplication::processEvents();
    }

    // Declared first, so destroyed last, after the overlay and session built from it.
    FakeTimers timers;
    std::unique_ptr<AppProcessingController> overlay;
    DictationPageConfiguration configuration;
    // Only its address matters, as the processing owner's identity.
    int ownerToken = 0;
    std::unique_ptr<DictationSessionController> session;
};

}  // namespace corvanta::testing
