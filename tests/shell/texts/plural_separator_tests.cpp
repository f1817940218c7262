#include "case_names.h"
#include "locale_controller.h"
#include "task_outcome.h"
#include "texts_test_support.h"
#include "uii18n.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using testing::givenAssets;

QHash<QString, QByteArray> catalogues() {
    return {
        {"lib/l10n/ui_source.json",
         R"json({"n.sections": "{0} 个小节", "n.sections.one": "{0} 个小节",
             "named.sections": "{0}（{1} 个小节）", "common.separator.words": "",
             "common.separator.list": "、", "words.text": "词书"})json"},
        {"lib/l10n/ui_source_aliases.json", "{}"},
        {"lib/l10n/ui_zh.json",
         R"json({"n.sections": "{0} 个小节", "n.sections.one": "{0} 个小节",
             "common.separator.words": "", "common.separator.list": "、", "words.text": "词书"})json"},
        {"lib/l10n/ui_en.json",
         R"json({"n.sections": "{0} sections", "n.sections.one": "{0} section",
             "named.sections": "{0} ({1} sections)", "named.sections.one": "{0} ({1} section)",
             "common.separator.words": " ", "common.separator.list": ", ",
             "words.text": "Word book"})json"},
        {"lib/l10n/ui_ru.json",
         R"json({"n.sections": "{0} разделов", "n.sections.one": "{0} раздел",
             "n.sections.few": "{0} раздела"})json"},
        {"lib/l10n/ui_de.json", R"json({"n.sections": "{0} Abschnitte"})json"},
    };
}

void useLanguage(const QString& language) {
    const AppLocale locale{language, {}, {}};
    LocaleController::instance()->setLocale(locale);
    ASSERT_FALSE(test::awaitOutcome(UiI18n::loadLocale(locale)).error);
}

class PluralSeparatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        givenAssets(catalogues());
        UiI18n::setRemoteCatalogLoader({});
    }
};

struct CategoryCase {
    const char* catalogue;
    qint64 count;
    const char* category;
};

class PluralCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

// GIVEN a language and a count WHEN its plural category is asked THEN it follows the language:
// English-like languages single out 1, French 0 and 1, Russian its endings, Chinese nothing.
TEST_P(PluralCategoryTest, followsTheLanguage) {
    EXPECT_EQ(UiI18n::pluralCategory(GetParam().catalogue, GetParam().count),
              QLatin1String(GetParam().category));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PluralCategoryTest,
    ::testing::Values(CategoryCase{"en", 1, "one"}, CategoryCase{"en", 0, "other"},
                      CategoryCase{"en", 2, "other"}, CategoryCase{"de", -1, "one"},
                      CategoryCase{"fr", 0, "one"}, CategoryCase{"fr", 2, "other"},
                      CategoryCase{"ru", 1, "one"}, CategoryCase{"ru", 21, "one"},
                      CategoryCase{"ru", 11, "many"}, CategoryCase{"ru", 3, "few"},
                      CategoryCase{"ru", 13, "many"}, CategoryCase{"ru", 25, "many"},
                      CategoryCase{"zh", 1, "other"}, CategoryCase{"zh_Hant", 1, "other"},
                      CategoryCase{"ja", 1, "other"}, CategoryCase{"ko", 1, "other"}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) {
        return testing::caseName(std::string(info.param.catalogue) + "_" +
                                 std::to_string(info.index));
    });

// GIVEN the English catalogue WHEN a count is shown THEN 1 takes the singular form and other
// counts the key's own text, with further arguments kept in place.
TEST_F(PluralSeparatorTest, englishSingularForOne) {
    useLanguage(QStringLiteral("en"));
    EXPECT_EQ(UiI18n::trPlural("n.sections", 1), "1 section");
    EXPECT_EQ(UiI18n::trPlural("n.sections", 0), "0 sections");
    EXPECT_EQ(UiI18n::trPlural("n.sections", 2), "2 sections");
    EXPECT_EQ(UiI18n::trPlural("named.sections", 1, {"Unit 1", 1}), "Unit 1 (1 section)");
    EXPECT_EQ(UiI18n::trPlural("named.sections", 4, {"Unit 1", 4}), "Unit 1 (4 sections)");
}

// GIVEN a catalogue with some forms only WHEN a count needs a missing form THEN the key's own
// text stands in, never another language's form.
TEST_F(PluralSeparatorTest, missingFormFallsBackToTheKey) {
    useLanguage(QStringLiteral("ru"));
    EXPECT_EQ(UiI18n::trPlural("n.sections", 21), "21 раздел");
    EXPECT_EQ(UiI18n::trPlural("n.sections", 3), "3 раздела");
    EXPECT_EQ(UiI18n::trPlural("n.sections", 5), "5 разделов");
    useLanguage(QStringLiteral("de"));
    EXPECT_EQ(UiI18n::trPlural("n.sections", 1), "1 Abschnitte");
    EXPECT_EQ(UiI18n::trPlural("named.sections", 1, {"A", 1}), QString::fromUtf8("A（1 个小节）"));
}

struct JoinCase {
    const char* language;
    const char* joined;
};

class JoinTest : public PluralSeparatorTest, public ::testing::WithParamInterface<JoinCase> {};

// GIVEN two book titles and the word "word book" WHEN they are joined as one phrase THEN each
// language uses its own separators: Chinese and Japanese run together with "、", the others
// use spaces and ", " (German and Japanese have no separator entries: their usual ones apply,
// not the Chinese catalogue's).
TEST_P(JoinTest, joinsAsTheLanguageDoes) {
    useLanguage(QString::fromUtf8(GetParam().language));
    const QString phrase = UiI18n::joinWords(
        {UiI18n::joinList({"Everyday English Words", "", "IELTS"}), UiI18n::tr("words.text")});
    EXPECT_EQ(phrase, QString::fromUtf8(GetParam().joined));
}

INSTANTIATE_TEST_SUITE_P(Languages, JoinTest,
                         ::testing::Values(JoinCase{"zh", "Everyday English Words、IELTS词书"},
                                           JoinCase{"en",
                                                    "Everyday English Words, IELTS Word book"},
                                           JoinCase{"de", "Everyday English Words, IELTS 词书"},
                                           JoinCase{"ja", "Everyday English Words、IELTS词书"}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             return testing::caseName(info.param.language);
                         });

// GIVEN no title WHEN the phrase is joined THEN no separator dangles.
TEST_F(PluralSeparatorTest, emptyPiecesLeaveNoSeparator) {
    useLanguage(QStringLiteral("en"));
    EXPECT_EQ(UiI18n::joinWords({UiI18n::joinList({}), UiI18n::tr("words.text")}), "Word book");
    EXPECT_EQ(UiI18n::joinList({"", "A", ""}), "A");
}

}  // namespace
}  // namespace corvanta
