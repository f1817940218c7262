// The preference file as a start finds it: the store reads it or moves it aside and starts
// empty, never throws; what it read it writes back whole; a copy moved aside reads member by
// member within the depth limit.

#include "fuzz_input.h"
#include "json_file_preference_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace corvanta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    QDir(folder.path()).removeRecursively();
    QDir().mkpath(folder.path());
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return 0;
        }
        file.write(fuzz::inputBytes(data, size));
    }
    JsonFilePreferenceStore store(path);
    if (store.movedAsideTo().isEmpty()) {
        if (!store.lastLoadError().isEmpty() && QFileInfo::exists(path)) {
            return 0;  // unreadable and left in place: nothing is written over it
        }
        if (store.setBool(QStringLiteral("fuzz.written"), true)) {
            JsonFilePreferenceStore again(path);
            if (!again.lastLoadError().isEmpty() ||
                again.getBool(QStringLiteral("fuzz.written")) != true) {
                fuzz::fail("a file the store read did not read back after a write");
            }
        }
        return 0;
    }
    if (!store.keys().isEmpty() || QFileInfo::exists(path)) {
        fuzz::fail("a damaged file was moved aside but the store did not start empty");
    }
    const JsonFilePreferenceStore::Json members =
        JsonFilePreferenceStore::readableMembers(store.movedAsideTo());
    members.dump();
    return 0;
}
