/*
 * Defines how practice data is split into stored texts and put together again: storage keys, the
 * metadata part, one text per book and one shard per section. A shard is a whole chapter in which
 * one section keeps its words. Encoding a book yields its text, its shards and its SHA-256 digest;
 * chapters are encoded in parallel while a pool thread hashes their text in order. Books whose
 * sections cannot be joined as text take a slower path that encodes each piece separately. Reading
 * goes the other way, through `assembleShardedCorpus` for whole fields and
 * `rebuildBookFromSectionShards` for a book known only by its shards.
 */
#include "services/practice_data/practice_data_layout.h"

#include "services/utils/json_parse.h"
#include "services/utils/parallel_for.h"
#include "services/utils/text_semantics.h"

#include <QCryptographicHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_set>

namespace corvanta::practice_layout {

const std::vector<std::string>& metadataKeys() {
    static const std::vector<std::string> keys = {
        "version",        "timestamp",           "selected_corpus_name",   "config",
        "corpus_info",    "article_corpus_info", "online_corpus_info",     "cloud_file_name",
        "learning_plans", "personal_book_ids",   "learning_plan_progress", "dictation_duration",
        "backup_info"};
    return keys;
}

bool isMetadataKey(const std::string& key) {
    // Built once from the list above, so a key added there is recognised here too.
    static const std::unordered_set<std::string> keys(metadataKeys().begin(), metadataKeys().end());
    return keys.count(key) > 0;
}

// The name is trimmed first, so " Book 1 " and "Book 1" share one id, "Qm9vayAx". The URL alphabet
// has no '/', which keeps the id usable within a file name.
QString bookStorageId(const QString& book) {
    return QString::fromLatin1(jsTrim(book).toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                              QByteArray::OmitTrailingEquals));
}

QString shardBase(const QString& key) {
    return QStringLiteral("corvanta_corpus_shard_") + key;
}

// Book "Book 1", chapter 2, section 0 gives "corvanta_corpus_section_Qm9vayAx_2_0". The id may
// itself contain '_', so the indexes can only be told apart from the end.
QString sectionShardBase(const QString& book, int chapterIndex, int testIndex) {
    return QStringLiteral("corvanta_corpus_section_") + bookStorageId(book) + QLatin1Char('_') +
           QString::number(chapterIndex) + QLatin1Char('_') + QString::number(testIndex);
}

QString sectionManifestBase(const QString& book) {
    return QStringLiteral("corvanta_corpus_section_manifest_") + bookStorageId(book);
}

QString sectionManifestEntry(int chapterIndex, int testIndex) {
    return QString::number(chapterIndex) + QLatin1Char(':') + QString::number(testIndex);
}

// Reverse of `sectionManifestEntry`: "2:0" gives the pair (2, 0), while "2" and "1:2:3" give
// nothing. The range is checked before the casts, which would otherwise change a large number
// silently. Negative indexes are let through.
std::optional<std::pair<int, int>> parseSectionManifestEntry(const QString& entry) {
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<qint64> c = parseIntegerText(parts[0]);
    const std::optional<qint64> t = parseIntegerText(parts[1]);
    if (!c || !t || *c < INT_MIN || *c > INT_MAX || *t < INT_MIN || *t > INT_MAX) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(*c), static_cast<int>(*t));
}

// Blank text, malformed text and any value other than a list all give an empty result, so a caller
// cannot tell them from an empty manifest.
QStringList decodeSectionManifest(const std::optional<QString>& text) {
    QStringList entries;
    if (!hasStoredText(text)) {
        return entries;
    }
    const Json decoded = parseJsonText(*text);
    if (!decoded.is_array()) {
        return entries;
    }
    for (const Json& element : decoded) {
        entries.append(jsonTextForm(element));
    }
    return entries;
}

// Blank text counts as nothing stored, the same as a missing file.
bool hasStoredText(const std::optional<QString>& text) {
    return text.has_value() && !jsIsBlank(*text);
}

Json parseJsonText(const std::string& text) {
    return jsonParse(text);
}

Json parseJsonText(const QString& text) {
    return parseJsonText(text.toStdString());
}

// Text comes back without quotes and other values as JSON, so the number 5 and the text "5" both
// give "5".
QString jsonTextForm(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(jsonDump(value));
}


// The first of the three keys that holds a non-null value wins; a null under "chapter_data" lets
// "chapterData" be tried. The pointer leads into `chapter` and is valid only as long as that
// object stays unchanged.
const Json* chapterSectionsEntry(const Json& chapter) {
    if (!chapter.is_object()) {
        return nullptr;
    }
    for (const char* key : {"chapter_data", "chapterData", "chapters"}) {
        const auto it = chapter.find(key);
        if (it != chapter.end() && !it->is_null()) {
            return &*it;
        }
    }
    return nullptr;
}

// One chapter with a non-empty section list is enough. Text under the key counts when it is not
// blank, without being parsed, so this is a cheap guess at the shape and not a validation.
bool looksLikeCorpusBookValue(const Json& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const Json& chapter : value) {
        const Json* sections = chapterSectionsEntry(chapter);
        if (sections == nullptr) {
            continue;
        }
        if (sections->is_array() && !sections->empty()) {
            return true;
        }
        if (sections->is_string() &&
            !jsIsBlank(QString::fromStdString(sections->get<std::string>()))) {
            return true;
        }
    }
    return false;
}

namespace {

// A copy of the object without the value under `skipped`, which keeps its place as a null.
// Copying the whole object first would copy the words only to drop them.
Json objectWithout(const Json& object, const char* skipped) {
    Json copy = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == skipped) {
            copy[it.key()] = nullptr;
        } else {
            copy[it.key()] = it.value();
        }
    }
    return copy;
}

// The selected section is returned whole. Another one gets an empty word list, with the count
// noted first: 30 words become an empty "words_data" and "words_number" 30. An existing
// "words_number" is left as it is.
Json metadataTestWithOptionalWords(const Json& section, bool selected) {
    if (!section.is_object() || selected) {
        return section;
    }
    Json copy = objectWithout(section, "words_data");
    const auto words = section.find("words_data");
    copy["words_data"] = Json::array();
    if (!copy.contains("words_number") && words != section.end() && words->is_array()) {
        copy["words_number"] = words->size();
    }
    return copy;
}

// The list goes under "chapter_data" whichever key it was read from, and `chapterSectionsEntry`
// looks there first when the result is read back.
Json chapterWithSections(const Json& chapter, const Json& sections, int testIndex) {
    Json copy = objectWithout(chapter, "chapter_data");
    Json list = Json::array();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        list.push_back(
            metadataTestWithOptionalWords(sections[i], static_cast<int>(i) == testIndex));
    }
    copy["chapter_data"] = std::move(list);
    return copy;
}

}  // namespace

std::optional<Json> chapterWithSelectedTestOnly(const Json& chapter, int testIndex) {
    const Json* entry = chapterSectionsEntry(chapter);
    if (entry == nullptr) {
        return std::nullopt;
    }
    std::optional<Json> decoded;
    const Json* sections = jsonListRefIfAny(*entry, decoded);
    // With three sections, 0 to 2 are accepted; -1 and 3 give nothing. The lower bound is tested
    // apart because the index is signed.
    if (!sections || testIndex < 0 || testIndex >= static_cast<int>(sections->size())) {
        return std::nullopt;
    }
    return chapterWithSections(chapter, *sections, testIndex);
}

// Manifest and texts grow together, so entry i names text i. Two chapters with two and one
// sections give "0:0", "0:1" and "1:0". A chapter without a section list adds no entry but still
// uses up its index.
SectionShards encodeCorpusSectionShards(const Json& book) {
    SectionShards shards;
    std::optional<Json> decodedChapters;
    const Json* chapters = jsonListRefIfAny(book, decodedChapters);
    if (!chapters) {
        return shards;
    }
    for (std::size_t c = 0; c < chapters->size(); ++c) {
        const Json& chapter = (*chapters)[c];
        const Json* entry = chapterSectionsEntry(chapter);
        std::optional<Json> decodedSections;
        const Json* sections = entry ? jsonListRefIfAny(*entry, decodedSections) : nullptr;
        if (!sections) {
            continue;
        }
        for (std::size_t t = 0; t < sections->size(); ++t) {
            shards.manifest.append(sectionManifestEntry(static_cast<int>(c), static_cast<int>(t)));
            shards.texts.push_back(
                jsonDump(chapterWithSections(chapter, *sections, static_cast<int>(t))));
        }
    }
    return shards;
}

namespace {

// The chapter's text around its sections: what comes before the value under "chapter_data" and
// what comes after it.
struct ChapterFrame {
    std::string head;
    std::string tail;
};

// Splits the text at the value of "chapter_data" by switching the output string there. A chapter
// with a = 1, the sections and z = 2 gives the head {"a":1,"chapter_data": and the tail ,"z":2}.
// The chapter must have that key, or everything lands in the head.
ChapterFrame chapterFrame(const Json& chapter) {
    ChapterFrame frame;
    std::string* out = &frame.head;
    *out += '{';
    bool first = true;
    for (auto it = chapter.begin(); it != chapter.end(); ++it) {
        if (!first) {
            *out += ',';
        }
        first = false;
        *out += jsonDump(Json(it.key()));
        *out += ':';
        if (it.key() == "chapter_data") {
            out = &frame.tail;
        } else {
            *out += jsonDump(it.value());
        }
    }
    *out += '}';
    return frame;
}

// The list's text from its elements' texts, with `swapped` (when given) in place of one of them.
std::string joinedList(const std::vector<std::string>& elements, std::size_t at = 0,
                       const std::string* swapped = nullptr) {
    // Two brackets and one comma per element, which is one comma more than needed. Three elements
    // of four characters reserve 17 for a text of 16, so the string does not grow while it is
    // filled.
    std::size_t size = 2;
    for (const std::string& element : elements) {
        size += element.size() + 1;
    }
    std::string out;
    out.reserve(size + (swapped ? swapped->size() : 0));
    out += '[';
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += swapped && i == at ? *swapped : elements[i];
    }
    out += ']';
    return out;
}

// Only a book whose chapters keep their sections as a list under "chapter_data" has shards that
// are the chapter's own text with other sections' words left out; others are encoded apart.
bool chapterHasJoinableSections(const Json& chapter) {
    const Json* entry = chapterSectionsEntry(chapter);
    // Without sections the chapter is encoded in one piece, so there is nothing to join.
    if (entry == nullptr) {
        return true;
    }
    const auto own = chapter.find("chapter_data");
    // Comparing addresses makes sure the list found is the one under "chapter_data" and not one of
    // the other keys. Sections held as text fail the last test, since they appear in the book as a
    // quoted string.
    return own != chapter.end() && &*own == entry && entry->is_array();
}

// One chapter's part of an encoded book: its text within the book's and its section shards. The
// text is `head`, then, when `listed`, the sections' texts as a list and `tail`.
struct EncodedChapter {
    std::string head;
    bool listed = false;
    std::vector<std::string> sections;
    std::string tail;
    SectionShards shards;
};

// Calls `take` with the pieces of the chapter's text in order.
template <typename Take>
void forEachChapterPiece(const EncodedChapter& chapter, const Take& take) {
    take(std::string_view(chapter.head));
    // Without a list the head already holds the complete chapter text.
    if (!chapter.listed) {
        return;
    }
    take(std::string_view("["));
    for (std::size_t t = 0; t < chapter.sections.size(); ++t) {
        if (t > 0) {
            take(std::string_view(","));
        }
        take(std::string_view(chapter.sections[t]));
    }
    take(std::string_view("]"));
    take(std::string_view(chapter.tail));
}

void addText(QCryptographicHash& hash, std::string_view text) {
    hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// Only for telling a chapter's text from another in memory; the stored digest stays SHA-256.
QByteArray chapterFingerprint(const EncodedChapter& chapter) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    forEachChapterPiece(chapter, [&](std::string_view piece) { addText(hash, piece); });
    return hash.result();
}

std::size_t chapterTextSize(const EncodedChapter& chapter) {
    // Two for the brackets and one per section for commas; an upper limit for reserving, not the
    // exact length.
    std::size_t size = chapter.head.size() + chapter.tail.size() + 2;
    for (const std::string& section : chapter.sections) {
        size += section.size() + 1;
    }
    return size;
}

// Encodes the chapter into `encoded`, calling `published(pieces, whole)` once the head and each
// section's text are there (`pieces` of them), `whole` once the text is complete, so that the
// book's digest can take them before the shards are made.
template <typename Published>
void encodeChapter(const Json& chapter, int chapterIndex, EncodedChapter& encoded,
                   const Published& published) {
    const Json* sections = chapterSectionsEntry(chapter);
    if (sections == nullptr) {
        encoded.head = jsonDump(chapter);
        // One piece, and complete: the digest can take the head and move on to the next chapter.
        published(1, true);
        return;
    }
    ChapterFrame frame = chapterFrame(chapter);
    encoded.head = std::move(frame.head);
    encoded.tail = std::move(frame.tail);
    encoded.listed = true;
    // Sized before the first publish, because the digest thread reads finished elements while
    // later ones are being filled; a vector that grew would move them under it. `listed` is set
    // beforehand for the same reason.
    encoded.sections.resize(sections->size());
    published(1, false);
    for (std::size_t t = 0; t < sections->size(); ++t) {
        encoded.sections[t] = jsonDump((*sections)[t]);
        // The head is piece 1, so section t makes t + 2 pieces. Three sections publish 1, 2, 3, 4,
        // and the last call also marks the chapter complete.
        published(t + 2, t + 1 == sections->size());
    }
    // The loop above does not run for an empty list, and without this call the digest would wait
    // for the chapter forever.
    if (sections->empty()) {
        published(1, true);
    }
    // The digest may still be reading these texts on its own thread, so from here on they are only
    // read.
    const std::vector<std::string>& whole = encoded.sections;
    std::vector<std::string> withoutWords;
    withoutWords.reserve(sections->size());
    for (std::size_t t = 0; t < sections->size(); ++t) {
        const Json& section = (*sections)[t];
        // Each shortened text is made once and reused in the shards of the chapter's other
        // sections. A section that is no object has no words to leave out and keeps its full text.
        withoutWords.push_back(section.is_object()
                                   ? jsonDump(metadataTestWithOptionalWords(section, false))
                                   : whole[t]);
    }
    for (std::size_t t = 0; t < whole.size(); ++t) {
        encoded.shards.manifest.append(sectionManifestEntry(chapterIndex, static_cast<int>(t)));
        // Shard t has section t with its words and the others without, between the same head and
        // tail as the book's text.
        const std::string list = joinedList(withoutWords, t, &whole[t]);
        std::string shard;
        shard.reserve(encoded.head.size() + list.size() + encoded.tail.size());
        shard += encoded.head;
        shard += list;
        shard += encoded.tail;
        encoded.shards.texts.push_back(std::move(shard));
    }
}

// What the encoding threads and the digest share: the chapters' texts as they are encoded.
struct JoinedEncoding {
    explicit JoinedEncoding(std::size_t count)
        : chapters(count), published(count, 0), whole(count, 0) {}

    // Chapter c has `pieces` of its text (the head, then each section), all when `complete`.
    void publish(std::size_t c, std::size_t pieces, bool complete) {
        {
            // The text is written before the lock is taken, so a thread that sees the new count
            // under the same lock also sees the text belonging to it.
            const std::lock_guard lock(progress);
            published[c] = pieces;
            whole[c] = complete ? 1 : 0;
        }
        advanced.notify_all();
    }

    // Wakes the digest even when it waits for a chapter that will not be finished, so its thread
    // ends.
    void stop() {
        {
            const std::lock_guard lock(progress);
            stopped = true;
        }
        advanced.notify_all();
    }

    // The book's digest, taking each chapter's pieces in order as they come; empty once stopped.
    QByteArray digestInOrder() {
        // Brackets and commas are fed in exactly as the book's text is put together later, so the
        // result equals `contentDigest` of that text. A change to one side has to be made on the
        // other.
        QCryptographicHash digest(QCryptographicHash::Sha256);
        digest.addData(QByteArrayView("["));
        for (std::size_t c = 0; c < chapters.size(); ++c) {
            if (c > 0) {
                digest.addData(QByteArrayView(","));
            }
            const EncodedChapter& chapter = chapters[c];
            // Counts the pieces hashed so far: piece 0 is the head and piece n is section n - 1.
            std::size_t taken = 0;
            for (bool complete = false; !complete;) {
                std::size_t ready = 0;
                {
                    std::unique_lock lock(progress);
                    // Completion has to wake the wait as well as new pieces do: a chapter with an
                    // empty list publishes one piece twice, the second time just to say it is
                    // complete.
                    advanced.wait(lock,
                                  [&] { return published[c] > taken || whole[c] || stopped; });
                    if (stopped) {
                        return QByteArray();
                    }
                    // Both values are read under one lock, so when `complete` is set, `ready`
                    // covers all the pieces. The hashing happens after the lock is released and
                    // does not hold up the encoding threads.
                    ready = published[c];
                    complete = whole[c] != 0;
                }
                for (; taken < ready; ++taken) {
                    if (taken == 0) {
                        addText(digest, chapter.head);
                        if (chapter.listed) {
                            digest.addData(QByteArrayView("["));
                        }
                    } else {
                        if (taken > 1) {
                            // Section 0 is piece 1 and follows the bracket directly; a comma comes
                            // from piece 2 on.
                            digest.addData(QByteArrayView(","));
                        }
                        addText(digest, chapter.sections[taken - 1]);
                    }
                }
            }
            if (chapter.listed) {
                digest.addData(QByteArrayView("]"));
                addText(digest, chapter.tail);
            }
        }
        digest.addData(QByteArrayView("]"));
        return digest.result();
    }

    // Each encoding thread fills its own element. The vector gets its full size in the constructor
    // and is not resized, so references into it hold across threads.
    std::vector<EncodedChapter> chapters;
    // While threads are running, this count, `whole` and `stopped` are accessed under `progress`.
    std::vector<std::size_t> published;
    std::vector<char> whole;
    bool stopped = false;
    std::mutex progress;
    std::condition_variable advanced;
};

// One round of chapters where the machine has the cores for it (a book's ten chapters on eight
// threads took two rounds), leaving a core to the UI thread and one to the digest.
std::size_t chapterThreads() {
    // The standard allows 0 here when the count is unknown. That case, like one or two cores,
    // falls to the lower bound; with 12 cores the value is 10 before the upper bound applies.
    const std::size_t cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 2 ? cores - 2 : 0, kEncodingThreads,
                                   kMaxEncodingThreads);
}

// Encodes the chapters side by side, each one `chapterAt(c)` gives on an encoding thread: a
// book save waits for this before it can write. The digest is sequential over the book's text
// and takes longer than any chapter, so it runs on the thread pool beside them, taking each
// chapter's text piece by piece as it is encoded, in order, and ends soon after the last one
// instead of starting then. Nothing when a chapter's sections cannot be joined.
template <typename ChapterAt>
std::optional<EncodedBook> encodeJoinedChapters(std::size_t count, const ChapterAt& chapterAt,
                                                const EncodedChapterShards& encodedChapter = {},
                                                const ChapterFingerprinting& fingerprinting = {}) {
    EncodedBook encoded;
    encoded.joined = true;
    // Shared with the digest, which may outlive this call.
    const auto state = std::make_shared<JoinedEncoding>(count);
    std::vector<QByteArray> fingerprints(fingerprinting.wanted ? count : 0);
    // Started before the chapters so it can hash along with them. The lambda holds its own share
    // of the state, which keeps the texts alive for as long as the digest runs.
    QFuture<QByteArray> digest = QtConcurrent::run([state] { return state->digestInOrder(); });
    // A chapter that throws stops the digest, which then ends on its own.
    forEachInParallel(count, chapterThreads(), [&](std::size_t c) {
        try {
            const Json& chapter = chapterAt(c);
            if (!chapterHasJoinableSections(chapter)) {
                // One such chapter rules out the joined form for the whole book; the caller then
                // gets nothing and encodes the pieces apart.
                state->stop();
                return;
            }
            EncodedChapter& own = state->chapters[c];
            encodeChapter(
                chapter, static_cast<int>(c), own,
                [&](std::size_t pieces, bool complete) { state->publish(c, pieces, complete); });
            if (fingerprinting.wanted) {
                fingerprints[c] = chapterFingerprint(own);
            }
            if (encodedChapter) {
                // Called on the encoding thread, so calls for different chapters can overlap and
                // come in any order. The shards are moved out only after the loop, so they are
                // complete here.
                encodedChapter(c, own.shards);
            }
        } catch (...) {
            state->stop();
            throw;
        }
    });
    if (state->stopped) {
        return std::nullopt;
    }
    // Only a book whose text differs from the stored one can skip waiting for its digest.
    if (fingerprinting.stored && *fingerprinting.stored != fingerprints) {
        // The digest may go on running after this function returns; the caller collects it from
        // the future.
        encoded.pendingDigest = digest;
    } else {
        // Waits until the digest is finished. This is also the path when no stored fingerprints
        // were given for comparison.
        encoded.digest = digest.result();
    }
    encoded.chapterFingerprints = std::move(fingerprints);
    std::size_t size = 2;
    for (const EncodedChapter& chapter : state->chapters) {
        size += chapterTextSize(chapter) + 1;
    }
    encoded.text.reserve(size);
    encoded.text += '[';
    for (std::size_t c = 0; c < count; ++c) {
        if (c > 0) {
            encoded.text += ',';
        }
        EncodedChapter& chapter = state->chapters[c];
        // The pieces are copied, not moved, since a pending digest may still be reading them. The
        // shard texts below can be moved because the digest does not touch them.
        forEachChapterPiece(chapter, [&](std::string_view piece) { encoded.text += piece; });
        // Appended in chapter order together with the texts, which keeps manifest entry i paired
        // with shard i across the whole book.
        encoded.sections.manifest += chapter.shards.manifest;
        for (std::string& shard : chapter.shards.texts) {
            encoded.sections.texts.push_back(std::move(shard));
        }
    }
    encoded.text += ']';
    return encoded;
}

// The old way, each file encoded apart.
EncodedBook encodeApart(const Json& book) {
    EncodedBook encoded;
    encoded.text = jsonDump(book);
    encoded.sections = encodeCorpusSectionShards(book);
    encoded.digest = contentDigest(encoded.text);
    return encoded;
}

}  // namespace

EncodedBook encodeBookWithSectionShards(const Json& book) {
    // A book held as something other than a list has no chapters to index, so it takes the
    // separate path, which can also decode the list from the value.
    if (!book.is_array()) {
        return encodeApart(book);
    }
    std::optional<EncodedBook> encoded =
        encodeJoinedChapters(book.size(), [&](std::size_t c) -> const Json& { return book[c]; });
    return encoded ? std::move(*encoded) : encodeApart(book);
}

EncodedBook encodeMadeBookWithSectionShards(std::size_t count,
                                            const std::function<Json(std::size_t)>& makeChapter,
                                            Json& book, const EncodedChapterShards& encodedChapter,
                                            const ChapterFingerprinting& fingerprinting) {
    // Given its full size first, so each thread fills its own slot and the reference handed to the
    // encoder stays valid.
    std::vector<Json> made(count);
    std::optional<EncodedBook> encoded = encodeJoinedChapters(
        count,
        [&](std::size_t c) -> const Json& {
            made[c] = makeChapter(c);
            return made[c];
        },
        encodedChapter, fingerprinting);
    // Whatever `book` held before is replaced. The chapters are moved in once the parallel part no
    // longer refers to them.
    book = Json::array();
    book.get_ref<Json::array_t&>().reserve(count);
    for (Json& chapter : made) {
        book.push_back(std::move(chapter));
    }
    // The separate path reads the assembled `book`, so it has to come after the loop above. By
    // then `encodedChapter` may already have been called for some of the chapters.
    return encoded ? std::move(*encoded) : encodeApart(book);
}

// Lists the entries without encoding any text. It has to skip and count chapters exactly as
// `encodeCorpusSectionShards` does, or a stored manifest would not match the one computed here.
QStringList sectionManifestEntriesOf(const Json& book) {
    QStringList entries;
    const std::optional<Json> chapters = jsonListIfAny(book);
    if (!chapters) {
        return entries;
    }
    for (std::size_t c = 0; c < chapters->size(); ++c) {
        const Json* entry = chapterSectionsEntry((*chapters)[c]);
        const std::optional<Json> sections = entry ? jsonListIfAny(*entry) : std::nullopt;
        for (std::size_t t = 0; sections && t < sections->size(); ++t) {
            entries.append(sectionManifestEntry(static_cast<int>(c), static_cast<int>(t)));
        }
    }
    return entries;
}

namespace {

// Null reads as absent everywhere.
bool isAbsentOr(const Json& object, const char* key, bool (Json::*is)() const noexcept) {
    // `is` is a pointer to one of Json's own type tests, called on the value that was found.
    const auto found = object.find(key);
    return found == object.end() || found->is_null() || ((*found).*is)();
}

// The containers only: the counts and lists inside a day are read tolerantly (text for a number,
// one text for a list).
bool hasStatisticsShape(const Json& statistics) {
    if (!statistics.is_object() || !isAbsentOr(statistics, "corpora", &Json::is_object)) {
        return false;
    }
    const auto corpora = statistics.find("corpora");
    if (corpora == statistics.end() || corpora->is_null()) {
        return true;
    }
    // Null is not read as absent at these two levels: a corpus or a day that is null fails the
    // test.
    for (const Json& corpus : *corpora) {
        if (!corpus.is_object()) {
            return false;
        }
        for (const Json& day : corpus) {
            if (!day.is_object()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Only three fields have a required shape; any other key passes with whatever value it holds. Null
// passes for each key.
bool hasStoredFieldShape(const std::string& key, const Json& value) {
    if (value.is_null()) {
        return true;  // read as absent
    }
    if (key == "review_data") {
        return value.is_object() && isAbsentOr(value, "practiced_test", &Json::is_array);
    }
    if (key == "review_corpus") {
        return value.is_array();
    }
    if (key == "learning_statistics") {
        return hasStatisticsShape(value);
    }
    return true;
}

Json assembleShardedCorpus(const std::vector<std::pair<std::string, QString>>& raw,
                           std::vector<std::string>* undecodable) {
    // Metadata goes in first, so a field stored under its own key overwrites a metadata entry of
    // the same name, whatever the order of `raw`.
    Json map = Json::object();
    for (const auto& [key, text] : raw) {
        if (key != "metadata") {
            continue;
        }
        Json metadata = parseJsonText(text);
        if (metadata.is_object()) {
            for (auto& [name, value] : metadata.items()) {
                map[name] = std::move(value);
            }
        }
        break;
    }
    bool metadataSeen = false;
    for (const auto& [key, text] : raw) {
        // Skips just the first "metadata" entry, the one unpacked above; a further one is handled
        // as an ordinary field.
        if (key == "metadata" && !metadataSeen) {
            metadataSeen = true;
            continue;
        }
        Json value = parseJsonText(text);
        // Malformed text and a wrong shape are treated alike: the field is left out of the map and
        // its key reported if the caller asked for that. The other fields are still read.
        if (!value.is_discarded() && hasStoredFieldShape(key, value)) {
            map[key] = std::move(value);
        } else if (undecodable != nullptr) {
            undecodable->push_back(key);
        }
    }
    return map;
}

// Shards may come in any order, and unusable ones are passed over. From 0:1 and 2:0 comes a book
// of three chapters, with null in the middle and the words present in just those two sections.
std::optional<Json> rebuildBookFromSectionShards(const std::vector<StoredSectionShard>& shards) {
    Json book = Json::array();
    bool any = false;
    for (const StoredSectionShard& shard : shards) {
        if (shard.chapterIndex < 0 || shard.testIndex < 0) {
            continue;
        }
        const Json stored = parseJsonText(shard.text);
        const Json* sections = chapterSectionsEntry(stored);
        const auto t = static_cast<std::size_t>(shard.testIndex);
        // Text that does not parse also ends here, since it is no object and so yields no
        // sections.
        if (sections == nullptr || !sections->is_array() || t >= sections->size()) {
            continue;
        }
        const auto c = static_cast<std::size_t>(shard.chapterIndex);
        // Chapters are placed by index, so gaps are filled with null to keep later chapters at
        // their own positions.
        while (book.size() <= c) {
            book.push_back(nullptr);
        }
        Json& chapter = book[c];
        if (!chapter.is_object()) {
            // Every shard of a chapter holds the whole chapter; only its own section has words.
            chapter = stored;
            // Puts the list under "chapter_data" even if the shard had it under another key, as
            // the lines below rely on that one. `sections` points into `stored`, so changing
            // `chapter` does not disturb it.
            chapter["chapter_data"] = *sections;
        }
        Json& kept = chapter["chapter_data"];
        // Shards of one chapter can hold lists of different lengths; the list is extended when
        // this shard's section lies beyond its end.
        while (kept.size() <= t) {
            kept.push_back(nullptr);
        }
        kept[t] = (*sections)[t];
        any = true;
    }
    // Nothing usable is told apart from an empty book, so the caller does not take failed shards
    // for real content.
    if (!any) {
        return std::nullopt;
    }
    return book;
}

Json extractMetadata(const Json& map) {
    Json metadata = Json::object();
    if (!map.is_object()) {
        return metadata;
    }
    for (const std::string& key : metadataKeys()) {
        const auto it = map.find(key);
        // Keys missing from the map are left out rather than added as null, while a stored null is
        // copied.
        if (it != map.end()) {
            metadata[key] = *it;
        }
    }
    return metadata;
}

Json withoutSyncMetadata(const Json& map) {
    Json copy = map;
    if (copy.is_object()) {
        copy.erase("timestamp");
        copy.erase("cloud_file_name");
    }
    return copy;
}

// Takes both forms, a map wrapped under "corpus_data" and the bare map. The result refers into the
// argument, so it must not be given a temporary that ends before the result is used.
const Json& extractBaselineCorpus(const Json& baseline) {
    if (baseline.is_object()) {
        const auto it = baseline.find("corpus_data");
        if (it != baseline.end() && it->is_object()) {
            return *it;
        }
    }
    return baseline;
}

// Zero stands for null, unreadable text and anything not above zero: 12 gives 12, and -3 gives 0.
qint64 positiveInt(const Json& value) {
    if (value.is_null()) {
        return 0;
    }
    const std::optional<qint64> parsed = parseIntegerText(jsonTextForm(value));
    return parsed && *parsed > 0 ? *parsed : 0;
}

// -1 stands for a missing or unreadable value, so a stored -1 looks the same. Fractions are
// rounded with halves away from zero, 2.5 to 3; infinity and NaN are sorted out first because they
// have no integer form.
qint64 jsonIntValue(const Json& value) {
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? static_cast<qint64>(std::llround(number)) : -1;
    }
    if (value.is_null()) {
        return -1;
    }
    return parseIntegerText(jsonTextForm(value)).value_or(-1);
}

QByteArray contentDigest(const std::string& text) {
    return QCryptographicHash::hash(
        QByteArrayView(text.data(), static_cast<qsizetype>(text.size())),
        QCryptographicHash::Sha256);
}

// Hashes the UTF-8 form, so the result matches the overload above for the same text held as a
// UTF-8 `std::string`.
QByteArray contentDigest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace corvanta::practice_layout
