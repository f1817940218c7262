/*
 * Computes what the plan pages show from a LearningPlanState without changing it: the sections due
 * on a day, section states, where to continue, and the estimated end of a plan. The daily summary
 * takes each plan's section facts, puts them in the plan's order, cuts them at the start section,
 * removes filtered ones and picks the day's slice. Names, words and statistics come from the raw
 * stored JSON, where local corpus data goes before online data. Lists in that JSON may be arrays
 * or text that holds an array, and the raw helpers accept both. Several helpers return pointers
 * into the state or into a holder given by the caller, so these must outlive the result.
 */
#include "pages/learning_plan/session/learning_plan_state.h"

#include "pages/learning_plan/learning_plan_json.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "l10n/uii18n.h"
#include "services/practice_data/practice_data_layout.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

QString sectionKeyOf(const LearningPlanSectionPractice& practice) {
    return LearningPlanBookProgress::sectionKey(practice.chapterIndex, practice.sectionIndex);
}

// Facts already in the state are preferred. If there are none, or the list is empty, they are
// derived from the local corpus data when it has the book, and from the online data otherwise.
QList<LearningPlanSectionPractice> sectionFactsFor(const LearningPlanState& state,
                                                   const QString& bookId) {
    const auto it = state.sectionPracticesByBook.constFind(bookId);
    if (it != state.sectionPracticesByBook.constEnd() && !it->isEmpty()) {
        return *it;
    }
    const std::string key = bookId.toStdString();
    const Json& source =
        state.corpusData->contains(key) ? *state.corpusData : state.onlineCorpusData;
    return LearningPlanPracticeData::sectionPractices(source, bookId);
}

// Listed sections come first in the given order, then all others in their original order, so no
// section gets lost. Sections A, B, C, D with the order C, X, A, C give C, A, B, D: the unknown X
// and the second C are skipped.
QList<LearningPlanSectionPractice> orderSections(
    const QList<LearningPlanSectionPractice>& practices, const QStringList& sectionOrder) {
    if (sectionOrder.isEmpty()) {
        return practices;
    }
    QHash<QString, int> byKey;
    for (int i = 0; i < practices.size(); ++i) {
        // If two practices share a key the later index wins here, and the earlier one is still
        // added by the last loop.
        byKey.insert(sectionKeyOf(practices[i]), i);
    }
    QList<LearningPlanSectionPractice> ordered;
    QSet<int> taken;
    for (const QString& key : sectionOrder) {
        const auto it = byKey.constFind(key);
        if (it != byKey.constEnd() && !taken.contains(*it)) {
            taken.insert(*it);
            ordered.append(practices[*it]);
        }
    }
    for (int i = 0; i < practices.size(); ++i) {
        if (!taken.contains(i)) {
            ordered.append(practices[i]);
        }
    }
    return ordered;
}

// A stored section and its chapter, read in place (a copy of the book's chapters for each row
// held the plan page's opening); lists kept as older text are decoded into the holders.
struct RawSection {
    std::optional<Json> decodedChapters;
    std::optional<Json> decodedSections;
    // These point into the state or into the holders above. A copied or moved RawSection would
    // keep pointing at the holders of the old one, so it is filled in place and passed by
    // reference.
    const Json* chapter = nullptr;
    const Json* section = nullptr;
};

void findRawSection(const LearningPlanState& state, const QString& bookId, int chapterIndex,
                    int sectionIndex, RawSection& found) {
    found.chapter = learningPlanFeatureRawMapRef(learningPlanFeatureRawChapterList(state, bookId),
                                                 chapterIndex, found.decodedChapters);
    // Without a chapter there is nothing to search for the section, and both pointers stay null.
    found.section = found.chapter ? learningPlanFeatureRawMapRef(
                                        learningPlanMember(found.chapter, "chapter_data"),
                                        sectionIndex, found.decodedSections)
                                  : nullptr;
}

// Combines two sources: the fact gives position and completion, and the raw section gives names
// and statistics. When the raw section cannot be found the row is still built, with numbered
// titles and the fact's word count.
LearningPlanTodaySection buildRow(const LearningPlanState& state, const PlanBook& book,
                                  const LearningPlanSectionPractice& fact,
                                  const QDateTime& date) {
    LearningPlanTodaySection row;
    row.book = book;
    row.chapterIndex = fact.chapterIndex;
    row.sectionIndex = fact.sectionIndex;
    RawSection raw;
    findRawSection(state, book.id, fact.chapterIndex, fact.sectionIndex, raw);
    const Json* section = raw.section;
    // The fallback title counts from 1, so chapter index 0 is shown as chapter 1.
    row.chapterName = learningPlanFeatureRawDisplayName(
        raw.chapter, {"chapter_name", "name"},
        UiI18n::tr(QStringLiteral("chapter.label"), {fact.chapterIndex + 1}));
    row.sectionName = learningPlanFeatureRawDisplayName(
        section, {"name", "test_name", "section_name"},
        UiI18n::tr(QStringLiteral("learningPlan.active.sectionTitle"), {fact.sectionIndex + 1}));
    std::optional<LearningPlanSectionStats> stats;
    if (section) {
        stats = LearningPlanPracticeData::sectionStats(*section);
    }
    // A count below 1 in the statistics is treated as unknown and replaced by the fact's count.
    row.wordCount = stats && stats->wordCount >= 1 ? stats->wordCount : fact.wordCount;
    row.practicedCount = stats ? stats->practicedCount : 0;
    // A stored percentage wins over a computed one. Otherwise 7 correct out of 8 practised gives
    // 87.5, and the clamp keeps the result within 0 to 100 if the counts do not fit together. With
    // nothing practised the accuracy keeps its initial value.
    if (stats && stats->storedPercent) {
        row.accuracy = *stats->storedPercent;
    } else if (stats && stats->practicedCount > 0) {
        row.accuracy =
            std::clamp(100.0 * stats->correctCount / stats->practicedCount, 0.0, 100.0);
    }
    row.lastPracticeAt = stats && stats->lastPracticedAt ? stats->lastPracticedAt : fact.completedAt;
    row.completed = fact.completed;
    // The preference is the reverse of lastPracticeAt: the completion time comes first here, so
    // practising a finished section again later does not move the day it was completed.
    const std::optional<QDateTime> completionDay =
        fact.completedAt ? fact.completedAt : (stats ? stats->lastPracticedAt : std::nullopt);
    row.completedOnDate =
        fact.completed && completionDay && learningPlanFeatureSamePlanDate(*completionDay, date);
    return row;
}

}  // namespace

// Returns a copy of the list. Null, blank text, text that does not hold an array and values of
// other types all give no list.
std::optional<Json> learningPlanFeatureRawList(const Json* value) {
    if (!value) {
        return std::nullopt;
    }
    if (value->is_array()) {
        return *value;
    }
    if (value->is_string()) {
        const QString text = QString::fromStdString(value->get<std::string>());
        if (jsIsBlank(text)) {
            return std::nullopt;
        }
        Json decoded = practice_layout::parseJsonText(text);
        if (decoded.is_array()) {
            return decoded;
        }
    }
    return std::nullopt;
}

// Avoids the copy for a real array by returning the value itself. Only for other values is decoded
// filled, and then the result points into it and is valid no longer than that holder.
const Json* learningPlanFeatureRawListRef(const Json* value, std::optional<Json>& decoded) {
    if (value && value->is_array()) {
        return value;
    }
    decoded = learningPlanFeatureRawList(value);
    return decoded ? &*decoded : nullptr;
}

// Gives null for a negative index, one past the end, or an entry that is not an object, so callers
// need only one check.
const Json* learningPlanFeatureRawMapRef(const Json* value, int index,
                                         std::optional<Json>& decoded) {
    const Json* list = learningPlanFeatureRawListRef(value, decoded);
    if (!list || index < 0 || index >= static_cast<int>(list->size()) ||
        !(*list)[index].is_object()) {
        return nullptr;
    }
    return &(*list)[index];
}

// Returns a copy because the holder is local: a pointer into it would dangle after the return.
std::optional<Json> learningPlanFeatureRawMapAt(const Json* value, int index) {
    std::optional<Json> decoded;
    const Json* map = learningPlanFeatureRawMapRef(value, index, decoded);
    return map ? std::optional<Json>(*map) : std::nullopt;
}

// The keys are tried in order, and one whose text is blank after trimming is passed over just like
// a missing one.
QString learningPlanFeatureRawDisplayName(const Json* map, const QStringList& keys,
                                          const QString& fallback) {
    for (const QString& key : keys) {
        const QString text = jsTrim(learningPlanFeatureText(learningPlanMember(map, key.toUtf8().constData())));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return fallback;
}

// Looks for the entry whose original_index matches and falls back to the position in the list.
// With original_index values 5 and 3, word index 3 finds the second entry, while word index 0
// matches none and takes the first by position.
QString learningPlanFeatureWordAtRaw(const Json* words, int wordIndex) {
    const std::optional<Json> list = learningPlanFeatureRawList(words);
    if (!list || wordIndex < 0) {
        return QString();
    }
    const Json* found = nullptr;
    for (const Json& entry : *list) {
        const Json* original = learningPlanMember(&entry, "original_index");
        // Null and booleans never match, and text counts only if it parses as an integer. Without
        // this test, unreadable text would go straight into the number conversion.
        if (original && !original->is_null() && !original->is_boolean() &&
            (original->is_number() || parseIntegerText(jsTrim(practice_layout::jsonTextForm(*original)))) &&
            learningPlanFeatureReadInt(*original) == wordIndex) {
            found = &entry;
            break;
        }
    }
    if (!found && wordIndex < static_cast<int>(list->size()) && (*list)[wordIndex].is_object()) {
        found = &(*list)[wordIndex];
    }
    if (!found) {
        return QString();
    }
    const QString word = jsTrim(learningPlanFeatureText(learningPlanMember(found, "word")));
    // An entry with a blank word falls back to its text field.
    return word.isEmpty() ? jsTrim(learningPlanFeatureText(learningPlanMember(found, "text"))) : word;
}

QString learningPlanFeatureWordAtTest(const Json* section, int wordIndex) {
    return learningPlanFeatureWordAtRaw(
        learningPlanFirstPresent(section, {"words_data", "wordsData", "word_data", "words"}), wordIndex);
}

// Both times are converted to local time first. In a UTC+2 zone, 23:30 UTC and 00:30 UTC an hour
// later are 01:30 and 02:30 of the same day, although their UTC dates differ.
bool learningPlanFeatureSamePlanDate(const QDateTime& a, const QDateTime& b) {
    return a.toLocalTime().date() == b.toLocalTime().date();
}

// The result points into the state, so it must not be kept across a change of the corpus data. It
// may be any JSON value, which is why callers pass it through the raw list helpers.
const Json* learningPlanFeatureRawChapterList(const LearningPlanState& state,
                                              const QString& bookId) {
    const std::string key = bookId.toStdString();
    if (const Json* stored = learningPlanMember(state.corpusData.operator->(), key.c_str())) {
        return stored;
    }
    return learningPlanMember(&state.onlineCorpusData, key.c_str());
}

std::optional<Json> learningPlanFeatureRawChapterAt(const LearningPlanState& state,
                                                    const QString& bookId, int chapterIndex) {
    return learningPlanFeatureRawMapAt(learningPlanFeatureRawChapterList(state, bookId),
                                       chapterIndex);
}

std::optional<Json> learningPlanFeatureRawTestForIndices(const LearningPlanState& state,
                                                         const QString& bookId,
                                                         int chapterIndex, int sectionIndex) {
    RawSection raw;
    findRawSection(state, bookId, chapterIndex, sectionIndex, raw);
    return raw.section ? std::optional<Json>(*raw.section) : std::nullopt;
}

// The priority dictation entries are searched only when the book list has no match, so a plan for
// a book known only from there still resolves.
std::optional<PlanBook> learningPlanFeatureBookById(const LearningPlanState& state,
                                                    const QString& id) {
    for (const PlanBook& book : state.books) {
        if (book.id == id) {
            return book;
        }
    }
    for (const PlanDictationEntry& entry : state.priorityDictationEntries) {
        if (entry.book.id == id) {
            return entry.book;
        }
    }
    return std::nullopt;
}

// Ids come in the saved order first, then those of plans and personal books not listed there. With
// order b, x, a, plans a, c and personal book b the result is b, a, c: x has neither a plan nor a
// personal book and drops out.
QStringList learningPlanFeatureOrderedBookIds(const LearningPlanState& state) {
    QSet<QString> eligible;
    QStringList candidates = state.bookOrder;
    for (const SavedPlan& plan : state.plans) {
        eligible.insert(plan.bookId());
    }
    for (const PlanBook& book : state.personalBooks) {
        eligible.insert(book.id);
    }
    for (const SavedPlan& plan : state.plans) {
        candidates.append(plan.bookId());
    }
    for (const PlanBook& book : state.personalBooks) {
        candidates.append(book.id);
    }
    QStringList ordered;
    QSet<QString> taken;
    for (const QString& candidate : candidates) {
        const QString id = jsTrim(candidate);
        if (!id.isEmpty() && eligible.contains(id) && !taken.contains(id)) {
            taken.insert(id);
            ordered.append(id);
        }
    }
    return ordered;
}

// Plans whose book is unknown or has no sections add nothing. The rows follow the order of the
// plans, and within a plan the order of its queue.
LearningPlanTodaySummary learningPlanFeatureBuildPracticeSummaryForDate(
    const LearningPlanState& state, const QDateTime& date, bool includeIntervalSection) {
    LearningPlanTodaySummary summary;
    for (const SavedPlan& plan : state.plans) {
        const std::optional<PlanBook> book = learningPlanFeatureBookById(state, plan.bookId());
        if (!book) {
            continue;
        }
        const QList<LearningPlanSectionPractice> facts = sectionFactsFor(state, book->id);
        if (facts.isEmpty()) {
            continue;
        }
        const QList<LearningPlanSectionPractice> ordered = orderSections(facts, plan.sectionOrder());
        // Stays 0 when the start key is not found, so the plan then begins with its first section.
        int start = 0;
        if (plan.startSectionKey()) {
            for (int i = 0; i < ordered.size(); ++i) {
                if (sectionKeyOf(ordered[i]) == *plan.startSectionKey()) {
                    start = i;
                    break;
                }
            }
        }
        // Without filtered sections no key is built: a book has hundreds of sections.
        const bool filtering = !plan.filteredSectionKeys().isEmpty();
        QList<LearningPlanSectionPractice> queue;
        for (int i = start; i < ordered.size(); ++i) {
            if (!filtering || !plan.filteredSectionKeys().contains(sectionKeyOf(ordered[i]))) {
                queue.append(ordered[i]);
            }
        }
        // Count and offset refer to the queue, not to the full list. With 10 sections, start 2 and
        // section 4 filtered, the queue is 2, 3, 5, 6, 7, 8, 9, so offset 4 and count 2 pick
        // sections 7 and 8.
        const int count =
            LearningPlanDailyTargets::sectionsForDate(date, plan.startDate(), plan.dailySections());
        const int offset = LearningPlanDailyTargets::scheduledSectionOffsetForDate(
            date, plan.startDate(), plan.dailySections());
        QList<int> positions;
        if (count > 0) {
            // The slice is cut at the end of the queue, so a day after the last section gets no
            // rows.
            for (int i = offset; i < offset + count && i < queue.size(); ++i) {
                positions.append(i);
            }
        } else if (includeIntervalSection && plan.dailySections() < 1 &&
                   LearningPlanDailyTargets::dateOnly(date) >=
                       LearningPlanDailyTargets::dateOnly(plan.startDate()) &&
                   offset < queue.size()) {
            // A target below one section a day leaves days with none scheduled. On such a day,
            // from the start date on, the section at the offset is listed if the caller asked for
            // it.
            positions.append(offset);
        }
        // Kept per plan, because section keys hold only chapter and section index and so repeat
        // between books.
        QSet<QString> seen;
        for (const int position : positions) {
            const QString key = sectionKeyOf(queue[position]);
            if (seen.contains(key)) {
                continue;
            }
            seen.insert(key);
            summary.sections.append(buildRow(state, *book, queue[position], date));
        }
    }
    return summary;
}

// The index is a position in the current book's fact list, not a section index within a chapter.
// Completed is tested first, since a completed section can be marked as studying as well.
SectionStatus learningPlanFeatureStatusFor(const LearningPlanState& state, int index) {
    const QList<LearningPlanSectionPractice> facts =
        state.sectionPracticesByBook.value(state.currentBook.id);
    if (index < 0 || index >= facts.size()) {
        return SectionStatus::notStarted;
    }
    if (facts[index].completed) {
        return SectionStatus::completed;
    }
    return facts[index].studying ? SectionStatus::studying : SectionStatus::notStarted;
}

int learningPlanFeatureWordsForSection(const LearningPlanState& state, int index) {
    const QList<LearningPlanSectionPractice> facts =
        state.sectionPracticesByBook.value(state.currentBook.id);
    return index >= 0 && index < facts.size() ? facts[index].wordCount : 0;
}

PlanSectionTarget learningPlanFeatureTargetForSection(const LearningPlanState& state, int index) {
    const QList<LearningPlanSectionPractice> facts =
        state.sectionPracticesByBook.value(state.currentBook.id);
    if (index >= 0 && index < facts.size()) {
        return {facts[index].chapterIndex, facts[index].sectionIndex, 0};
    }
    // Without a matching fact the index is taken as a section of the first chapter, with negative
    // values raised to 0: index 5 gives chapter 0, section 5, and index -3 gives chapter 0,
    // section 0.
    return {0, std::max(index, 0), 0};
}

// Returns the stored position unless that section is finished and was left at its last word.
// Without any progress the default target is returned.
PlanSectionTarget learningPlanFeatureContinueTarget(const LearningPlanState& state) {
    const auto it = state.progressByBook.find(state.currentBook.id);
    if (it == state.progressByBook.end()) {
        return {};
    }
    const LearningPlanBookProgress& progress = it->second;
    const PlanSectionTarget stored{progress.chapterIndex(), progress.testIndex(),
                                   std::max(progress.wordIndex(), 0)};
    // A section left at its last word once completed is finished: the learner goes on with the
    // next unfinished one, not back into it. One left earlier is being practised again.
    const QList<LearningPlanSectionPractice> facts =
        state.sectionPracticesByBook.value(state.currentBook.id);
    QSet<QString> completedKeys;
    for (const auto& [key, time] : progress.completedSections()) {
        completedKeys.insert(key);
    }
    // Either source is enough: the fact itself or the stored progress, which may know of a
    // completion the facts do not show yet.
    const auto finished = [&](const LearningPlanSectionPractice& fact) {
        return fact.completed || completedKeys.contains(LearningPlanBookProgress::sectionKey(
                                     fact.chapterIndex, fact.sectionIndex));
    };
    const auto at = std::find_if(facts.begin(), facts.end(), [&](const auto& fact) {
        return fact.chapterIndex == stored.chapterIndex && fact.sectionIndex == stored.sectionIndex;
    });
    // In a section of 20 words the last word index is 19, so leaving it at 18 returns to that
    // word, while 19 moves on. A position whose section is not among the facts is returned
    // unchanged.
    if (at == facts.end() || !finished(*at) || stored.wordIndex < at->wordCount - 1) {
        return stored;
    }
    const qsizetype from = at - facts.begin();
    // Searches forward and wraps around. From position 8 of 10 it tries 9, then 0 to 7, and
    // starting at step 1 leaves out the section just finished.
    for (qsizetype step = 1; step < facts.size(); ++step) {
        const LearningPlanSectionPractice& next = facts[(from + step) % facts.size()];
        if (!finished(next)) {
            return {next.chapterIndex, next.sectionIndex, 0};
        }
    }
    // Every section is finished, so the learner stays where they left off.
    return stored;
}

// Unlike the continue target, this reports the stored position as it is. Titles that cannot be
// found stay empty instead of getting a numbered label, and so does the word.
std::optional<PlanPracticeLocation> learningPlanFeatureLastPracticeLocation(
    const LearningPlanState& state) {
    const auto it = state.progressByBook.find(state.currentBook.id);
    if (it == state.progressByBook.end()) {
        return std::nullopt;
    }
    const LearningPlanBookProgress& progress = it->second;
    const QString& id = state.currentBook.id;
    RawSection raw;
    findRawSection(state, id, progress.chapterIndex(), progress.testIndex(), raw);
    PlanPracticeLocation location;
    location.chapterIndex = progress.chapterIndex();
    location.sectionIndex = progress.testIndex();
    location.wordIndex = progress.wordIndex();
    location.chapterTitle =
        learningPlanFeatureRawDisplayName(raw.chapter, {"chapter_name", "name"}, QString());
    location.sectionTitle = learningPlanFeatureRawDisplayName(
        raw.section, {"name", "test_name", "section_name"}, QString());
    location.word = learningPlanFeatureWordAtTest(raw.section, progress.wordIndex());
    return location;
}

int learningPlanFeatureLearnedWords(const LearningPlanState& state) {
    const auto it = state.accuracyByBook.constFind(state.currentBook.id);
    return it == state.accuracyByBook.constEnd() ? 0 : it->practicedCount;
}

double learningPlanFeatureProgress(const LearningPlanState& state) {
    // Guards the division below against a book without words.
    if (state.currentBook.wordCount < 1) {
        return 0;
    }
    // The clamp holds the share at 1 when more words were practised than the book counts: 120 of
    // 100 gives 1.0, and 25 of 100 gives 0.25.
    return std::clamp(
        static_cast<double>(learningPlanFeatureLearnedWords(state)) / state.currentBook.wordCount,
        0.0, 1.0);
}

std::optional<Json> learningPlanFeatureRawTestForSection(const LearningPlanState& state,
                                                         const LearningPlanTodaySection& section) {
    return learningPlanFeatureRawTestForIndices(state, section.book.id, section.chapterIndex,
                                                section.sectionIndex);
}

int learningPlanFeatureEstimatedDays(const PlanBook& book, const LearningPlanEditValues& values) {
    int start = 0;
    if (values.startSectionKey) {
        // A start key that is not in the order gives -1 from indexOf, which is raised to 0 so the
        // estimate covers the whole book.
        start = std::max<int>(0, values.sectionOrder.indexOf(*values.startSectionKey));
    }
    int filtered = 0;
    // Only filtered sections from the start on are counted. The earlier ones already fall away
    // with start and would be subtracted twice.
    for (int i = start; i < values.sectionOrder.size(); ++i) {
        if (values.filteredSectionKeys.contains(values.sectionOrder[i])) {
            ++filtered;
        }
    }
    // The larger of the two counts is used because the order may list fewer sections than the book
    // has. With 20 sections, start 5 and 3 filtered, 12 remain.
    const int remaining = std::max(
        0, std::max<int>(book.sectionCount, values.sectionOrder.size()) - start - filtered);
    // Part of a day counts as a full one: 12 sections at 2 a day take 6 days, and at 5 a day 3
    // days. The small subtraction keeps a quotient such as 6.0000000001, caused by rounding, from
    // adding a day.
    return static_cast<int>(
        std::ceil(remaining / LearningPlanDailyTargets::normalize(values.dailySections) - 1e-9));
}

QDateTime learningPlanFeatureEstimatedFinish(const PlanBook& book,
                                             const LearningPlanEditValues& values) {
    // The start date is itself the first day, so 6 days from the 10th end on the 15th. An estimate
    // of 0 or 1 day ends on the start date.
    const int days = std::max(learningPlanFeatureEstimatedDays(book, values) - 1, 0);
    const QDateTime local = values.startDate.toLocalTime();
    // Days are added to the local date and the time of day is set again, so a clock change in
    // between does not shift the hour.
    return QDateTime(local.date().addDays(days), local.time());
}

}  // namespace corvanta
