#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/backend/backend_response.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"

#include "net_test_support.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::httpAnswer;
using test::RecordingServer;

// Vectors made with `openssl enc -aes-192-ecb -K <hex of the key> | base64`.
constexpr const char* kCipherOfHello = "yvbXPRYDebxW1cpaeXFMLA==";
constexpr const char* kCipherOfEmail = "lMhfusGQqGhqQIv5AafFbg==";  // "a@b.c"
constexpr const char* kCipherOfForm =
    "lJFxPATNcVY9VSTaIbX4Y9PV77wdr494KNJoNufdXP8=";  // {"user_email":"a@b.c","n":1}

BackendCrypto devCrypto() {
    return BackendCrypto(QByteArrayLiteral("CorvantaDevServerKey2026"), SignConstants());
}

QByteArray okReply(const QByteArray& data = "{}") {
    return httpAnswer(200, R"({"code":200,"msg":"ok","data":)" + data + "}");
}

TEST(BackendCryptoTest, EncryptsAndSignsLikeTheServer) {
    // GIVEN the shared key and Sign constants
    const BackendCrypto crypto = devCrypto();
    // WHEN texts are encrypted THEN the ciphers match openssl's
    EXPECT_EQ(crypto.encryptString(QStringLiteral("hello")), QLatin1String(kCipherOfHello));
    Json map = Json::object();
    map["user_email"] = "a@b.c";
    map["n"] = 1;
    EXPECT_EQ(crypto.encryptObject(map), QLatin1String(kCipherOfForm));
    // AND decrypt ignores whitespace anywhere
    const QString wrapped = QStringLiteral(" lJFxPATNcVY9VSTaIbX4\nY9PV77wdr494KNJoNufdXP8=\r\n");
    EXPECT_EQ(crypto.decrypt(wrapped), map);

    // AND the Sign values match an independent rendering of the routine
    const std::pair<const char*, const char*> signs[] = {
        {"1700000000000", "842032.2913003007"},
        {"0", "990340.2913149003"},
        {"1741245923123", "860131.2913018668"},
        {"", "773219.2913464492"},
    };
    for (const auto& [stamp, expected] : signs) {
        EXPECT_EQ(crypto.createSignature(QString::fromLatin1(stamp)), QLatin1String(expected))
            << stamp;
    }
}

TEST(BackendCryptoTest, DamagedCipherTextIsAFormatError) {
    // GIVEN texts that are not base64, or not a whole AES block with valid padding
    const BackendCrypto crypto = devCrypto();
    for (const char* damaged : {"not*base64", "AAAA", "yvbXPRYDebxW1cpaeXFMLB=="}) {
        // WHEN decrypted THEN a format error is raised
        EXPECT_THROW(crypto.decrypt(QString::fromLatin1(damaged)), FormatException) << damaged;
    }
}

class BackendEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override { clearCorvantaAuthorization(); }

    BackendHttpClient& clientFor(RecordingServer& server) {
        m_client = std::make_unique<BackendHttpClient>(
            new WireNetworkClient(QList<QSslCertificate>(), nullptr), devCrypto(),
            server.baseUrl());
        return *m_client;
    }

    std::unique_ptr<BackendHttpClient> m_client;
};

TEST_F(BackendEnvelopeTest, FormPathSendsOnlyTheEncryptedDataField) {
    // GIVEN a runtime authorization and a server that records the raw request
    writeCorvantaAuthorization(QStringLiteral("a@b.c#token"));
    RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
    BackendHttpClient& client = clientFor(server);
    Json fields = Json::object();
    fields["user_email"] = "a@b.c";
    fields["n"] = 1;

    // WHEN posting to a form path
    auto outcome = awaitOutcome(client.post(QStringLiteral("/member/get-all-info"), fields));

    // THEN the body is the single form field `data` holding the whole map encrypted
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(server.requests.size(), 1u);
    const test::RecordedRequest& sent = server.requests.front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/member/get-all-info");
    EXPECT_EQ(sent.body, "data=" + QByteArray(kCipherOfForm).toPercentEncoding("-._~"));
    EXPECT_FALSE(sent.body.contains("a%40b.c"));
    // AND the backend headers go lower-cased, with the signature of the time stamp
    EXPECT_EQ(sent.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("authorization"), "a@b.c#token");
    const QByteArray stamp = sent.header("timestamp").value_or("");
    EXPECT_EQ(sent.header("sign"),
              devCrypto().createSignature(QString::fromLatin1(stamp)).toLatin1());
    for (const auto& [name, value] : sent.headers) {
        EXPECT_TRUE(name != "TimeStamp" && name != "Sign" && name != "Authorization")
            << name.data();
    }
}

TEST_F(BackendEnvelopeTest, JsonPathEncryptsOnlyTheEmail) {
    // GIVEN JSON-path bodies with an e-mail, without one, and with a null one
    struct Case {
        Json fields;
        QByteArray expectedBody;
    };
    Json withEmail = Json::object();
    withEmail["user_email"] = "a@b.c";
    withEmail["user_data"] = "CV-GZIP:xyz";
    Json withoutEmail = Json::object();
    withoutEmail["timestamp"] = 5;
    Json nullEmail = Json::object();
    nullEmail["user_email"] = nullptr;
    const Case cases[] = {
        {withEmail,
         QByteArray(R"({"user_email":")") + kCipherOfEmail + R"(","user_data":"CV-GZIP:xyz"})"},
        {withoutEmail, R"({"timestamp":5})"},
        {nullEmail, R"({"user_email":null})"},
    };
    for (const Case& c : cases) {
        RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
        BackendHttpClient& client = clientFor(server);
        // WHEN posted to the upload path
        auto outcome =
            awaitOutcome(client.post(QStringLiteral("/member/upload-practiced-data-v3"), c.fields));
        // THEN the JSON goes as it is, only the e-mail enciphered
        ASSERT_FALSE(outcome.error);
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.requests[0].body, c.expectedBody);
        EXPECT_EQ(server.requests[0].header("content-type"), "application/json");
    }
}

TEST_F(BackendEnvelopeTest, AuthorizationHeaderRules) {
    // GIVEN the argument, the runtime text and the include flag in turn
    struct Case {
        const char* name;
        std::optional<QString> runtime;
        std::optional<QString> argument;
        bool include;
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        {"runtime used", QStringLiteral("r@x#t"), std::nullopt, true, QByteArray("r@x#t")},
        {"argument trimmed", QStringLiteral("r@x#t"), QStringLiteral("  u@x#t2 "), true,
         QByteArray("u@x#t2")},
        {"blank argument falls back", QStringLiteral("r@x#t"), QStringLiteral("   "), true,
         QByteArray("r@x#t")},
        {"nothing known: empty value", std::nullopt, std::nullopt, true, QByteArray("")},
        {"excluded: no header", QStringLiteral("r@x#t"), std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.runtime) {
            writeCorvantaAuthorization(*c.runtime);
        } else {
            clearCorvantaAuthorization();
        }
        RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
        BackendHttpClient& client = clientFor(server);
        BackendPostOptions options;
        options.authorization = c.argument;
        options.includeAuthorization = c.include;
        // WHEN posting
        auto outcome = awaitOutcome(client.post(QStringLiteral("/x"), Json::object(), options));
        // THEN the header is as the rules say
        ASSERT_FALSE(outcome.error) << c.name;
        ASSERT_EQ(server.requests.size(), 1u) << c.name;
        EXPECT_EQ(server.requests[0].header("authorization"), c.expected) << c.name;
    }
}

TEST_F(BackendEnvelopeTest, ExtraHeadersReplaceEnvelopeHeadersOfAnyCase) {
    // GIVEN an extra header spelled differently from the envelope's
    RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
    BackendHttpClient& client = clientFor(server);
    BackendPostOptions options;
    options.extraHeaders.set(QStringLiteral("CONTENT-TYPE"), QStringLiteral("text/plain"));
    options.extraHeaders.set(QStringLiteral("X-Corvanta-Guest-Platform"), QStringLiteral("ios"));
    // WHEN posting
    auto outcome = awaitOutcome(client.post(QStringLiteral("/x"), Json::object(), options));
    // THEN one content type goes out, the caller's, and the extra header too
    ASSERT_FALSE(outcome.error);
    const auto& headers = server.requests.at(0).headers;
    EXPECT_EQ(std::count_if(headers.begin(), headers.end(),
                            [](const auto& h) { return h.first.toLower() == "content-type"; }),
              1);
    EXPECT_EQ(server.requests[0].header("content-type"), "text/plain");
    EXPECT_EQ(server.requests[0].header("x-corvanta-guest-platform"), "ios");
}

TEST_F(BackendEnvelopeTest, RepliesAreDecodedOrRejected) {
    // GIVEN answers of each kind
    struct Case {
        const char* name;
        QByteArray answer;
        std::optional<Json> data;  // the decoded `data` when it succeeds
        QString rawMessagePrefix;  // the BackendApiException raw message when it fails
        bool formatError;
    };
    const Case cases[] = {
        {"object data", okReply(R"({"a":1})"), Json::parse(R"({"a":1})"), {}, false},
        {"empty text stays", okReply(R"("")"), Json(""), {}, false},
        {"cipher text decoded",
         okReply(QByteArray("\"") + kCipherOfForm + "\""),
         Json::parse(R"({"user_email":"a@b.c","n":1})"),
         {},
         false},
        {"not an object", httpAnswer(200, "[1]"), std::nullopt,
         QStringLiteral("Invalid login response"), false},
        {"404", httpAnswer(404, "gone"), std::nullopt, QStringLiteral("HTTP 404 "), false},
        {"not JSON", httpAnswer(200, "<html>"), std::nullopt, {}, true},
        {"undecodable data text", okReply(R"("plainword")"), std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        RecordingServer server([&](const test::RecordedRequest&) { return c.answer; });
        BackendHttpClient& client = clientFor(server);
        // WHEN the reply is decoded
        auto outcome =
            awaitOutcome(client.post(QStringLiteral("/member/get-all-info"), Json::object()));
        // THEN it gives the data or the expected failure
        if (c.data) {
            ASSERT_FALSE(outcome.error) << c.name;
            EXPECT_EQ(outcome.value->at("data"), *c.data) << c.name;
        } else if (c.formatError) {
            EXPECT_TRUE(test::errorAs<FormatException>(outcome)) << c.name;
        } else {
            auto error = test::errorAs<BackendApiException>(outcome);
            ASSERT_TRUE(error) << c.name;
            EXPECT_TRUE(error->rawMessage().startsWith(c.rawMessagePrefix)) << c.name;
            EXPECT_FALSE(error->code()) << c.name;
        }
    }
}

TEST(BackendResponseTest, HttpErrorMessageCarriesStatusUrlAndBody) {
    // GIVEN a 404 answer of a request
    auto request = std::make_shared<BufferedNetworkRequest>(
        QStringLiteral("POST"), QUrl(QStringLiteral("https://h:1/api/x")));
    const NetworkResponse response = NetworkResponse::bytes("no \xff", 404, HeaderMap(), request);
    // WHEN decoded THEN the raw message is "HTTP <status> <url>: <body>", malformed bytes replaced
    try {
        BackendResponse::decode(response, devCrypto());
        FAIL() << "no exception";
    } catch (const BackendApiException& error) {
        EXPECT_EQ(error.rawMessage(), QStringLiteral("HTTP 404 https://h:1/api/x: no \uFFFD"));
        EXPECT_FALSE(error.message().contains(QStringLiteral("https://h:1")));
    }
}

TEST(BackendResponseTest, EnsureSuccessReadsTheCode) {
    // GIVEN replies with codes in every form
    struct Case {
        const char* reply;
        std::optional<int> code;  // nothing: success
        const char* message;
    };
    const Case cases[] = {
        {R"({"code":200})", std::nullopt, ""},
        {R"({"code":"200"})", std::nullopt, ""},
        {R"({"code":200.0})", std::nullopt, ""},
        {R"({"code":500})", 500, "Login failed"},
        {R"({"code":500,"msg":null})", 500, "Login failed"},
        {R"({"code":401,"msg":""})", 401, ""},
        {R"({"msg":"bad"})", -999, "bad"},
        {R"({"code":"abc","msg":"x"})", -999, "x"},
        {R"({"code":true,"msg":3})", -999, "3"},
        // Codes no int holds are unreadable, never cut: 2^32 + 200 is not a success.
        {R"({"code":4294967496})", -999, "Login failed"},
        {R"({"code":"4294967496"})", -999, "Login failed"},
        {R"({"code":18446744073709551615})", -999, "Login failed"},
        {R"({"code":2.0444e28})", -999, "Login failed"},
        {R"({"code":-2147483648.5})", -2147483648, "Login failed"},
    };
    for (const Case& c : cases) {
        const Json reply = Json::parse(c.reply);
        // WHEN checked THEN it passes or raises with the code and raw message
        if (!c.code) {
            EXPECT_NO_THROW(BackendResponse::ensureSuccess(reply)) << c.reply;
            continue;
        }
        try {
            BackendResponse::ensureSuccess(reply);
            ADD_FAILURE() << "no exception for " << c.reply;
        } catch (const BackendApiException& error) {
            EXPECT_EQ(error.code(), c.code) << c.reply;
            EXPECT_EQ(error.rawMessage(), QString::fromUtf8(c.message)) << c.reply;
        }
    }
}

TEST(BackendResponseTest, ReadStringTakesTheFirstNonEmptyKey) {
    const Json map = Json::parse(R"({"a":"","b":null,"c":12,"d":"x"})");
    EXPECT_EQ(BackendResponse::readString(map, {"a", "b", "c", "d"}, "f"), QStringLiteral("12"));
    EXPECT_EQ(BackendResponse::readString(map, {"a", "b", "z"}, "f"), QStringLiteral("f"));
    EXPECT_EQ(BackendResponse::data(Json::parse(R"({"data":[1]})")), Json::object());
}

TEST(BackendTransferProgressTest, RatioIsClampedAndNeedsATotal) {
    const std::tuple<qint64, std::optional<qint64>, std::optional<double>> cases[] = {
        {50, 200, 0.25}, {300, 200, 1.0}, {5, std::nullopt, std::nullopt}, {5, 0, std::nullopt}};
    for (const auto& [bytes, total, ratio] : cases) {
        BackendTransferProgress progress;
        progress.bytesTransferred = bytes;
        progress.totalBytes = total;
        EXPECT_EQ(progress.ratio(), ratio) << bytes;
    }
}

TEST_F(BackendEnvelopeTest, RequestRawSignsOnlyForTheBackendOrigin) {
    // GIVEN a runtime authorization, the backend server and a foreign server
    writeCorvantaAuthorization(QStringLiteral("a@b.c#secret"));
    const auto ok = [](const test::RecordedRequest&) { return httpAnswer(200, "raw"); };
    RecordingServer backend(ok);
    RecordingServer foreign(ok);
    BackendHttpClient& client = clientFor(backend);
    HeaderMap headers{{QStringLiteral("Accept"), QStringLiteral("application/json")}};

    // WHEN a raw request goes to a backend path and to a foreign absolute URL
    auto own = awaitOutcome(
        client.requestRaw(QStringLiteral("delete"), QStringLiteral("/crypto/session"), headers));
    auto away = awaitOutcome(client.requestRaw(QStringLiteral("get"),
                                               foreign.origin() + QStringLiteral("/img"), headers));

    // THEN only the backend receives the credential and the signature
    ASSERT_FALSE(own.error);
    ASSERT_FALSE(away.error);
    EXPECT_EQ(own.value->bodyText(), QStringLiteral("raw"));
    const test::RecordedRequest& signedOne = backend.requests.at(0);
    EXPECT_EQ(signedOne.method, "DELETE");
    EXPECT_EQ(signedOne.header("authorization"), "a@b.c#secret");
    EXPECT_TRUE(signedOne.header("sign"));
    const test::RecordedRequest& plain = foreign.requests.at(0);
    EXPECT_EQ(plain.method, "GET");
    EXPECT_FALSE(plain.header("authorization"));
    EXPECT_FALSE(plain.header("sign"));
    EXPECT_FALSE(plain.header("timestamp"));
    EXPECT_EQ(plain.header("accept"), "application/json");
}

TEST_F(BackendEnvelopeTest, CredentialedRequestRefusesARedirectToAnotherOrigin) {
    // GIVEN a backend that redirects to another origin
    writeCorvantaAuthorization(QStringLiteral("a@b.c#secret"));
    RecordingServer foreign(
        [](const test::RecordedRequest&) { return httpAnswer(200, R"({"code":200})"); });
    const QByteArray location = foreign.origin().toLatin1() + "/steal";
    RecordingServer backend([&](const test::RecordedRequest&) {
        return httpAnswer(307, "", {{"Location", location}});
    });
    BackendHttpClient& client = clientFor(backend);

    // WHEN a signed post and a signed raw request are made
    auto posted = awaitOutcome(client.post(QStringLiteral("/member/get-all-info"), Json::object()));
    auto raw =
        awaitOutcome(client.requestRaw(QStringLiteral("GET"), QStringLiteral("/x"), HeaderMap()));

    // THEN neither follows it: the other origin never sees the credential
    EXPECT_TRUE(posted.error);
    EXPECT_TRUE(raw.error || raw.value->statusCode() == 307);
    EXPECT_TRUE(foreign.requests.empty());
}

TEST_F(BackendEnvelopeTest, TimeOutAbortsTheExchange) {
    // GIVEN a server that never answers
    RecordingServer server([](const test::RecordedRequest&) { return QByteArray(); });
    BackendHttpClient& client = clientFor(server);
    BackendPostOptions options;
    options.timeout = std::chrono::milliseconds(100);

    // WHEN the post times out
    auto outcome = awaitOutcome(client.post(QStringLiteral("/x"), Json::object(), options));

    // THEN the caller gets the time-out error and the connection is dropped
    EXPECT_TRUE(test::errorAs<NetworkTimeoutException>(outcome));
    EXPECT_TRUE(test::waitUntil([&] { return server.disconnectedWhileHanging == 1; }));
}

TEST_F(BackendEnvelopeTest, ACallThatNamesNoTimeOutTakesItsPathsFromTheTable) {
    // GIVEN a server that never answers, and a call to a path the table bounds at 2 s
    RecordingServer server([](const test::RecordedRequest&) { return QByteArray(); });
    BackendHttpClient& client = clientFor(server);
    ASSERT_EQ(BackendHttpClient::timeoutForPath(QStringLiteral("/member/get-ui-i18n")),
              std::chrono::seconds(2));

    // WHEN it is posted without a time-out of its own
    auto outcome = awaitOutcome(client.post(QStringLiteral("/member/get-ui-i18n"), Json::object()),
                                std::chrono::seconds(15));

    // THEN it ends with the time-out error at the table's bound, not the 600 s default
    EXPECT_TRUE(test::errorAs<NetworkTimeoutException>(outcome));
}

TEST_F(BackendEnvelopeTest, DisposeAbortsCallsInFlight) {
    // GIVEN a post waiting on a silent server
    RecordingServer server([](const test::RecordedRequest&) { return QByteArray(); });
    BackendHttpClient& client = clientFor(server);
    auto task = client.post(QStringLiteral("/x"), Json::object());
    ASSERT_TRUE(test::waitUntil([&] { return server.requests.size() == 1; }));
    // WHEN the client is disposed
    client.dispose();
    // THEN the call fails with the transport's error
    auto outcome = awaitOutcome(std::move(task));
    EXPECT_TRUE(test::errorAs<NetworkException>(outcome));
}

TEST_F(BackendEnvelopeTest, MultipartCarriesEncryptedFieldsAndFiles) {
    // GIVEN fields and two uploads
    writeCorvantaAuthorization(QStringLiteral("a@b.c#t"));
    RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
    BackendHttpClient& client = clientFor(server);
    Json fields = Json::object();
    fields["user_email"] = "a@b.c";
    fields["n"] = 1;
    std::vector<MultipartUpload> uploads{
        {QStringLiteral("attachments"), QStringLiteral("a.png"), "PNG"},
        {QStringLiteral("attachments"), QStringLiteral("b.zzq"), "RAW"}};
    // WHEN posted as multipart
    auto outcome = awaitOutcome(client.postMultipart(QStringLiteral("/word/add-update-words-error"),
                                                     fields, uploads, std::chrono::seconds(30)));
    // THEN `data` holds the encrypted fields, then one part per file with its type
    ASSERT_FALSE(outcome.error);
    const test::RecordedRequest& sent = server.requests.at(0);
    EXPECT_TRUE(sent.header("content-type")->startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(sent.header("authorization"), "a@b.c#t");
    const QByteArray& body = sent.body;
    const qsizetype data =
        body.indexOf(QByteArray("name=\"data\"\r\n\r\n" + QByteArray(kCipherOfForm) + "\r\n"));
    const qsizetype first = body.indexOf("name=\"attachments\"; filename=\"a.png\"");
    const qsizetype second = body.indexOf("name=\"attachments\"; filename=\"b.zzq\"");
    EXPECT_GE(data, 0);
    EXPECT_GT(first, data);
    EXPECT_GT(second, first);
    EXPECT_TRUE(body.contains("Content-Type: image/png\r\n\r\nPNG"));
    EXPECT_TRUE(body.contains("Content-Type: application/octet-stream\r\n\r\nRAW"));
}

TEST_F(BackendEnvelopeTest, MultipartFileNamesLeaveNoRawQuoteBackslashLineBreakOrPercent) {
    // GIVEN file names that would end the quoted value, escape it or split the header
    writeCorvantaAuthorization(QStringLiteral("a@b.c#t"));
    RecordingServer server([](const test::RecordedRequest&) { return okReply(); });
    BackendHttpClient& client = clientFor(server);
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("a\"b.png"), "filename=\"a%22b.png\""},
        {QStringLiteral("C:\\x\\"), "filename=\"C:%5Cx%5C\""},
        {QStringLiteral("l1\r\nX-Evil: 1.mp3"), "filename=\"l1%0D%0AX-Evil: 1.mp3\""},
        {QStringLiteral("100%22.png"), "filename=\"100%2522.png\""},
        {QStringLiteral("单词.png"), QByteArray("filename=\"") + QStringLiteral("单词.png").toUtf8() + "\""},
    };
    for (const auto& [name, expected] : cases) {
        server.requests.clear();
        std::vector<MultipartUpload> uploads{{QStringLiteral("attachments"), name, "X"}};
        auto outcome = awaitOutcome(client.postMultipart(QStringLiteral("/x"), Json::object(),
                                                         uploads, std::chrono::seconds(30)));
        ASSERT_FALSE(outcome.error);
        const QByteArray& body = server.requests.at(0).body;
        EXPECT_TRUE(body.contains(expected)) << expected.toStdString();
    }
}

TEST(BackendHttpClientTest, MediaPathsResolveAgainstTheBackendOrigin) {
    // GIVEN the base URL with its "/api" path
    BackendHttpClient client(nullptr, devCrypto(), QStringLiteral("https://h.example:8443/api"));
    const std::pair<const char*, const char*> cases[] = {
        {"  images/a.png?x=1#f ", "https://h.example:8443/images/a.png?x=1#f"},
        {"/media/b.jpg", "https://h.example:8443/media/b.jpg"},
        {"https://cdn.example/c.png", "https://cdn.example/c.png"},
        {"   ", "https://h.example:8443/api"},
        {"?only=query", "https://h.example:8443/api"},
    };
    for (const auto& [reference, expected] : cases) {
        // WHEN resolved THEN the base's scheme, host and port carry the reference's path
        EXPECT_EQ(client.resolveBackendMediaPath(QString::fromLatin1(reference)).toString(),
                  QLatin1String(expected))
            << reference;
    }
}

TEST(BackendHttpClientTest, PathKindsAndTimeOuts) {
    EXPECT_TRUE(BackendHttpClient::isJsonPath(QStringLiteral("/member/upload-practiced-data-v3")));
    EXPECT_TRUE(BackendHttpClient::isJsonPath(QStringLiteral("/member/new-upload-practiced-data")));
    EXPECT_FALSE(BackendHttpClient::isJsonPath(QStringLiteral("/member/get-all-info")));
    EXPECT_EQ(BackendHttpClient::timeoutForPath(QStringLiteral("/member/get-ui-i18n")),
              std::chrono::seconds(2));
    EXPECT_EQ(BackendHttpClient::timeoutForPath(QStringLiteral("/wordbook/export-pdf")),
              std::chrono::seconds(120));
    EXPECT_EQ(BackendHttpClient::timeoutForPath(QStringLiteral("/corpus/v2/section")),
              std::chrono::seconds(600));
}

TEST(CorvantaAuthorizationTest, ClearedFlagHidesTheText) {
    // GIVEN a written authorization
    writeCorvantaAuthorization(QStringLiteral("a@b.c#t"));
    EXPECT_EQ(readCorvantaAuthorization(), QStringLiteral("a@b.c#t"));
    // WHEN cleared THEN it reads empty, and a new write shows again
    clearCorvantaAuthorization();
    EXPECT_EQ(readCorvantaAuthorization(), QString());
    setCorvantaAuthorization(QStringLiteral("c@d.e#u"));
    EXPECT_EQ(readCorvantaAuthorization(), QStringLiteral("c@d.e#u"));
}

}  // namespace
}  // namespace corvanta
