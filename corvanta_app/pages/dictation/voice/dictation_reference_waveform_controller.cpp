/*
 * Loads the current word's reference audio, decodes it to waveform levels and a length, and writes
 * both into the shared audio state. A word change or a direct call starts a request with a new
 * generation number; the request finds the audio source, tries its candidates in turn and installs
 * the first usable result. Requests are not stopped from outside: raising the generation makes
 * holds() refuse their results. The private helpers use the state without a null check, so they
 * may run only after canLoadVisibleWaveform() has accepted the request.
 */
#include "pages/dictation/voice/dictation_reference_waveform_controller.h"

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/detached_task.h"
#include "services/voice/waveform_levels.h"

#include <QPointer>
#include <QUrl>

#include <vector>

namespace corvanta {

namespace {

// A URI with a scheme other than the web's is already local and is decoded as it is.
bool isLocalCandidate(const QString& candidate) {
    const QUrl uri(candidate.trimmed());
    const QString scheme = uri.scheme().toLower();
    return !scheme.isEmpty() && scheme != QLatin1String("http") &&
           scheme != QLatin1String("https");
}

}  // namespace

DictationReferenceWaveformController::DictationReferenceWaveformController(Inputs inputs,
                                                                           QObject* parent)
    : QObject(parent), m_in(std::move(inputs)) {
    if (m_in.state) {
        m_currentWord = connect(m_in.state, &DictationState::currentWordRevisionChanged, this,
                                [this] {
                                    // An unset isActive counts as active, here and in holds().
                                    if (!m_in.isActive || m_in.isActive()) {
                                        updateCurrentWordAudio(false);
                                    }
                                });
    }
}

DictationReferenceWaveformController::~DictationReferenceWaveformController() {
    disconnect(m_currentWord);
}

bool DictationReferenceWaveformController::canLoadVisibleWaveform(bool force) const {
    if (!m_in.state || !m_in.state->hasCurrentWord()) {
        return false;
    }
    // Force skips the width, panel and setting checks, but a current word is still required.
    if (force) {
        return true;
    }
    // Without a width callback the width is exactly 600, which is not below the limit, so the
    // window counts as wide and the mobile panel is not asked for.
    const double width = m_in.windowWidth ? m_in.windowWidth() : kCompactWindowWidth;
    if (width < kCompactWindowWidth && !m_in.state->audioState->mobileAudioPanelOpen) {
        return false;
    }
    return !m_in.showAudioWaveform || m_in.showAudioWaveform();
}

// Tells whether a request may still write. It has to be asked again after a wait, because the
// word, the list or the generation can change meanwhile.
bool DictationReferenceWaveformController::holds(const Snapshot& snapshot) const {
    const DictationState& state = *m_in.state;
    if (snapshot.generation != m_generation || (m_in.isActive && !m_in.isActive()) ||
        state.isDisposed() || state.currentIndex != snapshot.index ||
        state.currentWordRevision() != snapshot.revision || snapshot.index < 0 ||
        snapshot.index >= state.wordList().size()) {
        return false;
    }
    // The index is known to be in range here. The word at that place is compared too, since a
    // reordered or replaced list can put another word at the same index.
    const WordData& now = state.wordList().at(snapshot.index);
    if (now.originalIndex != snapshot.word.originalIndex || now.id != snapshot.word.id ||
        now.word != snapshot.word.word) {
        return false;
    }
    // The same word may have been given another source since; levels decoded from the old audio
    // would then be wrong for it.
    if (m_in.sourceForWord && m_in.sourceForWord(now) != m_in.sourceForWord(snapshot.word)) {
        return false;
    }
    return true;
}

void DictationReferenceWaveformController::updateCurrentWordAudio(bool force) {
    startDetached(loadCurrentWordAudio(force));
}

QCoro::Task<> DictationReferenceWaveformController::loadCurrentWordAudio(bool force) {
    if (!canLoadVisibleWaveform(force)) {
        co_return;
    }
    QPointer<DictationReferenceWaveformController> self(this);
    // Raised only once the load is allowed, so a refused call leaves a running request valid. From
    // here on, older requests fail holds().
    const quint64 generation = ++m_generation;
    DictationState* state = m_in.state;
    const int index = state->currentIndex;
    const int revision = state->currentWordRevision();
    const std::optional<WordData> noted = state->currentWordData();
    if (!noted || index < 0 || index >= state->wordList().size()) {
        co_return;
    }
    try {
        if (m_in.ensureWordAudioSource) {
            auto ensuring = m_in.ensureWordAudioSource(*noted);
            co_await std::move(ensuring);
        }
        // self is tested first: if the controller was destroyed during the wait, none of its
        // members may be read.
        if (!self || state->isDisposed()) {
            co_return;
        }
        // The snapshot is taken after the wait: the index noted before it, the word and the
        // revision as they are now.
        if (index >= state->wordList().size()) {
            co_return;
        }
        Snapshot snapshot{generation, index, state->wordList().at(index),
                          state->currentWordRevision()};
        // The word and revision were just read, so this mainly catches a newer generation, a moved
        // current index or a page no longer active.
        if (!holds(snapshot)) {
            co_return;
        }
        if (m_in.ensureWordAudioSource && m_in.sourceForWord &&
            !m_in.sourceForWord(snapshot.word).isEmpty()) {
            // A failure here is swallowed so that the candidates are still tried, while a failure
            // of the first call above ends the request in the outer catch.
            try {
                auto again = m_in.ensureWordAudioSource(snapshot.word);
                co_await std::move(again);
            } catch (...) {
            }
            if (!self) {
                co_return;
            }
        }
        const QStringList candidates =
            m_in.candidatesForWord ? m_in.candidatesForWord(snapshot.word) : QStringList();
        // The old length goes before decoding starts. If there are no candidates or none decodes,
        // it stays unset, and the recording limit falls back to its default.
        clearDuration();
        notify();
        if (candidates.isEmpty()) {
            co_return;
        }
        auto decoding = decode(candidates, snapshot);
        const std::optional<RecordedWaveformResult> result = co_await std::move(decoding);
        if (self && result && holds(snapshot)) {
            install(*result);
        }
    } catch (...) {
        // The snapshot may not exist yet when an exception lands here, so the generation and the
        // revision noted at the start are compared instead of calling holds().
        if (self && generation == m_generation && !state->isDisposed() &&
            state->currentWordRevision() == revision) {
            clearDuration();
        }
    }
}

// Tries the candidates in order and returns the first non-empty result. A candidate that cannot be
// fetched or decoded only moves the loop on. The parameters are taken by value, so they live in
// the coroutine across its waits.
QCoro::Task<std::optional<RecordedWaveformResult>> DictationReferenceWaveformController::decode(
    QStringList candidates, Snapshot snapshot) {
    QPointer<DictationReferenceWaveformController> self(this);
    for (const QString& candidate : candidates) {
        // Also covers the wait for the previous candidate's extraction.
        if (!self || !holds(snapshot)) {
            co_return std::nullopt;
        }
        QString file;
        if (isLocalCandidate(candidate)) {
            file = candidate.trimmed();
        } else if (m_in.prepareLocalAudio) {
            try {
                auto preparing = m_in.prepareLocalAudio(candidate);
                const std::optional<QString> prepared = co_await std::move(preparing);
                if (prepared) {
                    file = *prepared;
                }
            } catch (...) {
                file.clear();
            }
        }
        if (file.isEmpty()) {
            continue;
        }
        if (!self || !holds(snapshot)) {
            co_return std::nullopt;
        }
        if (!m_in.extract) {
            continue;
        }
        try {
            // Holds a guarded pointer and its own snapshot copy, so the extractor can still call
            // it after the controller is gone and then gets false.
            RecordedWaveformExtractor::StillWanted stillWanted = [self, snapshot] {
                return self && self->holds(snapshot);
            };
            auto extracting = m_in.extract(file, kReferenceLeadingSilenceSeconds,
                                           kReferenceTrailingSilenceSeconds, stillWanted);
            RecordedWaveformResult result = co_await std::move(extracting);
            if (!result.isEmpty()) {
                // Returned without another check; loadCurrentWordAudio() asks holds() before
                // installing it.
                co_return result;
            }
        } catch (...) {
        }
    }
    co_return std::nullopt;
}

void DictationReferenceWaveformController::install(const RecordedWaveformResult& result) {
    DictationAudioState& audio = *m_in.state->audioState;
    // The two parts are independent: a missing or zero length leaves the length unset, and empty
    // levels leave the bars as they were.
    if (result.duration && result.duration->count() > 0) {
        audio.referenceAudioDurationUs = result.duration->count();
    }
    if (!result.levels.isEmpty()) {
        audio.idleWaveformLevels.assign(result.levels.begin(), result.levels.end());
    }
    notify();
}

void DictationReferenceWaveformController::clearDuration() {
    m_in.state->audioState->referenceAudioDurationUs.reset();
}

void DictationReferenceWaveformController::notify() {
    if (m_in.notifyUi) {
        m_in.notifyUi();
    }
}

void DictationReferenceWaveformController::resetForSectionChange() {
    // Raised first, so a decode still running cannot replace the flat idle bars set below.
    ++m_generation;
    if (!m_in.state) {
        return;
    }
    clearDuration();
    m_in.state->audioState->idleWaveformLevels.assign(kReferenceWaveformBars, kIdleWaveformLevel);
    notify();
}

void DictationReferenceWaveformController::cancelPendingWork() {
    // Running coroutines go on to their next check, where the old generation ends them.
    ++m_generation;
}

void DictationReferenceWaveformController::dispose() {
    // Without this, a later word change would start a new request after the cancel.
    disconnect(m_currentWord);
    cancelPendingWork();
}

}  // namespace corvanta
