/*
 * Checks the word card from its payload model up to the state behind its popup: reading and
 * writing the JSON, turning picture paths into addresses, and running the pronunciation button.
 * The file host comes from a provider shared by the whole process, so tests that install one put
 * back nullptr when they end. The audio tests drive the state through a fake player and a fake
 * service; a load stays pending until the test calls finishLoad, which lets them look at the
 * button in between.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <ostream>

#include "l10n/uii18n.h"
#include "models/word_card_data.h"
#include "pickers_fakes.h"
#include "services/utils/json.h"
#include "word_card_popup.h"

namespace corvanta {
namespace {

class WordCardDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        setWordCardFileHostProvider([] { return QStringLiteral("https://files.example.com/"); });
    }
    // The provider outlives the fixture, so without this a later test in the same process would
    // still resolve paths against this host.
    void TearDown() override { setWordCardFileHostProvider(nullptr); }
};

TEST_F(WordCardDataTest, RoundTripsItsOddKeysAndDropsABlankId) {
    // GIVEN a payload with untrimmed texts, a number and an id of spaces
    const Json payload = Json::parse(R"({"word.label": "  apple ",
        "common.shortcut.toggle.translation": "苹果", "phonetic.label": 3.0,
        "audioSrc": null, "imageSrc": " https://img.example/a.webp ", "id": "   "})");

    // WHEN it is read and written again
    const WordCardData card = WordCardData::fromJson(payload);
    const Json written = card.toJson();

    // THEN the texts are trimmed, null is empty, and no "id" key is written
    EXPECT_EQ(card.word, "apple");
    // The payload holds a number here, and its text keeps the fraction: 3.0 becomes "3.0", not
    // "3".
    EXPECT_EQ(card.phonetic, "3.0");
    EXPECT_EQ(card.audioSrc, "");
    EXPECT_FALSE(card.id.has_value());
    EXPECT_TRUE(card.isValid());
    // Comparing the whole dump pins the order of the keys as well as their values.
    EXPECT_EQ(jsonDump(written),
              R"({"word.label":"apple","common.shortcut.toggle.translation":"苹果",)"
              R"("phonetic.label":"3.0","audioSrc":"","imageSrc":"https://img.example/a.webp"})");
    EXPECT_EQ(WordCardData::fromJson(written), card);

    // AND an id survives, trimmed
    const Json withId = Json::parse(R"({"word.label": " ", "id": 42})");
    const WordCardData second = WordCardData::fromJson(withId);
    EXPECT_EQ(second.id, QString("42"));
    // The label of one space trims to nothing, and having an id does not make up for a missing
    // word.
    EXPECT_FALSE(second.isValid());
    // The id arrived as the number 42 but is written back as text.
    EXPECT_EQ(second.toJson()["id"], "42");
}

struct ImageCase {
    const char* source;
    const char* expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ImageCase. A failing case is then named by its quoted source.
void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << '"' << c.source << '"';
}

// Deriving from WordCardDataTest installs the file host for each case. WithParamInterface adds
// only the parameter, because TestWithParam would bring in a second ::testing::Test base.
class WordCardImageTest : public WordCardDataTest,
                          public ::testing::WithParamInterface<ImageCase> {};

TEST_P(WordCardImageTest, NormalisesOntoTheFileHost) {
    EXPECT_EQ(WordCardData::normaliseImageSource(QString::fromUtf8(GetParam().source)),
              QString::fromUtf8(GetParam().expected));
}

// Asset paths are remapped instead of joined to the host: assets/images/cat.png changes both its
// folder and its extension. Full http and https addresses pass through unchanged, and a path with
// a "." or ".." segment gives an empty result instead of being resolved.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordCardImageTest,
    ::testing::Values(
        ImageCase{"", ""}, ImageCase{"   ", ""},
        ImageCase{"/images/cat.webp", "https://files.example.com/images/cat.webp"},
        ImageCase{" images/cat.webp ", "https://files.example.com/images/cat.webp"},
        ImageCase{"https://cdn.example/x.png", "https://cdn.example/x.png"},
        ImageCase{"http://cdn.example/x.png", "http://cdn.example/x.png"},
        ImageCase{"assets/images/cat.png", "assets/app_images/images/cat.webp"},
        // A payload path stays a file on the host: no query, no fragment, no climbing out.
        ImageCase{"images/a?b=1#c.webp", "https://files.example.com/images/a%3Fb=1%23c.webp"},
        ImageCase{"images/a b.webp", "https://files.example.com/images/a%20b.webp"},
        ImageCase{"../secret.webp", ""}, ImageCase{"images/./x.webp", ""}));

TEST(WordCardImageHost, WithoutAFileHostARelativePathHasNoPicture) {
    setWordCardFileHostProvider(nullptr);
    EXPECT_EQ(WordCardData::normaliseImageSource("images/cat.webp"), "");
    // This base has a path and no closing slash. Ordinary URL resolution of "/images/cat.webp"
    // would drop "static"; here the path is appended to the base, with one slash at the join.
    setWordCardFileHostProvider([] { return QStringLiteral("https://files.example.com/static"); });
    EXPECT_EQ(WordCardData::normaliseImageSource("/images/cat.webp"),
              "https://files.example.com/static/images/cat.webp");
    setWordCardFileHostProvider(nullptr);
}

TEST(WordCardImageHost, InstalledHostIsTheConfiguredOne) {
    // The variable is set before the install call, so the result does not depend on whether it is
    // read then or at first use.
    qputenv("CORVANTA_FILE_HOST_BASE_URL", "https://files.test/base/");
    installWordCardFileHost();
    EXPECT_EQ(WordCardData::normaliseImageSource("/x.webp"), "https://files.test/base/x.webp");
    setWordCardFileHostProvider(nullptr);
}

TEST(WordCardLayout, CompactBelow560AndPictureSources) {
    EXPECT_TRUE(WordCardPopupState::isCompactWidth(559));
    EXPECT_FALSE(WordCardPopupState::isCompactWidth(560));
    EXPECT_EQ(WordCardPopupState::pictureUrl("https://cdn.example/x.png"),
              QUrl("https://cdn.example/x.png"));
    // An asset path turns into a local file URL, yet a file: address given directly is refused
    // below.
    EXPECT_TRUE(WordCardPopupState::pictureUrl("assets/app_images/x.webp").isLocalFile());
    // Neither an asset nor http(s): the fallback glyph.
    EXPECT_TRUE(WordCardPopupState::pictureUrl("ftp://cdn.example/x.png").isEmpty());
    EXPECT_TRUE(WordCardPopupState::pictureUrl("file:///etc/passwd").isEmpty());
    EXPECT_TRUE(WordCardPopupState::pictureUrl("").isEmpty());
}

class WordCardAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_shared<testing::FakeWordAudioPlayer>();
        service = std::make_shared<testing::FakeWordAudioService>();
        state = std::make_unique<WordCardPopupState>(player, service);
        state->setWord("apple");
        state->setAudioSrc(" https://audio.example/apple.mp3 ");
    }

    // The fixture shares ownership of both fakes, so they can still be used after a test destroys
    // the state.
    std::shared_ptr<testing::FakeWordAudioPlayer> player;
    std::shared_ptr<testing::FakeWordAudioService> service;
    std::unique_ptr<WordCardPopupState> state;
};

TEST_F(WordCardAudioTest, TheButtonPausesWhatPlaysAndLoadsAnewAfterwards) {
    // WHEN the button is pressed THEN the trimmed source loads and the button is busy
    state->toggleAudio();
    EXPECT_EQ(service->sources, QStringList{"https://audio.example/apple.mp3"});
    EXPECT_TRUE(state->audioLoading());
    EXPECT_FALSE(state->audioButtonEnabled());
    // Active covers loading as well as playing, so it is already true before any sound starts.
    EXPECT_TRUE(state->audioActive());
    state->toggleAudio();  // a second press while loading does nothing
    EXPECT_EQ(service->sources.size(), 1);

    // WHEN the load completes THEN playback starts and the button is free again
    player->finishLoad(true);
    EXPECT_EQ(player->plays, 1);
    EXPECT_FALSE(state->audioLoading());
    EXPECT_TRUE(state->playing());
    EXPECT_TRUE(state->audioButtonEnabled());
    EXPECT_TRUE(state->audioActive());

    // WHEN pressed while playing THEN it pauses without loading
    state->toggleAudio();
    EXPECT_EQ(player->pauses, 1);
    EXPECT_FALSE(state->playing());
    EXPECT_EQ(service->sources.size(), 1);

    // WHEN pressed again THEN the source loads anew and plays
    state->toggleAudio();
    player->finishLoad(true);
    EXPECT_EQ(service->sources.size(), 2);
    EXPECT_EQ(player->plays, 2);
    EXPECT_EQ(state->audioError(), "");
}

TEST_F(WordCardAudioTest, ALoadFailureIsShownOnTheCardAndClearedByTheNextTry) {
    state->toggleAudio();
    player->finishLoad(false);
    EXPECT_FALSE(state->audioLoading());
    EXPECT_FALSE(state->playing());
    EXPECT_EQ(player->plays, 0);
    EXPECT_EQ(state->audioError(), UiI18n::tr("wordCard.audio.failed"));
    // A failed load has to free the button, or the learner could not try again.
    EXPECT_TRUE(state->audioButtonEnabled());

    state->toggleAudio();
    // The message goes as soon as the new load starts, before its result is known.
    EXPECT_EQ(state->audioError(), "");
    player->finishLoad(true);
    EXPECT_TRUE(state->playing());
}

TEST_F(WordCardAudioTest, AssetsLoadDirectlyAndNoSourceDoesNothing) {
    state->setAudioSrc("assets/audio/apple.mp3");
    state->toggleAudio();
    ASSERT_EQ(player->loads.size(), 1);
    // Only the end of the path is compared, since the folder before /data depends on where the
    // program runs.
    EXPECT_TRUE(player->loads.first().endsWith("/data/assets/audio/apple.mp3"));
    EXPECT_TRUE(service->sources.isEmpty());
    player->finishLoad(true);

    state->setAudioSrc("   ");
    // Playback has to end first. While playing, a press would only pause, and the load count would
    // stay at 1 without the blank source being tried at all.
    player->stop();
    state->toggleAudio();
    EXPECT_EQ(player->loads.size(), 1);
    // An untrimmed blank still counts as audio for the button; an empty one does not.
    EXPECT_TRUE(state->hasAudio());
    state->setAudioSrc("");
    EXPECT_FALSE(state->audioButtonEnabled());
    EXPECT_EQ(state->audioButtonLabel(), UiI18n::tr("common.playable.pronunciation"));
}

TEST_F(WordCardAudioTest, ClosingTheCardStopsPlaybackAndALateLoadIsHarmless) {
    state->toggleAudio();
    state.reset();
    // Destroying the state stops the player even though the load is still pending.
    EXPECT_EQ(player->stops, 1);
    // The load that outlived the card ends without starting playback.
    player->finishLoad(true);
    EXPECT_EQ(player->plays, 0);
}

TEST(WordCardTexts, BlankTranslationShowsThePlaceholder) {
    // Neither a player nor a service is needed here, as the test touches only the texts.
    WordCardPopupState state(nullptr, nullptr);
    state.setTranslation("  ");
    EXPECT_EQ(state.translationText(), UiI18n::tr("word.translation.empty"));
    state.setTranslation("苹果");
    EXPECT_EQ(state.translationText(), "苹果");
}

}  // namespace
}  // namespace corvanta
