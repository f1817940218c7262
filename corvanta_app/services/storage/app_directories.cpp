/*
 * Resolves the folder getters through one lookup, which prefers a process-wide root override,
 * guarded by a mutex, and otherwise asks QStandardPaths.
 */
#include "services/storage/app_directories.h"

#include <QStandardPaths>

#include <mutex>

namespace corvanta {

namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

// Takes no lock itself: callers hold overrideMutex() for as long as they use the reference.
std::optional<QString>& rootOverride() {
    static std::optional<QString> root;
    return root;
}

QString locate(QStandardPaths::StandardLocation location, const char* folderUnderRoot) {
    {
        std::lock_guard lock(overrideMutex());
        if (const std::optional<QString>& root = rootOverride()) {
            if (root->isEmpty()) {
                return QString();
            }
            // A root of "/t" gives "/t/cache" for the cache; the folder is not created here.
            return *root + QLatin1Char('/') + QLatin1String(folderUnderRoot);
        }
    }
    // The inner block has ended, so the platform is queried without holding the mutex.
    return QStandardPaths::writableLocation(location);
}

}  // namespace

QString AppDirectories::applicationSupport() {
    return locate(QStandardPaths::AppDataLocation, "application-support");
}

QString AppDirectories::documents() {
    return locate(QStandardPaths::DocumentsLocation, "documents");
}

QString AppDirectories::temporary() {
    return locate(QStandardPaths::TempLocation, "tmp");
}

QString AppDirectories::cache() {
    return locate(QStandardPaths::CacheLocation, "cache");
}

void AppDirectories::setRootOverride(const std::optional<QString>& root) {
    // Paths handed out earlier are copies and keep the old root.
    std::lock_guard lock(overrideMutex());
    rootOverride() = root;
}

}  // namespace corvanta
