#pragma once

#include "services/utils/timers.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class AudioMp3Converter;
class BackendHttpClient;

// The short language the recognition server takes: "cmn-CN" → "zh", "nb-NO" → "no", a
// language outside its table → "en".
QString whisperLanguageCode(const QString& code);

// Whether the error's text says that no speech was heard.
bool isNoSpeechRecognitionError(const QString& errorText);
bool isNoSpeechRecognitionError(const std::exception_ptr& error);
// The one line the learner sees for a failed recognition.
QString speechRecognitionErrorMessage(const QString& errorText);
QString speechRecognitionErrorMessage(const std::exception_ptr& error);
// The error's own text (an AppException's message, else what()).
QString recognitionErrorText(const std::exception_ptr& error);

// Holds a transcript back until the recording has stopped.
struct SpeechTranscriptDeliveryPolicy {
    bool defersDelivery = false;
    QString pendingTranscript;

    void reset() { pendingTranscript.clear(); }
    std::optional<QString> complete();
};

void flushDeferredSpeechTranscript(SpeechTranscriptDeliveryPolicy& policy,
                                   const std::function<void(const QString&)>& deliver);

class CorvantaSpeechRecognitionPlugin;

// The platform's live recognizer; on this platform it recognises nothing, and stop completes
// at once.
class BrowserSpeechRecognition {
public:
    BrowserSpeechRecognition();
    QCoro::Task<> stop();
    void dispose();

private:
    CorvantaSpeechRecognitionPlugin* m_plugin = nullptr;
    std::function<void()> m_stopCompletion;
    std::function<void(const QString&)> m_onResult;
    std::function<void(const QString&)> m_onError;
};

// Sends one finished recording to the backend's "/speech-to-text" and returns the text heard.
class RemoteSpeechRecognitionService {
public:
    static constexpr std::chrono::milliseconds kTimeout{30000};

    struct Collaborators {
        std::shared_ptr<BackendHttpClient> client;
        std::shared_ptr<AudioMp3Converter> converter;
        // Bounds the whole exchange, conversion and reply body included.
        TimerFactory timers;
        // Measures what is left of the bound once the conversion is done.
        MonotonicClock clock;
        // Drops the converter's cache entry of a finished request.
        std::function<QCoro::Task<>(QString key)> removeCacheEntry;
    };

    // Its own backend client on a new network client, the MP3 converter and the audio cache.
    RemoteSpeechRecognitionService();
    explicit RemoteSpeechRecognitionService(Collaborators collaborators);
    ~RemoteSpeechRecognitionService();

    RemoteSpeechRecognitionService(const RemoteSpeechRecognitionService&) = delete;
    RemoteSpeechRecognitionService& operator=(const RemoteSpeechRecognitionService&) = delete;

    // "" for empty audio or a reply without text; fails with the client's error, or with
    // TaskTimedOut when the whole reply has not arrived within 30 s. A conversion that lands
    // after the bound uploads nothing and its cache entry is dropped.
    QCoro::Task<QString> transcribe(QString languageCode, QByteArray audioBytes);
    // Closes the client; a transcription still waiting fails.
    void dispose();

    static QString conversionKey(const QByteArray& audioBytes);

private:
    // Whether the caller has given up on one exchange.
    struct Abandonment {
        bool abandoned = false;
    };

    static QCoro::Task<QString> request(Collaborators parts, std::shared_ptr<Abandonment> state,
                                        qint64 startedAt, QString key, QString languageCode,
                                        QByteArray audioBytes);

    Collaborators m_collaborators;
};

}  // namespace corvanta
