#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "models/dictation_selection.h"
#include "models/practice_record.h"
#include "models/test_data.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/app_exception.h"

namespace corvanta {

class BackendApi;

// A section import, export or replacement that failed; its text is the translated message.
class DictationSectionDataException : public AppException {
public:
    using AppException::AppException;
    static DictationSectionDataException fromKey(const char* key);
};

// Saves one section as a file, reads such a file back into the open section, and writes a
// changed section into the stored book. The file is the section's JSON run through the
// backend client's export encryption: obfuscation with a key every install shares, not
// protection, which is why imports are validated like plain JSON.
class DictationSectionDataService {
public:
    // Refused before decoding; a section of kMaxImportWords large words exports well below it.
    static constexpr qint64 kMaxImportFileBytes = 64LL * 1024 * 1024;
    static constexpr qsizetype kMaxImportWords = 20000;
    // Longest file name suggested to the save dialog, in UTF-8 bytes.
    static constexpr qsizetype kMaxFileNameBytes = 200;

    explicit DictationSectionDataService(PracticeDataStorage storage = {},
                                         std::unique_ptr<BackendApi> api = nullptr);
    ~DictationSectionDataService();

    // The saved path, or "" when the learner cancelled.
    QCoro::Task<QString> exportSection(DictationSelection selection);
    // The open section carrying the file's words and practice fields; nothing when cancelled.
    QCoro::Task<std::optional<TestData>> importSection(DictationSelection selection);
    QCoro::Task<> replaceSection(DictationSelection selection, TestData section);
    void dispose();

    // The section a file's bytes hold: plain JSON, export-encrypted or a practice payload.
    QCoro::Task<TestData> decodeSectionFile(QByteArray bytes);
    // The current section with the file's words and practice fields.
    static TestData withImportedPractice(const TestData& current, const TestData& imported);
    static QString exportFileName(const DictationSelection& selection);
    // A name the file systems accept; windowsRules also avoids the reserved device names.
    static QString safeFileName(const QString& name, bool windowsRules = kWindowsHost);
    // The chapter list with the section written over its stored map; throws the Part's errors.
    static Json replacedChapters(const std::optional<Json>& stored, int chapterIndex,
                                 int testIndex, const Json& sectionJson);

private:
#ifdef Q_OS_WIN
    static constexpr bool kWindowsHost = true;
#else
    static constexpr bool kWindowsHost = false;
#endif

    PracticeDataStorage m_storage;
    std::unique_ptr<BackendApi> m_api;
};

// The legacy per-account list of finished practices and the old saved dictation sessions.
class DictationSaveService {
public:
    static constexpr const char* kPracticedTestsKey = "practiced_tests";
    static constexpr const char* kSessionKeyPrefix = "dictation_session_";

    // An empty list for a guest and on any error.
    static QCoro::Task<QList<PracticeRecord>> loadPracticedRecords();
    // Nothing for a guest. Throws when the record list cannot be written.
    static QCoro::Task<> deletePracticeDataForCorpus(QString corpusName, QStringList sectionIds);
};

}  // namespace corvanta
