// A learner picks one large word file for the batch import: a GBK list just under the input cap
// goes through the controller as in the dialog (read in chunks, encoding recognised, decoded
// into the content field, previewed, parsed into words held by the editor's side), and a file
// above the cap is refused before it is read. Reported: the time and the process's peak memory
// of each, against goals; the dialog's text field is not part of it.
#include "pages/personal_vocabulary/batch_import/batch_vocabulary_import_controller.h"
#include "services/backup/file_dialogs.h"

#include "floor_reporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

using namespace corvanta;

class OneFile final : public FileDialogs {
public:
    explicit OneFile(QString path) : m_path(std::move(path)) {}
    QCoro::Task<QString> chooseSaveFile(QString, QString, QStringList) override { co_return {}; }
    QCoro::Task<QString> chooseOpenFile(QString, QStringList) override { co_return m_path; }
    QCoro::Task<QStringList> chooseOpenFiles(QString, QStringList) override {
        co_return QStringList{m_path};
    }

private:
    QString m_path;
};

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lines of "word, meaning" in GBK, written a line at a time so that making it costs no memory.
void writeWordFile(const QString& path, qint64 bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QStringEncoder gbk("GBK");
    qint64 written = 0;
    for (int i = 0; written < bytes; ++i) {
        const QByteArray line = gbk.encode(QStringLiteral("word%1, 单词释义第%1条，常用\n").arg(i));
        if (written + line.size() > bytes) {
            break;
        }
        file.write(line);
        written += line.size();
    }
}

struct Run {
    double seconds = 0;
    int words = 0;
    QString encoding;
    bool refused = false;
};

Run importFile(const QString& path) {
    Run run;
    BatchVocabularyImportResult taken;
    BatchVocabularyImportEnvironment environment;
    environment.dialogs = std::make_shared<OneFile>(path);
    BatchVocabularyImportController controller(
        QStringLiteral("Large"),
        [&taken](BatchVocabularyImportResult result) -> QCoro::Task<bool> {
            taken = std::move(result);
            co_return true;
        },
        std::move(environment));
    controller.setOnMessage([&run](const QString&, bool) { run.refused = true; });
    QElapsedTimer clock;
    clock.start();
    QCoro::waitFor(controller.pickWordFiles());
    run.encoding = controller.encodingId();
    (void)controller.previewRows();
    if (!run.refused) {
        QCoro::waitFor(controller.generateList());
    }
    run.seconds = clock.elapsed() / 1000.0;
    run.words = taken.wordCount;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString large = folder.filePath(QStringLiteral("large.txt"));
    const QString over = folder.filePath(QStringLiteral("over.txt"));
    writeWordFile(large, kMaxBatchImportFileBytes - 1024);
    writeWordFile(over, 20LL * 1000 * 1000);

    const double before = peakMiB();
    const Run refused = importFile(over);
    const double afterRefusal = peakMiB();
    std::printf("a %.1f MB file: %s\n", QFile(over).size() / 1e6,
                refused.refused && refused.words == 0 ? "refused" : "TAKEN");
    corvanta::bench::printAgainstGoal("memory added by refusing a file over the cap",
                                      afterRefusal - before, "MiB", 16);

    const Run accepted = importFile(large);
    std::printf("a %.1f MB GBK file read as %s: %d words\n", QFile(large).size() / 1e6,
                qPrintable(accepted.encoding), accepted.words);
    corvanta::bench::printAgainstGoal("import time of a file at the cap", accepted.seconds, "s",
                                      30);
    corvanta::bench::printAgainstGoal("peak memory of a file at the cap", peakMiB(), "MiB", 1536);
    return refused.refused && accepted.words > 0 ? 0 : 1;
}
