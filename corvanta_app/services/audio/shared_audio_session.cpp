/*
 * Awaits one shared configuration run for all callers and keeps it once it succeeds.
 */
#include "shared_audio_session.h"

namespace corvanta {

namespace {

QCoro::Task<bool> runApply(SharedAudioSession::Apply apply) {
    if (apply) {
        co_await apply();
    }
    co_return true;
}

}  // namespace

SharedAudioSession::SharedAudioSession(Apply apply) : m_apply(std::move(apply)) {}

SharedAudioSession& SharedAudioSession::shared() {
    static SharedAudioSession session;
    return session;
}

QCoro::Task<> SharedAudioSession::configure() {
    if (!m_run.isValid()) {
        m_run = SharedTask<bool>::start(runApply(m_apply));
    }
    const SharedTask<bool> run = m_run;
    try {
        co_await run.result();
    } catch (...) {
        // Several callers can wake from the same failure, and one may already have started a new
        // run, which must stay.
        if (m_run.isSameAs(run)) {
            m_run = {};
        }
        throw;
    }
}

}  // namespace corvanta
