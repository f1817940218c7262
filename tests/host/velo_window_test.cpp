/*
 * Runs the host's window and its whole start-up over a fake platform, with a small QML module
 * built for the tests. The window tests create a VeloWindow and look through it at the engine, the
 * view and the splash. The RunHost tests go through the entry point instead and read the calls
 * that the fake platform recorded, whose order shows how set-up and release are nested. A module
 * folder that does not exist serves to reach the failure paths.
 */
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

#include "qml_test_helpers.h"

#include "host_main.h"
#include "method_channel.h"
#include "platform/fake_host_platform.h"
#include "plugin_registrant.h"
#include "velo_window.h"

namespace {

using corvanta::host::FakeHostPlatform;
using corvanta::host::VeloWindow;

// Looks through the objects loaded in the whole process, not just those this test brought in. The
// name is matched as a part of the path, so a version suffix or a folder does not matter.
bool libraryIsLoaded(const char* name) {
    bool found = false;
    // The callback gets a single void pointer, so the name and the result travel together in a
    // pair.
    std::pair<const char*, bool*> search(name, &found);
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* search = static_cast<std::pair<const char*, bool*>*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, search->first)) {
                *search->second = true;
            }
            // Zero keeps the iteration going; any other value would end it.
            return 0;
        },
        &search);
    return found;
}

QString testModuleFolder() {
    return QStringLiteral(CORVANTA_TEST_MODULE_DIR);
}

// Holds the platform and the window built on it. The platform is declared first, so the window is
// destroyed before it.
class VeloWindowTest : public ::testing::Test {
protected:
    // Hands back Create's result instead of asserting, so that the test itself stops when it
    // fails: an ASSERT in a helper would only leave the helper.
    bool givenCreatedWindow() {
        m_window = std::make_unique<VeloWindow>(m_platform, velo::Project(testModuleFolder()));
        return m_window->Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360});
    }

    FakeHostPlatform m_platform;
    std::unique_ptr<VeloWindow> m_window;
};

TEST_F(VeloWindowTest, RegistersEveryPlatformPluginInOrder) {
    ASSERT_TRUE(givenCreatedWindow());
    // Compared as a list, so a plug-in that is missing, added or moved fails the test.
    const QStringList expected{
        "CorvantaAudioPlayerPlugin",  "CorvantaFileDropPlugin",
        "CorvantaFfmpegRunnerPlugin", "CorvantaFileSelectorPlugin",
        "CorvantaWebViewPlugin",      "CorvantaSecureStoragePlugin",
        "CorvantaTimezonePlugin",     "CorvantaMediaPlayerPlugin",
        "CorvantaPermissionPlugin",   "CorvantaPrintingPlugin",
        "CorvantaRecorderPlugin",     "CorvantaSpeechRecognitionPlugin",
        "CorvantaUrlLauncherPlugin",  "CorvantaAssetWriterPlugin",
    };
    EXPECT_EQ(m_window->viewController()->engine()->pluginRegistrarNames(), expected);
    // The video writer answers its channel rather than publishing a service.
    EXPECT_TRUE(m_window->viewController()->engine()->messenger()->hasHandler(
        QStringLiteral("corvanta/apple_av_asset_writer")));
    // The built plug-ins publish their service as a child of the QML engine, named after them;
    // the media and keyring ones only once their service is asked for.
    velo::Engine* engine = m_window->viewController()->engine();
    QQmlEngine* qml = engine->qmlEngine();
    // Only direct children count: an object of the same name deeper in the tree is not a published
    // service.
    auto published = [qml](const char* name) {
        return qml->findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    // Must come before the services are asked for below, and holds only while nothing else in the
    // process has loaded these libraries.
    EXPECT_FALSE(libraryIsLoaded("libQt6Multimedia.so"));
    EXPECT_FALSE(libraryIsLoaded("libqt6keychain.so"));
    for (const char* onDemand : {"CorvantaAudioPlayerPlugin", "CorvantaSecureStoragePlugin",
                                 "CorvantaMediaPlayerPlugin", "CorvantaRecorderPlugin"}) {
        // The order matters: first nothing is published, then asking for the service creates it.
        // The next loop relies on this, as it expects these four among the published ones.
        EXPECT_EQ(published(onDemand), nullptr) << onDemand;
        EXPECT_NE(engine->service(QString::fromLatin1(onDemand)), nullptr) << onDemand;
    }
    for (const char* built :
         {"CorvantaAudioPlayerPlugin", "CorvantaFfmpegRunnerPlugin", "CorvantaWebViewPlugin",
          "CorvantaSecureStoragePlugin", "CorvantaMediaPlayerPlugin", "CorvantaUrlLauncherPlugin",
          "CorvantaRecorderPlugin"}) {
        EXPECT_NE(published(built), nullptr) << built;
        // Asking for a service gives the very object that is published, not a second one.
        EXPECT_EQ(engine->service(QString::fromLatin1(built)), published(built)) << built;
    }
}

TEST_F(VeloWindowTest, SplashCoversTheViewFollowsResizesAndGoesWithTheFirstFrame) {
    // GIVEN a created window: the view is its content and the splash, painted first, lies over it
    ASSERT_TRUE(givenCreatedWindow());
    QWindow* top = m_window->GetHandle();
    QQuickWindow* view = m_window->viewController()->view()->nativeWindow();
    ASSERT_NE(m_window->splashOverlay(), nullptr);
    QWindow* splash = m_window->splashOverlay()->window();
    EXPECT_EQ(view->parent(), top);
    EXPECT_EQ(splash->parent(), top);
    EXPECT_EQ(splash->geometry(), m_window->GetClientArea());
    // The window and its splash were on screen before the module began loading.
    EXPECT_EQ(m_window->viewController()->engine()->property("exposedWindowsAtEntry").toInt(), 2);

    // WHEN the window is resized before the first frame
    top->resize(900, 600);
    // Sent directly, the event is handled before sendEvent returns, so the checks below need not
    // wait for the window system to report the new size.
    QResizeEvent resize(QSize(900, 600), QSize(640, 360));
    QCoreApplication::sendEvent(top, &resize);

    // THEN both the splash and the view fill the new client area
    EXPECT_EQ(splash->geometry(), QRect(0, 0, 900, 600));
    EXPECT_EQ(view->geometry(), QRect(0, 0, 900, 600));

    // WHEN the window is shown and the engine draws
    m_window->Show();
    // The overlay is asked for anew at each turn, as it becomes null once the first frame has
    // come. The wait ends after ten seconds at the latest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->splashOverlay() == nullptr; }, 10000));

    // THEN the splash is gone and the view remains
    EXPECT_NE(corvanta::testing::findItem(view->contentItem(), QStringLiteral("test-module-root")),
              nullptr);
}

// A failed start is reported by Create returning false, which the fixture's helper would pass on
// in the same way; here the project differs, so the window is built by hand.
TEST_F(VeloWindowTest, WindowIsNotCreatedWhenTheEngineCannotStart) {
    m_window = std::make_unique<VeloWindow>(m_platform, velo::Project("/nonexistent/data"));
    EXPECT_FALSE(m_window->Create(QStringLiteral("Corvanta"), {10, 10}, {640, 360}));
}

TEST(RunHost, ExitsWithZeroAfterTheLoopAndReleasesWhatItHeld) {
    // GIVEN a module that draws, and the flag that closes the window after the first frame
    FakeHostPlatform platform;
    platform.arguments = {corvanta::host::kQuitAfterFirstFrameFlag};

    EXPECT_EQ(corvanta::host::RunHost(platform, testModuleFolder()), 0);

    const auto& calls = platform.state->calls;
    // Zero after the run means that the instance mutex was closed again, not merely that it was
    // created.
    EXPECT_EQ(platform.state->openMutexes, 0);
    // Gives the index of the first such call. One that was never recorded gets the size of the
    // list, which lies past every recorded call.
    auto position = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    EXPECT_LT(position("initializeComApartment"),
              position("createInstanceMutex:Corvanta_Instance_Mutex"));
    // COM is released while the instance mutex is still held, so the mutex is the later of the two
    // to go.
    EXPECT_LT(position("uninitializeCom"), position("closeInstanceMutex"));
}

// On this path the result is 1 and COM is not uninitialised, unlike after a normal run, where that
// call comes before the mutex is closed.
TEST(RunHost, ExitsWithOneWhenTheWindowCannotBeCreated) {
    FakeHostPlatform platform;
    EXPECT_EQ(corvanta::host::RunHost(platform, QStringLiteral("/nonexistent/data")), 1);
    const auto& calls = platform.state->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "uninitializeCom"), 0);
}

TEST(RunHost, OpensAConsoleOnlyForADebuggerWithoutParentConsole) {
    struct Case {
        bool parentConsole;
        bool debugger;
        bool opensConsole;
    };
    // All four combinations: a console is opened just for a debugger without a parent console.
    // With a parent console the debugger makes no difference.
    for (const Case c : {Case{true, false, false}, Case{true, true, false},
                         Case{false, false, false}, Case{false, true, true}}) {
        // A new platform for each case, so that the calls counted below come from this run alone.
        FakeHostPlatform platform;
        platform.hasParentConsole = c.parentConsole;
        platform.debuggerPresent = c.debugger;
        // The missing folder ends each run when the window cannot be created, so no event loop has
        // to be closed. The exit code is left aside, as only the recorded calls matter here.
        corvanta::host::RunHost(platform, QStringLiteral("/nonexistent/data"));
        const auto& calls = platform.state->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "allocateConsole"), c.opensConsole ? 1 : 0)
            << "parent console " << c.parentConsole << ", debugger " << c.debugger;
    }
}

}  // namespace
