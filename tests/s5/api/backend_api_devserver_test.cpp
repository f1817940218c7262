#include "devserver_fixture.h"

#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/wire_network_client.h"

#include <QCoroTask>
#include <QFile>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include <exception>
#include <optional>

namespace corvanta {
namespace {

const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

// QCoro::waitFor hangs on a throwing task, so the task is wrapped in one that catches.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> catching(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

template <typename T>
Outcome<T> run(QCoro::Task<T> task) {
    return QCoro::waitFor(catching(std::move(task)));
}

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const BackendApiException& exception) {
        return exception.rawMessage();
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    }
}

class BackendApiDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        auto* network =
            new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr);
        m_api = std::make_unique<BackendApi>(
            new BackendHttpClient(network, BackendCrypto(), m_server.baseUrl()));
        clearCorvantaAuthorization();
    }
    void TearDown() override {
        m_api->dispose();
        clearCorvantaAuthorization();
    }

    LoginUser givenSignedInDemoUser() {
        const auto code = run(m_api->requestVerifyCode(kDemoEmail, QStringLiteral(" en ")));
        EXPECT_FALSE(code.error) << errorText(code.error).toStdString();
        const QString sent = m_server.lastLoginCode(kDemoEmail);
        auto login = run(m_api->emailLogin(kDemoEmail, sent.isEmpty() ? "246810" : sent));
        EXPECT_FALSE(login.error) << errorText(login.error).toStdString();
        const LoginUser user = login.value.value_or(LoginUser{});
        writeCorvantaAuthorization(user.cookie);
        return user;
    }

    testing::DevServer m_server;
    std::unique_ptr<BackendApi> m_api;
};

TEST_F(BackendApiDevServerTest, emailLoginThenMemberInfoMergesTheAccount) {
    // GIVEN a learner signed in with the e-mail code
    const LoginUser user = givenSignedInDemoUser();
    ASSERT_EQ(user.email, kDemoEmail);
    ASSERT_FALSE(user.cookie.isEmpty());

    // WHEN the member info is fetched with the user's cookie
    const auto info = run(m_api->getAllMemberInfo(user));

    // THEN the account is the same one, refreshed from the server
    ASSERT_FALSE(info.error) << errorText(info.error).toStdString();
    EXPECT_EQ(info.value->email, kDemoEmail);
    EXPECT_EQ(info.value->memberId, QStringLiteral("10001"));
}

TEST_F(BackendApiDevServerTest, wrongCodeFailsWithServerCode) {
    // GIVEN no valid code WHEN logging in THEN the success check raises with the reply's code
    const auto login = run(m_api->emailLogin(kDemoEmail, QStringLiteral("000000")));
    ASSERT_TRUE(login.error);
    try {
        std::rethrow_exception(login.error);
    } catch (const BackendApiException& exception) {
        EXPECT_TRUE(exception.code().has_value());
        EXPECT_NE(exception.code().value_or(200), 200);
    }
}

TEST_F(BackendApiDevServerTest, practiceDataRoundTripsThroughUploadHistoryAndDownload) {
    // GIVEN a signed-in learner who uploads a whole practice map
    const LoginUser user = givenSignedInDemoUser();
    Json data = Json::parse(R"({"word_stats": {"apple": 3}, "名字": "值"})");
    const auto uploaded = run(m_api->uploadPracticeData(data, user.email, {}, "1700000000000"));
    ASSERT_FALSE(uploaded.error) << errorText(uploaded.error).toStdString();

    // WHEN the history is listed and its first file downloaded with progress
    const auto history = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(history.error) << errorText(history.error).toStdString();
    ASSERT_FALSE(history.value->empty());
    std::vector<BackendTransferProgress> reports;
    const auto downloaded = run(m_api->downloadPracticeDataFile(
        user.email, history.value->front(),
        [&reports](const BackendTransferProgress& report) { reports.push_back(report); }));

    // THEN the map comes back with the marker of the file it came from
    ASSERT_FALSE(downloaded.error) << errorText(downloaded.error).toStdString();
    EXPECT_EQ((*downloaded.value)["word_stats"], data["word_stats"]);
    EXPECT_EQ((*downloaded.value)["名字"], data["名字"]);
    EXPECT_TRUE(downloaded.value->contains("__corvanta_downloaded_file"));
    EXPECT_FALSE(reports.empty());
}

TEST_F(BackendApiDevServerTest, wechatLoginQrWaitsThenSucceedsAfterConfirmation) {
    // GIVEN a login QR code
    const auto qr = run(m_api->getWechatQrCode());
    ASSERT_FALSE(qr.error) << errorText(qr.error).toStdString();
    ASSERT_TRUE(qr.value->isValid());

    // WHEN polled before and after the scan is confirmed
    const auto before = run(m_api->pollWechatLoginStatus(qr.value->uuid));
    ASSERT_TRUE(m_server.confirmWeChat(qr.value->uuid, kDemoEmail));
    const auto after = run(m_api->pollWechatLoginStatus(qr.value->uuid));

    // THEN the first poll waits and the second signs the account in
    ASSERT_FALSE(before.error || after.error);
    EXPECT_EQ(before.value->state, WechatAuthPollState::waiting);
    EXPECT_EQ(after.value->state, WechatAuthPollState::succeeded);
    ASSERT_TRUE(after.value->user.has_value());
    EXPECT_EQ(after.value->user->email, kDemoEmail);
}

TEST_F(BackendApiDevServerTest, bannersAndBooksComeBackNormalised) {
    givenSignedInDemoUser();
    // WHEN banners and online books are fetched
    const auto banners = run(m_api->getCarouselBanners());
    const auto books = run(m_api->getOnlineCorpusBooks(QStringLiteral("english")));

    // THEN both parse into records the screens can use
    ASSERT_FALSE(banners.error) << errorText(banners.error).toStdString();
    ASSERT_FALSE(banners.value->empty());
    for (const auto& record : *banners.value) {
        EXPECT_FALSE(record.banners().empty());
    }
    ASSERT_FALSE(books.error) << errorText(books.error).toStdString();
    ASSERT_TRUE(books.value->is_array());
    EXPECT_FALSE(books.value->empty());
}

TEST_F(BackendApiDevServerTest, deletionPreconditionsFailBeforeAnyRequest) {
    // GIVEN a user who is no guest, and codes of the wrong shape
    LoginUser user;
    user.email = kDemoEmail;
    const auto guest = run(m_api->deleteGuestAccount(user));
    const auto fiveDigits = run(m_api->deleteAccount(user, QStringLiteral("12345")));
    const auto letter = run(m_api->deleteAccount(user, QStringLiteral("12a456")));

    // THEN every call fails with its interface text and no code
    EXPECT_EQ(errorText(guest.error), QStringLiteral("common.cancellation.account.loginMailbox"));
    EXPECT_EQ(errorText(fiveDigits.error), QStringLiteral("common.auth.emailCode"));
    EXPECT_EQ(errorText(letter.error), QStringLiteral("common.auth.emailCode"));
}

TEST_F(BackendApiDevServerTest, corpusCallsWithBlankInputsSendNothing) {
    // GIVEN a stopped server, so any request would fail
    m_server.stop();
    // WHEN the corpus calls get blank inputs THEN they answer empty without a request
    EXPECT_EQ(*run(m_api->getCorpusSectionById(QStringLiteral("  "), std::nullopt, Json())).value,
              Json::object());
    EXPECT_EQ(*run(m_api->getOnlineCorpusBookIndex(QStringLiteral(" "))).value, Json::array());
    EXPECT_TRUE(run(m_api->splitCjkWords({QStringLiteral("  ")})).value->isEmpty());
    EXPECT_EQ(*run(m_api->updateWordAudioSources(Json::array())).value, Json::object());
    const auto crash = run([this]() -> QCoro::Task<bool> {
        co_await m_api->uploadCrashReports(QStringLiteral("linux"), Json::array(), kDemoEmail);
        co_return true;
    }());
    EXPECT_FALSE(crash.error);
}

}  // namespace
}  // namespace corvanta
