/*
 * Drives PersonalVocabularyApi with scripted replies and checks both what it returns and what it
 * sends: form fields, headers, and the number and order of requests. Most tests share a fixture
 * that owns a fake network, fake timers and the sign-in state; a test registers replies by URL,
 * makes a client, awaits the coroutine and then reads the recorded requests by index. Requests
 * pile up over a whole test, so an index depends on the calls made before it. The redirect test
 * leaves the fake network aside and runs the wire client against two local TLS servers.
 */
#include "services/network/network_errors.h"
#include "services/network/wire_network_client.h"
#include "services/personal_vocabulary/personal_vocabulary_api.h"
#include "services/utils/json_parse.h"

#include "chinese_texts.h"
#include "fake_audio_network.h"
#include "fake_timer_outcome.h"
#include "fake_timers.h"
#include "outcome_text.h"
#include "recording_server.h"
#include "task_outcome.h"
#include "vocabulary_client_cases.h"

#include <QCoreApplication>
#include <QSslCertificate>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using test::errorAs;
using testing::FakeAudioNetwork;
using Reply = FakeAudioNetwork::Reply;
using namespace test;  // the paths, kVoice and itemsOf

// Reaches the client through nullRecordText. A translation equal to this text is expected to be
// dropped just as "NULL" is.
const QString kNullRecord = QStringLiteral("暂无");

// The third argument is the code that a translation request sends as ori_lang.
const VocabularyLanguage kEnglish(QStringLiteral("english"), QStringLiteral("English"),
                                  QStringLiteral("en"), {kVoice});
// Serves only as a translation target, so its last list can stay empty; its code "ja" is expected
// back in tag_lang.
const VocabularyLanguage kJapanese(QStringLiteral("japanese"), QStringLiteral("Japanese"),
                                   QStringLiteral("ja"), {});

// The length is taken from the terminating zero, so a reply given this way cannot hold a zero
// byte.
Reply body(const char* text) {
    return FakeAudioNetwork::json(QByteArray(text));
}

// The client over a fake network; the e-mail and the authorization are the test's own.
class VocabularyClientTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture and read its fields when they are called, not when the
    // client is made. A test can therefore change the authorization or the e-mail on a living
    // client, and the client must not outlive the fixture.
    std::unique_ptr<PersonalVocabularyApi> makeClient(std::optional<QString> proxy = std::nullopt,
                                                      QString speechBase = kSpeech) {
        PersonalVocabularyApiOptions options;
        // Shared with the fixture, so replies registered after the client was made still reach it.
        options.http = network;
        options.speechBaseUrl = std::move(speechBase);
        // Trailing slashes go before the path is added.
        options.dictionaryBaseUrl = kDictionary + QStringLiteral("//");
        options.translationBaseUrl = kTranslation + QStringLiteral("/");
        options.localApiProxyBaseUrl = std::move(proxy);
        options.nullRecordText = [] { return kNullRecord; };
        options.timers = timers.timers();
        options.readAuthorization = [this] { return authorization; };
        // The capture lives in the closure, not in the coroutine frame. The body finishes without
        // suspending; a co_await added before the last use of the fixture would need the closure
        // to be still alive at that point.
        options.readAccountEmail = [this]() -> QCoro::Task<QString> {
            ++emailReads;
            co_return email;
        };
        return std::make_unique<PersonalVocabularyApi>(std::move(options));
    }

    // Reads a recorded body as a query string. QUrlQuery does not turn "+" back into a space, so a
    // value with spaces does not come back as it was typed.
    QUrlQuery formOf(int request) const {
        return QUrlQuery(QString::fromUtf8(network->requests.at(request)->bodyBytes()));
    }
    // A missing field and an empty one both give an empty string, so an isEmpty check cannot tell
    // them apart.
    QString form(int request, const char* field) const {
        return formOf(request).queryItemValue(QLatin1String(field), QUrl::FullyDecoded);
    }
    // A header that was not sent reads as an empty string, which is how the tests check that no
    // token went out.
    QString header(int request, const char* name) const {
        return network->requests.at(request)
            ->headers.value(QLatin1String(name))
            .value_or(QString());
    }
    // Runs a task that waits between requests. It has to step the same timers that makeClient
    // handed to the client, since those are the ones the client waits on. The step is in fake
    // milliseconds.
    template <typename T>
    test::Outcome<T> runPolling(QCoro::Task<T> task, int stepMs) {
        return test::runOnFakeTimers(std::move(task), timers, stepMs);
    }

    // Held by both the fixture and the client. Its request list is never cleared between calls, so
    // tests count from the start or take the index from the current size.
    std::shared_ptr<FakeAudioNetwork> network = std::make_shared<FakeAudioNetwork>();
    testing::FakeTimers timers;
    // Expected to go out unchanged as the authorization header. Tests clear or replace it to play
    // signing out and in.
    QString authorization = QStringLiteral("learner@example.com#token");
    QString email = QStringLiteral("learner@example.com");
    // Rises with each run of the e-mail reader, which lets a test tell a remembered e-mail from a
    // fresh read.
    int emailReads = 0;
};

// --- Dictionary and translation ---

struct LookUpCase {
    // Also becomes the suffix of the test's name, so it must be unique in the suite and use only
    // letters, digits and underscores.
    const char* name;
    const char* reply;
    // Asked only when the dictionary gave no translations.
    std::optional<const char*> translation;
    // The expected headword: the reply's own one without markup and outer spaces, or the trimmed
    // query when the reply names none.
    const char* headword;
    QStringList translations;
    // Pairs of word and translation in reply order; a similar word without a translation is
    // expected with an empty one.
    QList<std::pair<QString, QString>> similar;
    // All requests of the case together: 1 when the dictionary gave translations, 3 when the
    // fallback ran (two look-ups and one translation).
    int requests;
};

// googletest finds this by the argument's type, so it must stay in the same namespace as
// LookUpCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LookUpCase& c, std::ostream* out) {
    *out << c.name;
}

// googletest builds a new fixture object for each case, so request 0 is the first look-up of that
// case.
class DictionaryLookUpTest : public VocabularyClientTest,
                             public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(DictionaryLookUpTest, theEntryKeepsMarkupDropsNoneAndRepeats) {
    const LookUpCase& c = GetParam();
    // One registration is enough for the fallback cases too, although they ask this URL twice: the
    // reply stays in place after its first use.
    network->answer(kLookUp, body(c.reply));
    if (c.translation) {
        network->answer(kTranslate, body(*c.translation));
    }
    auto api = makeClient();

    // The spaces around the query are deliberate: the form field checked at the end must hold the
    // trimmed word.
    const auto entry = awaitOutcome(api->searchDictionary(kEnglish, QStringLiteral("  apple ")));

    // Has to be an ASSERT, as the lines after it dereference the value.
    ASSERT_TRUE(entry.value) << "the look-up failed";
    EXPECT_EQ(entry.value->headword, QString::fromUtf8(c.headword));
    EXPECT_EQ(entry.value->translations, c.translations);
    // Flattened to pairs so that a single comparison covers the words, their translations and
    // their order.
    QList<std::pair<QString, QString>> similar;
    for (const DictionarySimilarWord& word : entry.value->similarWords) {
        similar.append({word.word, word.translation});
    }
    EXPECT_EQ(similar, c.similar);
    EXPECT_EQ(network->requests.size(), c.requests);
    EXPECT_EQ(form(0, "search_words"), QStringLiteral("apple"));
}

// In the first case seven translations leave two. "NULL", the empty italic tag, "暂无" and the empty
// text count as none; " 苹果 " is trimmed and its later repeat dropped; the bare text 苹果树 is
// accepted and keeps its bold tags. Of the similar words, "APPLY" repeats "apply" despite its
// other translation, the entry without a word is skipped, and "ample" stays with an empty
// translation.
INSTANTIATE_TEST_SUITE_P(
    Replies, DictionaryLookUpTest,
    ::testing::Values(LookUpCase{"none_markup_and_repeats",
                                 R"({"code":200,"data":{"words":{"or":" <b>Apple</b> ","tl":[
                       {"w":"NULL"},{"w":"<i></i>"},{"w":" 苹果 "},"<b>苹果树</b>",{"w":"苹果"},
                       {"w":"暂无"},{"w":""}]},
                       "similar_words":[{"w":"apply","tr":" 申请 "},{"w":"APPLY","tr":"x"},
                       {"tr":"no word"},{"w":"ample"}]}})",
                                 std::nullopt,
                                 "Apple",
                                 {QStringLiteral("苹果"), QStringLiteral("<b>苹果树</b>")},
                                 {{QStringLiteral("apply"), QStringLiteral("申请")},
                                  {QStringLiteral("ample"), QString()}},
                                 1},
                      // "200" as text passes the look-up's own check.
                      LookUpCase{"code_as_text",
                                 R"({"code":"200","data":{"words":{"tl":[{"w":"苹果"}]}}})",
                                 std::nullopt,
                                 "apple",
                                 {QStringLiteral("苹果")},
                                 {},
                                 1},
                      // No translations: the fallback asks the dictionary again (headword equals
                      // the query), then the translation service, and keeps its markup.
                      LookUpCase{"fallback_translation",
                                 R"({"code":200,"data":{"words":{"or":"apple","tl":[]}}})",
                                 R"({"code":200,"data":{"translate_text":" <u>苹果</u> "}})",
                                 "apple",
                                 {QStringLiteral("<u>苹果</u>")},
                                 {},
                                 3},
                      LookUpCase{"fallback_gives_none",
                                 R"({"code":200,"data":{"words":{"tl":["NULL"]}}})",
                                 R"({"code":200,"data":{"translate_text":"暂无"}})",
                                 "apple",
                                 {},
                                 {},
                                 3},
                      // A failing translation service still gives an entry.
                      LookUpCase{"fallback_fails",
                                 R"({"code":200,"data":{}})",
                                 R"({"code":500,"msg":"down"})",
                                 "apple",
                                 {},
                                 {},
                                 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets two ways of finding nothing against each other: a blank query succeeds with an empty entry,
// while a refused look-up throws with the service's own message.
TEST_F(VocabularyClientTest, aBlankQueryAndAFailedLookUpAskNothingMoreOrFail) {
    auto api = makeClient();
    // U+3000 is the full-width space of Chinese text. It counts as white space, so trimming leaves
    // nothing to look up.
    const auto blank = awaitOutcome(api->searchDictionary(kEnglish, QStringLiteral(" \u3000 ")));
    ASSERT_TRUE(blank.value);
    EXPECT_TRUE(blank.value->headword.isEmpty());
    EXPECT_TRUE(blank.value->translations.isEmpty());
    // Must come before the next look-up, which adds to the same request list.
    EXPECT_TRUE(network->requests.isEmpty());

    network->answer(kLookUp, body(R"({"code":500,"msg":"no such word"})"));
    const auto refused =
        errorAs<PersonalVocabularyApiException>(awaitOutcome(api->searchDictionary(kEnglish, "x")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->userMessage(), QStringLiteral("no such word"));
}

// One client goes through three look-up replies in turn: one with translations, one without them
// under a text code, and one without them under a number code. Each new reply for a URL replaces
// the earlier one.
TEST_F(VocabularyClientTest, translateWordJoinsTheDictionaryOrAsksTheTranslationService) {
    auto api = makeClient();
    // GIVEN the dictionary's translations under the number 200
    network->answer(kLookUp, body(R"({"code":200,"data":{"words":{"tl":[
        {"w":" 跑 "},{"w":"NULL"},{"w":"暂无"},{"w":"跑"},{"w":"<b></b>"},"bare",{"w":"奔跑"}]}}})"));
    // Of the seven entries three remain: " 跑 " is trimmed, "NULL" and "暂无" are dropped, the second
    // 跑 is a repeat, the empty bold tag stays as it is, "bare" is skipped, and 奔跑 is kept. They
    // are joined with the full-width comma.
    const auto joined = awaitOutcome(api->translateWord(kEnglish, QStringLiteral("run")));
    ASSERT_TRUE(joined.value);
    // Markup alone is no "none" here; bare texts are not objects and are skipped.
    EXPECT_EQ(*joined.value, QStringLiteral("跑，<b></b>，奔跑"));
    // A single usable translation from the dictionary would be enough to leave the translation
    // service alone.
    EXPECT_EQ(network->count(kTranslate), 0);

    // WHEN the dictionary says "200" as text and names a headword
    network->answer(kLookUp, body(R"({"code":"200","data":{"words":{"or":"<b>Run</b>"}}})"));
    network->answer(kTranslate, body(R"({"code":200,"data":{"translate_text":" 跑步 "}})"));
    const auto translated = awaitOutcome(api->translateWord(kEnglish, QStringLiteral("run")));
    ASSERT_TRUE(translated.value);
    EXPECT_EQ(*translated.value, QStringLiteral("跑步"));
    // THEN the translation service is asked for the query (the text code skips the headword),
    // in Chinese without a target, with the plain proof
    const int last = static_cast<int>(network->requests.size()) - 1;
    // Counted from the end because the first translateWord call has already left requests in the
    // list. The last one is the translation, and the one before it is the look-up.
    EXPECT_EQ(network->urls.at(last), kTranslate);
    EXPECT_EQ(form(last, "ori_lang"), QStringLiteral("en"));
    EXPECT_EQ(form(last, "tag_lang"), QStringLiteral("zh"));
    EXPECT_EQ(form(last, "second_class_name"), QStringLiteral("未选择"));
    EXPECT_EQ(form(last, "sents"), QStringLiteral("run"));
    // The dot tells the two proofs apart: the look-up's sign header contains one, the
    // translation's does not.
    EXPECT_FALSE(header(last, "sign").contains(QLatin1Char('.')));
    EXPECT_TRUE(header(last - 1, "sign").contains(QLatin1Char('.')));
    EXPECT_EQ(header(last, "authorization"), authorization);

    // AND under the number 200 the headword replaces the text, and a target is passed on
    network->answer(kLookUp, body(R"({"code":200,"data":{"words":{"or":"<b>Run</b>"}}})"));
    // Only the request matters here, so the outcome is not examined. The translation reply
    // registered above is still in place and answers this call.
    awaitOutcome(api->translateWord(kEnglish, QStringLiteral("run"), kJapanese));
    EXPECT_EQ(form(static_cast<int>(network->requests.size()) - 1, "sents"), QStringLiteral("Run"));
    EXPECT_EQ(form(static_cast<int>(network->requests.size()) - 1, "tag_lang"),
              QStringLiteral("ja"));
}

// Two kinds of failure take different paths. A code of 404 inside a JSON reply merely sends
// translateWord on to the translation service, whose failure is then the one reported. HTTP status
// 502 from the dictionary ends the call at once.
TEST_F(VocabularyClientTest, translateWordFailsWithTheServicesTextOrItsOwn) {
    struct Case {
        const char* name;
        Reply lookUp;
        // Empty when the call is expected to fail before the translation service is asked.
        std::optional<Reply> translation;
        const char* message;
    };
    // Fails at the HTTP level with a body that is not JSON; the expected message is put together
    // from the status, the URL and that body.
    Reply broken;
    broken.status = 502;
    broken.chunks = {"<html>bad gateway</html>"};
    const std::vector<Case> cases = {
        // The dictionary's failure is not caught.
        {"dictionary down", broken, std::nullopt,
         "HTTP 502 https://dict.example/api/paper/search-dict-words: <html>bad gateway</html>"},
        {"message", body(R"({"code":404})"), body(R"({"code":500,"msg":"quota"})"), "quota"},
        {"no message", body(R"({"code":404})"), body(R"({"code":200,"data":{}})"),
         "Translation failed"},
        // Only the number 200 counts here.
        {"text code", body(R"({"code":404})"),
         body(R"({"code":"200","data":{"translate_text":"跑"}})"), "Translation failed"},
    };
    auto api = makeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replies outlast a case, so each case sets its own look-up reply again instead of relying
        // on the previous one.
        network->answer(kLookUp, c.lookUp);
        if (c.translation) {
            network->answer(kTranslate, *c.translation);
        }
        const auto error = errorAs<PersonalVocabularyApiException>(
            awaitOutcome(api->translateWord(kEnglish, QStringLiteral("run"))));
        // Ends the whole test, not just this round of the loop; the trace above names the case
        // that stopped it.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->userMessage(), QString::fromUtf8(c.message));
    }
}

// --- Replies and envelopes ---

TEST_F(VocabularyClientTest, envelopeVariantsPassOrFailWithTheirTexts) {
    struct Case {
        const char* name;
        QByteArray reply;
        const char* message;  // nullptr: passes
    };
    // The code may be a number, a text or a real, as long as it amounts to 200. A missing code
    // fails like a wrong one, with the general text unless the reply brings a "msg". A list at the
    // top level is no envelope at all and gets a text of its own.
    const std::vector<Case> cases = {
        {"number", R"({"code":200,"data":{"audio_src":"a"}})", nullptr},
        {"text", R"({"code":"200","data":{"audio_src":"a"}})", nullptr},
        {"real", R"({"code":200.0,"data":{"audio_src":"a"}})", nullptr},
        {"message", R"({"code":400,"msg":"bad voice"})", "bad voice"},
        {"no message", R"({"code":"500"})", "API request failed"},
        {"no code", R"({"data":{"audio_src":"a"}})", "API request failed"},
        {"list", R"([{"code":200}])", "Invalid API response"},
    };
    auto api = makeClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network->answer(kSingle, FakeAudioNetwork::json(c.reply));
        const auto outcome = awaitOutcome(api->requestAudioGeneration(kVoice, "a"));
        if (!c.message) {
            ASSERT_TRUE(outcome.value);
            EXPECT_EQ(outcome.value->audioSrc, QStringLiteral("a"));
            continue;
        }
        const auto error = errorAs<PersonalVocabularyApiException>(outcome);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->userMessage(), QString::fromUtf8(c.message));
        // These failures come from the envelope and not from the HTTP status, so the exception
        // carries no status code.
        EXPECT_FALSE(error->statusCode());
    }
}

// Items 0 to 4 are pending: the state word may stand in either audio field, in any case and with
// outer spaces. Item 5 names another word and 99 was not asked for. Item 6 counts despite its text
// index, longer key names, capital letter and padded source; 7 counts without naming a word. The
// second item 8 wins, and 9.0 is a valid index, while "nine" is not and so cannot overwrite "s9".
TEST_F(VocabularyClientTest, pendingStatesAndOtherWordsGiveNoAudio) {
    // GIVEN a batch reply whose every item is pending, for another word, or fine
    network->answer(kBatch, body(R"({"code":200,"data":{"is_completed":true,"words_list":[
        {"i":0,"w":"w0","ac":"pending"},{"i":1,"w":"w1","ac":" Processing "},
        {"i":2,"w":"w2","ac":"QUEUED"},{"i":3,"w":"w3","audio_src":"waiting"},
        {"i":4,"w":"w4","ac":"RUNNING"},{"i":5,"w":"w6","ac":"wrong"},
        {"index":"6","word":"W6","audio_src":" s6 "},{"i":7,"ac":"s7"},{"i":99,"w":"w99","ac":"x"},
        {"i":8,"w":"w8","ac":"first"},{"i":8,"w":"w8","ac":"second"},
        {"i":9.0,"w":"w9","ac":"s9"},{"i":"nine","w":"w9","ac":"bad"}]}})"));
    auto api = makeClient();

    const auto sources =
        awaitOutcome(api->generateBatchAudio(itemsOf(10), QStringLiteral("studio")));

    // THEN only the ready ones of the asked words count; a later item overwrites an earlier one
    ASSERT_TRUE(sources.value);
    EXPECT_EQ(*sources.value,
              (PersonalVocabularyBatchSources{{6, "s6"}, {7, "s7"}, {8, "second"}, {9, "s9"}}));
    // The first reply says is_completed, so no status request follows even though five items are
    // still pending.
    EXPECT_EQ(network->count(kBatchStatus), 0);

    // AND a single word asked with a capital letter accepts its lower-case reply
    network->answer(kSingle, body(R"({"code":200,"data":{"word":"apple","audio_src":"a"}})"));
    // The comparison ignores case only: "apple" answers "Apple", but "apples" below does not.
    EXPECT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("Apple"))).value);
    network->answer(kSingle, body(R"({"code":200,"data":{"word":"apples","audio_src":"a"}})"));
    const auto mismatch = errorAs<PersonalVocabularyApiException>(
        awaitOutcome(api->generateAudio(kVoice, QStringLiteral("Apple"))));
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->userMessage(),
              QStringLiteral("Audio response word mismatch: expected \"Apple\", got \"apples\""));
}

TEST_F(VocabularyClientTest, aBatchPollThatIsNotJsonIsRetriedLikeALostOne) {
    // An empty list with a task id and no is_completed makes the client go on to ask for the
    // batch's status.
    network->answer(kBatch, body(R"({"code":200,"data":{"task_id":"b","words_list":[]}})"));
    Reply garbled = FakeAudioNetwork::json("{not json");
    // Served one after the other: the first poll gets the broken text, the second the finished
    // batch.
    network->answerInTurn(kBatchStatus,
                          {garbled, body(R"({"code":200,"data":{"status":"SUCCESS","items":[
                                                {"i":0,"w":"w0","ac":"s0"}]}})")});
    auto api = makeClient();

    // Each step moves the fake clock by 1500 ms, so the wait between the two polls costs no real
    // time.
    const auto sources =
        runPolling(api->generateBatchAudio(itemsOf(1), QStringLiteral("studio")), 1500);

    ASSERT_TRUE(sources.value) << "a garbled poll ended the batch";
    EXPECT_EQ(*sources.value, (PersonalVocabularyBatchSources{{0, "s0"}}));
    // Two polls in all: the garbled one and the one that brought the audio. The batch itself is
    // not requested again.
    EXPECT_EQ(network->count(kBatchStatus), 2);
}

TEST_F(VocabularyClientTest, formFieldsEncodePlusAmpersandAndChinese) {
    network->answer(kSingle, body(R"({"code":200,"data":{"audio_src":"a"}})"));
    auto api = makeClient();
    const QString text = QStringLiteral("C++ & 中文 a=b");

    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, text)).value);

    // Compared as raw bytes, because reading the form back through QUrlQuery would hide how spaces
    // and plus signs were encoded. The "&" that closes the expected prefix shows that the value
    // ends there and another field follows.
    const QByteArray raw = network->requests.at(0)->bodyBytes();
    // Space as "+", so "+" itself and "&" and "=" are escaped; Chinese as UTF-8 bytes.
    EXPECT_TRUE(raw.startsWith("word=C%2B%2B+%26+%E4%B8%AD%E6%96%87+a%3Db&")) << raw.toStdString();
    EXPECT_EQ(header(0, "content-type"), QStringLiteral("application/x-www-form-urlencoded"));
}

// --- Sending: the proxy text, the authorization, the e-mail ---

TEST_F(VocabularyClientTest, aFailedSendToTheLocalProxyNamesItOtherErrorsPassUnchanged) {
    // GIVEN the Chinese texts, and the speech base on the development proxy's origin, which
    // does not answer
    ASSERT_TRUE(awaitOutcome(test::loadChineseTexts()).value);
    // Differs from the proxy address in its path but shares its scheme, host and port, and that is
    // enough for a match.
    const QString proxy = QStringLiteral("https://127.0.0.1:8787/api");
    // No reply is registered for this address, so the send itself fails, which is the error the
    // client has to reword.
    auto viaProxy = makeClient(QStringLiteral("https://127.0.0.1:8787/"), proxy);
    const auto named = errorAs<PersonalVocabularyApiException>(
        awaitOutcome(viaProxy->generateAudio(kVoice, QStringLiteral("a"))));
    ASSERT_TRUE(named) << "the network error went up unchanged";
    // The message repeats the proxy address as configured, with its trailing slash, and not the
    // URL that was asked for.
    EXPECT_EQ(named->userMessage(),
              QStringLiteral("无法连接本地 API 代理：https://127.0.0.1:8787/"));

    // AND another port, or the empty default, leaves the network's error as it was
    for (const std::optional<QString>& other :
         {std::optional<QString>(QStringLiteral("https://127.0.0.1:8788/")),
          std::optional<QString>(QString())}) {
        // Port 8788 is a different origin on the same host. The empty text is a value that is set,
        // unlike nullopt, and must match nothing.
        auto elsewhere = makeClient(other, proxy);
        const auto outcome = awaitOutcome(elsewhere->generateAudio(kVoice, QStringLiteral("a")));
        EXPECT_TRUE(errorAs<NetworkException>(outcome));
    }
}

TEST_F(VocabularyClientTest, theAuthorizationGoesOnlyToConfiguredHttpsOrigins) {
    // The second base is configured but uses plain http, so it shows that being on the list is not
    // enough.
    const QStringList bases = {kSpeech, QStringLiteral("http://plain.example/api")};
    struct Case {
        const char* target;
        bool allowed;
    };
    // The host is compared without regard to case, and an explicit 443 equals the https default.
    // Another port, host or scheme fails, and the last target is refused although its origin is
    // among the bases.
    for (const Case& c : std::vector<Case>{
             {"https://speech.example/api/brimwell/speech/v2", true},
             {"https://SPEECH.example:443/x", true},
             {"https://speech.example:8443/x", false},
             {"https://evil.example/api", false},
             {"http://speech.example/api", false},
             {"http://plain.example/api/translate", false},
         }) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(
            PersonalVocabularyApi::authorizationAllowed(QUrl(QString::fromUtf8(c.target)), bases),
            c.allowed);
    }

    // An http speech base gets the time stamp and the proof but no token.
    const QString plain = QStringLiteral("http://speech.example/api");
    network->answer(plain + QStringLiteral("/brimwell/speech/v2"),
                    body(R"({"code":200,"data":{"audio_src":"a"}})"));
    // The e-mail and the authorization are set as in the other tests, so the missing header below
    // is due to the base's scheme alone.
    auto api = makeClient(std::nullopt, plain);
    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("a"))).value);
    EXPECT_TRUE(header(0, "authorization").isEmpty());
    EXPECT_FALSE(header(0, "timestamp").isEmpty());
}

TEST_F(VocabularyClientTest, aRedirectToAnotherOriginNeverCarriesTheAuthorization) {
    using test::httpAnswer;
    using test::RecordingServer;
    // GIVEN a speech service that sends a word request to another origin (another port) and a
    // status request elsewhere on its own origin
    RecordingServer elsewhere(
        [](const auto&) { return httpAnswer(200, R"({"code":200,"data":{"audio_src":"x"}})"); },
        RecordingServer::Tls::on);
    // Built from the running server's origin, so it holds the port that server really has.
    const QByteArray away =
        (elsewhere.origin(QStringLiteral("localhost")) + QStringLiteral("/api/brimwell/speech/v2"))
            .toUtf8();
    // The handler keeps its own copy of the address. It redirects each request except the one for
    // the moved target.
    RecordingServer service(
        [away](const test::RecordedRequest& request) {
            // Checked before the redirect: otherwise the moved target would be redirected as well,
            // and to the other origin.
            if (request.target == "/api/moved") {
                return httpAnswer(200, R"({"code":200,"data":{"audio_src":"same-origin"}})");
            }
            const bool status = request.target.endsWith("/get-task-status");
            // Status 307 keeps the method and the body. The status request gets a relative
            // address, which resolves to the same origin; other requests are sent away.
            return httpAnswer(307, {}, {{"Location", status ? QByteArray("/api/moved") : away}});
        },
        RecordingServer::Tls::on);
    PersonalVocabularyApiOptions options;
    // Gives the wire client the certificates from the test CA file. An unreadable file yields an
    // empty list here, not an error.
    options.http = std::make_shared<WireNetworkClient>(
        QSslCertificate::fromPath(QStringLiteral(CORVANTA_TEST_CERT_DIR "/ca.pem")), nullptr);
    options.speechBaseUrl = service.baseUrl();
    options.readAuthorization = [] { return QStringLiteral("learner@example.com#token"); };
    options.readAccountEmail = []() -> QCoro::Task<QString> { co_return QString(); };
    PersonalVocabularyApi api(std::move(options));

    // WHEN a word is asked for
    const auto outcome = awaitOutcome(api.requestAudioGeneration(kVoice, QStringLiteral("a")));

    // THEN the service got the token, the other origin never did (the redirect is refused)
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests.front().header("authorization"), "learner@example.com#token");
    // This loop also passes when the other server was never asked. The error expected after it is
    // what shows that the redirect was not followed.
    for (const auto& request : elsewhere.requests) {
        EXPECT_FALSE(request.header("authorization"));
    }
    EXPECT_TRUE(outcome.error);

    // AND a redirect within the origin is followed with it, and its answer is the target's
    PersonalVocabularyAudioTask task{QStringLiteral("t"), QStringLiteral("a"), kVoice, QString()};
    const auto moved = awaitOutcome(api.queryAudioGenerationStatus(task));
    ASSERT_TRUE(moved.value) << "the same-origin redirect was not followed: "
                             << test::errorText(moved);
    EXPECT_EQ(moved.value->audioSrc, QStringLiteral("same-origin"));
    // The refused word request, the status request, and its follow-up at the moved target.
    ASSERT_EQ(service.requests.size(), 3u);
    EXPECT_EQ(service.requests.back().target, QByteArray("/api/moved"));
    EXPECT_EQ(service.requests.back().header("authorization"), "learner@example.com#token");
}

TEST_F(VocabularyClientTest, aClientMadeBeforeSignInSendsTheEmailAfterIt) {
    // GIVEN a client made while nobody is signed in
    authorization.clear();
    email.clear();
    // This one reply serves all four calls of the test. It carries the audio at once, so each call
    // makes one request, and the indexes 0 to 3 match the calls.
    network->answer(kSingle, body(R"({"code":200,"data":{"audio_src":"a"}})"));
    auto api = makeClient();
    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("a"))).value);
    EXPECT_TRUE(form(0, "user_email").isEmpty());
    EXPECT_TRUE(header(0, "authorization").isEmpty());

    // WHEN the learner signs in
    authorization = QStringLiteral("demo@corvanta.test#t1");
    // The outer spaces are expected to be gone from the form field.
    email = QStringLiteral(" demo@corvanta.test ");
    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("a"))).value);

    // THEN the next call carries the account's e-mail and token
    EXPECT_EQ(form(1, "user_email"), QStringLiteral("demo@corvanta.test"));
    EXPECT_EQ(header(1, "authorization"), authorization);

    // AND while the sign-in stays, the e-mail is not read again; a new sign-in reads it afresh
    const int reads = emailReads;
    // The authorization is the same as for the call before, so the e-mail reader must not run
    // again.
    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("a"))).value);
    EXPECT_EQ(emailReads, reads);
    // The changed authorization is what tells the client of a new sign-in; with the old one it
    // would go on sending the remembered e-mail.
    authorization = QStringLiteral("other@corvanta.test#t2");
    email = QStringLiteral("other@corvanta.test");
    ASSERT_TRUE(awaitOutcome(api->generateAudio(kVoice, QStringLiteral("a"))).value);
    EXPECT_EQ(form(3, "user_email"), QStringLiteral("other@corvanta.test"));
}

}  // namespace
}  // namespace corvanta
