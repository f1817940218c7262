/*
 * Checks how dictation pictures are loaded: the shared cache over a scripted fetcher, the same
 * cache over real downloads from a development server, and the layer that preloads pictures around
 * the current word. Tests of the painted glow follow. The cache is one object for the whole
 * process, so both of its fixtures clear it before and after a test and put back the fetcher or
 * limits they changed. Gates and fake timers replace real slowness, so a test decides when a fetch
 * answers or a time bound runs out.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include "coroutine_gate.h"
#include "devserver_environment.h"
#include "fake_timers.h"
#include "dictation_image_cache_maintenance.h"
#include "dictation_image_loading.h"
#include "dictation_image_preload_layer.h"
#include "glow_painter.h"
#include "models/word_data.h"
#include "pages/dictation/main_controller/state/dictation_state.h"
#include "pages/dictation/main_controller/state/dictation_state_parts.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// Encodes a plain red picture in memory; only its dimensions matter to the tests. The buffer
// writes through a pointer into `bytes`, which is declared first and so outlives it.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Dereferenced unchecked, so the source must be one that resolves. The host plays no part for the
// full https addresses used here.
DictationImageProvider web(const QString& source, int width) {
    return *dictationImageProviderForSource(source, width, QStringLiteral("https://h"));
}

// The cache with a fetcher that counts, can fail and can hold its answers at a gate.
class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache().clear();
        // The lambda holds `this` while the cache outlives the fixture, so TearDown has to reset
        // the fetcher; otherwise a later load would call into a destroyed test.
        cache().setFetcher([this](const DictationImageProvider& p) -> QCoro::Task<QByteArray> {
            // Noted before the gate, so the list also counts fetches that are still held or are
            // about to fail.
            fetched << p.source;
            if (holdFetches) {
                auto wait = gate.wait();
                co_await wait;
            }
            if (p.source.contains(QLatin1String("broken"))) {
                throw std::runtime_error("no such picture");
            }
            // The picture is twice as wide as it is high, so the expected height is half the
            // decode width.
            co_return pngBytes(2000, 1000);
        });
    }
    void TearDown() override {
        cache().resetFetcher();
        cache().clear();
    }
    static DictationImageCache& cache() { return DictationImageCache::shared(); }

    QStringList fetched;
    bool holdFetches = false;
    testing::CoroutineGate gate;
};

TEST_F(ImageCacheTest, KeysBySourceAndDecodeWidthAndDecodesToTheWidth) {
    const auto first = test::awaitOutcome(cache().load(web("https://x/a.png", 400)));
    ASSERT_TRUE(first.value);
    // 2000 by 1000 scaled to a width of 400 gives a height of 200.
    EXPECT_EQ(first.value->size(), QSize(400, 200));
    test::awaitOutcome(cache().load(web("https://x/a.png", 400)));
    EXPECT_EQ(fetched.size(), 1) << "a hit does not fetch again";
    const auto wider = test::awaitOutcome(cache().load(web("https://x/a.png", 800)));
    EXPECT_EQ(wider.value->width(), 800);
    EXPECT_EQ(fetched.size(), 2) << "another decode width is another entry";
}

TEST_F(ImageCacheTest, TheCachePageCountsAndClearsTheWordPictures) {
    auto& maintenance = DictationImageCacheMaintenance::shared();
    // The size is read before and after, so the check does not depend on what else the total may
    // include. A failed read gives -1; if both reads failed the difference would be 0 and the test
    // would still fail.
    const qint64 before = test::awaitOutcome(maintenance.imageCacheSizeBytes()).value.value_or(-1);
    ASSERT_TRUE(test::awaitOutcome(cache().load(web("https://x/a.png", 400))).value);
    const qint64 after = test::awaitOutcome(maintenance.imageCacheSizeBytes()).value.value_or(-1);
    // What counts is the decoded picture at four bytes per pixel, 320000 bytes, not the much
    // smaller PNG.
    EXPECT_EQ(after - before, 400 * 200 * 4);

    ASSERT_FALSE(test::awaitOutcome(maintenance.clearImageCache()).error);
    EXPECT_EQ(cache().count(), 0);
    EXPECT_EQ(cache().sizeBytes(), 0);
}

TEST_F(ImageCacheTest, SharesOneLoadInFlightAndDoesNotKeepFailures) {
    holdFetches = true;
    // Both loads start when called and stay open at the gate, so the second finds the first still
    // in flight and joins it. The tasks are kept and moved into the waits only after the release.
    auto a = cache().load(web("https://x/b.png", 320));
    auto b = cache().load(web("https://x/b.png", 320));
    EXPECT_EQ(fetched.size(), 1);
    gate.release();
    EXPECT_TRUE(test::awaitOutcome(std::move(a)).value);
    EXPECT_TRUE(test::awaitOutcome(std::move(b)).value);

    holdFetches = false;
    EXPECT_TRUE(test::awaitOutcome(cache().load(web("https://x/broken.png", 320))).error);
    EXPECT_FALSE(cache().contains(web("https://x/broken.png", 320)));
    // Had the failure been remembered, this load would fail without a fetch, so the count below is
    // what proves the second attempt.
    EXPECT_TRUE(test::awaitOutcome(cache().load(web("https://x/broken.png", 320))).error);
    EXPECT_EQ(fetched.count("https://x/broken.png"), 2) << "a failure is tried again";
    // Precaching swallows the failure.
    EXPECT_TRUE(test::awaitOutcome(precacheDictationImageAndWait(web("https://x/broken.png", 320)))
                    .value);
}

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the environment, so nothing here deletes it, and the pointer is kept only to give the call a
// place at namespace scope.
[[maybe_unused]] ::testing::Environment* const standIn =
    ::testing::AddGlobalTestEnvironment(new testing::DevServerEnvironment);

// The real download from the stand-in's file host, timed on fake timers.
class ImageDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = testing::DevServerEnvironment::server().get();
        ASSERT_TRUE(server->isRunning()) << server->startError().toStdString();
        cache().clear();
        // The time bound runs on the fixture's fake timers, so it cannot expire until a test
        // advances them, however slow the machine is.
        cache().setDownloadLimits(kMediaDownloadLimits, timers.timers());
    }
    void TearDown() override {
        server->stallStaticFiles(false);
        // Set again without the fake timers, because the cache lives on after `timers` is
        // destroyed with the fixture.
        cache().setDownloadLimits(kMediaDownloadLimits);
        cache().clear();
    }
    static DictationImageCache& cache() { return DictationImageCache::shared(); }
    // The width is fixed at 320, so repeated calls for one leaf name the same cache entry.
    DictationImageProvider picture(const QString& leaf) const {
        return *dictationImageProviderForSource(server->fileHostBaseUrl() + "/" + leaf, 320,
                                                server->fileHostBaseUrl());
    }

    testing::DevServer* server = nullptr;
    testing::FakeTimers timers;
};

TEST_F(ImageDownloadTest, aStalledPictureFailsAtTheBoundAndLoadsWhenAskedAgain) {
    // GIVEN a host that sends the picture's head and half its body, then holds
    ASSERT_TRUE(server->stallStaticFiles(true));
    std::optional<test::Outcome<QImage>> stalled;
    auto run = [&]() -> QCoro::Task<> {
        test::Outcome<QImage> result;
        // The task that `run` returns is dropped, so an exception leaving it would reach nobody.
        // It is caught here and stored, and `stalled` gets its value only once the load has ended
        // either way.
        try {
            result.value = co_await cache().load(picture("word-apple.png"));
        } catch (...) {
            result.error = std::current_exception();
        }
        stalled = result;
    };
    run();
    // The bound must expire in the middle of a transfer, so the clock moves only after the server
    // reports that the body has stalled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->outputLines().contains("GET /static/word-apple.png body stalled"); },
        10000));

    // WHEN the transfer bound runs out
    timers.advance(kMediaDownloadLimits.timeout.count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled.has_value(); }, 5000));

    // THEN the load fails, and once the host answers again the same picture loads
    EXPECT_TRUE(stalled->error);
    // The stall has to be lifted before the retry, or the second load would hang in the same
    // place.
    ASSERT_TRUE(server->stallStaticFiles(false));
    const auto later = test::awaitOutcome(cache().load(picture("word-apple.png")));
    ASSERT_TRUE(later.value);
    EXPECT_FALSE(later.value->isNull());
}

// The cap is lowered to 64 bytes, less than the test picture has. Loading the same picture under
// the normal limits afterwards shows that the refusal left nothing behind that blocks it.
TEST_F(ImageDownloadTest, aPictureOverTheByteCapIsRefused) {
    cache().setDownloadLimits(MediaDownloadLimits{kMediaDownloadLimits.timeout, 64},
                              timers.timers());
    EXPECT_TRUE(test::awaitOutcome(cache().load(picture("word-apple.png"))).error);
    EXPECT_FALSE(cache().contains(picture("word-apple.png")));
    cache().setDownloadLimits(kMediaDownloadLimits, timers.timers());
    EXPECT_TRUE(test::awaitOutcome(cache().load(picture("word-apple.png"))).value);
}

WordData pictured(const QStringList& images) {
    WordData w;
    w.word = QStringLiteral("word");
    w.setImageSources(images);
    return w;
}

TEST_F(ImageCacheTest, PreloadRunStopsWhenTheCurrentWordMoves) {
    DictationState state;
    state.setWordList({pictured({"https://x/one.png", "https://x/two.png"}),
                       pictured({"https://x/three.png"}), pictured({"https://x/four.png"}),
                       pictured({"https://x/five.png"})});
    DictationImagePreloadLayer layer;
    // The window width times the pixel ratio gives the decode width: 400 times 1 is the 400
    // checked in the hook below.
    layer.windowWidthOverride = 400;
    layer.devicePixelRatioOverride = 1;
    QStringList started;
    testing::CoroutineGate precacheGate;
    // Replaces the real precaching: it notes the source at once and then holds at the gate, so the
    // test sees what was started and decides when it ends.
    layer.precache = [&](std::optional<DictationImageProvider> p) -> QCoro::Task<> {
        started << p->source;
        EXPECT_EQ(p->decodeWidth, 400);
        auto wait = precacheGate.wait();
        co_await wait;
    };
    // The layer is given a pointer to `state`, which is declared before it and so is destroyed
    // after it. Setting the state already starts a run.
    layer.setState(&state);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() == 1; }, 5000));
    EXPECT_EQ(started.first(), "https://x/one.png");

    // The learner moves on while the first picture is loading.
    state.currentIndex = 2;
    state.notifyCurrentWordChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() == 2; }, 5000));
    // Both runs are waiting here, the old one on "one.png" and the new one on "four.png". After
    // the release the old run has to see that it was superseded and leave "two.png" alone, while
    // the new one goes on to "five.png", the next word's picture.
    precacheGate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.size() == 3; }, 5000));
    precacheGate.release();
    // Lets queued continuations run, so a wrongly started picture would have shown up before the
    // list is compared.
    QTest::qWait(0);
    EXPECT_EQ(started, (QStringList{"https://x/one.png", "https://x/four.png",
                                    "https://x/five.png"}))
        << "the superseded run stops before its next picture";
    EXPECT_FALSE(started.contains("https://x/two.png"));
    // Word pictures switched off: nothing runs at the next change.
    state.reviewState.showWordImage = false;
    state.currentIndex = 3;
    state.notifyCurrentWordChanged();
    QTest::qWait(0);
    precacheGate.release();
    QTest::qWait(0);
    EXPECT_EQ(started.size(), 3);
}

// GIVEN a glow made on a worker before its first paint WHEN painted as made, after a switch of
// theme or a resize it has not caught up with THEN it paints the glow of its size and theme.
TEST(GlowPainterTest, AGlowMadeAheadPaintsItsSizeAndTheme) {
    struct Case {
        const char* name;
        QSizeF size;
        bool dark;
    };
    for (const Case c : {Case{"as made", QSizeF(200, 150), false}, Case{"dark since", QSizeF(200, 150), true},
                         Case{"wider since", QSizeF(240.7, 150), false}}) {
        GlowPainter glow;
        glow.setSize(QSizeF(200, 150));
        // Events are delivered first and the pool is then drained, so a glow being made on a
        // worker is finished for the old size and theme before the changes below make it stale.
        QCoreApplication::processEvents();
        QThreadPool::globalInstance()->waitForDone();
        glow.setDark(c.dark);
        glow.setSize(c.size);
        // The glow covers the whole pixels of the box.
        QImage painted(int(c.size.width()), int(c.size.height()), QImage::Format_ARGB32_Premultiplied);
        // The box width 240.7 is cut to 240 pixels. The picture starts transparent so that the
        // comparison sees the glow alone.
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        glow.paint(&painter);
        // Painting has to end before the image is compared, as the painter is still active on it
        // until then.
        painter.end();
        EXPECT_EQ(painted, GlowPainter::renderGlow(painted.size(), c.dark)) << c.name;
    }
}

TEST(GlowPainterTest, PaintsFadingGlowsPerTheme) {
    EXPECT_TRUE(GlowPainter::renderGlow(QSize(0, 100), false).isNull());
    // Converted to straight alpha, so the colour channels read below are not scaled down by the
    // pixel's own transparency.
    const QImage light =
        GlowPainter::renderGlow(QSize(200, 200), false).convertToFormat(QImage::Format_ARGB32);
    const QImage dark =
        GlowPainter::renderGlow(QSize(200, 200), true).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(light.isNull());
    // The edges are masked away; the first glow's centre carries its colour.
    EXPECT_EQ(qAlpha(light.pixel(0, 100)), 0);
    EXPECT_EQ(qAlpha(light.pixel(100, 0)), 0);
    const QColor lightCentre = QColor::fromRgba(light.pixel(70, 70));
    const QColor darkCentre = QColor::fromRgba(dark.pixel(70, 70));
    // The two bounds keep the glow visible but faint: more than 20 and less than 90 out of 255.
    EXPECT_GT(lightCentre.alpha(), 20);
    EXPECT_LT(lightCentre.alpha(), 90);
    // Light: the pale blue 0xB8DFFF; dark: the deep blue 0x007BFF.
    EXPECT_GT(lightCentre.red(), darkCentre.red());
    // Pure 0x007BFF has no red and full blue, so a margin of 100 leaves ample room for rounding
    // and blending.
    EXPECT_GT(darkCentre.blue(), darkCentre.red() + 100);
    // Far from every glow nothing is drawn.
    EXPECT_EQ(qAlpha(light.pixel(190, 10)), 0);
}

}  // namespace
}  // namespace corvanta
