// The data backup page's local operations on the heavy learner, each pair timed in turns:
// - a local backup (the snapshot taken, encoded and written to the backup folder) beside
//   writing the backup file's bytes once through a temporary sibling and flushing them
//   (goal ≤ 2×);
// - a restore of that backup (read, decoded and checked, the current data backed up first as
//   the page does, the save dialog of that copy cancelled, the data saved) beside one parse of
//   the learner's practice data (goal ≤ 2×).
#include "services/backup/file_dialogs.h"
#include "services/backup/local_backup_files.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/data_backup_service.h"
#include "services/utils/json_parse.h"

#include "floor_reporter.h"
#include "heavy_learner_data.h"
#include "stored_learner.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using corvanta::Json;
using corvanta::PracticeDataStorage;

constexpr int kRounds = 8;

const QString kEmail = QStringLiteral("bench@example.com");

// The learner cancels the dialog that would save the copy of the current data elsewhere.
class CancellingDialogs final : public corvanta::FileDialogs {
public:
    QCoro::Task<QString> chooseSaveFile(QString, QString, QStringList) override {
        co_return QString();
    }
    QCoro::Task<QString> chooseOpenFile(QString, QStringList) override { co_return QString(); }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const std::string text = corvanta::jsonDump(corvanta::bench::heavyLearner());
    corvanta::bench::storePracticeData(root, corvanta::jsonParse(text));
    corvanta::setFileDialogs(std::make_shared<CancellingDialogs>());
    std::printf("practice data: %.1f MiB of text\n",
                static_cast<double>(text.size()) / (1024.0 * 1024.0));
    corvanta::DataBackupService service;

    // One backup first, untimed: the floor writes as many bytes as a backup holds.
    QString backupPath = corvanta::bench::await(service.exportLocalBackup(kEmail, {}));
    corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
    const QByteArray backupBytes = readAll(backupPath);
    if (backupBytes.isEmpty()) {
        std::printf("no backup was written\n");
        return 1;
    }
    const QString floorPath = root.filePath(QStringLiteral("floor.json"));
    const corvanta::bench::AlternatedTimes backup = corvanta::bench::alternate(
        kRounds,
        [&] {
            QSaveFile out(floorPath);
            if (!out.open(QIODevice::WriteOnly) || out.write(backupBytes) != backupBytes.size() ||
                !out.flush() || !out.commit()) {
                std::printf("the floor's file was not written\n");
                std::exit(1);
            }
        },
        [&] {
            backupPath = corvanta::bench::await(service.exportLocalBackup(kEmail, {}));
            corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
        });
    std::printf("backup file %.1f MiB\n", static_cast<double>(backupBytes.size()) / (1024.0 * 1024.0));
    corvanta::bench::printAlternated("local backup of the heavy learner", backup,
                                     "writing its bytes", 2.0);

    corvanta::LocalBackupFile file;
    file.name = QFileInfo(backupPath).fileName();
    file.path = backupPath;
    file.sizeBytes = backupBytes.size();
    bool restored = true;
    const corvanta::bench::AlternatedTimes restore = corvanta::bench::alternate(
        kRounds, [&] { benchmark::DoNotOptimize(corvanta::jsonParse(text)); },
        [&] {
            const QString name =
                corvanta::bench::await(service.applyLocalBackup(kEmail, file, {}));
            corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
            restored = restored && name == file.name;
        });
    corvanta::bench::printAlternated("restore of the heavy learner's local backup", restore,
                                     "one parse of its practice data", 2.0);
    service.dispose();
    return restored ? 0 : 1;
}
