/*
 * Keeps one reporter per process, created on the first instance() call; its coroutines finish
 * without suspending, and errors, phases, uploaders and breadcrumbs passed in are dropped.
 */
#include "services/diagnostics/crash_reporter.h"

namespace corvanta {

CrashReporter& CrashReporter::instance() {
    static CrashReporter reporter;
    return reporter;
}

QCoro::Task<> CrashReporter::initialize() {
    co_return;
}

void CrashReporter::recordError(const std::exception_ptr&, const QString&, const QString&) {}

void CrashReporter::setPhase(const QString&) {}

QCoro::Task<> CrashReporter::configureUpload(Uploader, const std::optional<QString>&) {
    co_return;
}

void CrashReporter::breadcrumb(const QString&, const Json&) {}

}  // namespace corvanta
