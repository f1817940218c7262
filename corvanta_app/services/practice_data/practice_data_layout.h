#pragma once

#include "models/json_value_utils.h"
#include "services/utils/json.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvanta::practice_layout {

// How one account's practice-data map lies in storage: the metadata keys in one file, every
// other top-level key in a shard of its own listed by a manifest, and per-book section shards
// with their section manifests. Pure functions; the storage keys here are unscoped bases.

inline const QString kDataKey = QStringLiteral("corvanta_practice_corpus_data");
inline const QString kMetadataKey = QStringLiteral("corvanta_corpus_metadata");
inline const QString kManifestKey = QStringLiteral("corvanta_corpus_manifest");
inline const QString kLegacyMetadataKey = QStringLiteral("corvanta_practice_corpus_metadata");
inline const QString kLegacyFallbackKey =
    QStringLiteral("corvanta_practice_browser_corpus_fallback");
inline const QString kCloudDataKey = QStringLiteral("cloud_data");
inline const QString kLegacyCloudBaselineKey =
    QStringLiteral("corvanta_cloud_practice_baseline_data");
inline const QString kLatestCloudFileKey = QStringLiteral("corvanta_latest_cloud_file");

// The 13 metadata keys in their fixed order.
const std::vector<std::string>& metadataKeys();
bool isMetadataKey(const std::string& key);

// base64url of the trimmed book key's UTF-8, without "=".
QString bookStorageId(const QString& book);
QString shardBase(const QString& key);
QString sectionShardBase(const QString& book, int chapterIndex, int testIndex);
QString sectionManifestBase(const QString& book);
QString sectionManifestEntry(int chapterIndex, int testIndex);
// "c:t" with exactly two integer parts.
std::optional<std::pair<int, int>> parseSectionManifestEntry(const QString& entry);
// Each element's text form; empty for a missing, blank, undecodable or non-array text.
QStringList decodeSectionManifest(const std::optional<QString>& text);

bool hasStoredText(const std::optional<QString>& text);
// Parses without throwing; a discarded value on bad text.
Json parseJsonText(const QString& text);
Json parseJsonText(const std::string& text);
// A string as itself, anything else as its JSON text.
QString jsonTextForm(const Json& value);

// The chapter's sections entry: chapter_data, else chapterData, else chapters (the first that
// is present and not null), or nullptr.
const Json* chapterSectionsEntry(const Json& chapter);
bool looksLikeCorpusBookValue(const Json& value);
// A copy of the chapter in which only section `testIndex` keeps its words; none when the chapter
// has no sections list or the index is outside it.
std::optional<Json> chapterWithSelectedTestOnly(const Json& chapter, int testIndex);

struct SectionShards {
    QStringList manifest;
    std::vector<std::string> texts;  // in manifest order
};
SectionShards encodeCorpusSectionShards(const Json& book);
// The book's own text (what jsonDump gives) with its section shards, for one save that writes
// both: each section is written to text once and its shards are joined from those texts.
struct EncodedBook {
    std::string text;
    SectionShards sections;
    QByteArray digest;  // contentDigest of `text`
    // The shards come from the chapters as encoded one by one (not from the book encoded apart).
    bool joined = false;
    // When asked for, each chapter's text's fingerprint, in order: books whose chapters'
    // fingerprints all match have the same text; one that differs in any has another.
    std::vector<QByteArray> chapterFingerprints;
    // `digest` still being made, when the chapters' fingerprints showed the book changed: the
    // save need not wait for it before writing. `digest` is empty then.
    std::optional<QFuture<QByteArray>> pendingDigest;
};
// Asks the encoding for the chapters' fingerprints; with `stored` (the stored book's), a book
// they show changed is handed over before its digest is done.
struct ChapterFingerprinting {
    bool wanted = false;
    std::optional<std::vector<QByteArray>> stored = std::nullopt;
};
// Given each chapter's section shards on its encoding thread as soon as they are encoded.
using EncodedChapterShards = std::function<void(std::size_t chapter, const SectionShards& shards)>;
// Chapters are encoded on up to this many threads at once, or more where the machine has the
// cores, up to the most.
inline constexpr std::size_t kEncodingThreads = 8;
inline constexpr std::size_t kMaxEncodingThreads = 16;
EncodedBook encodeBookWithSectionShards(const Json& book);
// The same for a book whose chapters are made on the encoding threads, each just before it is
// encoded, so that making one overlaps encoding the others: `makeChapter(c)` gives chapter c
// of `count`, and the list of them is put in `book`. `encodedChapter`, when set, sees each
// chapter's shards as they are done; they are the book's own only if the result is `joined`.
EncodedBook encodeMadeBookWithSectionShards(std::size_t count,
                                            const std::function<Json(std::size_t)>& makeChapter,
                                            Json& book,
                                            const EncodedChapterShards& encodedChapter = {},
                                            const ChapterFingerprinting& fingerprinting = {});
// Section positions of a book value, maps or not, without building shards.
QStringList sectionManifestEntriesOf(const Json& book);

// Whether a stored field holds what its readers take: the review plan's "review_data" (an object,
// its "practiced_test" a list) and "review_corpus" (a list), and the learning statistics (an
// object of corpora, each an object of days, each an object). A field of another shape is
// damage: its readers would see nothing and the next save would replace it.
bool hasStoredFieldShape(const std::string& key, const Json& value);

// Assembles the map from the raw sharded form: the metadata object's entries first, then every
// other entry decoded; undecodable entries and fields of the wrong shape are left out, a shard
// replaces a metadata key. Their names go to `undecodable` when given.
Json assembleShardedCorpus(const std::vector<std::pair<std::string, QString>>& raw,
                           std::vector<std::string>* undecodable = nullptr);

// One stored section shard: its chapter and section positions and its text.
struct StoredSectionShard {
    int chapterIndex = 0;
    int testIndex = 0;
    QString text;
};
// The book as its section shards hold it, for a book shard that was lost: each chapter as its
// shards keep it, each section with the words of its own shard. Chapters no shard names stay
// null to keep the positions. None when no shard decodes.
std::optional<Json> rebuildBookFromSectionShards(const std::vector<StoredSectionShard>& shards);

Json extractMetadata(const Json& map);
Json withoutSyncMetadata(const Json& map);
// The baseline's corpus_data map when it has one, else the baseline.
const Json& extractBaselineCorpus(const Json& baseline);

// The integer of the value's trimmed text form when above 0, else 0.
qint64 positiveInt(const Json& value);
// A number rounded, other values parsed from their trimmed text form, else -1.
qint64 jsonIntValue(const Json& value);

// Unchanged-content detection compares these digests (SHA-256 of the UTF-8 text).
QByteArray contentDigest(const std::string& text);
QByteArray contentDigest(const QString& text);

}  // namespace corvanta::practice_layout
