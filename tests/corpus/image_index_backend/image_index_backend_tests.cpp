#include <QSslCertificate>

#include <gtest/gtest.h>

#include "devserver_fixture.h"
#include "memory_preference_store.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"
#include "task_outcome.h"
#include "word_image_link_service.h"
#include "word_image_search_service.h"

namespace corvanta {
namespace {

// The real gateway against the stand-in: the request layer, the envelope and the reply codes.
class ImageIndexBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
        gateway = std::make_shared<WordImageSearchGateway>([this] {
            auto* network =
                new WireNetworkClient(QSslCertificate::fromPath(server.caFile()), nullptr);
            return std::make_unique<BackendApi>(
                new BackendHttpClient(network, BackendCrypto(), server.baseUrl()));
        });
    }

    testing::DevServer server;
    MemoryPreferenceStore preferences;
    std::shared_ptr<WordImageSearchGateway> gateway;
};

TEST_F(ImageIndexBackendTest, theDemoIndexNamesTheAppleImageAndAnswersUnchangedToItsVersion) {
    // GIVEN the stand-in's demo index WHEN it is fetched with no version
    const auto first = test::awaitOutcome(gateway->fetchIndex("english", ""));
    ASSERT_FALSE(first.error);
    const Json& data = *first.value;
    EXPECT_EQ(data["changed"], true);
    ASSERT_TRUE(data["version"].is_string());
    // WHEN it is fetched again with that version THEN nothing changed
    const auto second = test::awaitOutcome(
        gateway->fetchIndex("english", QString::fromStdString(data["version"].get<std::string>())));
    ASSERT_FALSE(second.error);
    EXPECT_EQ((*second.value)["changed"], false);

    // AND through the service the demo word "apple" gets the demo secure image
    WordImageSearchService service(std::make_shared<WordImageSearchIndexStore>(preferences),
                                   gateway);
    WordImageLinkService links(service);
    ASSERT_FALSE(test::awaitOutcome(links.prepareForDictation("en")).error);
    WordData apple;
    apple.word = QStringLiteral("apple");
    const auto words = test::awaitOutcome(links.attachToWordsFromCache({apple}, "english"));
    ASSERT_TRUE(words.value);
    EXPECT_EQ((*words.value)[0].imageSrc(), "secure-image:demo-word-apple");
    EXPECT_EQ((*words.value)[0].imagePath(), "demo-word-apple.png");
}

TEST_F(ImageIndexBackendTest, aRefusedRequestRaisesTheReplyMessage) {
    const auto refused = test::awaitOutcome(gateway->fetchIndex("", ""));
    ASSERT_TRUE(refused.error);
    try {
        std::rethrow_exception(refused.error);
    } catch (const FormatException& error) {
        EXPECT_EQ(error.userMessage(), QStringLiteral("language 不能为空"));
    } catch (...) {
        ADD_FAILURE() << "not a format error";
    }
}

}  // namespace
}  // namespace corvanta
