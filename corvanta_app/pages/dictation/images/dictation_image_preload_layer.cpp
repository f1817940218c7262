/*
 * Warms the image cache ahead of display: a change of state or of the current word starts a
 * coroutine that walks the source groups and awaits one precache after another. Runs are never
 * cancelled directly. Each holds the state and generation it started with and compares them with
 * the layer's members around its waits, so raising the generation retires the runs before it. The
 * item's window supplies the pixel ratio and width from which the decode width is worked out.
 */
#include "dictation_image_preload_layer.h"

#include <QQuickWindow>

#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "services/utils/timers.h"

namespace corvanta {

DictationImagePreloadLayer::DictationImagePreloadLayer(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
}

// Changes the counter without raiseGeneration, so no signal leaves an object that is being
// destroyed.
DictationImagePreloadLayer::~DictationImagePreloadLayer() {
    // Any run still waiting sees the change and stops.
    ++m_generation;
    disconnect(m_revision);
}

void DictationImagePreloadLayer::raiseGeneration() {
    ++m_generation;
    Q_EMIT generationChanged();
}

void DictationImagePreloadLayer::setState(DictationState* state) {
    if (state == m_state) {
        return;
    }
    // Needed for a null state above all: schedulePreload then returns before its own raise, and
    // this one is what retires the run for the previous state.
    raiseGeneration();
    disconnect(m_revision);
    m_state = state;
    if (state) {
        m_revision = connect(state, &DictationState::currentWordRevisionChanged, this,
                             &DictationImagePreloadLayer::schedulePreload);
    }
    Q_EMIT stateChanged();
    schedulePreload();
}

void DictationImagePreloadLayer::schedulePreload() {
    if (!m_state) {
        return;
    }
    raiseGeneration();
    run(m_state, m_generation);
}

bool DictationImagePreloadLayer::stillCurrent(const QPointer<DictationState>& state,
                                              int generation) const {
    return state && state == m_state && generation == m_generation;
}

QCoro::Task<> DictationImagePreloadLayer::run(QPointer<DictationState> state, int generation) {
    // The layer can be destroyed while the coroutine is suspended, so after each wait it is
    // reached through this pointer and tested before use.
    QPointer<DictationImagePreloadLayer> self(this);
    const bool showImages = state->modeState->isArticle ? state->modeState->articleShowImage
                                                        : state->reviewState.showWordImage;
    if (!showImages || state->wordList().isEmpty()) {
        co_return;
    }
    // A positive override wins, then the window; an item that is in no window yet falls back to
    // ratio 1 and width 0.
    const double ratio = devicePixelRatioOverride > 0 ? devicePixelRatioOverride
                         : window()                   ? window()->devicePixelRatio()
                                                      : 1.0;
    const double width = windowWidthOverride > 0 ? windowWidthOverride
                         : window()              ? window()->width()
                                                 : 0.0;
    const int decodeWidth = dictationImageDecodeWidth(ratio, width);
    const QList<QStringList> groups =
        dictationImagePreloadSourceGroups(state->currentIndex, state->wordList());
    const TimerFactory timers = qtTimerFactory();
    for (const QStringList& group : groups) {
        for (const QString& source : group) {
            if (!self || !self->stillCurrent(state, generation)) {
                co_return;
            }
            // The wait comes before the load, and the check is repeated after it, so a run
            // overtaken during the wait ends without starting another picture.
            co_await delayFor(std::chrono::milliseconds(0), timers);
            if (!self || !self->stillCurrent(state, generation)) {
                co_return;
            }
            const auto provider = dictationImageProviderForSource(source, decodeWidth);
            // The callable is copied into the coroutine's own frame: the layer that owns the
            // member may go while the call is awaited, and a lambda's captures must outlive its
            // coroutine.
            const auto precacheOne = self->precache;
            co_await precacheOne(provider);
        }
    }
}

}  // namespace corvanta
