/*
 * Turns a playback error into the text the learner reads, and answers whether the player counts as
 * playing and whether a word is still the one that work began with.
 */
#include "dictation_playback_rules.h"

#include "l10n/uii18n.h"
#include "services/utils/app_exception.h"
#include "services/utils/text_semantics.h"
#include "services/utils/user_facing_error_message.h"

namespace corvanta {

namespace {

// The exception is rethrown just to learn its type; a null pointer or a type outside
// std::exception gives an empty text.
QString errorText(std::exception_ptr error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const AppException& e) {
        return e.userMessage();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

}  // namespace

QString dictationAudioPlaybackFailureMessage(std::exception_ptr error, const QString& wordText) {
    return dictationAudioPlaybackFailureMessage(errorText(error), wordText);
}

QString dictationAudioPlaybackFailureMessage(const QString& rawText, const QString& wordText) {
    const QString trimmed = jsTrim(rawText);
    QString detail = UserFacingErrorMessage::sanitize(trimmed, QString());
    // Sanitising may leave nothing, and then the trimmed raw text stands in, so the detail is
    // empty only when the error had no text.
    if (jsTrim(detail).isEmpty()) {
        detail = trimmed;
    }
    const QString word = jsTrim(wordText);
    QString argument;
    // With word "apple" and detail "timeout" the argument is the two on separate lines; with
    // neither, a generic label fills the place.
    if (word.isEmpty()) {
        argument = detail.isEmpty() ? UiI18n::tr(QStringLiteral("audio.text")) : detail;
    } else {
        argument = detail.isEmpty() ? word : word + QLatin1Char('\n') + detail;
    }
    return UiI18n::tr(QStringLiteral("audio.playback.failed.value"), {argument});
}

bool isDictationAudioPlaying(const AudioPlayerState& state, bool mainPlaybackActive) {
    // An active request counts as playing even while the player is idle or loading, which covers
    // the gap before sound starts.
    if (mainPlaybackActive && state.processingState != AudioProcessingState::completed) {
        return true;
    }
    return state.playing && state.processingState != AudioProcessingState::completed &&
           state.processingState != AudioProcessingState::idle;
}

bool isSameDictationWordSnapshot(const std::optional<WordData>& current, const WordData& word) {
    return current && current->originalIndex == word.originalIndex && current->id == word.id &&
           current->word == word.word;
}

}  // namespace corvanta
