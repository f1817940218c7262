/*
 * Turns practice data into the chapter, section and wrong-word records that the export works on.
 * Two routes lead there: stored JSON goes through fromCorpusData and parseChapter, while load asks
 * the loader for a catalogue and passes its chapters to chapterFromCatalog and sectionFromTest.
 * Both routes pick words with isPracticedWrongWord, so they agree on what counts as wrong. Picks
 * made elsewhere enter through selectionOf, which yields the leaner export sections without counts
 * or rates. The service keeps no state beyond its loader reference, and most of its helpers are
 * static.
 */
#include "wrong_word_export_data.h"

#include "l10n/special_corpus_localization.h"
#include "l10n/uii18n.h"
#include "models/json_value_utils.h"
#include "services/dictation/dictation_corpus_loader.h"
#include "services/utils/text_semantics.h"
#include "wrong_words_page_data_service.h"

#include <cmath>

namespace corvanta {

namespace {

// A missing key and a JSON null both give a null QString, so callers need a single isEmpty test
// for either case.
QString textAt(const Json& map, std::string_view key) {
    const Json* value = jsonFind(map, key);
    return value && !value->is_null() ? jsonString(*value) : QString();
}

// The stored count wins when it is at least 1; otherwise the loaded words are counted. A test with
// wordsNumber 0 and 12 words reports 12.
qint64 wordCountOf(const TestData& test) {
    return test.wordsNumber >= 1 ? test.wordsNumber : test.wordsData.size();
}

// Indices are zero-based in the records and one-based in the text, so an unnamed section with
// testIndex 0 is shown with the number 1.
QString sectionDisplayName(const QString& stored, qint64 testIndex) {
    return stored.isEmpty() ? UiI18n::tr(QStringLiteral("common.small.part.value"), {testIndex + 1})
                            : stored;
}

// Follows the same rule as sections: a stored name is kept as it is, and an unnamed chapter with
// index 2 is shown with the number 3.
QString chapterDisplayName(const QString& stored, qint64 chapterIndex) {
    return stored.isEmpty() ? UiI18n::tr(QStringLiteral("chapter.value"), {chapterIndex + 1})
                            : stored;
}

}  // namespace

// The keys written here must match those read in fromMap. A key renamed on one side alone would
// come back as an empty name or be lost from the round trip.
Json WrongWordEntry::toMap() const {
    return Json{{"corpus_name", corpusName.toStdString()},
                {"corpus_label", corpusLabel.toStdString()},
                {"chapter_name", chapterName.toStdString()},
                {"section_name", sectionName.toStdString()},
                {"chapter_index", chapterIndex},
                {"test_index", testIndex},
                {"word", word.toJson()}};
}

WrongWordEntry WrongWordEntry::fromMap(const Json& map) {
    WrongWordEntry entry;
    entry.corpusName = textAt(map, "corpus_name");
    entry.corpusLabel = textAt(map, "corpus_label");
    entry.chapterName = textAt(map, "chapter_name");
    entry.sectionName = textAt(map, "section_name");
    entry.chapterIndex = jsonInt(jsonValueAt(map, "chapter_index"));
    entry.testIndex = jsonInt(jsonValueAt(map, "test_index"));
    // The word is rebuilt from a cloned JSON map through the reader that matches toJson, so its
    // fields need no handling here.
    entry.word = WordData::fromJson(cloneJsonMap(jsonValueAt(map, "word")));
    return entry;
}

// Flattens the sections in their stored order, and the words within a section keep theirs. The
// export takes its word total from this list, so a section without entries adds nothing to it.
QList<WrongWordEntry> WrongWordExportSelection::entries() const {
    QList<WrongWordEntry> all;
    for (const WrongWordExportSection& section : sections) {
        all.append(section.entries);
    }
    return all;
}

int WrongWordExportProgress::displayPercent() const {
    // Guards the division: an export with no words reports 0 percent.
    if (total <= 0) {
        return 0;
    }
    // std::round takes halves away from zero.
    const double percent = std::round(static_cast<double>(completed) / total * 100.0);
    // The clamp holds the result within 0 to 100 even if completed goes below zero or past total.
    // For example, 1 of 8 is 12.5 and shows as 13, while 9 of 8 would show as 100.
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

QString WrongWordExportProgress::percentLabel() const {
    return QString::number(displayPercent()) + QLatin1Char('%');
}

// Joins name and zero-based indices, for example "book:2:0" for the first section of the third
// chapter. The display name is left out, so a change of interface language or section title does
// not change the key.
QString WrongWordSection::selectionKey() const {
    return corpusName + QLatin1Char(':') + QString::number(chapterIndex) + QLatin1Char(':') +
           QString::number(testIndex);
}

// The chapter's key is the leading part of its sections' keys: "book:2" belongs with "book:2:0"
// and "book:2:1".
QString WrongWordChapter::selectionKey() const {
    return corpusName + QLatin1Char(':') + QString::number(chapterIndex);
}

// The static local is built on the first call and lives until the program ends, so the returned
// reference can be kept without owning it.
const WrongWordCorpus& WrongWordCorpus::empty() {
    static const WrongWordCorpus instance;
    return instance;
}

WrongWordExportDataService::WrongWordExportDataService(DictationCorpusLoader& loader)
    : m_loader(loader) {}

// A correct word is out whatever else it holds. Otherwise one trace of an answer is enough: the
// practiced flag, a non-blank input, any input history or a non-blank time. A word that was never
// touched has none of these and is left out, although it is not marked correct.
bool WrongWordExportDataService::isPracticedWrongWord(const WordData& word) {
    if (word.correct) {
        return false;
    }
    return word.practiced || !jsIsBlank(word.inputValue) || !word.inputHistory.isEmpty() ||
           !jsIsBlank(word.time);
}

// Collects the wrong words of one test. The section is returned even when no word qualifies, so
// callers must expect an empty entries list. Entries carry the section name after the fallback has
// been applied, but the chapter name just as it was passed in.
WrongWordExportSection WrongWordExportDataService::sectionFromSelection(
    const QString& corpusName, const QString& corpusLabel, qint64 chapterIndex,
    const QString& chapterName, qint64 testIndex, const TestData& test) {
    WrongWordExportSection section{
        corpusName, sectionDisplayName(test.name, testIndex), chapterIndex, testIndex, {}};
    for (const WordData& word : test.wordsData) {
        if (isPracticedWrongWord(word)) {
            section.entries.append(WrongWordEntry{corpusName, corpusLabel, chapterName,
                                                  section.sectionName, chapterIndex, testIndex,
                                                  word});
        }
    }
    return section;
}

// Keeps the picks in order and does not merge duplicates: a section selected twice appears twice,
// and its words are then exported twice.
WrongWordExportSelection WrongWordExportDataService::selectionOf(
    const QList<DictationSelection>& selections) {
    WrongWordExportSelection picked;
    for (const DictationSelection& chosen : selections) {
        picked.sections.append(sectionFromSelection(
            chosen.corpusName, localizedSpecialCorpusLabel(chosen.corpusName, chosen.corpusLabel),
            chosen.chapterIndex, chosen.chapter.chapterName, chosen.testIndex, chosen.test));
    }
    return picked;
}

// Maps corpus names to labels. Anything but an array gives an empty map, and elements that are not
// objects or have a blank name are skipped. When a name occurs twice, the later element replaces
// the earlier one.
QMap<QString, QString> WrongWordExportDataService::labelsFromInfo(const Json& value) {
    QMap<QString, QString> labels;
    if (!value.is_array()) {
        return labels;
    }
    for (const Json& element : value) {
        if (!element.is_object()) {
            continue;
        }
        const QString name = jsTrim(textAt(element, "corpus_name"));
        if (name.isEmpty()) {
            continue;
        }
        // A present corpus_label wins even when it is empty.
        const Json* given = jsonFirstPresent(element, {"corpus_label", "label"});
        // With neither label key present, the trimmed name serves as its own label.
        const QString label = given ? jsonString(*given) : name;
        labels.insert(name, label);
    }
    return labels;
}

// Builds one chapter from stored JSON. A standard exception raised while reading it gives nullopt,
// so one malformed chapter is dropped and the caller can go on with the rest.
std::optional<WrongWordChapter> WrongWordExportDataService::parseChapter(
    const Json& chapterJson, qint64 chapterIndex, const QString& corpusLabel,
    const QString& corpusName) {
    try {
        const ChapterData chapter = ChapterData::fromJson(cloneJsonMap(chapterJson));
        // The fields are filled by position, so this list must follow the declaration order in the
        // struct. The same holds for the section below, where chapterIndex comes before
        // sectionName.
        WrongWordChapter result{corpusName,
                                corpusLabel,
                                chapterIndex,
                                chapterDisplayName(chapter.chapterName, chapterIndex),
                                chapter.totalWordsCount(),
                                chapter.calculatedCorrectRate(),
                                {}};
        for (qsizetype j = 0; j < chapter.chapterData.size(); ++j) {
            const TestData& test = chapter.chapterData[j];
            WrongWordSection section{corpusName,
                                     chapterIndex,
                                     sectionDisplayName(test.name, j),
                                     j,
                                     wordCountOf(test),
                                     test.calculatedCorrectRate(),
                                     test.recordTime,
                                     !test.wordsData.isEmpty(),
                                     {}};
            // These entries carry the names as stored, which may be empty.
            for (const WordData& word : test.wordsData) {
                if (isPracticedWrongWord(word)) {
                    section.entries.append(WrongWordEntry{corpusName, corpusLabel,
                                                          chapter.chapterName, test.name,
                                                          chapterIndex, j, word});
                }
            }
            result.sections.append(std::move(section));
        }
        return result;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads a whole practice-data object, in which each corpus is an array of chapters under its own
// key. Reserved keys and values that are not arrays are passed over, and data that is not an
// object gives an empty list.
QList<WrongWordChapter> WrongWordExportDataService::fromCorpusData(const Json& data) {
    QList<WrongWordChapter> chapters;
    if (!data.is_object()) {
        return chapters;
    }
    QMap<QString, QString> labels = labelsFromInfo(jsonValueAt(data, "corpus_info"));
    const QMap<QString, QString> articles =
        labelsFromInfo(jsonValueAt(data, "article_corpus_info"));
    // Insert order decides which label wins: article labels replace corpus labels of the same
    // name, and the personal corpus label set afterwards replaces both.
    for (auto it = articles.begin(); it != articles.end(); ++it) {
        labels.insert(it.key(), it.value());
    }
    labels.insert(QStringLiteral("personal_corpus"),
                  UiI18n::tr(QStringLiteral("common.my.vocabulary")));
    const QStringList& reserved = wrongWordReservedPracticeDataKeys();
    for (const auto& [rawKey, value] : data.items()) {
        const QString key = QString::fromStdString(rawKey);
        if (reserved.contains(key) || !value.is_array()) {
            continue;
        }
        // A corpus that neither info list mentions is still included, with its key as the label.
        const QString label = labels.value(key, key);
        qint64 position = 0;
        for (const Json& element : value) {
            if (element.is_object()) {
                if (std::optional<WrongWordChapter> chapter =
                        parseChapter(element, position, label, key)) {
                    chapters.append(std::move(*chapter));
                }
            }
            // The position advances for skipped and unreadable elements too, so chapterIndex stays
            // the place in the stored array. In an array of chapter, null, chapter, the two
            // results get indices 0 and 2, not 0 and 1.
            ++position;
        }
    }
    return chapters;
}

// Reuses sectionFromSelection for the name fallback and the word filter, then adds the figures.
// The count and rate cover the whole test while entries hold just the wrong words: 20 words with 3
// wrong give a wordCount of 20 when no count is stored, and 3 entries.
WrongWordSection WrongWordExportDataService::sectionFromTest(
    qint64 chapterIndex, const QString& chapterName, const QString& corpusLabel,
    const QString& corpusName, const TestData& test, qint64 testIndex) {
    WrongWordExportSection picked =
        sectionFromSelection(corpusName, corpusLabel, chapterIndex, chapterName, testIndex, test);
    return WrongWordSection{corpusName,
                            chapterIndex,
                            picked.sectionName,
                            testIndex,
                            wordCountOf(test),
                            test.calculatedCorrectRate(),
                            test.recordTime,
                            !test.wordsData.isEmpty(),
                            std::move(picked.entries)};
}

// Takes the indices from the catalogue records instead of counting loop steps. The chapter name is
// resolved before the sections are built, so entries made here carry the display name, unlike
// those from parseChapter.
WrongWordChapter WrongWordExportDataService::chapterFromCatalog(
    const DictationCorpusCatalog& corpus, const DictationChapterCatalog& chapter) {
    const QString chapterName =
        chapterDisplayName(chapter.chapter.chapterName, chapter.chapterIndex);
    const QString corpusLabel = corpus.label();
    WrongWordChapter result{corpus.corpusName,
                            corpusLabel,
                            chapter.chapterIndex,
                            chapterName,
                            chapter.chapter.totalWordsCount(),
                            chapter.chapter.calculatedCorrectRate(),
                            {}};
    for (const DictationSectionCatalog& section : chapter.sections) {
        result.sections.append(sectionFromTest(chapter.chapterIndex, chapterName, corpusLabel,
                                               corpus.corpusName, section.test, section.testIndex));
    }
    return result;
}

// Flattens the corpora into one chapter list in catalogue order. Chapters without a wrong word
// stay in the list, and an exception from the loader reaches the awaiting caller.
QCoro::Task<QList<WrongWordChapter>> WrongWordExportDataService::load() {
    const QList<DictationCorpusCatalog> catalog = co_await m_loader.loadCatalog(true);
    QList<WrongWordChapter> chapters;
    for (const DictationCorpusCatalog& corpus : catalog) {
        for (const DictationChapterCatalog& chapter : corpus.chapters) {
            chapters.append(chapterFromCatalog(corpus, chapter));
        }
    }
    co_return chapters;
}

}  // namespace corvanta
