/*
 * Reads a chapter with its sections, writes it back and works out its correct rate from them.
 * While reading, the sections' metadata is merged into the chapter's own, and the chapter name is
 * then resolved from the merged result for the current display locale. The source object is kept
 * so that toJson can start from it and put the typed fields on top.
 */
#include "models/chapter_data.h"

#include "models/dictation_catalog.h"
#include "models/json_value_utils.h"

namespace corvanta {

ChapterData ChapterData::fromJson(const Json& object) {
    ChapterData chapter;
    const Json* sections = jsonFirstPresent(object, {"chapter_data", "chapterData", "chapters"});
    const Json list = sections ? jsonList(*sections) : Json::array();
    CorpusLocalizedMetadata metadata = CorpusLocalizedMetadata::fromJson(object);
    for (const Json& entry : list) {
        if (!entry.is_object()) {
            continue;
        }
        TestData test = TestData::fromJson(entry);
        // The order of sections matters: a later section's plain text replaces an earlier one,
        // while entries in the per-locale maps stay with whoever gave them first, unless blank.
        metadata = metadata.merge(test.localizedMetadata);
        chapter.chapterData.append(std::move(test));
    }
    chapter.localizedMetadata = metadata;
    chapter.chapterName = metadata.chapterNameFor(recordDisplayLocale(),
                                                  jsonStringOf(object, {"chapter_name", "name"}));
    if (!chapter.chapterData.isEmpty() &&
        chapter.chapterData.first().corpusName == QLatin1String("review_corpus")) {
        chapter.chapterName = shownReviewCorpusName(QString(), chapter.chapterName);
    }
    if (const Json* rate = jsonFirstPresent(object, {"chapter_correct_rate"})) {
        chapter.chapterCorrectRate = *rate;
    }
    const Json* words = jsonFind(object, "chapter_words_number");
    chapter.chapterWordsNumber = words ? jsonInt(*words) : 0;
    // toJson writes the sections anew from chapterData: the source keeps only their place,
    // not a second copy of every section (and its words) that the sections keep themselves.
    if (object.is_object()) {
        chapter.sourceJson = std::make_shared<const Json>(withValueLeftOut(object, "chapter_data"));
    }
    return chapter;
}

Json ChapterData::toJson() const {
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    // Metadata goes over the source first and the typed fields follow, so on a shared key the
    // typed field wins.
    jsonWriteOver(out, localizedMetadata.toJson());
    out["chapter_name"] = chapterName.toStdString();
    Json sections = Json::array();
    for (const TestData& test : chapterData) {
        sections.push_back(test.toJson());
    }
    out["chapter_data"] = std::move(sections);
    out["chapter_correct_rate"] = chapterCorrectRate;
    out["chapter_words_number"] = chapterWordsNumber;
    return out;
}

ChapterData ChapterData::copyWith(const ChapterDataChanges& c) const {
    // The name, the word count and the source are carried over; new metadata does not resolve
    // chapterName again.
    ChapterData copy = *this;
    if (c.chapterCorrectRate)
        copy.chapterCorrectRate = *c.chapterCorrectRate;
    if (c.chapterData)
        copy.chapterData = *c.chapterData;
    if (c.localizedMetadata)
        copy.localizedMetadata = *c.localizedMetadata;
    return copy;
}

qint64 ChapterData::totalWordsCount() const {
    qint64 total = 0;
    for (const TestData& test : chapterData) {
        total += test.totalWordCount();
    }
    return total;
}

double ChapterData::calculatedCorrectRate() const {
    const qint64 total = totalWordsCount();
    if (total == 0) {
        return 0.0;
    }
    double correct = 0.0;
    for (const TestData& test : chapterData) {
        // Sections are weighted by their words: 10 words at 50% and 30 words at 90% give 5 + 27 =
        // 32 correct of 40, so 80%.
        correct +=
            static_cast<double>(test.totalWordCount()) * test.calculatedCorrectRate() / 100.0;
    }
    return correct / static_cast<double>(total) * 100.0;
}

double ChapterData::displayCorrectRate() const {
    const qint64 total = totalWordsCount();
    // With no words to weigh, the stored rate is shown, whereas calculatedCorrectRate gives 0.
    if (total < 1) {
        return TestData::normalizeCorrectRatePercent(chapterCorrectRate);
    }
    double correct = 0.0;
    for (const TestData& test : chapterData) {
        correct += static_cast<double>(test.totalWordCount()) * test.displayCorrectRate() / 100.0;
    }
    return correct / static_cast<double>(total) * 100.0;
}

}  // namespace corvanta
