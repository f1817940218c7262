#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWindow;

namespace corvanta::host {

// A held instance mutex; closing it is destroying it.
class InstanceMutex {
public:
    virtual ~InstanceMutex() = default;
};

// The operating-system services the host needs that only some systems have: the console, the COM
// apartment, the named instance mutex, the raw command line, the light/dark preference and the
// title-bar colour, and the DPI of a monitor.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    virtual bool attachToParentConsole() = 0;
    virtual bool isDebuggerPresent() = 0;
    // Opens a new console and points the standard output and error at it; false when none opens.
    virtual bool allocateConsole() = 0;

    virtual void initializeComApartment() = 0;
    virtual void uninitializeCom() = 0;

    // Null when the mutex cannot be created.
    virtual std::unique_ptr<InstanceMutex> createInstanceMutex(const std::string& name) = 0;

    // The arguments after the program name, as UTF-8; one that cannot be converted is empty.
    virtual std::vector<std::string> commandLineArguments() = 0;

    // The "AppsUseLightTheme" reading: 0 for dark, non-zero for light; empty when unreadable.
    virtual std::optional<std::uint32_t> readAppsUseLightTheme() = 0;
    virtual void setDarkTitleBar(QWindow* window, bool dark) = 0;

    virtual int monitorDpiNear(QPoint point) = 0;
};

}  // namespace corvanta::host
