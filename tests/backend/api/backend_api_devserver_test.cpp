#include "devserver_fixture.h"
#include "service_call_headers.h"

#include "services/backend/backend_api.h"
#include "services/backend/backend_api_exception.h"
#include "services/backend/backend_request_language.h"
#include "services/backend/corvanta_authorization.h"
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSslCertificate>

#include <gtest/gtest.h>

#include "task_outcome.h"

#include <exception>
#include <optional>

namespace corvanta {
namespace {

const QString kDemoEmail = QStringLiteral("demo@corvanta.test");

using corvanta::test::Outcome;

template <typename T>
Outcome<T> run(QCoro::Task<T> task) {
    return corvanta::test::awaitOutcome(std::move(task));
}

std::optional<int> errorCode(const std::exception_ptr& error) {
    if (!error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(error);
    } catch (const BackendApiException& exception) {
        return exception.code();
    } catch (...) {
        return std::nullopt;
    }
}

// A cookie is "<e-mail>#<token>".
QString tokenOf(const LoginUser& user) {
    return user.cookie.section(QLatin1Char('#'), -1);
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

    LoginUser givenSignedInDemoUser() { return givenSignedIn(kDemoEmail); }

    // Signs in with the code the server e-mailed, so accounts without a fixed code work too.
    LoginUser givenSignedIn(const QString& email) {
        const qsizetype seen = m_server.outputLines().size();
        const auto code = run(m_api->requestVerifyCode(email, QStringLiteral(" en ")));
        EXPECT_FALSE(code.error) << errorText(code.error).toStdString();
        const QString sent = m_server.lastLoginCode(email, seen);
        EXPECT_EQ(sent.size(), 6);
        auto login = run(m_api->emailLogin(email, sent));
        EXPECT_FALSE(login.error) << errorText(login.error).toStdString();
        const LoginUser user = login.value.value_or(LoginUser{});
        writeCorvantaAuthorization(user.cookie);
        return user;
    }

    // The stand-in keeps its accounts in a plain file it reads on every request.
    void givenStoredAccountFlag(const QString& email, const char* key, const Json& value) {
        QFile file(QDir(m_server.stateDir()).filePath(QStringLiteral("accounts.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json accounts = Json::parse(file.readAll().toStdString());
        file.close();
        ASSERT_TRUE(accounts["accounts"].contains(email.toStdString()));
        accounts["accounts"][email.toStdString()][key] = value;
        QSaveFile out(file.fileName());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(accounts.dump()));
        ASSERT_TRUE(out.commit());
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

// GIVEN the request language the locale controller sets WHEN a code is asked for and a wrong
// code is sent THEN the stand-in's messages come back in that language, Chinese by default.
TEST_F(BackendApiDevServerTest, replyMessagesFollowTheRequestLanguage) {
    struct Case {
        QString language;
        QString sent;
        QString refused;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("验证码已发送"), QStringLiteral("验证码错误或已过期")},
        {QStringLiteral("en"), QStringLiteral("Verification code sent"),
         QStringLiteral("The verification code is wrong or has expired")},
        {QStringLiteral("zh-Hant"), QStringLiteral("验证码已发送"),
         QStringLiteral("验证码错误或已过期")},
        {QStringLiteral("ja"), QStringLiteral("验证码已发送"), QStringLiteral("验证码错误或已过期")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        setBackendRequestLanguage(c.language);
        const auto code = run(m_api->requestVerifyCode(kDemoEmail, QString()));
        const auto login = run(m_api->emailLogin(kDemoEmail, QStringLiteral("000000")));
        setBackendRequestLanguage(QString());

        ASSERT_FALSE(code.error) << errorText(code.error).toStdString();
        EXPECT_EQ(code.value->message, c.sent);
        ASSERT_TRUE(login.error);
        EXPECT_EQ(errorText(login.error), c.refused);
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

// GIVEN a learner with a cloud practice file WHEN the history and the download are answered
// badly, one kind after another THEN neither gives anything of the file (an error, or the empty
// list or map that stands for nothing), and the next good replies list and give back the file; a
// stalled body ends at the caller's time-out, and the stand-in answers on.
TEST_F(BackendApiDevServerTest, badPracticeDataRepliesGiveNoDataAndTheNextGoodOnesDo) {
    const LoginUser user = givenSignedInDemoUser();
    const Json data = Json::parse(R"({"word_stats": {"apple": 3}})");
    ASSERT_FALSE(run(m_api->uploadPracticeData(data, user.email, {}, "1700000000000")).error);
    const auto history = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(history.error) << errorText(history.error).toStdString();
    ASSERT_FALSE(history.value->empty());
    const PracticeDataFile file = history.value->front();
    const QString historyPath = QStringLiteral("/member/get-history-files");
    const QString downloadPath = QStringLiteral("/member/get-practiced-data-from-name");

    for (const char* kind : {"wrong_types", "deep", "lone_surrogate", "nul", "truncated"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(m_server.serveBadReplies(historyPath, {QString::fromLatin1(kind)}));
        ASSERT_TRUE(m_server.serveBadReplies(downloadPath, {QString::fromLatin1(kind)}));
        const auto listed = run(m_api->getPracticeDataHistoryFiles(user.email));
        EXPECT_TRUE(listed.error || listed.value->empty());
        const auto downloaded = run(m_api->downloadPracticeDataFile(user.email, file));
        EXPECT_TRUE(downloaded.error || downloaded.value->empty()) << downloaded.value->dump();
    }

    BackendHttpClient client(
        new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr),
        BackendCrypto(), m_server.baseUrl());
    ASSERT_TRUE(m_server.serveBadReplies(downloadPath, {QStringLiteral("stalled")}));
    BackendPostOptions options;
    options.timeout = std::chrono::milliseconds(1500);
    const auto stalled = run(client.post(
        downloadPath,
        Json{{"user_email", user.email.toStdString()}, {"file_name", file.name.toStdString()}},
        options));
    EXPECT_TRUE(test::errorAs<NetworkTimeoutException>(stalled));
    EXPECT_TRUE(m_server.outputLines().contains(
        QStringLiteral("POST /api%1 body stalled").arg(downloadPath)));
    client.dispose();

    const auto listed = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(listed.error) << errorText(listed.error).toStdString();
    ASSERT_FALSE(listed.value->empty());
    const auto downloaded = run(m_api->downloadPracticeDataFile(user.email, file));
    ASSERT_FALSE(downloaded.error) << errorText(downloaded.error).toStdString();
    EXPECT_EQ((*downloaded.value)["word_stats"], data["word_stats"]);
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

TEST_F(BackendApiDevServerTest, tokenCheckAcceptsTheIssuedTokenAndRefusesForgedOnes) {
    // GIVEN a learner signed in by e-mail, holding the token of that login
    const LoginUser user = givenSignedInDemoUser();
    const QString token = tokenOf(user);
    ASSERT_FALSE(token.isEmpty());

    // WHEN the token is checked THEN the same account comes back with a working cookie
    const auto accepted = run(m_api->tokenLogin(kDemoEmail, QStringLiteral("email_login"), token));
    ASSERT_FALSE(accepted.error) << errorText(accepted.error).toStdString();
    EXPECT_EQ(accepted.value->email, kDemoEmail);
    EXPECT_EQ(accepted.value->memberId, QStringLiteral("10001"));
    EXPECT_EQ(accepted.value->cookie, user.cookie);

    // AND every forged pairing is refused as unauthorised
    QString flipped = token;
    flipped[0] = flipped[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    const struct {
        const char* name;
        QString email;
        QString token;
    } forged[] = {
        {"one character changed", kDemoEmail, flipped},
        {"another account's e-mail", QStringLiteral("other@corvanta.test"), token},
        {"no token", kDemoEmail, QString()},
    };
    for (const auto& forgery : forged) {
        const auto refused =
            run(m_api->tokenLogin(forgery.email, QStringLiteral("email_login"), forgery.token));
        ASSERT_TRUE(refused.error) << forgery.name;
        EXPECT_EQ(errorCode(refused.error), 401) << forgery.name;
    }
}

TEST_F(BackendApiDevServerTest, wechatLoginQrExpiresAfterSixtySeconds) {
    // GIVEN a login QR code that nobody scans
    const auto qr = run(m_api->getWechatQrCode());
    ASSERT_FALSE(qr.error) << errorText(qr.error).toStdString();
    ASSERT_TRUE(qr.value->isValid());

    // WHEN polled just inside its lifetime and again just past it
    ASSERT_TRUE(m_server.advanceClock(59));
    const auto inside = run(m_api->pollWechatLoginStatus(qr.value->uuid));
    ASSERT_TRUE(m_server.advanceClock(2));
    const auto past = run(m_api->pollWechatLoginStatus(qr.value->uuid));

    // THEN it still waits first, then reports the expiry and signs nobody in
    ASSERT_FALSE(inside.error || past.error);
    EXPECT_EQ(inside.value->state, WechatAuthPollState::waiting);
    EXPECT_EQ(past.value->state, WechatAuthPollState::failed);
    EXPECT_TRUE(past.value->message.contains(QStringLiteral("过期")))
        << past.value->message.toStdString();
    EXPECT_FALSE(past.value->user.has_value());
    // AND a late scan can no longer confirm it
    EXPECT_FALSE(m_server.confirmWeChat(qr.value->uuid, kDemoEmail));
}

TEST_F(BackendApiDevServerTest, accountDeletionNeedsTheMailedCodeAndEndsTheLogin) {
    // GIVEN a learner without a fixed code, signed in with a mailed code
    const QString email = QStringLiteral("leaving@corvanta.test");
    const LoginUser user = givenSignedIn(email);
    ASSERT_FALSE(user.cookie.isEmpty());

    // WHEN a deletion code is requested and a wrong code tried first
    const qsizetype seen = m_server.outputLines().size();
    const auto requested = run(m_api->requestAccountDeletionCode(user, QStringLiteral("en")));
    ASSERT_FALSE(requested.error) << errorText(requested.error).toStdString();
    const QString code = m_server.lastLoginCode(email, seen);
    ASSERT_EQ(code.size(), 6);
    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    const auto refused = run(m_api->deleteAccount(user, wrong));

    // THEN the wrong code is refused and the account stays usable
    EXPECT_EQ(errorCode(refused.error), 403);
    ASSERT_FALSE(run(m_api->getAllMemberInfo(user)).error);

    // WHEN the mailed code is used
    const auto deleted = run(m_api->deleteAccount(user, code));

    // THEN the server reports the account gone and its token no longer logs in
    ASSERT_FALSE(deleted.error) << errorText(deleted.error).toStdString();
    EXPECT_EQ(deleted.value->deletedEmail, email);
    EXPECT_EQ(deleted.value->databaseChanges.value(QStringLiteral("accounts")), 1);
    EXPECT_EQ(deleted.value->databaseChanges.value(QStringLiteral("login_tokens")), 1);
    const auto again = run(m_api->tokenLogin(email, QStringLiteral("email_login"), tokenOf(user)));
    EXPECT_EQ(errorCode(again.error), 401);
    EXPECT_EQ(errorCode(run(m_api->getAllMemberInfo(user)).error), 401);
}

TEST_F(BackendApiDevServerTest, guestDeletionRemovesOnlyAGuestAccount) {
    // GIVEN two signed-in learners, one of whom the server knows as a guest
    const QString guestEmail = QStringLiteral("guest-1@corvanta.test");
    const LoginUser guestLogin = givenSignedIn(guestEmail);
    const LoginUser member = givenSignedIn(QStringLiteral("member@corvanta.test"));
    givenStoredAccountFlag(guestEmail, "is_guest", true);
    const auto guest = run(m_api->getAllMemberInfo(guestLogin));
    ASSERT_FALSE(guest.error) << errorText(guest.error).toStdString();
    ASSERT_TRUE(guest.value->isGuest);

    // WHEN the ordinary member claims to be a guest THEN the server refuses the deletion
    LoginUser pretender = member;
    pretender.isGuest = true;
    EXPECT_EQ(errorCode(run(m_api->deleteGuestAccount(pretender)).error), 403);
    EXPECT_FALSE(run(m_api->getAllMemberInfo(member)).error);

    // WHEN the guest deletes its account
    const auto deleted = run(m_api->deleteGuestAccount(*guest.value));

    // THEN it is gone and its token no longer logs in
    ASSERT_FALSE(deleted.error) << errorText(deleted.error).toStdString();
    EXPECT_EQ(deleted.value->deletedEmail, guestEmail);
    const auto again =
        run(m_api->tokenLogin(guestEmail, QStringLiteral("email_login"), tokenOf(guestLogin)));
    EXPECT_EQ(errorCode(again.error), 401);
}

struct DemoBook {
    const char* corpusName;
    const char* name;
    const char* type;
    int sections;
    int words;
    const char* firstSection;
    int firstSectionWords;
    const char* firstWord;
    const char* firstTranslation;
};

// As in tools/devserver/demo/books.
constexpr DemoBook kDemoBooks[] = {
    {"everyday-english-words", "Everyday English Words", "word", 9, 90, "Fruit", 10, "apple",
     "n. 苹果"},
    {"short-english-stories", "Short English Stories", "article", 3, 16, "A Rainy Morning", 6,
     "It was raining when Tom woke up.", "汤姆醒来的时候正在下雨。"},
    {"english-news-digest", "English News Digest", "article", 2, 6, "City Parks", 3,
     "The city opened two new parks this week.", "本周城市开放了两个新公园。"},
    {"classic-tales", "Classic Tales", "book", 1, 3, "The Fox and the Grapes", 3,
     "A hungry fox saw some grapes.", "一只饥饿的狐狸看见一些葡萄。"},
    {"retired-readings", "Retired Readings", "article", 1, 1, "Gone", 1,
     "This book is not listed.", "这本书不再上架。"},
};

const Json* bookNamed(const Json& books, const char* corpusName) {
    for (const Json& book : books) {
        if (book.value("corpus_name", "") == corpusName) {
            return &book;
        }
    }
    return nullptr;
}

TEST_F(BackendApiDevServerTest, onlineBooksListTheDemoBooksFilteredByLanguageAndType) {
    // GIVEN the demo books WHEN listed without a filter
    const auto all = run(m_api->getOnlineCorpusBooks(QStringLiteral("english")));
    ASSERT_FALSE(all.error) << errorText(all.error).toStdString();

    // THEN each comes with its name, type and counts
    ASSERT_EQ(all.value->size(), std::size(kDemoBooks));
    for (const DemoBook& expected : kDemoBooks) {
        const Json* book = bookNamed(*all.value, expected.corpusName);
        ASSERT_NE(book, nullptr) << expected.corpusName;
        EXPECT_EQ(book->value("name", ""), expected.name);
        EXPECT_EQ(book->value("type", ""), expected.type);
        EXPECT_EQ(book->value("section_count", 0), expected.sections) << expected.corpusName;
        EXPECT_EQ(book->value("words_number", 0), expected.words) << expected.corpusName;
    }

    // AND the filters narrow the list
    const struct {
        QString language;
        QString type;
        std::vector<const char*> books;
    } filters[] = {
        {QStringLiteral("en"), QStringLiteral("word"), {"everyday-english-words"}},
        {QStringLiteral("english"), QStringLiteral("article"),
         {"short-english-stories", "english-news-digest", "retired-readings"}},
        {QStringLiteral("english"), QStringLiteral("book"), {"classic-tales"}},
        {QStringLiteral("japanese"), QString(), {}},
    };
    for (const auto& filter : filters) {
        const auto listed = run(m_api->getOnlineCorpusBooks(filter.language, filter.type));
        ASSERT_FALSE(listed.error) << errorText(listed.error).toStdString();
        ASSERT_EQ(listed.value->size(), filter.books.size()) << filter.language.toStdString();
        for (const char* corpusName : filter.books) {
            EXPECT_NE(bookNamed(*listed.value, corpusName), nullptr) << corpusName;
        }
    }
}

TEST_F(BackendApiDevServerTest, bookIndexListsEverySectionWithItsWordCount) {
    for (const DemoBook& expected : kDemoBooks) {
        // GIVEN a demo book WHEN its index is fetched
        const auto index =
            run(m_api->getOnlineCorpusBookIndex(QString::fromLatin1(expected.corpusName)));
        ASSERT_FALSE(index.error) << errorText(index.error).toStdString();

        // THEN there is one entry per section, numbered in order, adding up to the book's words
        ASSERT_EQ(index.value->size(), static_cast<std::size_t>(expected.sections));
        int words = 0;
        for (const Json& entry : *index.value) {
            EXPECT_EQ(entry.value("corpus_name", ""), expected.corpusName);
            words += entry.value("words_number", 0);
        }
        EXPECT_EQ(words, expected.words) << expected.corpusName;
        EXPECT_EQ(index.value->front().value("corpus_id", ""),
                  std::string(expected.corpusName) + "-c1-s1");
        EXPECT_EQ(index.value->front().value("name", ""), expected.firstSection);
        EXPECT_EQ(index.value->front().value("words_number", 0), expected.firstSectionWords);
    }

    // AND an unknown book is refused
    const auto unknown = run(m_api->getOnlineCorpusBookIndex(QStringLiteral("no-such-book")));
    EXPECT_EQ(errorCode(unknown.error), 404);
}

TEST_F(BackendApiDevServerTest, corpusByIdAndOnlineSectionGiveTheSectionWords) {
    const Json languages = Json::array({"zh_cn"});
    for (const DemoBook& expected : kDemoBooks) {
        // GIVEN the first section of a demo book
        const QString id = QString::fromLatin1(expected.corpusName) + QStringLiteral("-c1-s1");

        // WHEN it is fetched by id, as words by id, and as an online section
        const auto byId = run(m_api->getCorpusSectionById(id, std::nullopt, languages));
        const auto words = run(m_api->getCorpusWordsById(id, languages));
        const auto online = run(m_api->getOnlineCorpusSection(id));

        // THEN all three carry the section's words in order, with their translations
        ASSERT_FALSE(byId.error || words.error || online.error) << expected.corpusName;
        EXPECT_EQ(byId.value->value("name", ""), expected.firstSection);
        EXPECT_EQ(*words.value, (*byId.value)["words_data"]);
        EXPECT_EQ((*online.value)["words_data"], (*byId.value)["words_data"]);
        ASSERT_EQ(words.value->size(), static_cast<std::size_t>(expected.firstSectionWords));
        EXPECT_EQ(words.value->front().value("word", ""), expected.firstWord);
        EXPECT_EQ(words.value->front().value("trans_str", ""), expected.firstTranslation);
    }

    // AND an unknown section is refused
    const auto unknown =
        run(m_api->getCorpusSectionById(QStringLiteral("no-such-c1-s1"), std::nullopt, languages));
    EXPECT_EQ(errorCode(unknown.error), 404);
}

TEST_F(BackendApiDevServerTest, wordSplitCutsCjkByCharacterAndOtherTextByBlank) {
    // GIVEN CJK and spaced words, with a blank entry and a repeat
    const QStringList words = {QStringLiteral("你好世界"), QStringLiteral("ice cream"),
                               QStringLiteral("  "), QStringLiteral("你好世界")};

    // WHEN they are split
    const auto splits = run(m_api->splitCjkWords(words));

    // THEN each distinct word maps to its parts
    ASSERT_FALSE(splits.error) << errorText(splits.error).toStdString();
    const QHash<QString, QStringList> expected = {
        {QStringLiteral("你好世界"),
         {QStringLiteral("你"), QStringLiteral("好"), QStringLiteral("世"), QStringLiteral("界")}},
        {QStringLiteral("ice cream"), {QStringLiteral("ice"), QStringLiteral("cream")}},
    };
    EXPECT_EQ(*splits.value, expected);
}

TEST_F(BackendApiDevServerTest, wordAudioUpdateTakesOnlyIssuedSourcesAndShowsInTheNextFetch) {
    // GIVEN a source the stand-in's speech service issued for "apple"
    WireNetworkClient speech(QSslCertificate::fromPath(m_server.caFile()), nullptr);
    const HeaderMap form = testing::serviceCallHeaders(
        m_server.loginAuthorization(), QStringLiteral("application/x-www-form-urlencoded"));
    const auto spoken = run(speech.post(
        QUrl(m_server.baseUrl() + QStringLiteral("/brimwell/speech/v2")),
        FormFields{{"word", "apple"}, {"language_code", "en-US"}, {"speaker", "en-US-Standard-D"}},
        form));
    ASSERT_TRUE(spoken.value);
    const Json reply = Json::parse(spoken.value->bodyText().toStdString());
    const std::string issued = reply["data"]["audio_src"].get<std::string>();
    const QString id = QStringLiteral("everyday-english-words-c1-s1");

    // WHEN it is sent with a source from elsewhere, one without a source, and one for a word the
    // section does not hold
    Json updates = Json::array();
    updates.push_back({{"corpus_id", id.toStdString()}, {"word", "apple"}, {"audio_src", issued}});
    updates.push_back({{"corpus_id", id.toStdString()},
                       {"word", "banana"},
                       {"audio_src", "https://audio.corvanta.test/banana.mp3"}});
    updates.push_back({{"corpus_id", id.toStdString()}, {"word", "banana"}, {"audio_src", "  "}});
    updates.push_back({{"corpus_id", id.toStdString()}, {"word", "zebra"}, {"audio_src", issued}});
    const auto applied = run(m_api->updateWordAudioSources(updates));

    // THEN only the issued source for a word of the section counts, and the section carries it
    ASSERT_FALSE(applied.error) << errorText(applied.error).toStdString();
    EXPECT_EQ(applied.value->value("updated", -1), 1);
    EXPECT_EQ(applied.value->value("refused", -1), 2);
    const auto words = run(m_api->getCorpusWordsById(id, Json::array()));
    ASSERT_FALSE(words.error) << errorText(words.error).toStdString();
    ASSERT_GE(words.value->size(), 2U);
    EXPECT_EQ((*words.value)[0].value("word", ""), "apple");
    EXPECT_EQ((*words.value)[0].value("audio_src", ""), issued);
    EXPECT_EQ((*words.value)[1].value("audio_src", "?"), "");
}

TEST_F(BackendApiDevServerTest, practiceDataPatchShowsInTheNextDownload) {
    // GIVEN a signed-in learner with one practice map in the cloud
    const LoginUser user = givenSignedInDemoUser();
    const Json data = Json::parse(R"({"word_stats": {"apple": 3}, "streak": 1})");
    ASSERT_FALSE(run(m_api->uploadPracticeData(data, user.email, {}, "1700000000000")).error);
    const auto before = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(before.error) << errorText(before.error).toStdString();
    ASSERT_EQ(before.value->size(), 1U);
    const PracticeDataFile base = before.value->front();

    // WHEN a JSON Patch against that file is uploaded
    const Json patch = Json::parse(R"([
        {"op": "replace", "path": "/word_stats/apple", "value": 4},
        {"op": "add", "path": "/word_stats/pear", "value": 1},
        {"op": "remove", "path": "/streak"}])");
    std::vector<BackendTransferProgress> reports;
    const auto uploaded = run(m_api->uploadPracticeDataPatch(
        base.name, user.email,
        [&reports](const BackendTransferProgress& report) { reports.push_back(report); }, patch,
        "1700000001000"));
    ASSERT_FALSE(uploaded.error) << errorText(uploaded.error).toStdString();
    EXPECT_FALSE(reports.empty());

    // THEN the newest history file holds the patched map
    const auto after = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(after.error) << errorText(after.error).toStdString();
    ASSERT_EQ(after.value->size(), 2U);
    EXPECT_NE(after.value->front().name, base.name);
    const auto downloaded = run(m_api->downloadPracticeDataFile(user.email, after.value->front()));
    ASSERT_FALSE(downloaded.error) << errorText(downloaded.error).toStdString();
    Json content = *downloaded.value;
    content.erase("__corvanta_downloaded_file");
    EXPECT_EQ(content, Json::parse(R"({"word_stats": {"apple": 4, "pear": 1}})"));
}

TEST_F(BackendApiDevServerTest, practiceDataPatchThatCannotApplyLeavesTheCloudAsItWas) {
    // GIVEN a signed-in learner with one practice map in the cloud
    const LoginUser user = givenSignedInDemoUser();
    const Json data = Json::parse(R"({"word_stats": {"apple": 3}})");
    ASSERT_FALSE(run(m_api->uploadPracticeData(data, user.email, {}, "1700000000000")).error);
    const auto before = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(before.error || before.value->empty());
    const Json badPatch = Json::parse(R"([{"op": "remove", "path": "/missing"}])");

    // WHEN patches go to an unknown base file and against a path the base lacks
    const auto unknownBase = run(m_api->uploadPracticeDataPatch(
        QStringLiteral("practiced_data_0.json"), user.email, {}, badPatch, "1700000001000"));
    const auto conflicting = run(m_api->uploadPracticeDataPatch(
        before.value->front().name, user.email, {}, badPatch, "1700000001000"));

    // THEN both ask for the whole data (code 1) and no new file appears
    EXPECT_EQ(errorCode(unknownBase.error), 1);
    EXPECT_EQ(errorCode(conflicting.error), 1);
    const auto after = run(m_api->getPracticeDataHistoryFiles(user.email));
    ASSERT_FALSE(after.error);
    EXPECT_EQ(*after.value, *before.value);
}

}  // namespace
}  // namespace corvanta
