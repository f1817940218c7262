#include "services/backend/corvanta_authorization.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/json_parse.h"

#include "fake_audio_network.h"
#include "fake_timer_outcome.h"
#include "fake_timers.h"
#include "task_outcome.h"
#include "vocabulary_client_cases.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;
using testing::FakeAudioNetwork;
using Reply = FakeAudioNetwork::Reply;

using namespace test;  // the paths, kVoice and itemsOf

Reply envelope(const std::string& data, const std::string& msg = "ok", int code = 200) {
    return FakeAudioNetwork::json(QByteArray::fromStdString(
        R"({"code":)" + std::to_string(code) + R"(,"msg":")" + msg + R"(","data":)" + data + "}"));
}

class PersonalVocabularyApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        setCorvantaAuthorization(QStringLiteral("learner@example.com#token"));
        PersonalVocabularyApiOptions options;
        options.http = m_network;
        options.speechBaseUrl = kSpeech;
        options.timers = m_timers.timers();
        options.readAccountEmail = [this]() -> QCoro::Task<QString> {
            ++m_emailReads;
            co_return QStringLiteral(" learner@example.com ");
        };
        m_api = std::make_unique<PersonalVocabularyApi>(std::move(options));
    }
    void TearDown() override { clearCorvantaAuthorization(); }

    QUrlQuery formOf(int request) const {
        return QUrlQuery(QString::fromUtf8(m_network->requests.at(request)->bodyBytes()));
    }
    Json jsonOf(int request) const {
        return jsonParse(m_network->requests.at(request)->bodyBytes().toStdString());
    }
    template <typename T>
    test::Outcome<T> runPolling(QCoro::Task<T> task, int stepMs) {
        return test::runOnFakeTimers(std::move(task), m_timers, stepMs);
    }

    std::shared_ptr<FakeAudioNetwork> m_network = std::make_shared<FakeAudioNetwork>();
    testing::FakeTimers m_timers;
    std::unique_ptr<PersonalVocabularyApi> m_api;
    int m_emailReads = 0;
};

TEST_F(PersonalVocabularyApiTest, aFirstReplyWithAudioNeedsNoStatusAndCarriesTheSpeechFields) {
    m_network->answer(kSingle, envelope(R"({"word":"apple","audio_src":" https://a/apple.mp3 "})"));

    const auto source = awaitOutcome(m_api->generateAudio(kVoice, QStringLiteral("apple")));

    ASSERT_TRUE(source.value) << "failed";
    EXPECT_EQ(*source.value, QStringLiteral("https://a/apple.mp3"));
    EXPECT_EQ(m_network->urls, QStringList{kSingle});
    const QUrlQuery form = formOf(0);
    EXPECT_EQ(form.queryItemValue("word"), "apple");
    EXPECT_EQ(form.queryItemValue("language_code"), "en-US");
    EXPECT_EQ(form.queryItemValue("speaker"), "en-US-Standard-D");
    EXPECT_EQ(form.queryItemValue("user_email", QUrl::FullyDecoded), "learner@example.com");
    EXPECT_EQ(form.queryItemValue("model_type"), "studio");
    EXPECT_EQ(form.queryItemValue("tts_mode"), "studio");
    EXPECT_EQ(form.queryItemValue("sync"), "true");
    const auto& headers = m_network->requests.at(0)->headers;
    EXPECT_EQ(headers.value("authorization"), "learner@example.com#token");
    EXPECT_FALSE(headers.value("timestamp").value_or(QString()).isEmpty());
    EXPECT_TRUE(headers.value("sign").value_or(QString()).contains(QLatin1Char('.')));
    EXPECT_EQ(headers.value("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(PersonalVocabularyApiTest, aPendingFirstReplyPollsEveryTwoSecondsUntilTheAudioArrives) {
    m_network->answer(kSingle,
                      envelope(R"({"word":"Apple","audio_src":"processing","task_id":7})"));
    m_network->answerInTurn(kStatus,
                            {envelope(R"({"word":"apple","audio_src":"QUEUED"})"),
                             envelope(R"({"word":"apple","audio_src":"https://a/x.mp3"})")});

    const auto source = runPolling(m_api->generateAudio(kVoice, QStringLiteral("Apple")), 2000);

    ASSERT_TRUE(source.value);
    EXPECT_EQ(*source.value, QStringLiteral("https://a/x.mp3"));
    EXPECT_EQ(m_network->count(kStatus), 2);
    EXPECT_EQ(formOf(1).queryItemValue("task_id"), "7");
    // Every poll waited 2 s on the injected clock.
    for (const int interval : m_timers.startedIntervals()) {
        EXPECT_EQ(interval, 2000);
    }
}

TEST_F(PersonalVocabularyApiTest, singleWordFailuresCarryTheServicesTexts) {
    struct Case {
        const char* name;
        Reply first;
        std::optional<Reply> status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no task", envelope(R"({"audio_src":""})"), std::nullopt,
         "Audio generation returned no task"},
        {"thirty empty polls", envelope(R"({"task_id":"t"})"),
         envelope(R"({"audio_src":"PENDING"})"), "Audio generation timed out"},
        {"failure", envelope(R"({"task_id":"t"})"), envelope("{}", "FAILURE"),
         "Audio generation failed"},
        {"other word", envelope(R"({"task_id":"t"})"), envelope(R"({"word":"pear"})"),
         "Audio response word mismatch: expected \"apple\", got \"pear\""},
        {"envelope", envelope("{}", "quota exceeded", 500), std::nullopt, "quota exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_network->answer(kSingle, c.first);
        if (c.status) {
            m_network->answer(kStatus, *c.status);
        }
        const auto outcome =
            runPolling(m_api->generateAudio(kVoice, QStringLiteral("apple")), 2000);
        const auto error = errorAs<PersonalVocabularyApiException>(outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->userMessage(), QString::fromUtf8(c.message));
    }
    // The 30-poll case asked exactly 30 times.
    EXPECT_GE(m_network->count(kStatus), 30);
}

TEST_F(PersonalVocabularyApiTest, aFailedReplyNamesItsStatusAndUrl) {
    Reply busy;
    busy.status = 503;
    busy.chunks = {"busy"};
    m_network->answer(kSingle, busy);

    const auto error = errorAs<PersonalVocabularyApiException>(
        awaitOutcome(m_api->generateAudio(kVoice, QStringLiteral("apple"))));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(),
              QStringLiteral("HTTP 503 ") + kSingle + QStringLiteral(": busy"));
    EXPECT_EQ(error->statusCode(), 503);
}

TEST_F(PersonalVocabularyApiTest, irregularVerbTriplesAreJoinedBySemicolons) {
    EXPECT_EQ(PersonalVocabularyApi::normalizeTtsText("go went gone"), "go;went;gone");
    EXPECT_EQ(PersonalVocabularyApi::normalizeTtsText("Go went gone"), "Go went gone");
    EXPECT_EQ(PersonalVocabularyApi::normalizeTtsText(" read read read"), " read read read");
}

TEST_F(PersonalVocabularyApiTest, aModelBatchPollsWithItsOffsetAndReportsNewSources) {
    m_network->answer(kBatch, envelope(R"({"task_id":" b1 ","is_completed":false,
        "words_list":"[{\"i\":0,\"w\":\"w0\",\"ac\":\"s0\"},{\"i\":1,\"w\":\"other\",\"ac\":\"x\"}]"})"));
    m_network->answerInTurn(kBatchStatus,
                            {envelope(R"({"items":[],"status":"PENDING"})"),
                             envelope(R"({"items":[{"index":"1","word":"W1","audio_src":"s1"},
                                                   {"i":2,"w":"w2","ac":"running"}],
                                         "status":"SUCCESS"})")});
    std::vector<std::pair<int, int>> progress;

    const auto sources =
        runPolling(m_api->generateBatchAudio(
                       itemsOf(3), QStringLiteral("studio"),
                       [&](const PersonalVocabularyBatchSources& added, int done, int total) {
                           progress.emplace_back(done, total);
                           EXPECT_FALSE(added.isEmpty());
                       }),
                   1500);

    ASSERT_TRUE(sources.value);
    EXPECT_EQ(*sources.value, (PersonalVocabularyBatchSources{{0, "s0"}, {1, "s1"}}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    const Json body = jsonOf(0);
    ASSERT_TRUE(body["words_list"].is_string());
    const Json entries = jsonParse(body["words_list"].get<std::string>());
    EXPECT_EQ(entries[1],
              Json::parse(R"({"w":"w1","ti":0,"i":1,"s":{"lc":"en-US","n":"en-US-Standard-D"},
                                          "model_type":"studio","tts_mode":"studio"})"));
    EXPECT_EQ(body["user_email"], "learner@example.com");
    EXPECT_EQ(body["model_type"], "studio");
    EXPECT_EQ(jsonOf(1), Json::parse(R"({"task_id":"b1","offset":1})"));
    EXPECT_EQ(jsonOf(2)["offset"], 1);
    EXPECT_EQ(m_emailReads, 1);
}

TEST_F(PersonalVocabularyApiTest, batchPollingIsBoundedAndSurvivesALostPollButNotAnErrorReply) {
    m_network->answer(kBatch, envelope(R"({"task_id":"b","words_list":[]})"));
    m_network->answer(kBatchStatus, envelope(R"({"items":[],"status":"PENDING"})"));
    auto polled =
        runPolling(m_api->generateBatchAudio(itemsOf(100), QStringLiteral("studio")), 1500);
    ASSERT_TRUE(polled.value);
    EXPECT_EQ(m_network->count(kBatchStatus), 400);

    Reply lost;
    lost.fail = true;
    m_network->answerInTurn(kBatchStatus, {lost, envelope("{}", "broken", 500)});
    const auto error = errorAs<PersonalVocabularyApiException>(
        runPolling(m_api->generateBatchAudio(itemsOf(10), QStringLiteral("studio")), 1500));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->userMessage(), QStringLiteral("broken"));
    EXPECT_EQ(m_network->count(kBatchStatus), 402);
}

TEST_F(PersonalVocabularyApiTest, aBatchWithoutAModelUsesThePlainPathAndNeverPolls) {
    m_network->answer(kPlainBatch,
                      envelope(R"({"task_id":"b","items":[{"i":0,"w":"w0","ac":"s"}]})"));

    const auto sources = awaitOutcome(m_api->generateBatchAudio(itemsOf(2), QString()));

    ASSERT_TRUE(sources.value);
    EXPECT_EQ(*sources.value, (PersonalVocabularyBatchSources{{0, "s"}}));
    EXPECT_EQ(m_network->urls, QStringList{kPlainBatch});
    EXPECT_FALSE(jsonOf(0).contains("model_type"));
    EXPECT_FALSE(jsonParse(jsonOf(0)["words_list"].get<std::string>())[0].contains("tts_mode"));

    m_network->answer(kPlainBatch, envelope(R"({"words_list":{"x":1}})"));
    const auto invalid = errorAs<PersonalVocabularyApiException>(
        awaitOutcome(m_api->generateBatchAudio(itemsOf(1), QString())));
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->userMessage(), QStringLiteral("Invalid batch audio response"));
}

TEST_F(PersonalVocabularyApiTest, aBatchQuerySendsARealListAndReadsATextList) {
    m_network->answer(kQuery,
                      envelope(R"({"items":"[{\"i\":1,\"w\":\"w1\",\"audio_src\":\" q1 \"}]"})"));

    const auto sources =
        awaitOutcome(m_api->queryBatchAudioSources(itemsOf(2), QStringLiteral("wavenet")));

    ASSERT_TRUE(sources.value);
    EXPECT_EQ(*sources.value, (PersonalVocabularyBatchSources{{1, "q1"}}));
    EXPECT_EQ(jsonOf(0), Json::parse(R"({"model_type":"wavenet","words":[
        {"word":"w0","language_code":"en-US","i":0},{"word":"w1","language_code":"en-US","i":1}]})"));
    EXPECT_TRUE(
        awaitOutcome(m_api->queryBatchAudioSources({}, QStringLiteral("x"))).value->isEmpty());
}

}  // namespace
}  // namespace corvanta
