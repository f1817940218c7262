#include "models/vocabulary_language.h"

#include "models/word_data.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <map>
#include <optional>

using namespace corvanta;

namespace {

// The tables below are transcribed from the product's voice tables, independently of the code.
struct LanguageCase {
    const char* id;
    const char* languageTag;
    const char* labelKey;
    const char* voiceNames;  // space-separated, default first
};

struct VoiceCase {
    const char* name;
    const char* languageCode;
    const char* labelKey;
};

struct AliasRowCase {
    const char* speakerName;
    const char* aliases;  // space-separated, stored order
};

const LanguageCase kLanguageRows[] = {
    {"english", "en", "pageStyle.transcribe.language.english",
     "en-US-Standard-D en-US-Standard-C en-GB-Standard-D en-GB-Standard-C en-AU-Standard-D "
     "en-AU-Standard-C en-IN-Standard-C en-IN-Standard-D"},
    {"japanese", "ja", "pageStyle.transcribe.language.japanese",
     "ja-JP-Standard-C ja-JP-Standard-B"},
    {"korean", "ko", "common.korean.language", "ko-KR-Standard-C ko-KR-Standard-B"},
    {"spanish", "es", "common.spanish", "es-ES-Standard-E es-ES-Standard-D"},
    {"french", "fr", "common.french", "fr-FR-Standard-D fr-FR-Standard-C"},
    {"german", "de", "common.german", "de-DE-Standard-D de-DE-Standard-C"},
    {"italian", "it", "common.italian", "it-IT-Standard-C it-IT-Standard-A"},
    {"finnish", "fi", "common.finnish.text", "fi-FI-Standard-A fi-FI-Standard-B"},
    {"norwegian", "nb", "common.norwegian", "nb-NO-Standard-A nb-NO-Standard-B"},
    {"swedish", "sv", "common.swedish", "sv-SE-Standard-F sv-SE-Standard-D"},
    {"dutch", "nl", "common.dutch", "nl-NL-Standard-A nl-NL-Standard-B"},
    {"danish", "da", "common.danish", "da-DK-Standard-A da-DK-Standard-C"},
    {"portuguese", "pt", "common.portuguese", "pt-PT-Standard-B pt-PT-Standard-D"},
    {"russian", "ru", "common.russian", "ru-RU-Standard-D ru-RU-Standard-C"},
    {"chinese", "zh", "common.language.chinese", "cmn-CN-Standard-C cmn-CN-Standard-A"},
    {"taiwan_chinese", "zh-TW", "common.chinese.taiwan", "cmn-TW-Standard-B cmn-TW-Standard-A"},
    {"cantonese", "yue", "common.english.cantonese", "yue-HK-Standard-B yue-HK-Standard-C"},
};
const VoiceCase kVoiceRows[] = {
    {"en-US-Standard-D", "en-US", "voice.men.text"},
    {"en-US-Standard-C", "en-US", "voice.voice.woman"},
    {"en-GB-Standard-D", "en-GB", "common.english.men.sVoice"},
    {"en-GB-Standard-C", "en-GB", "voice.woman.text"},
    {"en-AU-Standard-D", "en-AU", "common.macao.men.sVoice"},
    {"en-AU-Standard-C", "en-AU", "common.hungarian.women.sVoice"},
    {"en-IN-Standard-C", "en-IN", "voice.men"},
    {"en-IN-Standard-D", "en-IN", "voice.woman"},
    {"ja-JP-Standard-C", "ja-JP", "common.male.voice"},
    {"ja-JP-Standard-B", "ja-JP", "common.woman.voice"},
    {"ko-KR-Standard-C", "ko-KR", "common.male.voice"},
    {"ko-KR-Standard-B", "ko-KR", "common.woman.voice"},
    {"es-ES-Standard-E", "es-ES", "common.male.voice"},
    {"es-ES-Standard-D", "es-ES", "common.woman.voice"},
    {"fr-FR-Standard-D", "fr-FR", "common.male.voice"},
    {"fr-FR-Standard-C", "fr-FR", "common.woman.voice"},
    {"de-DE-Standard-D", "de-DE", "common.male.voice"},
    {"de-DE-Standard-C", "de-DE", "common.woman.voice"},
    {"it-IT-Standard-C", "it-IT", "common.male.voice"},
    {"it-IT-Standard-A", "it-IT", "common.woman.voice"},
    {"fi-FI-Standard-A", "fi-FI", "common.voice.female1"},
    {"fi-FI-Standard-B", "fi-FI", "common.voice.female2"},
    {"nb-NO-Standard-A", "nb-NO", "common.woman.voice"},
    {"nb-NO-Standard-B", "nb-NO", "common.male.voice"},
    {"sv-SE-Standard-F", "sv-SE", "common.woman.voice"},
    {"sv-SE-Standard-D", "sv-SE", "common.male.voice"},
    {"nl-NL-Standard-A", "nl-NL", "common.woman.voice"},
    {"nl-NL-Standard-B", "nl-NL", "common.male.voice"},
    {"da-DK-Standard-A", "da-DK", "common.woman.voice"},
    {"da-DK-Standard-C", "da-DK", "common.male.voice"},
    {"pt-PT-Standard-B", "pt-PT", "common.male.voice"},
    {"pt-PT-Standard-D", "pt-PT", "common.woman.voice"},
    {"ru-RU-Standard-D", "ru-RU", "common.male.voice"},
    {"ru-RU-Standard-C", "ru-RU", "common.woman.voice"},
    {"cmn-CN-Standard-C", "cmn-CN", "common.male.voice"},
    {"cmn-CN-Standard-A", "cmn-CN", "common.woman.voice"},
    {"cmn-TW-Standard-B", "cmn-TW", "common.male.voice"},
    {"cmn-TW-Standard-A", "cmn-TW", "common.woman.voice"},
    {"yue-HK-Standard-B", "yue-HK", "common.male.voice"},
    {"yue-HK-Standard-C", "yue-HK", "common.woman.voice"},
};
const AliasRowCase kAliasRows[] = {
    {"en-US-Standard-D",
     "en-US-Standard-D en-US-Studio-Q en-US-Neural2-D en-US-Chirp3-HD-Achird en-US-Wavenet-D"},
    {"en-US-Standard-C",
     "en-US-Standard-C en-US-Studio-O en-US-Neural2-C en-US-Chirp3-HD-Achernar en-US-Wavenet-C"},
    {"en-GB-Standard-D",
     "en-GB-Standard-D en-GB-Studio-B en-GB-Neural2-D en-GB-Chirp3-HD-Achird en-GB-Wavenet-D"},
    {"en-GB-Standard-C",
     "en-GB-Standard-C en-GB-Studio-C en-GB-Neural2-C en-GB-Chirp3-HD-Achernar en-GB-Wavenet-C"},
    {"en-AU-Standard-D", "en-AU-Standard-D en-AU-Chirp3-HD-Achird en-AU-Neural2-B en-AU-Wavenet-B"},
    {"en-AU-Standard-C",
     "en-AU-Standard-C en-AU-Chirp3-HD-Achernar en-AU-Neural2-A en-AU-Wavenet-A"},
    {"en-IN-Standard-C", "en-IN-Standard-C en-IN-Chirp3-HD-Achird en-IN-Neural2-B en-IN-Wavenet-B"},
    {"en-IN-Standard-D",
     "en-IN-Standard-D en-IN-Chirp3-HD-Achernar en-IN-Neural2-A en-IN-Wavenet-A"},
    {"ja-JP-Standard-C", "ja-JP-Standard-C ja-JP-Chirp3-HD-Achird ja-JP-Neural2-C ja-JP-Wavenet-C"},
    {"ja-JP-Standard-B",
     "ja-JP-Standard-B ja-JP-Chirp3-HD-Achernar ja-JP-Neural2-B ja-JP-Wavenet-A"},
    {"ko-KR-Standard-C", "ko-KR-Standard-C ko-KR-Chirp3-HD-Achird ko-KR-Neural2-C ko-KR-Wavenet-C"},
    {"ko-KR-Standard-B",
     "ko-KR-Standard-B ko-KR-Chirp3-HD-Achernar ko-KR-Neural2-B ko-KR-Wavenet-A"},
    {"es-ES-Standard-E",
     "es-ES-Standard-E es-ES-Studio-F es-ES-Neural2-F es-ES-Chirp3-HD-Achird es-ES-Wavenet-E"},
    {"es-ES-Standard-D",
     "es-ES-Standard-D es-ES-Studio-C es-ES-Neural2-A es-ES-Chirp3-HD-Achernar es-ES-Wavenet-F "
     "es-ES-Standard-F"},
    {"fr-FR-Standard-D",
     "fr-FR-Standard-D fr-FR-Studio-D fr-FR-Neural2-G fr-FR-Chirp3-HD-Achird fr-FR-Wavenet-G "
     "fr-FR-Standard-G"},
    {"fr-FR-Standard-C",
     "fr-FR-Standard-C fr-FR-Studio-A fr-FR-Neural2-F fr-FR-Chirp3-HD-Achernar fr-FR-Wavenet-F "
     "fr-FR-Standard-F"},
    {"de-DE-Standard-D",
     "de-DE-Standard-D de-DE-Studio-B de-DE-Neural2-H de-DE-Chirp3-HD-Achird de-DE-Wavenet-H "
     "de-DE-Standard-H"},
    {"de-DE-Standard-C",
     "de-DE-Standard-C de-DE-Studio-C de-DE-Neural2-G de-DE-Chirp3-HD-Achernar de-DE-Wavenet-G "
     "de-DE-Standard-G"},
    {"it-IT-Standard-C",
     "it-IT-Standard-C it-IT-Chirp3-HD-Achird it-IT-Neural2-F it-IT-Wavenet-F it-IT-Standard-F"},
    {"it-IT-Standard-A",
     "it-IT-Standard-A it-IT-Chirp3-HD-Achernar it-IT-Neural2-A it-IT-Wavenet-E it-IT-Standard-E"},
    {"fi-FI-Standard-A", "fi-FI-Standard-A fi-FI-Chirp3-HD-Aoede fi-FI-Wavenet-B fi-FI-Standard-B"},
    {"fi-FI-Standard-B", "fi-FI-Standard-B fi-FI-Chirp3-HD-Achernar fi-FI-Wavenet-B"},
    {"nb-NO-Standard-B",
     "nb-NO-Standard-B nb-NO-Chirp3-HD-Achird nb-NO-Wavenet-G nb-NO-Standard-G"},
    {"nb-NO-Standard-A",
     "nb-NO-Standard-A nb-NO-Chirp3-HD-Achernar nb-NO-Wavenet-F nb-NO-Standard-F"},
    {"sv-SE-Standard-D", "sv-SE-Standard-D sv-SE-Chirp3-HD-Achird sv-SE-Wavenet-C"},
    {"sv-SE-Standard-F", "sv-SE-Standard-F sv-SE-Chirp3-HD-Achernar sv-SE-Wavenet-A"},
    {"nl-NL-Standard-B",
     "nl-NL-Standard-B nl-NL-Chirp3-HD-Achird nl-NL-Wavenet-G nl-NL-Standard-G"},
    {"nl-NL-Standard-A",
     "nl-NL-Standard-A nl-NL-Chirp3-HD-Achernar nl-NL-Wavenet-F nl-NL-Standard-F"},
    {"da-DK-Standard-C",
     "da-DK-Standard-C da-DK-Chirp3-HD-Achird da-DK-Wavenet-G da-DK-Standard-G"},
    {"da-DK-Standard-A",
     "da-DK-Standard-A da-DK-Chirp3-HD-Achernar da-DK-Neural2-F da-DK-Wavenet-F da-DK-Standard-F"},
    {"pt-PT-Standard-B", "pt-PT-Standard-B pt-PT-Wavenet-F pt-PT-Standard-F"},
    {"pt-PT-Standard-D", "pt-PT-Standard-D pt-PT-Wavenet-E pt-PT-Standard-E"},
    {"ru-RU-Standard-D", "ru-RU-Standard-D ru-RU-Chirp3-HD-Charon ru-RU-Wavenet-B"},
    {"ru-RU-Standard-C", "ru-RU-Standard-C ru-RU-Chirp3-HD-Aoede ru-RU-Wavenet-A"},
    {"cmn-CN-Standard-C", "cmn-CN-Standard-C cmn-CN-Chirp3-HD-Achird cmn-CN-Wavenet-B"},
    {"cmn-CN-Standard-A", "cmn-CN-Standard-A cmn-CN-Chirp3-HD-Achernar cmn-CN-Wavenet-A"},
    {"cmn-TW-Standard-B", "cmn-TW-Standard-B cmn-TW-Chirp3-HD-Achird cmn-TW-Wavenet-B"},
    {"cmn-TW-Standard-A", "cmn-TW-Standard-A cmn-TW-Chirp3-HD-Achernar cmn-TW-Wavenet-A"},
    {"yue-HK-Standard-B", "yue-HK-Standard-B yue-HK-Chirp3-HD-Achird"},
    {"yue-HK-Standard-C", "yue-HK-Standard-C yue-HK-Chirp3-HD-Achernar yue-HK-Standard-A"},
};

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(u' ');
}

QString speakerName(const std::optional<VocabularySpeaker>& speaker) {
    return speaker ? speaker->name() : QString();
}

QString languageId(const std::optional<VocabularyLanguage>& language) {
    return language ? language->id() : QString();
}

std::optional<VocabularyLanguage> languageWithId(const QString& id) {
    for (const VocabularyLanguage& language : vocabularyLanguages()) {
        if (language.id() == id) {
            return language;
        }
    }
    return std::nullopt;
}

}  // namespace

TEST(VocabularyTable, languagesAndVoicesMatchTheProductTable) {
    // GIVEN no label resolver, so labels are the label keys themselves
    // WHEN the table is read
    const QList<VocabularyLanguage> languages = vocabularyLanguages();

    // THEN languages, tags, label keys and voices appear exactly as listed, in order
    ASSERT_EQ(languages.size(), 17);
    std::map<QString, VocabularySpeaker> voicesByName;
    for (int i = 0; i < 17; ++i) {
        const LanguageCase& expected = kLanguageRows[i];
        const VocabularyLanguage& language = languages.at(i);
        EXPECT_EQ(language.id(), expected.id);
        EXPECT_EQ(language.languageTag(), expected.languageTag);
        EXPECT_EQ(language.label(), expected.labelKey);
        QStringList names;
        for (const VocabularySpeaker& speaker : language.speakers()) {
            names.append(speaker.name());
            EXPECT_TRUE(voicesByName.emplace(speaker.name(), speaker).second)
                << speaker.name().toStdString();
        }
        EXPECT_EQ(names, words(expected.voiceNames)) << expected.id;
    }
    ASSERT_EQ(voicesByName.size(), 40);
    for (const VoiceCase& expected : kVoiceRows) {
        const auto found = voicesByName.find(QString::fromLatin1(expected.name));
        ASSERT_NE(found, voicesByName.end()) << expected.name;
        const VocabularySpeaker& speaker = found->second;
        EXPECT_EQ(speaker.languageCode(), expected.languageCode) << expected.name;
        EXPECT_EQ(speaker.label(), expected.labelKey) << expected.name;
    }
    EXPECT_EQ(languages.constFirst().id(), defaultVocabularyLanguageId());
    EXPECT_EQ(languages.constFirst().speakers().constFirst().name(),
              defaultVocabularySpeakerName());
}

TEST(VocabularyTable, labelsFollowTheResolverAtEachRead) {
    // GIVEN a resolver standing in for the interface texts
    QString prefix = QStringLiteral("zh:");
    setVocabularyLabelResolver([&prefix](const QString& key) { return prefix + key; });

    // WHEN the table is read before and after the interface language changes
    const QList<VocabularyLanguage> before = vocabularyLanguages();
    prefix = QStringLiteral("en:");
    const QList<VocabularyLanguage> after = vocabularyLanguages();
    setVocabularyLabelResolver({});

    // THEN each read resolves language and voice labels afresh
    EXPECT_EQ(before.at(4).label(), "zh:common.french");
    EXPECT_EQ(before.at(4).speakers().at(0).label(), "zh:common.male.voice");
    EXPECT_EQ(after.at(4).label(), "en:common.french");
    EXPECT_EQ(after.at(0).speakers().at(0).label(), "en:voice.men.text");
}

TEST(VocabularyTable, aVoiceStaysTheSameVoiceAcrossALanguageSwitch) {
    // GIVEN a voice picked from the table while the interface was in one language
    QString prefix = QStringLiteral("zh:");
    setVocabularyLabelResolver([&prefix](const QString& key) { return prefix + key; });
    const VocabularySpeaker picked = vocabularyLanguages().at(4).speakers().at(1);
    // WHEN the table is read again in another language
    prefix = QStringLiteral("en:");
    const QList<VocabularySpeaker> french = vocabularyLanguages().at(4).speakers();
    setVocabularyLabelResolver({});

    // THEN the picked voice is found again by its name, and only there
    ASSERT_NE(picked.label(), french.at(1).label());
    EXPECT_EQ(french.indexOf(picked), 1);
    EXPECT_NE(french.at(0), picked);
    const VocabularySpeaker relabelled(QStringLiteral("other"), QStringLiteral("xx-XX"),
                                       picked.name());
    EXPECT_EQ(relabelled, picked);
}

TEST(VocabularyAliases, holdEveryListedAliasOnceSortedLongestFirst) {
    // GIVEN the alias rows as listed
    QMap<QString, int> expected;  // "alias -> voice" pairs with their multiplicity
    int expectedCount = 0;
    for (const AliasRowCase& row : kAliasRows) {
        const QStringList aliases = words(row.aliases);
        EXPECT_EQ(aliases.constFirst(), row.speakerName) << "a row starts with its own voice";
        for (const QString& alias : aliases) {
            ++expected[alias + " -> " + row.speakerName];
            ++expectedCount;
        }
    }
    ASSERT_EQ(expectedCount, 164);

    // WHEN the sorted alias list is read
    const QList<TtsVoiceAlias>& sorted = sortedTtsVoiceAliases();

    // THEN it holds exactly those pairs, longest alias first
    ASSERT_EQ(sorted.size(), 164);
    QMap<QString, int> actual;
    for (int i = 0; i < sorted.size(); ++i) {
        ++actual[sorted.at(i).alias + " -> " + sorted.at(i).speakerName];
        if (i > 0) {
            EXPECT_GE(sorted.at(i - 1).alias.size(), sorted.at(i).alias.size()) << i;
        }
    }
    EXPECT_EQ(actual, expected);
}

TEST(VocabularyAliases, everyAliasRowResolvesToItsVoice) {
    // GIVEN each listed alias inside an audio object key
    for (const AliasRowCase& row : kAliasRows) {
        for (const QString& alias : words(row.aliases)) {
            const QString source = "brimwell/audios/x/" + alias + "/apple.mp3";

            // WHEN the voice is recognised
            const QString found = speakerName(vocabularySpeakerForAudioSource(source));

            // THEN it is the row's voice, except that the two Finnish B voices listed under
            // "fi-FI-Standard-A" belong to "fi-FI-Standard-B"
            const bool borrowed = QString::fromLatin1(row.speakerName) == "fi-FI-Standard-A" &&
                                  (alias == "fi-FI-Wavenet-B" || alias == "fi-FI-Standard-B");
            EXPECT_EQ(found, borrowed ? QStringLiteral("fi-FI-Standard-B") : row.speakerName)
                << alias.toStdString();
        }
    }
}

struct SourceCase {
    const char* source;
    const char* expected;  // empty: nothing recognised
};

void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.source;
}

class SpeakerForAudioSource : public testing::TestWithParam<SourceCase> {};

TEST_P(SpeakerForAudioSource, recognisesWholeTokensOnly) {
    // GIVEN an audio reference
    const SourceCase& c = GetParam();
    // WHEN its voice is recognised
    // THEN the expected table voice (or none) comes out
    EXPECT_EQ(speakerName(vocabularySpeakerForAudioSource(QString::fromUtf8(c.source))),
              QString::fromLatin1(c.expected))
        << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerForAudioSource,
    testing::Values(
        SourceCase{"https://audio.example/brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3",
                   "en-GB-Standard-C"},
        SourceCase{"  EN-us-STANDARD-d/apple.mp3  ", "en-US-Standard-D"},
        SourceCase{"brimwell/audios/ja-JP/ja-JP-Neural2-B/neko.mp3", "ja-JP-Standard-B"},
        SourceCase{"fi-FI-Wavenet-B_kissa.mp3", "fi-FI-Standard-B"},
        SourceCase{"fi-FI-Standard-B.mp3", "fi-FI-Standard-B"},
        // A table name wins over an alias that appears earlier in the text.
        SourceCase{"en-US-Wavenet-D/en-US-Standard-C.mp3", "en-US-Standard-C"},
        // The longer alias is tried first.
        SourceCase{"en-US-Studio-O/en-US-Chirp3-HD-Achird.mp3", "en-US-Standard-D"},
        SourceCase{"en-US-Standard-Dx.mp3", ""}, SourceCase{"xen-US-Standard-D.mp3", ""},
        SourceCase{"en-US-Standard-Den-US-Standard-D", ""},
        // A rejected occurrence does not hide a later one.
        SourceCase{"en-US-Standard-C2/en-US-Standard-C.mp3", "en-US-Standard-C"},
        SourceCase{"\xC3\xA9"
                   "de-DE-Standard-C"
                   "\xC3\xA9",
                   "de-DE-Standard-C"},
        SourceCase{"apple.mp3", ""}, SourceCase{" \t ", ""}));

TEST(SpeakerForAudioSourceNull, nullReferenceRecognisesNothing) {
    EXPECT_FALSE(vocabularySpeakerForAudioSource(QString()).has_value());
    EXPECT_FALSE(vocabularyLanguageForAudioSource(QString()).has_value());
}

class LanguageForAudioSource : public testing::TestWithParam<SourceCase> {};

TEST_P(LanguageForAudioSource, usesVoicesThenSegmentsThenCodeTokens) {
    // GIVEN an audio reference
    const SourceCase& c = GetParam();
    // WHEN its language is recognised
    // THEN the expected language id (or none) comes out
    EXPECT_EQ(languageId(vocabularyLanguageForAudioSource(QString::fromUtf8(c.source))),
              QString::fromLatin1(c.expected))
        << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageForAudioSource,
    testing::Values(SourceCase{"brimwell/audios/en-GB/en-GB-Standard-C/apple.mp3", "english"},
                    SourceCase{"nb-NO-Wavenet-F/hei.mp3", "norwegian"},
                    SourceCase{"https://cdn.example/audio/zh-tw/ni-hao.mp3", "taiwan_chinese"},
                    SourceCase{"https://cdn.example/audio/ZH-TW/ni-hao.mp3", "taiwan_chinese"},
                    SourceCase{"https://cdn.example/audio/yue/nei-hou.mp3", "cantonese"},
                    SourceCase{"https://cdn.example/a/zh%2DTW/file.mp3", "taiwan_chinese"},
                    SourceCase{"D:\\my audio\\zh%2dtw\\file.mp3", "taiwan_chinese"},
                    SourceCase{"https://cdn.example/play?lang=de&word=haus", "german"},
                    // A broken escape keeps its piece as it is and the rest still counts.
                    SourceCase{"C:\\audio\\100%\\ru\\slovo.mp3", "russian"},
                    SourceCase{"https://cdn.example/x/%E4%B8/yue", "cantonese"},
                    SourceCase{"file_cmn-TW_1.mp3", "taiwan_chinese"},
                    // A segment naming a language beats a code found only as a token.
                    SourceCase{"https://cdn.example/it/file_cmn-TW.mp3", "italian"},
                    SourceCase{"xcmn-TWx.mp3", ""},
                    SourceCase{"https://cdn.example/words/apple.mp3", ""}));

struct IdentifierCase {
    const char* identifier;
    const char* expected;
};

void PrintTo(const IdentifierCase& c, std::ostream* os) {
    *os << c.identifier;
}

class LanguageForIdentifier : public testing::TestWithParam<IdentifierCase> {};

TEST_P(LanguageForIdentifier, matchesIdTagOrVoiceCode) {
    // GIVEN a stored language identifier
    const IdentifierCase& c = GetParam();
    // WHEN the language is looked up
    // THEN the expected language id (or none) comes out
    EXPECT_EQ(languageId(vocabularyLanguageForIdentifier(QString::fromUtf8(c.identifier))),
              QString::fromLatin1(c.expected))
        << c.identifier;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageForIdentifier,
    testing::Values(IdentifierCase{"english", "english"}, IdentifierCase{"EN", "english"},
                    IdentifierCase{"en-gb", "english"}, IdentifierCase{"en-IN", "english"},
                    IdentifierCase{"\xE3\x80\x80 French \xEF\xBB\xBF", "french"},
                    IdentifierCase{"nb", "norwegian"}, IdentifierCase{"nb-NO", "norwegian"},
                    IdentifierCase{"zh-TW", "taiwan_chinese"}, IdentifierCase{"cmn-cn", "chinese"},
                    IdentifierCase{"yue-HK", "cantonese"}, IdentifierCase{"no", ""},
                    IdentifierCase{"", ""}, IdentifierCase{"klingon", ""}));

TEST(LanguageForSpeakerName, trimsButComparesCaseExactly) {
    EXPECT_EQ(languageId(vocabularyLanguageForSpeakerName(" ja-JP-Standard-B\n")), "japanese");
    EXPECT_EQ(languageId(vocabularyLanguageForSpeakerName("ja-jp-standard-b")), "");
    EXPECT_EQ(languageId(vocabularyLanguageForSpeakerName("  ")), "");
}

TEST(MajorityVote, tiesGoToTheEntryFirstInTheTable) {
    // GIVEN references recognised as japanese twice, english twice, and two recognising nothing
    const QStringList sources = {"ja-JP-Standard-C/a.mp3", "apple.mp3", "ja-JP-Wavenet-A/b.mp3",
                                 "en-GB-Standard-D/c.mp3", QString(),   "en-US-Standard-D/d.mp3"};

    // WHEN the majority is taken
    // THEN the tie goes to english; the voices tie at one each, so the first table voice wins
    EXPECT_EQ(languageId(vocabularyLanguageForAudioSources(sources)), "english");
    EXPECT_EQ(speakerName(vocabularySpeakerForAudioSources(sources)), "en-US-Standard-D");
}

TEST(MajorityVote, aStrictlyHigherCountWinsOverTableOrder) {
    // GIVEN french twice and english once
    const QStringList sources = {"fr-FR-Standard-C/a.mp3", "en-US-Standard-D/b.mp3",
                                 "fr-FR-Studio-A/c.mp3"};

    // THEN french and its female voice win
    EXPECT_EQ(languageId(vocabularyLanguageForAudioSources(sources)), "french");
    EXPECT_EQ(speakerName(vocabularySpeakerForAudioSources(sources)), "fr-FR-Standard-C");
}

TEST(MajorityVote, nothingRecognisedGivesNull) {
    EXPECT_FALSE(vocabularyLanguageForAudioSources({"apple.mp3", ""}).has_value());
    EXPECT_FALSE(vocabularySpeakerForAudioSources({}).has_value());
}

TEST(EditingWord, fallsBackToTheSectionLanguagesFirstVoice) {
    // GIVEN a section whose language is french
    const std::optional<VocabularyLanguage> french = languageWithId("french");
    ASSERT_TRUE(french.has_value());

    // WHEN a word without audio, and one with German audio, are edited
    // THEN the first gets the French default voice and the second keeps its German voice
    EXPECT_EQ(vocabularySpeakerForEditingWord(QString(), *french).name(), "fr-FR-Standard-D");
    EXPECT_EQ(vocabularySpeakerForEditingWord("de-DE-Wavenet-G/haus.mp3", *french).name(),
              "de-DE-Standard-C");
}

TEST(EditingWord, aLanguageWithoutVoicesGivesTheDefaultVoice) {
    // GIVEN a language record built without any voice
    const VocabularyLanguage empty("custom", "Custom", "xx", {});

    // WHEN a word without audio is edited in it
    // THEN the default voice comes out instead of a read past the empty list
    EXPECT_EQ(vocabularySpeakerForEditingWord(QString(), empty).name(), "en-US-Standard-D");
}

struct DictationWordCase {
    std::optional<const char*> audioSrc;  // nullopt: no word at all
    const char* speaker;
    const char* language;
};

void PrintTo(const DictationWordCase& c, std::ostream* os) {
    *os << (c.audioSrc ? *c.audioSrc : "<no word>");
}

class DictationWord : public testing::TestWithParam<DictationWordCase> {};

TEST_P(DictationWord, recognisesItsAudioOrFallsBackToTheDefaults) {
    // GIVEN a dictation word with the given audio (or no word)
    const DictationWordCase& c = GetParam();
    WordData word;
    if (c.audioSrc) {
        word.audioSrc = QString::fromUtf8(*c.audioSrc);
    }
    const WordData* subject = c.audioSrc ? &word : nullptr;

    // WHEN its voice and source language are chosen
    // THEN the recognised ones, or "en-US-Standard-D" and "english", come out
    EXPECT_EQ(dictationVocabularySpeakerForWord(subject).name(), c.speaker);
    EXPECT_EQ(dictationVocabularySourceLanguageForWord(subject).id(), c.language);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DictationWord,
    testing::Values(DictationWordCase{std::nullopt, "en-US-Standard-D", "english"},
                    DictationWordCase{"", "en-US-Standard-D", "english"},
                    DictationWordCase{"brimwell/audios/ko-KR/ko-KR-Wavenet-A/a.mp3",
                                      "ko-KR-Standard-B", "korean"},
                    // Only the language is known: the voice falls back, the language does not.
                    DictationWordCase{"https://cdn.example/sv/hej.mp3", "en-US-Standard-D",
                                      "swedish"}));
