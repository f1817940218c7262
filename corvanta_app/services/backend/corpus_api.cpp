#include "services/backend/corpus_api.h"

#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/backend/backend_call.h"
#include "services/backend/corpus_reply_normalizer.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

void putLanguages(Json& fields, const Json& transLanguages) {
    const QStringList languages = canonicalTranslationLanguages(transLanguages);
    fields["trans_language"] = languages.first().toStdString();
    fields["trans_languages"] = jsonStringList(languages);
}

BackendCall bookCall(const char* path, const QString& language, const QString& type) {
    BackendCall call;
    call.path = QString::fromLatin1(path);
    call.fields["type"] = type.toStdString();
    if (!language.isEmpty()) {
        call.fields["language"] = language.toStdString();
    }
    return call;
}

}  // namespace

QCoro::Task<QHash<QString, QStringList>> CorpusApi::splitCjkWords(const QStringList& words) {
    const QStringList kept = CorpusReplyNormalizer::wordsToSplit(words);
    if (kept.isEmpty()) {
        co_return {};
    }
    BackendCall call;
    call.path = QStringLiteral("/corpus/v2/word-split");
    call.fields["words"] = jsonStringList(kept);
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::wordSplits(jsonValueAt(reply, "data"));
}

QCoro::Task<Json> CorpusApi::getCorpusSectionById(const QString& corpusId,
                                                  const std::optional<Json>& oldCloudTime,
                                                  const Json& transLanguages) {
    const QString id = jsTrim(corpusId);
    if (id.isEmpty()) {
        co_return Json::object();
    }
    BackendCall call;
    call.path = QStringLiteral("/corpus/get-corpus-by-id");
    call.fields["corpus_id"] = id.toStdString();
    call.fields["old_cloud_time"] =
        oldCloudTime && !oldCloudTime->is_null() ? *oldCloudTime : Json(0);
    putLanguages(call.fields, transLanguages);
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::section(jsonValueAt(reply, "data"),
                                             CorpusReplyNormalizer::SectionSource::ById);
}

QCoro::Task<Json> CorpusApi::getCorpusWordsById(const QString& corpusId,
                                                const Json& transLanguages) {
    const Json section = co_await getCorpusSectionById(corpusId, std::nullopt, transLanguages);
    co_return CorpusReplyNormalizer::sectionWords(section);
}

QCoro::Task<Json> CorpusApi::getOnlineCorpusSection(const QString& corpusId,
                                                    const std::optional<Json>& transLanguages) {
    const QString id = jsTrim(corpusId);
    if (id.isEmpty()) {
        co_return Json::object();
    }
    BackendCall call;
    call.path = QStringLiteral("/corpus/v2/section");
    call.fields["corpus_id"] = id.toStdString();
    putLanguages(call.fields, transLanguages ? *transLanguages : Json(kDefaultTranslationLanguage));
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::section(jsonValueAt(reply, "data"),
                                             CorpusReplyNormalizer::SectionSource::Online);
}

QCoro::Task<Json> CorpusApi::getOnlineCorpusBookIndex(const QString& corpusName,
                                                      const QString& language,
                                                      const QString& type) {
    const QString name = jsTrim(corpusName);
    if (name.isEmpty()) {
        co_return Json::array();
    }
    BackendCall call = bookCall("/corpus/v2/book-index", language, type);
    Json fields = Json::object();
    fields["corpus_name"] = name.toStdString();
    fields.update(call.fields);
    call.fields = std::move(fields);
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::flattenBooks(jsonValueAt(reply, "data"));
}

QCoro::Task<Json> CorpusApi::getOnlineCorpusBooks(const QString& language, const QString& type) {
    BackendCall call = bookCall("/corpus/v2/online-books", language, type);
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::flattenBooks(jsonValueAt(reply, "data"));
}

QCoro::Task<Json> CorpusApi::updateWordAudioSources(const Json& updates) {
    if (!updates.is_array() || updates.empty()) {
        co_return Json::object();
    }
    BackendCall call;
    call.path = QStringLiteral("/corpus/v2/update-word-audio");
    call.fields["updates"] = updates;
    const Json reply = co_await backendPost(m_client, std::move(call));
    co_return CorpusReplyNormalizer::dataMapOrEmpty(jsonValueAt(reply, "data"));
}

}  // namespace corvanta
