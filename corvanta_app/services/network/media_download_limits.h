#pragma once

#include <QtGlobal>

#include <chrono>

namespace corvanta {

// The bounds of one media download from a host the data names (word audio, word pictures):
// the whole transfer within the time, the body within the bytes, whatever the server
// announces.
struct MediaDownloadLimits {
    std::chrono::milliseconds timeout{10000};
    qint64 maxBytes = 64LL * 1024 * 1024;
};

inline constexpr MediaDownloadLimits kMediaDownloadLimits{};

}  // namespace corvanta
