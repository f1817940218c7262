/*
 * Declares the records that carry wrong words from practice data to the export, and the service
 * that builds them. Chapters hold sections and sections hold entries, with names and indices
 * repeated at each level so that a record can be used apart from its parent. Indices are
 * zero-based, and the selection keys are built from them. The export selection is a slimmer
 * parallel form that keeps just what is needed to fetch and order the clips.
 */
#pragma once

#include "models/chapter_data.h"
#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "models/test_data.h"
#include "models/word_data.h"
#include "services/utils/json.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class DictationCorpusLoader;

// One wrong word picked for export.
struct WrongWordEntry {
    QString corpusName;
    QString corpusLabel;
    QString chapterName;
    QString sectionName;
    qint64 chapterIndex = 0;
    qint64 testIndex = 0;
    WordData word;

    // The form that crosses a background task.
    Json toMap() const;
    // Reads what toMap wrote; absent or null text fields become empty strings.
    static WrongWordEntry fromMap(const Json& map);
};

// One section as the export takes it. Entries may be empty, and the audio export then leaves the
// section out.
struct WrongWordExportSection {
    QString corpusName;
    QString sectionName;
    qint64 chapterIndex = 0;
    qint64 testIndex = 0;
    QList<WrongWordEntry> entries;
};

struct WrongWordExportSelection {
    QList<WrongWordExportSection> sections;

    QList<WrongWordEntry> entries() const;
};

// Counts words, not bytes or clips. A total of 0 is allowed and shows as 0 percent.
struct WrongWordExportProgress {
    qint64 completed = 0;
    qint64 total = 0;

    int displayPercent() const;
    QString percentLabel() const;
};

// Built by position in the service, so new fields belong at the end or every initialiser must
// change with them.
struct WrongWordSection {
    QString corpusName;
    qint64 chapterIndex = 0;
    QString sectionName;
    qint64 testIndex = 0;
    // The stored count, or the number of loaded words when the stored one is below 1. It includes
    // correct words, so it can exceed the size of entries.
    qint64 wordCount = 0;
    double correctRate = 0;
    QString recordTime;
    // True when the test has word data at all, which tells a section without mistakes from one
    // with nothing loaded.
    bool hasWords = false;
    QList<WrongWordEntry> entries;

    QString selectionKey() const;
};

struct WrongWordChapter {
    QString corpusName;
    QString corpusLabel;
    qint64 chapterIndex = 0;
    QString chapterName;
    qint64 totalWords = 0;
    double correctRate = 0;
    QList<WrongWordSection> sections;

    QString selectionKey() const;
};

struct WrongWordCorpus {
    QString corpusName;
    QString label;
    QStringList tags;
    QList<WrongWordChapter> chapters;

    static const WrongWordCorpus& empty();
};

// Builds export records from practice data or from the word-book catalogue.
class WrongWordExportDataService {
public:
    explicit WrongWordExportDataService(DictationCorpusLoader& loader);

    // Whether a word is an export entry: not marked correct, and answered in some way.
    static bool isPracticedWrongWord(const WordData& word);
    static WrongWordExportSection sectionFromSelection(const QString& corpusName,
                                                       const QString& corpusLabel,
                                                       qint64 chapterIndex,
                                                       const QString& chapterName, qint64 testIndex,
                                                       const TestData& test);
    // The picked sections of a navigator or a plan, their books' labels localised.
    static WrongWordExportSelection selectionOf(const QList<DictationSelection>& selections);
    static QList<WrongWordChapter> fromCorpusData(const Json& data);
    // Returns corpus name to label; usable on both the general and the article info lists.
    static QMap<QString, QString> labelsFromInfo(const Json& value);
    static std::optional<WrongWordChapter> parseChapter(const Json& chapterJson,
                                                        qint64 chapterIndex,
                                                        const QString& corpusLabel,
                                                        const QString& corpusName);
    static WrongWordChapter chapterFromCatalog(const DictationCorpusCatalog& corpus,
                                               const DictationChapterCatalog& chapter);
    static WrongWordSection sectionFromTest(qint64 chapterIndex, const QString& chapterName,
                                            const QString& corpusLabel, const QString& corpusName,
                                            const TestData& test, qint64 testIndex);

    // The loader must stay alive until the returned task has finished.
    QCoro::Task<QList<WrongWordChapter>> load();

private:
    // Held by reference and not owned, so the loader must outlive this service.
    DictationCorpusLoader& m_loader;
};

}  // namespace corvanta
