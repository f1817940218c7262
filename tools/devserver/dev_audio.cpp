/*
 * Speaks words with espeak-ng and ffmpeg, caches the clips in the state folder and answers the
 * speech calls that hand out their addresses. A speech call makes no audio: it builds a source
 * address, records it on disk and opens a task, which the status calls count down until it hands
 * the source out. The clip is made when that address is first fetched. The handlers share one
 * AudioState, whose hooks change answers by host and path; the synthesis worker reads nothing of
 * it but the state folder.
 */
#include "dev_audio.h"
#include "dev_dictionary.h"

#include "dev_state_store.h"
#include "dev_service_calls.h"
#include "dev_util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QHash>
#include <QMutex>
#include <QFutureWatcher>
#include <QHttpServerResponder>
#include <QProcess>
#include <QTcpSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <memory>

namespace corvanta::devserver {

namespace {

using Status = QHttpServerResponse::StatusCode;

// Applies to the start and to the run separately, so one program can hold its caller for about
// twice this long.
constexpr int kProcessLimitMs = 20000;
// Upper bound for a hook's `stallMs`, whatever the test asked for.
constexpr int kMaxStallMs = 30000;
// Counted in UTF-16 units on the decoded text, after the escapes are undone or the digest is
// looked up.
constexpr qsizetype kMaxSpokenText = 2000;

// What a hook makes one host and path answer.
struct AudioHook {
    // 0 leaves the answer alone, and so does 200.
    int status = 0;
    // Answers a small HTML page with a success status in place of the audio.
    bool html = false;
    // Replaces the type of the HTML page or of the real audio; the bytes stay the same, so a test
    // can label a clip wrongly.
    QByteArray contentType;
    bool wav = false;
    int stallMs = 0;
    // Used by the calls that start a speech task, not by the audio route.
    int pendingPolls = 0;
    // How many requests it still applies to; negative for all.
    int remaining = -1;
};

// Lives in memory, apart from the clips and "speech_sources.json" under `stateDir`. A restart
// therefore forgets hooks, counters and tasks but still finds the sources made before.
struct AudioState {
    QString stateDir;
    // Keyed by hookKey. The audio route looks up its path percent-encoded, the speech calls look
    // up theirs with the leading "/api".
    std::map<QString, AudioHook> hooks;
    std::map<QString, int> counters;
    // Speech tasks by id: the sources they hand out once their pending polls are used up.
    std::map<QString, DevJson> tasks;
    int lastTask = 0;
};

// The host without its port, in lower case, so hooks and counters don't depend on the port:
// "LOCALHOST:8443" gives "localhost" and "[::1]:8443" gives "[::1]".
QString hostOf(const QHttpServerRequest& request) {
    QString host = QString::fromLatin1(headerValue(request, "host")).trimmed().toLower();
    // An IPv6 address holds colons of its own, so it is cut at its bracket and not at the last
    // colon.
    if (host.startsWith(QLatin1Char('['))) {
        return host.left(host.indexOf(QLatin1Char(']')) + 1);
    }
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? host.left(colon) : host;
}

// For example "localhost /api/brimwell/speech/v2". The counters report uses the same form for its
// keys.
QString hookKey(const QString& host, const QString& path) {
    return host + QLatin1Char(' ') + path;
}

// The hook for this request, used once; none when nothing is set.
std::optional<AudioHook> takeHook(AudioState& state, const QString& host, const QString& path) {
    // A hook for the exact host wins over one for "*", and just the one that is found loses a use.
    for (const QString& key : {hookKey(host, path), hookKey(QStringLiteral("*"), path)}) {
        auto it = state.hooks.find(key);
        if (it == state.hooks.end()) {
            continue;
        }
        // Copied first, because the erase below ends the life of the stored hook.
        AudioHook hook = it->second;
        // With a count of 2 the first request leaves 1 and the second removes the hook, yet both
        // get it. A count that isn't positive skips the countdown, and the hook stays until it is
        // cleared or replaced.
        if (it->second.remaining > 0 && --it->second.remaining == 0) {
            state.hooks.erase(it);
        }
        return hook;
    }
    return std::nullopt;
}

// Runs a program without a shell and blocks until it ends. `error` is written on failure alone and
// must point to a string.
bool runProgram(const QString& program, const QStringList& arguments, const QByteArray& input,
                QString* error) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Results go to files, so standard output is dropped. Standard error is kept for the failure
    // message.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kProcessLimitMs)) {
        *error = program + QStringLiteral(" did not start");
        return false;
    }
    // Closing the channel gives the program its end of input; espeak-ng reading from stdin would
    // otherwise wait for more until the time limit.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kProcessLimitMs)) {
        // The short wait lets the killed process end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(1000);
        *error = program + QStringLiteral(" timed out");
        return false;
    }
    // A crash and a non-zero exit code both count as failure. The message keeps the last 300
    // characters of what the program printed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QStringLiteral(": ") +
                 QString::fromUtf8(process.readAllStandardError()).right(300);
        return false;
    }
    return true;
}

// "zh-CN" gives "cmn", "en-GB" gives "en-gb", "en-AU" gives "en", "fr-FR" gives "fr", and an empty
// locale falls back to "en".
QString espeakVoice(const QString& locale) {
    const QString lower = locale.toLower();
    if (lower.startsWith(QLatin1String("zh")) || lower.startsWith(QLatin1String("cmn"))) {
        return QStringLiteral("cmn");
    }
    if (lower == QLatin1String("en-gb") || lower == QLatin1String("en-us")) {
        return lower;
    }
    return lower.left(2).isEmpty() ? QStringLiteral("en") : lower.left(2);
}

// The spoken word as WAV and as MP3, made once per locale, voice and text.
bool wordAudio(const AudioState& state, const QString& locale, const QString& voice,
               const QString& text, QByteArray* wav, QByteArray* mp3, QString* error) {
    // Callers must not run this twice at once for the same word, since both runs would write the
    // same ".part" files. The lock in serveWordAudio sees to that.
    const QDir folder(QDir(state.stateDir).filePath(QStringLiteral("word_audio")));
    QDir().mkpath(folder.path());
    // The line breaks keep the three values apart, so a shift of letters from one to the next
    // gives another id. Hashing also makes a file name of fixed length from text of any length or
    // script. The voice is part of the id although espeak-ng is given a voice by locale alone, so
    // two voices of one locale get separate files with the same sound.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash((locale + QLatin1Char('\n') + voice + QLatin1Char('\n') + text)
                                     .toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex());
    const QString wavPath = folder.filePath(id + QStringLiteral(".wav"));
    const QString mp3Path = folder.filePath(id + QStringLiteral(".mp3"));
    // The MP3 is moved into place last, so its presence marks a finished pair.
    if (!QFile::exists(mp3Path)) {
        // Written under another name first, so a run that breaks off leaves no half-made file
        // under the final name. The ".part" ending tells ffmpeg nothing about the format, which is
        // why both formats are named with "-f".
        const QString partWav = wavPath + QStringLiteral(".part");
        const QString partMp3 = mp3Path + QStringLiteral(".part");
        // The text goes on stdin: it never becomes an argument.
        if (!runProgram(QStringLiteral("espeak-ng"),
                        {QStringLiteral("-v"), espeakVoice(locale), QStringLiteral("--stdin"),
                         QStringLiteral("-w"), partWav},
                        text.toUtf8(), error) ||
            !runProgram(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                         QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("wav"),
                         QStringLiteral("-i"), partWav, QStringLiteral("-c:a"),
                         QStringLiteral("libmp3lame"), QStringLiteral("-ar"),
                         QStringLiteral("24000"), QStringLiteral("-ac"), QStringLiteral("1"),
                         QStringLiteral("-b:a"), QStringLiteral("64k"), QStringLiteral("-f"),
                         QStringLiteral("mp3"), partMp3},
                        {}, error)) {
            // Either program may have failed, so both part files are cleared away.
            QFile::remove(partWav);
            QFile::remove(partMp3);
            return false;
        }
        // QFile::rename doesn't overwrite, so a WAV left over without its MP3 has to go first.
        QFile::remove(wavPath);
        QFile::rename(partWav, wavPath);
        QFile::rename(partMp3, mp3Path);
    }
    // Both are read whichever one the caller wants, so a missing WAV fails the request for the MP3
    // too.
    QFile wavFile(wavPath);
    QFile mp3File(mp3Path);
    if (!wavFile.open(QIODevice::ReadOnly) || !mp3File.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cached audio unreadable");
        return false;
    }
    *wav = wavFile.readAll();
    *mp3 = mp3File.readAll();
    return true;
}

// A clip made once by ffmpeg from one of its generated sources (`lavfi`), cached under
// `fileName` in the state folder's "word_audio/".
QHttpServerResponse serveGenerated(AudioState& state, const QHttpServerRequest& request,
                                   const QString& fileName, const QString& lavfi,
                                   const QString& seconds) {
    // Hooks are not consulted here, so they have no effect on the silence and the background
    // tracks; the requests are counted all the same.
    const QString path = request.url().path(QUrl::FullyEncoded);
    ++state.counters[hookKey(hostOf(request), path)];
    const QDir folder(QDir(state.stateDir).filePath(QStringLiteral("word_audio")));
    QDir().mkpath(folder.path());
    // The cache goes by file name alone. A changed source or length keeps serving the old clip
    // until `fileName` changes or the cached file is deleted.
    const QString mp3Path = folder.filePath(fileName);
    if (!QFile::exists(mp3Path)) {
        const QString part = mp3Path + QStringLiteral(".part");
        QString error;
        // The generated sources have no end of their own; "-t" is what stops ffmpeg. This runs in
        // the handler itself, so the first request for a clip waits for it and later ones just
        // read the file.
        if (!runProgram(QStringLiteral("ffmpeg"),
                        {QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-v"),
                         QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                         QStringLiteral("-i"), lavfi, QStringLiteral("-t"), seconds,
                         QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                         QStringLiteral("-b:a"), QStringLiteral("64k"), QStringLiteral("-f"),
                         QStringLiteral("mp3"), part},
                        {}, &error)) {
            QFile::remove(part);
            printLine(QStringLiteral("GET %1 -> 500 %2").arg(path, error));
            return QHttpServerResponse(Status::InternalServerError);
        }
        QFile::rename(part, mp3Path);
    }
    QFile file(mp3Path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QHttpServerResponse(Status::InternalServerError);
    }
    printLine(QStringLiteral("GET %1 -> mp3").arg(path));
    return QHttpServerResponse(QByteArrayLiteral("audio/mpeg"), file.readAll());
}

// Two seconds of silence.
QHttpServerResponse serveSilence(AudioState& state, const QHttpServerRequest& request) {
    return serveGenerated(state, request, QStringLiteral("silent_2000.mp3"),
                          QStringLiteral("anullsrc=channel_layout=mono:sample_rate=24000"),
                          QStringLiteral("2"));
}

// The background music's three ambience tracks, twenty seconds of quiet noise each.
QHttpServerResponse serveBackgroundTrack(AudioState& state, const QHttpServerRequest& request,
                                         const QString& name) {
    // From the requested name to the cache file name and the noise colour ffmpeg is given.
    static const QHash<QString, std::pair<QString, QString>> tracks{
        {QStringLiteral("rain on the roof.mp3"),
         {QStringLiteral("bgm_rain_on_roof.mp3"), QStringLiteral("pink")}},
        {QStringLiteral("rain.mp3"), {QStringLiteral("bgm_rain.mp3"), QStringLiteral("white")}},
        {QStringLiteral("wind and rain.mp3"),
         {QStringLiteral("bgm_wind_and_rain.mp3"), QStringLiteral("brown")}},
    };
    // Decoded so that "wind%20and%20rain.mp3" finds its key, which has plain spaces.
    const auto track = tracks.constFind(QUrl::fromPercentEncoding(name.toUtf8()));
    if (track == tracks.constEnd()) {
        printLine(QStringLiteral("GET /brimwell/bgm/%1 -> 404").arg(name));
        return QHttpServerResponse(Status::NotFound);
    }
    return serveGenerated(
        state, request, track->first,
        QStringLiteral("anoisesrc=color=%1:amplitude=0.08:sample_rate=24000").arg(track->second),
        QStringLiteral("20"));
}

// The text a file name speaks. Sentence names escape the characters a file name cannot hold;
// a 32-digit hex name is the MD5 of a long corpus sentence, and an unknown one names nothing.
QString spokenTextOfName(const QString& name) {
    // Lower-case digits alone count as a digest; the same name in capitals is spoken as ordinary
    // text.
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{32}$"));
    if (digest.match(name).hasMatch()) {
        return sampleSentenceForDigest(name);
    }
    static const std::pair<const char*, const char*> kEscapes[] = {
        {"_backslash_", "\\"}, {"_slash_", "/"},   {"_colon_", ":"},
        {"_asterisk_", "*"},    {"_question_", "?"}, {"_quote_", "\""},
        {"_less_", "<"},        {"_greater_", ">"}, {"_pipe_", "|"},
    };
    QString text = name;
    // Each escape is replaced throughout the name: "and_slash_or" becomes "and/or",
    // "what_question_" becomes "what?".
    for (const auto& [escaped, plain] : kEscapes) {
        text.replace(QLatin1String(escaped), QLatin1String(plain));
    }
    // "#" and "%" came escaped as %23 and %25, which the one percent-decoding above undid.
    return text;
}

// Lets the answers that need no synthesis go back as a future too, so the route handles both kinds
// the same way.
QFuture<QHttpServerResponse> ready(QHttpServerResponse response) {
    return QtFuture::makeReadyFuture(std::move(response));
}

// Runs on the server's thread up to the synthesis. The order matters: count, take the hook, stall,
// then the hooked status, then the HTML page, and last the real clip. A hook can thus combine a
// stall with any of the answers after it.
QFuture<QHttpServerResponse> serveWordAudio(const std::shared_ptr<AudioState>& shared,
                                            const QHttpServerRequest& request) {
    AudioState& state = *shared;
    const QString encodedPath = request.url().path(QUrl::FullyEncoded);
    const QString host = hostOf(request);
    ++state.counters[hookKey(host, encodedPath)];
    // The use is spent here, even if the request then ends in 404.
    const std::optional<AudioHook> hook = takeHook(state, host, encodedPath);
    if (hook && hook->stallMs > 0) {
        // The stand-in answers nothing else meanwhile; bounded so that it always recovers.
        QThread::msleep(std::min(hook->stallMs, kMaxStallMs));
    }
    if (hook && hook->status != 0 && hook->status != 200) {
        printLine(QStringLiteral("GET %1 on %2 -> %3 (hook)").arg(encodedPath, host).arg(hook->status));
        return ready(QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                         QByteArrayLiteral("hooked"),
                                         static_cast<Status>(hook->status)));
    }
    if (hook && hook->html) {
        printLine(QStringLiteral("GET %1 on %2 -> html (hook)").arg(encodedPath, host));
        return ready(QHttpServerResponse(
            hook->contentType.isEmpty() ? QByteArrayLiteral("text/html; charset=utf-8")
                                        : hook->contentType,
            QByteArrayLiteral("<!doctype html><html><body>Not Found</body></html>")));
    }
    // Split while still encoded, so a "%2F" inside a name doesn't make an extra part.
    const QStringList parts = encodedPath.split(QLatin1Char('/'));
    // "", "brimwell", "audios", locale, voice, name
    if (parts.size() != 6 || !parts[5].endsWith(QLatin1String(".mp3"))) {
        printLine(QStringLiteral("GET %1 on %2 -> 404").arg(encodedPath, host));
        return ready(QHttpServerResponse(Status::NotFound));
    }
    // For "/brimwell/audios/en-GB/en-GB-Standard-D/what_question_.mp3" the locale is "en-GB", the
    // voice "en-GB-Standard-D" and the text "what?".
    const QString locale = QUrl::fromPercentEncoding(parts[3].toUtf8());
    const QString voice = QUrl::fromPercentEncoding(parts[4].toUtf8());
    QString name = parts[5];
    // Drops ".mp3", which the check above has made sure is there.
    name.chop(4);
    const QString text = spokenTextOfName(QUrl::fromPercentEncoding(name.toUtf8()).trimmed());
    // An empty text covers a name of blanks as well as a digest without a sentence.
    if (text.isEmpty() || text.size() > kMaxSpokenText) {
        printLine(QStringLiteral("GET %1 on %2 -> 404").arg(encodedPath, host));
        return ready(QHttpServerResponse(Status::NotFound));
    }
    const bool asWav = hook && hook->wav;
    QByteArray type = asWav ? QByteArrayLiteral("audio/wav") : QByteArrayLiteral("audio/mpeg");
    // Overrides the header alone; `wav` still decides which bytes are sent.
    if (hook && !hook->contentType.isEmpty()) {
        type = hook->contentType;
    }
    // Made off the server's thread, one at a time: on its thread a section's new words held
    // every other request (its pictures, the page's data) behind espeak-ng and ffmpeg, seconds
    // on a busy machine.
    return QtConcurrent::run([shared, locale, voice, text, asWav, type, encodedPath, host] {
        // One lock for all words. Two requests for the same new word therefore make it once: the
        // second waits and then finds the cached files.
        static QMutex synthesis;
        const QMutexLocker lock(&synthesis);
        QByteArray wav;
        QByteArray mp3;
        QString error;
        if (!wordAudio(*shared, locale, voice, text, &wav, &mp3, &error)) {
            printLine(QStringLiteral("GET %1 -> 500 %2").arg(encodedPath, error));
            return QHttpServerResponse(Status::InternalServerError);
        }
        printLine(
            QStringLiteral("GET %1 on %2 -> %3").arg(encodedPath, host, asWav ? "wav" : "mp3"));
        return QHttpServerResponse(type, asWav ? wav : mp3);
    });
}

// The body of a speech request: form fields or a JSON object, as a JSON object.
DevJson requestFields(const QHttpServerRequest& request) {
    const QByteArray body = request.body();
    const QByteArray type = headerValue(request, "content-type").toLower();
    // A prefix test, so a type followed by "; charset=utf-8" is taken as JSON too. A JSON body
    // that isn't an object counts as having no fields.
    if (type.startsWith("application/json")) {
        DevJson parsed = parseDevJson(body);
        return parsed.is_object() ? parsed : DevJson::object();
    }
    DevJson fields = DevJson::object();
    // QUrlQuery leaves "+" as it is, so it is turned into a space before decoding: "ice+cream"
    // gives "ice cream", while "%2B" is decoded later and stays a plus sign.
    const QUrlQuery query(QString::fromUtf8(body).replace(QLatin1Char('+'), QLatin1Char(' ')));
    // Form values all arrive as strings, numbers included, and of a repeated key the last value
    // stays. Handlers that expect a number or a list must accept its text form.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        fields[utf8(key)] = utf8(value);
    }
    return fields;
}

// A source on the route above, on the host name the request came in on.
QString sourceFor(const QHttpServerRequest& request, const QString& locale, const QString& voice,
                  const QString& word) {
    // Kept with its port, unlike hostOf, so that the address leads back to this server.
    const QByteArray hostHeader = headerValue(request, "host");
    // The parts are encoded one by one, so a slash in a word becomes "%2F" and the path keeps the
    // six parts serveWordAudio expects.
    return QStringLiteral("https://") + QString::fromLatin1(hostHeader) +
           QStringLiteral("/brimwell/audios/") +
           QString::fromLatin1(QUrl::toPercentEncoding(locale)) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(voice)) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(word)) + QStringLiteral(".mp3");
}

// "en-GB" gives "en-GB-Standard-D".
QString defaultVoice(const QString& locale) {
    return locale + QStringLiteral("-Standard-D");
}

// The code is 200 even for a task still under way; `msg` or the data tells the state.
DevJson envelope(const DevJson& data, const char* msg = "ok") {
    return DevJson{{"code", 200}, {"msg", msg}, {"data", data}};
}

// Speech state kept in the state folder: sources made so far, by locale and word.
void rememberSource(AudioState& state, const QString& locale, const QString& word,
                    const QString& source) {
    // Reads the whole file, changes one entry and writes it back, once for each word of a batch.
    DevStateStore store(state.stateDir);
    DevJson made = store.read(QStringLiteral("speech_sources.json"));
    if (!made.is_object()) {
        made = DevJson::object();
    }
    // The voice is not part of the key, so asking for the same word in another voice replaces the
    // earlier source. The query-batch call builds the same key, and the two must stay alike.
    made[utf8(locale + QLatin1Char('|') + word)] = utf8(source);
    store.write(QStringLiteral("speech_sources.json"), made);
}

// Spends one use of the hook, so it is called once for each task started. Without a hook the task
// is ready at once.
int pendingPollsFor(AudioState& state, const QHttpServerRequest& request, const QString& path) {
    const std::optional<AudioHook> hook = takeHook(state, hostOf(request), path);
    return hook ? hook->pendingPolls : 0;
}

// The first id is "task-1". Single words and batches draw from the same numbers and share the task
// map.
QString newTaskId(AudioState& state) {
    return QStringLiteral("task-%1").arg(++state.lastTask);
}

}  // namespace

// `calls` is used on each speech request and must not be null. The lambdas hold `state` and
// `calls` by shared pointer, so both outlive this function.
void registerAudioRoutes(QHttpServer& server, const QString& stateDir, bool testHooks,
                         std::shared_ptr<DevServiceCalls> calls) {
    auto state = std::make_shared<AudioState>();
    state->stateDir = stateDir;

    server.route(QStringLiteral("/brimwell/audios/<arg>/<arg>/<arg>"),
                 QHttpServerRequest::Method::Get,
                 [state](const QString&, const QString&, const QString&,
                         const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                     // The client may give up before the audio is made: the watcher goes with
                     // its connection, so nothing is written to a socket that is gone.
                     QTcpSocket* socket = responder.socket();
                     // The responder can be moved but not copied; the shared pointer lets the
                     // lambda below hold it until the answer is ready.
                     auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
                     auto* watcher = new QFutureWatcher<QHttpServerResponse>(socket);
                     QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                                      [watcher, held] {
                                          QFuture<QHttpServerResponse> done = watcher->future();
                                          // A response is move-only as well, so it is taken out of
                                          // the future instead of copied.
                                          done.takeResult().write(std::move(*held));
                                          // Deleted later because its own signal is still being
                                          // delivered.
                                          watcher->deleteLater();
                                      });
                     // Set after the connection is made, so the finished signal of an answer that
                     // is ready at once isn't missed.
                     watcher->setFuture(serveWordAudio(state, request));
                 });

    // The silence the wrong-word audio export puts after every clip.
    server.route(QStringLiteral("/brimwell/sounds/silent/silent_2000.mp3"),
                 QHttpServerRequest::Method::Get, [state](const QHttpServerRequest& request) {
                     return serveSilence(*state, request);
                 });

    server.route(QStringLiteral("/brimwell/bgm/<arg>"), QHttpServerRequest::Method::Get,
                 [state](const QString& name, const QHttpServerRequest& request) {
                     return serveBackgroundTrack(*state, request, name);
                 });

    // Registers one POST route under "/api" with the steps the speech calls share, then hands the
    // parsed fields to `answer`. `server` is captured by reference for the registration alone; the
    // route's own lambda holds copies.
    const auto speech = [&server, state, calls](const char* path, auto answer) {
        const QString route = QStringLiteral("/api") + QLatin1String(path);
        server.route(route, QHttpServerRequest::Method::Post,
                     [state, calls, route, answer](const QHttpServerRequest& request) {
                         // Counted before admission, so refused requests show in the counters too.
                         ++state->counters[hookKey(hostOf(request), route)];
                         const DevJson fields = requestFields(request);
                         printLine(QStringLiteral("POST %1").arg(route));
                         // A refused request goes no further: it opens no task, records no source
                         // and uses up no hook.
                         if (const auto refused = calls->admit(request, route, fields,
                                                               DevServiceCalls::Proof::token)) {
                             return jsonResponse(*refused);
                         }
                         return answerOrRefuse(QStringLiteral("POST ") + route, [&] {
                             return jsonResponse(answer(*state, request, route, fields));
                         });
                     });
    };

    speech("/brimwell/speech/v2", [](AudioState& s, const QHttpServerRequest& request,
                                     const QString& route, const DevJson& fields) {
        const QString word = text(fields, "word");
        const QString locale = text(fields, "language_code");
        QString voice = text(fields, "speaker");
        if (voice.isEmpty()) {
            voice = defaultVoice(locale);
        }
        // Checked before anything is stored, so a bad request leaves no task or source behind.
        if (word.trimmed().isEmpty() || locale.isEmpty()) {
            return DevJson{{"code", 400}, {"msg", "word and language_code are required"}};
        }
        const QString source = sourceFor(request, locale, voice, word);
        rememberSource(s, locale, word, source);
        // With "pending_polls" at 2 this reply says "PENDING", the next two status calls still
        // report the task as pending, and the third returns the source.
        const int pending = pendingPollsFor(s, request, route);
        const QString taskId = newTaskId(s);
        // The source is stored even while the task is pending, so the status call can hand it out
        // later without building it again.
        s.tasks[taskId] = DevJson{{"audio_src", utf8(source)}, {"pending", pending}};
        return envelope(DevJson{{"word", utf8(word)},
                                {"task_id", utf8(taskId)},
                                {"audio_src", pending > 0 ? "PENDING" : utf8(source)}});
    });

    speech("/brimwell/get-task-status", [](AudioState& s, const QHttpServerRequest&,
                                           const QString&, const DevJson& fields) {
        const QString taskId = text(fields, "task_id");
        auto it = s.tasks.find(taskId);
        // An unknown id is reported through "FAILURE" in `msg`, with the code still 200.
        if (it == s.tasks.end()) {
            return DevJson{{"code", 200}, {"msg", "FAILURE"}, {"data", DevJson::object()}};
        }
        DevJson& task = it->second;
        const int pending = task.value("pending", 0);
        if (pending > 0) {
            // Polling itself moves the task on; no time is involved. A finished task stays in the
            // map and can be asked for again.
            task["pending"] = pending - 1;
            return envelope(DevJson{{"word", utf8(text(fields, "word"))},
                                    {"task_id", utf8(taskId)},
                                    {"audio_src", "PROCESSING"}},
                            "PENDING");
        }
        return envelope(DevJson{{"word", utf8(text(fields, "word"))},
                                {"task_id", utf8(taskId)},
                                {"audio_src", task["audio_src"]}},
                        "SUCCESS");
    });

    // The batch items as the service returns them, each with its source.
    const auto batchItems = [](AudioState& s, const QHttpServerRequest& request,
                               const DevJson& entries) {
        // Entries that aren't objects, or that lack a word or a locale, are left out. The result
        // can be shorter than the request, so "i" is passed back for matching items to entries.
        DevJson items = DevJson::array();
        if (!entries.is_array()) {
            return items;
        }
        for (const DevJson& entry : entries) {
            if (!entry.is_object()) {
                continue;
            }
            const QString word = text(entry, "w");
            const DevJson speaker = entry.value("s", DevJson::object());
            // A speaker that isn't an object gives an empty locale, and the entry is skipped
            // below.
            const QString locale = speaker.is_object() ? text(speaker, "lc") : QString();
            QString voice = speaker.is_object() ? text(speaker, "n") : QString();
            if (word.trimmed().isEmpty() || locale.isEmpty()) {
                continue;
            }
            if (voice.isEmpty()) {
                voice = defaultVoice(locale);
            }
            const QString source = sourceFor(request, locale, voice, word);
            rememberSource(s, locale, word, source);
            items.push_back(DevJson{{"i", entry.value("i", DevJson())},
                                    {"w", utf8(word)},
                                    {"ac", utf8(source)}});
        }
        return items;
    };

    const auto startBatch = [state, batchItems](AudioState& s, const QHttpServerRequest& request,
                                                const QString& route, const DevJson& fields) {
        DevJson entries = fields.value("words_list", DevJson());
        // A form field can carry the list only as JSON text, so a string is parsed once more. Text
        // that doesn't hold a list ends in the 400 below.
        if (entries.is_string()) {
            const std::string textList = entries.get<std::string>();
            entries = parseDevJson(QByteArray::fromStdString(textList));
        }
        if (!entries.is_array()) {
            return DevJson{{"code", 400}, {"msg", "words_list must be a list"}};
        }
        const DevJson items = batchItems(s, request, entries);
        // Taken after the list is checked, so a rejected batch doesn't use up a hook.
        const int pending = pendingPollsFor(s, request, route);
        const QString taskId = newTaskId(s);
        s.tasks[taskId] = DevJson{{"items", items}, {"pending", pending}};
        // A batch that is ready returns its items right away; otherwise the list is empty and the
        // items come from the status call.
        const bool done = pending == 0;
        return envelope(DevJson{{"task_id", utf8(taskId)},
                                {"words_list", done ? items : DevJson::array()},
                                {"is_completed", done},
                                {"status", done ? "SUCCESS" : "PENDING"}});
    };
    // The same handler serves both routes, but hooks and counters go by route, so a hook set for
    // one leaves the other alone.
    speech("/brimwell/speech/v2/batch", startBatch);
    speech("/brimwell/speech-batch-words", startBatch);

    speech("/brimwell/speech/v2/batch/status", [](AudioState& s, const QHttpServerRequest&,
                                                  const QString&, const DevJson& fields) {
        auto it = s.tasks.find(text(fields, "task_id"));
        // Marked as completed, so a client that polls until completion stops on an unknown id.
        if (it == s.tasks.end()) {
            return envelope(DevJson{{"items", DevJson::array()},
                                    {"is_completed", true},
                                    {"status", "FAILURE"}});
        }
        DevJson& task = it->second;
        const int pending = task.value("pending", 0);
        if (pending > 0) {
            task["pending"] = pending - 1;
            return envelope(DevJson{{"items", DevJson::array()},
                                    {"is_completed", false},
                                    {"status", "PENDING"}});
        }
        // Comes as a number in JSON or as text in a form; text that isn't a number counts as 0.
        const DevJson offsetValue = fields.value("offset", DevJson(0));
        const qsizetype offset =
            offsetValue.is_number_integer() ? offsetValue.get<qsizetype>() : text(fields, "offset").toLongLong();
        DevJson items = DevJson::array();
        const DevJson& all = task["items"];
        // With five items an offset of 3 returns the last two. A negative offset starts at 0, and
        // one past the end gives an empty list.
        for (qsizetype i = std::max<qsizetype>(offset, 0); i < qsizetype(all.size()); ++i) {
            items.push_back(all[i]);
        }
        return envelope(DevJson{{"items", items}, {"is_completed", true}, {"status", "SUCCESS"}});
    });

    // Looks in the file on disk and not in the tasks, so it also finds sources from earlier runs.
    // Words without a recorded source are left out of the reply.
    speech("/brimwell/speech/v2/query-batch", [](AudioState& s, const QHttpServerRequest&,
                                                 const QString&, const DevJson& fields) {
        const DevJson made =
            DevStateStore(s.stateDir).read(QStringLiteral("speech_sources.json"));
        DevJson items = DevJson::array();
        const DevJson words = fields.value("words", DevJson::array());
        if (words.is_array() && made.is_object()) {
            for (const DevJson& word : words) {
                if (!word.is_object()) {
                    continue;
                }
                const std::string key =
                    utf8(text(word, "language_code") + QLatin1Char('|') + text(word, "word"));
                if (made.contains(key)) {
                    items.push_back(DevJson{{"i", word.value("i", DevJson())},
                                            {"w", word.value("word", DevJson())},
                                            {"audio_src", made[key]}});
                }
            }
        }
        return envelope(DevJson{{"items", items}});
    });

    if (!testHooks) {
        return;
    }
    // "path" must match the key the route looks up: with "/api" for the speech calls,
    // percent-encoded for the audio route.
    routeTestHook(server, QStringLiteral("/__devserver/audio/hook"),
                 [state](const DevJson& input) {
                     if (!input.is_object() || text(input, "path").isEmpty()) {
                         return QHttpServerResponse(Status::BadRequest);
                     }
                     // In lower case to match hostOf, and to be given without a port for the same
                     // reason. No host means the hook applies to all hosts.
                     QString host = text(input, "host").toLower();
                     if (host.isEmpty()) {
                         host = QStringLiteral("*");
                     }
                     const QString key = hookKey(host, text(input, "path"));
                     // Removes the hook under this exact key; clearing one host leaves a "*" hook
                     // for the same path in force.
                     if (input.value("clear", false)) {
                         state->hooks.erase(key);
                         return jsonResponse(DevJson{{"code", 200}});
                     }
                     // Built afresh, so a new hook replaces the old one whole and fields left out
                     // go back to their defaults. For example, "pending_polls" 2 with "count" 1
                     // delays the next task and no later one.
                     AudioHook hook;
                     hook.status = input.value("status", 0);
                     hook.html = input.value("html", false);
                     hook.contentType = QByteArray::fromStdString(
                         input.value("content_type", std::string()));
                     hook.wav = input.value("wav", false);
                     hook.stallMs = input.value("stall_ms", 0);
                     hook.pendingPolls = input.value("pending_polls", 0);
                     hook.remaining = input.value("count", -1);
                     state->hooks[key] = hook;
                     printLine(QStringLiteral("hook audio %1").arg(key));
                     return jsonResponse(DevJson{{"code", 200}});
                 });
    server.route(QStringLiteral("/__devserver/audio/counters"), QHttpServerRequest::Method::Post,
                 [state](const QHttpServerRequest& request) {
                     if (!request.remoteAddress().isLoopback()) {
                         return QHttpServerResponse(Status::Forbidden);
                     }
                     DevJson counters = DevJson::object();
                     // The keys join host and path as in hookKey. The counts run on from
                     // registration, so a test compares two readings.
                     for (const auto& [key, count] : state->counters) {
                         counters[utf8(key)] = count;
                     }
                     return jsonResponse(counters);
                 });
}

}  // namespace corvanta::devserver
