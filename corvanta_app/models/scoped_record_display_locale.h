#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// While one lives, recordDisplayLocale() on its thread answers `locale`: a worker reading
// records is handed the locale the UI thread saw, as the provider reads the UI's own state.
class ScopedRecordDisplayLocale {
public:
    explicit ScopedRecordDisplayLocale(QString locale);
    ~ScopedRecordDisplayLocale();
    ScopedRecordDisplayLocale(const ScopedRecordDisplayLocale&) = delete;
    ScopedRecordDisplayLocale& operator=(const ScopedRecordDisplayLocale&) = delete;

private:
    std::optional<QString> m_previous;
};

}  // namespace corvanta
