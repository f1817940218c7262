/*
 * Lets a recorder drive a dictation session: it reads the words, jumps between them, fills in and
 * submits answers and finds the audio file of a word. Most calls first ask isMounted and, without
 * a mounted session, do nothing or return an empty value.
 */
#include "dictation_recorder_typing_target.h"

#include <QFileInfo>
#include <QUrl>

#include "pages/dictation/main_controller/dictation_session_controller.h"
#include "pages/dictation/playback/dictation_audio_source_resolver.h"

namespace corvanta {

DictationRecorderTypingTarget::DictationRecorderTypingTarget(DictationSessionController* session,
                                                             QObject* parent)
    : RecorderTypingTarget(parent), m_session(session) {
    // The run holds this target guarded: it goes with the session.
    if (session && !parent) {
        setParent(session);
    }
}

bool DictationRecorderTypingTarget::isMounted() const {
    return m_session && m_session->mounted();
}

QList<WordData> DictationRecorderTypingTarget::wordList() const {
    return isMounted() ? m_session->state().wordList() : QList<WordData>();
}

// Unmounted also gives 0, the same as the first word; isMounted tells the two apart.
qsizetype DictationRecorderTypingTarget::currentWordIndex() const {
    return isMounted() ? m_session->state().currentIndex : 0;
}

QString DictationRecorderTypingTarget::targetWord() const {
    if (!isMounted() || !m_session->state().hasCurrentWord()) {
        return QString();
    }
    return m_session->state().targetWord();
}

void DictationRecorderTypingTarget::jumpToWord(qsizetype position) {
    if (isMounted()) {
        m_session->navigation().jumpToWord(static_cast<int>(position));
    }
}

void DictationRecorderTypingTarget::setAnswerText(const QString& text) {
    if (!isMounted()) {
        return;
    }
    // The field may be absent, and the text is then dropped. The second argument is the text's
    // length in UTF-16 units: "cat" passes 3.
    if (DictationAnswerField* field = m_session->state().inputState->answerController) {
        field->setValue(text, static_cast<int>(text.size()), false);
    }
}

void DictationRecorderTypingTarget::submit() {
    if (isMounted()) {
        m_session->input().handleSubmit();
    }
}

bool DictationRecorderTypingTarget::isReviewInProgress() const {
    return isMounted() && m_session->state().reviewState.reviewActive;
}

void DictationRecorderTypingTarget::stopReview() {
    if (isMounted()) {
        m_session->review().stopReview();
    }
}

// Takes its arguments by value, so they live in the coroutine frame across the wait. Every failure
// gives an empty path.
QCoro::Task<QString> cachedWordAudioPath(QPointer<DictationSessionController> session,
                                         WordData word) {
    // Only this kind of audio source can name a cached file; with another one the cast is null and
    // the path empty.
    auto* resolver =
        session ? dynamic_cast<DictationAudioSourceResolver*>(&session->audioSources()) : nullptr;
    if (!resolver) {
        co_return QString();
    }
    // After the audio preparation this is the cache file, found without a download. Named
    // before the await: this compiler destroys a temporary operand of co_await twice.
    auto resolving = resolver->ensureWordAudioSource(word);
    const std::optional<QString> uri = co_await std::move(resolving);
    if (!uri) {
        co_return QString();
    }
    const QUrl url(*uri);
    co_return url.isLocalFile() ? url.toLocalFile()
                                : (QFileInfo(*uri).isAbsolute() ? *uri : QString());
}

QCoro::Task<QString> DictationRecorderTypingTarget::currentWordAudioPath() {
    if (!isMounted() || !m_session->state().hasCurrentWord()) {
        co_return QString();
    }
    // value() returns a default word when the index lies outside the list, where at() would be
    // invalid.
    auto finding = cachedWordAudioPath(
        m_session, m_session->state().wordList().value(m_session->state().currentIndex));
    co_return co_await std::move(finding);
}

// Asks only for the session, not whether it is mounted, so the field can still be found on an
// unmounted page.
QObject* DictationRecorderTypingTarget::answerField() const {
    return m_session ? m_session->state().inputState->answerController : nullptr;
}

}  // namespace corvanta
