#pragma once

#include <QString>

#include <optional>

#include "services/utils/json.h"

namespace corvanta {

class DictationState;

// The live chapter merged into the stored practice data on a full-snapshot flush. Pure
// functions over JSON; the persistence runs them inside the store's queued field updates.
namespace chapter_snapshot {

// The current chapter with the live figures of the open section; none without a chapter.
std::optional<Json> chapterSnapshotForPersistence(const DictationState& state);
// A list copied, a non-blank text decoded to a list, anything else empty.
Json listValue(const Json& value);
Json sanitizeChapterJson(const Json& json, const QString& corpusName);
// The stored chapter keeps its other keys and the other sections their stored words. With the
// `baseline` (the snapshot as the session took the chapter from storage), a value or word the
// session left as it was keeps what is stored: another session may have written it since.
Json mergeUpdatedChapterJson(const Json& stored, const Json& snapshot, int sectionIndex,
                             const QString& corpusName, const Json* baseline = nullptr);
// The corpus value with the chapter at chapterIndex merged in, as a list.
Json mergeIntoCorpus(const std::optional<Json>& storedCorpus, const Json& snapshot,
                     int chapterIndex, int sectionIndex, const QString& corpusName,
                     const Json* baseline = nullptr);
qint64 countReviewWords(const Json& chapters);

}  // namespace chapter_snapshot

}  // namespace corvanta
