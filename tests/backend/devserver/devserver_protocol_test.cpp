#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "case_names.h"
#include "devserver_fixture.h"
#include "qr_pattern.h"
#include "raw_backend_client.h"

using corvanta::testing::aesEncryptBase64;
using corvanta::testing::DevServer;
using corvanta::testing::gunzipBytes;
using corvanta::testing::gzipBytes;
using corvanta::testing::RawBackendClient;
using corvanta::testing::RawFile;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kDemoEmail = "demo@corvanta.test";

// Made with: printf '{"user_email":"vector@corvanta.test"}' |
//   openssl enc -aes-192-ecb -K <hex of the shared key> -base64 -A
constexpr const char* kOpensslFieldsVector =
    "mPRALjnUKuqH5qWASSe1Y1X6gBALAs8EMwJRARqihl60pzKQFuVVFd83rxY9J23e";
// Made with: printf '{"deck":{"apple":1},"list":[1,2]}' | gzip -n -9 | base64 -w0
constexpr const char* kGzipPracticeVector =
    "H4sIAAAAAAACA6tWSklNzlayqlZKLCjISVWyMqzVUcrJLC5Rsoo21DGKrQUANUJEMyEAAAA=";

QString qs(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

Json decodeCvGzip(const Json& text) {
    const QString payload = qs(text);
    if (!payload.startsWith(QLatin1String("CV-GZIP:"))) {
        return nullptr;
    }
    const QByteArray plain = gunzipBytes(QByteArray::fromBase64(payload.mid(8).toLatin1()));
    return Json::parse(plain.constBegin(), plain.constEnd(), nullptr, false);
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = std::make_unique<DevServer>();
        ASSERT_TRUE(m_server->isRunning()) << m_server->startError().toStdString();
    }

    // Logs in by e-mail code through raw requests and returns the cookie "email#token".
    QByteArray givenLoggedIn(RawBackendClient& client, const QString& email) {
        client.postForm("/member/get-verifycode", Json{{"user_email", email.toStdString()}});
        const QString code = m_server->lastLoginCode(email);
        auto login = client.postForm(
            "/member/email-login",
            Json{{"user_email", email.toStdString()}, {"user_verify_code", code.toStdString()}});
        EXPECT_EQ(login.body.value("code", 0), 200);
        return QByteArray::fromStdString(login.body["data"].value("cookie", ""));
    }

    std::unique_ptr<DevServer> m_server;
};

struct SignCase {
    const char* timeStamp;
    const char* sign;
};

class DevServerSignTest : public DevServerTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(DevServerSignTest, AcceptsTheThirdPartySignAndRefusesAnyOther) {
    // GIVEN a time stamp and its Sign computed by an independent implementation
    RawBackendClient client(*m_server);
    client.setSign(GetParam().timeStamp, GetParam().sign);

    // WHEN a banner request carries it, and then the same with the last digit changed
    auto accepted = client.postForm("/carousel/get-banners", Json::object());
    QByteArray wrong = GetParam().sign;
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    client.setSign(GetParam().timeStamp, wrong);
    auto refused = client.postForm("/carousel/get-banners", Json::object());

    // THEN the first is served and the second is refused as an invalid sign
    EXPECT_EQ(accepted.httpStatus, 200);
    EXPECT_EQ(accepted.body.value("code", 0), 200);
    EXPECT_EQ(refused.httpStatus, 401);
    EXPECT_EQ(refused.body.value("code", 0), 401);
    EXPECT_EQ(refused.body.value("msg", ""), "invalid sign");
}

INSTANTIATE_TEST_SUITE_P(Vectors, DevServerSignTest,
                         ::testing::Values(SignCase{"1767225600000", "615717.2913294826"},
                                           SignCase{"0", "990340.2913149003"},
                                           SignCase{"1700000000123", "638758.2913305577"},
                                           SignCase{"9999999999999", "941004.2913101571"}));

TEST_F(DevServerTest, DecryptsFieldsMadeByOpensslAndRefusesDamagedOnes) {
    // GIVEN the test's encryptor agrees with the openssl command line
    ASSERT_EQ(aesEncryptBase64(R"({"user_email":"vector@corvanta.test"})"),
              QByteArray(kOpensslFieldsVector));
    RawBackendClient client(*m_server);

    // WHEN the openssl cipher text asks for a login code, and a damaged copy is sent too
    auto reply = client.postFormData("/member/get-verifycode", kOpensslFieldsVector);
    QByteArray damaged(kOpensslFieldsVector);
    damaged[damaged.size() - 5] = damaged[damaged.size() - 5] == 'A' ? 'B' : 'A';
    auto broken = client.postFormData("/member/get-verifycode", damaged);

    // THEN the server read the e-mail from the cipher text and issued it a six-digit code
    EXPECT_EQ(reply.body.value("code", 0), 200);
    EXPECT_FALSE(reply.body["data"].value("is_test_account", true));
    EXPECT_EQ(m_server->lastLoginCode("vector@corvanta.test").size(), 6);
    EXPECT_EQ(broken.body.value("code", 0), 400);
}

TEST_F(DevServerTest, LogsInByEmailCodeOnceAndThenKnowsTheToken) {
    // GIVEN a code issued for a new address
    RawBackendClient client(*m_server);
    const Json ask{{"user_email", "Learner@Corvanta.test"}};
    ASSERT_EQ(client.postForm("/member/get-verifycode", ask).body.value("code", 0), 200);
    const QString code = m_server->lastLoginCode("learner@corvanta.test");
    ASSERT_EQ(code.size(), 6);
    const QString wrongCode = code == QLatin1String("000000") ? "111111" : "000000";

    // WHEN a wrong code, the right code, and the right code again are tried
    auto wrong =
        client.postForm("/member/email-login", Json{{"user_email", "learner@corvanta.test"},
                                                    {"user_verify_code", wrongCode.toStdString()}});
    auto login = client.postForm(
        "/member/email-login",
        Json{{"user_email", "learner@corvanta.test"}, {"user_verify_code", code.toStdString()}});
    auto replay = client.postForm(
        "/member/email-login",
        Json{{"user_email", "learner@corvanta.test"}, {"user_verify_code", code.toStdString()}});

    // THEN only the right code logs in, once, with a cookie "email#token"
    EXPECT_NE(wrong.body.value("code", 0), 200);
    ASSERT_EQ(login.body.value("code", 0), 200);
    EXPECT_NE(replay.body.value("code", 0), 200);
    const QString cookie = qs(login.body["data"]["cookie"]);
    ASSERT_TRUE(cookie.startsWith(QLatin1String("learner@corvanta.test#")));
    EXPECT_FALSE(qs(login.body["data"]["member_id"]).isEmpty());

    // AND the token opens the member info and the token login, while a forged one does not
    const QString token = cookie.section(QLatin1Char('#'), 1);
    client.setAuthorization(cookie.toUtf8());
    auto info =
        client.postForm("/member/get-all-info", Json{{"user_email", "learner@corvanta.test"}});
    EXPECT_EQ(info.body.value("code", 0), 200);
    EXPECT_EQ(info.body["data"].value("email", ""), "learner@corvanta.test");
    auto tokenLogin =
        client.postForm("/member/check-login-token", Json{{"user_email", "learner@corvanta.test"},
                                                          {"user_token", token.toStdString()},
                                                          {"login_type", "email_login"}});
    EXPECT_EQ(tokenLogin.body.value("code", 0), 200);
    client.setAuthorization("learner@corvanta.test#forged");
    auto forged =
        client.postForm("/member/get-all-info", Json{{"user_email", "learner@corvanta.test"}});
    EXPECT_EQ(forged.body.value("code", 0), 401);
}

TEST_F(DevServerTest, DemoAccountIsATestAccountWithItsFixedCode) {
    // GIVEN the seeded demo account
    RawBackendClient client(*m_server);

    // WHEN a code is requested and the fixed code is used
    auto ask = client.postForm("/member/get-verifycode", Json{{"user_email", kDemoEmail}});
    auto login = client.postForm("/member/email-login",
                                 Json{{"user_email", kDemoEmail}, {"user_verify_code", "246810"}});

    // THEN it is marked as a test account and the fixed code logs in
    EXPECT_TRUE(ask.body["data"].value("is_test_account", false));
    EXPECT_EQ(m_server->lastLoginCode(kDemoEmail), QStringLiteral("246810"));
    EXPECT_EQ(login.body.value("code", 0), 200);
}

TEST_F(DevServerTest, AppliesAJsonPatchToTheStoredCopyAndKeepsItOnFailure) {
    // GIVEN a whole upload made with the gzip command line
    RawBackendClient client(*m_server);
    client.setAuthorization(givenLoggedIn(client, kDemoEmail));
    auto upload = client.postJson("/member/new-upload-practiced-data",
                                  Json{{"user_email", kDemoEmail},
                                       {"user_data", std::string("CV-GZIP:") + kGzipPracticeVector},
                                       {"timestamp", "1767225600"}});
    ASSERT_EQ(upload.body.value("code", 0), 200);
    const std::string baseName = upload.body["data"].value("file_name", "");

    // WHEN a patch replaces, adds and removes, and then a patch that cannot apply is sent
    const Json patch = Json::array({{{"op", "replace"}, {"path", "/deck/apple"}, {"value", 2}},
                                    {{"op", "add"}, {"path", "/deck/pear"}, {"value", 5}},
                                    {{"op", "remove"}, {"path", "/list/0"}}});
    auto patched = client.postJson(
        "/member/upload-practiced-data-v3",
        Json{{"user_email", kDemoEmail},
             {"user_data",
              "CV-GZIP:" +
                  gzipBytes(QByteArray::fromStdString(patch.dump())).toBase64().toStdString()},
             {"timestamp", "1767225700"},
             {"cloud_file_name", baseName}});
    const Json badPatch = Json::array({{{"op", "remove"}, {"path", "/missing"}}});
    auto refused = client.postJson(
        "/member/upload-practiced-data-v3",
        Json{{"user_email", kDemoEmail},
             {"user_data",
              "CV-GZIP:" +
                  gzipBytes(QByteArray::fromStdString(badPatch.dump())).toBase64().toStdString()},
             {"timestamp", "1767225800"},
             {"cloud_file_name", baseName}});

    // THEN the newest history file is the patched copy, and the failed patch added nothing
    ASSERT_EQ(patched.body.value("code", 0), 200);
    EXPECT_NE(refused.body.value("code", 0), 200);
    auto history = client.postForm("/member/get-history-files", Json{{"user_email", kDemoEmail}});
    ASSERT_EQ(history.body["data"]["files_list"].size(), 2u);
    const std::string newest = history.body["data"]["latest_file"].value("name", "");
    EXPECT_EQ(newest, patched.body["data"].value("file_name", ""));
    auto download =
        client.postForm("/member/get-practiced-data-from-name", Json{{"user_email", kDemoEmail},
                                                                     {"file_name", newest},
                                                                     {"file_source", "cloud"},
                                                                     {"file_url", ""}});
    EXPECT_EQ(decodeCvGzip(download.body["data"]["corpus_data"]),
              Json::parse(R"({"deck":{"apple":2,"pear":5},"list":[2]})"));
}

TEST_F(DevServerTest, PracticeFilesAreScopedToTheLoggedInAccount) {
    // GIVEN the demo account's upload and a second, different account
    RawBackendClient owner(*m_server);
    owner.setAuthorization(givenLoggedIn(owner, kDemoEmail));
    auto upload = owner.postJson("/member/new-upload-practiced-data",
                                 Json{{"user_email", kDemoEmail},
                                      {"user_data", std::string("CV-GZIP:") + kGzipPracticeVector},
                                      {"timestamp", "1"}});
    RawBackendClient other(*m_server);
    other.setAuthorization(givenLoggedIn(other, "other@corvanta.test"));

    // WHEN the other account asks for the demo account's files
    auto listing = other.postForm("/member/get-history-files", Json{{"user_email", kDemoEmail}});
    auto download = other.postForm(
        "/member/get-practiced-data-from-name",
        Json{{"user_email", kDemoEmail}, {"file_name", upload.body["data"]["file_name"]}});

    // THEN both are refused as unauthorised
    EXPECT_EQ(listing.body.value("code", 0), 401);
    EXPECT_EQ(download.body.value("code", 0), 401);
}

TEST(DevServerRestartTest, StateSurvivesARestartOnTheSameFolder) {
    // GIVEN a login and an upload on a server with a kept state folder
    QTemporaryDir state;
    QByteArray cookie;
    {
        DevServer first(state.path());
        ASSERT_TRUE(first.isRunning()) << first.startError().toStdString();
        RawBackendClient client(first);
        client.postForm("/member/get-verifycode", Json{{"user_email", "keep@corvanta.test"}});
        auto login = client.postForm(
            "/member/email-login",
            Json{{"user_email", "keep@corvanta.test"},
                 {"user_verify_code", first.lastLoginCode("keep@corvanta.test").toStdString()}});
        cookie = QByteArray::fromStdString(login.body["data"].value("cookie", ""));
        client.setAuthorization(cookie);
        ASSERT_EQ(client
                      .postJson("/member/new-upload-practiced-data",
                                Json{{"user_email", "keep@corvanta.test"},
                                     {"user_data", std::string("CV-GZIP:") + kGzipPracticeVector},
                                     {"timestamp", "1"}})
                      .body.value("code", 0),
                  200);
    }

    // WHEN a new server starts on the same folder
    DevServer second(state.path());
    ASSERT_TRUE(second.isRunning()) << second.startError().toStdString();
    RawBackendClient client(second);
    client.setAuthorization(cookie);

    // THEN the token still logs in and the file is still listed
    auto info = client.postForm("/member/get-all-info", Json{{"user_email", "keep@corvanta.test"}});
    EXPECT_EQ(info.body.value("code", 0), 200);
    auto history =
        client.postForm("/member/get-history-files", Json{{"user_email", "keep@corvanta.test"}});
    EXPECT_EQ(history.body["data"]["files_list"].size(), 1u);
}

TEST_F(DevServerTest, WeChatLoginWaitsUntilConfirmedAndIsUsedOnce) {
    // GIVEN a login QR code
    RawBackendClient client(*m_server);
    auto qr = client.postForm("/member/get-wechat-qrcode", Json{{"user_email", ""}});
    ASSERT_EQ(qr.body.value("code", 0), 200);
    const std::string uuid = qr.body["data"].value("uuid", "");
    EXPECT_TRUE(qs(qr.body["data"]["url"]).startsWith(m_server->origin()));

    // WHEN it is polled, confirmed through the hook, and polled twice more
    auto waiting = client.postForm("/member/check-wechatlogin-status", Json{{"uuid", uuid}});
    ASSERT_TRUE(m_server->confirmWeChat(QString::fromStdString(uuid), "wx@corvanta.test"));
    auto done = client.postForm("/member/check-wechatlogin-status", Json{{"uuid", uuid}});
    auto again = client.postForm("/member/check-wechatlogin-status", Json{{"uuid", uuid}});

    // THEN it waits, then logs in the confirmed account, and the ticket is gone afterwards
    EXPECT_EQ(waiting.body.value("code", 0), 100);
    ASSERT_EQ(done.body.value("code", 0), 200);
    EXPECT_TRUE(qs(done.body["data"]["cookie"]).startsWith(QLatin1String("wx@corvanta.test#")));
    EXPECT_NE(again.body.value("code", 0), 200);
}

TEST_F(DevServerTest, WeChatCodeExpiresAfterSixtySeconds) {
    // GIVEN a login QR code
    RawBackendClient client(*m_server);
    auto qr = client.postForm("/member/get-wechat-qrcode", Json{{"user_email", ""}});
    const std::string uuid = qr.body["data"].value("uuid", "");

    // WHEN the server clock moves past its life
    ASSERT_TRUE(m_server->advanceClock(61));
    auto poll = client.postForm("/member/check-wechatlogin-status", Json{{"uuid", uuid}});

    // THEN the poll reports it expired and it can no longer be confirmed
    EXPECT_EQ(poll.body.value("code", 0), -1);
    EXPECT_FALSE(m_server->confirmWeChat(QString::fromStdString(uuid), "wx@corvanta.test"));
}

// GIVEN a login QR code WHEN its picture address is fetched THEN the picture is a QR code.
TEST_F(DevServerTest, WeChatCodePictureIsAQrCode) {
    RawBackendClient client(*m_server);
    auto qr = client.postForm("/member/get-wechat-qrcode", Json{{"user_email", ""}});
    ASSERT_EQ(qr.body.value("code", 0), 200);

    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(qs(qr.body["data"]["url"]))};
    request.setSslConfiguration(m_server->sslConfiguration());
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    ASSERT_TRUE(reply->isFinished() || finished.wait(10000));
    ASSERT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    const QImage picture = QImage::fromData(reply->readAll());

    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(corvanta::testing::showsQrCode(picture));
}

struct MessageLanguageCase {
    const char* acceptLanguage;
    const char* message;
    const char* name;
};

class DevServerMessageLanguageTest : public DevServerTest,
                                     public ::testing::WithParamInterface<MessageLanguageCase> {};

// GIVEN the request's Accept-Language WHEN a code is asked for, once for a valid address and once
// for an invalid one THEN both messages come in the most preferred language the stand-in has,
// Chinese when it has none of them.
TEST_P(DevServerMessageLanguageTest, RepliesInTheRequestedLanguage) {
    RawBackendClient client(*m_server);
    client.setAcceptLanguage(GetParam().acceptLanguage);

    auto sent = client.postForm("/member/get-verifycode", Json{{"user_email", "lang@corvanta.test"}});
    auto refused = client.postForm("/member/get-verifycode", Json{{"user_email", "not an address"}});

    EXPECT_EQ(sent.body.value("code", 0), 200);
    EXPECT_EQ(sent.body.value("msg", ""), GetParam().message);
    const bool english = std::string(GetParam().message) == "Verification code sent";
    EXPECT_EQ(refused.body.value("msg", ""),
              english ? "Please enter a valid e-mail address" : "请输入有效的邮箱地址");
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DevServerMessageLanguageTest,
    ::testing::Values(
        MessageLanguageCase{"zh", "验证码已发送", "chinese"},
        MessageLanguageCase{"zh-Hant", "验证码已发送", "traditionalChinese"},
        MessageLanguageCase{"en", "Verification code sent", "english"},
        MessageLanguageCase{"en-GB,zh;q=0.5", "Verification code sent", "britishFirst"},
        MessageLanguageCase{"zh;q=0.4, EN-us;q=0.9", "Verification code sent", "weightsDecide"},
        MessageLanguageCase{"fr-FR,de;q=0.8", "验证码已发送", "noneItHasFallsBackToChinese"},
        MessageLanguageCase{"ja, en;q=0", "验证码已发送", "weightZeroRefuses"},
        MessageLanguageCase{"fr, en;q=0.3", "Verification code sent", "firstItHas"},
        MessageLanguageCase{"*", "验证码已发送", "anyLanguage"}),
    corvanta::testing::NameOfCase());

TEST_F(DevServerTest, WordErrorReportKeepsAttachmentsInsideTheReportFolder) {
    // GIVEN a report whose attachment name tries to climb out of the state folder
    RawBackendClient client(*m_server);
    const std::vector<RawFile> files{{"attachments", "../../escape.png", "PNGDATA"}};

    // WHEN it is posted as multipart
    auto reply = client.postMultipart("/word/add-update-words-error",
                                      Json{{"word", "apple"}, {"note", "wrong phonetic"}}, files);

    // THEN it is stored under reports/, with the fields decrypted, and nothing escaped
    ASSERT_EQ(reply.body.value("code", 0), 200);
    const QDir reports(m_server->stateDir() + QStringLiteral("/reports/") +
                       qs(reply.body["data"]["report_id"]));
    QFile stored(reports.filePath(QStringLiteral("1_escape.png")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("PNGDATA"));
    QFile report(reports.filePath(QStringLiteral("report.json")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(Json::parse(report.readAll().toStdString())["fields"].value("word", ""), "apple");
    EXPECT_FALSE(QFile::exists(m_server->stateDir() + QStringLiteral("/../escape.png")));
}

TEST_F(DevServerTest, ServesTheDemoBooksDownToTheirWords) {
    // GIVEN the seeded demo books
    RawBackendClient client(*m_server);

    // WHEN the English books, the word book's index and its first section are asked for
    auto books =
        client.postForm("/corpus/v2/online-books", Json{{"type", ""}, {"language", "english"}});
    auto index = client.postForm("/corpus/v2/book-index",
                                 Json{{"corpus_name", "everyday-english-words"}, {"type", ""}});
    const std::string firstId = index.body["data"][0].value("corpus_id", "");
    auto section =
        client.postForm("/corpus/get-corpus-by-id", Json{{"corpus_id", firstId},
                                                         {"old_cloud_time", 0},
                                                         {"trans_language", "zh_cn"},
                                                         {"trans_languages", {"zh_cn"}}});

    // THEN both books are listed, the index holds 3 x 3 sections, and the words carry
    // translations and their pictures, a web address on this server's own origin
    EXPECT_GE(books.body["data"].size(), 2u);
    EXPECT_EQ(index.body["data"].size(), 9u);
    ASSERT_EQ(section.body.value("code", 0), 200);
    const Json& words = section.body["data"]["words_data"];
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words[0].value("word", ""), "apple");
    EXPECT_EQ(words[0].value("trans_str", ""), "n. 苹果");
    EXPECT_FALSE(words[0].value("phonetic", "").empty());
    EXPECT_EQ(words[0].value("image_src", ""), "/word-apple.png");
    EXPECT_EQ(words[1].value("image_src", ""), "word-pear.png;word-plum.png");
    EXPECT_EQ(words[2].value("images", Json::array()).size(), 3u);
    EXPECT_EQ(words[3].value("image_src", ""), "secure-image:demo-word-apple");
    EXPECT_EQ(qs(words[4]["image_src"]), m_server->origin() + QStringLiteral("/static/word-plum.png"));
    EXPECT_FALSE(words[5].contains("image_src"));
}

}  // namespace
