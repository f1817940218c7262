#pragma once

#include <QObject>

#include <string>
#include <vector>

#include "host_platform.h"

namespace corvanta::host {

// The host's services on Linux and other POSIX systems.
class PosixHostPlatform : public HostPlatform {
public:
    // The raw argv, taken before Qt removes its own options from it.
    PosixHostPlatform(int argc, const char* const* argv);
    ~PosixHostPlatform() override;

    bool attachToParentConsole() override;
    bool isDebuggerPresent() override;
    bool allocateConsole() override;
    void initializeComApartment() override {}
    void uninitializeCom() override {}
    std::unique_ptr<InstanceMutex> createInstanceMutex(const std::string& name) override;
    std::vector<std::string> commandLineArguments() override;
    std::optional<std::uint32_t> readAppsUseLightTheme() override;
    void setDarkTitleBar(QWindow* window, bool dark) override;
    int monitorDpiNear(QPoint point) override;

private:
    void startThemeRead();
    void finishThemeRead(std::optional<std::uint32_t> reading);

    std::vector<std::string> m_rawArguments;
    std::optional<std::uint32_t> m_lightTheme;
    bool m_themeReadPending = false;
    bool m_themeReadStarted = false;
    // Readings come back to the thread that made the platform.
    QObject m_themeReceiver;
};

}  // namespace corvanta::host
