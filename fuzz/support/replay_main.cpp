// Runs a fuzz target over the files given (or every file of the folders given) once each, in name
// order: the corpus replay of the test build, without libFuzzer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

// Defined by the fuzz target this main is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QStringList inputFiles(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist is not a folder either, so it comes back as a one-entry list and
    // is reported when main fails to open it.
    if (!info.isDir()) {
        return {path};
    }
    QStringList files;
    const QDir dir(path);
    // Subfolders are not entered.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        files.append(dir.filePath(name));
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QStringList files = inputFiles(QString::fromLocal8Bit(argv[i]));
        // Only a folder without files gets here, since a plain path gives one entry.
        if (files.isEmpty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const QString& file : files) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = input.readAll();
            // Printed before the call: when a check aborts the process, the last such line names
            // the input that did it.
            std::fprintf(stderr, "replaying %s (%lld bytes)\n", qPrintable(file),
                         static_cast<long long>(bytes.size()));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                   static_cast<size_t>(bytes.size()));
            ++replayed;
        }
    }
    std::fprintf(stderr, "%d inputs replayed\n", replayed);
    // A run without arguments replays nothing and exits with 1, so it cannot pass for a success.
    return replayed > 0 ? 0 : 1;
}
