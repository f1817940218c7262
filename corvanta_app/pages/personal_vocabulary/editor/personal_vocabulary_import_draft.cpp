/*
 * Turns import drafts and their sections into JSON and back, and works out which editor rows
 * belong to which section. Rows appended from a parse first get section drafts whose keys record
 * where they came from. The split step uses those keys to rejoin pieces of one parsed section
 * before it cuts everything to the wanted size. Reading is tolerant: list elements of the wrong
 * shape are left out and scalars fall back to defaults.
 */
#include "pages/personal_vocabulary/editor/personal_vocabulary_import_draft.h"

#include "models/json_value_utils.h"
#include "services/personal_vocabulary/batch_vocabulary_import_parser.h"
#include "services/utils/lenient_date_time.h"
#include "services/utils/text_semantics.h"

#include <limits>
#include <set>
#include <stdexcept>

namespace corvanta {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString textAt(const Json& object, std::string_view key) {
    return jsonString(jsonValueAt(object, key));
}

// An integer as it is, anything else by the integer its text holds ("3" is 3, "3.0" none).
std::optional<int> integerOfText(const Json& value) {
    const std::optional<qint64> parsed = parseIntegerText(jsonString(value));
    // Checked before the cast, since a value such as 3000000000 fits qint64 but not int; it counts
    // as no integer.
    if (!parsed || *parsed < std::numeric_limits<int>::min() ||
        *parsed > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*parsed);
}

// Blank means empty after jsTrim. The draft's word count and the row numbering of parsed sections
// both rest on this one test.
int nonBlankWordCount(const std::vector<PersonalWord>& words) {
    int count = 0;
    for (const PersonalWord& word : words) {
        if (!jsTrim(word.word).isEmpty()) {
            ++count;
        }
    }
    return count;
}

// Local time to the millisecond with no offset in the text, so the text names an instant only
// together with the zone it was written in.
QString localIsoText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

}  // namespace

Json BatchImportSectionDraft::toJson() const {
    Json indexes = Json::array();
    for (int index : wordIndexes) {
        indexes.push_back(index);
    }
    Json out{{"name", utf8(name)}, {"word_indexes", std::move(indexes)}};
    // Left out rather than written as null; fromJson takes an absent key and a null one alike as
    // none.
    if (sourceSectionKey) {
        out["source_section_key"] = utf8(*sourceSectionKey);
    }
    return out;
}

BatchImportSectionDraft BatchImportSectionDraft::fromJson(const Json& object) {
    BatchImportSectionDraft section;
    section.name = textAt(object, "name");
    const Json& indexes = jsonValueAt(object, "word_indexes");
    if (indexes.is_array()) {
        for (const Json& element : indexes) {
            // Elements that hold no integer are dropped and the rest keep their order: [0, "1",
            // "3.0"] gives 0 and 1.
            if (const std::optional<int> index = integerOfText(element)) {
                section.wordIndexes.push_back(*index);
            }
        }
    }
    const Json& key = jsonValueAt(object, "source_section_key");
    if (!key.is_null()) {
        section.sourceSectionKey = jsonString(key);
    }
    return section;
}

int PersonalVocabularyImportDraft::wordCount() const {
    return nonBlankWordCount(words);
}

// Everything but the account is carried over, updatedAt included, so giving a draft an owner does
// not make it look newer when the store sorts or compares drafts.
PersonalVocabularyImportDraft PersonalVocabularyImportDraft::copyWith(
    QString newAccountIdentity) const {
    PersonalVocabularyImportDraft copy = *this;
    copy.accountIdentity = std::move(newAccountIdentity);
    return copy;
}

Json PersonalVocabularyImportDraft::toJson() const {
    Json speakers = Json::array();
    for (const QString& name : speakerNames) {
        speakers.push_back(utf8(name));
    }
    Json wordList = Json::array();
    for (const PersonalWord& word : words) {
        wordList.push_back(word.toJson());
    }
    Json sectionList = Json::array();
    for (const BatchImportSectionDraft& section : sections) {
        sectionList.push_back(section.toJson());
    }
    Json out = Json::object();
    out["id"] = utf8(id);
    out["account_identity"] = utf8(accountIdentity);
    out["kind"] = isChapterImport ? "chapter" : "section";
    out["chapter_name"] = utf8(chapterName);
    out["section_name"] = utf8(sectionName);
    out["target_chapter_name"] = utf8(targetChapterName);
    // Written as null when there is no target, so the object has the same keys either way.
    out["target_chapter_index"] = targetChapterIndex ? Json(*targetChapterIndex) : Json(nullptr);
    out["section_size"] = sectionSize;
    out["language_code"] = utf8(languageCode);
    out["speaker_names"] = std::move(speakers);
    out["words"] = std::move(wordList);
    out["sections"] = std::move(sectionList);
    out["updated_at"] = utf8(localIsoText(updatedAt));
    return out;
}

PersonalVocabularyImportDraft PersonalVocabularyImportDraft::fromJson(const Json& object) {
    PersonalVocabularyImportDraft draft;
    draft.id = textAt(object, "id");
    draft.accountIdentity = textAt(object, "account_identity");
    const Json& kind = jsonValueAt(object, "kind");
    // The type test must come first, because get<std::string>() throws on a value that is not a
    // string. Anything other than "chapter" reads as a section import.
    draft.isChapterImport = kind.is_string() && kind.get<std::string>() == "chapter";
    draft.chapterName = textAt(object, "chapter_name");
    draft.sectionName = textAt(object, "section_name");
    draft.targetChapterName = textAt(object, "target_chapter_name");
    draft.targetChapterIndex = integerOfText(jsonValueAt(object, "target_chapter_index"));
    draft.sectionSize =
        integerOfText(jsonValueAt(object, "section_size")).value_or(kDefaultSectionSize);
    draft.languageCode = textAt(object, "language_code");
    const Json& speakers = jsonValueAt(object, "speaker_names");
    if (speakers.is_array()) {
        for (const Json& name : speakers) {
            draft.speakerNames << jsonString(name);
        }
    }
    const Json& words = jsonValueAt(object, "words");
    if (words.is_array()) {
        for (const Json& word : words) {
            if (word.is_object()) {
                draft.words.push_back(PersonalWord::fromJson(word));
            }
        }
    }
    const Json& sections = jsonValueAt(object, "sections");
    if (sections.is_array()) {
        for (const Json& section : sections) {
            if (section.is_object()) {
                draft.sections.push_back(BatchImportSectionDraft::fromJson(section));
            }
        }
    }
    const std::optional<QDateTime> updated = parseLenientDateTime(textAt(object, "updated_at"));
    // An unreadable time becomes the epoch, which puts the draft behind those with later times in
    // the store's newest-first list and lets a later duplicate replace it.
    draft.updatedAt = updated ? *updated : QDateTime::fromMSecsSinceEpoch(0);
    return draft;
}

// Hands out consecutive row numbers from startIndex, one for each non-blank word. With startIndex
// 5 and sections of 3 and 2 such words, the first gets rows 5, 6, 7 and the second 8, 9. This
// matches the editor only if the same non-blank words were appended there in the same order.
std::optional<std::vector<BatchImportSectionDraft>> buildImportSectionDraftsFromParsedSections(
    int startIndex, const std::vector<BatchVocabularyImportSection>& parsedSections) {
    std::vector<BatchImportSectionDraft> result;
    int running = startIndex;
    bool anyTitle = false;
    std::optional<QString> previousKey;
    QString previousChapter;
    for (const BatchVocabularyImportSection& parsed : parsedSections) {
        const int count = nonBlankWordCount(parsed.words);
        // Skipped before the title test, so a titled section without words does not count as a
        // title. The previous key stays as it was, so pieces on either side of the gap can still
        // join.
        if (count == 0) {
            continue;
        }
        anyTitle = anyTitle || parsed.hasTitle;
        // Row 12 and header 3 give "12:3". The start row keeps two parses apart when their header
        // numbers coincide.
        const QString key =
            QString::number(startIndex) + u':' + QString::number(parsed.headerIndex);
        std::vector<int> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(running + i);
        }
        // The parser cuts one long "##" section into pieces; they join again here.
        if (!result.empty() && previousKey == key && previousChapter == parsed.chapterName) {
            std::vector<int>& last = result.back().wordIndexes;
            // The joined section keeps the name of its first piece. Its rows stay consecutive,
            // because the running number moves on by each piece's count.
            last.insert(last.end(), rows.begin(), rows.end());
        } else {
            result.push_back(BatchImportSectionDraft{parsed.sectionName, std::move(rows), key});
        }
        previousKey = key;
        previousChapter = parsed.chapterName;
        running += count;
    }
    // Without a title the sections built so far are discarded; an empty parse ends here too.
    if (!anyTitle) {
        return std::nullopt;
    }
    return result;
}

// Works in three passes: filter and rejoin, place the leftover rows, then cut and name. With size
// 2, valid rows 0, 1, 3, 4 and one section "A" holding 0, 1, 2, row 2 drops out and 3 and 4 join
// "A", which is then cut into "A" with 0, 1 and "A 2" with 3, 4.
std::vector<BatchImportSectionDraft> splitImportSectionsByOriginalBoundary(
    const QString& fallbackName, bool isChapterImport,
    const std::vector<BatchImportSectionDraft>& sections, int sectionSize,
    const std::vector<int>& validWordIndexes) {
    // The cutting loop advances by this size, so 0 would never end it.
    if (sectionSize < 1) {
        throw std::invalid_argument("Invalid argument (sectionSize): must be greater than 0");
    }
    const std::set<int> valid(validWordIndexes.begin(), validWordIndexes.end());
    std::set<int> assigned;
    std::vector<BatchImportSectionDraft> merged;
    if (sections.empty()) {
        // With no valid rows this entry is empty, and the cutting loop then makes no section from
        // it.
        merged.push_back(BatchImportSectionDraft{fallbackName, validWordIndexes, std::nullopt});
        assigned.insert(validWordIndexes.begin(), validWordIndexes.end());
    } else {
        for (const BatchImportSectionDraft& section : sections) {
            std::vector<int> kept;
            for (int index : section.wordIndexes) {
                // Validity is tested first, and insert reports whether the row was still free. A
                // row listed twice stays with the first section that names it: {0, 1} and {1, 2}
                // become {0, 1} and {2}.
                if (valid.count(index) > 0 && assigned.insert(index).second) {
                    kept.push_back(index);
                }
            }
            if (kept.empty()) {
                continue;
            }
            // The key must be present, since two empty optionals compare equal and unrelated
            // sections would merge. Only neighbours join, but a section that lost all its rows
            // does not stand between them.
            if (section.sourceSectionKey && !merged.empty() &&
                merged.back().sourceSectionKey == section.sourceSectionKey) {
                std::vector<int>& last = merged.back().wordIndexes;
                last.insert(last.end(), kept.begin(), kept.end());
            } else {
                merged.push_back(BatchImportSectionDraft{section.name, std::move(kept),
                                                         section.sourceSectionKey});
            }
        }
    }
    std::vector<int> unassigned;
    for (int index : validWordIndexes) {
        if (assigned.count(index) == 0) {
            unassigned.push_back(index);
        }
    }
    if (!unassigned.empty()) {
        if (merged.empty()) {
            merged.push_back(
                BatchImportSectionDraft{fallbackName, std::move(unassigned), std::nullopt});
        } else {
            // Leftovers go at the end without sorting: a last section of 4, 5 that takes in row 2
            // becomes 4, 5, 2.
            std::vector<int>& last = merged.back().wordIndexes;
            last.insert(last.end(), unassigned.begin(), unassigned.end());
        }
    }

    std::vector<BatchImportSectionDraft> out;
    int made = 0;
    for (const BatchImportSectionDraft& section : merged) {
        const QString trimmed = jsTrim(section.name);
        const int size = static_cast<int>(section.wordIndexes.size());
        // k counts pieces within one section, made counts pieces over the whole result. 250 rows
        // at size 100 start at 0, 100 and 200, and the last piece holds 50.
        for (int start = 0, k = 0; start < size; start += sectionSize, ++k, ++made) {
            QString name;
            if (!trimmed.isEmpty()) {
                // The first piece keeps the name exactly as typed; later ones use the trimmed name
                // and a number from 2.
                name = k == 0 ? section.name : trimmed + u' ' + QString::number(k + 1);
            } else if (isChapterImport) {
                // Numbered by position in the whole result, so a nameless section that follows two
                // pieces starts at "Test 3".
                name = QStringLiteral("Test ") + QString::number(made + 1);
            } else {
                name = made == 0 ? fallbackName : fallbackName + u' ' + QString::number(made + 1);
            }
            const auto begin = section.wordIndexes.begin() + start;
            const auto end = section.wordIndexes.begin() + std::min(size, start + sectionSize);
            // Each piece keeps the source key, so a later split with a larger size can join the
            // pieces again.
            out.push_back(BatchImportSectionDraft{name, std::vector<int>(begin, end),
                                                  section.sourceSectionKey});
        }
    }
    return out;
}

}  // namespace corvanta
