#pragma once

#include "services/utils/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

class BackendHttpClient;

class CorpusApi {
public:
    explicit CorpusApi(BackendHttpClient& client) : m_client(client) {}

    QCoro::Task<QHash<QString, QStringList>> splitCjkWords(const QStringList& words);
    // `oldCloudTime` is the stamp of the copy the caller holds; none is sent as 0.
    QCoro::Task<Json> getCorpusSectionById(const QString& corpusId,
                                           const std::optional<Json>& oldCloudTime,
                                           const Json& transLanguages);
    QCoro::Task<Json> getCorpusWordsById(const QString& corpusId, const Json& transLanguages);
    // No languages count as "zh_cn".
    QCoro::Task<Json> getOnlineCorpusSection(const QString& corpusId,
                                             const std::optional<Json>& transLanguages = {});
    QCoro::Task<Json> getOnlineCorpusBookIndex(const QString& corpusName,
                                               const QString& language = {},
                                               const QString& type = {});
    QCoro::Task<Json> getOnlineCorpusBooks(const QString& language = {}, const QString& type = {});
    QCoro::Task<Json> updateWordAudioSources(const Json& updates);

private:
    BackendHttpClient& m_client;
};

}  // namespace corvanta
