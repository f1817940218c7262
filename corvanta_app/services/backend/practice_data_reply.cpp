/*
 * Turns the replies of the practice-data calls into file lists, payload text, download maps and
 * messages. The functions keep no state and fall back to defaults where a reply lacks a value. For
 * one download, downloadTotal serves the progress reports, corpusDataText picks the text to
 * decode, and downloadedMap finishes the decoded value.
 */
#include "services/backend/practice_data_reply.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_interface_text.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

std::vector<PracticeDataFile> PracticeDataReply::historyFiles(const Json& data) {
    Json entries = Json::array();
    const Json& list = jsonValueAt(data, "files_list");
    const Json& latest = jsonValueAt(data, "latest_file");
    if (list.is_array()) {
        entries = list;
    } else if (latest.is_object()) {
        entries.push_back(latest);
    }
    std::vector<PracticeDataFile> files;
    for (const Json& entry : entries) {
        if (!entry.is_object()) {
            continue;
        }
        PracticeDataFile file = PracticeDataFile::fromJson(entry);
        if (!file.name.isEmpty()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

QString PracticeDataReply::corpusDataText(const Json& data) {
    return backend_reply::textAt(data, "corpus_data");
}

Json PracticeDataReply::downloadedMap(const Json& decoded, const Json& data,
                                      const PracticeDataFile& requested) {
    if (!decoded.is_object()) {
        return Json::object();
    }
    Json map = decoded;
    const QString fileName = jsTrim(backend_reply::textAt(data, "file_name"));
    if (fileName.isEmpty()) {
        return map;
    }
    // Only an absent or null key falls back to the requested file. A present but empty text is
    // kept, so a reply with an empty source gives a marker with an empty source.
    const auto textOr = [&data](const char* key, const QString& fallback) {
        const Json* value = jsonFind(data, key);
        return value != nullptr && !value->is_null() ? backend_reply::text(*value) : fallback;
    };
    Json marker = Json::object();
    marker["name"] = fileName.toStdString();
    marker["source"] = textOr("source", requested.source).toStdString();
    marker["url"] = textOr("file_url", requested.url).toStdString();
    const Json* size = jsonFind(data, "size");
    // The server's size goes in as received, whatever its JSON type. The marker has the same four
    // keys that PracticeDataFile::fromJson reads, and that reader tolerates an unreadable size.
    marker["size"] = size != nullptr && !size->is_null() ? *size : Json(requested.size);
    map[kDownloadedFileKey] = std::move(marker);
    return map;
}

std::optional<qint64> PracticeDataReply::downloadTotal(std::optional<qint64> reported,
                                                       const PracticeDataFile& requested) {
    // With a listed size of 2048, a reported 0, -1 or nothing becomes 2048, while a reported 500
    // stays. With a listed size of 0 the report passes through unchanged, so the total may remain
    // unset.
    if ((!reported || *reported < 1) && requested.size > 0) {
        return requested.size;
    }
    return reported;
}

QString PracticeDataReply::uploadMessage(const Json& reply) {
    const Json* message = jsonFind(reply, "msg");
    if (message == nullptr || message->is_null()) {
        return BackendInterfaceText::tr(QStringLiteral("common.upload.successful"));
    }
    return backend_reply::text(*message);
}

}  // namespace corvanta
