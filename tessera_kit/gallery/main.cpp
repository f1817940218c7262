// The kit gallery: every component of the kit on one page, light or dark ("--dark").
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include "qml_module_import.h"

#include "tessera_icons.h"
#include "tessera_severity_theme.h"
#include "tessera_theme_data.h"
#include "tessera_theme_provider.h"

// Opens a window with the gallery page in a scrolling area, built from QML text held in main.
// Icons and the chosen theme are set up before the engine creates any component, so the page
// starts out with them.
CORVANTA_IMPORT_QML_MODULE(Tessera)
CORVANTA_IMPORT_QML_MODULE(TesseraGallery)

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    tessera::TesseraIcons::load();
    if (QCoreApplication::arguments().contains(QStringLiteral("--dark"))) {
        auto* provider = tessera::TesseraThemeProvider::instance();
        provider->install(tessera::TesseraThemeData::dark(),
                          tessera::TesseraThemeProvider::ThemeMode::Dark);
        provider->installSeverityTheme(tessera::TesseraSeverityTheme::dark());
    }
    QQmlApplicationEngine engine;
    // Lets the engine find QML modules in the program's resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import TesseraGallery
        Window {
            width: 1280; height: 900; visible: true; title: "Tessera kit gallery"
            Flickable {
                anchors.fill: parent
                contentHeight: gallery.height
                KitGallery { id: gallery; width: parent.width }
            }
        }
    )");
    // QML that fails to load leaves no root object; without this check the event loop would run
    // with no window to close.
    if (engine.rootObjects().isEmpty()) {
        return 1;
    }
    return QGuiApplication::exec();
}
