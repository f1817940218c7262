/*
 * Builds the gallery page from QML, shows it in a real window and saves pictures of it, once under
 * the light theme and once under the dark. Each test first sets the shared theme provider and then
 * calls one helper that loads, waits, grabs and checks. The theme must be in place before the
 * helper runs, because the page is created inside it. The provider outlives a test, so the dark
 * test resets it at the end.
 */
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include "qml_module_import.h"

#include <gtest/gtest.h>

#include "qml_test_helpers.h"
#include "tessera_icons.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

CORVANTA_IMPORT_QML_MODULE(TesseraGallery)

namespace {

using tessera::TesseraThemeProvider;

// Renders the gallery in a window of its full height and saves it beside the test program.
void renderGallery(const QString& fileName) {
    tessera::TesseraIcons::load();
    QQmlEngine engine;
    // The inline source below imports TesseraGallery by name, and the engine looks for modules
    // under the resource root only once this path is added.
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto object = corvanta::testing::createQmlObjectFromSource(
        engine, "import QtQuick\nimport TesseraGallery\nKitGallery {}");
    ASSERT_TRUE(object);
    auto* gallery = qobject_cast<QQuickItem*>(object.get());
    ASSERT_NE(gallery, nullptr);

    QQuickWindow window;
    // This sets the visual parent only; `object` still owns the gallery and must stay alive while
    // the window shows it.
    gallery->setParentItem(window.contentItem());
    window.resize(qRound(gallery->width()), qRound(gallery->height()));
    window.show();
    ASSERT_TRUE(corvanta::testing::waitForFrame(window));
    // Let the toasts finish entering before the picture is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The toast is looked up again on each poll, since it may not exist yet on the first
            // ones; full opacity marks the end of its entrance.
            auto* toasts = corvanta::testing::findItem(gallery, "app-toast-1");
            return toasts != nullptr && toasts->opacity() >= 1.0;
        },
        3000));
    ASSERT_TRUE(corvanta::testing::waitForFrame(window));
    const QImage image = window.grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.height(), 800);
    image.save(QDir::current().filePath(fileName));

    // The menu open over the page.
    if (fileName.contains(QLatin1String("light"))) {
        auto* menu = corvanta::testing::findItem(gallery, "kit-gallery-menu");
        ASSERT_NE(menu, nullptr);
        // The picture is of the open menu, not of its 120 ms entrance.
        menu->setProperty("transitionDuration", 0);
        auto* anchor = corvanta::testing::findItem(gallery, "kit-gallery-menu-anchor");
        ASSERT_NE(anchor, nullptr);
        // The click takes window coordinates, so the anchor's centre is mapped out of its own
        // coordinate system first.
        const QPointF centre = anchor->mapToScene(QPointF(anchor->width() / 2, anchor->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("routeOpen").toBool(); }, 3000));
        ASSERT_TRUE(corvanta::testing::waitForFrame(window));
        ASSERT_TRUE(corvanta::testing::waitForFrame(window));
        window.grabWindow().save(QDir::current().filePath("kit_gallery_menu_open.png"));
    }

    // Every section is there.
    for (const char* name : {"app-toast-1", "app-toast-2", "app-toast-count-app-toast-2"}) {
        EXPECT_NE(corvanta::testing::findItem(gallery, name), nullptr) << name;
    }
}

TEST(KitGallery, RendersEveryComponentInTheLightTheme) {
    TesseraThemeProvider::instance()->reset();
    renderGallery(QStringLiteral("kit_gallery_light.png"));
}

TEST(KitGallery, RendersEveryComponentInTheDarkTheme) {
    TesseraThemeProvider* provider = TesseraThemeProvider::instance();
    provider->install(tessera::TesseraThemeData::dark(), TesseraThemeProvider::ThemeMode::Dark);
    provider->installSeverityTheme(tessera::TesseraSeverityTheme::dark());
    renderGallery(QStringLiteral("kit_gallery_dark.png"));
    // A failed ASSERT inside renderGallery returns from that helper only, so this reset still runs
    // and later tests do not inherit the dark theme.
    provider->reset();
}

}  // namespace
