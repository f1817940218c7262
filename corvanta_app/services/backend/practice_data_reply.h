#pragma once

#include "services/backend/practice_data_file.h"
#include "services/utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvanta {

// The reading rules of the practice-data replies, apart from the exchanges themselves.
class PracticeDataReply {
public:
    static constexpr const char* kDownloadedFileKey = "__corvanta_downloaded_file";

    // `files_list` when it is a list (even empty), else `latest_file` alone; unnamed files
    // dropped, reply order kept.
    static std::vector<PracticeDataFile> historyFiles(const Json& data);

    // The payload text to decode; empty means there is nothing to return.
    static QString corpusDataText(const Json& data);

    // The downloaded map with the marker entry added when the reply names its file; an empty
    // map when the decoded value is no map.
    static Json downloadedMap(const Json& decoded, const Json& data,
                              const PracticeDataFile& requested);

    // A download total the server did not send is taken from the listed file size.
    static std::optional<qint64> downloadTotal(std::optional<qint64> reported,
                                               const PracticeDataFile& requested);

    // `msg` as text, even when empty; only an absent one gives the success text.
    static QString uploadMessage(const Json& reply);
};

}  // namespace corvanta
