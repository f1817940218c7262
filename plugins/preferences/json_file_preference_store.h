#pragma once

#include "preference_store_base.h"

#include <QString>

namespace corvanta {

// Keeps the preferences in one JSON object file, replaced atomically on every change. A file that
// cannot be parsed is moved aside as "<file>.damaged-<yyyyMMdd-HHmmss>" and the store starts
// empty; it is never overwritten. For the UI thread only.
class JsonFilePreferenceStore final : public PreferenceStoreBase {
public:
    explicit JsonFilePreferenceStore(QString filePath);

    // preferences.json in the application's data folder.
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }
    // Why the last load found no usable file; empty when it went well or there was no file.
    QString lastLoadError() const { return m_lastLoadError; }
    // Where the last load moved a damaged file; empty when it moved none.
    QString movedAsideTo() const { return m_movedAsideTo; }

    // The top-level members of a damaged copy that read on their own: none when the file is no
    // JSON object at all, and without the members that are damaged, nested too deep or too
    // large.
    static Json readableMembers(const QString& path);
    // Takes back the readable members of the copy the last load moved aside, in one write; true
    // when any came back.
    bool restoreReadableMembers();

    bool reload() override;

protected:
    bool persist(const Json& values, const QString& operation) override;

private:
    bool loadFailed(const QString& error);

    QString m_filePath;
    QString m_lastLoadError;
    QString m_movedAsideTo;
    // Off while a file we could not read is still in place, so it is not replaced.
    bool m_writable = true;
};

}  // namespace corvanta
