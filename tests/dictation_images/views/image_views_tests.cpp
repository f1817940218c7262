/*
 * Builds small QML scenes in a QQuickWindow and checks which dictation pictures appear and how
 * large their popup becomes. The fixture gives the shared image cache a fetcher that draws a PNG
 * of the size written in the URL, so a test picks a picture's size through its source text. A
 * popup test calls show() first, then openWith(), and then polls contentSize() or content(),
 * because loading and closing may finish later. The caches outlive a single test, so the fixture
 * empties them and puts the fetcher back at teardown.
 */
#include "../../backend/secure_image/secure_image_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "dictation_image_loading.h"
#include "qml_module_import.h"
#include "qml_test_helpers.h"
#include "secure_image_provider.h"

CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(Corvanta_Shell)
CORVANTA_IMPORT_QML_MODULE(Corvanta_SecureImage)
CORVANTA_IMPORT_QML_MODULE(Corvanta_DictationImages)

namespace corvanta {
namespace {

// Encodes a real PNG, so the code under test has to decode it to learn its size. The buffer writes
// straight into `bytes`, which is declared first and so outlives it. A zero width or height gives
// a null image, whose save fails and leaves the result empty.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2E7D32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A popup over a small anchor; the sources come from `imageText` or `imageList`.
const QByteArray kPopup = R"(
import QtQuick
import Corvanta.DictationImages
Item {
    width: 640; height: 480
    property alias popup: popup
    Rectangle { id: anchorMark; objectName: "anchor"; x: 40; y: 40; width: 24; height: 24; color: "orange" }
    DictationImagePopup {
        id: popup
        objectName: "popup"
        transitionDuration: 0
        singleImageWidth: 260
        singleImageHeight: 150
    }
}
)";

// Pictures named "<w>x<h>.png" on any web host, served as plain colour of that size.
class ImageViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        SecureImageProvider::registerOn(&engine);
        DictationImageCache::shared().clear();
        // The cache is shared beyond this fixture, so this fetcher stays installed until TearDown
        // resets it.
        DictationImageCache::shared().setFetcher(
            [](const DictationImageProvider& p) -> QCoro::Task<QByteArray> {
                const QString name = p.source.section(QLatin1Char('/'), -1).section('.', 0, 0);
                const QStringList wh = name.split(QLatin1Char('x'));
                // A name without exactly two parts fails the fetch; "a.png" gives the single part
                // "a".
                if (wh.size() != 2) {
                    throw std::runtime_error("no such picture");
                }
                co_return pngBytes(wh[0].toInt(), wh[1].toInt());
            });
    }
    // The scene goes first, while the engine and window it uses still exist; the caches are
    // emptied after its items are gone.
    void TearDown() override {
        object.reset();
        DictationImageCache::shared().resetFetcher();
        DictationImageCache::shared().clear();
        SecureImageDecodedCache::shared().clear();
    }

    // Replaces the current scene, destroying the one before it, so a test may call this
    // repeatedly. Returns null when the source does not yield a QQuickItem. On success one frame
    // has been waited for, so callers can look up items at once.
    QQuickItem* show(const QByteArray& source) {
        object = testing::createQmlObjectFromSource(engine, source);
        auto* root = qobject_cast<QQuickItem*>(object.get());
        if (!root) {
            return nullptr;
        }
        window.resize(640, 480);
        window.setColor(Qt::white);
        // This sets the visual parent; `object` still owns the root and decides when it is
        // destroyed.
        root->setParentItem(window.contentItem());
        window.show();
        testing::waitForFrame(window);
        return root;
    }
    QObject* popup() { return object->property("popup").value<QObject*>(); }
    // Sets the property before opening, so the popup has its sources when openFor runs. The anchor
    // is passed inside a QVariant, the type that untyped parameters of a QML function have. Needs
    // a scene from kPopup, which supplies both the popup and the anchor.
    void openWith(const char* property, const QVariant& value) {
        popup()->setProperty(property, value);
        QMetaObject::invokeMethod(popup(), "openFor",
                                  Q_ARG(QVariant, QVariant::fromValue<QObject*>(
                                                      testing::findItem(
                                                          window.contentItem(), "anchor"))));
    }
    // The popup's content, once it is on screen.
    QQuickItem* content() {
        // Looked up afresh on each call, and null while the popup is closed, so the tests use it
        // to tell open from closed.
        return testing::findItem(window.contentItem(),
                                 QStringLiteral("dictation-image-popup-content"));
    }
    // With no content this is the default QSizeF, -1 x -1, which cannot equal an expected size, so
    // polling simply goes on.
    QSizeF contentSize() {
        QQuickItem* item = content();
        return item ? QSizeF(item->width(), item->height()) : QSizeF();
    }

    // Members are destroyed in reverse order: the scene, then the window, then the engine.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
};

TEST_F(ImageViewsTest, ARefusedReferenceShowsThePlaceholderAndNoPicture) {
    // GIVEN word pictures whose references no loader accepts, and one that loads
    ASSERT_TRUE(show(R"(
import QtQuick
import Corvanta.DictationImages
Item {
    width: 640; height: 480
    Repeater {
        model: ["../../private/a.png", "assets/../../etc/b.png", "https://files.example/40x30.png"]
        FocusWordImage {
            objectName: "picture-" + index
            x: index * 120; width: 100; height: 80
            source: modelData
            placeholder: Component { Rectangle { objectName: "image-off"; color: "grey" } }
        }
    }
}
)"));
    // THEN the refused ones show the image-off placeholder, the loadable one its picture
    for (const int index : {0, 1}) {
        QQuickItem* view = testing::findItem(window.contentItem(), QStringLiteral("picture-%1").arg(index));
        ASSERT_TRUE(view);
        // Read without polling: a refusal must already be known once show() has waited for its
        // frame.
        EXPECT_TRUE(view->property("failed").toBool()) << index;
        EXPECT_TRUE(testing::findItem(view, QStringLiteral("image-off"))) << index;
    }
    QQuickItem* loaded = testing::findItem(window.contentItem(), QStringLiteral("picture-2"));
    // The accepted picture loads asynchronously, so it is polled. In Qt Quick's Image, status 1 is
    // Ready.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* image = testing::findItem(loaded, QStringLiteral("focus-word-image"));
        return image && image->property("status").toInt() == 1;
    }, 10000));
    EXPECT_FALSE(testing::findItem(loaded, QStringLiteral("image-off")));
}

TEST_F(ImageViewsTest, OnePictureOpensFittedToItsOwnSizeAndNeverEnlarged) {
    struct Case {
        const char* text;
        QSizeF shown;
    };
    // The limit is 260 x 150. For 1600 x 900 the width ratio 0.1625 is below the height ratio
    // 0.1667, so it wins: 900 * 0.1625 = 146.25. The 100 x 80 picture already fits and keeps its
    // size.
    const Case cases[] = {
        {"https://h/1600x900.png", {260, 146.25}},
        {"https://h/100x80.png", {100, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(show(kPopup));
        openWith("imageText", QString::fromLatin1(c.text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return contentSize() == c.shown; }, 5000))
            << contentSize().width() << "x" << contentSize().height();
        auto* picture = testing::findItem(content(), QStringLiteral("dictation-image-popup-picture"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->property("status").toInt(), 1);
        if (c.shown.width() == 260) {
            testing::saveScreenshot(window, QStringLiteral("dictation_image_popup_single.png"), 100);
        }
        // Waits for the old content to leave the window, so the next case cannot find it.
        object.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !content(); }, 5000));
    }
}

TEST_F(ImageViewsTest, SeveralPicturesFillTheBoxOfTheirCountAndNoneNeverOpens) {
    ASSERT_TRUE(show(kPopup));
    // A list is preferred over the text; what does not resolve is dropped.
    popup()->setProperty("imageList", QStringList{QStringLiteral("https://h/40x40.png"), QString(),
                                                  QStringLiteral("https://h/60x30.png"),
                                                  QStringLiteral("https://h/30x60.png")});
    // Were the text used, the box would take the size of one 50 x 50 picture. The list without its
    // empty entry leaves three pictures.
    openWith("imageText", QStringLiteral("https://h/50x50.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentSize() == QSizeF(260, 270); }, 5000));
    auto* firstRow = testing::findItem(content(), QStringLiteral("dictation-image-grid-row-0"));
    auto* secondRow = testing::findItem(content(), QStringLiteral("dictation-image-grid-row-1"));
    ASSERT_TRUE(firstRow && secondRow);
    // (260 - 2 * 8 - 8) / 2 = 118 square cells: two, then one at the left.
    EXPECT_EQ(firstRow->childItems().size() - 1, 2);
    EXPECT_DOUBLE_EQ(firstRow->width(), 2 * 118 + 8);
    EXPECT_DOUBLE_EQ(secondRow->width(), 118);
    // Equal x positions show that the shorter row starts at the left and is not centred.
    EXPECT_DOUBLE_EQ(secondRow->x(), firstRow->x());
    testing::saveScreenshot(window, QStringLiteral("dictation_image_popup_grid.png"), 100);

    QMetaObject::invokeMethod(popup()->property("controller").value<QObject*>(), "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content(); }, 5000));
    // The list is preferred over the text, so it must be emptied before the blank text can count.
    popup()->setProperty("imageList", QStringList());
    openWith("imageText", QStringLiteral("  "));
    // Runs pending events, so an opening that was merely queued would show up in the checks below.
    QTest::qWait(0);
    EXPECT_FALSE(popup()->property("enabled").toBool());
    EXPECT_FALSE(content());
}

TEST_F(ImageViewsTest, ASecurePictureTakesItsSizeFromTheDecryptedBytes) {
    // GIVEN the secure-image session on the stand-in, signed in
    testing::DevServer server;
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    test::StandInSecureImages secureImages(server);

    // WHEN the popup opens on the demo's secure picture
    ASSERT_TRUE(show(kPopup));
    openWith("imageText", QStringLiteral("secure-image:demo-word-apple"));

    // THEN the box shrinks to the picture's own 64 x 48 and the picture is drawn
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentSize() == QSizeF(64, 48); }, 10000))
        << contentSize().width() << "x" << contentSize().height();
    auto* picture = testing::findItem(content(), QStringLiteral("secure-image-picture"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->property("status").toInt() == 1; }, 10000));
    testing::saveScreenshot(window, QStringLiteral("dictation_image_popup_secure.png"), 100);

    // The scene must go before the secure session and the server, which are locals of this test;
    // TearDown would run after they are destroyed.
    object.reset();
}

}  // namespace
}  // namespace corvanta
