#pragma once

#include "services/storage/app_file_store_io.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace corvanta {

// The files the practice data store reads and writes, by storage key. The default goes to the
// app file store; a test installs one that fails or records chosen writes.
class PracticeDataFiles {
public:
    virtual ~PracticeDataFiles() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key);
    // False when the file could not be replaced; the old content then stays.
    virtual QCoro::Task<bool> write(QString key, QString text);
    // Many changes at the cost of about one flush; see applyAppFileChanges.
    virtual QCoro::Task<qsizetype> apply(std::vector<AppFileChange> changes, qsizetype together);
    // Writes texts of a coming `apply` ahead of it (see AppFileStager); taken on the caller's
    // thread, used on any. The batch still lands or fails as a whole in `apply`.
    virtual AppFileStager stager();
    virtual QCoro::Task<bool> remove(QString key);
    virtual QCoro::Task<bool> exists(QString key);
    // See moveAppFileAside.
    virtual QCoro::Task<QString> moveAside(QString key);
    virtual QCoro::Task<> removeWithPrefix(QString prefix);

    static std::shared_ptr<PracticeDataFiles> current();
    // nullptr restores the app file store.
    static void install(std::shared_ptr<PracticeDataFiles> files);
};

}  // namespace corvanta
