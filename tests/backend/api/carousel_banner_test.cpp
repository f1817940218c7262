#include "services/backend/carousel_banner.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(CarouselBannerRecordTest, readsVariantsFirstLanguageWinsAndUnsupportedDropped) {
    // GIVEN a row with a text id and variants in two English spellings, Japanese in capitals
    // with an underscore, and an unsupported language
    const Json row = parse(R"({"banner_id": "7", "data": {"items": [
        {"language": "en-us", "image": "https://cdn.test/en1.png", "title": "first"},
        {"language": "en", "image": "https://cdn.test/en2.png", "title": "second"},
        {"language_code": "JA_JP", "mobile_image": "https://cdn.test/ja.png"},
        {"language": "thai", "image": "https://cdn.test/th.png"}
    ]}})");

    // WHEN it is parsed
    const auto record = CarouselBannerRecord::tryParse(row);

    // THEN the first English and the Japanese variant are kept, in reply order
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->id, 7);
    ASSERT_EQ(record->banners().size(), 2u);
    EXPECT_EQ(record->banners()[0].language, QStringLiteral("english"));
    EXPECT_EQ(record->banners()[0].title, QStringLiteral("first"));
    EXPECT_EQ(record->banners()[1].language, QStringLiteral("japanese"));
    // AND the mobile image stands in for both images
    EXPECT_EQ(record->banners()[1].wideImageUrl, QStringLiteral("https://cdn.test/ja.png"));
    EXPECT_EQ(record->banners()[1].narrowImageUrl, QStringLiteral("https://cdn.test/ja.png"));
}

TEST(CarouselBannerRecordTest, rowWithoutVariantsIsItsOwnVariantWhateverItsLanguage) {
    // GIVEN a row with its own image and an unsupported language, and no data
    const Json row = parse(R"({"id": 3, "image_url": "assets/banner.webp", "language": "th",
                               "alt": "Alt", "description": "Desc"})");

    // WHEN parsed THEN one variant keeps the row's reading
    const auto record = CarouselBannerRecord::tryParse(row);
    ASSERT_TRUE(record.has_value());
    ASSERT_EQ(record->banners().size(), 1u);
    EXPECT_EQ(record->banners()[0].language, QStringLiteral("th"));
    EXPECT_EQ(record->banners()[0].title, QStringLiteral("Alt"));
    EXPECT_EQ(record->banners()[0].subtitle, QStringLiteral("Desc"));
}

struct RejectedRow {
    const char* name;
    const char* json;
};

class CarouselRejectedRowTest : public ::testing::TestWithParam<RejectedRow> {};

TEST_P(CarouselRejectedRowTest, givesNothing) {
    // GIVEN a malformed row WHEN parsed THEN no record comes out and nothing throws
    EXPECT_FALSE(CarouselBannerRecord::tryParse(Json::parse(GetParam().json)).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CarouselRejectedRowTest,
    ::testing::Values(
        RejectedRow{"notAMap", R"([1, 2])"},
        RejectedRow{"noId", R"({"image": "https://a.test/x.png"})"},
        RejectedRow{"zeroId", R"({"id": 0, "image": "https://a.test/x.png"})"},
        RejectedRow{"textIdNotNumber", R"({"id": "x", "image": "https://a.test/x.png"})"},
        RejectedRow{"noImage", R"({"id": 1, "title": "t"})"},
        RejectedRow{"onlyFileImage", R"({"id": 1, "image": "file:///etc/passwd"})"},
        RejectedRow{"onlyDataImage", R"({"id": 1, "image": "data:image/png;base64,AAAA"})"},
        RejectedRow{"variantIdNegative",
                    R"({"id": 1, "data": [{"id": -2, "language": "en", "image": "x.png"}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ImageCase {
    const char* name;
    const char* image;
    const char* expected;  // nullptr: the row gives no banner
};

class CarouselImageSchemeTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(CarouselImageSchemeTest, keepsOnlyShowableReferences) {
    // GIVEN a row whose only image is the case's reference
    Json row = Json::object();
    row["id"] = 1;
    row["image"] = GetParam().image;

    // WHEN parsed
    const auto banner = CarouselBanner::tryParse(row, 1);

    // THEN web, secure-image, asset and relative references are kept; other schemes dropped
    if (GetParam().expected == nullptr) {
        EXPECT_FALSE(banner.has_value());
    } else {
        ASSERT_TRUE(banner.has_value());
        EXPECT_EQ(banner->wideImageUrl, QString::fromUtf8(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, CarouselImageSchemeTest,
    ::testing::Values(ImageCase{"https", "https://cdn.test/a.png", "https://cdn.test/a.png"},
                      ImageCase{"http", "http://cdn.test/a.png", "http://cdn.test/a.png"},
                      ImageCase{"secureImage", "secure-image:abc", "secure-image:abc"},
                      ImageCase{"asset", "asset://banner_1", "asset://banner_1"},
                      ImageCase{"bundled", "assets/app_images/b.webp", "assets/app_images/b.webp"},
                      ImageCase{"relative", " /uploads/b.png ", "/uploads/b.png"},
                      ImageCase{"file", "file:///home/x.png", nullptr},
                      ImageCase{"qrc", "qrc:/images/x.png", nullptr},
                      ImageCase{"data", "data:image/png;base64,AAAA", nullptr},
                      ImageCase{"javascript", "javascript:alert(1)", nullptr},
                      ImageCase{"httpsWithoutHost", "https:///x.png", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarouselBannerTest, disallowedWideImageFallsBackToNextKey) {
    // GIVEN a file: wide image and an https image under a later key
    const Json row = parse(R"({"id": 2, "wide_image": "file:///x.png",
                               "image_src": "https://cdn.test/ok.png"})");
    // WHEN parsed THEN the later, showable image is used
    const auto banner = CarouselBanner::tryParse(row, 2);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->wideImageUrl, QStringLiteral("https://cdn.test/ok.png"));
}

struct LinkCase {
    const char* name;
    const char* link;
    const char* expected;
};

class CarouselLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(CarouselLinkTest, unwrapsMarkdownAndRefusesLinksThatOpenFilesOrRunScript) {
    // GIVEN a banner row with the case's link WHEN parsed THEN the link is as expected
    Json row = Json::object();
    row["image"] = "https://cdn.test/a.png";
    row["href"] = GetParam().link;
    const auto banner = CarouselBanner::tryParse(row, 5);
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(banner->link, QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Links, CarouselLinkTest,
    ::testing::Values(LinkCase{"markdownWithBlanks",
                               "  [Read more](https://corvanta.test/news?a=1)  ",
                               "https://corvanta.test/news?a=1"},
                      LinkCase{"plainUrl", "https://corvanta.test/x", "https://corvanta.test/x"},
                      LinkCase{"markdownWithFileUrl", "[x](file:///etc/passwd)", ""},
                      LinkCase{"fileScheme", "file:///etc/passwd", ""},
                      LinkCase{"appLink", "corvanta-app://open", "corvanta-app://open"},
                      LinkCase{"mailto", "mailto:help@corvanta.test", "mailto:help@corvanta.test"},
                      LinkCase{"javascript", "javascript:alert(1)", ""},
                      LinkCase{"vbscript", "VBScript:msgbox(1)", ""},
                      LinkCase{"dataUrl", "data:text/plain,hello", ""},
                      LinkCase{"relativePath", "/news/1", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarouselBannerRecordTest, forLanguageFallsBackToEnglishExceptForEnglish) {
    const auto englishOnly = CarouselBannerRecord::tryParse(
        parse(R"({"id": 1, "data": [{"language": "en", "image": "https://c.test/e.png"}]})"));
    const auto japaneseOnly = CarouselBannerRecord::tryParse(
        parse(R"({"id": 2, "data": [{"language": "ja", "image": "https://c.test/j.png"}]})"));
    ASSERT_TRUE(englishOnly && japaneseOnly);

    // WHEN Chinese is asked of an English-only record THEN the English variant comes back
    const auto chinese = englishOnly->forLanguage(QStringLiteral("zh_CN"));
    ASSERT_TRUE(chinese.has_value());
    EXPECT_EQ(chinese->language, QStringLiteral("english"));
    // WHEN English is asked of a Japanese-only record THEN nothing comes back
    EXPECT_FALSE(japaneseOnly->forLanguage(QStringLiteral("english")).has_value());
    EXPECT_TRUE(japaneseOnly->forLanguage(QStringLiteral("ja-JP")).has_value());
}

TEST(CarouselBannerRecordTest, listFromReplyDataReadsListOrItemsAndDropsFailures) {
    const Json rows = parse(R"([{"id": 1, "image": "https://c.test/1.png"}, "junk", {"id": 0}])");
    Json wrapped = Json::object();
    wrapped["items"] = rows;

    EXPECT_EQ(CarouselBannerRecord::listFromReplyData(rows).size(), 1u);
    EXPECT_EQ(CarouselBannerRecord::listFromReplyData(wrapped).size(), 1u);
    EXPECT_TRUE(CarouselBannerRecord::listFromReplyData(parse(R"({"rows": []})")).empty());
    EXPECT_TRUE(CarouselBannerRecord::listFromReplyData(Json("text")).empty());
}

struct LanguageCase {
    const char* input;
    const char* expected;
};

class CarouselCanonicalizeTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CarouselCanonicalizeTest, mapsCodes) {
    EXPECT_EQ(CarouselLanguageCodes::canonicalize(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CarouselCanonicalizeTest,
    ::testing::Values(LanguageCase{" EN_gb ", "english"}, LanguageCase{"vi-VN", "english"},
                      LanguageCase{"pt_BR", "portuguese"}, LanguageCase{"nn", "norwegian"},
                      LanguageCase{"zh-Hant", "chinese"}, LanguageCase{"cmn_CN", "chinese"},
                      LanguageCase{"Th_TH", "th-th"}, LanguageCase{"", ""}));

TEST(CarouselLanguageCodesTest, fromLocaleGivesSupportedNameOrEnglish) {
    EXPECT_EQ(CarouselLanguageCodes::fromLocale(QLocale(QStringLiteral("vi_VN"))),
              QStringLiteral("english"));
    EXPECT_EQ(CarouselLanguageCodes::fromLocale(QLocale(QStringLiteral("pt_BR"))),
              QStringLiteral("portuguese"));
    EXPECT_EQ(CarouselLanguageCodes::fromLocale(QLocale(QStringLiteral("th_TH"))),
              QStringLiteral("english"));
    EXPECT_EQ(CarouselLanguageCodes::fromLocale(QLocale(QStringLiteral("nb_NO"))),
              QStringLiteral("norwegian"));
}

}  // namespace
}  // namespace corvanta
