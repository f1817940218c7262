/*
 * Replaces the operating-system services with preset answers and a log, so a test can check what
 * was asked for and in which order. The log, the count of open mutexes and the title-bar choices
 * sit in a State that each mutex handed out shares, so closing one is still recorded after the
 * platform is gone.
 */
#pragma once

#include <QWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_platform.h"

namespace corvanta::host {

// A host platform for tests: answers what the test sets and records every call it receives.
class FakeHostPlatform : public HostPlatform {
public:
    struct State {
        std::vector<std::string> calls;
        int openMutexes = 0;
        // The last choice for each window; the pointers serve only as keys and are not followed.
        std::map<QWindow*, bool> darkTitleBars;
    };

    bool hasParentConsole = false;
    bool debuggerPresent = false;
    bool consoleCanOpen = true;
    bool mutexCanBeCreated = true;
    std::vector<std::string> arguments;
    std::optional<std::uint32_t> appsUseLightTheme;
    int dpi = 96;

    // A test that copies this pointer can still read the records once the platform is destroyed.
    std::shared_ptr<State> state = std::make_shared<State>();

    bool attachToParentConsole() override {
        record("attachToParentConsole");
        return hasParentConsole;
    }
    bool isDebuggerPresent() override {
        record("isDebuggerPresent");
        return debuggerPresent;
    }
    bool allocateConsole() override {
        record("allocateConsole");
        return consoleCanOpen;
    }
    void initializeComApartment() override { record("initializeComApartment"); }
    void uninitializeCom() override { record("uninitializeCom"); }

    std::unique_ptr<InstanceMutex> createInstanceMutex(const std::string& name) override {
        // Recorded before the outcome is decided, so a refused mutex shows up in the calls too.
        record("createInstanceMutex:" + name);
        if (!mutexCanBeCreated) {
            return nullptr;
        }
        return std::make_unique<Mutex>(state);
    }

    std::vector<std::string> commandLineArguments() override {
        record("commandLineArguments");
        return arguments;
    }

    std::optional<std::uint32_t> readAppsUseLightTheme() override {
        record("readAppsUseLightTheme");
        return appsUseLightTheme;
    }

    void setDarkTitleBar(QWindow* window, bool dark) override {
        record(dark ? "setDarkTitleBar:dark" : "setDarkTitleBar:light");
        state->darkTitleBars[window] = dark;
    }

    // The one service that leaves no entry in the calls; the point is ignored.
    int monitorDpiNear(QPoint) override { return dpi; }

private:
    class Mutex : public InstanceMutex {
    public:
        // openMutexes rises here and falls in the destructor, so it is 0 again when every mutex
        // has been released.
        explicit Mutex(std::shared_ptr<State> state) : m_state(std::move(state)) {
            ++m_state->openMutexes;
        }
        ~Mutex() override {
            --m_state->openMutexes;
            m_state->calls.push_back("closeInstanceMutex");
        }

    private:
        std::shared_ptr<State> m_state;
    };

    void record(std::string call) { state->calls.push_back(std::move(call)); }
};

}  // namespace corvanta::host
