#include "services/network/wire_network_client.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/json_parse.h"

#include "devserver_fixture.h"
#include "service_call_headers.h"
#include "task_outcome.h"
#include "vocabulary_api_options.h"

#include <QSslCertificate>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;

const VocabularySpeaker kVoice(QStringLiteral("US"), QStringLiteral("en-US"),
                               QStringLiteral("en-US-Standard-D"));
const VocabularyLanguage kEnglish(QStringLiteral("english"), QStringLiteral("English"),
                                  QStringLiteral("en"), {kVoice});

// The client against the stand-in's speech, dictionary and translation services, which admit a
// call only with its time stamp, its proof and (but for "/translate") a signed-in authorization.
class StandInServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << server.startError().toStdString(); }

    std::unique_ptr<PersonalVocabularyApi> clientWith(QString authorization, QString email) {
        PersonalVocabularyApiOptions options =
            testing::standInVocabularyApiOptions(server, std::move(authorization));
        options.readAccountEmail = [email]() -> QCoro::Task<QString> { co_return email; };
        return std::make_unique<PersonalVocabularyApi>(std::move(options));
    }
    Json calls() { return jsonParse(server.serviceCalls().toStdString()); }

    testing::DevServer server;
};

TEST_F(StandInServicesTest, aSignedInLearnersCallsAreAnsweredAndLoggedWithTheirEmail) {
    // GIVEN the demo account signed in
    const QString authorization = server.loginAuthorization();
    ASSERT_FALSE(authorization.isEmpty());
    auto api = clientWith(authorization, QStringLiteral("demo@corvanta.test"));

    // WHEN a word is spoken, a batch made, a word looked up and a sentence translated
    const auto spoken =
        awaitOutcome(api->generateAudio(kVoice, QStringLiteral("apple")), std::chrono::seconds(30));
    const auto batch = awaitOutcome(
        api->generateBatchAudio({{0, QStringLiteral("pear"), kVoice}}, QStringLiteral("studio")),
        std::chrono::seconds(30));
    const auto entry = awaitOutcome(api->searchDictionary(kEnglish, QStringLiteral("apple")));
    const auto sentence = awaitOutcome(
        api->translateWord(kEnglish, QStringLiteral("Take care of your little sister.")));
    // A text the dictionary does not hold goes on to the translation service, which knows it
    // neither: its own refusal, so the one-number proof passed.
    const auto unknown = errorAs<PersonalVocabularyApiException>(
        awaitOutcome(api->translateWord(kEnglish, QStringLiteral("Nobody knows this line."))));

    // THEN each is answered
    ASSERT_TRUE(spoken.value) << "speech failed";
    EXPECT_TRUE(spoken.value->endsWith(QLatin1String("/apple.mp3")));
    ASSERT_TRUE(batch.value) << "batch failed";
    EXPECT_TRUE(batch.value->value(0).endsWith(QLatin1String("/pear.mp3")));
    ASSERT_TRUE(entry.value) << "look-up failed";
    EXPECT_EQ(entry.value->translations, QStringList{QStringLiteral("苹果")});
    ASSERT_TRUE(sentence.value) << "translation failed";
    EXPECT_EQ(*sentence.value, QStringLiteral("照顾好你妹妹。"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->userMessage(), QStringLiteral("no translation"));

    // AND the stand-in saw the e-mail on every speech call and the authorization on all of them
    const Json log = calls();
    ASSERT_TRUE(log.is_array());
    QStringList paths;
    for (const Json& call : log) {
        const std::string path = call["path"].get<std::string>();
        paths << QString::fromStdString(path);
        EXPECT_TRUE(call["authorization"].get<bool>()) << path;
        if (path == "/api/brimwell/speech/v2" || path == "/api/brimwell/speech/v2/batch") {
            EXPECT_EQ(call["user_email"], "demo@corvanta.test") << path;
        }
    }
    EXPECT_TRUE(paths.contains(QStringLiteral("/api/brimwell/speech/v2")));
    EXPECT_TRUE(paths.contains(QStringLiteral("/api/brimwell/speech/v2/batch")));
    EXPECT_TRUE(paths.contains(QStringLiteral("/api/paper/search-dict-words")));
    EXPECT_TRUE(paths.contains(QStringLiteral("/api/translate")));
}

TEST_F(StandInServicesTest, callsWithoutASignInOrAProofAreRefusedWithAnEnvelopeError) {
    struct Case {
        const char* name;
        QString authorization;
    };
    for (const Case& c : {Case{"nobody", QString()},
                          Case{"forged token", QStringLiteral("demo@corvanta.test#forged")}}) {
        SCOPED_TRACE(c.name);
        auto api = clientWith(c.authorization, QString());
        const auto speech = errorAs<PersonalVocabularyApiException>(
            awaitOutcome(api->generateAudio(kVoice, QStringLiteral("apple"))));
        ASSERT_TRUE(speech);
        EXPECT_EQ(speech->userMessage(), QStringLiteral("not signed in"));
        const auto lookUp = errorAs<PersonalVocabularyApiException>(
            awaitOutcome(api->searchDictionary(kEnglish, QStringLiteral("apple"))));
        ASSERT_TRUE(lookUp);
        EXPECT_EQ(lookUp->userMessage(), QStringLiteral("not signed in"));
    }

    // A proof that does not match its time stamp is refused before the authorization is read.
    WireNetworkClient raw(QSslCertificate::fromPath(server.caFile()), nullptr);
    HeaderMap headers = testing::serviceCallHeaders(
        server.loginAuthorization(), QStringLiteral("application/x-www-form-urlencoded"));
    headers.set(QStringLiteral("Sign"), QStringLiteral("1.2"));
    const auto reply = awaitOutcome(
        raw.post(QUrl(server.baseUrl() + "/translate"), FormFields{{"sents", "Hello"}}, headers));
    ASSERT_TRUE(reply.value);
    const Json body = jsonParse(reply.value->bodyText().toStdString());
    EXPECT_EQ(body["code"], 401);
    EXPECT_EQ(body["msg"], "invalid sign");
}

}  // namespace
}  // namespace corvanta
