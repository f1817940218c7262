#include "locale_controller.h"
#include "services/utils/user_facing_error_message.h"
#include "special_corpus_localization.h"
#include "tessera_localization.h"
#include "task_outcome.h"
#include "texts_test_support.h"
#include "uii18n.h"
#include "uii18n_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvanta {
namespace {

using testing::givenAssets;

const AppLocale kGerman{QStringLiteral("de"), {}, {}};
const AppLocale kEnglish{QStringLiteral("en"), {}, {}};

QHash<QString, QByteArray> tinyCatalogues() {
    return {
        {"lib/l10n/ui_source.json", R"({
            "only.de": "只在德语", "only.zh": "只在中文", "only.source": "源文本",
            "empty.de": "空", "greeting.count": "共{0}个单词", "swap.order": "从{1}到{0}",
            "common.my.vocabulary": "个人词库", "pair.args": "{0} 和 {1}",
            "wrap.both": "啊{0}啊", "qr.expires": "{0} 秒后过期", "after.seconds": "{0} 秒后{1}"
        })"},
        {"lib/l10n/ui_source_aliases.json", R"({"only.de": ["德语别名"]})"},
        {"lib/l10n/ui_de.json",
         R"({"only.de": "Nur Deutsch", "empty.de": "", "greeting.count": "{0} Wörter",
             "swap.order": "von {0} bis {1}", "common.my.vocabulary": "Mein Wortschatz",
             "pair.args": "{0} und {1}", "wrap.both": "[{0}]",
             "qr.expires": "Läuft in {0} s ab", "after.seconds": "{1} in {0} s"})"},
        {"lib/l10n/ui_zh.json", R"({"only.de": "德语", "only.zh": "中文文本"})"},
        {"lib/l10n/ui_en.json", R"({"greeting.count": "{0} words in all"})"},
    };
}

class UiI18nTest : public ::testing::Test {
protected:
    void SetUp() override {
        givenAssets(tinyCatalogues());
        UiI18n::setRemoteCatalogLoader({});
        LocaleController::instance()->setLocale(kGerman);
        ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    }
};

struct TrCase {
    const char* key;
    const char* expected;
};

class UiI18nFallbackTest : public UiI18nTest, public ::testing::WithParamInterface<TrCase> {};

// GIVEN the locale "de" and tiny catalogues WHEN a key is resolved THEN the chain is
// language → zh → source → key, and an empty entry counts as found.
TEST_P(UiI18nFallbackTest, followsTheChain) {
    EXPECT_EQ(UiI18n::tr(QString::fromUtf8(GetParam().key)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Chain, UiI18nFallbackTest,
                         ::testing::Values(TrCase{"only.de", "Nur Deutsch"},
                                           TrCase{"only.zh", "中文文本"},
                                           TrCase{"only.source", "源文本"},
                                           TrCase{"missing.everywhere", "missing.everywhere"},
                                           TrCase{"empty.de", ""}));

// GIVEN placeholders {0} and {1} WHEN tr gets fewer, absent or error arguments THEN filled
// ones are replaced, an error shows its user-facing text, an absent one shows nothing and an
// unfilled placeholder stays as written.
TEST_F(UiI18nTest, interpolatesArguments) {
    EXPECT_EQ(UiI18n::tr("pair.args", {"A"}), "A und {1}");
    EXPECT_EQ(UiI18n::tr("pair.args", {nullptr, 7}), " und 7");
    const std::runtime_error error("connect to https://api.example.test:8443/x failed");
    EXPECT_EQ(UiI18n::tr("pair.args", {error, "B"}),
              UserFacingErrorMessage::from(error) + " und B");
    EXPECT_FALSE(UiI18n::tr("pair.args", {error}).contains("8443"));
    EXPECT_EQ(UiI18n::tr("missing.{0}.key", {"x"}), "missing.x.key");
}

struct TrTextCase {
    const char* input;
    const char* expected;
};

class UiI18nTrTextTest : public UiI18nTest, public ::testing::WithParamInterface<TrTextCase> {};

// GIVEN German catalogues WHEN a literal text is translated THEN keys resolve, Chinese source
// texts and aliases are found exactly or trimmed, patterns carry their values in source order,
// the most specific pattern first, and everything else comes back unchanged (untrimmed).
TEST_P(UiI18nTrTextTest, translatesLiteralTexts) {
    EXPECT_EQ(UiI18n::trText(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Literals, UiI18nTrTextTest,
    ::testing::Values(TrTextCase{"common.my.vocabulary", "Mein Wortschatz"},
                      TrTextCase{"vocabulary", "vocabulary"},
                      TrTextCase{"Common.my.vocabulary", "Common.my.vocabulary"},
                      TrTextCase{"只在德语", "Nur Deutsch"}, TrTextCase{"德语别名", "Nur Deutsch"},
                      TrTextCase{"\u3000只在德语 ", "Nur Deutsch"},
                      TrTextCase{" 只在中文 ", " 只在中文 "}, TrTextCase{"共12个单词", "12 Wörter"},
                      TrTextCase{"从甲到乙", "von 甲 bis 乙"},
                      TrTextCase{"共12个单词\n", "共12个单词\n"}, TrTextCase{"", ""},
                      // Empty values, a pattern opening and closing on a value, and texts
                      // whose ends fit a pattern's but are too short to hold both.
                      TrTextCase{"共个单词", " Wörter"}, TrTextCase{"甲 和 乙", "甲 und 乙"},
                      TrTextCase{"甲和乙", "甲和乙"}, TrTextCase{"啊啊", "[]"},
                      TrTextCase{"啊x啊", "[x]"}, TrTextCase{"啊", "啊"},
                      // The pattern with more fixed text wins over a shorter one that also
                      // matches by taking a fixed word as its value.
                      TrTextCase{"58 秒后过期", "Läuft in 58 s ab"},
                      TrTextCase{"58 秒后继续", "继续 in 58 s"}));

// GIVEN a locale WHEN its catalogue name is taken THEN Chinese splits by script only and other
// languages use their canonical code, Norwegian Bokmål and Nynorsk included.
TEST(UiI18nCatalogueName, mapsLocales) {
    const struct {
        AppLocale locale;
        const char* name;
    } cases[] = {
        {AppLocale::fromParts("zh", "Hans"), "zh"},
        {AppLocale::fromParts("zh", "Hant"), "zh_Hant"},
        {AppLocale::fromParts("zh", "", "TW"), "zh"},
        {AppLocale::fromParts("en", "", "GB"), "en"},
        {AppLocale::fromParts("iw"), "he"},
        {AppLocale::fromParts("nb", "", "NO"), "no"},
        {AppLocale{"nn", {}, {}}, "no"},
        {AppLocale::fromParts("no"), "no"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UiI18n::catalogueName(c.locale), QString::fromLatin1(c.name))
            << c.locale.toLanguageTag().toStdString();
    }
}

// GIVEN no locale chosen WHEN a key is resolved THEN the English catalogue is used.
TEST(UiI18nNoLocale, readsEnglish) {
    givenAssets(tinyCatalogues());
    ASSERT_FALSE(test::awaitOutcome(UiI18n::initialize()).error);
    EXPECT_EQ(UiI18n::tr("greeting.count", {3}), "3 words in all");
    // The kit's hook goes through trText.
    EXPECT_EQ(tessera::TesseraLocalization::resolveText("共5个单词"), "5 words in all");
}

// GIVEN a source catalogue that is not JSON WHEN a locale loads THEN the load fails; a missing
// one leaves literal texts untranslated and is retried by the next load.
TEST(UiI18nSourceFailures, malformedFailsMissingRetries) {
    QHash<QString, QByteArray> assets = tinyCatalogues();
    assets.insert("lib/l10n/ui_source.json", "{not json");
    givenAssets(assets);
    EXPECT_TRUE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);

    assets.insert("lib/l10n/ui_source_aliases.json", R"({"only.de": "not a list"})");
    assets.insert("lib/l10n/ui_source.json", tinyCatalogues().value("lib/l10n/ui_source.json"));
    givenAssets(assets);
    EXPECT_TRUE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);

    assets.remove("lib/l10n/ui_source_aliases.json");
    givenAssets(assets);
    LocaleController::instance()->setLocale(kGerman);
    EXPECT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_EQ(UiI18n::trText("只在德语"), "只在德语");

    givenAssets(tinyCatalogues());
    EXPECT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_EQ(UiI18n::trText("只在德语"), "Nur Deutsch");
}

// GIVEN a per-language file that is broken WHEN it loads THEN lookups fall back to Chinese.
TEST(UiI18nLocalFailures, brokenLanguageFileFallsBack) {
    QHash<QString, QByteArray> assets = tinyCatalogues();
    assets.insert("lib/l10n/ui_de.json", "[1, 2]");
    givenAssets(assets);
    LocaleController::instance()->setLocale(kGerman);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_EQ(UiI18n::tr("only.de"), "德语");
}

// GIVEN a recording remote loader WHEN one language loads twice THEN each name is fetched once
// per run, the remote texts win over the packaged ones, the revision rises after every
// synchronisation and the name leaves the active set.
TEST(UiI18nRemote, fetchesOncePerNameAndRaisesRevision) {
    givenAssets(tinyCatalogues());
    QStringList fetched;
    UiI18n::setRemoteCatalogLoader(
        [&fetched](QString name) -> QCoro::Task<std::optional<UiCatalog>> {
            fetched.append(name);
            if (name == "de") {
                co_return UiCatalog{{"only.de", "Aus der Ferne"}};
            }
            throw std::runtime_error("refused");
        });
    LocaleController::instance()->setLocale(kGerman);
    UiI18nState* state = UiI18nState::instance();
    QSignalSpy revisions(state, &UiI18nState::catalogRevisionChanged);

    const int before = UiI18n::catalogRevision();
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    ASSERT_TRUE(UiI18n::activeRemoteSyncs().isEmpty() ||
                QSignalSpy(state, &UiI18nState::activeRemoteSyncsChanged).wait(5000));
    const int afterFirst = UiI18n::catalogRevision();
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(UiI18n::tr("only.de"), "Aus der Ferne");

    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_GT(UiI18n::catalogRevision(), afterFirst);
    EXPECT_EQ(fetched, QStringList({"de", "zh"}));
    EXPECT_FALSE(UiI18n::isRemoteSyncing(kGerman));
    EXPECT_EQ(revisions.count(), UiI18n::catalogRevision() - before);
}

// GIVEN the built-in corpora WHEN their labels are asked THEN the catalogue text wins, then the
// trimmed fallback, then the built-in Chinese label; other names keep their fallback untouched.
TEST(SpecialCorpusLabel, choosesTextFallbackOrBuiltIn) {
    EXPECT_EQ(localizedSpecialCorpusLabel("review_corpus"), "复习计划");
    EXPECT_EQ(localizedSpecialCorpusLabel("review_corpus", "  Mine "), "Mine");
    EXPECT_EQ(localizedSpecialCorpusLabel("review_corpus", "reviewPlan.label"), "复习计划");
    EXPECT_EQ(localizedSpecialCorpusLabel("book_1", "  Book "), "  Book ");
    EXPECT_EQ(localizedSpecialCorpusLabel("book_1"), "");

    givenAssets(tinyCatalogues());
    LocaleController::instance()->setLocale(kGerman);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_EQ(localizedSpecialCorpusLabel("personal_corpus", "x"), "Mein Wortschatz");
}

// GIVEN an object following the interface texts WHEN the language changes, the same language is
// set again, and a language's texts are loaded THEN it is told of the change and of the load,
// not of the unchanged language, and the kit's texts are told alike.
TEST(UiI18nTextsChanged, followsLanguageAndCatalogueChanges) {
    givenAssets(tinyCatalogues());
    UiI18n::setRemoteCatalogLoader({});
    LocaleController::instance()->setLocale(kGerman);
    QObject receiver;
    int told = 0;
    UiI18nState::onTextsChanged(&receiver, [&told] { ++told; });
    QSignalSpy kit(tessera::TesseraLocalization::instance(),
                   &tessera::TesseraLocalization::revisionChanged);

    LocaleController::instance()->setLocale(kEnglish);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(kit.count(), 1);
    LocaleController::instance()->setLocale(kEnglish);
    EXPECT_EQ(told, 1);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(kGerman)).error);
    EXPECT_GE(told, 2);
}

}  // namespace
}  // namespace corvanta
