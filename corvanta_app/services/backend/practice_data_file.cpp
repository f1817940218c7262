/*
 * Converts a history file entry between JSON and fields, and derives its time and origin from the
 * name and source.
 */
#include "services/backend/practice_data_file.h"

#include "models/json_value_utils.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

PracticeDataFile PracticeDataFile::fromJson(const Json& object) {
    PracticeDataFile file;
    file.name = backend_reply::textAt(object, "name");
    file.source = backend_reply::textAt(object, "source");
    file.url = backend_reply::textAt(object, "url");
    // A missing or unreadable size becomes 0, which PracticeDataReply::downloadTotal treats as
    // unknown.
    file.size = backend_reply::tolerantInt(jsonValueAt(object, "size"), 0);
    return file;
}

Json PracticeDataFile::toJson() const {
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["source"] = source.toStdString();
    json["url"] = url.toStdString();
    json["size"] = size;
    return json;
}

qint64 PracticeDataFile::timestamp() const {
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "1700000000.json" gives 1700000000, and a name without a dot is parsed whole; "backup.json"
    // gives 0.
    return parseIntegerText(dot < 0 ? name : name.left(dot)).value_or(0);
}

bool PracticeDataFile::isBrimwellData() const {
    return jsTrim(source).toUpper() == QLatin1String("BRIMWELL");
}

}  // namespace corvanta
