#pragma once

#include <QString>

#include "platform/host_platform.h"

namespace corvanta::host {

inline constexpr const char* kInstanceMutexName = "Corvanta_Instance_Mutex";
inline constexpr const char* kQuitAfterFirstFrameFlag = "--quit-after-first-frame";
// Writes "splash painted" and "first frame" lines to standard output as they happen.
inline constexpr const char* kPrintStartUpMarksFlag = "--print-start-up-marks";

// The host's whole run on an existing application object: console, COM, the instance mutex,
// the engine project from the data folder, the main window, the event loop. 0 after the loop,
// 1 when the window or the engine cannot be created.
int RunHost(HostPlatform& platform, const QString& dataFolder);

void CreateAndAttachConsole(HostPlatform& platform);

}  // namespace corvanta::host
