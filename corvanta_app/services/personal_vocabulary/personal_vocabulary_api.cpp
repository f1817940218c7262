/*
 * Client for the speech, dictionary and translation services. Requests of all three go through
 * sendTo, which signs them and turns transport, status and JSON failures into exceptions; the
 * callers then judge the reply's own code and read its fields leniently, since numbers, texts and
 * alternative key names occur. Audio is requested once and then polled until a source appears. The
 * object may be deleted while a coroutine waits, so methods hold a QPointer to it and test that
 * before they use a member again. The cached account e-mail is the state that concurrent calls
 * share.
 */
#include "services/personal_vocabulary/personal_vocabulary_api.h"

#include "l10n/uii18n.h"
#include "services/auth/login_storage.h"
#include "services/backend/app_config.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/network_client.h"
#include "services/network/network_errors.h"
#include "services/network/network_timeout.h"
#include "services/network/wire_network_client.h"
#include "services/utils/json_parse.h"
#include "services/utils/text_semantics.h"
#include "services/utils/time_of_day.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace corvanta {

namespace {

// Words the service may put where an audio source belongs; usableAudioSource compares them without
// regard to case.
const QStringList kPendingStates = {
    QStringLiteral("PENDING"), QStringLiteral("PROCESSING"), QStringLiteral("QUEUED"),
    QStringLiteral("WAITING"), QStringLiteral("RUNNING"),
};

const QStringList kIrregularVerbTriples = {
    QStringLiteral("eat ate eaten"),       QStringLiteral("lead led led"),
    QStringLiteral("choose chose chosen"), QStringLiteral("break broke broken"),
    QStringLiteral("drive drove driven"),  QStringLiteral("go went gone"),
    QStringLiteral("read read read"),      QStringLiteral("write wrote written"),
};

// Gives a string as it is, null as empty and other values as their JSON text. The number 200 and
// the string "200" both come out as 200, so codes and ids may arrive in either form.
QString textOf(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromStdString(value.dump());
}

// Answers a shared null for a missing key or a value that is not an object, so lookups can be
// nested without checks. The reference points into `object`, which must therefore outlive it: keep
// the reply in a named variable.
const Json& member(const Json& object, const char* key) {
    static const Json null;
    if (!object.is_object()) {
        return null;
    }
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

// Trimmed; a pending state counts as no audio yet.
QString usableAudioSource(const Json& value) {
    const QString source = jsTrim(textOf(value));
    for (const QString& state : kPendingStates) {
        if (source.compare(state, Qt::CaseInsensitive) == 0) {
            return {};
        }
    }
    return source;
}

// A reply that names no word counts as a match; otherwise the words may differ in case alone.
bool sameWord(const QString& returned, const QString& asked) {
    return returned.isEmpty() || returned == asked ||
           jsToLowerCase(returned) == jsToLowerCase(asked);
}

// Judges the code inside the reply, which can report a refusal even when the HTTP status was a
// success. The service's own message is passed on when it gives one.
void ensureSuccessful(const Json& reply) {
    const Json& code = member(reply, "code");
    if ((code.is_number() && code == 200) || textOf(code) == QLatin1String("200")) {
        return;
    }
    const QString message = textOf(member(reply, "msg"));
    throw PersonalVocabularyApiException(message.isEmpty() ? QStringLiteral("API request failed")
                                                           : message);
}

// Guards against storing the sound of another word. `asked` must be the normalized text that was
// sent, not what the learner typed.
void ensureAudioWordMatches(const Json& reply, const QString& asked) {
    const QString returned = jsTrim(textOf(member(member(reply, "data"), "word")));
    if (!sameWord(returned, asked)) {
        throw PersonalVocabularyApiException(
            QStringLiteral("Audio response word mismatch: expected \"%1\", got \"%2\"")
                .arg(asked, returned));
    }
}

// A list, or a text holding one; anything else is nothing.
std::optional<Json> itemList(const Json& value) {
    if (value.is_array()) {
        return value;
    }
    // Some replies carry the list as JSON text inside the JSON. It is unpacked one level; text
    // that does not parse to a list ends as none.
    if (value.is_string()) {
        const Json parsed = jsonParse(value.get<std::string>());
        if (parsed.is_array()) {
            return parsed;
        }
    }
    return std::nullopt;
}

std::optional<int> itemIndex(const Json& item) {
    Json value = member(item, "i");
    if (value.is_null()) {
        value = member(item, "index");
    }
    if (value.is_number_integer()) {
        return static_cast<int>(value.get<qint64>());
    }
    if (value.is_number()) {
        return static_cast<int>(value.get<double>());
    }
    if (value.is_string()) {
        if (const auto parsed = parseIntegerText(textOf(value))) {
            return static_cast<int>(*parsed);
        }
    }
    return std::nullopt;
}

// Maps the asked indexes to their sources and silently drops the rest: entries with an unknown
// index, without a ready source, or for a different word. A dropped entry is simply missing from
// the result, so a later poll can still supply it. When an index occurs twice in one list, the
// later usable entry wins.
PersonalVocabularyBatchSources parseBatchAudioItems(const Json& list,
                                                    const QMap<int, QString>& asked) {
    PersonalVocabularyBatchSources sources;
    for (const Json& item : list) {
        if (!item.is_object()) {
            continue;
        }
        const std::optional<int> index = itemIndex(item);
        if (!index || !asked.contains(*index)) {
            continue;
        }
        Json sourceValue = member(item, "ac");
        if (sourceValue.is_null()) {
            sourceValue = member(item, "audio_src");
        }
        const QString source = usableAudioSource(sourceValue);
        Json wordValue = member(item, "w");
        if (wordValue.is_null()) {
            wordValue = member(item, "word");
        }
        const QString returned = jsTrim(textOf(wordValue));
        if (!source.isEmpty() && sameWord(returned, asked.value(*index))) {
            sources.insert(*index, source);
        }
    }
    return sources;
}

// `first` when present, else `second`.
const Json& eitherMember(const Json& object, const char* first, const char* second) {
    const Json& value = member(object, first);
    return value.is_null() ? member(object, second) : value;
}

// A real boolean true or the status SUCCESS, in any case, ends a batch; the text "true" does not.
// `failureEnds` lets the polls treat FAILURE as an end while the first reply does not.
bool batchFinished(const Json& data, bool failureEnds) {
    const Json& completed = member(data, "is_completed");
    if (completed.is_boolean() && completed.get<bool>()) {
        return true;
    }
    const QString status = textOf(member(data, "status")).toUpper();
    return status == QLatin1String("SUCCESS") ||
           (failureEnds && status == QLatin1String("FAILURE"));
}

// Called after a wait during which the object was deleted. It reads no member, which would no
// longer be valid at that point.
[[noreturn]] void throwDisposed() {
    throw PersonalVocabularyApiException(QStringLiteral("API request failed"));
}

// Paths start with a slash, so a base ending in one or more of them would give a doubled slash
// when joined.
QString withoutTrailingSlashes(QString base) {
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

// Puts in the default port of the scheme, so an address with an explicit 443 equals the same https
// address without a port.
int effectivePort(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https")  ? 443
                    : scheme == QLatin1String("http") ? 80
                                                      : -1);
}

// An empty host in `a` matches nothing. sendTo relies on this: with no local proxy configured, its
// empty address is never taken for the target.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return !a.host().isEmpty() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           effectivePort(a) == effectivePort(b);
}

// The login storage's current user, read afresh each time: an instance made before a sign-in
// no longer sees the credentials after it.
QCoro::Task<QString> readLoginEmail() {
    LoginStorage storage;
    const std::optional<LoginUser> user = co_await storage.readCurrentUser();
    co_return user ? user->email : QString();
}

}  // namespace

// Fills the unset options from the app configuration and the real services once, so the other
// methods call the functions in `m_options` without testing them.
PersonalVocabularyApi::PersonalVocabularyApi(PersonalVocabularyApiOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_crypto(m_options.crypto.value_or(BackendCrypto())) {
    if (!m_options.http) {
        m_options.http = std::make_shared<WireNetworkClient>(
            AppConfig::current().trustedCaCertificates(), nullptr);
    }
    if (m_options.speechBaseUrl.isEmpty()) {
        m_options.speechBaseUrl = AppConfig::current().speechApiBaseUrl;
    }
    if (m_options.dictionaryBaseUrl.isEmpty()) {
        m_options.dictionaryBaseUrl = AppConfig::current().dictionaryApiBaseUrl;
    }
    if (m_options.translationBaseUrl.isEmpty()) {
        m_options.translationBaseUrl = AppConfig::current().translationApiBaseUrl;
    }
    m_options.dictionaryBaseUrl = withoutTrailingSlashes(m_options.dictionaryBaseUrl);
    m_options.translationBaseUrl = withoutTrailingSlashes(m_options.translationBaseUrl);
    // Tests whether a value was given, not whether it is empty: a caller can pass an empty text to
    // have no proxy even if the configuration names one.
    if (!m_options.localApiProxyBaseUrl) {
        m_options.localApiProxyBaseUrl = AppConfig::current().localApiProxyBaseUrl;
    }
    if (!m_options.nullRecordText) {
        // Kept as a function, so the text is looked up at each comparison rather than fixed when
        // this object is made.
        m_options.nullRecordText = [] { return UiI18n::tr(QStringLiteral("common.null.record")); };
    }
    if (!m_options.readAccountEmail) {
        m_options.readAccountEmail = readLoginEmail;
    }
    if (!m_options.readAuthorization) {
        m_options.readAuthorization = readCorvantaAuthorization;
    }
    if (!m_options.timers) {
        m_options.timers = qtTimerFactory();
    }
}

PersonalVocabularyApi::~PersonalVocabularyApi() = default;

// Joins the listed verb triples with semicolons: "go went gone" becomes "go;went;gone". The whole
// text must match exactly, so "Go went gone" stays as it is. The result is both what is sent and
// what replies are compared with.
QString PersonalVocabularyApi::normalizeTtsText(const QString& text) {
    if (kIrregularVerbTriples.contains(text)) {
        QString joined = text;
        joined.replace(QLatin1Char(' '), QLatin1Char(';'));
        return joined;
    }
    return text;
}

// The credential goes out over https alone, and then to the scheme, host and port of a configured
// base; a base that is itself plain http does not qualify.
bool PersonalVocabularyApi::authorizationAllowed(const QUrl& target, const QStringList& bases) {
    if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    return std::any_of(bases.begin(), bases.end(), [&](const QString& base) {
        const QUrl url(base);
        return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
               sameOrigin(url, target);
    });
}

QCoro::Task<QString> PersonalVocabularyApi::accountEmail() {
    // One read serves later calls until the runtime authorization changes or it gave no
    // e-mail; concurrent calls share the read in flight.
    QPointer self(this);
    // A read still in flight is not stale, so callers join it. An empty result is, so the next
    // call tries again instead of keeping a failed read.
    const bool stale = m_email.isDone() && (m_lastEmail.isEmpty() ||
                                            m_options.readAuthorization() != m_emailAuthorization);
    if (!m_email.isValid() || stale) {
        const auto read = m_options.readAccountEmail;
        // The lambda captures nothing and takes the reader as a parameter, because parameters are
        // copied into the coroutine while captures would vanish with the lambda at its first
        // suspension. A failed read becomes an empty e-mail, so it does not fail the request that
        // needed it.
        auto run = [](std::function<QCoro::Task<QString>()> reader) -> QCoro::Task<QString> {
            try {
                QCoro::Task<QString> reading = reader();
                co_return jsTrim(co_await std::move(reading));
            } catch (...) {
                co_return QString();
            }
        };
        m_email = SharedTask<QString>::start(run(read));
    }
    // A copy of the handle, because `m_email` may be replaced by a newer read during the wait.
    const SharedTask<QString> email = m_email;
    QString value = co_await email.result();
    // The notes are updated when this read is still the current one; otherwise a slow older read
    // would record its e-mail over that of the newer one.
    if (self && m_email.isSameAs(email)) {
        // Seen after the read, which may itself install the stored user's authorization.
        m_lastEmail = value;
        m_emailAuthorization = m_options.readAuthorization();
    }
    co_return value;
}

QCoro::Task<Json> PersonalVocabularyApi::send(QString path, QByteArray body, QString contentType) {
    return sendTo(m_options.speechBaseUrl, std::move(path), std::move(body), std::move(contentType),
                  Proof::token, kSpeechTimeout);
}

// Builds and signs a POST, sends it and returns the reply's JSON object. Failures are judged in
// order: object deleted, nothing received, HTTP status outside 200 to 299, text that is not JSON,
// JSON that is not an object. The exception type matters to generateBatchAudio:
// PersonalVocabularyApiException ends its polling, others let it go on.
QCoro::Task<Json> PersonalVocabularyApi::sendTo(QString base, QString path, QByteArray body,
                                                QString contentType, Proof proof,
                                                std::chrono::milliseconds timeout) {
    QPointer self(this);
    // A shared copy, so the network client outlives this object for as long as the request runs.
    const std::shared_ptr<NetworkClient> http = m_options.http;
    auto request =
        std::make_shared<BufferedNetworkRequest>(QStringLiteral("POST"), QUrl(base + path));
    // The services are configured origins: the credential never follows a redirect away.
    request->sameOriginRedirectsOnly = true;
    // Taken once, because the signature is made over the very text sent as TimeStamp; reading the
    // clock twice could give two values.
    const QString timeStamp = QString::number(clockMSecsSinceEpoch());
    const QStringList bases = {m_options.speechBaseUrl, m_options.dictionaryBaseUrl,
                               m_options.translationBaseUrl};
    // The header is set to an empty text when the target does not qualify. All three bases are
    // offered, whichever service this request goes to.
    request->headers.set(QStringLiteral("Authorization"), authorizationAllowed(request->url, bases)
                                                              ? m_options.readAuthorization()
                                                              : QString());
    request->headers.set(QStringLiteral("TimeStamp"), timeStamp);
    request->headers.set(QStringLiteral("Sign"), proof == Proof::token
                                                     ? m_crypto.createSignature(timeStamp)
                                                     : m_crypto.createPlainSignature(timeStamp));
    request->headers.set(QStringLiteral("Content-Type"), contentType);
    request->setBodyBytes(body);
    // Named: this compiler destroys a temporary of a co_await operand twice.
    const std::function<void()> abort = [http, request] { http->abort(request.get()); };
    const QUrl proxy(m_options.localApiProxyBaseUrl.value_or(QString()));
    std::optional<NetworkResponse> received;
    // The exception is stored rather than handled in the catch, so that the check for a deleted
    // object comes first; the handling below reads `m_options`.
    std::exception_ptr sendFailure;
    try {
        NetworkStreamedResponse streamed =
            co_await withNetworkTimeout(http->send(request), timeout, abort);
        received.emplace(co_await NetworkResponse::fromStream(std::move(streamed)));
    } catch (...) {
        sendFailure = std::current_exception();
    }
    if (!self) {
        throwDisposed();
    }
    if (sendFailure) {
        // When the target is the local proxy itself, the learner is told that the proxy cannot be
        // reached. This message ends a batch poll, whereas another connection failure is rethrown
        // unchanged and can be retried.
        if (sameOrigin(proxy, request->url)) {
            throw PersonalVocabularyApiException(
                UiI18n::tr(QStringLiteral("common.local.api.proxy.unreachable"),
                           {*m_options.localApiProxyBaseUrl}));
        }
        std::rethrow_exception(sendFailure);
    }
    const NetworkResponse& response = *received;
    const int status = response.statusCode();
    // The status is also passed on as a number, apart from the message text.
    if (status < 200 || status > 299) {
        throw PersonalVocabularyApiException(QStringLiteral("HTTP %1 %2: %3")
                                                 .arg(status)
                                                 .arg(request->url.toString(), response.bodyText()),
                                             status);
    }
    const Json decoded = jsonParse(response.bodyText().toStdString());
    if (decoded.is_discarded()) {
        // Not the service's refusal: a batch poll passes over it like a lost connection.
        throw FormatException(QStringLiteral("Invalid API response"));
    }
    if (!decoded.is_object()) {
        throw PersonalVocabularyApiException(QStringLiteral("Invalid API response"));
    }
    co_return decoded;
}

QCoro::Task<Json> PersonalVocabularyApi::postForm(QString path, FormFields fields) {
    return send(std::move(path), encodeFormFields(fields),
                QStringLiteral("application/x-www-form-urlencoded"));
}

QCoro::Task<Json> PersonalVocabularyApi::postJson(QString path, Json body) {
    return send(std::move(path), QByteArray::fromStdString(jsonDump(body)),
                QStringLiteral("application/json"));
}

// Asks for one word's audio. The reply may bring the source at once or just a task id to poll
// with; a pending state in place of the source reads as empty. The task keeps the normalized word,
// so that later status queries send and compare the same text.
QCoro::Task<PersonalVocabularyAudioTask> PersonalVocabularyApi::requestAudioGeneration(
    VocabularySpeaker speaker, QString text) {
    QPointer self(this);
    const QString word = normalizeTtsText(text);
    const QString email = co_await accountEmail();
    if (!self) {
        throwDisposed();
    }
    // Named: this compiler destroys a braced temporary inside a co_await expression twice.
    FormFields fields{{QStringLiteral("word"), word},
                      {QStringLiteral("language_code"), speaker.languageCode()},
                      {QStringLiteral("speaker"), speaker.name()},
                      {QStringLiteral("user_email"), email},
                      {QStringLiteral("model_type"), QStringLiteral("studio")},
                      {QStringLiteral("tts_mode"), QStringLiteral("studio")},
                      {QStringLiteral("sync"), QStringLiteral("true")}};
    const Json reply = co_await postForm(QStringLiteral("/brimwell/speech/v2"), std::move(fields));
    ensureSuccessful(reply);
    ensureAudioWordMatches(reply, word);
    const Json& data = member(reply, "data");
    const QString audio = usableAudioSource(member(data, "audio_src"));
    const QString taskId = textOf(member(data, "task_id"));
    // With neither a source nor an id there is nothing to play and nothing to poll for.
    if (audio.isEmpty() && taskId.isEmpty()) {
        throw PersonalVocabularyApiException(QStringLiteral("Audio generation returned no task"));
    }
    co_return PersonalVocabularyAudioTask{taskId, word, speaker, audio};
}

QCoro::Task<PersonalVocabularyAudioTask> PersonalVocabularyApi::queryAudioGenerationStatus(
    PersonalVocabularyAudioTask task) {
    // A finished task, or one without an id, comes back unchanged and causes no request, so
    // calling this again on a finished task is harmless.
    if (!task.audioSrc.isEmpty() || task.taskId.isEmpty()) {
        co_return task;
    }
    QPointer self(this);
    const QString email = co_await accountEmail();
    if (!self) {
        throwDisposed();
    }
    FormFields fields{{QStringLiteral("task_id"), task.taskId},
                      {QStringLiteral("word"), task.word},
                      {QStringLiteral("language_code"), task.speaker.languageCode()},
                      {QStringLiteral("speaker"), task.speaker.name()},
                      {QStringLiteral("user_email"), email}};
    const Json reply =
        co_await postForm(QStringLiteral("/brimwell/get-task-status"), std::move(fields));
    ensureSuccessful(reply);
    // A failed generation can arrive with the success code, so the message is examined as well.
    if (textOf(member(reply, "msg")) == QLatin1String("FAILURE")) {
        throw PersonalVocabularyApiException(QStringLiteral("Audio generation failed"));
    }
    ensureAudioWordMatches(reply, task.word);
    const Json& data = member(reply, "data");
    const QString newId = jsTrim(textOf(member(data, "task_id")));
    // While the audio is pending the source stays empty, which keeps generateAudio polling. An id
    // in the reply replaces the old one; without one the old id is kept.
    co_return task.copyWith(usableAudioSource(member(data, "audio_src")),
                            newId.isEmpty() ? task.taskId : newId);
}

// Requests the audio and then waits and asks in turn until a source arrives. If the first reply
// already has it, the loop is not entered. Otherwise up to kSinglePollLimit status queries are
// made, one after each wait, before it gives up.
QCoro::Task<QString> PersonalVocabularyApi::generateAudio(VocabularySpeaker speaker, QString text) {
    QPointer self(this);
    PersonalVocabularyAudioTask task = co_await requestAudioGeneration(speaker, text);
    for (int poll = 0; task.audioSrc.isEmpty(); ++poll) {
        if (poll == kSinglePollLimit) {
            throw PersonalVocabularyApiException(QStringLiteral("Audio generation timed out"));
        }
        // Tested before the wait, because `m_options.timers` is read there, and again after it,
        // because the object may be deleted meanwhile.
        if (!self) {
            throwDisposed();
        }
        co_await delayFor(kSinglePollInterval, m_options.timers);
        if (!self) {
            throwDisposed();
        }
        task = co_await queryAudioGenerationStatus(task);
    }
    co_return task.audioSrc;
}

// Sends the whole list in one request, takes the sources that come back with it and polls for the
// others. The result may be partial: words without audio are missing from the map, and the caller
// must compare. `onProgress` receives the newly arrived sources, the number collected so far and
// the number of items.
QCoro::Task<PersonalVocabularyBatchSources> PersonalVocabularyApi::generateBatchAudio(
    QList<PersonalVocabularyAudioBatchItem> items, QString modelType,
    PersonalVocabularyBatchProgress onProgress) {
    if (items.isEmpty()) {
        co_return PersonalVocabularyBatchSources();
    }
    QPointer self(this);
    const QString email = co_await accountEmail();
    if (!self) {
        throwDisposed();
    }
    const bool withModel = !modelType.isEmpty();
    const std::string model = modelType.toStdString();
    QMap<int, QString> asked;
    Json entries = Json::array();
    for (const PersonalVocabularyAudioBatchItem& item : items) {
        const QString word = normalizeTtsText(item.word);
        // Keyed by the item's index, so a repeated index keeps the last word. For the indexes 0,
        // 1, 1 this holds 2 entries while `total` is 3; the polling loop compares with this size,
        // as it could not reach the other.
        asked.insert(item.i, word);
        Json entry = {{"w", word.toStdString()},
                      {"ti", 0},
                      {"i", item.i},
                      {"s",
                       {{"lc", item.speaker.languageCode().toStdString()},
                        {"n", item.speaker.name().toStdString()}}}};
        if (withModel) {
            entry["model_type"] = model;
            entry["tts_mode"] = model;
        }
        entries.push_back(std::move(entry));
    }
    // The list travels as JSON text within the body, not as a nested array; queryBatchAudioSources
    // sends a real array.
    Json body = {{"words_list", jsonDump(entries)}, {"user_email", email.toStdString()}};
    if (withModel) {
        body["model_type"] = model;
        body["tts_mode"] = model;
    }
    const Json reply = co_await postJson(withModel ? QStringLiteral("/brimwell/speech/v2/batch")
                                                   : QStringLiteral("/brimwell/speech-batch-words"),
                                         std::move(body));
    if (!self) {
        throwDisposed();
    }
    ensureSuccessful(reply);
    const Json& data = member(reply, "data");
    // The first reply is searched under "words_list" before "items", the polls below in the
    // opposite order. Without a list the reply is refused, while an empty list is accepted and
    // leads on to polling.
    const std::optional<Json> first = itemList(eitherMember(data, "words_list", "items"));
    if (!first) {
        throw PersonalVocabularyApiException(QStringLiteral("Invalid batch audio response"));
    }
    const int total = static_cast<int>(items.size());
    PersonalVocabularyBatchSources collected = parseBatchAudioItems(*first, asked);
    if (!collected.isEmpty() && onProgress) {
        onProgress(collected, static_cast<int>(collected.size()), total);
    }
    const QString taskId = jsTrim(textOf(member(data, "task_id")));
    // Without a model there is no polling, so the first reply is the whole answer. A FAILURE
    // status does not stop here: as long as there is a task id, the polls decide.
    if (!withModel || batchFinished(data, false) || taskId.isEmpty()) {
        co_return collected;
    }
    // At least 300 polls, and four for each item beyond 75 items: 10 items give 300, 100 items
    // give 400.
    const int pollLimit = std::max(300, 4 * total);
    for (int poll = 0; poll < pollLimit && collected.size() < asked.size(); ++poll) {
        co_await delayFor(kBatchPollInterval, m_options.timers);
        if (!self) {
            throwDisposed();
        }
        Json status;
        try {
            // The offset is the number of sources collected so far, so with 12 in hand the next
            // poll asks from 12. This `poll` hides the counter within the try block; the catch
            // below sees the counter again.
            Json poll = {{"task_id", taskId.toStdString()}, {"offset", collected.size()}};
            status = co_await postJson(QStringLiteral("/brimwell/speech/v2/batch/status"),
                                       std::move(poll));
            ensureSuccessful(status);
        } catch (const PersonalVocabularyApiException&) {
            throw;
        } catch (...) {
            // A lost poll is retried while polls are left.
            if (poll + 1 >= pollLimit) {
                throw;
            }
            continue;
        }
        if (!self) {
            throwDisposed();
        }
        const Json& statusData = member(status, "data");
        // A reply without a data object ends the polling, and what was collected is still
        // returned.
        if (!statusData.is_object()) {
            break;
        }
        if (const std::optional<Json> list =
                itemList(eitherMember(statusData, "items", "words_list"))) {
            // Collects the indexes not seen before. The first source for an index is kept, and a
            // status list that repeats earlier entries does not report them twice.
            PersonalVocabularyBatchSources added;
            const PersonalVocabularyBatchSources parsed = parseBatchAudioItems(*list, asked);
            for (auto it = parsed.begin(); it != parsed.end(); ++it) {
                if (!collected.contains(it.key())) {
                    collected.insert(it.key(), it.value());
                    added.insert(it.key(), it.value());
                }
            }
            if (!added.isEmpty() && onProgress) {
                onProgress(added, static_cast<int>(collected.size()), total);
            }
        }
        // Here a failed batch ends the loop too; the sources that did arrive are returned without
        // an exception.
        if (batchFinished(statusData, true)) {
            break;
        }
    }
    co_return collected;
}

// Asks once for audio that already exists, with no polling and no account e-mail. Words without a
// source are missing from the map, and a reply without a list gives an empty map where
// generateBatchAudio would throw.
QCoro::Task<PersonalVocabularyBatchSources> PersonalVocabularyApi::queryBatchAudioSources(
    QList<PersonalVocabularyAudioBatchItem> items, QString modelType) {
    if (items.isEmpty()) {
        co_return PersonalVocabularyBatchSources();
    }
    QPointer self(this);
    QMap<int, QString> asked;
    Json words = Json::array();
    for (const PersonalVocabularyAudioBatchItem& item : items) {
        const QString word = normalizeTtsText(item.word);
        asked.insert(item.i, word);
        words.push_back({{"word", word.toStdString()},
                         {"language_code", item.speaker.languageCode().toStdString()},
                         {"i", item.i}});
    }
    Json body = {{"model_type", modelType.toStdString()}, {"words", words}};
    const Json reply =
        co_await postJson(QStringLiteral("/brimwell/speech/v2/query-batch"), std::move(body));
    if (!self) {
        throwDisposed();
    }
    ensureSuccessful(reply);
    const std::optional<Json> list =
        itemList(eitherMember(member(reply, "data"), "items", "words_list"));
    co_return list ? parseBatchAudioItems(*list, asked) : PersonalVocabularyBatchSources();
}

// --- Dictionary and translation ---

QString PersonalVocabularyApi::stripDictionaryMarkup(const QString& text) {
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    QString stripped = text;
    stripped.remove(markup);
    return stripped;
}

// Compares exactly and without trimming, so callers trim first; "null" in small letters is
// ordinary text.
bool PersonalVocabularyApi::isNullRecordText(const QString& text) const {
    return text == QLatin1String("NULL") || text == m_options.nullRecordText();
}

// Stricter than isNullRecordText: the markup goes first, so a text made of tags alone counts as
// none.
bool PersonalVocabularyApi::isNoneText(const QString& text) const {
    const QString plain = jsTrim(stripDictionaryMarkup(text));
    return plain.isEmpty() || isNullRecordText(plain);
}

QCoro::Task<Json> PersonalVocabularyApi::postDictionaryForm(QString base, QString path,
                                                            FormFields fields, Proof proof) {
    return sendTo(std::move(base), std::move(path), encodeFormFields(fields),
                  QStringLiteral("application/x-www-form-urlencoded"), proof, kDictionaryTimeout);
}

// Builds a dictionary entry from one lookup and asks translateWord when that gave no usable
// translation. A blank query returns an empty result without a request.
QCoro::Task<DictionarySearchResult> PersonalVocabularyApi::searchDictionary(
    VocabularyLanguage language, QString text) {
    QPointer self(this);
    const QString query = jsTrim(text);
    if (query.isEmpty()) {
        co_return DictionarySearchResult{};
    }
    FormFields fields{{QStringLiteral("search_words"), query}};
    const Json reply = co_await postDictionaryForm(m_options.dictionaryBaseUrl,
                                                   QStringLiteral("/paper/search-dict-words"),
                                                   std::move(fields), Proof::token);
    if (!self) {
        throwDisposed();
    }
    ensureSuccessful(reply);
    const Json& data = member(reply, "data");
    const Json& words = member(data, "words");
    DictionarySearchResult result;
    QString headword;
    if (words.is_object()) {
        headword = jsTrim(stripDictionaryMarkup(textOf(member(words, "or"))));
        const Json& list = member(words, "tl");
        if (list.is_array()) {
            for (const Json& entry : list) {
                // An entry may be an object holding the text under "w" or the text itself.
                const QString translation =
                    jsTrim(textOf(entry.is_object() ? member(entry, "w") : entry));
                if (!isNoneText(translation) && !result.translations.contains(translation)) {
                    result.translations.append(translation);
                }
            }
        }
    }
    const Json& similar = member(data, "similar_words");
    if (similar.is_array()) {
        QStringList seen;
        for (const Json& entry : similar) {
            if (!entry.is_object()) {
                continue;
            }
            const QString word = jsTrim(textOf(member(entry, "w")));
            // Similar words are compared in lower case and the first spelling is kept: of "Run"
            // and "run" the one listed first remains.
            if (word.isEmpty() || seen.contains(jsToLowerCase(word))) {
                continue;
            }
            seen.append(jsToLowerCase(word));
            result.similarWords.append({word, jsTrim(textOf(member(entry, "tr")))});
        }
    }
    if (result.translations.isEmpty()) {
        try {
            // Prefers the headword the dictionary gave to the text typed. translateWord does its
            // own lookup before it turns to the translation service.
            const QString fallback =
                co_await translateWord(language, headword.isEmpty() ? query : headword);
            // isNoneText reads a member, so the object must still exist; if it is gone, the entry
            // is returned without a translation.
            if (self && !isNoneText(fallback)) {
                result.translations.append(jsTrim(fallback));
            }
        } catch (...) {
            // No translation is still an entry.
        }
    }
    result.headword = headword.isEmpty() ? query : headword;
    co_return result;
}

// Tries the dictionary first and the translation service second. An answer without a numeric 200
// just leads on to the second step, but an exception from the lookup request itself is passed to
// the caller.
QCoro::Task<QString> PersonalVocabularyApi::translateWord(
    VocabularyLanguage language, QString text, std::optional<VocabularyLanguage> targetLanguage) {
    QPointer self(this);
    QString source = text;
    FormFields lookUp{{QStringLiteral("search_words"), text}};
    const Json reply = co_await postDictionaryForm(m_options.dictionaryBaseUrl,
                                                   QStringLiteral("/paper/search-dict-words"),
                                                   std::move(lookUp), Proof::token);
    if (!self) {
        throwDisposed();
    }
    const Json& code = member(reply, "code");
    if (code.is_number() && code == 200) {
        const Json& words = member(member(reply, "data"), "words");
        const QString headword = jsTrim(stripDictionaryMarkup(textOf(member(words, "or"))));
        if (!headword.isEmpty()) {
            // The translation service is then given the dictionary's headword in place of the text
            // asked for.
            source = headword;
        }
        const Json& list = member(words, "tl");
        if (list.is_array()) {
            QStringList kept;
            for (const Json& entry : list) {
                if (!entry.is_object()) {
                    continue;
                }
                // Compared as given: here markup alone is not "none".
                const QString translation = jsTrim(textOf(member(entry, "w")));
                if (!translation.isEmpty() && !isNullRecordText(translation) &&
                    !kept.contains(translation)) {
                    kept.append(translation);
                }
            }
            if (!kept.isEmpty()) {
                // Several meanings become one text in their listed order, each once: "a" and "b"
                // give "a，b". The translation service is not asked in this case.
                co_return kept.join(QStringLiteral("，"));
            }
        }
    }
    // `language` and `targetLanguage` matter in this second step alone; the dictionary lookup does
    // not send them. Without a target the translation is into "zh".
    FormFields fields{
        {QStringLiteral("ori_lang"), language.languageTag()},
        {QStringLiteral("tag_lang"),
         targetLanguage ? targetLanguage->languageTag() : QStringLiteral("zh")},
        {QStringLiteral("second_class_name"), QStringLiteral("未选择")},
        {QStringLiteral("sents"), source},
    };
    const Json translated =
        co_await postDictionaryForm(m_options.translationBaseUrl, QStringLiteral("/translate"),
                                    std::move(fields), Proof::plain);
    if (!self) {
        throwDisposed();
    }
    const Json& translatedCode = member(translated, "code");
    const QString translation =
        jsTrim(textOf(member(member(translated, "data"), "translate_text")));
    // A success code with a blank translation still counts as a failure, so the returned text is
    // not empty.
    if (translatedCode.is_number() && translatedCode == 200 && !translation.isEmpty()) {
        co_return translation;
    }
    const QString message = textOf(member(translated, "msg"));
    throw PersonalVocabularyApiException(message.isEmpty() ? QStringLiteral("Translation failed")
                                                           : message);
}

}  // namespace corvanta
