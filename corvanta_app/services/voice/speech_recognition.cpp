/*
 * Uploads a finished recording for transcription and turns recognition errors into text for the
 * user. transcribe() runs request() under a time limit; request() tries an MP3 conversion first
 * and uploads the original bytes if that yields nothing. The two share an abandonment flag,
 * because the exchange may still be running when the caller has given up. Both can drop the
 * converter's cache entry, so that a late conversion does not leave one behind. The transcript
 * policy and the live recognizer stand apart from this exchange.
 */
#include "speech_recognition.h"

#include "l10n/uii18n.h"
#include "speech_recognition_plugin.h"
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/backend/backend_response.h"
#include "services/network/wire_network_client.h"
#include "services/utils/app_exception.h"
#include "services/utils/user_facing_error_message.h"
#include "services/utils/with_timeout.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

namespace corvanta {

// Only the part before the first separator counts, in lower case: " nb_NO " becomes "nb" and then
// "no", "pt-BR" becomes "pt", and an empty code falls through to "en".
QString whisperLanguageCode(const QString& code) {
    const QString first =
        code.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-')).section(QLatin1Char('-'), 0, 0);
    if (first == QLatin1String("cmn") || first == QLatin1String("zh")) {
        return QStringLiteral("zh");
    }
    if (first == QLatin1String("nb") || first == QLatin1String("nn") || first == QLatin1String("no")) {
        return QStringLiteral("no");
    }
    static const QSet<QString> kept{"en", "ja", "ko", "es", "de", "fr", "it",
                                    "pt", "ru", "fi", "sv", "nl", "da", "vi"};
    return kept.contains(first) ? first : QStringLiteral("en");
}

// Rethrows the stored error to find its type. Handlers are tried in order, so AppException stands
// first to have its user message win over what(). A null pointer and a type outside std::exception
// both give an empty text.
QString recognitionErrorText(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const AppException& exception) {
        return exception.userMessage();
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return {};
    }
}

// Underscores become hyphens and runs of whitespace one space before the search, so
// "ERROR_NO_MATCH" is found as "error-no-match" and a phrase broken over two lines still matches.
bool isNoSpeechRecognitionError(const QString& errorText) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString text =
        errorText.toLower().replace(QLatin1Char('_'), QLatin1Char('-')).replace(blanks, QStringLiteral(" "));
    for (const char* phrase :
         {"no speech detected", "no-speech", "speech not detected", "no match", "error-no-match"}) {
        if (text.contains(QLatin1String(phrase))) {
            return true;
        }
    }
    return false;
}

bool isNoSpeechRecognitionError(const std::exception_ptr& error) {
    return isNoSpeechRecognitionError(recognitionErrorText(error));
}

QString speechRecognitionErrorMessage(const QString& errorText) {
    // Tested on the raw text, before sanitize() can change the phrases it looks for.
    if (isNoSpeechRecognitionError(errorText)) {
        return UiI18n::tr(QStringLiteral("common.browser.voice.noRecording"));
    }
    const QString detail = UserFacingErrorMessage::sanitize(errorText);
    QString message = UiI18n::tr(QStringLiteral("common.browser.voice.recognitionFailure"));
    if (!detail.isEmpty()) {
        // The detail follows a full-width colon; when sanitizing leaves nothing, the general
        // message stands alone.
        message += QChar(0xFF1A) + detail;
    }
    return message;
}

QString speechRecognitionErrorMessage(const std::exception_ptr& error) {
    return speechRecognitionErrorMessage(recognitionErrorText(error));
}

// Takes the transcript out of the policy, so a second call gives nullopt until a new one is
// stored. defersDelivery is not consulted here; that is up to the caller.
std::optional<QString> SpeechTranscriptDeliveryPolicy::complete() {
    QString taken = std::exchange(pendingTranscript, QString());
    if (taken.isEmpty()) {
        return std::nullopt;
    }
    return taken;
}

void flushDeferredSpeechTranscript(SpeechTranscriptDeliveryPolicy& policy,
                                   const std::function<void(const QString&)>& deliver) {
    // The pending text is taken before deliver runs, so a callback that flushes again does not get
    // it twice. It is also consumed when deliver is empty.
    if (const auto text = policy.complete(); text && deliver) {
        deliver(*text);
    }
}

BrowserSpeechRecognition::BrowserSpeechRecognition()
    : m_plugin(&CorvantaSpeechRecognitionPlugin::shared()) {}

QCoro::Task<> BrowserSpeechRecognition::stop() {
    co_return;
}

void BrowserSpeechRecognition::dispose() {
    // The completion is moved out before it is called, so a dispose() from inside it does not call
    // it again.
    if (const auto completion = std::exchange(m_stopCompletion, {})) {
        completion();
    }
    m_onResult = {};
    m_onError = {};
}

namespace {

RemoteSpeechRecognitionService::Collaborators defaultCollaborators() {
    RemoteSpeechRecognitionService::Collaborators made;
    made.client = std::make_shared<BackendHttpClient>(new WireNetworkClient(), BackendCrypto());
    made.converter = createAudioMp3Converter();
    made.timers = qtTimerFactory();
    made.clock = systemMonotonicClock();
    auto store = createAudioCacheFileStore();
    made.removeCacheEntry = [store](QString key) { return store->remove(std::move(key)); };
    return made;
}

}  // namespace

RemoteSpeechRecognitionService::RemoteSpeechRecognitionService()
    : RemoteSpeechRecognitionService(defaultCollaborators()) {}

RemoteSpeechRecognitionService::RemoteSpeechRecognitionService(Collaborators collaborators)
    : m_collaborators(std::move(collaborators)) {
    // The timers and the clock are used without a null test later, so gaps are filled here. The
    // client, the converter and removeCacheEntry may stay empty and are tested where they are
    // used.
    if (!m_collaborators.timers) {
        m_collaborators.timers = qtTimerFactory();
    }
    if (!m_collaborators.clock) {
        m_collaborators.clock = systemMonotonicClock();
    }
}

RemoteSpeechRecognitionService::~RemoteSpeechRecognitionService() {
    dispose();
}

void RemoteSpeechRecognitionService::dispose() {
    if (m_collaborators.client) {
        m_collaborators.client->dispose();
    }
}

// Built from the audio alone: the same bytes give the same key whatever the language, so a
// repeated recording meets the same cache entry.
QString RemoteSpeechRecognitionService::conversionKey(const QByteArray& audioBytes) {
    return QStringLiteral("speech-to-text-") +
           QString::fromLatin1(QCryptographicHash::hash(audioBytes, QCryptographicHash::Sha1).toHex());
}

// Static, with its parameters by value, because it can outlive both the service and the
// transcribe() call that started it: everything it needs lives in its own frame.
QCoro::Task<QString> RemoteSpeechRecognitionService::request(
    Collaborators parts, std::shared_ptr<Abandonment> state, qint64 startedAt, QString key,
    QString languageCode, QByteArray audioBytes) {
    // Starts out as the WAV. The name and the bytes change together, and only when the conversion
    // returned a non-empty MP3.
    MultipartUpload upload{QStringLiteral("file"), QStringLiteral("dictation.wav"), audioBytes};
    try {
        if (parts.converter) {
            auto conversion = parts.converter->convertBytesToMp3(audioBytes, key);
            const std::optional<QByteArray> mp3 = co_await std::move(conversion);
            if (mp3 && !mp3->isEmpty()) {
                upload.fileName = QStringLiteral("dictation.mp3");
                upload.bytes = *mp3;
            }
        }
    } catch (...) {
        // The recording itself goes up instead.
    }
    // The caller's bound has run out meanwhile: the entry the conversion has just written
    // would outlive the caller's clean-up, and nobody waits for the upload.
    const std::chrono::milliseconds left{kTimeout.count() - (parts.clock() - startedAt)};
    // A conversion that took 12000 ms leaves 18000 ms for the upload; one that took 30000 ms or
    // more leaves nothing. The flag covers the case where the caller's timer fired first.
    if (state->abandoned || left.count() <= 0) {
        if (parts.removeCacheEntry) {
            // A failed removal is swallowed so that it does not take the place of TaskTimedOut.
            try {
                auto removal = parts.removeCacheEntry(key);
                co_await std::move(removal);
            } catch (...) {
                // A leftover cache entry is cleared with the cache.
            }
        }
        throw TaskTimedOut();
    }
    Json fields = Json::object();
    // The reply language goes out twice: shortened by the table, and as the caller gave it.
    fields["language"] = whisperLanguageCode(languageCode).toStdString();
    fields["language_code"] = languageCode.toStdString();
    std::vector<MultipartUpload> uploads{std::move(upload)};
    // The client aborts the upload at the same deadline as the caller's bound.
    auto sent = parts.client->postMultipart(QStringLiteral("/speech-to-text"), std::move(fields),
                                            std::move(uploads), left);
    const Json reply = co_await std::move(sent);
    BackendResponse::ensureSuccess(reply);
    const Json data = BackendResponse::data(reply);
    const auto text = data.find("text");
    if (text == data.end() || text->is_null()) {
        co_return QString();
    }
    co_return BackendResponse::textOf(*text).trimmed();
}

QCoro::Task<QString> RemoteSpeechRecognitionService::transcribe(QString languageCode,
                                                                QByteArray audioBytes) {
    if (audioBytes.isEmpty()) {
        co_return QString();
    }
    if (!m_collaborators.client) {
        throw AppException(QStringLiteral("speech client disposed"));
    }
    const QString key = conversionKey(audioBytes);
    // Copied before the first suspension, so the clean-up below need not touch the members after a
    // wait in which the service may have been destroyed.
    auto removeEntry = m_collaborators.removeCacheEntry;
    // Held jointly with request(), which may still read the flag after this coroutine has
    // returned.
    auto state = std::make_shared<Abandonment>();
    std::exception_ptr failure;
    QString text;
    try {
        auto exchange = request(m_collaborators, state, m_collaborators.clock(), key, languageCode,
                                audioBytes);
        auto bounded = withTimeout(std::move(exchange), kTimeout, m_collaborators.timers);
        text = co_await std::move(bounded);
    } catch (...) {
        // Kept for later instead of handled here, because co_await is not allowed inside a catch
        // block and the clean-up has to wait for the removal.
        failure = std::current_exception();
        state->abandoned = true;
    }
    // Runs after success and failure alike, before the error is rethrown. If the conversion is
    // still under way, its entry may not exist yet; request() then sees the flag and removes it
    // itself.
    if (removeEntry) {
        try {
            auto removal = removeEntry(key);
            co_await std::move(removal);
        } catch (...) {
            // A leftover cache entry is cleared with the cache.
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return text;
}

}  // namespace corvanta
