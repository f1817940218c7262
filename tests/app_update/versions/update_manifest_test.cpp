#include "app_update_exception.h"
#include "update_manifest.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

UpdateManifest manifestOf(const char* body) {
    const auto root = UpdateManifest::rootOfBody(Json::parse(body));
    EXPECT_TRUE(root.has_value());
    return UpdateManifest::fromJson(root.value_or(Json::object()));
}

// GIVEN the envelope forms WHEN the root is found THEN "data" wins, a lone "latest" is the root,
// and a structured body keeps its own root.
TEST(UpdateManifestTest, envelopeForms) {
    EXPECT_EQ(manifestOf(R"({"data":{"version":"2.0"},"version":"1.0"})").versionFor("linux").version(),
              QStringLiteral("2.0"));
    const UpdateManifest latest =
        manifestOf(R"({"latest":{"version":"1.5","download_url":"https://h/a"}})");
    EXPECT_EQ(latest.versionFor("linux").version(), QStringLiteral("1.5"));
    EXPECT_EQ(latest.downloadUrlsFor("linux"), QStringList{"https://h/a"});
    const UpdateManifest structured = manifestOf(
        R"({"schema_version":2,"version":"1.0","latest":{"linux":{"version":"1.6"}}})");
    EXPECT_EQ(structured.versionFor("linux").version(), QStringLiteral("1.6"));
    EXPECT_EQ(structured.versionFor("windows").version(), QStringLiteral("1.0"));
    EXPECT_FALSE(UpdateManifest::rootOfBody(Json::parse("[1]")).has_value());
}

// GIVEN platform entries in every group WHEN looked up THEN keys match trimmed and lower-cased,
// a text is a one-URL entry, other values are passed over, and "items" comes last.
TEST(UpdateManifestTest, platformWalk) {
    const UpdateManifest manifest = manifestOf(R"({
        "version": "1.0",
        "platforms": {"Windows ": "https://h/win.exe", "linux": 7},
        "downloads": {"LINUX": {"version": "1.2", "url": "https://h/linux.tar.gz"}},
        "items": [{"platforms": {"macos": {"version": "1.3"}}}]
    })");
    EXPECT_EQ(manifest.downloadUrlsFor("windows"), QStringList{"https://h/win.exe"});
    EXPECT_EQ(manifest.versionFor("windows").version(), QStringLiteral("1.0"));
    EXPECT_EQ(manifest.versionFor("linux").version(), QStringLiteral("1.2"));
    EXPECT_EQ(manifest.versionFor("macos").version(), QStringLiteral("1.3"));
    EXPECT_EQ(manifest.configuredPlatforms(), (QStringList{"windows", "linux", "macos"}));
}

// GIVEN field keys in entry and root WHEN read THEN entry keys come first, numbers are read as
// text, blanks are nothing, and only the lookups with a root fallback read the root.
TEST(UpdateManifestTest, keyTable) {
    const UpdateManifest manifest = manifestOf(R"({
        "version": 3, "build_number": "2010", "storeUrl": "https://h/root-store",
        "min_supported_version": "1.0", "release_notes": "root notes", "published_at": "root",
        "platforms": {"linux": {"version": " ", "buildNumber": 12, "summary": "linux notes",
                                "updatedAt": "2026-01-02", "app_store_url": "https://h/store"}}
    })");
    const AppVersion linux = manifest.versionFor("linux");
    EXPECT_EQ(linux.version(), QStringLiteral("3"));
    EXPECT_EQ(linux.buildNumber(), QStringLiteral("12"));
    EXPECT_EQ(manifest.versionFor("windows").buildNumber(), QStringLiteral("10"));
    EXPECT_EQ(manifest.releaseNotesFor("linux"), QStringLiteral("linux notes"));
    EXPECT_EQ(manifest.releaseNotesFor("windows"), QStringLiteral("root notes"));
    EXPECT_EQ(manifest.publishedAtFor("linux"), QStringLiteral("2026-01-02"));
    EXPECT_EQ(manifest.storeUrlFor("linux"), QStringLiteral("https://h/store"));
    EXPECT_EQ(manifest.storeUrlFor("windows"), QStringLiteral("https://h/root-store"));
    EXPECT_FALSE(manifest.storeUrlFor("windows", false).has_value());
    EXPECT_EQ(manifest.minSupportedVersionFor("linux"), QStringLiteral("1.0"));
    EXPECT_THROW(manifestOf(R"({"platforms":{"linux":{}}})").versionFor("linux"),
                 AppUpdateException);
}

struct ForceCase {
    std::string name;
    const char* body;
    bool forced;
};

class ForceUpdateTest : public ::testing::TestWithParam<ForceCase> {};

// GIVEN a forced-update value WHEN read for the platform THEN booleans, numbers and the four
// texts decide, and null in the entry falls through to the root.
TEST_P(ForceUpdateTest, reads) {
    EXPECT_EQ(manifestOf(GetParam().body).forceUpdateFor("linux"), GetParam().forced);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForceUpdateTest,
    ::testing::Values(
        ForceCase{"text_yes", R"({"platforms":{"linux":{"force_update":" Yes "}}})", true},
        ForceCase{"text_other", R"({"platforms":{"linux":{"force_update":"sure"}}})", false},
        ForceCase{"zero", R"({"platforms":{"linux":{"force_update":0}}})", false},
        ForceCase{"real", R"({"platforms":{"linux":{"forceUpdate":0.5}}})", true},
        ForceCase{"null_then_root", R"({"forceUpdate":true,"platforms":{"linux":{"force_update":null}}})", true},
        ForceCase{"entry_before_root", R"({"force_update":true,"platforms":{"linux":{"forceUpdate":false}}})", false},
        ForceCase{"object", R"({"force_update":{}})", false},
        ForceCase{"absent", R"({})", false}),
    [](const auto& info) { return info.param.name; });

// GIVEN URL lists in every form WHEN read THEN nested arrays and lines are flattened, repeats
// dropped, and the root fallback is read only when asked.
TEST(UpdateManifestTest, downloadUrlLists) {
    const UpdateManifest manifest = manifestOf(R"({
        "download_urls": ["https://h/root"],
        "platforms": {
            "linux": {"download_urls": [null, ["https://h/a", ["https://h/b"]], "https://h/a\r\n https://h/c \n"]},
            "macos": {"download_urls": [], "file_url": "https://h/mac.dmg"},
            "web": {"version": "1"}
        }
    })");
    EXPECT_EQ(manifest.downloadUrlsFor("linux"), (QStringList{"https://h/a", "https://h/b", "https://h/c"}));
    EXPECT_EQ(manifest.downloadUrlsFor("macos"), QStringList{"https://h/mac.dmg"});
    EXPECT_EQ(manifest.downloadUrlsFor("web"), QStringList{"https://h/root"});
    EXPECT_TRUE(manifest.downloadUrlsFor("web", false).isEmpty());
}

// GIVEN an iOS entry with only a download URL WHEN its store URL is read THEN the download
// stands in for it.
TEST(UpdateManifestTest, iosStoreFallsBackToDownload) {
    const UpdateManifest manifest =
        manifestOf(R"({"platforms":{"ios":{"url":"https://apps.apple.com/app/id1"}}})");
    EXPECT_EQ(manifest.storeUrlFor("ios"), QStringLiteral("https://apps.apple.com/app/id1"));
}

// GIVEN platform names in arrays and objects WHEN listed THEN each name comes once, in order of
// first appearance, trimmed and lower-cased, nulls and blanks dropped.
TEST(UpdateManifestTest, configuredPlatforms) {
    const UpdateManifest manifest = manifestOf(R"({
        "platforms": [" Linux", null, "", "web"],
        "downloads": {"windows": "https://h/w", "LINUX": {}},
        "items": [{"platforms": {"ios": {}}}, 3, {"platforms": []}]
    })");
    EXPECT_EQ(manifest.configuredPlatforms(), (QStringList{"linux", "web", "windows", "ios"}));
}

}  // namespace
}  // namespace corvanta
