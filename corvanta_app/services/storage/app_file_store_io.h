#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvanta {

class PreferenceStore;

// Large texts live in files, one per storage key, in "practice_storage" under the per-user
// application-support folder. Every operation completes without throwing: reads give nothing,
// writes and deletes give false on any error. The file work runs off the UI thread. The first
// use in a process removes the temporaries that a killed writer left there.

// The file's text; nothing when there is no file, it cannot be read or it is not UTF-8.
QCoro::Task<std::optional<QString>> readAppFileString(QString key);
// Replaces the key's file as a whole: the old content stays until the new one is on disk.
QCoro::Task<bool> writeAppFileString(QString key, QString value);

class StagedAppFile;

// A file's new content: a text, or the UTF-8 bytes of one when the caller has them already, so
// that they are not converted there and back, or those bytes already written ahead of the batch
// (AppFileStager), so that the batch only flushes and renames them.
class AppFileText {
public:
    AppFileText(QString text) : m_text(std::move(text)) {}
    // `bytes` must be valid UTF-8: they are stored as they are.
    static AppFileText fromUtf8(QByteArray bytes) {
        AppFileText text{QString()};
        text.m_bytes = std::move(bytes);
        text.m_isBytes = true;
        return text;
    }
    QByteArray toUtf8() const { return m_isBytes ? m_bytes : m_text.toUtf8(); }
    // The temporary written ahead for the file at `target`, handed over to the caller, who then
    // renames or removes it; empty when there is none for that file or it was handed over.
    QByteArray takeStaged(const QByteArray& target) const;

private:
    friend class AppFileStager;
    QString m_text;
    QByteArray m_bytes;
    bool m_isBytes = false;
    std::shared_ptr<StagedAppFile> m_staged;
};

// Writes texts of a coming batch to their temporaries ahead of it, on any thread, so that the
// disk works on them while the rest of the batch is prepared. A temporary that no batch takes is
// removed when the last copy of its text goes, and one a killed process left is swept like any.
class AppFileStager {
public:
    // Resolves the folder on the caller's thread; a default stager writes nothing ahead.
    static AppFileStager forAppFiles();
    AppFileStager() = default;
    // The bytes (valid UTF-8) for the key's file, written ahead when that works, else as they
    // are for the batch to write.
    AppFileText stage(const QString& key, QByteArray bytes) const;

private:
    QString m_directory;
};

// One change of a batch: the key's new text, or no text to delete the key's file. Changes marked
// `anyOrder` next to each other may land in any order among themselves (a book's section shards,
// which its manifest after them names only once all are in place): they are written and renamed
// side by side, since replacing a file costs the file system more than writing one.
struct AppFileChange {
    QString key;
    std::optional<AppFileText> text;
    bool anyOrder = false;
};

// Applies many changes at the cost of about one flush: every new text goes to a temporary file,
// the temporaries are flushed together, renamed over their targets in order (deletes at their
// place in the order; a run of any-order changes side by side), and the folder is flushed once.
// So a crash at any moment leaves each file whole, old or new, and only a prefix of the changes
// applied, give or take the order within a run. The first `together` changes take effect all
// or none; the others follow in order up to the first that cannot be written. Returns how many
// changes took effect, counted from the first.
QCoro::Task<qsizetype> applyAppFileChanges(std::vector<AppFileChange> changes,
                                           qsizetype together);
// True only when a file existed and was deleted.
QCoro::Task<bool> deleteAppFile(QString key);
QCoro::Task<bool> appFileExists(QString key);
// Moves a damaged file aside as "<file>.damaged-<yyyyMMdd-HHmmss>", so it is kept but never read
// again; the new path, or empty when there was no file or it could not be moved.
QCoro::Task<QString> moveAppFileAside(QString key);
// Deletes every file whose name starts with the sanitised prefix, left-over temporary files of
// those keys included. An empty prefix deletes nothing.
QCoro::Task<> deleteAppFilesWithKeyPrefix(QString prefix);

// Moves the large entries that older versions kept in the preference store into files. Runs
// once per process; concurrent callers share one run. `store` must outlive the run.
QCoro::Task<> cleanupLegacyLargePreferences(PreferenceStore& store);

// The key with every character outside A-Z, a-z, 0-9, "_" and "-" replaced by "_".
QString sanitizeAppFileKey(const QString& key);
// The key's file name: the key itself when it needs no change and has at most 120 characters,
// otherwise 60 characters of the sanitised key, "_" and the SHA-1 of the key, so that keys
// that sanitise alike never share a file.
QString fileNameForKey(const QString& key);

}  // namespace corvanta
