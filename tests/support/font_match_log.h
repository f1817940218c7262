#pragma once

#include <QString>

#include <vector>

namespace corvanta::testing {

// The font requests the font database reports while it matches, for as long as the log lives:
// one per font that the calling thread's font cache does not hold yet. One log at a time.
class FontMatchLog {
public:
    struct Request {
        QString family;
        int weight = 0;
        int pixelSize = 0;
    };

    FontMatchLog();
    ~FontMatchLog();
    FontMatchLog(const FontMatchLog&) = delete;
    FontMatchLog& operator=(const FontMatchLog&) = delete;

    const std::vector<Request>& requests() const { return m_requests; }
    // "family weight/size" per request, for failure messages.
    QString describe() const;

private:
    std::vector<Request> m_requests;
};

}  // namespace corvanta::testing
