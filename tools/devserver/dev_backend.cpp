/*
 * Serves the app's POST calls under "/api" over HTTPS on the loopback address, keeping its data as
 * JSON files in a state folder. A route passes the request to respond(), and dispatch() then
 * checks the sign, finds the login, has parseBody() decode the fields, runs the handler and wraps
 * its DevReply as code, msg and data. Handlers mostly load a whole JSON document, change it and
 * write it back, so the order of loads and saves matters where two of them touch one document.
 * Accounts, login codes, WeChat tickets, practice files and books share this store and a clock
 * that hooks can shift. start() must prepare the state and register the routes before it listens.
 * With test hooks on, extra routes queue failures, broken replies and stalls that the same path
 * then consumes.
 */
#include "dev_backend.h"

#include "dev_audio.h"
#include "dev_dictionary.h"
#include "dev_messages.h"
#include "dev_qr_image.h"
#include "dev_codec.h"
#include "dev_secure_images.h"
#include "dev_util.h"
#include "dev_app_update.h"
#include "dev_web_app.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

#include <algorithm>
#include <QHttpServerResponse>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslKey>
#include <QTextStream>
#include <QSet>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace corvanta::devserver {
namespace {

// These codes travel in the reply body's "code". The HTTP status of a handler's reply stays 200
// even when the code is 404 or 500; in dispatch() only a bad sign changes the HTTP status itself.
constexpr int kCodeOk = 200;
// Waiting and expired are the two answers takeConfirmedWeChat() gives for a known ticket that
// nobody has confirmed yet: 100 while its life lasts, -1 afterwards.
constexpr int kCodeWaiting = 100;
constexpr int kCodeExpired = -1;
constexpr int kCodeBadRequest = 400;
constexpr int kCodeUnauthorized = 401;
constexpr int kCodeForbidden = 403;
constexpr int kCodeNotFound = 404;
constexpr int kCodeConflict = 409;
constexpr int kCodeServerError = 500;

// The limit is inclusive: a code issued at second 1000 is still accepted at 1600 and refused at
// 1601.
constexpr qint64 kLoginCodeLifeSeconds = 600;
// Also the unit for clearing out old tickets: wechatQrCode() keeps a ticket for ten of these
// lives, so a client polling a dead code is told that it expired and not that it is unknown.
constexpr qint64 kWeChatQrLifeSeconds = 60;
// The account that the login hook and the WeChat confirmation fall back to when no email is given.
constexpr const char* kDemoEmail = "demo@corvanta.test";

// A demo word's picture fields as the book has them; "{origin}" in a web address stands for
// this server, whose port is chosen at start.
void copyWordImages(const DevJson& from, DevJson& to, const QString& origin) {
    // The value must be a string, since get<std::string>() throws on other JSON types; both uses
    // below test is_string() first.
    const auto withOrigin = [&origin](const DevJson& value) {
        return utf8(QString::fromStdString(value.get<std::string>())
                        .replace(QStringLiteral("{origin}"), origin));
    };
    if (const auto src = from.find("image_src"); src != from.end() && src->is_string()) {
        to["image_src"] = withOrigin(*src);
    }
    // An entry that is not a string is dropped, so the copied list can be shorter than the book's.
    // An empty list is still copied as an empty list, while a missing one leaves the key out.
    if (const auto list = from.find("images"); list != from.end() && list->is_array()) {
        DevJson images = DevJson::array();
        for (const DevJson& entry : *list) {
            if (entry.is_string()) {
                images.push_back(withOrigin(entry));
            }
        }
        to["images"] = std::move(images);
    }
}

// A loose check: some text, one "@", some text, with no blanks and no "#". The "#" has to stay out
// because a login is written "<email>#<token>" and taken apart at that character. "a@b" passes,
// since no dot is asked for.
bool plausibleEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s#]+@[^@\\s#]+$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

QByteArray formDecode(QByteArray value) {
    // The plus signs must go before the percent escapes are decoded; the other way round, an
    // escaped "%2B" would turn into a blank as well. "a+b%2Bc" gives "a b+c".
    value.replace('+', ' ');
    return QByteArray::fromPercentEncoding(value);
}

// Splits an urlencoded body into its fields. When a key comes twice the last value wins, and a key
// without "=" is kept with an empty value.
std::map<QByteArray, QByteArray> parseForm(const QByteArray& body) {
    std::map<QByteArray, QByteArray> fields;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        // Only the first "=" divides key from value, so Base64 padding survives: "data=ab==" gives
        // the key "data" and the value "ab==".
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = formDecode(eq < 0 ? pair : pair.left(eq));
        fields[key] = eq < 0 ? QByteArray() : formDecode(pair.mid(eq + 1));
    }
    return fields;
}

QByteArray dispositionParameter(const QByteArray& disposition, const QByteArray& name) {
    // The parameter must stand at the start or after a semicolon. Without that anchor a search for
    // name="..." would also hit the tail of filename="...". The value ends at the next quote,
    // which works because the client escapes quotes inside names.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"")
            .arg(QRegularExpression::escape(QString::fromLatin1(name))));
    const auto match = pattern.match(QString::fromUtf8(disposition));
    return match.hasMatch() ? match.captured(1).toUtf8() : QByteArray();
}

// The client percent-escapes `%`, `"`, `\`, CR and LF inside quoted names; everything else is
// raw UTF-8. One pass, so that an escaped "%" never starts another escape.
QByteArray decodeQuotedFormName(const QByteArray& name) {
    // The comparison is exact, so lower-case escapes such as "%5c" stay as they are.
    static const std::pair<const char*, char> escapes[] = {
        {"%25", '%'}, {"%22", '"'}, {"%5C", '\\'}, {"%0D", '\r'}, {"%0A", '\n'}};
    QByteArray decoded;
    decoded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        bool replaced = false;
        for (const auto& [escape, plain] : escapes) {
            // Near the end mid() returns fewer than three bytes, which match no escape, so a
            // trailing "%2" is copied through unchanged. "%2522" becomes "%22" and not a quote:
            // the scan goes on behind the escape it has just replaced.
            if (name.mid(i, 3) == escape) {
                decoded.append(plain);
                // Two here and one from the loop header step over the three bytes of the escape.
                i += 2;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            decoded.append(name.at(i));
        }
    }
    return decoded;
}

// One part of a multipart body. isFile follows from a "filename=" in the disposition line, not
// from the file name being non-empty; fileName has its escapes decoded, while name is kept as
// sent.
struct MultipartPart {
    QByteArray name;
    QByteArray fileName;
    bool isFile = false;
    QByteArray content;
};

// Walks the body from delimiter to delimiter and returns true only on reaching the closing one.
// Parts found before a malformed spot have already been appended by then, so the caller must look
// at the result before it uses the list.
bool parseMultipart(const QByteArray& body, const QByteArray& contentType,
                    QList<MultipartPart>* parts) {
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0) {
        return false;
    }
    // Nine is the length of "boundary=". The value is cut at a following parameter, trimmed and
    // freed of its quotes, because the delimiter in the body is written without them.
    QByteArray boundary = contentType.mid(at + 9);
    const qsizetype semicolon = boundary.indexOf(';');
    if (semicolon >= 0) {
        boundary.truncate(semicolon);
    }
    boundary = boundary.trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2) {
        boundary = boundary.mid(1, boundary.size() - 2);
    }
    const QByteArray delimiter = QByteArray("--" + boundary);
    qsizetype position = body.indexOf(delimiter);
    if (position < 0) {
        return false;
    }
    while (true) {
        // At the head of the loop, position is the offset of a delimiter. What follows it decides:
        // "--" closes the body, CR LF opens a part, and anything else is malformed.
        position += delimiter.size();
        if (body.mid(position, 2) == "--") {
            return true;
        }
        if (body.mid(position, 2) != "\r\n") {
            return false;
        }
        position += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", position);
        if (headerEnd < 0) {
            return false;
        }
        // The CR LF in front of a delimiter belongs to the delimiter and not to the content. The
        // search starts right behind the blank line, so a part with no content is found with a
        // length of 0, and "hi" followed by CR LF and the delimiter gives exactly two bytes.
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), headerEnd + 4);
        if (next < 0) {
            return false;
        }
        MultipartPart part;
        // Splitting at LF leaves a CR at the end of the lines; trimmed() takes it off. The header
        // name is compared in lower case, while the parameters are read from the untouched line so
        // that their values keep their case.
        for (const QByteArray& line : body.mid(position, headerEnd - position).split('\n')) {
            const QByteArray trimmedLine = line.trimmed();
            if (trimmedLine.toLower().startsWith("content-disposition:")) {
                part.name = dispositionParameter(trimmedLine, "name");
                part.isFile = trimmedLine.contains("filename=");
                part.fileName = decodeQuotedFormName(dispositionParameter(trimmedLine, "filename"));
            }
        }
        part.content = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts->append(part);
        // Steps over the CR LF so that position again points at a delimiter, as the head of the
        // loop expects.
        position = next + 2;
    }
}

// Decrypts a "data" value into a JSON object. Undecodable text, broken JSON and JSON of another
// type all end as nullopt, so fields taken from here can be read by key.
std::optional<DevJson> decryptFields(const QByteArray& cipherText) {
    const auto plain = DevCodec::decryptFromBase64(QString::fromLatin1(cipherText));
    if (!plain) {
        return std::nullopt;
    }
    DevJson value = parseDevJson(*plain);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}

// Builds a refusal with null data. The message is not final: dispatch() passes it through
// localizedMessage() with the request's Accept-Language before it is sent.
DevReply fail(int code, const QString& msg) {
    return DevReply{code, msg, nullptr};
}

// The request's user_email when the Authorization header is a login of that account, else empty.
QString authorizedEmail(const DevRequest& request) {
    // Both halves must agree: dispatch() has set authEmail from the header's token, and the body
    // names the account it wants to act on. A valid login of one account together with another's
    // user_email therefore counts as not logged in, and so does a missing user_email.
    const QString email = normalizedEmail(text(request.fields, "user_email"));
    if (request.authEmail.isEmpty() || request.authEmail != email) {
        return {};
    }
    return email;
}

// The user_data field as JSON; discarded when it does not decode or parse.
DevJson decodedUserData(const DevRequest& request) {
    const auto decoded = DevCodec::decodePayload(text(request.fields, "user_data"));
    return decoded ? parseDevJson(*decoded)
                   : DevJson(DevJson::value_t::discarded);
}

// A file name from a client is reduced to a safe leaf name before it touches the disk.
QString safeLeafName(const QString& name) {
    // Folder parts go first, then characters outside the listed ASCII set become "_", so "my
    // notes/rain song.txt" ends as "rain_song.txt".
    QString leaf = QFileInfo(name).fileName();
    leaf.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // Leading dots are taken off so that "." and ".." cannot remain as names and no hidden file
    // results. A name made of dots alone is empty afterwards and becomes "attachment".
    while (leaf.startsWith(QLatin1Char('.'))) {
        leaf.remove(0, 1);
    }
    return leaf.isEmpty() ? QStringLiteral("attachment") : leaf.left(120);
}

// Covers the CJK ideographs with extension A, Hiragana and Katakana, and the Hangul syllables. It
// looks at one UTF-16 unit at a time, so a character written as a surrogate pair does not count.
bool isCjk(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x3040 && u <= 0x30FF) || (u >= 0xAC00 && u <= 0xD7AF);
}

}  // namespace

// The store is built from m_options and not from the parameter, which has been moved from by then.
// Members are initialised in the order the class declares them, so m_options must be declared
// before m_store, and m_store before m_devices. The two callbacks give the device part this
// server's clock and its account data.
DevBackend::DevBackend(DevBackendOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_store(m_options.stateDir),
      m_devices(
          m_store, [this] { return nowSeconds(); },
          [this](const QString& email, bool issueLogin) -> DevJson {
              // The lookup comes before the token is issued because issueToken() creates missing
              // accounts; an unknown email has to give null here and leave no new account behind.
              // The iterator stays valid, as issueToken() loads and saves a document of its own.
              const DevJson accounts = loadAccounts();
              const auto it = accounts["accounts"].find(utf8(email));
              if (email.isEmpty() || it == accounts["accounts"].end()) {
                  return nullptr;
              }
              const QString cookie = issueLogin
                                         ? email + '#' + issueToken(email, "device_qr_login")
                                         : QString();
              return userPayload(*it, cookie);
          }) {}

// Exists so that device endpoints have the same handler type as the others and pass through
// respond() and dispatch() with their sign check and envelope.
DevReply DevBackend::deviceRequest(const DevRequest& request) {
    return m_devices.handle(request);
}

// The time for issue stamps and life spans. Going through here, and not to the system clock, is
// what lets the clock hooks make a code or ticket expire without waiting.
qint64 DevBackend::nowSeconds() const {
    return QDateTime::currentSecsSinceEpoch() + m_clockOffsetSeconds;
}

// Right only once start() has stored the port. Replies that contain it are built while requests
// are served, which is after that.
QString DevBackend::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

// Returns the port in use, or 0 with the reason in *error, which must not be null. Listening comes
// last so that no request can arrive while routes or state are still missing.
quint16 DevBackend::start(QString* error) {
    if (!m_store.ensureRoot()) {
        *error = QStringLiteral("cannot create the state folder %1").arg(m_options.stateDir);
        return 0;
    }
    // Seeding runs before the generated books are installed, so a generated book replaces a demo
    // book that has the same file name.
    seedState();
    installGeneratedBooks();
    QFile certFile(m_options.certFile);
    QFile keyFile(m_options.keyFile);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the certificate or key (%1, %2)")
                     .arg(m_options.certFile, m_options.keyFile);
        return 0;
    }
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    // The key's algorithm is not known beforehand, so RSA is tried first and EC second. The first
    // attempt has read the file to its end, hence the seek back to 0.
    if (key.isNull()) {
        keyFile.seek(0);
        key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    }
    if (certificate.isNull() || key.isNull()) {
        *error = QStringLiteral("the certificate or key is not valid PEM");
        return 0;
    }
    m_server.sslSetup(certificate, key);
    registerRoutes();
    if (m_options.testHooks) {
        registerTestHooks();
    }
    registerSecureImageRoutes(
        m_server,
        {m_options.demoDir, [this] { return nowSeconds(); },
         [this](const QString& authorization) { return authenticate(authorization); }},
        m_options.testHooks);
    registerWebAppRoutes(m_server, m_options.demoDir);
    registerAppUpdateRoutes(m_server, m_options.demoDir, m_options.testHooks);
    // Must exist before the two registrations below, which share this one object: the word audio
    // and dictionary routes both get it, and its own hooks are added to the same instance.
    m_serviceCalls = std::make_shared<DevServiceCalls>(
        [this](const QString& authorization) { return authenticate(authorization); });
    registerAudioRoutes(m_server, m_options.stateDir, m_options.testHooks, m_serviceCalls);
    // The returned function is kept for the install-book hook. That hook is registered earlier but
    // reads the member when it is called, by which time it has been set.
    m_addDictionaryBook =
        registerDictionaryRoutes(m_server, m_options.demoDir, m_options.testHooks, m_serviceCalls);
    if (m_options.testHooks) {
        m_serviceCalls->registerTestHooks(m_server);
    }
    // Bound to the loopback address, so other machines cannot connect. With port 0 in the options
    // the system picks a free one, which is why the returned number is stored and used by
    // origin().
    m_port = m_server.listen(QHostAddress::LocalHost, m_options.port);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.port);
        return 0;
    }
    watchStdin();
    return m_port;
}

// Fills a new state folder from the demo folder, once. Later starts return at the marker, so a
// demo account that was deleted stays deleted and edited state is not overwritten.
void DevBackend::seedState() {
    if (m_store.exists(QStringLiteral("seeded.json"))) {
        return;
    }
    const QDir demo(m_options.demoDir);
    DevJson accounts = loadAccounts();
    const DevJson demoAccounts =
        DevStateStore(demo.path()).read(QStringLiteral("accounts.json"))["accounts"];
    // The demo file lists its accounts in an array, whereas the state keeps them in an object
    // keyed by normalized email, the key authenticate() looks up. An entry without an email has no
    // key and is skipped.
    if (demoAccounts.is_array()) {
        for (const DevJson& seed : demoAccounts) {
            const QString email = normalizedEmail(text(seed, "email"));
            if (email.isEmpty()) {
                continue;
            }
            DevJson account = seed;
            account["email"] = utf8(email);
            // The account starts without logins, whatever the demo entry holds, and later code can
            // append to the list without creating it.
            account["tokens"] = DevJson::array();
            accounts["accounts"][utf8(email)] = account;
        }
    }
    saveAccounts(accounts);
    for (const QString& name : {QStringLiteral("banners.json"), QStringLiteral("i18n.json"),
                               QStringLiteral("notes.json")}) {
        // A demo file that cannot be opened is passed over. The readers cope with the gap:
        // carouselBanners() answers an empty list when "items" is missing, for example.
        QFile source(demo.filePath(name));
        if (source.open(QIODevice::ReadOnly)) {
            m_store.writeBytes(name, source.readAll());
        }
    }
    const QDir books(demo.filePath(QStringLiteral("books")));
    for (const QString& name : books.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile source(books.filePath(name));
        if (source.open(QIODevice::ReadOnly)) {
            m_store.writeBytes(QStringLiteral("books/") + name, source.readAll());
        }
    }
    // The marker is written last, so a start that was interrupted on the way seeds again the next
    // time.
    m_store.write(QStringLiteral("seeded.json"),
                  DevJson{{"seeded_at", nowSeconds()}});
}

// Every start brings the state's copies up to date, so a state made before the books were
// rebuilt serves the new ones. A file that is no word book is left out and reported.
void DevBackend::installGeneratedBooks() {
    if (m_options.generatedBooksDir.isEmpty()) {
        return;
    }
    constexpr qint64 kMaxBookBytes = 32 * 1024 * 1024;
    const QDir folder(m_options.generatedBooksDir);
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile source(folder.filePath(name));
        // The size is checked before the file is read, so an oversized one never gets into memory.
        // One bad file is reported and skipped, and the rest of the folder is still installed.
        if (source.size() > kMaxBookBytes || !source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "corvanta_devserver: generated book %s left out: too large or unreadable\n",
                         qPrintable(name));
            continue;
        }
        const QByteArray bytes = source.readAll();
        constexpr int kMaxDepth = 32;
        const DevJson book = parseDevJson(bytes, kMaxDepth);
        // Only the outer shape is checked here. loadBooks() applies the stricter bookShapeError()
        // when it reads the stored copy back, so a book can pass this point and still be left out
        // later.
        if (book.is_discarded() || !book.is_object() || !book.contains("chapters") ||
            !book["chapters"].is_array() || text(book, "corpus_name").isEmpty()) {
            std::fprintf(stderr, "corvanta_devserver: generated book %s left out: not a word book\n",
                         qPrintable(name));
            continue;
        }
        // Stands before the comparison with the stored copy, so a book that needs no rewriting is
        // handed on at this start too.
        indexBookSentences(book);
        const QString target = QStringLiteral("books/") + safeLeafName(name);
        QFile current(QDir(m_store.root()).filePath(target));
        // An identical copy is left alone; only new or changed books are written.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) {
            continue;
        }
        m_store.writeBytes(target, bytes);
    }
}

void DevBackend::registerRoutes() {
    // Pairs the endpoints, named without their "/api" prefix, with member functions. The name
    // without the prefix is also what handlers see as request.path and what the bad-reply queue is
    // keyed by. corpusById() serves two of the paths and tells them apart by request.path.
    const std::pair<const char*, Handler> routes[] = {
        {"/member/get-verifycode", &DevBackend::getVerifyCode},
        {"/member/email-login", &DevBackend::emailLogin},
        {"/member/check-login-token", &DevBackend::checkLoginToken},
        {"/member/get-help-group-img", &DevBackend::helpGroupImage},
        {"/member/get-telegram-group-img", &DevBackend::telegramGroupImage},
        {"/member/get-wechat-qrcode", &DevBackend::wechatQrCode},
        {"/member/check-wechatlogin-status", &DevBackend::wechatLoginStatus},
        {"/member/check-bind-status", &DevBackend::wechatBindStatus},
        {"/member/get-all-info", &DevBackend::allMemberInfo},
        {"/member/delete-account", &DevBackend::deleteAccount},
        {"/member/get-ui-i18n", &DevBackend::uiCatalog},
        {"/member/new-upload-practiced-data", &DevBackend::uploadPracticeData},
        {"/member/upload-practiced-data-v3", &DevBackend::uploadPracticePatch},
        {"/member/get-history-files", &DevBackend::historyFiles},
        {"/member/get-practiced-data-from-name", &DevBackend::downloadPracticeFile},
        {"/carousel/get-banners", &DevBackend::carouselBanners},
        {"/corpus/v2/online-books", &DevBackend::onlineBooks},
        {"/corpus/v2/book-index", &DevBackend::bookIndex},
        {"/corpus/get-corpus-by-id", &DevBackend::corpusById},
        {"/corpus/v2/section", &DevBackend::corpusById},
        {"/corpus/v2/word-split", &DevBackend::wordSplit},
        {"/corpus/v2/update-word-audio", &DevBackend::updateWordAudio},
        {"/word/add-update-words-error", &DevBackend::wordErrorReport},
        {"/image/search-index", &DevBackend::imageSearchIndex},
    };
    for (const auto& [path, handler] : routes) {
        const QString apiPath = QStringLiteral("/api") + QLatin1String(path);
        const QString endpoint = QLatin1String(path);
        // The route callbacks live as long as the server, but this table ends with the function,
        // so path and handler are captured as copies.
        Handler bound = handler;
        m_server.route(apiPath, QHttpServerRequest::Method::Post,
                       [this, endpoint, bound](const QHttpServerRequest& request,
                                               QHttpServerResponder&& responder) {
                           respond(request, std::move(responder), endpoint, bound);
                       });
    }
    // The device and note endpoints each share one handler, which has to tell the calls apart by
    // the path that dispatch() puts into the request.
    for (const QString& endpoint : DevDevices::paths()) {
        m_server.route(
            QStringLiteral("/api") + endpoint, QHttpServerRequest::Method::Post,
            [this, endpoint](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                respond(request, std::move(responder), endpoint, &DevBackend::deviceRequest);
            });
    }
    for (const QString& endpoint : notePaths()) {
        m_server.route(
            QStringLiteral("/api") + endpoint, QHttpServerRequest::Method::Post,
            [this, endpoint](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                respond(request, std::move(responder), endpoint, &DevBackend::notesRequest);
            });
    }
    registerSpeechToText();
    registerWordBookPdf();
    // A request no route takes is said in the log, as the routes' own refusals are.
    m_server.setMissingHandler([](const QHttpServerRequest& request,
                                  QHttpServerResponder&& responder) {
        printLine(QStringLiteral("%1 -> 404 (no such route)")
                      .arg(request.url().path(QUrl::FullyEncoded)));
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    m_devices.registerPublicRoutes(m_server);
    // Section word files, on whichever host name the audio hosts use.
    m_server.route(QStringLiteral("/brimwell/corpus_files/<arg>"), QHttpServerRequest::Method::Get,
                   [this](const QString& name) { return wordFile(name); });
    // Article book covers, drawn for the demo.
    m_server.route(
        QStringLiteral("/media/corpus_images/<arg>"), QHttpServerRequest::Method::Get,
        [this](const QString& name, QHttpServerResponder&& responder) {
            const QString leaf = safeLeafName(name);
            QFile file(QDir(m_options.demoDir).filePath(QStringLiteral("corpus_images/") + leaf));
            // A name that safeLeafName() would change is refused instead of being served under its
            // cleaned form, so "../a.svg" gives 404 and not the picture "a.svg". The open comes
            // last in the condition and is not tried for a refused name.
            if (leaf != name || !leaf.endsWith(QLatin1String(".svg")) ||
                !file.open(QIODevice::ReadOnly)) {
                responder.write(QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            responder.write(file.readAll(), "image/svg+xml");
        });
    // Banner pictures the backend names by "asset://<name>" without the app bundling them.
    m_server.route(
        QStringLiteral("/media/banners/<arg>"), QHttpServerRequest::Method::Get,
        [this](const QString& name, QHttpServerResponder&& responder) {
            const QString leaf = safeLeafName(name);
            QFile file(QDir(m_options.demoDir).filePath(QStringLiteral("banners/") + leaf));
            // The same rule as for the covers, with PNG as the only accepted type.
            if (leaf != name || !leaf.endsWith(QLatin1String(".png")) ||
                !file.open(QIODevice::ReadOnly)) {
                responder.write(QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            responder.write(file.readAll(), "image/png");
        });
    m_server.route(
        QStringLiteral("/static/<arg>"), QHttpServerRequest::Method::Get,
        [this](const QString& name, QHttpServerResponder&& responder) {
            const QString leaf = safeLeafName(name);
            QFile file(QDir(m_options.demoDir).filePath(QStringLiteral("static/") + leaf));
            // Unlike the two picture routes this one takes files of other types as well; an
            // unknown ending is sent as plain bytes.
            if (leaf != name || !file.open(QIODevice::ReadOnly)) {
                responder.write(QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            // Banners are SVG; word pictures (the file host's relative paths) are PNG.
            const QByteArray mime = leaf.endsWith(QLatin1String(".svg"))
                                        ? QByteArrayLiteral("image/svg+xml")
                                    : leaf.endsWith(QLatin1String(".png"))
                                        ? QByteArrayLiteral("image/png")
                                        : QByteArrayLiteral("application/octet-stream");
            const QByteArray body = file.readAll();
            if (!m_staticStall) {
                responder.write(body, mime);
                return;
            }
            // The responder is moved to the heap and stored in m_stalledReplies because it would
            // otherwise end with this callback. The header promises the full length while half is
            // sent: for 101 bytes the client is told 101, receives 50 and waits for the rest.
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            held->writeStatusLine(QHttpServerResponder::StatusCode::Ok);
            held->writeHeader("Content-Type", mime);
            held->writeHeader("Content-Length", QByteArray::number(body.size()));
            held->writeBody(body.left(body.size() / 2));
            m_stalledReplies.push_back(held);
            printLine(QStringLiteral("GET /static/%1 body stalled").arg(leaf));
        });
    // The picture of a WeChat ticket: a real QR code of a scan link that names the ticket, as a
    // phone would read it; the tests confirm a scan through the hook instead.
    m_server.route(QStringLiteral("/wechat/qr/<arg>"), QHttpServerRequest::Method::Get,
                   [](const QString& uuid) {
                       const QByteArray svg =
                           qrCodeSvg("corvanta-devserver://wechat/scan/" + uuid.toUtf8());
                       // An empty picture means that the text could not be drawn as a code, and is
                       // answered with 404 instead of an empty image.
                       if (svg.isEmpty()) {
                           return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
                       }
                       return QHttpServerResponse(QByteArrayLiteral("image/svg+xml"), svg);
                   });
}

// What a misbehaving backend sends: a reply a client must refuse without harm.
QByteArray DevBackend::badReplyBody(const QString& kind) {
    // Valid JSON whose "msg" and "data" have types a client does not expect, so it passes the
    // parser and tests the reading of the fields.
    if (kind == QLatin1String("wrong_types")) {
        return R"({"code":200,"msg":[],"data":12345})";
    }
    if (kind == QLatin1String("deep")) {
        // 200000 nested arrays: well formed, but deep enough to exhaust the stack of a parser that
        // recurses without a limit.
        return "{\"code\":200,\"msg\":\"\",\"data\":" + QByteArray(200000, '[') +
               QByteArray(200000, ']') + "}";
    }
    if (kind == QLatin1String("lone_surrogate")) {
        // The escape is the first half of a surrogate pair without its second half, so it stands
        // for no character and has no valid UTF-8 form.
        return R"({"code":200,"msg":"","data":"\ud800"})";
    }
    if (kind == QLatin1String("nul")) {
        static const char withNul[] = "{\"code\":200,\"msg\":\"\",\"data\":\"a\0b\"}";
        // The length is passed explicitly because the text has a zero byte in the middle; the
        // constructor that takes only a pointer would stop there. One is subtracted for the
        // terminator that the compiler adds.
        return QByteArray(withNul, sizeof(withNul) - 1);
    }
    // Also the answer for a kind that none of the branches above know, so a misspelt kind still
    // yields a broken reply.
    return R"({"code":200,"msg":"","data":[{"word":)";  // "truncated"
}

void DevBackend::registerTestHooks() {
    using Status = QHttpServerResponse::StatusCode;
    using Answer = std::function<QHttpServerResponse(const DevJson& input)>;
    // Hooks answer only loopback peers; they carry no envelope on purpose.
    const auto hook = [this](const QString& path, Answer answer) {
        routeTestHook(m_server, path, std::move(answer));
    };
    hook(QStringLiteral("/__devserver/wechat/confirm"), [this](const DevJson& input) {
        // Takes the same path as the console's "confirm" command. Every refusal becomes a 404 with
        // the reason in "msg", an expired ticket included.
        const QString error = confirmWeChat(text(input, "uuid"), text(input, "email"));
        printLine(QStringLiteral("hook wechat confirm -> %1").arg(error.isEmpty() ? "ok" : error));
        return error.isEmpty()
                   ? jsonResponse(DevJson{{"code", kCodeOk}, {"msg", "confirmed"}}, Status::Ok)
                   : jsonResponse(DevJson{{"code", kCodeNotFound}, {"msg", utf8(error)}},
                                  Status::NotFound);
    });
    // The device, note and PDF parts get the same hook function, so their hooks are routed in the
    // same way as the ones below.
    m_devices.registerTestHooks(hook);
    registerNoteTestHooks(hook);
    registerWordBookPdfTestHooks(hook);
    // A login of an account (the demo account unless "email" names one) without the code
    // exchange: {"authorization": "<email>#<token>"}.
    hook(QStringLiteral("/__devserver/login/token"), [this](const DevJson& input) {
        // An account that does not exist yet is created by issueToken(), so a test may name a new
        // address. The answer has the form authenticate() takes apart.
        const QString given = input.is_object() ? normalizedEmail(text(input, "email")) : QString();
        const QString email = given.isEmpty() ? QString::fromLatin1(kDemoEmail) : given;
        const QString token = issueToken(email, QStringLiteral("email_login"));
        printLine(QStringLiteral("hook login token for %1").arg(email));
        return jsonResponse(DevJson{{"authorization", utf8(email + QLatin1Char('#') + token)}});
    });
    // Practice data: {"email"} gives the account's files (oldest first) and every practice call
    // so far; "seed" stores {"content"} under {"name"} with {"source"} (such as "BRIMWELL");
    // "fail-next" makes the next {"count"} calls of {"path"} answer {"code"}.
    hook(QStringLiteral("/__devserver/practice/state"), [this](const DevJson& input) {
        const QString email = normalizedEmail(text(input, "email"));
        // The files belong to the given account, whereas the call list covers all accounts; each
        // entry carries its own email, so the caller can sort them out.
        return jsonResponse(DevJson{{"files", practiceFiles(email)}, {"calls", m_practiceCalls}},
                            Status::Ok);
    });
    // One stored practice file as it was uploaded: {"email", "name"}; 404 when there is none.
    hook(QStringLiteral("/__devserver/practice/file"), [this](const DevJson& input) {
        const QString email = normalizedEmail(text(input, "email"));
        const QString name = safeLeafName(text(input, "name").trimmed());
        const QString path = practiceFolder(email) + QStringLiteral("/files/") + name;
        if (email.isEmpty() || name.isEmpty() || !m_store.exists(path)) {
            return QHttpServerResponse(Status::NotFound);
        }
        return jsonResponse(m_store.read(path), Status::Ok);
    });
    hook(QStringLiteral("/__devserver/practice/seed"), [this](const DevJson& input) {
        const QString email = normalizedEmail(text(input, "email"));
        QString stamp = text(input, "name").trimmed();
        // storePracticeFile() appends ".json" itself. The ending is cut off so that "1700000000"
        // and "1700000000.json" name the same stored file.
        if (stamp.endsWith(QLatin1String(".json"))) {
            stamp.chop(5);
        }
        const DevJson content = input.is_object() ? input.value("content", DevJson()) : DevJson();
        if (email.isEmpty() || stamp.isEmpty() || !content.is_object()) {
            return QHttpServerResponse(Status::BadRequest);
        }
        storePracticeFile(email, content, stamp, text(input, "source"));
        printLine(QStringLiteral("hook practice seed %1.json").arg(stamp));
        return QHttpServerResponse(Status::Ok);
    });
    // The next account deletions fail on the server: {"count": 1}.
    hook(QStringLiteral("/__devserver/account/fail-deletion"), [this](const DevJson& input) {
        // Sets the number and does not add to it, so a count of 0 withdraws failures that are
        // still pending. deleteAccount() counts it down.
        m_accountDeletionFailures = input.is_object() ? input.value("count", 1) : 1;
        return QHttpServerResponse(Status::Ok);
    });
    hook(QStringLiteral("/__devserver/practice/fail-next"), [this](const DevJson& input) {
        const QString path = text(input, "path");
        const int code = input.is_object() ? input.value("code", 500) : 500;
        const int count = input.is_object() ? input.value("count", 1) : 1;
        // Calls add to the queue: one with code 500 and then one with code 401 make the next two
        // practice calls answer 500 and 401 in that order. The path must be written as
        // notePracticeCall() gets it, without "/api".
        std::deque<int>& queued = m_practiceFailures[path];
        // A count of 0 brings the path back: the failures still queued are dropped.
        if (count <= 0) {
            queued.clear();
        }
        // The cap keeps a huge count from filling memory with queued codes.
        for (int i = 0; i < std::min(count, kMaxQueuedFailures); ++i) {
            queued.push_back(code);
        }
        return QHttpServerResponse(Status::Ok);
    });
    // The next replies of an endpoint are bad: {"path": "/member/get-ui-i18n", "kinds":
    // ["deep", …]} with kinds "wrong_types", "deep", "lone_surrogate", "nul", "truncated" or
    // "stalled" (the true reply's head and half its body, and then nothing). The list replaces
    // what was still queued for the endpoint; an empty one clears it.
    hook(QStringLiteral("/__devserver/bad-replies"), [this](const DevJson& input) {
        const QString path = text(input, "path");
        // dispatch() takes one entry off the front for each correctly signed call to the endpoint,
        // so two kinds spoil two calls and the third is answered normally.
        std::deque<QString>& queued = m_badReplies[path];
        queued.clear();
        if (input.is_object() && input.contains("kinds") && input["kinds"].is_array()) {
            for (const DevJson& kind : input["kinds"]) {
                if (kind.is_string()) {
                    queued.push_back(QString::fromStdString(kind.get<std::string>()));
                }
            }
        }
        printLine(QStringLiteral("hook bad replies %1 -> %2").arg(path).arg(queued.size()));
        return jsonResponse(DevJson{{"code", kCodeOk}, {"msg", "queued"}}, Status::Ok);
    });
    // Installs or replaces a book: {"book": {...}} in the demo books' form; sections may name
    // their "id", the book its "update_time", "words_by_id" (false: the section call answers
    // without words) and "word_file_form" ("list", "data" or "encrypted").
    hook(QStringLiteral("/__devserver/corpus/install-book"), [this](const DevJson& input) {
        const DevJson book = input.is_object() ? input.value("book", DevJson()) : DevJson();
        const QString name = text(book, "corpus_name").trimmed();
        if (name.isEmpty() || !book.contains("chapters") || !book["chapters"].is_array()) {
            return QHttpServerResponse(QHttpServerResponse::StatusCode::BadRequest);
        }
        // The file name comes from corpus_name, so installing a book again under the same name
        // replaces it. loadBooks() reads the folder on each call, and the next request already
        // sees the new book.
        m_store.write(QStringLiteral("books/") + safeLeafName(name) + QStringLiteral(".json"), book);
        // The dictionary keeps its own view of the books and has to be told separately; the
        // function is empty until the dictionary routes are registered.
        if (m_addDictionaryBook) {
            m_addDictionaryBook(book);
        }
        printLine(QStringLiteral("hook corpus install-book %1").arg(name));
        return QHttpServerResponse(QHttpServerResponse::StatusCode::Ok);
    });
    // Speech-to-text: {"text": ...} sets the transcript, {"fail_code": n} answers that code
    // (0 clears it), {"stall_body": true} sends the reply's head and half its body, then holds.
    hook(QStringLiteral("/__devserver/speech/configure"), [this](const DevJson& input) {
        // The three settings are independent: a key that is missing or of the wrong type leaves
        // its setting as it was, so one call can change the transcript without clearing a failure
        // set before.
        if (input.is_object() && input.contains("text") && input["text"].is_string()) {
            m_speechText = text(input, "text");
        }
        if (input.is_object() && input.contains("fail_code") &&
            input["fail_code"].is_number_integer()) {
            m_speechFailCode = input["fail_code"].get<int>();
        }
        if (input.is_object() && input.contains("stall_body") && input["stall_body"].is_boolean()) {
            // Held replies stay held: their connections may already be gone.
            m_speechStallBody = input["stall_body"].get<bool>();
        }
        return jsonResponse(DevJson{{"code", kCodeOk}}, Status::Ok);
    });
    // {"stall": true}: "/static/" files send their head and half their body, then hold;
    // false lets later requests through (held replies stay held).
    hook(QStringLiteral("/__devserver/static/stall"), [this](const DevJson& input) {
        if (input.is_object() && input.contains("stall") && input["stall"].is_boolean()) {
            m_staticStall = input["stall"].get<bool>();
        }
        return jsonResponse(DevJson{{"code", kCodeOk}}, Status::Ok);
    });
    // The counters are registered first: the probe files' pattern would match their path too.
    hook(QStringLiteral("/__devserver/probe/counters"), [this](const DevJson&) {
        DevJson counters = DevJson::object();
        // Names that were never asked for are absent from the answer; a reader has to take a
        // missing name as 0.
        for (const auto& [name, count] : m_probeRequests) {
            counters[utf8(name)] = count;
        }
        return jsonResponse(counters, Status::Ok);
    });
    // Probe files: "GET /__devserver/probe/<name>" answers a small picture and counts the
    // request, so a test can tell whether a client fetched a link it should only have shown.
    m_server.route(QStringLiteral("/__devserver/probe/<arg>"), QHttpServerRequest::Method::Get,
                   [this](const QString& name, const QHttpServerRequest&) {
                       ++m_probeRequests[name];
                       printLine(QStringLiteral("GET probe %1").arg(name));
                       // A 1 × 1 transparent PNG.
                       static const QByteArray png = QByteArray::fromBase64(
                           "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=");
                       return QHttpServerResponse(QByteArrayLiteral("image/png"), png);
                   });
    hook(QStringLiteral("/__devserver/clock/advance"), [this](const DevJson& input) {
        if (input.is_object() && input.contains("seconds") &&
            input["seconds"].is_number_integer()) {
            // Relative, in contrast to the "set" hook below: advancing twice by 60 moves the clock
            // by 120 seconds, while setting 60 twice leaves it at 60. A negative number moves it
            // back.
            m_clockOffsetSeconds += input["seconds"].get<qint64>();
        }
        return jsonResponse(DevJson{{"code", kCodeOk}, {"now", nowSeconds()}}, Status::Ok);
    });
    // {"offset": seconds}: the clock's offset from the system's, set outright, so that a test
    // may repeat the call.
    hook(QStringLiteral("/__devserver/clock/set"), [this](const DevJson& input) {
        if (input.is_object() && input.contains("offset") &&
            input["offset"].is_number_integer()) {
            m_clockOffsetSeconds = input["offset"].get<qint64>();
        }
        return jsonResponse(DevJson{{"code", kCodeOk}, {"now", nowSeconds()}}, Status::Ok);
    });
}

// Lets the commands on standard input run in the same event loop as the server, so they change
// state between requests and need no locking.
void DevBackend::watchStdin() {
    m_stdinNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdinNotifier, &QSocketNotifier::activated, this, [this] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (count <= 0) {
            // End of input (or /dev/null): stop watching instead of spinning.
            m_stdinNotifier->setEnabled(false);
            return;
        }
        // A read may end in the middle of a line or of a UTF-8 character, so bytes are collected
        // and decoded only once a line is complete. "conf" followed by "irm x" and a newline runs
        // one command; a single read with two lines runs both.
        m_stdinBuffer.append(buffer, count);
        qsizetype newline = -1;
        while ((newline = m_stdinBuffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_stdinBuffer.left(newline)).trimmed();
            m_stdinBuffer.remove(0, newline + 1);
            handleConsoleLine(line);
        }
    });
}

void DevBackend::handleConsoleLine(const QString& line) {
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return;
    }
    if (words.first() == QLatin1String("confirm") && words.size() >= 2) {
        // value(2) gives an empty string when the email was left out, and confirmWeChat() then
        // takes the demo account. Words after the email are ignored.
        const QString error = confirmWeChat(words.at(1), words.value(2));
        printLine(error.isEmpty() ? QStringLiteral("wechat login %1 confirmed").arg(words.at(1))
                                  : QStringLiteral("confirm failed: %1").arg(error));
        return;
    }
    printLine(QStringLiteral("commands: confirm <uuid> [email]"));
}

// Turns "<email>#<token>" into the normalized email of a known login, or an empty string. It
// changes nothing and refuses nothing itself; the caller decides what an empty result means.
QString DevBackend::authenticate(const QString& authorization) const {
    const QString trimmed = authorization.trimmed();
    const qsizetype hash = trimmed.lastIndexOf(QLatin1Char('#'));
    // One comparison covers a missing "#" (-1) and an empty email (0), the other an empty token.
    // "a@b#12" is split at index 3 into "a@b" and "12".
    if (hash <= 0 || hash == trimmed.size() - 1) {
        return {};
    }
    const QString email = normalizedEmail(trimmed.left(hash));
    // The account file holds only hashes, so the presented token is hashed and compared in that
    // form.
    const QString tokenHash = sha256Hex(trimmed.mid(hash + 1));
    const DevJson accounts = loadAccounts();
    const auto& all = accounts["accounts"];
    const auto it = all.find(utf8(email));
    if (it == all.end() || !(*it)["tokens"].is_array()) {
        return {};
    }
    for (const DevJson& token : (*it)["tokens"]) {
        if (text(token, "hash") == tokenHash) {
            return email;
        }
    }
    return {};
}

// Reads three body forms into the same DevRequest: multipart with an encrypted "data" part and
// plain files, bare JSON for the two practice uploads, and an urlencoded form with an encrypted
// "data" field. A false result with *error set makes dispatch() answer 400 without calling the
// handler.
bool DevBackend::parseBody(const QHttpServerRequest& request, const QString& path, DevRequest* out,
                           QString* error) const {
    const QByteArray body = request.body();
    const QByteArray contentType = headerValue(request, "content-type").trimmed();
    if (contentType.toLower().startsWith("multipart/form-data")) {
        QList<MultipartPart> parts;
        if (!parseMultipart(body, contentType, &parts)) {
            *error = QStringLiteral("malformed multipart body");
            return false;
        }
        for (const MultipartPart& part : parts) {
            // File parts are stored in the order they came. Of the other parts only "data" is
            // read, and if it came twice the later one would replace the fields of the earlier
            // one.
            if (part.isFile) {
                out->files.append(DevAttachment{QString::fromUtf8(part.name),
                                                QString::fromUtf8(part.fileName), part.content});
            } else if (part.name == "data") {
                const auto fields = decryptFields(part.content);
                if (!fields) {
                    *error = QStringLiteral("invalid data");
                    return false;
                }
                out->fields = *fields;
            }
        }
        return true;
    }
    // These uploads send their fields in the clear with only user_email encrypted. The choice is
    // made by parts of the path, so a new endpoint whose name contains "-v3" is read as JSON too.
    const bool jsonPath = path.contains(QLatin1String("-v3")) ||
                          path.contains(QLatin1String("new-upload-practiced-data"));
    if (jsonPath) {
        DevJson fields = parseDevJson(body);
        if (fields.is_discarded() || !fields.is_object()) {
            *error = QStringLiteral("invalid JSON body");
            return false;
        }
        // The decrypted address replaces the cipher text in place, so authorizedEmail() works the
        // same for all body forms. A body without user_email gets through here and is refused by
        // the handlers that ask for a login.
        if (fields.contains("user_email") && fields["user_email"].is_string()) {
            const auto email = DevCodec::decryptFromBase64(text(fields, "user_email"));
            if (!email) {
                *error = QStringLiteral("invalid user_email");
                return false;
            }
            fields["user_email"] = email->toStdString();
        }
        out->fields = std::move(fields);
        return true;
    }
    const auto form = parseForm(body);
    const auto data = form.find("data");
    // A call without "data" is not malformed, as some endpoints need no fields. It goes to the
    // handler with the fields untouched.
    if (data == form.end()) {
        return true;
    }
    // Base64 has no blanks, so a blank can only be a '+' that was sent without escaping.
    QByteArray cipherText = data->second;
    cipherText.replace(' ', '+');
    const auto fields = decryptFields(cipherText);
    if (!fields) {
        *error = QStringLiteral("invalid data");
        return false;
    }
    out->fields = *fields;
    return true;
}

// Sends what dispatch() built, or holds it back half sent. The hold can come from the caller, as
// for speech-to-text, or from a queued "stalled" entry, which dispatch() reports through its last
// parameter.
void DevBackend::respond(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                         const QString& path, Handler handler, bool stall) {
    bool asked = false;
    // The handler runs even when the reply is going to stall, so an upload is stored although its
    // client sees no complete answer.
    const QHttpServerResponse reply = dispatch(request, path, handler, &asked);
    if (!stall && !asked) {
        reply.write(std::move(responder));
        return;
    }
    // Held open: only the client's own time-out ends the wait.
    const QByteArray body = reply.data();
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    held->writeStatusLine(QHttpServerResponder::StatusCode::Ok);
    held->writeHeader("Content-Type", "application/json");
    held->writeHeader("Content-Length", QByteArray::number(body.size()));
    held->writeBody(body.left(body.size() / 2));
    m_stalledReplies.push_back(held);
    printLine(QStringLiteral("POST /api%1 body stalled").arg(path));
}

QHttpServerResponse DevBackend::dispatch(const QHttpServerRequest& request, const QString& path,
                                         Handler handler, bool* stall) {
    using Status = QHttpServerResponse::StatusCode;
    // Comes before everything else, so a call with a wrong sign neither uses up a queued bad reply
    // nor reaches a handler.
    if (!hasValidSign(request)) {
        printLine(QStringLiteral("POST /api%1 -> 401 invalid sign").arg(path));
        return jsonResponse(DevJson{{"code", kCodeUnauthorized}, {"msg", "invalid sign"}},
                            Status::Unauthorized);
    }
    // Runs ahead of parsing and of the handler, so a broken reply leaves the stored state as it
    // was. "stalled" is the exception: the call goes on normally, and only the sending is cut
    // short in respond().
    if (auto bad = m_badReplies.find(path); bad != m_badReplies.end() && !bad->second.empty()) {
        const QString kind = bad->second.front();
        bad->second.pop_front();
        printLine(QStringLiteral("POST /api%1 -> bad reply %2").arg(path, kind));
        if (kind == QLatin1String("stalled")) {
            *stall = true;
        } else {
            return QHttpServerResponse(QByteArrayLiteral("application/json"), badReplyBody(kind),
                                       Status::Ok);
        }
    }
    DevRequest parsed;
    parsed.path = path;
    parsed.authorization = QString::fromUtf8(headerValue(request, "authorization")).trimmed();
    // An unknown or missing login leaves this empty and the call continues, because logins and the
    // book list work without one. Handlers that need an account ask authorizedEmail().
    parsed.authEmail = authenticate(parsed.authorization);
    QString error;
    DevReply reply;
    if (!parseBody(request, path, &parsed, &error)) {
        reply = fail(kCodeBadRequest, error);
    } else {
        // The JSON library reports a wrong type by exceptions derived from std::exception.
        // Stopping them here turns a damaged stored record into a 500 code for one call.
        try {
            reply = (this->*handler)(parsed);
        } catch (const std::exception& fault) {
            // A stored record of an unexpected shape: an error reply, never the server's end.
            printLine(QStringLiteral("POST /api%1 -> fault %2").arg(path, QString::fromUtf8(fault.what())));
            reply = fail(kCodeServerError, QStringLiteral("服务器错误"));
        }
    }
    reply.msg =
        localizedMessage(reply.msg, messageLanguageFor(headerValue(request, "accept-language")));
    printLine(QStringLiteral("POST /api%1 -> code %2").arg(path).arg(reply.code));
    DevJson body{{"code", reply.code}, {"msg", utf8(reply.msg)}, {"data", reply.data}};
    return jsonResponse(body, Status::Ok);
}

// ---- accounts and logins ----

DevJson DevBackend::loadAccounts() const {
    // Puts the document into a known shape, so callers can index "accounts" and "next_member_id"
    // without checks, even when the file is missing. The repair lives in the returned copy and
    // reaches the disk with the next saveAccounts().
    DevJson accounts = m_store.read(QStringLiteral("accounts.json"));
    if (!accounts.is_object()) {
        accounts = DevJson::object();
    }
    if (!accounts.contains("accounts") || !accounts["accounts"].is_object()) {
        accounts["accounts"] = DevJson::object();
    }
    if (!accounts.contains("next_member_id") || !accounts["next_member_id"].is_number_integer()) {
        accounts["next_member_id"] = 20001;
    }
    return accounts;
}

void DevBackend::saveAccounts(const DevJson& accounts) const {
    m_store.write(QStringLiteral("accounts.json"), accounts);
}

// Adds a blank account when there is none and leaves an existing one as it is. It changes only the
// document passed in, so the caller has to save it. Starting from 20001, the first new account
// gets member_id "20001", kept as text, and the counter moves to 20002.
DevJson DevBackend::ensureAccount(DevJson& accounts, const QString& email) const {
    DevJson& all = accounts["accounts"];
    if (!all.contains(utf8(email))) {
        const qint64 memberId = accounts["next_member_id"].get<qint64>();
        accounts["next_member_id"] = memberId + 1;
        all[utf8(email)] = DevJson{{"email", utf8(email)},
                                   {"member_id", std::to_string(memberId)},
                                   {"is_guest", false},
                                   {"guest_email", ""},
                                   {"openid", ""},
                                   {"share_note", ""},
                                   {"block_share_note", ""},
                                   {"tokens", DevJson::array()},
                                   {"created_at", nowSeconds()}};
    }
    return all[utf8(email)];
}

// Makes a new login for the account, creating the account if needed, and returns the token. This
// is the only moment the token itself is available. It is appended to the others, so logins on
// several devices stay valid side by side.
QString DevBackend::issueToken(const QString& email, const QString& loginType) {
    DevJson accounts = loadAccounts();
    ensureAccount(accounts, email);
    const QString token = randomHex(32);
    // Only a hash is kept: the state folder never holds a usable login token.
    accounts["accounts"][utf8(email)]["tokens"].push_back(DevJson{{"hash", utf8(sha256Hex(token))},
                                                                  {"login_type", utf8(loginType)},
                                                                  {"issued_at", nowSeconds()}});
    // From here on the account file is newer than a copy the caller loaded earlier. A caller that
    // wants to change the account too must load it after this call, or its save would drop the new
    // token.
    saveAccounts(accounts);
    return token;
}

// Picks single fields instead of copying the account, which keeps the token hashes and a fixed
// login code out of replies. Without a cookie the key is left out entirely.
DevJson DevBackend::userPayload(const DevJson& account, const QString& cookie) const {
    DevJson user{{"email", account.value("email", "")},
                 {"member_id", text(account, "member_id").toStdString()},
                 {"is_admin", account.value("is_admin", false)},
                 {"is_guest", account.value("is_guest", false)},
                 {"guest_email", account.value("guest_email", "")},
                 {"openid", account.value("openid", "")},
                 {"share_note", account.value("share_note", "")},
                 {"block_share_note", account.value("block_share_note", "")}};
    if (!cookie.isEmpty()) {
        user["cookie"] = utf8(cookie);
    }
    return user;
}

// The account must exist: for an unknown email the lookup yields null, and reading fields from
// that throws. Its callers have just authenticated the email or issued a token for it.
DevJson DevBackend::accountPayload(const QString& email, const QString& cookie) const {
    DevJson accounts = loadAccounts();
    return userPayload(accounts["accounts"][utf8(email)], cookie);
}

// Stores a login code for the email and returns it. There is one entry per email, so asking again
// makes the earlier code useless. The address needs no account at this point; the login creates
// it.
QString DevBackend::issueLoginCode(const QString& email, bool* isTestAccount) {
    const DevJson accounts = loadAccounts();
    const auto& all = accounts["accounts"];
    const auto it = all.find(utf8(email));
    const QString fixed = it != all.end() ? text(*it, "fixed_code") : QString();
    *isTestAccount = it != all.end() && it->value("is_test_account", false);
    // An account with a fixed_code gets that one; otherwise the number is padded to six digits, so
    // 42 becomes "000042".
    const QString code =
        !fixed.isEmpty() ? fixed
                         : QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6,
                                                    10, QLatin1Char('0'));
    DevJson codes = m_store.read(QStringLiteral("codes.json"));
    codes[utf8(email)] = DevJson{{"code", utf8(code)}, {"issued_at", nowSeconds()}};
    m_store.write(QStringLiteral("codes.json"), codes);
    return code;
}

// Checks a code and uses it up. An empty code is refused at once, so it cannot match an entry
// whose stored code is missing.
bool DevBackend::consumeLoginCode(const QString& email, const QString& code) {
    if (code.isEmpty()) {
        return false;
    }
    const DevJson accounts = loadAccounts();
    const auto& all = accounts["accounts"];
    const auto it = all.find(utf8(email));
    // A fixed code is compared with the account and not with codes.json: it does not age, can be
    // used repeatedly and works without a code having been requested.
    if (it != all.end() && !text(*it, "fixed_code").isEmpty()) {
        return text(*it, "fixed_code") == code;
    }
    DevJson codes = m_store.read(QStringLiteral("codes.json"));
    if (!codes.contains(utf8(email))) {
        return false;
    }
    const DevJson entry = codes[utf8(email)];
    const bool fresh = entry.value("issued_at", qint64{0}) + kLoginCodeLifeSeconds >= nowSeconds();
    const bool matches = fresh && text(entry, "code") == code;
    // A wrong code within the time limit leaves the entry in place, so a typing error can be
    // corrected without asking for a new code.
    if (matches || !fresh) {
        // One use only; a stale code is dropped as well.
        codes.erase(utf8(email));
        m_store.write(QStringLiteral("codes.json"), codes);
    }
    return matches;
}

DevReply DevBackend::getVerifyCode(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "user_email"));
    if (!plausibleEmail(email)) {
        return fail(kCodeBadRequest, QStringLiteral("请输入有效的邮箱地址"));
    }
    bool testAccount = false;
    const QString code = issueLoginCode(email, &testAccount);
    // No mail is sent; the log line is how a person at the console learns the code. The reply
    // tells only whether the account is marked as a test account.
    printLine(QStringLiteral("login code for %1: %2").arg(email, code));
    return DevReply{kCodeOk, QStringLiteral("验证码已发送"),
                    DevJson{{"is_test_account", testAccount}}};
}

DevReply DevBackend::emailLogin(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "user_email"));
    if (!plausibleEmail(email)) {
        return fail(kCodeBadRequest, QStringLiteral("请输入有效的邮箱地址"));
    }
    // The code is used up before the token is issued, so the same code does not open a second
    // login, fixed codes aside. issueToken() then creates the account on a first login.
    if (!consumeLoginCode(email, text(request.fields, "user_verify_code").trimmed())) {
        return fail(kCodeForbidden, QStringLiteral("验证码错误或已过期"));
    }
    const QString token = issueToken(email, QStringLiteral("email_login"));
    return DevReply{kCodeOk, QStringLiteral("登录成功"),
                    accountPayload(email, email + '#' + token)};
}

DevReply DevBackend::checkLoginToken(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "user_email"));
    const QString token = text(request.fields, "user_token").trimmed();
    // Joins the two fields into the form authenticate() expects, so a stored token is judged by
    // the same rule as the header. No new token is made; the client gets its own cookie back.
    const QString cookie = email + '#' + token;
    if (email.isEmpty() || token.isEmpty() || authenticate(cookie) != email) {
        return fail(kCodeUnauthorized, QStringLiteral("自动登录已失效"));
    }
    return DevReply{kCodeOk, QStringLiteral("登录成功"), accountPayload(email, cookie)};
}

// The help group's picture is an https address of the stand-in (a QR code it draws), with blanks
// around it as a careless backend sends them; the Telegram group's is a data URL.
DevReply DevBackend::helpGroupImage(const DevRequest&) {
    return DevReply{kCodeOk, QString(),
                    DevJson{{"help_group_src",
                             utf8(QStringLiteral("  ") + origin() +
                                  QStringLiteral("/wechat/qr/help-group "))}}};
}

DevReply DevBackend::telegramGroupImage(const DevRequest&) {
    const QByteArray svg = qrCodeSvg("https://t.me/corvanta_demo_group");
    return DevReply{kCodeOk, QString(),
                    DevJson{{"telegram_group_src",
                             "data:image/svg+xml;base64," + svg.toBase64().toStdString()}}};
}

DevReply DevBackend::wechatQrCode(const DevRequest& request) {
    const QString email = normalizedEmail(text(request.fields, "user_email"));
    // An email in the request turns the ticket into a "bind" ticket for that account and therefore
    // needs its login. Without an email the ticket is for logging in, and nobody has to be known
    // yet.
    if (!email.isEmpty() && request.authEmail != email) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    const QString uuid = randomHex(16);
    const qint64 issued = nowSeconds();
    DevJson tickets = m_store.read(QStringLiteral("wechat.json"));
    // Drop tickets long past their life so the file does not grow without bound.
    for (auto it = tickets.begin(); it != tickets.end();) {
        // With a life of 60 seconds, a ticket issued at 1000 is dropped by the first call after
        // second 1600. erase() returns the following entry, so the loop must not advance as well.
        if (it->value("ut", qint64{0}) + 10 * kWeChatQrLifeSeconds < issued) {
            it = tickets.erase(it);
        } else {
            ++it;
        }
    }
    // A ticket starts unconfirmed. confirmWeChat() sets the last two fields, and the status calls
    // poll for them by uuid.
    tickets[utf8(uuid)] = DevJson{{"kind", email.isEmpty() ? "login" : "bind"},
                                  {"email", utf8(email)},
                                  {"ut", issued},
                                  {"confirmed", false},
                                  {"confirmed_email", ""}};
    m_store.write(QStringLiteral("wechat.json"), tickets);
    printLine(
        QStringLiteral("wechat %1 code issued: %2").arg(email.isEmpty() ? "login" : "bind", uuid));
    return DevReply{kCodeOk, QString(),
                    DevJson{{"url", utf8(origin() + QStringLiteral("/wechat/qr/") + uuid)},
                            {"uuid", utf8(uuid)},
                            {"ut", issued}}};
}

// Plays the part of the phone that scans the code. Returns an empty string on success and
// otherwise the reason, which the hook and the console pass on.
QString DevBackend::confirmWeChat(const QString& uuid, const QString& email) {
    DevJson tickets = m_store.read(QStringLiteral("wechat.json"));
    if (uuid.isEmpty() || !tickets.contains(utf8(uuid))) {
        return QStringLiteral("unknown uuid");
    }
    // A reference into the loaded document, so the two assignments below are part of what is
    // written back.
    DevJson& ticket = tickets[utf8(uuid)];
    if (weChatExpired(ticket)) {
        return QStringLiteral("expired");
    }
    const QString who =
        normalizedEmail(email).isEmpty() ? QString::fromLatin1(kDemoEmail) : normalizedEmail(email);
    if (!plausibleEmail(who)) {
        return QStringLiteral("invalid email");
    }
    ticket["confirmed"] = true;
    ticket["confirmed_email"] = utf8(who);
    m_store.write(QStringLiteral("wechat.json"), tickets);
    return {};
}

bool DevBackend::weChatExpired(const DevJson& ticket) const {
    // The last second counts as valid: a ticket issued at 1000 expires at 1061.
    return ticket.value("ut", qint64{0}) + kWeChatQrLifeSeconds < nowSeconds();
}

// The shared step of both status calls. Returns true with the ticket filled in and removed from
// the store, or false with the reply to send in *refusal. An unconfirmed or refused ticket stays
// stored, so the client can go on polling.
bool DevBackend::takeConfirmedWeChat(const QString& uuid, const char* kind, const QString& owner,
                                     DevJson* ticket, DevReply* refusal) {
    DevJson tickets = m_store.read(QStringLiteral("wechat.json"));
    // An unknown uuid, a ticket of the other kind and a ticket of another account get the same
    // answer, so a caller cannot tell which it was. An empty owner skips the account test, as a
    // login ticket belongs to nobody yet.
    if (uuid.isEmpty() || !tickets.contains(utf8(uuid)) ||
        text(tickets[utf8(uuid)], "kind") != QLatin1String(kind) ||
        (!owner.isEmpty() && text(tickets[utf8(uuid)], "email") != owner)) {
        *refusal = fail(kCodeNotFound, QStringLiteral("二维码无效"));
        return false;
    }
    *ticket = tickets[utf8(uuid)];
    // Expiry is asked only of a ticket that has not been confirmed. One confirmed in time can
    // still be collected by a poll that comes a little later.
    if (!ticket->value("confirmed", false)) {
        *refusal = weChatExpired(*ticket) ? fail(kCodeExpired, QStringLiteral("二维码已过期"))
                                          : fail(kCodeWaiting, QStringLiteral("等待扫码"));
        return false;
    }
    // A confirmed ticket is good for one use only.
    tickets.erase(utf8(uuid));
    m_store.write(QStringLiteral("wechat.json"), tickets);
    return true;
}

DevReply DevBackend::wechatLoginStatus(const DevRequest& request) {
    DevJson ticket;
    DevReply refusal;
    if (!takeConfirmedWeChat(text(request.fields, "uuid").trimmed(), "login", QString(), &ticket,
                             &refusal)) {
        return refusal;
    }
    const QString email = text(ticket, "confirmed_email");
    // Must come before the accounts are loaded below: issueToken() saves the file itself, and a
    // copy from before would wipe the new token when it is saved with the openid.
    const QString token = issueToken(email, QStringLiteral("wechat_login"));
    DevJson accounts = loadAccounts();
    DevJson& account = accounts["accounts"][utf8(email)];
    // The openid is derived from the email, so the same address gets the same one again. One that
    // is already there, perhaps from binding, is kept.
    if (text(account, "openid").isEmpty()) {
        account["openid"] = utf8(QStringLiteral("wx_") + sha256Hex(email).left(16));
        saveAccounts(accounts);
    }
    return DevReply{kCodeOk, QString(), userPayload(account, email + '#' + token)};
}

DevReply DevBackend::wechatBindStatus(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    DevJson ticket;
    DevReply refusal;
    // Passing the email as owner ties the ticket to the account that asked for it.
    if (!takeConfirmedWeChat(text(request.fields, "uuid").trimmed(), "bind", email, &ticket,
                             &refusal)) {
        return refusal;
    }
    DevJson accounts = loadAccounts();
    DevJson& account = accounts["accounts"][utf8(email)];
    // Binding replaces an earlier openid, in contrast to the login above. It is derived from the
    // address that confirmed the scan, which may differ from the account's own.
    account["openid"] =
        utf8(QStringLiteral("wx_") + sha256Hex(text(ticket, "confirmed_email")).left(16));
    saveAccounts(accounts);
    // No cookie is sent, because the client's current login goes on unchanged.
    return DevReply{kCodeOk, QStringLiteral("绑定成功"), userPayload(account, QString())};
}

DevReply DevBackend::allMemberInfo(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    return DevReply{kCodeOk, QString(), accountPayload(email, request.authorization)};
}

// Removes the account, its logins and its practice files. A normal account proves itself with a
// login code, a guest account by its stored guest marks.
DevReply DevBackend::deleteAccount(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("账号身份校验失败"));
    }
    // Stands before the login code is checked, so a failure set by the hook does not use the code
    // up and the client can try again with the same one.
    if (m_accountDeletionFailures > 0) {
        --m_accountDeletionFailures;
        return fail(kCodeServerError, QStringLiteral("注销服务暂时不可用"));
    }
    DevJson accounts = loadAccounts();
    const DevJson account = accounts["accounts"][utf8(email)];
    const bool guestRequest = request.fields.value("is_guest", false) == true;
    if (guestRequest) {
        // The request's own is_guest is not enough to skip the code: the stored account must be a
        // guest, or carry a guest_email from having been one.
        const bool guestAccount =
            account.value("is_guest", false) || !text(account, "guest_email").isEmpty();
        if (!guestAccount) {
            return fail(kCodeForbidden, QStringLiteral("不是游客账号"));
        }
    } else if (!consumeLoginCode(email, text(request.fields, "user_verify_code").trimmed())) {
        return fail(kCodeForbidden, QStringLiteral("验证码错误或已过期"));
    }
    // The counts for the reply are taken before anything is erased.
    const qsizetype tokenCount =
        account.contains("tokens") ? static_cast<qsizetype>(account["tokens"].size()) : 0;
    const DevJson index = m_store.read(practiceFolder(email) + QStringLiteral("/index.json"));
    const qsizetype fileCount =
        index.contains("files") ? static_cast<qsizetype>(index["files"].size()) : 0;
    // The token hashes are part of the account, so erasing it ends its logins at once:
    // authenticate() reads the file again for each call.
    accounts["accounts"].erase(utf8(email));
    saveAccounts(accounts);
    m_store.removeTree(practiceFolder(email));
    printLine(QStringLiteral("account deleted: %1").arg(email));
    return DevReply{
        kCodeOk, QStringLiteral("账号已注销"),
        DevJson{{"database_changes",
                 {{"accounts", 1}, {"login_tokens", tokenCount}, {"practice_files", fileCount}}},
                {"deleted_email", utf8(email)},
                {"local_practice_folder_renamed", false},
                {"local_practice_files", 0},
                {"cos_practice_files", fileCount},
                {"device_sessions_invalidated", 0}}};
}

DevReply DevBackend::uiCatalog(const DevRequest& request) {
    const QString locale = text(request.fields, "locale").trimmed().toLower();
    const DevJson catalogs = m_store.read(QStringLiteral("i18n.json"));
    DevJson catalog = DevJson::object();
    // Accepts the bare language or one followed by "_" or "-": "zh", "zh_cn" and "zh-hans" all
    // give "zh", while "zho" gives none. Without a match the catalogue is an empty object and the
    // call still succeeds.
    for (const char* language : {"zh", "en"}) {
        if (locale == QLatin1String(language) ||
            locale.startsWith(QLatin1String(language) + QLatin1Char('_')) ||
            locale.startsWith(QLatin1String(language) + QLatin1Char('-'))) {
            catalog = catalogs.value(language, DevJson::object());
        }
    }
    return DevReply{kCodeOk, QString(), DevJson{{"catalog", catalog}}};
}

// ---- practice data ----

QString DevBackend::practiceFolder(const QString& email) const {
    // The folder is named by the first 24 hex digits of the email's hash, which keeps the address
    // and characters unfit for a path out of the file system. The name is the same on each call,
    // so nothing has to be stored to find it.
    return QStringLiteral("practice/") + sha256Hex(email).left(24);
}

// The index, and not the folder's content, says which files an account has. Entries stand oldest
// first, because storePracticeFile() appends the latest; a missing or damaged index counts as no
// files.
DevJson DevBackend::practiceFiles(const QString& email) const {
    const DevJson index = m_store.read(practiceFolder(email) + QStringLiteral("/index.json"));
    if (index.contains("files") && index["files"].is_array()) {
        return index["files"];
    }
    return DevJson::array();
}

// Stores one practice file and brings the account's index up to date; plain uploads, patched data
// and the seed hook all end here.
DevReply DevBackend::storePracticeFile(const QString& email, const DevJson& content,
                                       const QString& timestamp, const QString& source) {
    const QString folder = practiceFolder(email);
    DevJson index = m_store.read(folder + QStringLiteral("/index.json"));
    if (!index.contains("files") || !index["files"].is_array()) {
        index["files"] = DevJson::array();
    }
    const qint64 now = nowSeconds();
    // Every upload is stored under the time stamp it names; the client relies on that name.
    const QString stamp = timestamp.trimmed().isEmpty() ? QString::number(now) : timestamp.trimmed();
    // The stamp comes from the client, so it is cleaned before it becomes a file name:
    // "1700000000" is stored as "1700000000.json". The reply returns the final name for later
    // calls.
    const QString name = safeLeafName(stamp + QStringLiteral(".json"));
    const QByteArray bytes = QByteArray::fromStdString(content.dump());
    // The file is written before the index, so a failed write returns here and the index does not
    // name a file that was not stored.
    if (!m_store.writeBytes(folder + QStringLiteral("/files/") + name, bytes)) {
        return fail(500, QStringLiteral("保存失败"));
    }
    DevJson kept = DevJson::array();
    // A second upload under the same stamp replaces the first: the old entry is left out and the
    // new one goes to the end, which makes it the latest file.
    for (const DevJson& file : index["files"]) {
        if (text(file, "name") != name) {
            kept.push_back(file);
        }
    }
    kept.push_back(DevJson{{"name", utf8(name)},
                           {"source", source.isEmpty() ? "cloud" : utf8(source)},
                           {"url", ""},
                           {"size", bytes.size()},
                           {"uploaded_at", now}});
    index["files"] = kept;
    m_store.write(folder + QStringLiteral("/index.json"), index);
    return DevReply{kCodeOk, QStringLiteral("上传成功"), DevJson{{"file_name", utf8(name)}}};
}

// Called by the practice handlers once the login is settled. nullopt means go on; a value is the
// failure to return at once.
std::optional<DevReply> DevBackend::notePracticeCall(const QString& path, const QString& email,
                                                     const DevRequest& request) {
    DevJson call{{"path", utf8(path)}, {"email", utf8(email)}};
    for (const char* key : {"file_name", "cloud_file_name", "timestamp"}) {
        if (request.fields.is_object() && request.fields.contains(key)) {
            call[key] = utf8(text(request.fields, key));
        }
    }
    // Recorded before a queued failure is looked up, so the state hook also shows the calls that
    // were made to fail.
    m_practiceCalls.push_back(call);
    std::deque<int>& failures = m_practiceFailures[path];
    if (failures.empty()) {
        return std::nullopt;
    }
    const int code = failures.front();
    failures.pop_front();
    printLine(QStringLiteral("practice %1 fails with %2 (hook)").arg(path).arg(code));
    return fail(code, QStringLiteral("服务暂时不可用"));
}

DevReply DevBackend::uploadPracticeData(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    if (auto failed = notePracticeCall(QStringLiteral("/member/new-upload-practiced-data"), email,
                                       request)) {
        return *failed;
    }
    const DevJson content = decodedUserData(request);
    // Must be an object, because later patches and downloads work on the stored file as one
    // document.
    if (content.is_discarded() || !content.is_object()) {
        return fail(kCodeBadRequest, QStringLiteral("练习数据格式错误"));
    }
    return storePracticeFile(email, content, text(request.fields, "timestamp"));
}

// Applies a JSON Patch to a file the server already has, which saves the client from sending
// everything again. The result is stored under the request's own time stamp, so the base file
// stays unless both names are the same.
DevReply DevBackend::uploadPracticePatch(const DevRequest& request) {
    // Code 1 asks the client for the whole data instead.
    constexpr int kCodeSendWhole = 1;
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    if (auto failed = notePracticeCall(QStringLiteral("/member/upload-practiced-data-v3"), email,
                                       request)) {
        return *failed;
    }
    const QString baseName = text(request.fields, "cloud_file_name").trimmed();
    const QString folder = practiceFolder(email);
    bool known = false;
    // The name must be in the account's own index before it goes into a path, so a name with
    // folder parts or another account's file finds nothing.
    for (const DevJson& file : practiceFiles(email)) {
        known = known || text(file, "name") == baseName;
    }
    if (baseName.isEmpty() || !known) {
        return fail(kCodeSendWhole, QStringLiteral("云端文件不存在，请上传完整数据"));
    }
    // With null as the fallback, a file that the index names but the disk lacks fails the object
    // test below and leads to a request for the whole data.
    const DevJson base = m_store.read(folder + QStringLiteral("/files/") + baseName, nullptr);
    const DevJson patch = decodedUserData(request);
    if (!base.is_object() || patch.is_discarded() || !patch.is_array()) {
        return fail(kCodeSendWhole, QStringLiteral("补丁格式错误，请上传完整数据"));
    }
    DevJson patched;
    try {
        // patch() returns a changed copy and throws when a step does not fit, such as a path that
        // is missing or a "test" that fails. For {"a":1}, the step
        // {"op":"replace","path":"/a","value":2} gives {"a":2}.
        patched = base.patch(patch);
    } catch (const std::exception&) {
        // The stored copy stays as it was; the client sends the whole data instead.
        return fail(kCodeSendWhole, QStringLiteral("补丁无法应用，请上传完整数据"));
    }
    // A patch with an empty path can replace the whole document, so the result may be something
    // other than an object even though every step succeeded.
    if (!patched.is_object()) {
        return fail(kCodeSendWhole, QStringLiteral("补丁无法应用，请上传完整数据"));
    }
    return storePracticeFile(email, patched, text(request.fields, "timestamp"));
}

DevReply DevBackend::historyFiles(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    if (auto failed = notePracticeCall(QStringLiteral("/member/get-history-files"), email,
                                       request)) {
        return *failed;
    }
    const DevJson files = practiceFiles(email);
    DevJson list = DevJson::array();
    // The index runs oldest first and the client gets the newest first, hence the walk from the
    // end. latest_file is then simply the first entry, or null for an account without files.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        list.push_back(*it);
    }
    DevJson data{{"files_list", list}};
    data["latest_file"] = list.empty() ? DevJson(nullptr) : list.front();
    return DevReply{kCodeOk, QString(), data};
}

DevReply DevBackend::downloadPracticeFile(const DevRequest& request) {
    const QString email = authorizedEmail(request);
    if (email.isEmpty()) {
        return fail(kCodeUnauthorized, QStringLiteral("登录状态已失效"));
    }
    if (auto failed = notePracticeCall(QStringLiteral("/member/get-practiced-data-from-name"),
                                       email, request)) {
        return *failed;
    }
    const QString name = text(request.fields, "file_name").trimmed();
    const QString folder = practiceFolder(email);
    // Goes through the index first, so only names the account owns are opened. A file listed but
    // gone from the disk ends the loop and gives the same "not found".
    for (const DevJson& file : practiceFiles(email)) {
        if (text(file, "name") != name) {
            continue;
        }
        QFile stored(QDir(m_store.root()).filePath(folder + QStringLiteral("/files/") + name));
        if (!stored.open(QIODevice::ReadOnly)) {
            break;
        }
        // The stored bytes are encoded as they are, without parsing them again, so the client gets
        // back exactly what was saved.
        return DevReply{kCodeOk, QString(),
                        DevJson{{"corpus_data", utf8(DevCodec::encodePayload(stored.readAll()))},
                                {"file_name", utf8(name)},
                                {"source", file.value("source", "cloud")},
                                {"file_url", file.value("url", "")},
                                {"size", file.value("size", 0)}}};
    }
    return fail(kCodeNotFound, QStringLiteral("文件不存在"));
}

// ---- banners, books, reports ----

DevReply DevBackend::carouselBanners(const DevRequest&) {
    DevJson banners = m_store.read(QStringLiteral("banners.json"));
    // Covers a missing banner file as well: the answer is an empty list and not an error.
    if (!banners.contains("items")) {
        banners = DevJson{{"items", DevJson::array()}};
    }
    // "{origin}" in a banner's text stands for this server, whose port is chosen at start.
    const QString text = QString::fromStdString(banners.dump())
                             .replace(QStringLiteral("{origin}"), origin());
    // The replacement was made in the dumped text, which reaches "{origin}" at any depth. The text
    // still parses because the address contains no character that would need escaping in a JSON
    // string.
    return DevReply{kCodeOk, QString(), DevJson::parse(text.toStdString())};
}

namespace {

// Accepts a missing key, since the handlers have defaults for those, but not a key of the wrong
// type. A null value counts as present and fails. The first argument must be an object.
bool absentOr(const DevJson& object, const char* key, bool (*is)(const DevJson&)) {
    const auto it = object.find(key);
    return it == object.end() || is(*it);
}

bool isText(const DevJson& value) {
    return value.is_string();
}

bool isFlag(const DevJson& value) {
    return value.is_boolean();
}

bool isList(const DevJson& value) {
    return value.is_array();
}

// An empty list is refused too: sectionPayload() takes front() of the translation languages, which
// is undefined for an empty array.
bool isTextList(const DevJson& value) {
    return value.is_array() && !value.empty() &&
           std::all_of(value.begin(), value.end(), [](const DevJson& item) { return item.is_string(); });
}

// Why the handlers could not serve the book, or empty: every value they read has its type.
QString bookShapeError(const DevJson& book) {
    if (book.is_discarded()) {
        return QStringLiteral("not JSON, or nested too deep");
    }
    if (!book.is_object() || !book.contains("chapters") || !book["chapters"].is_array()) {
        return QStringLiteral("no chapters");
    }
    const QString name = text(book, "corpus_name");
    if (!book["corpus_name"].is_string() || name.trimmed().isEmpty() || name.contains(QChar(0))) {
        return QStringLiteral("no usable corpus_name");
    }
    for (const char* key : {"name", "language", "type", "description", "word_file_form"}) {
        // value(key, "") falls back to its default only when the key is missing and throws when
        // the stored type does not fit. Refusing such a book here keeps one bad file from failing
        // the whole list.
        if (!absentOr(book, key, isText)) {
            return QStringLiteral("%1 is not text").arg(QLatin1String(key));
        }
    }
    if (!absentOr(book, "trans_languages", isTextList) || !absentOr(book, "words_by_id", isFlag)) {
        return QStringLiteral("trans_languages or words_by_id of the wrong type");
    }
    for (const DevJson& chapter : book["chapters"]) {
        if (!chapter.is_object() || !absentOr(chapter, "chapter_name", isText) ||
            !absentOr(chapter, "sections", isList)) {
            return QStringLiteral("a chapter of the wrong shape");
        }
        for (const DevJson& section : chapter.value("sections", DevJson::array())) {
            if (!section.is_object() || !absentOr(section, "name", isText) ||
                !absentOr(section, "words", isList)) {
                return QStringLiteral("a section of the wrong shape");
            }
            // Goes down to the single word because a section's reply reads these fields from each
            // one. Fields that are tested where they are used, such as "sentence" and the
            // pictures, are not checked here.
            for (const DevJson& word : section.value("words", DevJson::array())) {
                if (!word.is_object() || !absentOr(word, "word", isText) ||
                    !absentOr(word, "phonetic", isText) || !absentOr(word, "trans_str", isText) ||
                    !absentOr(word, "new_paragraph", isFlag)) {
                    return QStringLiteral("a word of the wrong shape");
                }
            }
        }
    }
    return {};
}

}  // namespace

// Reads the folder anew on each call, so a book that was installed or edited shows up without a
// restart. Sorting by file name keeps the order stable, which also settles which book wins when
// two share a name.
std::vector<DevJson> DevBackend::loadBooks() const {
    std::vector<DevJson> books;
    const QDir folder(QDir(m_store.root()).filePath(QStringLiteral("books")));
    for (const QString& name :
         folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        DevJson book = m_store.read(QStringLiteral("books/") + name, DevJson(DevJson::value_t::discarded));
        if (const QString error = bookShapeError(book); !error.isEmpty()) {
            // The same bad book would otherwise be logged at every request. Its name is remembered
            // after the first report and forgotten below once the book loads again, so a later
            // fault is reported anew.
            if (!m_reportedBooks.contains(name)) {
                m_reportedBooks.insert(name);
                printLine(QStringLiteral("book %1 left out: %2").arg(name, error));
            }
            continue;
        }
        m_reportedBooks.remove(name);
        books.push_back(std::move(book));
    }
    return books;
}

namespace {

// A section keeps the id its book names, so that an installed book can move it; otherwise the
// id follows its place.
QString sectionId(const QString& corpusName, std::size_t chapter, std::size_t section,
                  const DevJson& item) {
    // Only a non-empty text counts as an id of its own. Otherwise the zero-based places are
    // written one-based: chapter 0, section 1 of "demo" is "demo-c1-s2". Such an id changes when
    // sections are moved, and with it the link to stored audio updates.
    const DevJson* id = item.is_object() && item.contains("id") ? &item["id"] : nullptr;
    if (id && id->is_string() && !id->get<std::string>().empty()) {
        return QString::fromStdString(id->get<std::string>());
    }
    return QStringLiteral("%1-c%2-s%3").arg(corpusName).arg(chapter + 1).arg(section + 1);
}

// Brings both forms of the update time to text so that they can be compared: the number 5 and the
// string " 5 " both give "5". Other types give an empty string.
QString cloudTimeText(const DevJson& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>()).trimmed();
    }
    if (value.is_number_integer()) {
        return QString::number(value.get<qint64>());
    }
    return QString();
}

// As the book holds it: installed books give it as text, the demo books as a number.
DevJson bookUpdateTime(const DevJson& book) {
    return book.is_object() && book.contains("update_time") ? book["update_time"] : DevJson(0);
}

// The word file's address below "/brimwell" on the audio hosts.
QString wordFilePath(const QString& id) {
    // The id is escaped because it may contain blanks or slashes: "a b" gives
    // "corpus_files/a%20b.json". wordFile() undoes this.
    return QStringLiteral("corpus_files/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
           QStringLiteral(".json");
}

qint64 bookWordCount(const DevJson& book) {
    qint64 count = 0;
    for (const DevJson& chapter : book["chapters"]) {
        for (const DevJson& section : chapter.value("sections", DevJson::array())) {
            count += static_cast<qint64>(section.value("words", DevJson::array()).size());
        }
    }
    return count;
}

// An empty wish matches every book. A book marked "english" also answers to "en", "en_US" and
// "en-GB"; other languages must be named as the book names them. Only the wish is lowered, so the
// book's own value has to be in lower case.
bool languageMatches(const QString& wanted, const QString& bookLanguage) {
    const QString w = wanted.trimmed().toLower();
    if (w.isEmpty()) {
        return true;
    }
    if (w == bookLanguage) {
        return true;
    }
    return bookLanguage == QLatin1String("english") &&
           (w == QLatin1String("en") || w.startsWith(QLatin1String("en_")) ||
            w.startsWith(QLatin1String("en-")));
}

}  // namespace

DevReply DevBackend::onlineBooks(const DevRequest& request) {
    const QString language = text(request.fields, "language");
    const QString type = text(request.fields, "type").trimmed().toLower();
    DevJson list = DevJson::array();
    for (const DevJson& book : loadBooks()) {
        const QString bookType = text(book, "type");
        // Only the types the demo knows narrow the list; anything else lists every book.
        const bool typeKnown = type == QLatin1String("word") || type == QLatin1String("article") ||
                               type == QLatin1String("book");
        // A book is passed over for a different language, or for a different type when the wanted
        // type is one of the three known.
        if (!languageMatches(language, text(book, "language")) || (typeKnown && bookType != type)) {
            continue;
        }
        qint64 sections = 0;
        for (const DevJson& chapter : book["chapters"]) {
            sections += static_cast<qint64>(chapter.value("sections", DevJson::array()).size());
        }
        list.push_back(DevJson{{"corpus_name", book.value("corpus_name", "")},
                               {"name", book.value("name", "")},
                               {"language", book.value("language", "")},
                               {"type", book.value("type", "")},
                               {"description", book.value("description", "")},
                               {"trans_languages", book.value("trans_languages", DevJson::array())},
                               {"chapter_count", book["chapters"].size()},
                               {"section_count", sections},
                               // The home counts listening sections by this key.
                               {"sections", sections},
                               {"status", 1},
                               {"words_number", bookWordCount(book)},
                               {"update_time", bookUpdateTime(book)}});
        // The catalogue's own fields, where the demo book has them.
        for (const char* key : {"status", "corpus_label", "abstract", "tag", "tags", "topic",
                                "image", "image_url", "image_src", "article_number",
                                "char_number", "multilingual_corpus_label",
                                "multilingual_abstract", "multilingual_tags"}) {
            // The book's own values go over the defaults set above: "status" is 1 unless the book
            // says otherwise. Fields the book lacks stay out of the reply.
            if (book.contains(key)) {
                list.back()[key] = book[key];
            }
        }
    }
    return DevReply{kCodeOk, QString(), list};
}

// Lists the sections of one book as a flat list in reading order, without their words. The first
// book with the exact name is used.
DevReply DevBackend::bookIndex(const DevRequest& request) {
    const QString corpusName = text(request.fields, "corpus_name").trimmed();
    for (const DevJson& book : loadBooks()) {
        if (text(book, "corpus_name") != corpusName) {
            continue;
        }
        DevJson list = DevJson::array();
        const DevJson& chapters = book["chapters"];
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            const DevJson sections = chapters[c].value("sections", DevJson::array());
            for (std::size_t s = 0; s < sections.size(); ++s) {
                // corpus_id comes from the same sectionId() that sectionPayload() searches by, so
                // each id listed here can be asked for. Note the two counts: chapter_index and
                // index start at 0, while the numbers inside a generated id start at 1.
                list.push_back(
                    DevJson{{"corpus_id", utf8(sectionId(corpusName, c, s, sections[s]))},
                            {"corpus_name", utf8(corpusName)},
                            {"corpus_label", book.value("name", "")},
                            {"name", sections[s].value("name", "")},
                            {"chapter_name", chapters[c].value("chapter_name", "")},
                            {"chapter_index", c},
                            {"index", s},
                            {"words_number", sections[s].value("words", DevJson::array()).size()},
                            {"old_cloud_time", bookUpdateTime(book)},
                            {"file_path",
                             utf8(wordFilePath(sectionId(corpusName, c, s, sections[s])))}});
                if (book.contains("type")) {
                    list.back()["type"] = book["type"];
                }
                list.back()["test_name"] = sections[s].value("name", "");
                for (const char* key : {"tag", "tags", "abstract", "record_time", "char_number",
                                        "multilingual_test_names"}) {
                    if (sections[s].is_object() && sections[s].contains(key)) {
                        list.back()[key] = sections[s][key];
                    }
                }
            }
        }
        return DevReply{kCodeOk, QString(), list};
    }
    return fail(kCodeNotFound, QStringLiteral("词书不存在"));
}

// Finds a section by its id through all books and builds the full answer, or returns null. Beside
// the public fields it holds three for the callers alone: book_update_time, words_by_id and
// word_file_form, which corpusById() takes out before replying.
DevJson DevBackend::sectionPayload(const QString& corpusId) const {
    // Sources set by updateWordAudio(), kept apart from the books as section id, then word, then
    // address. Replacing a book file therefore does not lose them.
    const DevJson audio = m_store.read(QStringLiteral("audio_updates.json"));
    for (const DevJson& book : loadBooks()) {
        const QString corpusName = text(book, "corpus_name");
        const DevJson& chapters = book["chapters"];
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            const DevJson sections = chapters[c].value("sections", DevJson::array());
            for (std::size_t s = 0; s < sections.size(); ++s) {
                const QString id = sectionId(corpusName, c, s, sections[s]);
                if (id != corpusId) {
                    continue;
                }
                const DevJson transLanguages =
                    book.value("trans_languages", DevJson::array({"zh_cn"}));
                // A section without updates gives an empty object, and its words then get an empty
                // audio_src.
                const DevJson sectionAudio = audio.value(utf8(id), DevJson::object());
                DevJson words = DevJson::array();
                qint64 chars = 0;
                const DevJson items = sections[s].value("words", DevJson::array());
                for (std::size_t w = 0; w < items.size(); ++w) {
                    const std::string wordText = items[w].value("word", "");
                    // Counts UTF-16 units, so a character outside the basic plane counts as two.
                    chars += QString::fromStdString(wordText).size();
                    DevJson word{{"original_index", w},
                                 {"word", wordText},
                                 {"phonetic", items[w].value("phonetic", "")},
                                 {"trans_str", items[w].value("trans_str", "")},
                                 {"trans_language", transLanguages.front()},
                                 {"trans_languages", transLanguages},
                                 {"id", utf8(id + QStringLiteral("-w%1").arg(w + 1))},
                                 {"audio_src", sectionAudio.value(wordText, "")}};
                    // Sent only when true; a missing key means no new paragraph.
                    if (items[w].value("new_paragraph", false)) {
                        word["new_paragraph"] = true;
                    }
                    if (items[w].contains("sentence") && items[w]["sentence"].is_array()) {
                        word["sentence"] = items[w]["sentence"];
                    }
                    copyWordImages(items[w], word, origin());
                    words.push_back(std::move(word));
                }
                return DevJson{{"id", utf8(id)},
                               {"corpus_id", utf8(id)},
                               {"corpus_name", utf8(corpusName)},
                               {"index", s},
                               {"name", sections[s].value("name", "")},
                               {"chapter_name", chapters[c].value("chapter_name", "")},
                               {"words_number", words.size()},
                               {"char_number", chars},
                               {"trans_language", transLanguages.front()},
                               {"trans_languages", transLanguages},
                               {"old_cloud_time", bookUpdateTime(book)},
                               {"book_update_time", bookUpdateTime(book)},
                               {"words_by_id", book.value("words_by_id", true)},
                               {"word_file_form", book.value("word_file_form", "list")},
                               {"words_data", words}};
            }
        }
    }
    return nullptr;
}

DevReply DevBackend::corpusById(const DevRequest& request) {
    DevJson section = sectionPayload(text(request.fields, "corpus_id").trimmed());
    if (section.is_null()) {
        return fail(kCodeNotFound, QStringLiteral("章节不存在"));
    }
    // Both values are read before the loop below removes their keys from the reply.
    const DevJson bookTime = section["book_update_time"];
    const bool wordsById = section["words_by_id"].is_boolean() && section["words_by_id"].get<bool>();
    for (const char* internal : {"book_update_time", "words_by_id", "word_file_form"}) {
        section.erase(internal);
    }
    // A caller holding the book's current time gets nothing back: its copy is current.
    const QString sent = cloudTimeText(request.fields.value("old_cloud_time", DevJson()));
    // Applies to the older path only; "/corpus/v2/section" answers in full. "0" means that the
    // client has no copy yet. It must not count as a match, because a book without an update time
    // has 0 as well and a new client would get nothing.
    if (request.path == QLatin1String("/corpus/get-corpus-by-id") && !sent.isEmpty() &&
        sent != QLatin1String("0") && sent == cloudTimeText(bookTime)) {
        return DevReply{kCodeOk, QString(), DevJson::object()};
    }
    // The section is still described, but its words have to be fetched from the file_path that
    // bookIndex() gave, which wordFile() serves.
    if (!wordsById) {
        section["words_data"] = DevJson::array();
    }
    return DevReply{kCodeOk, QString(), section};
}

// Serves a section's words as a bare file, without the code, msg and data envelope. It uses
// sectionPayload() directly, so the words are there even when words_by_id is false.
QHttpServerResponse DevBackend::wordFile(const QString& encodedId) const {
    const QString name = QUrl::fromPercentEncoding(encodedId.toUtf8());
    if (!name.endsWith(QLatin1String(".json"))) {
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    }
    // Five is the length of ".json"; what remains is the section id.
    DevJson section = sectionPayload(name.chopped(5));
    if (section.is_null()) {
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    }
    printLine(QStringLiteral("GET word file %1").arg(name));
    const QString form = text(section, "word_file_form");
    const DevJson words = section["words_data"];
    QByteArray body;
    // The book picks one of three forms, so a client's reading of each can be tried: the list
    // inside an object, the encoded payload, or the bare list for any other value.
    if (form == QLatin1String("data")) {
        body = QByteArray::fromStdString(DevJson{{"data", words}}.dump());
    } else if (form == QLatin1String("encrypted")) {
        body = DevCodec::encodePayload(QByteArray::fromStdString(words.dump())).toUtf8();
    } else {
        body = QByteArray::fromStdString(words.dump());
    }
    return QHttpServerResponse(QByteArrayLiteral("application/json"), body);
}

DevReply DevBackend::wordSplit(const DevRequest& request) {
    DevJson items = DevJson::array();
    const DevJson words = request.fields.value("words", DevJson::array());
    if (!words.is_array()) {
        return fail(kCodeBadRequest, QStringLiteral("words 必须是列表"));
    }
    // Entries that are not text are passed over, so the answer can have fewer items than the
    // request; each item repeats its word so that the client can match them.
    for (const DevJson& entry : words) {
        if (!entry.is_string()) {
            continue;
        }
        const QString word = QString::fromStdString(entry.get<std::string>());
        DevJson parts = DevJson::array();
        bool cjk = false;
        // One CJK character is enough to split the whole entry into characters, Latin letters
        // included: "ab語" gives "a", "b" and "語". Without one, "good morning" is split at the
        // blank into two parts.
        for (const QChar c : word) {
            cjk = cjk || isCjk(c);
        }
        if (cjk) {
            for (const QChar c : word) {
                if (!c.isSpace()) {
                    parts.push_back(utf8(QString(c)));
                }
            }
        } else {
            for (const QString& part : word.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                parts.push_back(utf8(part));
            }
        }
        items.push_back(DevJson{{"word", utf8(word)}, {"word_split", parts}});
    }
    return DevReply{kCodeOk, QString(), DevJson{{"items", items}}};
}

DevReply DevBackend::updateWordAudio(const DevRequest& request) {
    const DevJson updates = request.fields.value("updates", DevJson::array());
    if (!updates.is_array()) {
        return fail(kCodeBadRequest, QStringLiteral("updates 必须是列表"));
    }
    // Only sources this server's speech service handed out: a client cannot point a shared
    // section at an address of its choosing.
    const DevJson issuedMap = m_store.read(QStringLiteral("speech_sources.json"));
    // Collected once as a set of the stored addresses, so each update below needs a single lookup.
    QSet<QString> issued;
    if (issuedMap.is_object()) {
        for (const auto& [key, value] : issuedMap.items()) {
            if (value.is_string()) {
                issued.insert(QString::fromStdString(value.get<std::string>()));
            }
        }
    }
    DevJson audio = m_store.read(QStringLiteral("audio_updates.json"));
    qint64 applied = 0;
    qint64 refused = 0;
    for (const DevJson& update : updates) {
        const QString corpusId = text(update, "corpus_id").trimmed();
        const QString word = text(update, "word");
        const QString source = text(update, "audio_src").trimmed();
        // Incomplete entries are skipped without being counted, so "updated" and "refused"
        // together can be less than the number sent.
        if (corpusId.isEmpty() || word.isEmpty() || source.isEmpty()) {
            continue;
        }
        // Every account may read the demo books, so a section that exists is one it may read;
        // the word must be one of that section's.
        const DevJson section = sectionPayload(corpusId);
        bool known = false;
        if (section.is_object()) {
            for (const DevJson& entry : section["words_data"]) {
                known = known || text(entry, "word") == word;
            }
        }
        if (!known || !issued.contains(source)) {
            ++refused;
            continue;
        }
        // Missing levels are created on the way, and a later update of the same word replaces the
        // earlier one. sectionPayload() hands the address out from the next call on.
        audio[utf8(corpusId)][utf8(word)] = utf8(source);
        ++applied;
    }
    m_store.write(QStringLiteral("audio_updates.json"), audio);
    return DevReply{kCodeOk, QString(), DevJson{{"updated", applied}, {"refused", refused}}};
}

// Stores a report in a folder of its own and needs no login; the account is left empty when there
// is none.
DevReply DevBackend::wordErrorReport(const DevRequest& request) {
    const QString id =
        QStringLiteral("%1_%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(randomHex(4));
    const QString folder = QStringLiteral("reports/") + id;
    DevJson attachments = DevJson::array();
    for (qsizetype i = 0; i < request.files.size(); ++i) {
        const DevAttachment& file = request.files.at(i);
        // The running number keeps two attachments with the same name apart, as in "1_a.png" and
        // "2_a.png". The name as the client sent it is kept only inside report.json.
        const QString stored = QStringLiteral("%1_%2").arg(i + 1).arg(safeLeafName(file.fileName));
        m_store.writeBytes(folder + QLatin1Char('/') + stored, file.bytes);
        attachments.push_back(DevJson{{"field", utf8(file.fieldName)},
                                      {"file_name", utf8(file.fileName)},
                                      {"stored_as", utf8(stored)},
                                      {"size", file.bytes.size()}});
    }
    m_store.write(folder + QStringLiteral("/report.json"),
                  DevJson{{"fields", request.fields},
                          {"account", utf8(request.authEmail)},
                          {"attachments", attachments}});
    return DevReply{kCodeOk, QStringLiteral("提交成功"),
                    DevJson{{"report_id", utf8(id)}, {"attachments", attachments.size()}}};
}

// ---- speech to text ----

void DevBackend::registerSpeechToText() {
    const QString endpoint = QStringLiteral("/speech-to-text");
    m_server.route(
        QStringLiteral("/api") + endpoint, QHttpServerRequest::Method::Post,
        [this, endpoint](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            // The stall setting is read when the request arrives, so the hook works on calls made
            // after it. respond() still runs the handler and then holds the second half of its
            // reply.
            respond(request, std::move(responder), endpoint, &DevBackend::speechToText,
                    m_speechStallBody);
        });
}

// Needs the two fields and exactly one "file" part; answers the configured transcript.
DevReply DevBackend::speechToText(const DevRequest& request) {
    // Stays in force until the hook sets it back to 0, unlike the practice failures, which are
    // used up one by one.
    if (m_speechFailCode != 0) {
        return fail(m_speechFailCode, QStringLiteral("speech engine failed"));
    }
    qsizetype fileParts = 0;
    for (const DevAttachment& file : request.files) {
        fileParts += file.fieldName == QLatin1String("file") ? 1 : 0;
    }
    // The count of files is tested before first() is used, which needs a non-empty list. A second
    // file under another field name is refused as well.
    if (fileParts != 1 || request.files.size() != 1 || request.files.first().bytes.isEmpty()) {
        return fail(kCodeBadRequest, QStringLiteral("one file part is required"));
    }
    if (text(request.fields, "language").isEmpty() ||
        text(request.fields, "language_code").isEmpty()) {
        return fail(kCodeBadRequest, QStringLiteral("language is required"));
    }
    const DevAttachment& file = request.files.first();
    printLine(QStringLiteral("speech-to-text %1 %2 bytes language=%3 language_code=%4")
                  .arg(file.fileName)
                  .arg(file.bytes.size())
                  .arg(text(request.fields, "language"), text(request.fields, "language_code")));
    return DevReply{kCodeOk, QStringLiteral("ok"), DevJson{{"text", utf8(m_speechText)}}};
}

// ---- word images ----

// The demo's one index per language (demo/image_search_index.json); a language without one gets
// an empty index, a client that holds the current version gets "changed": false.
DevReply DevBackend::imageSearchIndex(const DevRequest& request) {
    const QString language = text(request.fields, "language").trimmed().toLower();
    if (language.isEmpty()) {
        return fail(kCodeBadRequest, QStringLiteral("language 不能为空"));
    }
    DevJson indexes = nullptr;
    // Read from the demo folder for each call and not from the state, so an edited index takes
    // effect without seeding again.
    QFile file(QDir(m_options.demoDir).filePath(QStringLiteral("image_search_index.json")));
    if (file.open(QIODevice::ReadOnly)) {
        indexes = parseDevJson(file.readAll());
    }
    DevJson index = indexes.is_object() ? indexes.value(utf8(language), DevJson()) : DevJson();
    // The empty index has a version of its own, so a client that stored "empty-1" is told that
    // nothing changed and does not load it again.
    if (!index.is_object()) {
        index = DevJson{{"version", "empty-1"}, {"items", DevJson::array()}};
    }
    const QString version = text(index, "version");
    // Equal versions end the call before the items are copied, which keeps repeated calls small.
    // Versions are compared as text, with no notion of newer or older.
    if (text(request.fields, "version").trimmed() == version) {
        return DevReply{kCodeOk, QString(),
                        DevJson{{"changed", false}, {"version", utf8(version)}}};
    }
    const DevJson items = index.value("items", DevJson::array());
    DevJson data{{"changed", true},
                 {"language", utf8(language)},
                 {"version", utf8(version)},
                 {"latest_updated_at", index.value("latest_updated_at", "")},
                 {"total", items.size()},
                 {"items", items}};
    return DevReply{kCodeOk, QString(), data};
}

}  // namespace corvanta::devserver

