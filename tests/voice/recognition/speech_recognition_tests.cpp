/*
 * Tests the speech recognition helpers and the remote service that turns a recording into text.
 * The helper tests cover language codes, error messages and the single delivery of a held
 * transcript. The service tests upload to a real local development server, whose printed lines
 * show what was received, while a fake converter and fake timers control the MP3 step and the
 * passing of time. A transcription goes through conversion, upload and cache removal, and the last
 * tests stop it in the upload and in the conversion to check the 30 s bound.
 */
#include "services/audio/audio_mp3_converter.h"
#include "services/backend/backend_crypto.h"
#include "services/backend/backend_http_client.h"
#include "services/network/wire_network_client.h"
#include "services/utils/with_timeout.h"
#include "services/voice/speech_recognition.h"
#include "l10n/uii18n.h"

#include "audio_bytes.h"
#include "coroutine_gate.h"
#include "devserver_fixture.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QRegularExpression>
#include <QSslCertificate>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

TEST(WhisperLanguageCodeTest, shortCodesFollowTheServersTable) {
    // Case, surrounding blanks and the choice of hyphen or underscore do not matter: "  ZH_hant_TW
    // " gives "zh". Some codes map to another one, such as "cmn" to "zh" and "nb" or "nn" to "no".
    // "ar-SA" gets "en", the same result as an empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"cmn-CN", "zh"}, {"  ZH_hant_TW ", "zh"}, {"nb-NO", "no"}, {"nn", "no"},
        {"en-GB", "en"},  {"ja-JP", "ja"},         {"vi-VN", "vi"}, {"ar-SA", "en"},
        {"", "en"},       {"pt_BR", "pt"},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(whisperLanguageCode(code), expected) << code;
    }
}

TEST(SpeechErrorTest, noSpeechPhrasesGiveTheNoRecordingMessage) {
    // Matching ignores case and treats runs of blanks or tabs as one separator, so "speech
    // not\tdetected" counts. Other failures must not match, or they would be shown as a missing
    // recording.
    const std::pair<const char*, bool> cases[] = {
        {"recognizer said no-speech", true},
        {"ERROR_NO_MATCH", true},
        {"speech   not\tdetected", true},
        {"No Speech Detected", true},
        {"NO_MATCH", false},  // becomes "no-match", which is no phrase of the list
        {"HTTP 500", false},
    };
    for (const auto& [text, noSpeech] : cases) {
        EXPECT_EQ(isNoSpeechRecognitionError(QString::fromUtf8(text)), noSpeech) << text;
    }
    const QString failure = UiI18n::tr(QStringLiteral("common.browser.voice.recognitionFailure"));
    EXPECT_EQ(speechRecognitionErrorMessage(QStringLiteral("no-speech")),
              UiI18n::tr(QStringLiteral("common.browser.voice.noRecording")));
    // The detail follows the general message after U+FF1A, the fullwidth colon.
    EXPECT_EQ(speechRecognitionErrorMessage(QStringLiteral("engine down")),
              failure + QChar(0xFF1A) + QStringLiteral("engine down"));
    // A detail of blanks counts as none, so no dangling colon is added.
    EXPECT_EQ(speechRecognitionErrorMessage(QStringLiteral("   ")), failure);
}

TEST(TranscriptDeliveryTest, aHeldTranscriptIsDeliveredOnce) {
    SpeechTranscriptDeliveryPolicy policy{true, QString()};
    EXPECT_FALSE(policy.complete());
    policy.pendingTranscript = QStringLiteral("held");
    QStringList delivered;
    // The first flush has to clear the pending text, otherwise the second one would deliver "held"
    // again.
    flushDeferredSpeechTranscript(policy, [&](const QString& text) { delivered << text; });
    flushDeferredSpeechTranscript(policy, [&](const QString& text) { delivered << text; });
    EXPECT_EQ(delivered, QStringList{"held"});
}

class FakeConverter : public AudioMp3Converter {
public:
    QCoro::Task<std::optional<QByteArray>> convertBytesToMp3(QByteArray bytes,
                                                              QString key) override {
        // Noted before any waiting, so a test can read the key of a conversion that is still
        // parked.
        keys << key;
        Q_UNUSED(bytes);
        if (slow) {
            // The awaitable is a named local and so lives in the coroutine frame across the
            // suspension.
            auto wait = gate.wait();
            co_await wait;
        }
        co_return result;
    }
    // Left unset, it means no MP3 and the service uploads the WAV.
    std::optional<QByteArray> result;
    QStringList keys;
    // Holds each conversion until the test releases the gate.
    bool slow = false;
    testing::CoroutineGate gate;
};

class RemoteSpeechRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.isRunning()) << m_server.startError().toStdString();
        RemoteSpeechRecognitionService::Collaborators parts;
        parts.client = std::make_shared<BackendHttpClient>(
            new WireNetworkClient(QSslCertificate::fromPath(m_server.caFile()), nullptr),
            BackendCrypto(), m_server.baseUrl());
        parts.converter = m_converter;
        // Timers and clock come from the same fake, so advance() moves both together and the 30 s
        // bound is reached without real waiting.
        parts.timers = m_timers.timers();
        parts.clock = m_timers.monotonic();
        // The list is held by shared pointer, so a removal that comes late still has somewhere to
        // be written.
        parts.removeCacheEntry = [removed = m_removed](QString key) -> QCoro::Task<> {
            removed->append(key);
            co_return;
        };
        m_service = std::make_unique<RemoteSpeechRecognitionService>(std::move(parts));
    }

    // Starts transcribing a short recording; `outcome` is set once it has ended.
    void startTranscription(std::optional<test::Outcome<QString>>& outcome) {
        // The lambda captures nothing on purpose: captures would live in the local `run`, which is
        // gone once this function returns, while parameters are copied into the coroutine frame.
        auto run = [](RemoteSpeechRecognitionService* service,
                      std::optional<test::Outcome<QString>>* into) -> QCoro::Task<> {
            // Filled in privately and copied out at the very end, so has_value() on the caller's
            // outcome means the transcription has finished, with either a value or an error.
            test::Outcome<QString> result;
            try {
                result.value = co_await service->transcribe(QStringLiteral("en-US"),
                                                            testing::sineWav(100));
            } catch (...) {
                result.error = std::current_exception();
            }
            *into = result;
        };
        // The task is dropped and the coroutine runs on by itself, so the caller's `outcome` must
        // outlive it.
        run(m_service.get(), &outcome);
    }

    // The stand-in's line about the last speech request.
    QString lastRequestLine() {
        // Later matches replace earlier ones; an empty string means that no speech request was
        // printed.
        QString last;
        for (const QString& line : m_server.outputLines()) {
            if (line.startsWith(QStringLiteral("speech-to-text "))) {
                last = line;
            }
        }
        return last;
    }

    testing::DevServer m_server;
    testing::FakeTimers m_timers;
    std::shared_ptr<FakeConverter> m_converter = std::make_shared<FakeConverter>();
    std::shared_ptr<QStringList> m_removed = std::make_shared<QStringList>();
    std::unique_ptr<RemoteSpeechRecognitionService> m_service;
};

TEST_F(RemoteSpeechRecognitionTest, theConvertedRecordingGoesUpWithBothLanguageFields) {
    ASSERT_TRUE(m_server.configureSpeech(R"({"text": "  Two Words  "})"));
    m_converter->result = testing::id3Bytes(300);
    const QByteArray wav = testing::sineWav(100);
    const auto out = awaitOutcome(m_service->transcribe(QStringLiteral("cmn-CN"), wav));
    ASSERT_FALSE(out.error) << recognitionErrorText(out.error).toStdString();
    // Trimmed, letter case as the server sent it.
    EXPECT_EQ(*out.value, QStringLiteral("Two Words"));
    // The 300 bytes are the converter's result, not the WAV. The short code goes in `language`,
    // while `language_code` keeps the caller's code unchanged.
    EXPECT_EQ(lastRequestLine(),
              QStringLiteral("speech-to-text dictation.mp3 300 bytes language=zh "
                             "language_code=cmn-CN"));
    const QString key = RemoteSpeechRecognitionService::conversionKey(wav);
    EXPECT_TRUE(key.startsWith(QStringLiteral("speech-to-text-")));
    // The prefix has 15 characters and 40 more follow, 55 in all. The key is worked out from the
    // recording's bytes, so the test can compute it independently.
    EXPECT_EQ(key.size(), 15 + 40);
    EXPECT_EQ(m_converter->keys, QStringList{key});
    // The converted entry leaves the cache once the request is over.
    EXPECT_EQ(*m_removed, QStringList{key});
}

TEST_F(RemoteSpeechRecognitionTest, withoutAnMp3TheWavGoesUpAndAFailingCodeFails) {
    const QByteArray wav = testing::sineWav(100);
    const auto out = awaitOutcome(m_service->transcribe(QStringLiteral("ar-SA"), wav));
    ASSERT_FALSE(out.error) << recognitionErrorText(out.error).toStdString();
    // No reply was configured in this test, so this is the server's default text.
    EXPECT_EQ(*out.value, QStringLiteral("Hello World"));
    EXPECT_EQ(lastRequestLine(), QStringLiteral("speech-to-text dictation.wav %1 bytes "
                                                "language=en language_code=ar-SA")
                                     .arg(wav.size()));

    // The failure is described in the configured reply, and its text must reach the learner's
    // message.
    ASSERT_TRUE(m_server.configureSpeech(R"({"fail_code": 500})"));
    const auto failed = awaitOutcome(m_service->transcribe(QStringLiteral("en-US"), wav));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(speechRecognitionErrorMessage(failed.error),
              UiI18n::tr(QStringLiteral("common.browser.voice.recognitionFailure")) +
                  QChar(0xFF1A) + QStringLiteral("speech engine failed"));
    // Removed after the failure as well.
    EXPECT_EQ(m_removed->size(), 2);
}

TEST_F(RemoteSpeechRecognitionTest, emptyAudioSendsNothing) {
    // The server may have printed lines already, so the check compares counts instead of expecting
    // none.
    const qsizetype lines = m_server.outputLines().size();
    const auto out = awaitOutcome(m_service->transcribe(QStringLiteral("en-US"), {}));
    EXPECT_EQ(*out.value, QString());
    EXPECT_TRUE(m_converter->keys.isEmpty());
    EXPECT_EQ(m_server.outputLines().size(), lines);
}

TEST_F(RemoteSpeechRecognitionTest, aBodyThatStallsAfterItsHeadFailsAtTheBound) {
    ASSERT_TRUE(m_server.configureSpeech(R"({"stall_body": true})"));
    std::optional<test::Outcome<QString>> outcome;
    startTranscription(outcome);
    // Time may only move once the server has reported the stall; advancing earlier would test a
    // timeout in some other phase.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_server.outputLines().contains(QStringLiteral("POST /api/speech-to-text body stalled")); },
        10000));
    // The head has come; the rest never does. Still waiting just short of the bound.
    m_timers.advance(29999);
    // Gives a timeout that fired too early the chance to finish and be noticed. The next
    // millisecond completes the 30000.
    QCoreApplication::processEvents();
    EXPECT_FALSE(outcome);
    m_timers.advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), TaskTimedOut);
    EXPECT_EQ(m_removed->size(), 1);
}

TEST_F(RemoteSpeechRecognitionTest, aConversionSlowerThanTheBoundUploadsNothingAndLeavesNoEntry) {
    // GIVEN a conversion that is still running when the 30 s bound fires
    m_converter->slow = true;
    m_converter->result = testing::id3Bytes(300);
    std::optional<test::Outcome<QString>> outcome;
    startTranscription(outcome);
    // The coroutine runs straight through to the gate inside startTranscription, so it is parked
    // here without any event processing.
    ASSERT_EQ(m_converter->gate.parked(), 1);
    const qsizetype linesBefore = m_server.outputLines().size();
    m_timers.advance(30000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), TaskTimedOut);
    // The timeout may itself have removed the entry, so the wait below looks for one more removal
    // than this and not for a fixed number.
    const qsizetype removalsAtTheBound = m_removed->size();

    // WHEN the conversion lands afterwards
    m_converter->gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_removed->size() > removalsAtTheBound; }, 5000));

    // THEN the entry it wrote is dropped again and only a later recording reaches the server
    EXPECT_EQ(m_removed->last(), m_converter->keys.constFirst());
    m_converter->slow = false;
    // A recording of another length has other bytes.
    const auto later = awaitOutcome(m_service->transcribe(QStringLiteral("en-US"),
                                                          testing::sineWav(120)));
    ASSERT_FALSE(later.error) << recognitionErrorText(later.error).toStdString();
    const QStringList lines = m_server.outputLines().mid(linesBefore);
    // One line for the later recording. A second would mean that the conversion which landed late
    // had been uploaded after all.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^speech-to-text "))).size(), 1);
}

}  // namespace
}  // namespace corvanta
