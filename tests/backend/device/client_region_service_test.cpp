/*
 * Checks the region lookup of ClientRegionService: callers share one pending request, a success is
 * kept, a failure is asked again, and every failure tried here ends in an empty location instead
 * of an error. Most tests talk to a local DevServer and count requests in its output. The refusal
 * tests use a network that records and throws, and the time-out test uses a socket that stays
 * silent.
 */
#include "device_test_support.h"

#include "services/device_management/client_region_service.h"
#include "services/network/network_errors.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <ostream>

namespace corvanta {
namespace {

using test::run;

// Expected whenever a test leaves the reply body at its default, so it has to agree with the place
// the DevServer sends.
const DeviceLocation kStandInPlace{QStringLiteral("China"), QStringLiteral("Shanghai"),
                                   QStringLiteral("Shanghai")};

class ClientRegionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
    }

    // The client receives the DevServer's own CA certificate, because the lookup runs over https
    // and the server's certificate could not be verified otherwise.
    std::unique_ptr<ClientRegionService> newService(const QString& url) {
        return std::make_unique<ClientRegionService>(
            new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr), url);
    }

    // Counts the output lines that contain the request text, so it relies on the server printing
    // one such line per lookup.
    int lookupsSeen() {
        return m_server.outputLines().filter(QStringLiteral("GET /__geo/ip")).size();
    }

    testing::DevServer m_server;
};

TEST_F(ClientRegionServiceTest, concurrentCallersShareOneRequestAndASuccessIsKept) {
    const auto service = newService(m_server.regionLookupUrl());

    // A QCoro task starts running when it is called, not when it is awaited. Both calls are
    // therefore made before the first wait, so that the second finds a request still pending.
    // Awaiting the first one earlier would test only the kept result.
    auto first = service->lookupOnce();
    auto second = service->lookupOnce();
    EXPECT_EQ(run(std::move(first)).value, kStandInPlace);
    EXPECT_EQ(run(std::move(second)).value, kStandInPlace);
    EXPECT_EQ(run(service->lookupOnce()).value, kStandInPlace);

    EXPECT_EQ(lookupsSeen(), 1);
    // A kept success outlives dispose; nothing new is asked.
    service->dispose();
    EXPECT_EQ(run(service->lookupOnce()).value, kStandInPlace);
    EXPECT_EQ(lookupsSeen(), 1);
}

TEST_F(ClientRegionServiceTest, aFailedLookupIsAskedAgainNextTime) {
    const auto service = newService(m_server.regionLookupUrl());
    ASSERT_TRUE(m_server.setRegionLookupReply(429));
    // Status 429 still yields a value, one without a label, so callers need not handle an error.
    // The count of 2 below proves that this empty result was not kept.
    EXPECT_FALSE(run(service->lookupOnce()).value->hasLabel());

    ASSERT_TRUE(m_server.setRegionLookupReply(200));
    EXPECT_EQ(run(service->lookupOnce()).value, kStandInPlace);
    EXPECT_EQ(lookupsSeen(), 2);
}

struct ReplyCase {
    const char* name;
    int status;
    const char* body;  // a JSON value for the hook: an object, or a string sent as raw text
    DeviceLocation expected;
};

// gtest finds this by name to print a parameter, and would otherwise dump the raw bytes of the
// struct.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientRegionReplyTest : public ClientRegionServiceTest,
                              public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ClientRegionReplyTest, readsTheThreeTextsOrGivesTheEmptyLocation) {
    ASSERT_TRUE(m_server.setRegionLookupReply(GetParam().status, GetParam().body));
    const auto service = newService(m_server.regionLookupUrl());
    const auto location = run(service->lookupOnce());
    // Fatal, because the next line dereferences the value.
    ASSERT_FALSE(location.error);
    EXPECT_EQ(*location.value, GetParam().expected);
}

// Texts are trimmed and the number 42 becomes "42", while missing parts stay empty. The 503 row
// has a well-formed body and still gives the empty location, so the status counts as well as the
// content. In the notJson row the outer quotes belong to the hook's JSON, and the server sends the
// bare HTML.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClientRegionReplyTest,
    ::testing::Values(ReplyCase{"numberCityAsText", 200,
                                R"({"country": " Japan ", "region": "Tokyo", "city": 42})",
                                DeviceLocation{"Japan", "Tokyo", "42"}},
                      ReplyCase{"missingPartsEmpty", 200, R"({"country": "Norge"})",
                                DeviceLocation{"Norge", "", ""}},
                      ReplyCase{"serverError", 503,
                                R"({"country": "X", "region": "Y", "city": "Z"})",
                                DeviceLocation{}},
                      ReplyCase{"notAnObject", 200, R"([1, 2])", DeviceLocation{}},
                      ReplyCase{"notJson", 200, R"("<html>busy</html>")", DeviceLocation{}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what would be sent; nothing is expected to reach it.
class RecordingNetwork : public NetworkClient {
public:
    QCoro::Task<NetworkStreamedResponse> send(
        std::shared_ptr<BufferedNetworkRequest> request) override {
        // Noted before the throw, so that an attempt leaves a trace although the request fails.
        urls << request->url.toString();
        throw NetworkException(0, QStringLiteral("offline"));
        // Never reached, but a co_return makes this function a coroutine. The exception is then
        // held in the task and raised when it is awaited, as with a real network failure.
        co_return NetworkStreamedResponse{};
    }
    QStringList urls;
};

TEST(ClientRegionServiceSafetyTest, anEndpointThatIsNotHttpsIsNeverAsked) {
    for (const QString& url :
         {QStringLiteral("http://127.0.0.1:9/__geo/ip"), QStringLiteral("ftp://geo.example/ip"),
          QStringLiteral("/__geo/ip"), QString()}) {
        auto* network = new RecordingNetwork;
        ClientRegionService service(network, url);
        EXPECT_FALSE(run(service.lookupOnce()).value->hasLabel()) << url.toStdString();
        // An empty location alone would prove little, since a failed request gives the same. The
        // empty record shows that no request was made.
        EXPECT_TRUE(network->urls.isEmpty()) << url.toStdString();
    }
}

TEST(ClientRegionServiceSafetyTest, aDisposedServiceAsksNothing) {
    auto* network = new RecordingNetwork;
    // The address is https, so the scheme cannot be the reason for the refusal and only dispose
    // can be. No success was kept beforehand, hence the empty location.
    ClientRegionService service(network, QStringLiteral("https://geo.example/ip"));
    service.dispose();
    EXPECT_FALSE(run(service.lookupOnce()).value->hasLabel());
    EXPECT_TRUE(network->urls.isEmpty());
}

TEST(ClientRegionServiceTimeoutTest, anEndpointThatNeverAnswersGivesTheEmptyLocation) {
    // GIVEN an endpoint that accepts the connection and then says nothing
    QTcpServer silent;
    // No port is given, so the system picks a free one, and serverPort is valid only after this
    // call. The system completes the TCP connection by itself, but nothing answers the TLS
    // handshake.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ClientRegionService service(new WireNetworkClient(nullptr),
                                QStringLiteral("https://127.0.0.1:%1/ip").arg(silent.serverPort()));

    // WHEN looked up THEN the time-out ends it with the empty location, well inside the bound
    const auto location = test::awaitOutcome(service.lookupOnce(), std::chrono::seconds(10));
    ASSERT_FALSE(location.error);
    EXPECT_FALSE(location.value->hasLabel());
}

}  // namespace
}  // namespace corvanta
