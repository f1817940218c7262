/*
 * Stands in for the update service with answers a test sets through public fields, so update
 * checks run without a network. Setting `fail` makes checks and release loads throw, `hold` parks
 * a check at the gate, and counters and `launches` record what was called. newerRelease() builds a
 * ready answer to assign to `result`.
 */
#pragma once

#include "app_update_service.h"
#include "coroutine_gate.h"

namespace corvanta::testing {

// An update service whose checks answer `result` (or fail, or wait at `gate`), whose release
// list answers `releases`, and which records every launch and answers `launchOutcome`.
class FakeAppUpdateService : public AppUpdateService {
public:
    // The base class needs its options before any member here exists, which is why optionsFor() is
    // static.
    explicit FakeAppUpdateService(QString platform = QStringLiteral("linux"))
        : AppUpdateService(optionsFor(std::move(platform))) {}

    AppVersion loadCurrentVersion() override { return current; }
    QCoro::Task<AppUpdateCheckResult> checkForUpdates(std::optional<AppVersion> running) override {
        // Counted before the gate, so a test can see that a check has begun while it is held.
        ++checks;
        if (hold) {
            auto wait = gate.wait();
            co_await wait;
        }
        // `fail` and `result` are read after the gate, so a test can still change the outcome of a
        // waiting check.
        if (fail) {
            throw AppUpdateException(QStringLiteral("offline"));
        }
        AppUpdateCheckResult answer = result;
        // Overrides the version stored in `result`: a caller passing 1.3.0 gets 1.3.0 back, and
        // one passing nothing gets `current`.
        answer.currentVersion = running.value_or(current);
        co_return answer;
    }
    // Obeys `fail` but not `hold`, so it never waits at the gate.
    QCoro::Task<QList<AppDownloadRelease>> loadDownloadReleases() override {
        ++releaseLoads;
        if (fail) {
            throw AppUpdateException(QStringLiteral("offline"));
        }
        co_return releases;
    }
    // Opens nothing and ignores `fail`; a failed launch is simulated through `launchOutcome`.
    UpdateLaunchResult launchUpdate(const AppUpdateCheckResult& launched) override {
        launches.append(launched);
        return launchOutcome;
    }

    AppVersion current{QStringLiteral("1.4.0"), {}};
    AppUpdateCheckResult result;
    QList<AppDownloadRelease> releases;
    UpdateLaunchResult launchOutcome = UpdateLaunchResult::openedDownload;
    QList<AppUpdateCheckResult> launches;
    bool fail = false;
    bool hold = false;
    int checks = 0;
    int releaseLoads = 0;
    CoroutineGate gate;

private:
    static AppUpdateServiceOptions optionsFor(QString platform) {
        AppUpdateServiceOptions options;
        options.platform = std::move(platform);
        return options;
    }
};

// A newer (or, with `force`, mandatory) release for the platform of `current` 1.4.0.
inline AppUpdateCheckResult newerRelease(const char* version = "1.5.0", const char* build = "",
                                         bool force = false) {
    AppUpdateCheckResult result;
    result.platform = QStringLiteral("linux");
    result.currentVersion = AppVersion(QStringLiteral("1.4.0"), {});
    result.latestVersion = AppVersion(QString::fromUtf8(version), QString::fromUtf8(build));
    result.forceUpdate = force;
    result.downloadUrls = {QUrl(QStringLiteral("https://cdn.test/corvanta.tar.gz"))};
    // The list must be filled first, since first() requires a non-empty list.
    result.downloadUrl = result.downloadUrls.first();
    return result;
}

}  // namespace corvanta::testing
