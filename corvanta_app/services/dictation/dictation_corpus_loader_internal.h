#pragma once

#include <QPointer>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

#include "models/corpus_localized_metadata.h"
#include "models/dictation_selection.h"
#include "services/dictation/dictation_corpus_backend.h"
#include "services/utils/json.h"

namespace corvanta {

class DictationCorpusLoader;

namespace corpus_loader {

inline constexpr const char* kPersonalCorpus = "personal_corpus";
inline constexpr const char* kReviewCorpus = "review_corpus";

bool isReservedKey(const std::string& key);
QString stringValue(const Json& value, const QString& fallback = QString());
qint64 intValue(const Json& value, qint64 fallback = 0);
// A chapter list, or a non-blank text of one.
std::optional<Json> listFromLegacyJson(const Json& value);
// The first of `keys` that reads as a list.
std::optional<Json> firstList(const Json& object, std::initializer_list<std::string_view> keys);
// As firstList without copying: the list where it is, or decoded into `decoded`; null for none.
const Json* firstListRef(const Json& object, std::initializer_list<std::string_view> keys,
                         std::optional<Json>& decoded);
// Whether listFromLegacyJson gives a list, without copying one.
bool isLegacyList(const Json& value);
Json sectionList(const Json& chapter);
QString twoDecimals(double value);
QString locale();
QString tr(const char* key);

bool jsonEquivalent(const Json& a, const Json& b);
QString cloudTime(const Json& section);
// words_data, else original_words; a malformed text counts as none.
Json rawWords(const Json& section);
bool testLooksLikeArticle(const TestData& test);
QString localizedChapterName(const Json& map);
QString onlineSectionId(const Json& row);
// Whether an index answer names at least one section.
bool hasSectionId(const Json& rows);

QStringList corpusNamesFromInfo(const Json& info, const QString& type = QString());
QList<QPair<QString, QString>> labelsFromCorpusInfo(const Json& info);
QString labelFor(const QList<QPair<QString, QString>>& labels, const QString& name);
CorpusLocalizedMetadata corpusMetadataFromInfo(const QString& name,
                                               std::initializer_list<const Json*> lists);
QStringList articleNames(const Json& corpusInfo, const Json& articleInfo);
ChapterData normalizeChapter(const QString& corpusName, const ChapterData& chapter,
                             int chapterIndex);
ChapterData withBookMetadata(const ChapterData& chapter, const CorpusLocalizedMetadata& book);

// Empties the shared group load's future only; its key stays.
void dropSharedGroupFuture();

// The backend of one call sequence, registered with its loader so that dispose aborts it.
class ActiveBackend {
public:
    ActiveBackend(DictationCorpusLoader* loader, std::unique_ptr<DictationCorpusBackend> backend);
    ~ActiveBackend();
    DictationCorpusBackend* operator->() const { return m_backend.get(); }

private:
    QPointer<QObject> m_loader;
    std::unique_ptr<DictationCorpusBackend> m_backend;
};

}  // namespace corpus_loader
}  // namespace corvanta
