/*
 * Runs the host from console set-up to exit code: the platform object supplies the console, COM,
 * the mutex and the arguments, and the window takes the project built from them. Two flags are
 * read from the arguments before the project takes these over, and reach the window before it is
 * created.
 */
#include "host_main.h"

#include <QCoreApplication>

#include <algorithm>

#include "engine.h"
#include "project.h"
#include "velo_window.h"

namespace corvanta::host {

void CreateAndAttachConsole(HostPlatform& platform) {
    // The streams are resynchronized only when a new console was really allocated.
    if (platform.allocateConsole()) {
        velo::resyncOutputStreams();
    }
}

int RunHost(HostPlatform& platform, const QString& dataFolder) {
    // A parent's console is preferred; a new one is made only when there is none and a debugger is
    // attached.
    if (!platform.attachToParentConsole() && platform.isDebuggerPresent()) {
        CreateAndAttachConsole(platform);
    }
    platform.initializeComApartment();
    // Held until the loop ends and never tested: a second instance runs like the first.
    std::unique_ptr<InstanceMutex> instanceMutex = platform.createInstanceMutex(kInstanceMutexName);

    velo::Project project(dataFolder);
    std::vector<std::string> arguments = platform.commandLineArguments();
    auto hasFlag = [&arguments](const char* flag) {
        return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    const bool quitAfterFirstFrame = hasFlag(kQuitAfterFirstFrameFlag);
    const bool printStartUpMarks = hasFlag(kPrintStartUpMarksFlag);
    // The move empties the vector hasFlag refers to, so flags must be looked up above this line.
    project.setEntrypointArguments(std::move(arguments));

    auto window = std::make_unique<VeloWindow>(platform, project);
    window->setQuitAfterFirstFrame(quitAfterFirstFrame);
    window->setPrintStartUpMarks(printStartUpMarks);
    if (!window->Create(QStringLiteral("Corvanta"), {10, 10}, {1280, 720})) {
        window.reset();
        return 1;
    }
    window->SetQuitOnClose(true);
    window->Show();

    QCoreApplication::exec();

    platform.uninitializeCom();
    instanceMutex.reset();
    window.reset();
    return 0;
}

}  // namespace corvanta::host
