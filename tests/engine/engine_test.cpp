#include <QFile>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlIncubator>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine.h"
#include "qml_test_helpers.h"
#include "view_controller.h"

namespace {

QString testModuleFolder() {
    return QStringLiteral(CORVANTA_TEST_MODULE_DIR);
}

velo::Project projectWith(std::vector<std::string> arguments) {
    velo::Project project(testModuleFolder());
    project.setEntrypointArguments(std::move(arguments));
    return project;
}

TEST(Project, NamesItsPathsUnderTheDataFolder) {
    const velo::Project absolute(QStringLiteral("/opt/corvanta/data"));
    EXPECT_EQ(absolute.assetsPath(), QStringLiteral("/opt/corvanta/data/assets"));
    EXPECT_EQ(absolute.icuDataPath(), QStringLiteral("/opt/corvanta/data/icudtl.dat"));
    EXPECT_EQ(absolute.modulePath(), QStringLiteral("/opt/corvanta/data/libapp.so"));

    // A relative folder lies beside the executable, wherever the process was started from.
    const velo::Project relative(QStringLiteral("data"));
    EXPECT_EQ(relative.dataFolder(), QCoreApplication::applicationDirPath() + "/data");
}

TEST(ViewController, StartsTheModuleWithItsArgumentsAsUtf8) {
    // GIVEN a project whose entry-point arguments hold a space and non-ASCII text
    velo::ViewController controller(320, 200, projectWith({"a", "b c", "词汇"}));

    // THEN the module ran, got them in order, and its view has the requested size
    ASSERT_NE(controller.engine(), nullptr) << controller.errorString().toStdString();
    ASSERT_NE(controller.view(), nullptr);
    EXPECT_EQ(controller.engine()->property("moduleArguments").toStringList(),
              (QStringList{"a", "b c", QStringLiteral("词汇")}));
    EXPECT_EQ(controller.view()->nativeWindow()->size(), QSize(320, 200));
    EXPECT_NE(corvanta::testing::findItem(controller.view()->nativeWindow()->contentItem(),
                                          QStringLiteral("test-module-root")),
              nullptr);
}

TEST(ViewController, HasNoEngineWhenTheModuleCannotStart) {
    struct Case {
        const char* name;
        velo::Project project;
    };
    const Case cases[] = {
        {"missing module", velo::Project(QStringLiteral("/nonexistent/corvanta/data"))},
        {"entry reports failure", projectWith({"--fail-start"})},
    };
    for (const Case& c : cases) {
        velo::ViewController controller(100, 100, c.project);
        EXPECT_EQ(controller.engine(), nullptr) << c.name;
        EXPECT_EQ(controller.view(), nullptr) << c.name;
        EXPECT_FALSE(controller.errorString().isEmpty()) << c.name;
    }
}

TEST(Engine, KeepsOneRegistrarPerPluginInTheOrderAsked) {
    velo::ViewController controller(100, 100, projectWith({}));
    velo::Engine* engine = controller.engine();
    ASSERT_NE(engine, nullptr);

    velo::PluginRegistrar* first = engine->registrarForPlugin(QStringLiteral("B"));
    engine->registrarForPlugin(QStringLiteral("A"));
    EXPECT_EQ(engine->registrarForPlugin(QStringLiteral("B")), first);
    EXPECT_EQ(engine->pluginRegistrarNames(), (QStringList{"B", "A"}));
    EXPECT_EQ(first->messenger(), engine->messenger());
    EXPECT_EQ(first->window(), engine->window());

    QObject service;
    engine->publishService(QStringLiteral("store"), &service);
    EXPECT_EQ(engine->service(QStringLiteral("store")), &service);
    EXPECT_EQ(engine->service(QStringLiteral("none")), nullptr);
}

TEST(Engine, OpensAnOnDemandServiceOnceWhenItIsFirstAskedFor) {
    velo::ViewController controller(100, 100, projectWith({}));
    velo::Engine* engine = controller.engine();
    ASSERT_NE(engine, nullptr);
    QObject service;
    int opened = 0;
    engine->publishServiceOnDemand(QStringLiteral("player"), [&] {
        ++opened;
        engine->publishService(QStringLiteral("player"), &service);
    });
    engine->publishServiceOnDemand(QStringLiteral("missing"), [&] { ++opened; });
    EXPECT_EQ(opened, 0);

    EXPECT_EQ(engine->service(QStringLiteral("player")), &service);
    EXPECT_EQ(engine->service(QStringLiteral("player")), &service);
    EXPECT_EQ(opened, 1);
    // A service whose code did not open stays absent, and is not tried again.
    EXPECT_EQ(engine->service(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(engine->service(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(opened, 2);
}

TEST(Engine, ImportsQtQuickWithoutOpeningAPlugIn) {
    // GIVEN a running engine, and a document that imports Qt Quick
    velo::ViewController controller(100, 100, projectWith({}));
    ASSERT_NE(controller.engine(), nullptr);
    QQmlComponent component(controller.engine()->qmlEngine());
    component.setData("import QtQuick\nItem {}\n",
                      QUrl(QStringLiteral("qrc:/engine_test/Import.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();

    // THEN no plug-in of Qt Quick's imports was opened: opening one makes the QML loader's thread
    // wait for the main thread to initialise it for the engine
    const QString imports = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'));
    for (const QString& folder : {QStringLiteral("/QtQuick/lib"), QStringLiteral("/QtQml/")}) {
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(imports + folder)) << line.toStdString();
        }
    }
}

TEST(Engine, NextFrameCallbackRunsOnceAfterADrawnFrame) {
    velo::ViewController controller(200, 120, projectWith({}));
    ASSERT_NE(controller.engine(), nullptr);
    int calls = 0;
    controller.engine()->setNextFrameCallback([&] { ++calls; });
    EXPECT_EQ(calls, 0);

    QQuickWindow* window = controller.view()->nativeWindow();
    window->show();
    controller.forceRedraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));

    // A further frame does not call it again.
    ASSERT_TRUE(corvanta::testing::waitForFrame(*window));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}

TEST(Engine, NextFrameCallbackSetAfterTheModulesEntryRunsBeforeTheModulesFirstFrameWork) {
    // GIVEN a module that connects work of its own to the first frame in its entry, and a
    // next-frame callback set afterwards, as the host sets its own
    velo::ViewController controller(200, 120, projectWith({}));
    ASSERT_NE(controller.engine(), nullptr);
    velo::Engine* engine = controller.engine();
    std::optional<bool> moduleWorkAtCallback;
    engine->setNextFrameCallback(
        [&] { moduleWorkAtCallback = engine->property("moduleFirstFrameWorkRan").toBool(); });

    // WHEN the first frame is drawn
    controller.view()->nativeWindow()->show();
    controller.forceRedraw();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moduleWorkAtCallback.has_value(); }, 5000));

    // THEN the callback (the host taking its splash down) came first, and the module's work
    // still ran
    EXPECT_FALSE(*moduleWorkAtCallback);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return engine->property("moduleFirstFrameWorkRan").toBool(); }, 5000));
}

TEST(Engine, IncubatesAsynchronousObjectsOverTurnsOfTheEventLoopWithoutFrames) {
    // GIVEN a running engine whose window is never shown, so that no frame is drawn
    velo::ViewController controller(100, 100, projectWith({}));
    ASSERT_NE(controller.engine(), nullptr);
    QQmlEngine* qmlEngine = controller.engine()->qmlEngine();
    QQmlComponent component(qmlEngine);
    component.setData("import QtQuick\n"
                      "Item { Repeater { model: 3000; Item { width: index % 7 } } }\n",
                      QUrl(QStringLiteral("qrc:/engine_test/Many.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();

    // WHEN a large object is incubated asynchronously, and again once the first is done (the
    // controller goes quiet in between and must start again)
    for (int round = 0; round < 2; ++round) {
        QQmlIncubator incubator(QQmlIncubator::Asynchronous);
        component.create(incubator);

        // THEN one turn of the loop makes only a part of it, and the loop alone finishes it
        QCoreApplication::processEvents();
        EXPECT_TRUE(incubator.isLoading()) << "round " << round;
        ASSERT_TRUE(QTest::qWaitFor([&] { return incubator.isReady(); }, 60000))
            << "round " << round;
        std::unique_ptr<QObject> object(incubator.object());
        // The repeater and its items.
        EXPECT_EQ(qobject_cast<QQuickItem*>(object.get())->childItems().size(), 3001)
            << "round " << round;
    }
}

TEST(Engine, TopLevelEventDelegatesAreOfferedInOrderUntilOneTakesTheEvent) {
    velo::ViewController controller(100, 100, projectWith({}));
    velo::Engine* engine = controller.engine();
    ASSERT_NE(engine, nullptr);
    QStringList seen;
    engine->addTopLevelEventDelegate([&](QWindow*, QEvent*) -> std::optional<bool> {
        seen << "first";
        return std::nullopt;
    });
    const int taking =
        engine->addTopLevelEventDelegate([&](QWindow*, QEvent*) -> std::optional<bool> {
            seen << "second";
            return true;
        });
    engine->addTopLevelEventDelegate([&](QWindow*, QEvent*) -> std::optional<bool> {
        seen << "third";
        return false;
    });

    QEvent event(QEvent::User);
    EXPECT_EQ(engine->handleTopLevelWindowEvent(nullptr, &event), std::optional<bool>(true));
    EXPECT_EQ(seen, (QStringList{"first", "second"}));

    engine->removeTopLevelEventDelegate(taking);
    seen.clear();
    EXPECT_EQ(engine->handleTopLevelWindowEvent(nullptr, &event), std::optional<bool>(false));
    EXPECT_EQ(seen, (QStringList{"first", "third"}));
}

TEST(Engine, ShutdownHooksRunNewestFirst) {
    QStringList order;
    {
        velo::ViewController controller(100, 100, projectWith({}));
        ASSERT_NE(controller.engine(), nullptr);
        controller.engine()->addShutdownHook([&] { order << "older"; });
        controller.engine()->addShutdownHook([&] { order << "newer"; });
    }
    EXPECT_EQ(order, (QStringList{"newer", "older"}));
}

TEST(MonitorDpi, IsNinetySixTimesTheScreenScale) {
    EXPECT_EQ(velo::monitorDpi(nullptr), 96);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(velo::monitorDpi(screen), qRound(96 * screen->devicePixelRatio()));
}

}  // namespace
