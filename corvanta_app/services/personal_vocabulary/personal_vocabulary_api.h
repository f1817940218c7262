#pragma once

#include "models/vocabulary_language.h"
#include "services/backend/backend_crypto.h"
#include "services/network/buffered_network_request.h"
#include "services/utils/app_exception.h"
#include "services/utils/json.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class NetworkClient;

// A failed speech call: the service's message, and the HTTP status for a failed reply.
class PersonalVocabularyApiException : public AppException {
public:
    explicit PersonalVocabularyApiException(QString message,
                                            std::optional<int> statusCode = std::nullopt)
        : AppException(std::move(message), statusCode), m_statusCode(statusCode) {}

    std::optional<int> statusCode() const { return m_statusCode; }

private:
    std::optional<int> m_statusCode;
};

// One item of a batch: the caller's position `i`, the text and the voice.
struct PersonalVocabularyAudioBatchItem {
    int i = 0;
    QString word;
    VocabularySpeaker speaker;
};

// One single-word speech request in progress.
struct PersonalVocabularyAudioTask {
    QString taskId;
    QString word;
    VocabularySpeaker speaker;
    QString audioSrc;

    PersonalVocabularyAudioTask copyWith(QString newAudioSrc, QString newTaskId) const {
        return {std::move(newTaskId), word, speaker, std::move(newAudioSrc)};
    }
};

// Position `i` of a batch item to its audio source; items without audio are absent.
using PersonalVocabularyBatchSources = QMap<int, QString>;
// The sources a reply added, the items with a source so far, the items asked for.
using PersonalVocabularyBatchProgress =
    std::function<void(const PersonalVocabularyBatchSources& added, int collected, int total)>;

// A dictionary entry: the headword, its translations (markup kept) and similar words.
struct DictionarySimilarWord {
    QString word;
    QString translation;
};

struct DictionarySearchResult {
    QString headword;
    QStringList translations;
    QList<DictionarySimilarWord> similarWords;
};

struct PersonalVocabularyApiOptions {
    // Unset: a WireNetworkClient of its own that trusts the configured CA.
    std::shared_ptr<NetworkClient> http;
    // Unset: AppConfig's speech API base URL.
    QString speechBaseUrl;
    // Unset: AppConfig's dictionary and translation base URLs.
    QString dictionaryBaseUrl;
    QString translationBaseUrl;
    // Unset: AppConfig's local API proxy base URL (empty by default, which matches nothing).
    std::optional<QString> localApiProxyBaseUrl;
    // The text of "common.null.record", which dictionary entries use for "none". Unset: the
    // interface catalogue's.
    std::function<QString()> nullRecordText;
    // The Sign constants; unset: AppConfig's.
    std::optional<BackendCrypto> crypto;
    TimerFactory timers;
    // The account e-mail the requests carry. Unset: the current user of the login storage.
    std::function<QCoro::Task<QString>()> readAccountEmail;
    // The runtime authorization. Unset: readCorvantaAuthorization().
    std::function<QString()> readAuthorization;
};

// The client of the speech, dictionary and translation services (single words, batches,
// look-ups and translations). Each caller holds its own. The account e-mail is read on first
// need and again whenever the runtime authorization changed since, or the last read gave none.
class PersonalVocabularyApi : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSpeechTimeout{120000};
    static constexpr std::chrono::milliseconds kSinglePollInterval{2000};
    static constexpr int kSinglePollLimit = 30;
    static constexpr std::chrono::milliseconds kBatchPollInterval{1500};
    static constexpr std::chrono::milliseconds kDictionaryTimeout{20000};

    explicit PersonalVocabularyApi(PersonalVocabularyApiOptions options = {},
                                   QObject* parent = nullptr);
    ~PersonalVocabularyApi() override;

    // The audio source for `text` spoken by `speaker`; polls every 2 s, at most 30 times.
    virtual QCoro::Task<QString> generateAudio(VocabularySpeaker speaker, QString text);
    QCoro::Task<PersonalVocabularyAudioTask> requestAudioGeneration(VocabularySpeaker speaker,
                                                                    QString text);
    QCoro::Task<PersonalVocabularyAudioTask> queryAudioGenerationStatus(
        PersonalVocabularyAudioTask task);
    // An empty model uses the service's plain batch path, which is never polled.
    virtual QCoro::Task<PersonalVocabularyBatchSources> generateBatchAudio(
        QList<PersonalVocabularyAudioBatchItem> items, QString modelType,
        PersonalVocabularyBatchProgress onProgress = {});
    virtual QCoro::Task<PersonalVocabularyBatchSources> queryBatchAudioSources(
        QList<PersonalVocabularyAudioBatchItem> items, QString modelType);

    // The dictionary entry of a word; a blank query gives the empty result without a request.
    virtual QCoro::Task<DictionarySearchResult> searchDictionary(VocabularyLanguage language,
                                                                 QString text);
    // The dictionary's translations joined by "，", else the translation service's text; the
    // target is Chinese when unset.
    virtual QCoro::Task<QString> translateWord(
        VocabularyLanguage language, QString text,
        std::optional<VocabularyLanguage> targetLanguage = std::nullopt);

    // Deletes every shortest run from "<" to the next ">".
    static QString stripDictionaryMarkup(const QString& text);

    // The text as the service is asked for it: an irregular-verb triple joined by ";".
    static QString normalizeTtsText(const QString& text);

    // Whether a request to `target` may carry the runtime authorization: only to the origin of
    // one of the configured bases, and only over HTTPS.
    static bool authorizationAllowed(const QUrl& target, const QStringList& bases);

private:
    QCoro::Task<Json> postForm(QString path, FormFields fields);
    QCoro::Task<Json> postJson(QString path, Json body);
    enum class Proof { token, plain };
    QCoro::Task<Json> send(QString path, QByteArray body, QString contentType);
    QCoro::Task<Json> sendTo(QString base, QString path, QByteArray body, QString contentType,
                             Proof proof, std::chrono::milliseconds timeout);
    QCoro::Task<Json> postDictionaryForm(QString base, QString path, FormFields fields,
                                         Proof proof);
    bool isNoneText(const QString& text) const;
    bool isNullRecordText(const QString& text) const;
    QCoro::Task<QString> accountEmail();

    PersonalVocabularyApiOptions m_options;
    BackendCrypto m_crypto;
    SharedTask<QString> m_email;
    QString m_lastEmail;
    // The runtime authorization when the cached e-mail was read.
    QString m_emailAuthorization;
};

}  // namespace corvanta
