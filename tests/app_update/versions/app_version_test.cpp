#include "app_update_results.h"
#include "app_version.h"
#include "case_names.h"
#include "l10n/uii18n.h"

#include <gtest/gtest.h>

namespace corvanta {
namespace {

struct BuildCase {
    std::string name;
    QString raw;
    QString normalized;
};

class BuildNumberTest : public ::testing::TestWithParam<BuildCase> {};

// GIVEN a build number WHEN normalised THEN 1000..4999 keep their last three digits and
// anything else stays as trimmed.
TEST_P(BuildNumberTest, normalizes) {
    EXPECT_EQ(AppVersion::normalizeBuildNumber(GetParam().raw), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildNumberTest,
    ::testing::Values(BuildCase{"counter_1005", " 1005 ", "5"}, BuildCase{"counter_2010", "2010", "10"},
                      BuildCase{"counter_1000", "1000", "0"}, BuildCase{"counter_4999", "4999", "999"},
                      BuildCase{"plain_37", "37", "37"}, BuildCase{"leading_zero", "0999", "0999"},
                      BuildCase{"above_5000", "5000", "5000"}, BuildCase{"text", "beta", "beta"},
                      BuildCase{"blank", "  ", ""}),
    testing::NameOfCase());

struct OrderCase {
    std::string name;
    AppVersion smaller;
    AppVersion larger;
};

class VersionOrderTest : public ::testing::TestWithParam<OrderCase> {};

// GIVEN two versions WHEN compared both ways THEN the order is the same from either side.
TEST_P(VersionOrderTest, orders) {
    EXPECT_LT(GetParam().smaller.compareTo(GetParam().larger), 0);
    EXPECT_GT(GetParam().larger.compareTo(GetParam().smaller), 0);
}

AppVersion v(const char* version, const char* build = "") {
    return AppVersion(QString::fromUtf8(version), QString::fromUtf8(build));
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionOrderTest,
    ::testing::Values(
        OrderCase{"minor_ten_above_nine", v("1.9"), v("1.10")},
        OrderCase{"pre_release_below_release", v("1.2.0-beta"), v("1.2.0")},
        OrderCase{"alpha_below_alpha_1", v("1.0.0-alpha"), v("1.0.0-alpha.1")},
        OrderCase{"numeric_below_text", v("1.0.0-alpha.1"), v("1.0.0-alpha.beta")},
        OrderCase{"alpha_beta_below_beta", v("1.0.0-alpha.beta"), v("1.0.0-beta")},
        OrderCase{"shorter_list_first", v("1.0.0-beta"), v("1.0.0-beta.1")},
        OrderCase{"beta_2_below_11", v("1.0.0-beta.2"), v("1.0.0-beta.11")},
        OrderCase{"beta_below_rc", v("1.0.0-beta.11"), v("1.0.0-rc.1")},
        OrderCase{"rc_below_release", v("1.0.0-rc.1"), v("1.0.0")},
        OrderCase{"build_37_below_38", v("1.4.2", "37"), v("1.4.2", "38")},
        OrderCase{"no_build_below_build", v("1.4.2"), v("1.4.2", "12")},
        OrderCase{"counter_1005_below_6", v("1.4.2", "1005"), v("1.4.2", "6")},
        OrderCase{"build_5000_stays", v("1.4.2", "4999"), v("1.4.2", "5000")},
        OrderCase{"text_builds_by_code_unit", v("1.4.2", "a"), v("1.4.2", "b")},
        // The build after "+" is not the version's pre-release cut: "1.2.3+7-x" has "x".
        OrderCase{"plus_then_dash_is_pre_release", v("1.2.3+7-x"), v("1.2.3")},
        OrderCase{"digits_prefix_counts", v("2.3a"), v("2.4")},
        OrderCase{"empty_part_is_zero", v("1..4"), v("1.1.4")}),
    testing::NameOfCase());

// GIVEN versions that differ only in form WHEN compared THEN they are equal.
TEST(AppVersionTest, equalForms) {
    EXPECT_EQ(v("1.2").compareTo(v("v1.2.0")), 0);
    EXPECT_EQ(v("1.2.0").compareTo(v("V1.2.0.0")), 0);
    EXPECT_EQ(v("1.2.3-beta.2+7").compareTo(v("1.2.3-beta.2")), 0);
    EXPECT_EQ(v("2.0.0-rc-1").compareTo(v("2.0.0-rc-1")), 0);
}

// GIVEN versions with and without builds WHEN shown THEN the label is short and the display
// text names the build through its catalogue text.
TEST(AppVersionTest, displayTexts) {
    EXPECT_EQ(v("1.4.2", "37").displayLabel(), QStringLiteral("v1.4.2(37)"));
    EXPECT_EQ(v("V2.0").displayLabel(), QStringLiteral("v2.0"));
    EXPECT_EQ(v("1.4.2", "1005").displayLabel(), QStringLiteral("v1.4.2(5)"));
    EXPECT_EQ(v(" ").displayLabel(), UiI18n::tr(QStringLiteral("common.unknown")));
    EXPECT_EQ(v(" 1.4.2 ").displayVersion(), QStringLiteral("1.4.2"));
    EXPECT_EQ(v("1.4.2", "37").displayVersion(),
              UiI18n::tr(QStringLiteral("common.value.built.value"), {"1.4.2", "37"}));
    EXPECT_EQ(AppVersion::fromPackageInfo({"0.9.0", " 2010 "}).buildNumber(), QStringLiteral("10"));
}

AppUpdateCheckResult resultOf(AppVersion current, AppVersion latest, bool force = false,
                              std::optional<QString> minimum = std::nullopt) {
    AppUpdateCheckResult result;
    result.currentVersion = std::move(current);
    result.latestVersion = std::move(latest);
    result.forceUpdate = force;
    result.minSupportedVersion = std::move(minimum);
    return result;
}

// GIVEN the three mandatory rules WHEN a result is read THEN a forced flag needs a newer
// release and a minimum above the running version is mandatory on its own.
TEST(AppUpdateCheckResultTest, mandatoryRules) {
    EXPECT_TRUE(resultOf(v("1.0"), v("1.1"), true).isMandatory());
    EXPECT_FALSE(resultOf(v("1.1"), v("1.1"), true).isMandatory());
    EXPECT_TRUE(resultOf(v("1.9.9"), v("1.9.9"), false, QStringLiteral("2.0")).isMandatory());
    EXPECT_FALSE(resultOf(v("1.9.9"), v("1.9.9"), false, QStringLiteral("2.0")).hasUpdate());
    EXPECT_FALSE(resultOf(v("2.0", "3"), v("2.1"), false, QStringLiteral("2.0")).isMandatory());
    EXPECT_FALSE(resultOf(v("1.0"), v("1.1"), false, QStringLiteral("  ")).isMandatory());
}

// GIVEN an iOS release WHEN its preferred address is read THEN only an App Store link counts;
// elsewhere the first download wins over the store.
TEST(AppDownloadReleaseTest, preferredUrl) {
    AppDownloadRelease ios{QStringLiteral("ios"), {}, {}, QUrl("https://apps.apple.com/app/id1")};
    EXPECT_EQ(ios.preferredUrl(), QUrl("https://apps.apple.com/app/id1"));
    ios.storeUrl = QUrl("https://example.com/app");
    EXPECT_FALSE(ios.preferredUrl().has_value());
    EXPECT_TRUE(ios.hasDownloadTarget());
    AppDownloadRelease mac{QStringLiteral("macos"), QUrl("https://h/a.dmg"),
                           {}, QUrl("https://h/store")};
    EXPECT_EQ(mac.preferredUrl(), QUrl("https://h/a.dmg"));
    mac.downloadUrl.reset();
    EXPECT_EQ(mac.preferredUrl(), QUrl("https://h/store"));
}

}  // namespace
}  // namespace corvanta
