#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The per-user folders the application works in, in one place so that tests can move them.
// Each getter returns an empty text when the platform has no such folder.
class AppDirectories {
public:
    AppDirectories() = delete;

    static QString applicationSupport();
    static QString documents();
    static QString temporary();
    // Files the application can make again (copies of its own assets).
    static QString cache();

    // With a root, the folders become "application-support", "documents", "tmp" and "cache"
    // under it; an empty root stands for a platform that has none of them. nullopt restores the
    // platform's folders. Set it before any work starts: it is read from worker threads too.
    static void setRootOverride(const std::optional<QString>& root);
};

}  // namespace corvanta
