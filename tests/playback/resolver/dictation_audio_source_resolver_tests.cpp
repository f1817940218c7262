/*
 * Checks how a dictation word's text, stored source, accent and voice become a playable audio
 * source. The first tests call the single steps: object keys, accent change, candidate order and
 * speech voice. The later ones run ensureWordAudioSource(), which tries online candidates through
 * the audio service, falls back to generated speech and ends with a cached file. The fixture's
 * fields supply section, accent and stored source through callbacks, while the fake network and
 * timers decide when a download answers or a limit runs out.
 */
#include "pages/dictation/playback/dictation_audio_source_resolver.h"
#include "services/audio/audio_cache_file_store.h"
#include "services/audio/audio_cache_layout.h"
#include "services/audio/audio_mp3_converter.h"
#include "services/audio/reliable_audio_service.h"
#include "services/audio/shared_audio_session.h"
#include "services/backend/backend_interface_text.h"
#include "services/storage/app_directories.h"

#include "audio_bytes.h"
#include "fake_audio_service.h"
#include "fake_audio_network.h"
#include "fake_ffmpeg_runner.h"
#include "fake_speech_api.h"
#include "fake_timers.h"
#include "task_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;
using testing::FakeAudioNetwork;
using Reply = FakeAudioNetwork::Reply;

const QString kFiles = testing::kFakeAudioFileHost;
const QString kAssets = testing::kFakeFallbackAssetHost;
const QString kGbD = QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-D/apple.mp3");

// Looks the voice up in the app's own list, so the tests use real entries. An unknown name is
// recorded as a failure and the first voice is returned, because ADD_FAILURE does not stop the
// test and a value is still needed.
VocabularySpeaker voiceNamed(const QString& name) {
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        for (const VocabularySpeaker& speaker : language.speakers()) {
            if (speaker.name() == name) {
                return speaker;
            }
        }
    }
    ADD_FAILURE() << "no voice " << name.toStdString();
    return vocabularyLanguages().constFirst().speakers().constFirst();
}

// Builds a word whose record and current source can differ: fromJson sees only recordSource, and
// audioSrc is overwritten afterwards. A word with a local file can thus still carry an online
// source in its record.
WordData wordWith(const QString& text, const QString& audioSrc, const QString& recordSource = {}) {
    Json record = {{"word", text.toStdString()}, {"id", "w1"}};
    if (!recordSource.isEmpty()) {
        record["audio_src"] = recordSource.toStdString();
    }
    WordData word = WordData::fromJson(record);
    word.audioSrc = audioSrc;
    return word;
}

Reply notFound() {
    Reply reply;
    reply.status = 404;
    return reply;
}

// Joins one host and one object key; a test that needs a reply from both hosts calls it once for
// each.
QString onBoth(const QString& key, const QString& host) {
    return host + QLatin1Char('/') + key;
}

class DictationAudioSourceResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without a
        // resolver.
        ASSERT_TRUE(m_fakes.root.isValid());
        m_resolver = std::make_unique<DictationAudioSourceResolver>(inputs());
    }

    // The lambdas read the fixture's fields at each call, so a test can switch accent, section or
    // stored source under one resolver, even in the middle of a resolution. The speech, audio and
    // timer inputs are fixed when it is built.
    DictationAudioSourceInputs inputs() {
        DictationAudioSourceInputs in;
        in.sectionGeneration = [this] { return m_generation; };
        in.accent = [this] { return m_accent; };
        in.keepSourceAccent = [this] { return m_article; };
        in.storedSource = [this](const WordData&) { return m_stored; };
        in.sectionVoice = [this] { return m_sectionVoice; };
        in.speech = &m_speech;
        in.audio = m_fakes.service.get();
        in.timers = m_timers.timers();
        return in;
    }
    // Lets queued continuations and the store's background writes run until `done` holds.
    template <typename Predicate>
    bool settle(Predicate done) {
        // Waits at most 5 s of real time and returns whether the condition was met; the fake clock
        // does not move here.
        return QTest::qWaitFor(done, 5000);
    }

    // The service's own limits never run out here: only the resolver's clock moves.
    testing::FakeAudioService m_fakes;
    // This is the audio service's network, so its urls and counts show downloads. The speech fake
    // gets a network of its own, and its calls do not mix into these counts.
    const std::shared_ptr<FakeAudioNetwork> m_network = m_fakes.network;
    testing::FakeTimers m_timers;
    testing::FakeSpeechApi m_speech{std::make_shared<FakeAudioNetwork>()};
    std::unique_ptr<DictationAudioSourceResolver> m_resolver;
    quint64 m_generation = 1;
    QString m_accent = QStringLiteral("en-US");
    bool m_article = false;
    std::optional<QString> m_stored;
    std::optional<VocabularySpeaker> m_sectionVoice;
};

TEST(DictationWordAudioObjectKeys, nameFormsPerVoiceWithOnlyQuestionAndHashEscaped) {
    const VocabularySpeaker usD = voiceNamed("en-US-Standard-D");
    const QString prefix = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/");
    struct Case {
        QString text;
        QStringList names;
    };
    // A text gives up to three names: trimmed as typed, whitespace runs turned into one semicolon,
    // and runs turned into one comma; equal names appear once. So " ice  cream " keeps its double
    // space in the first form only. A question mark becomes %3F and a hash %23, but the % of 50%
    // stays. A lower-case .mp3 ending is not added again, whereas Apple.MP3 gets a second one.
    const std::vector<Case> cases = {
        {"apple", {"apple.mp3"}},
        {" ice  cream ", {"ice  cream.mp3", "ice;cream.mp3", "ice,cream.mp3"}},
        {"How are you?", {"How are you%3F.mp3", "How;are;you%3F.mp3", "How,are,you%3F.mp3"}},
        {"#1 50%", {"%231 50%.mp3", "%231;50%.mp3", "%231,50%.mp3"}},
        {"hello.mp3", {"hello.mp3"}},
        {"Apple.MP3", {"Apple.MP3.mp3"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const QString& name : c.names) {
            expected.append(prefix + name);
        }
        EXPECT_EQ(dictationWordAudioObjectKeys(c.text, usD), expected) << c.text.toStdString();
    }
}

TEST_F(DictationAudioSourceResolverTest, sourceForAccentMovesEnglishVoicesAndKeepsTheLetter) {
    struct Case {
        const char* accent;
        const char* source;
        const char* moved;
    };
    // Matching ignores case, and the rewritten parts get the normal spelling while the voice
    // letter is copied as written: standard-c becomes Standard-c. The locale must stand alone, so
    // en-GBX is left as it is, and so are the Japanese source and any source under the mixed
    // accent.
    const std::vector<Case> cases = {
        {"en-US", "x/EN-gb/en-gb-standard-c/apple.mp3", "x/en-US/en-US-Standard-c/apple.mp3"},
        {"en-GB", " a/en-US/en-US-Standard-D/b.mp3 ", "a/en-GB/en-GB-Standard-D/b.mp3"},
        {"en-GB", "voice en-US", "voice en-GB"},
        {"en-US", "a/en-GBX/b.mp3", "a/en-GBX/b.mp3"},
        {"en-US", "a/ja-JP/ja-JP-Standard-B/b.mp3", "a/ja-JP/ja-JP-Standard-B/b.mp3"},
        {"mixed", "a/en-GB/en-GB-Standard-C/b.mp3", "a/en-GB/en-GB-Standard-C/b.mp3"},
        {"en-US", "  ", ""},
    };
    for (const Case& c : cases) {
        m_accent = QString::fromLatin1(c.accent);
        EXPECT_EQ(m_resolver->sourceForAccent(QString::fromLatin1(c.source)), QString::fromLatin1(c.moved))
            << c.accent << " " << c.source;
    }
}

TEST_F(DictationAudioSourceResolverTest, candidatesFollowTheAccentUnlessMixedOrAnArticle) {
    const WordData word = wordWith("apple", kGbD);
    const QString usD = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    const QString usC = QStringLiteral("brimwell/audios/en-US/en-US-Standard-C/apple.mp3");
    // For en-US the voice with the source's own letter comes first (D), then the other one (C),
    // and the unmoved en-GB key stays last as a fallback.
    EXPECT_EQ(m_resolver->candidatesForWord(word), (QStringList{usD, usC, kGbD}));
    EXPECT_EQ(m_resolver->sourceForWord(word), usD);
    m_accent = QStringLiteral("mixed");
    EXPECT_EQ(m_resolver->candidatesForWord(word), QStringList{kGbD});
    m_accent = QStringLiteral("en-US");
    // The accent is en-US again, as in the first check, so only the article flag can cause the
    // different result.
    m_article = true;
    EXPECT_EQ(m_resolver->candidatesForWord(word), QStringList{kGbD});
}

TEST_F(DictationAudioSourceResolverTest, aLocalSourceResolvesThroughStoredSourcesElseRebuiltKeys) {
    const QString local = QStringLiteral("file:///old/apple.mp3");
    // The word's own record keeps an online source, then the section's stored lookup.
    m_stored = QStringLiteral(" https://cdn.example/a.mp3 ");
    // The local file is not offered as an online source, and the record's en-GB key is returned
    // unmoved although the accent is en-US.
    EXPECT_EQ(m_resolver->onlineSources(wordWith("apple", local, kGbD)),
              (QStringList{kGbD, QStringLiteral("https://cdn.example/a.mp3")}));
    m_stored = QStringLiteral("file:///elsewhere.mp3");
    // A stored source that is itself a local file does not count, so keys are rebuilt from the
    // word and the accent, voice D before voice C. Only the first two entries are compared here.
    EXPECT_EQ(m_resolver->onlineSources(wordWith("apple", local)).mid(0, 2),
              (QStringList{"brimwell/audios/en-US/en-US-Standard-D/apple.mp3",
                           "brimwell/audios/en-US/en-US-Standard-C/apple.mp3"}));
    m_accent = QStringLiteral("en-GB");
    EXPECT_EQ(m_resolver->onlineSources(wordWith("apple", local)),
              (QStringList{"brimwell/audios/en-GB/en-GB-Standard-D/apple.mp3",
                           "brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3"}));
    // A section voice goes first.
    m_sectionVoice = voiceNamed("en-GB-Standard-C");
    EXPECT_EQ(m_resolver->onlineSources(wordWith("apple", local)).constFirst(),
              QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3"));
    // No source at all: straight to speech, keyed by the accent and the word.
    m_stored.reset();
    EXPECT_TRUE(m_resolver->onlineSources(wordWith(" Apple ", {})).isEmpty());
    // The word is trimmed and lower-cased in the key, so " Apple " and "apple" would give the same
    // one.
    EXPECT_EQ(m_resolver->generationKey(wordWith(" Apple ", {})), QStringLiteral("en-GB_apple"));
    // With a local source the key is the first online source, here the one of the section voice
    // set above.
    EXPECT_EQ(m_resolver->generationKey(wordWith("apple", local)),
              QStringLiteral("brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3"));
}

TEST_F(DictationAudioSourceResolverTest, theSpeechVoiceFollowsTheSourceTheSectionAndTheAccent) {
    struct Case {
        const char* name;
        const char* accent;
        const char* source;
        const char* sectionVoice;
        const char* expected;
    };
    // A Japanese voice, named by the source or by the section, is kept under en-US. An English
    // voice gives way to a set accent: en-US-Standard-C under en-GB becomes en-GB-Standard-D, so
    // its letter is not carried over as it is in sourceForAccent(). Under mixed, the source's
    // English voice stays.
    const std::vector<Case> cases = {
        {"named Japanese voice", "en-US", "brimwell/audios/ja-JP/ja-JP-Standard-B/x.mp3", "",
         "ja-JP-Standard-B"},
        {"English under en-GB", "en-GB", "", "en-US-Standard-C", "en-GB-Standard-D"},
        {"English source, mixed", "mixed", "brimwell/audios/en-GB/en-GB-Standard-C/x.mp3", "",
         "en-GB-Standard-C"},
        {"English source, accent wins", "en-US", "brimwell/audios/en-GB/en-GB-Standard-C/x.mp3",
         "", "en-US-Standard-D"},
        {"foreign section voice", "en-US", "", "ja-JP-Standard-C", "ja-JP-Standard-C"},
        {"mixed, no source", "mixed", "", "", "en-US-Standard-D"},
    };
    for (const Case& c : cases) {
        m_accent = QString::fromLatin1(c.accent);
        m_sectionVoice = std::string(c.sectionVoice).empty()
                             ? std::nullopt
                             : std::optional(voiceNamed(QString::fromLatin1(c.sectionVoice)));
        EXPECT_EQ(m_resolver->selectedSpeakerForWord(wordWith("x", QString::fromLatin1(c.source))).name(),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST_F(DictationAudioSourceResolverTest, candidatesThatAllFailAtOnceGoStraightToSpeech) {
    // GIVEN every host answers 404 for both accent candidates
    const QString usD = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    const QString usC = QStringLiteral("brimwell/audios/en-US/en-US-Standard-C/apple.mp3");
    // Two keys on two hosts make four 404 replies. They all come at once, because a slow candidate
    // would take the retry path instead.
    for (const QString& key : {usD, usC}) {
        m_network->answer(onBoth(key, kFiles), notFound());
        m_network->answer(onBoth(key, kAssets), notFound());
    }
    const QString spoken = kFiles + QStringLiteral("/brimwell/tts/apple.mp3");
    m_speech.singleSources.insert(QStringLiteral("apple"), spoken);
    // Speech yields only an address. The audio service still has to download it, so the address
    // needs a reply of its own.
    m_network->answer(spoken, testing::FakeAudioService::mp3());

    // WHEN the word resolves, with no time passing
    const auto source = awaitOutcome(m_resolver->ensureWordAudioSource(wordWith("apple", usD)));

    // THEN speech was generated without the 10 s retry, and its cache file is the source
    ASSERT_TRUE(source.value && *source.value);
    // The outer optional says that the task finished with a result, the inner one that a source
    // was found; hence the double dereference.
    EXPECT_TRUE((*source.value)->startsWith(QLatin1String("file://")));
    EXPECT_EQ(m_speech.singles.size(), 1);
    EXPECT_EQ(m_speech.singles.constFirst().second, QStringLiteral("en-US-Standard-D"));
    // Each host was asked once: no second attempt.
    EXPECT_EQ(m_network->count(onBoth(usD, kFiles)), 1);
    EXPECT_EQ(m_network->count(onBoth(usD, kAssets)), 1);
    // The stored result now replaces the candidate list, so the next lookup of this word gives the
    // cached file alone.
    EXPECT_EQ(m_resolver->candidatesForWord(wordWith("apple", usD)), QStringList{**source.value});
}

TEST_F(DictationAudioSourceResolverTest, aSlowAttemptClearsRetriesThenSpeaksAndStartsNothingAfterItsLimit) {
    // GIVEN a local source and no stored one: rebuilt keys for "How are you?", whose first
    // download never answers in time
    const WordData word = wordWith("How are you?", QStringLiteral("file:///old/how.mp3"));
    // The object key already contains %3F for the question mark. In the request address its spaces
    // become %20, but the %3F is not encoded a second time.
    const QString first =
        kFiles + QStringLiteral("/brimwell/audios/en-US/en-US-Standard-D/How%20are%20you%3F.mp3");
    // The true argument holds the reply back until release(), so time limits can pass while the
    // download stays open.
    m_network->answer(first, testing::FakeAudioService::mp3(true));
    const QString spoken = kFiles + QStringLiteral("/brimwell/tts/how.mp3");
    m_speech.singleSources.insert(QStringLiteral("How are you?"), spoken);
    m_network->answer(spoken, testing::FakeAudioService::mp3());

    // WHEN it resolves and 2 s pass
    auto resolving = m_resolver->ensureWordAudioSource(word);
    // The first request goes out before the call returns, without a turn of the event loop.
    ASSERT_EQ(m_network->urls, QStringList{first});
    // The first attempt gets 2 s. After that the retry starts from the first candidate again
    // instead of going on to the next one.
    m_timers.advance(2000);
    // THEN its cache entries are removed and the same candidate is asked again
    ASSERT_TRUE(settle([&] { return m_network->count(first) == 2; }));
    // WHEN 10 s more pass
    m_timers.advance(10000);
    const auto source = awaitOutcome(std::move(resolving));

    // THEN speech was generated, and neither cut-off attempt went on to the next key
    ASSERT_TRUE(source.value && *source.value);
    EXPECT_EQ(m_speech.singles.size(), 1);
    // Two attempts at the first key, then speech. An attempt that kept running after its limit
    // would add another spelling or voice to this list.
    EXPECT_EQ(m_network->urls, (QStringList{first, first, spoken}));
    // AND the downloads already started still fill the cache once they answer
    m_network->release();
    // The cache entry is named after the object key with its plain spaces, not after the encoded
    // address.
    const QString entry = QDir(audioCacheDirectory())
                              .filePath(audioCacheEntryName(QStringLiteral(
                                  "brimwell/audios/en-US/en-US-Standard-D/How are you%3F.mp3")));
    ASSERT_TRUE(settle([&] { return QFile::exists(entry); }));
    // The late replies must not set the key order going again: there is no fourth request.
    EXPECT_EQ(m_network->urls.size(), 3);
}

TEST_F(DictationAudioSourceResolverTest, twoCallsShareOneResolution) {
    const QString usD = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    // The held reply keeps the first resolution open while the second call comes in. With an
    // immediate answer the second call could be served from the finished result, and sharing would
    // not be tested.
    m_network->answer(onBoth(usD, kFiles), testing::FakeAudioService::mp3(true));
    auto a = m_resolver->ensureWordAudioSource(wordWith("apple", usD));
    // A separate but equal WordData, so sharing cannot depend on passing the same object.
    auto b = m_resolver->ensureWordAudioSource(wordWith("apple", usD));
    m_network->release();
    const auto first = awaitOutcome(std::move(a));
    const auto second = awaitOutcome(std::move(b));
    ASSERT_TRUE(first.value && *first.value);
    EXPECT_EQ(*first.value, *second.value);
    EXPECT_EQ(m_network->count(onBoth(usD, kFiles)), 1);
}

TEST_F(DictationAudioSourceResolverTest, aResolutionThatOutlivesItsSectionOrAccentStoresNothing) {
    const QString usD = QStringLiteral("brimwell/audios/en-US/en-US-Standard-D/apple.mp3");
    for (const bool accentChange : {false, true}) {
        SCOPED_TRACE(accentChange ? "accent" : "section");
        m_accent = QStringLiteral("en-US");
        // Both the resolver's results and the file cache are emptied: a file left by the earlier
        // pass could end this resolution before the accent or the section changes.
        m_resolver->clear();
        awaitOutcome(m_fakes.service->clearAudioCache());
        m_network->answer(onBoth(usD, kFiles), testing::FakeAudioService::mp3(true));
        const WordData word = wordWith("apple", usD);
        auto resolving = m_resolver->ensureWordAudioSource(word);
        if (accentChange) {
            m_accent = QStringLiteral("en-GB");
        } else {
            ++m_generation;
        }
        m_network->release();
        const auto source = awaitOutcome(std::move(resolving));
        ASSERT_TRUE(source.value);
        // The task ends without an error, but its inner optional is empty: a result that comes too
        // late is reported as no source.
        EXPECT_FALSE(*source.value);
        // Candidates depend on the accent, so en-US is restored before the comparison. The
        // generation can stay raised, as it only has to hold still during a resolution.
        m_accent = QStringLiteral("en-US");
        // Nothing was stored: the candidates are still the online ones.
        EXPECT_EQ(m_resolver->candidatesForWord(word).constFirst(), usD);
    }
}

}  // namespace
}  // namespace corvanta
