/*
 * Shows the SecureImage QML item in a real window and checks its drawn pixels, its retry delays,
 * the keys of its image provider and the clearing of the image caches. The view tests build a
 * window from QML source text through one fixture, then poll the item's properties while the event
 * loop runs; the picture tests end by sampling a grabbed frame. The timer factory, the session
 * factory and the decoded cache are shared by the whole process, so a test has to put back what it
 * installs there. Retry delays run on fake timers that the tests fire by hand.
 */
#include "../secure_image/secure_image_test_support.h"

#include "dictation_image_cache_maintenance.h"
#include "fake_timers.h"
#include "qml_test_helpers.h"
#include "secure_image_provider.h"
#include "secure_image_state.h"
#include "services/secure_image/secure_image_disk_cache.h"
#include "services/secure_image/secure_image_repository.h"
#include "services/secure_image/secure_image_service.h"

#include <QCoroTask>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using test::awaitOutcome;

// Runs the event loop until the predicate holds, for at most ten seconds. A timeout only returns
// false, so callers wrap the call in ASSERT_TRUE.
template <typename Predicate>
bool waitFor(Predicate predicate) {
    return QTest::qWaitFor(predicate, 10000);
}

// The item covers x 10 to 138 and y 10 to 106, and Stretch fills that box, so the pixel checks
// depend on this geometry. The retry tests replace the imageId line by its exact text and the
// lookups go by objectName, so both must stay in step with the tests.
const QByteArray kView = R"(
import QtQuick
import Corvanta.SecureImage
Window {
    width: 200
    height: 120
    visible: true
    color: "white"
    property alias view: view
    SecureImage {
        id: view
        objectName: "view"
        x: 10; y: 10; width: 128; height: 96
        fillMode: Image.Stretch
        imageId: "demo-word-apple"
        placeholder: Rectangle { objectName: "placeholder"; color: "#888888" }
        errorDelegate: Rectangle {
            objectName: "error-view"
            property string errorText
            color: "black"
        }
    }
}
)";

class SecureImageViewTest : public ::testing::Test {
protected:
    // The provider and the timer factory have to be in place before create() makes a view that
    // loads and retries.
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        SecureImageProvider::registerOn(&engine);
        SecureImageState::setTimerFactory(timers.factory());
    }
    void TearDown() override {
        // The window goes first, while the engine and the fake timers it was built with still
        // exist. Only then is the fake factory removed, with an empty one in its place.
        object.reset();
        SecureImageState::setTimerFactory({});
        SecureImageDecodedCache::shared().clear();
    }

    QQuickItem* view() { return findChild("view"); }
    // Searches the item tree under the window's content item. A missing item gives null, which the
    // tests use to show that a placeholder or error view is absent. Needs create() to have run.
    QQuickItem* findChild(const char* name) {
        return testing::findItem(window->contentItem(), QString::fromLatin1(name));
    }
    // The object member owns the window and the window member only points into it, so window and
    // the items found in it must not be used after object.reset().
    void create(const QByteArray& source) {
        object = testing::createQmlObjectFromSource(engine, source);
        ASSERT_TRUE(object);
        window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
    }
    int status() { return view()->property("status").toInt(); }

    QQmlEngine engine;
    testing::FakeTimers timers;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
};

TEST_F(SecureImageViewTest, showsTheDecryptedImageFromTheStandIn) {
    // GIVEN the service's session pointed at the stand-in and a signed-in learner
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    writeCorvantaAuthorization(test::signIn(server));
    test::RecordingTiming timing;
    // The lambda holds the local server by reference and timing by value. It must therefore be
    // replaced before this test returns, as the last line does.
    SecureImageService::instance()->setSessionFactory(
        [&server, timing] { return test::newSession(server, timing); });

    // WHEN the view is shown
    create(kView);
    // Two stages are awaited: the view reports Shown first, then the picture item inside it
    // reports its own status. Grabbing the window before both are reached could catch a frame
    // without the picture.
    ASSERT_TRUE(waitFor([&] { return status() == int(SecureImageState::Status::Shown); }))
        << view()->property("errorText").toString().toStdString();
    auto* picture = findChild("secure-image-picture");
    ASSERT_TRUE(waitFor([&] { return picture->property("status").toInt() == 1; }));
    ASSERT_TRUE(testing::waitForFrame(*window));

    // THEN the picture is drawn: red on its left half, blue on its right
    const QImage shot = window->grabWindow();
    // The screenshot is only for looking at. Its result is not checked, so a folder that cannot be
    // written does not fail the test.
    shot.save(QDir::currentPath() + QStringLiteral("/secure_image_view.png"));
    // The item's middle lies at x = 10 + 64 = 74, so 40 falls in the left half and 110 in the
    // right. The row 58 is its vertical middle, 10 + 48.
    const QColor left = shot.pixelColor(40, 58);
    const QColor right = shot.pixelColor(110, 58);
    // The limits accept shades near red and blue but not what lies behind or before the picture:
    // the white window has blue 255, and the grey placeholder has red and blue 136.
    EXPECT_GT(left.red(), 180);
    EXPECT_LT(left.blue(), 80);
    EXPECT_GT(right.blue(), 180);
    EXPECT_LT(right.red(), 80);
    EXPECT_FALSE(findChild("placeholder"));

    // The decoded image is counted by the cache page, and cleared without touching plaintext.
    const qint64 size = awaitOutcome(DictationImageCacheMaintenance::shared().imageCacheSizeBytes())
                            .value.value_or(0);
    // This is a lower bound of 12288 bytes, because the reported size also includes the encrypted
    // files on disk. A failed call becomes 0 above and fails here.
    EXPECT_GE(size, 64 * 48 * 4);
    ASSERT_FALSE(awaitOutcome(DictationImageCacheMaintenance::shared().clearImageCache()).error);
    EXPECT_EQ(SecureImageDecodedCache::shared().count(), 0);
    EXPECT_FALSE(QFileInfo::exists(EncryptedImageCache::rootPath()));
    EXPECT_EQ(awaitOutcome(DictationImageCacheMaintenance::shared().imageCacheSizeBytes()).value,
              0);
    // Clearing the image cache drops the decoded image and the disk folder, yet the repository
    // keeps its one plaintext entry.
    EXPECT_EQ(SecureImageService::instance()->repository()->plaintextCache().count(), 1);

    // The view goes before its session is closed, and the factory that refers to the local server
    // is replaced last, while the server still exists.
    object.reset();
    ASSERT_FALSE(awaitOutcome(SecureImageService::instance()->closeSession()).error);
    SecureImageService::instance()->setSessionFactory([] { return new CryptoSession(); });
}

// Two views made in the same frame ask for the same secure picture, at the same decode width (one
// decode shared) or at two widths (two decodes of one download).
const QByteArray kTwoViews = R"(
import QtQuick
import Corvanta.SecureImage
Window {
    width: 300
    height: 120
    visible: true
    color: "white"
    Repeater {
        model: [WIDTHS]
        SecureImage {
            required property int modelData
            required property int index
            objectName: "view-" + index
            x: 10 + index * 140; y: 10; width: 128; height: 96
            fillMode: Image.Stretch
            imageId: "demo-word-apple"
            decodeWidth: modelData
            placeholder: Rectangle { color: "#888888" }
            errorDelegate: Rectangle { property string errorText; color: "black" }
        }
    }
}
)";

struct TwoViewsCase {
    const char* name;
    // Pasted into the model's brackets in place of WIDTHS: "0, 64" gives model [0, 64], so view-0
    // gets decodeWidth 0 and view-1 gets 64.
    const char* widths;
};

// The fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class TwoSecureViews : public SecureImageViewTest,
                       public ::testing::WithParamInterface<TwoViewsCase> {};

TEST_P(TwoSecureViews, bothShowThePictureTheyAskForAtOnce) {
    // GIVEN the service's session pointed at the stand-in and a signed-in learner
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    test::StandInSecureImages secureImages(server);

    // WHEN two views of one picture are made together
    create(QByteArray(kTwoViews).replace("WIDTHS", GetParam().widths));

    // THEN each draws it: red on its left half, blue on its right
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QQuickItem* view = findChild(("view-" + std::to_string(i)).c_str());
        ASSERT_TRUE(view);
        ASSERT_TRUE(waitFor([&] {
            return view->property("status").toInt() == int(SecureImageState::Status::Shown);
        })) << view->property("errorText").toString().toStdString();
        // The search starts at this view and not at the window, because both views hold a picture
        // with the same object name.
        QQuickItem* picture = testing::findItem(view, QStringLiteral("secure-image-picture"));
        ASSERT_TRUE(waitFor([&] { return picture->property("status").toInt() == 1; }));
    }
    ASSERT_TRUE(testing::waitForFrame(*window));
    const QImage shot = window->grabWindow();
    shot.save(QDir::currentPath() + QStringLiteral("/secure_image_two_views_%1.png")
                                        .arg(QString::fromLatin1(GetParam().name)));
    // The left edges follow from 10 + index * 140. The samples therefore fall at x 40 and 110 for
    // the first view, and at 180 and 250 for the second.
    for (const int left : {10, 150}) {
        const QColor red = shot.pixelColor(left + 30, 58);
        const QColor blue = shot.pixelColor(left + 100, 58);
        EXPECT_TRUE(red.red() > 180 && red.blue() < 80) << left << " " << red.name().toStdString();
        EXPECT_TRUE(blue.blue() > 180 && blue.red() < 80) << left << " " << blue.name().toStdString();
    }
    object.reset();
}

INSTANTIATE_TEST_SUITE_P(Widths, TwoSecureViews,
                         ::testing::Values(TwoViewsCase{"sameWidth", "0, 0"},
                                           TwoViewsCase{"twoWidths", "0, 64"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecureImageViewTest, failingLoadsRetryAfter250750And1500MsThenShowTheErrorView) {
    // GIVEN a repository whose loads fail at once
    CryptoSession session;
    // A disposed repository refuses its loads, so the failures need no server, and its message is
    // the text expected in the error view below.
    SecureImageRepository repository(&session);
    repository.dispose();
    const QByteArray source = QByteArray(kView).replace(
        "imageId: \"demo-word-apple\"", "imageId: \"demo-word-apple\"; repository: failing");
    // The name must be known to the engine before create(), since the changed source binds the
    // view's repository to it.
    engine.rootContext()->setContextProperty(QStringLiteral("failing"), &repository);
    create(source);

    // Each round waits for a failure to start a timer, then fires it. The retry count goes up when
    // the timer fires, not when the load fails, so the first load plus three retries make four
    // failures.
    for (int retry = 0; retry < 3; ++retry) {
        // THEN each failure shows the placeholder and waits the next delay
        ASSERT_TRUE(waitFor([&] { return timers.activeCount() > 0; })) << retry;
        EXPECT_EQ(status(), int(SecureImageState::Status::Retrying));
        EXPECT_TRUE(findChild("placeholder"));
        ASSERT_TRUE(timers.fire());
        EXPECT_EQ(view()->property("retryCount").toInt(), retry + 1);
    }
    // After the fourth failure the error view shows the error
    ASSERT_TRUE(waitFor([&] { return status() == int(SecureImageState::Status::Failed); }));
    // The intervals are recorded in the order they were started. Exactly three entries and no
    // active timer show that the fourth failure schedules nothing more.
    EXPECT_EQ(timers.startedIntervals(), (std::vector<int>{250, 750, 1500}));
    EXPECT_EQ(timers.activeCount(), 0);
    ASSERT_TRUE(waitFor([&] { return findChild("error-view") != nullptr; }));
    EXPECT_EQ(findChild("error-view")->property("errorText").toString(),
              "secure image repository is disposed");
    EXPECT_FALSE(findChild("placeholder"));
    ASSERT_TRUE(testing::waitForFrame(*window));
    window->grabWindow().save(QDir::currentPath() + QStringLiteral("/secure_image_error.png"));
}

TEST_F(SecureImageViewTest, aNewIdWhileARetryIsPendingStartsAgainAtZero) {
    CryptoSession session;
    SecureImageRepository repository(&session);
    repository.dispose();
    engine.rootContext()->setContextProperty(QStringLiteral("failing"), &repository);
    create(QByteArray(kView).replace("imageId: \"demo-word-apple\"",
                                     "imageId: \"demo-word-apple\"; repository: failing"));
    // One retry is fired and the next is left waiting, so the id changes with a count of 1 and a
    // timer pending.
    ASSERT_TRUE(waitFor([&] { return timers.activeCount() > 0; }));
    ASSERT_TRUE(timers.fire());
    ASSERT_TRUE(waitFor([&] { return timers.activeCount() > 0; }));
    ASSERT_EQ(view()->property("retryCount").toInt(), 1);

    // WHEN the id changes THEN the pending retry is cancelled and the count starts at 0
    view()->setProperty("imageId", QStringLiteral("demo-cover-garden"));
    EXPECT_EQ(view()->property("retryCount").toInt(), 0);
    ASSERT_TRUE(waitFor([&] { return timers.activeCount() > 0; }));
    // A wait of 250 is the first delay again; had the old sequence gone on, a later delay would
    // stand here.
    EXPECT_EQ(timers.startedIntervals().back(), 250);
}

TEST(SecureImageProviderKeyTest, urlsRoundTripAndWidthsMakeDifferentKeys) {
    const SecureImageProviderKey natural{7, QStringLiteral("词 a?b%"), 0};
    const SecureImageProviderKey narrow{7, QStringLiteral("词 a?b%"), 100};
    EXPECT_FALSE(natural == narrow);
    EXPECT_EQ(natural.toString(), QStringLiteral("SecureImageProvider(词 a?b%)"));
    for (const auto& key : {natural, narrow}) {
        // The retry number changes the URL but not the key: both URLs must parse back to the same
        // key. The id holds a space, a question mark and a percent sign, so it also has to survive
        // URL escaping.
        for (const int retry : {0, 2}) {
            const QUrl url = key.url(retry);
            ASSERT_EQ(url.scheme(), "image");
            ASSERT_EQ(url.host(), "secure-image");
            // What the pixmap reader hands the provider.
            const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
            EXPECT_EQ(SecureImageProviderKey::fromProviderId(id), key) << id.toStdString();
        }
    }
    // A width asked by the Image element applies only when the reference gives none.
    EXPECT_EQ(SecureImageProviderKey::fromProviderId("7/0/x", 64)->decodeWidth, 64);
    // The reference's own width of 32 wins over the 64 asked for. The two lines after it give no
    // key: one lacks a part, the other has a first part that is not a number.
    EXPECT_EQ(SecureImageProviderKey::fromProviderId("7/32/x", 64)->decodeWidth, 32);
    EXPECT_FALSE(SecureImageProviderKey::fromProviderId("7/x"));
    EXPECT_FALSE(SecureImageProviderKey::fromProviderId("a/0/x"));
}

TEST(DictationImageCacheMaintenanceTest, sizeCountsTheDiskAndClearRemovesTheFolder) {
    // GIVEN an encrypted entry on disk and nothing decoded
    CachedEncryptedImage image;
    image.metadata = CachedImageMetadata::fromJson(Json::parse(
        R"({"imageId":"x","version":1,"mime":"image/png","nonce":"bg==","aad":"YQ==",
            "imageKeyVersion":1,"contentKeyNonce":"bg==","contentKeyAad":"YQ==",
            "wrappedContentKey":"aw=="})"));
    image.ciphertext = QByteArray(100, 'c');
    ASSERT_FALSE(awaitOutcome(EncryptedImageCache().writeEncryptedImageCache(image)).error);
    const qint64 size = awaitOutcome(DictationImageCacheMaintenance::shared().imageCacheSizeBytes())
                            .value.value_or(0);
    // The 100 ciphertext bytes alone would not pass, because the metadata file stored beside them
    // counts too.
    EXPECT_GT(size, 100);

    ASSERT_FALSE(awaitOutcome(DictationImageCacheMaintenance::shared().clearImageCache()).error);
    EXPECT_FALSE(QFileInfo::exists(EncryptedImageCache::rootPath()));
    EXPECT_EQ(awaitOutcome(DictationImageCacheMaintenance::shared().imageCacheSizeBytes()).value,
              0);
}

}  // namespace
}  // namespace corvanta
