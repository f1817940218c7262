#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace corvanta::file_writes {

// Every step by which the application's stores change a file on disk goes through these calls,
// so that tests can make any of them fail the way a full disk, a read-only folder or a refused
// rename does. Paths are in the file system's encoding (QFile::encodeName). Each call sets errno
// on failure, like the system call it wraps. Safe from any thread.

enum class FileStep {
    Create,       // a new file (a temporary sibling)
    Write,        // bytes into it
    WriteBack,    // starting its write-back
    Flush,        // waiting until its data is on disk
    Close,
    Rename,       // over the target; the path is the target
    Remove,
    MakeFolder,
    FolderFlush,  // making renames in a folder durable
};

// What a hook makes of one step.
struct InjectedFault {
    // The errno the step fails with; 0 lets it run.
    int error = 0;
    // For a write: how many bytes reach the file before it returns. With no error that is a
    // short write; with one, a write cut off part-way (a disk that filled up).
    qsizetype partialBytes = -1;
};

class FileFaultHook {
public:
    virtual ~FileFaultHook() = default;
    // Asked before each step; called from the threads that do file work.
    virtual InjectedFault at(FileStep step, const QByteArray& path) = 0;
};

// For tests: the hook asked before every step, or nullptr. The caller keeps it alive until it
// is removed and no file work is running.
void setFileFaultHook(FileFaultHook* hook);

// open(O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC); the descriptor or -1.
int createExclusive(const QByteArray& path, mode_t mode);
// Writes every byte, carrying on after short writes and interruptions.
bool writeAll(int fd, const QByteArray& path, const char* data, qsizetype size);
// Starts the write-back without waiting for it (Linux); true elsewhere.
bool startWriteBack(int fd, const QByteArray& path);
// fdatasync on a descriptor that is open, or on the file at the path.
bool flushData(int fd, const QByteArray& path);
bool flushFile(const QByteArray& path);
bool closeFile(int fd, const QByteArray& path);
bool renameFile(const QByteArray& from, const QByteArray& to);
bool removeFile(const QByteArray& path);
// mkdir of one folder; true also when it exists already as a folder.
bool makeFolder(const QByteArray& path, mode_t mode);
// Best effort: makes the renames in a folder durable.
void flushFolder(const QByteArray& path);

// A fresh name beside the target for its temporary file ("<target>.<micros>.<n>.tmp").
QString temporarySiblingPath(const QString& target);
// Removes from the folder the temporary files of that form that a writer killed before its
// rename left behind: those named before the first call in this process, so a write under way
// now keeps its file. How many were removed.
int removeStaleTemporaries(const QString& folder);
// Renames a damaged file to "<path>.damaged-<yyyyMMdd-HHmmss>" beside it (with "-2", "-3" …
// when that name is taken), so it is kept for the learner and never read again. The new path,
// or empty when it could not be moved.
QString moveAside(const QString& path);

// Replaces the file as a whole: the bytes go to a temporary sibling (owner-only), are flushed
// and renamed over the target, so a failure or a crash at any point leaves the old content.
// On failure the temporary is gone and `error` (when given) says which step failed.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace corvanta::file_writes
