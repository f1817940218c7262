// The practice data's book shard and section shards as a start finds them on disk: "book shard
// \0c:t\nsection shard\0c:t\nsection shard…". The map assembles without throwing, names a shard
// it could not read and keeps its metadata key then; a book rebuilt from its section shards
// shards into the same book.

#include "fuzz_input.h"
#include "services/practice_data/practice_data_layout.h"

#include <vector>

using namespace corvanta;
using namespace corvanta::practice_layout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::inputBytes(data, size).split('\0');
    const QString bookText = QString::fromUtf8(parts.front());

    std::vector<std::string> undecodable;
    const Json map = assembleShardedCorpus(
        {{"metadata", QStringLiteral("{\"b\":1}")}, {"b", bookText}}, &undecodable);
    const Json shard = parseJsonText(bookText);
    if (shard.is_discarded() != (undecodable == std::vector<std::string>{"b"})) {
        fuzz::fail("an unreadable shard was not named, or a readable one was");
    }
    if (!shard.is_discarded() && jsonDump(map["b"]) != jsonDump(shard)) {
        fuzz::fail("a readable shard did not replace the metadata key of its name");
    }

    std::vector<StoredSectionShard> sections;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype line = parts[i].indexOf('\n');
        const std::optional<std::pair<int, int>> position =
            parseSectionManifestEntry(QString::fromUtf8(parts[i].left(line)));
        if (line >= 0 && position && position->first < 64 && position->second < 64) {
            sections.push_back(StoredSectionShard{position->first, position->second,
                                                  QString::fromUtf8(parts[i].mid(line + 1))});
        }
    }
    const std::optional<Json> book = rebuildBookFromSectionShards(sections);
    if (!book) {
        return 0;
    }
    const SectionShards shards = encodeCorpusSectionShards(*book);
    std::vector<StoredSectionShard> again;
    for (qsizetype i = 0; i < shards.manifest.size(); ++i) {
        const auto position = parseSectionManifestEntry(shards.manifest[i]);
        again.push_back(StoredSectionShard{position->first, position->second,
                                           QString::fromStdString(shards.texts[i])});
    }
    const std::optional<Json> rebuilt = rebuildBookFromSectionShards(again);
    if (!rebuilt || jsonDump(*rebuilt) != jsonDump(*book)) {
        fuzz::fail("a rebuilt book did not shard into the same book");
    }
    return 0;
}
