#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include "devserver_fixture.h"
#include "raw_backend_client.h"

using corvanta::testing::DevServer;
using corvanta::testing::RawBackendClient;
using Json = nlohmann::ordered_json;

namespace {

// GIVEN the test hooks WHEN each is sent a field of the wrong type THEN each answers (400 with
// the reason where it reads the field) and the stand-in keeps running.
TEST(DevServerHostileInputTest, WronglyTypedHookFieldsAnswerAndTheServerKeepsRunning) {
    DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    const std::pair<const char*, const char*> cases[] = {
        {"/__devserver/app-update/configure", R"({"reset":"yes"})"},
        {"/__devserver/app-update/configure", R"({"status":"500"})"},
        {"/__devserver/audio/hook", R"({"path":"/a","status":"500"})"},
        {"/__devserver/audio/hook", R"({"path":"/a","count":"one"})"},
        {"/__devserver/audio/hook", R"({"path":"/a","clear":"yes"})"},
        {"/__devserver/audio/hook", R"({"path":"/a","content_type":5})"},
        {"/__devserver/audio/hook", R"({"path":"/a","stall_ms":[1]})"},
        {"/__devserver/dictionary/hook", R"({"fail":"x"})"},
        {"/__devserver/practice/fail-next", R"({"path":"/a","code":"x"})"},
        {"/__devserver/practice/fail-next", R"({"path":"/a","count":"one"})"},
        {"/__devserver/practice/fail-next", R"({"path":"/a","count":2000000000})"},
        {"/__devserver/account/fail-deletion", R"({"count":"one"})"},
        {"/__devserver/notes/fail-next", R"({"path":"/a","code":"x"})"},
        {"/__devserver/notes/seed", R"({"email":[1],"count":"many"})"},
        {"/__devserver/notes/seed", R"({"email":"a@b.test","count":-5})"},
        {"/__devserver/secure-images/fail", R"({"path":"/a","count":"one"})"},
        {"/__devserver/secure-images/fail", R"({"path":"/a","status":"500"})"},
        {"/__devserver/secure-images/options", R"({"session_life_seconds":"x"})"},
        {"/__devserver/secure-images/options", R"({"wrong_image_key_aad":3})"},
        {"/__devserver/practice/seed", R"({"email":5,"name":[],"content":{}})"},
        {"/__devserver/corpus/install-book", R"({"book":[1]})"},
        {"/__devserver/geo", R"({"status":"429"})"},
        {"/__devserver/wechat/confirm", R"({"uuid":{},"email":7})"},
        {"/__devserver/bad-replies", R"({"path":1,"kinds":"deep"})"},
    };
    for (const auto& [path, body] : cases) {
        SCOPED_TRACE(std::string(path) + " " + body);
        const int status = server.postHookStatus(QString::fromLatin1(path), body);
        // A reply of its own: 200 where it ignores the field, 400 or 404 where it refuses.
        EXPECT_TRUE(status == 200 || status == 400 || status == 404) << status;
        ASSERT_TRUE(server.processRunning());
    }
    EXPECT_TRUE(server.waitForLine(QStringLiteral("hook /__devserver/audio/hook -> 400")));
    EXPECT_EQ(server.postHookStatus(QStringLiteral("/__devserver/app-update/configure"),
                                    R"({"reset":true})"),
              200);
}

// GIVEN a word's audio that is not made yet WHEN the client gives up before it is made THEN the
// stand-in finishes the audio, writes nothing to the closed connection and keeps answering. (The
// write to the freed socket is in Qt's own code, which the sanitizer does not watch: without the
// mend this crashes a release build only.)
TEST(DevServerHostileInputTest, AClientGivingUpOnWordAudioLeavesTheServerRunning) {
    DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    // A long text, so that the audio is still being made when the client gives up.
    QString spoken = QStringLiteral("abandoned");
    for (int i = 0; i < 150; ++i) {
        spoken += QStringLiteral("%20words%20go");
    }
    const QString path = QStringLiteral("/brimwell/audios/en-US/en-US-Standard-D/") + spoken +
                         QStringLiteral(".mp3");
    QSslSocket client;
    client.setSslConfiguration(server.sslConfiguration());
    client.connectToHostEncrypted(QStringLiteral("localhost"), server.port());
    ASSERT_TRUE(client.waitForEncrypted(10000)) << client.errorString().toStdString();
    client.write("GET " + path.toLatin1() + " HTTP/1.1\r\nHost: localhost:" +
                 QByteArray::number(server.port()) + "\r\n\r\n");
    ASSERT_TRUE(client.waitForBytesWritten(5000));

    // The request has reached the server once it is counted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.audioCounters().contains("abandoned%20words"); }, 10000));
    client.abort();

    ASSERT_TRUE(server.waitForLine(QStringLiteral("%20go.mp3 on")));
    EXPECT_TRUE(server.processRunning());
    EXPECT_FALSE(server.audioCounters().isEmpty());
}

// Starts a stand-in on a state whose stored books hold the given files beside the demo books.
class DevServerBrokenBookTest : public ::testing::Test {
protected:
    void givenBooks(const std::vector<std::pair<QString, QByteArray>>& files) {
        {
            DevServer seeding(m_state.path());
            ASSERT_TRUE(seeding.isRunning()) << seeding.startError().toStdString();
        }
        for (const auto& [name, bytes] : files) {
            QFile file(QDir(m_state.path()).filePath(QStringLiteral("books/") + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        m_server = std::make_unique<DevServer>(m_state.path());
        ASSERT_TRUE(m_server->isRunning()) << m_server->startError().toStdString();
    }

    QTemporaryDir m_state;
    std::unique_ptr<DevServer> m_server;
};

QByteArray bookWith(const QByteArray& name, const QByteArray& word) {
    return R"({"corpus_name":")" + name +
           R"(","name":"b","language":"english","chapters":[{"chapter_name":"c","sections":[{"name":"s","words":[{"word":)" +
           word + "}]}]}]}";
}

// GIVEN stored books that are wrongly typed, nested 100 000 deep, or hold a lone surrogate or a
// NUL WHEN the stand-in starts and serves the books THEN each is left out with a line on stdout,
// the demo books are still served, and the server keeps running.
TEST_F(DevServerBrokenBookTest, BrokenBooksAreLeftOutWithALogLine) {
    const int depth = 100000;
    QByteArray deep = R"({"corpus_name":"deep","chapters":)";
    deep += QByteArray(depth, '[') + QByteArray(depth, ']') + "}";
    givenBooks({{QStringLiteral("number_word.json"), bookWith("number-word", "5")},
                {QStringLiteral("deep.json"), deep},
                {QStringLiteral("surrogate.json"), bookWith("surrogate", R"("\ud800")")},
                {QStringLiteral("raw_surrogate.json"), bookWith("raw\xed\xa0\x80", R"("x")")},
                {QStringLiteral("nul_name.json"), bookWith(R"(nul\u0000name)", R"("x")")}});
    RawBackendClient client(*m_server);

    auto books = client.postForm("/corpus/v2/online-books", Json{{"type", ""}, {"language", ""}});
    auto index = client.postForm("/corpus/v2/book-index",
                                 Json{{"corpus_name", "number-word"}, {"type", ""}});

    ASSERT_TRUE(m_server->processRunning());
    EXPECT_EQ(books.body.value("code", 0), 200);
    std::vector<std::string> names;
    for (const Json& book : books.body["data"]) {
        names.push_back(book.value("corpus_name", ""));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "everyday-english-words"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "number-word"), names.end());
    EXPECT_EQ(index.body.value("code", 0), 404);
    for (const char* name : {"number_word.json", "deep.json", "surrogate.json",
                             "raw_surrogate.json", "nul_name.json"}) {
        EXPECT_TRUE(m_server->waitForLine(QStringLiteral("book %1 left out").arg(QLatin1String(name)), 0, 3000))
            << name;
    }
}

}  // namespace
