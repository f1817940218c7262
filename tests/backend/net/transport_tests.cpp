#include "services/network/buffered_network_request.h"
#include "services/network/header_map.h"
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"

#include "net_test_support.h"
#include "qml_test_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkReply>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::httpAnswer;
using test::RecordingServer;

TEST(HeaderMapTest, NamesAreCaseInsensitiveAndLastWriteWins) {
    // GIVEN a request whose headers are written in several letter cases
    BufferedNetworkRequest request(QStringLiteral("POST"), QUrl(QStringLiteral("http://h/")));
    request.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    request.headers.set(QStringLiteral("content-type"), QStringLiteral("text/plain"));
    request.headers.putIfAbsent(QStringLiteral("CONTENT-TYPE"), QStringLiteral("ignored"));
    // THEN one lower-cased name holds the value written last
    EXPECT_EQ(request.headers.names(), QStringList{QStringLiteral("content-type")});
    EXPECT_EQ(request.headers.value(QStringLiteral("Content-TYPE")), QStringLiteral("text/plain"));
    EXPECT_EQ(request.headers.remove(QStringLiteral("X-None")), std::nullopt);

    // WHEN form fields are set THEN the existing content type stays and the body is encoded
    request.setBodyFields(
        {{QStringLiteral("a b"), QStringLiteral("x+y/=&\u4e2d")}, {QStringLiteral("z"), {}}});
    EXPECT_EQ(request.headers.value(QStringLiteral("content-type")), QStringLiteral("text/plain"));
    EXPECT_EQ(request.bodyBytes(), "a+b=x%2By%2F%3D%26%E4%B8%AD&z=");
    // AND bytes set afterwards empty the fields
    request.setBodyBytes("raw");
    EXPECT_TRUE(request.bodyFields().empty());

    BufferedNetworkRequest plain(QStringLiteral("POST"), QUrl(QStringLiteral("http://h/")));
    plain.setBodyFields({{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(plain.headers.value(QStringLiteral("content-type")),
              QStringLiteral("application/x-www-form-urlencoded"));
}

TEST(WireNetworkClientTest, EveryStatusIsAnAnswerWithNormalisedHeaders) {
    // GIVEN answers with error statuses, no body, and headers in mixed case
    const std::tuple<int, QByteArray> cases[] = {
        {404, "missing"}, {500, "boom"}, {204, ""}, {200, "ok"}};
    for (const auto& [status, body] : cases) {
        RecordingServer server([&](const test::RecordedRequest&) {
            return httpAnswer(status, body, {{"X-Multi", "1"}, {"x-multi", "2"}, {"X-Upper", "U"}});
        });
        WireNetworkClient client(QList<QSslCertificate>(), nullptr);
        // WHEN fetched
        auto outcome = awaitOutcome(client.get(QUrl(server.origin() + QStringLiteral("/p"))));
        // THEN the status and body come back, and the headers are lower-cased and joined
        ASSERT_FALSE(outcome.error) << status;
        EXPECT_EQ(outcome.value->statusCode(), status);
        EXPECT_EQ(outcome.value->bodyBytes(), body);
        EXPECT_EQ(outcome.value->headers().value(QStringLiteral("x-multi")),
                  QStringLiteral("1, 2"));
        EXPECT_TRUE(outcome.value->headers().names().contains(QStringLiteral("x-upper")));
    }
}

TEST(WireNetworkClientTest, DownloadTotalFollowsTheLengthHeaders) {
    // GIVEN bodies announced by content-length, by x-cloud-response-length only, or not at all
    const QByteArray body(3000, 'x');
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        bool withLength;
        std::optional<qint64> total;
    };
    const Case cases[] = {
        {"content-length", {}, true, 3000},
        {"cloud length", {{"X-Cloud-Response-Length", " 2048 "}}, false, 2048},
        {"none", {}, false, std::nullopt},
        {"cloud length zero", {{"X-Cloud-Response-Length", "0"}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        RecordingServer server([&](const test::RecordedRequest&) {
            return httpAnswer(200, body, c.headers, c.withLength);
        });
        WireNetworkClient client(QList<QSslCertificate>(), nullptr);
        std::vector<std::pair<qint64, std::optional<qint64>>> reports;
        auto request = std::make_shared<BufferedNetworkRequest>(
            QStringLiteral("GET"), QUrl(server.origin() + QStringLiteral("/f")));
        // WHEN downloaded with progress
        auto outcome = awaitOutcome(client.sendWithProgress(
            request,
            [&](qint64 bytes, std::optional<qint64> total) { reports.emplace_back(bytes, total); },
            std::chrono::seconds(5)));
        // THEN a 0-byte report comes first, every report carries the total, the last has all bytes
        ASSERT_FALSE(outcome.error) << c.name;
        EXPECT_EQ(outcome.value->bodyBytes().size(), body.size()) << c.name;
        ASSERT_GE(reports.size(), 2u) << c.name;
        EXPECT_EQ(reports.front().first, 0) << c.name;
        EXPECT_EQ(reports.back().first, body.size()) << c.name;
        for (const auto& report : reports) {
            EXPECT_EQ(report.second, c.total) << c.name;
        }
    }
}

TEST(WireNetworkClientTest, AThrowingCallbackStopsEveryReportButNotTheExchange) {
    // GIVEN an upload whose upload callback throws on its first report
    RecordingServer server(
        [](const test::RecordedRequest&) { return httpAnswer(200, QByteArray(5000, 'y')); });
    WireNetworkClient client(QList<QSslCertificate>(), nullptr);
    auto request = std::make_shared<BufferedNetworkRequest>(
        QStringLiteral("POST"), QUrl(server.origin() + QStringLiteral("/u")));
    request->setBodyBytes(QByteArray(100000, 'z'));
    int uploads = 0;
    int downloads = 0;
    // WHEN sent with progress
    auto outcome = awaitOutcome(client.sendWithProgress(
        request, [&](qint64, std::optional<qint64>) { ++downloads; }, std::chrono::seconds(5),
        [&](qint64, std::optional<qint64>) {
            ++uploads;
            throw std::runtime_error("listener failed");
        }));
    // THEN the exchange completes and neither callback hears of it again
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value->bodyBytes().size(), 5000);
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(downloads, 0);
}

TEST(WireNetworkClientTest, AnAnswerGivenUpAfterItsHeadEndsWithoutASecondError) {
    // GIVEN small answers whose end arrives with their head: an error status (which Qt turns
    // into an error of the reply) and a success. Whether Qt has taken in the end before the
    // give-up is a race, so each is tried several times.
    for (const int status : {404, 404, 404, 404, 404, 404, 404, 404, 200, 200}) {
        RecordingServer server(
            [status](const test::RecordedRequest&) { return httpAnswer(status, "body"); });
        WireNetworkClient client(QList<QSslCertificate>(), nullptr);
        testing::QmlWarningCollector warnings(nullptr);
        // WHEN the rest is given up as soon as the head is read, as a caller that rejects the
        // status does
        const auto giveUpAfterHead = [&]() -> QCoro::Task<int> {
            QCoro::Task<NetworkStreamedResponse> sent =
                client.send(std::make_shared<BufferedNetworkRequest>(
                    QStringLiteral("GET"), QUrl(server.origin() + QStringLiteral("/a"))));
            NetworkStreamedResponse head = co_await std::move(sent);
            head.stream->cancel();
            co_return head.statusCode;
        };
        auto seen = awaitOutcome(giveUpAfterHead());
        ASSERT_FALSE(seen.error) << status;
        EXPECT_EQ(seen.value, status);
        // THEN the reply goes, and Qt reports no second error for it
        EXPECT_TRUE(test::waitUntil([&] { return client.findChildren<QNetworkReply*>().isEmpty(); }))
            << status;
        EXPECT_TRUE(warnings.warnings().filter(QStringLiteral("must only be called once")).isEmpty())
            << status << ": " << warnings.warnings().join(u'\n').toStdString();
    }
}

TEST(WireNetworkClientTest, RepeatedLengthHeaderFailsTheProgressCall) {
    // GIVEN an answer with x-cloud-response-length given twice and no content-length
    RecordingServer server([](const test::RecordedRequest&) {
        return httpAnswer(200, "abc",
                          {{"X-Cloud-Response-Length", "3"}, {"X-Cloud-Response-Length", "3"}},
                          false);
    });
    WireNetworkClient client(QList<QSslCertificate>(), nullptr);
    auto request = std::make_shared<BufferedNetworkRequest>(
        QStringLiteral("GET"), QUrl(server.origin() + QStringLiteral("/f")));
    // WHEN downloaded with progress THEN the call fails with a format error
    auto outcome = awaitOutcome(client.sendWithProgress(request, {}, std::chrono::seconds(5)));
    EXPECT_TRUE(test::errorAs<FormatException>(outcome));
}

TEST(WireNetworkClientTest, TrustsTheConfiguredCaWithVerificationOn) {
    // GIVEN a TLS server with the test certificate
    const QString dir = QStringLiteral(CORVANTA_TEST_CERT_DIR);
    QFile keyFile(dir + QStringLiteral("/server.key"));
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly))
        << "run scripts/setup to make the test certificates";
    QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
    serverConfig.setLocalCertificateChain(
        QSslCertificate::fromPath(dir + QStringLiteral("/server.pem")));
    serverConfig.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslServer server;
    server.setSslConfiguration(serverConfig);
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains("\r\n\r\n")) {
                    socket->write(httpAnswer(200, "secure"));
                    socket->disconnectFromHost();
                }
            });
        }
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort()));

    // WHEN fetched with and without the test CA
    WireNetworkClient trusting(QSslCertificate::fromPath(dir + QStringLiteral("/ca.pem")), nullptr);
    WireNetworkClient plain(QList<QSslCertificate>(), nullptr);
    auto trusted = awaitOutcome(trusting.get(url));
    auto refused = awaitOutcome(plain.get(url));

    // THEN only the client that trusts the CA gets the answer
    ASSERT_FALSE(trusted.error);
    EXPECT_EQ(trusted.value->bodyText(), QStringLiteral("secure"));
    EXPECT_TRUE(test::errorAs<NetworkException>(refused));
}

}  // namespace
}  // namespace corvanta
