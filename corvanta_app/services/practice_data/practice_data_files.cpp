/*
 * Each member hands its key or batch to the matching app file store function and gives back the
 * result unchanged. The instance in use sits behind one process-wide shared pointer, which
 * `current` reads and `install` replaces.
 */
#include "services/practice_data/practice_data_files.h"

#include "services/storage/app_file_store_io.h"

namespace corvanta {

namespace {

// Built on the first call, so the default exists before anything is installed. The reference lets
// `install` assign to the same pointer that `current` copies.
std::shared_ptr<PracticeDataFiles>& installed() {
    static std::shared_ptr<PracticeDataFiles> files = std::make_shared<PracticeDataFiles>();
    return files;
}

}  // namespace

QCoro::Task<std::optional<QString>> PracticeDataFiles::read(QString key) {
    co_return co_await readAppFileString(std::move(key));
}

QCoro::Task<bool> PracticeDataFiles::write(QString key, QString text) {
    co_return co_await writeAppFileString(std::move(key), std::move(text));
}

QCoro::Task<qsizetype> PracticeDataFiles::apply(std::vector<AppFileChange> changes,
                                                qsizetype together) {
    co_return co_await applyAppFileChanges(std::move(changes), together);
}

AppFileStager PracticeDataFiles::stager() {
    return AppFileStager::forAppFiles();
}

QCoro::Task<bool> PracticeDataFiles::remove(QString key) {
    co_return co_await deleteAppFile(std::move(key));
}

QCoro::Task<bool> PracticeDataFiles::exists(QString key) {
    co_return co_await appFileExists(std::move(key));
}

QCoro::Task<QString> PracticeDataFiles::moveAside(QString key) {
    co_return co_await moveAppFileAside(std::move(key));
}

QCoro::Task<> PracticeDataFiles::removeWithPrefix(QString prefix) {
    co_await deleteAppFilesWithKeyPrefix(std::move(prefix));
}

std::shared_ptr<PracticeDataFiles> PracticeDataFiles::current() {
    return installed();
}

void PracticeDataFiles::install(std::shared_ptr<PracticeDataFiles> files) {
    // Null is swapped for a fresh default, so `current` has an object to give out after any
    // install. A caller still holding the earlier pointer keeps that object alive.
    installed() = files ? std::move(files) : std::make_shared<PracticeDataFiles>();
}

}  // namespace corvanta
