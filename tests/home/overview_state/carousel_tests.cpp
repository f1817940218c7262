/*
 * Drives the header carousel's state without any view: banners come from a fixed JSON answer, time
 * from fake timers, and the test plays the part of the view. The state asks for a page animation
 * with an index and a generation, and stays animating until that generation is reported back
 * through pageAnimationFinished. Most paging checks therefore alternate between a move and
 * finishAnimation. Two parameterised suites cover the static rules for which links may open and
 * which image sources are tried, in which order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>
#include <vector>

#include "config/app_asset_paths.h"
#include "fake_timers.h"
#include "l10n/uii18n.h"
#include "models/bundled_asset_path.h"
#include "task_outcome.h"
#include "tools_overview_header_carousel_state.h"

namespace corvanta {
namespace {

using Carousel = ToolsOverviewHeaderCarouselState;

// Builds one row with an entry for each language given. The title joins language and id, as in
// "chinese 1", so a test can tell from the title which entry was picked.
Json bannerRow(int id, std::initializer_list<const char*> languages) {
    Json data = Json::array();
    for (const char* language : languages) {
        data.push_back(Json{{"language", language},
                            {"image_url", "https://example.com/b" + std::to_string(id) + ".png"},
                            {"link", "https://example.com/" + std::to_string(id)},
                            {"title", std::string(language) + " " + std::to_string(id)}});
    }
    return Json{{"id", id}, {"data", data}};
}

// A carousel over a fixed banner answer, a recording link opener and fake timers.
class HomeCarouselTest : public ::testing::Test {
protected:
    std::unique_ptr<Carousel> make(Json rows) {
        // The carousel's callbacks reach into the fixture through this, so the carousel must not
        // outlive it. The tests keep it in a local of the test body, which is gone before the
        // fixture is.
        auto carousel = std::make_unique<Carousel>(
            [this, rows]() -> QCoro::Task<std::vector<CarouselBannerRecord>> {
                ++loads;
                co_return CarouselBannerRecord::listFromReplyData(rows);
            },
            [this](const QUrl& url) {
                opened.append(url);
                return true;
            },
            timers.timers(), [this] { return locale; });
        QObject::connect(carousel.get(), &Carousel::pageAnimationRequested,
                         [this](int index, int generation) {
                             animations.push_back({index, generation});
                         });
        // Started after the connection is made, so no animation request can be missed. Processing
        // events lets work left in the queue finish, and tests can read the banners as soon as
        // make returns.
        carousel->start();
        QCoreApplication::processEvents();
        return carousel;
    }

    std::unique_ptr<Carousel> makeWithThree() {
        return make(Json::array({bannerRow(1, {"english"}), bannerRow(2, {"english"}),
                                 bannerRow(3, {"english"})}));
    }

    // Answers the latest request with its own generation. The ASSERT leaves just this helper when
    // nothing was requested, so the calling test goes on after the failure.
    void finishAnimation(Carousel& carousel) {
        ASSERT_FALSE(animations.empty());
        carousel.pageAnimationFinished(animations.back().second);
    }

    testing::FakeTimers timers;
    // Read through a lambda at the time of the call, so changing it has no effect until the
    // carousel asks again.
    QString locale = QStringLiteral("en");
    int loads = 0;
    QList<QUrl> opened;
    // Pairs of page index and generation. Entries are never removed, so the size counts the
    // requests made since the test began.
    std::vector<std::pair<int, int>> animations;
};

TEST_F(HomeCarouselTest, aTapDuringAnAnimationWaitsAndOnlyTheLastOneRuns) {
    auto carousel = makeWithThree();
    ASSERT_EQ(carousel->count(), 3);

    carousel->goTo(1);
    EXPECT_TRUE(carousel->animating());
    // Neither call starts an animation while the one to 1 runs. They overwrite a single pending
    // target, first with 2 and then with 1.
    carousel->goTo(2);
    carousel->goTo(1);
    EXPECT_EQ(carousel->pendingTarget(), 1);

    // Dot 2 then dot 1 during the animation to 1: it lands on 1 without a second animation.
    finishAnimation(*carousel);
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_FALSE(carousel->animating());
    EXPECT_EQ(animations.size(), 1u);

    // Next from the last banner wraps to the first; next during an animation counts from the
    // pending target.
    carousel->goTo(2);
    finishAnimation(*carousel);
    // The index changes with the request, before the animation is finished, so 0 can be read at
    // once.
    carousel->nextPage();
    EXPECT_EQ(carousel->currentIndex(), 0);
    // Both calls come during the animation to 0. The first makes the target 1, and the second
    // counts on from there to 2; counting from the current index would give 1 twice.
    carousel->nextPage();
    carousel->nextPage();
    EXPECT_EQ(carousel->pendingTarget(), 2);
}

TEST_F(HomeCarouselTest, autoPlayTurnsEveryThirtySecondsOnlyWhileActive) {
    auto carousel = makeWithThree();
    timers.advance(Carousel::kAutoPlayMs);
    EXPECT_EQ(carousel->currentIndex(), 1);
    // Without this the carousel would still be animating, and a later turn would only set a
    // pending target.
    finishAnimation(*carousel);

    carousel->setActive(false);
    EXPECT_FALSE(carousel->autoPlayRunning());
    // Three whole intervals pass with no turn, since making the carousel inactive stopped the
    // timer.
    timers.advance(3 * Carousel::kAutoPlayMs);
    EXPECT_EQ(carousel->currentIndex(), 1);

    carousel->setActive(true);
    timers.advance(Carousel::kAutoPlayMs);
    EXPECT_EQ(carousel->currentIndex(), 2);
}

TEST_F(HomeCarouselTest, languageFallsBackToEnglishAndALanguageChangeReappliesWithoutALoad) {
    auto carousel = make(Json::array({bannerRow(1, {"english", "chinese"}),
                                      bannerRow(2, {"english"}), bannerRow(3, {"japanese"})}));
    // The third banner has neither the locale's language nor English and is left out.
    EXPECT_EQ(carousel->count(), 2);
    carousel->goTo(1);
    finishAnimation(*carousel);

    locale = QStringLiteral("zh");
    // Changing the locale alone tells the carousel nothing; the new revision makes it read the
    // locale again. It then picks from the rows it already has: banner 1 in Chinese and banner 2
    // still in English.
    carousel->setLanguageRevision(carousel->languageRevision() + 1);
    EXPECT_EQ(carousel->language(), QStringLiteral("chinese"));
    // The index was 1 before the change, so this shows that applying a language goes back to the
    // first banner.
    EXPECT_EQ(carousel->currentIndex(), 0);
    EXPECT_EQ(carousel->banners().first().toMap().value("title").toString(),
              QStringLiteral("chinese 1"));
    EXPECT_EQ(loads, 1);
}

TEST_F(HomeCarouselTest, withOneBannerTheTimerChangesNothingAndNoBannerShowsTheBuiltInOne) {
    // Under the English locale a banner with Japanese alone is unusable, which leaves the list
    // empty and brings in the built-in banner.
    auto carousel = make(Json::array({bannerRow(3, {"japanese"})}));
    ASSERT_EQ(carousel->count(), 1);
    EXPECT_EQ(carousel->banners().first().toMap().value("title").toString(),
              UiI18n::tr(QStringLiteral("common.corv.anta.unlockedAchievementsSurprises")));
    timers.advance(2 * Carousel::kAutoPlayMs);
    carousel->nextPage();
    EXPECT_EQ(carousel->currentIndex(), 0);
    // Turning from the one banner to itself must not ask for an animation.
    EXPECT_TRUE(animations.empty());
}

// The name becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores and needs it to be unique in the suite.
struct LinkCase {
    const char* name;
    const char* link;
    bool opens;
};

class HomeCarouselLinks : public ::testing::TestWithParam<LinkCase> {};

// The banner reader already keeps only web links; the carousel refuses on its own as well.
TEST_P(HomeCarouselLinks, opensOnlyValidLinksOutsideTheRefusedSchemes) {
    EXPECT_EQ(Carousel::opensLink(QString::fromUtf8(GetParam().link)), GetParam().opens);
}

TEST_F(HomeCarouselTest, aTapOpensTheCurrentBannersWebLinkAndNothingWithoutOne) {
    Json rows = Json::array({bannerRow(1, {"english"}), bannerRow(2, {"english"})});
    // The second banner loses its link but keeps its place, so the carousel can still turn to it.
    rows[1]["data"][0]["link"] = "javascript:alert(1)";
    auto carousel = make(rows);
    EXPECT_TRUE(carousel->openCurrentBanner());
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.com/1")}));
    carousel->goTo(1);
    finishAnimation(*carousel);
    // The result tells whether a link was opened, and here the opener is not even called.
    EXPECT_FALSE(carousel->openCurrentBanner());
    EXPECT_EQ(opened.size(), 1);
}

// Spaces around a link are ignored, and the scheme is compared without regard to case, as the
// upper-case file link shows. Text without a scheme is refused too, while mail links and the app's
// own scheme pass, so the rule is wider than web links alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeCarouselLinks,
    ::testing::Values(LinkCase{"https", " https://example.com/x ", true},
                      LinkCase{"mailto", "mailto:team@example.com", true},
                      LinkCase{"appLink", "corvanta://plan", true},
                      LinkCase{"hash", "#", false}, LinkCase{"noScheme", "example.com/x", false},
                      LinkCase{"file", "file:///usr/bin/xterm", false},
                      LinkCase{"fileUpper", "FILE:///etc/passwd", false},
                      LinkCase{"data", "data:text/html,<b>x</b>", false},
                      LinkCase{"javascript", "javascript:alert(1)", false},
                      LinkCase{"vbscript", "vbscript:msgbox(1)", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ImageCase {
    const char* name;
    const char* image;
    // The sources before the built-in image.
    QStringList sources;
};

class HomeCarouselImages : public ::testing::TestWithParam<ImageCase> {};

TEST_P(HomeCarouselImages, triesTheAssetTheBannerHostAndOnlyWebImages) {
    CarouselBanner banner;
    banner.wideImageUrl = QString::fromUtf8(GetParam().image);
    // The banner host is derived from the API base: user info, host and port are kept, and the
    // path /api/v2 is replaced by the one for banners.
    const QList<QUrl> sources = Carousel::imageSources(
        banner, 0, false, QStringLiteral("https://user:pw@api.example.com:8443/api/v2"));
    ASSERT_FALSE(sources.isEmpty());
    // The built-in wide image always ends the chain.
    EXPECT_EQ(sources.last(),
              AppAssetPaths::assetUrl("assets/app_images/backend_banners/banner-corv_2.webp"));
    QStringList before;
    // Stops one short of the end to leave out the built-in image. An empty list here means that
    // the banner's own image was refused.
    for (qsizetype i = 0; i + 1 < sources.size(); ++i) {
        before.append(sources.at(i).toString(QUrl::FullyEncoded));
    }
    EXPECT_EQ(before, GetParam().sources);
}

// A bundled asset is tried locally and then on the banner host. A name with a slash or dots
// leading out of the folder gets neither source. The space in the unknown asset's name must arrive
// as %20, because the sources are compared fully encoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeCarouselImages,
    ::testing::Values(
        ImageCase{"bundled", "asset://banner-300.webp",
                  {AppAssetPaths::assetUrl("assets/app_images/backend_banners/banner-300.webp")
                       .toString(QUrl::FullyEncoded),
                   "https://user:pw@api.example.com:8443/media/banners/banner-300.webp"}},
        // Not in the bundle: straight to the banner host.
        ImageCase{"unknownAsset", "asset://spring sale.webp",
                  {"https://user:pw@api.example.com:8443/media/banners/spring%20sale.webp"}},
        ImageCase{"dotDot", "asset://../secret.webp", {}},
        ImageCase{"slash", "asset://a/b.webp", {}},
        ImageCase{"https", "https://cdn.example.com/b.png", {"https://cdn.example.com/b.png"}},
        ImageCase{"file", "file:///etc/passwd", {}},
        ImageCase{"data", "data:image/png;base64,AAAA", {}},
        ImageCase{"qrc", "qrc:/Corvanta/App/RootView.qml", {}},
        ImageCase{"uncFile", "file://server/share/b.png", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvanta
