/*
 * Serves an update manifest read once from the demo folder and, with test hooks on, lets a test
 * reshape what the next request gets. The routes share one AppUpdateState, which holds the
 * untouched demo manifest beside a working copy. The configure hook edits the working copy and the
 * reply settings, the manifest route builds its body from them through bodyOf, and the counters
 * hook reports what the manifest route recorded.
 */
#include "dev_app_update.h"

#include "dev_util.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>
#include <QUrlQuery>

#include <memory>

namespace corvanta::devserver {

namespace {

using Status = QHttpServerResponse::StatusCode;

// Kept alive by the route lambdas that capture its shared pointer. After registration `demo` stays
// as read, while the configure hook changes `manifest`.
struct AppUpdateState {
    DevJson demo = DevJson::object();
    DevJson manifest = DevJson::object();
    // A value other than "data" or "latest" is served like "plain".
    QString envelope = QStringLiteral("plain");
    // Anything but 200 answers "{}" with that status, and then `badBody` and `envelope` play no
    // part.
    int status = 200;
    bool badBody = false;
    int requests = 0;
    int signedRequests = 0;
    int authorizedRequests = 0;
    // Still percent-encoded and without the leading "?".
    QString lastQuery;
};

// A file that can't be opened or doesn't hold a JSON object gives an empty object, so later code
// can look up keys without checking the type of the root.
DevJson readDemo(const QString& demoDir) {
    QFile file(QDir(demoDir).filePath(QStringLiteral("app_update/manifest.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return DevJson::object();
    }
    const QByteArray bytes = file.readAll();
    DevJson parsed = parseDevJson(bytes);
    return parsed.is_object() ? parsed : DevJson::object();
}

// Sets one field on every platform entry that has a version (windows and linux).
void setOnReleases(DevJson& manifest, const char* key, const DevJson& value) {
    // Checked before the lookup because operator[] on a mutable JSON object inserts a missing key,
    // which would add a null "platforms" to the manifest.
    if (!manifest.contains("platforms") || !manifest["platforms"].is_object()) {
        return;
    }
    for (auto& [name, entry] : manifest["platforms"].items()) {
        // An entry without a version stays as it is, so a hook can't make a release out of an
        // empty platform. On the others a missing `key` is added.
        if (entry.is_object() && entry.contains("version")) {
            entry[key] = value;
        }
    }
}

// The bad body wins over the envelope. It still goes out as application/json, since the caller
// sets the type, so a client meets the problem when it parses.
QByteArray bodyOf(const AppUpdateState& state) {
    if (state.badBody) {
        return QByteArrayLiteral("<html>not a manifest</html>");
    }
    // A copy, so wrapping it leaves the stored manifest plain for the next request.
    DevJson body = state.manifest;
    if (state.envelope == QLatin1String("data")) {
        body = DevJson{{"code", 200}, {"msg", "ok"}, {"data", state.manifest}};
    } else if (state.envelope == QLatin1String("latest")) {
        // The platform entries under "latest" beside a schema version, which keeps the root.
        DevJson latest = state.manifest.contains("platforms") ? state.manifest["platforms"]
                                                              : DevJson::object();
        body = DevJson{{"schema_version", 1}, {"latest", latest}};
    }
    return QByteArray::fromStdString(body.dump());
}

}  // namespace

// The demo file is read here and not again, so a change to it shows after the routes are
// registered anew.
void registerAppUpdateRoutes(QHttpServer& server, const QString& demoDir, bool testHooks) {
    auto state = std::make_shared<AppUpdateState>();
    state->demo = readDemo(demoDir);
    state->manifest = state->demo;

    server.route(QStringLiteral("/api/v1/app-versions/manifest"), QHttpServerRequest::Method::Get,
                 [state](const QHttpServerRequest& request) {
                     // Counted before the status is looked at, so requests answered with a hooked
                     // error count too.
                     ++state->requests;
                     state->lastQuery = request.url().query(QUrl::FullyEncoded);
                     if (!headerValue(request, "sign").isEmpty()) {
                         ++state->signedRequests;
                     }
                     if (!headerValue(request, "authorization").isEmpty()) {
                         ++state->authorizedRequests;
                     }
                     printLine(QStringLiteral("GET app-versions manifest ?%1").arg(state->lastQuery));
                     if (state->status != 200) {
                         return QHttpServerResponse(QByteArrayLiteral("application/json"),
                                                    QByteArrayLiteral("{}"),
                                                    static_cast<Status>(state->status));
                     }
                     return QHttpServerResponse(QByteArrayLiteral("application/json"),
                                                bodyOf(*state));
                 });
    // The demo's download links: a note, never a program.
    server.route(QStringLiteral("/downloads/<arg>"), QHttpServerRequest::Method::Get,
                 [](const QString& name) {
                     // "setup-1.2.exe" passes and gets the note, "a b.exe" gets 404. No file is
                     // looked up for either.
                     static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9._-]+$"));
                     if (!fileName.match(name).hasMatch()) {
                         return QHttpServerResponse(Status::NotFound);
                     }
                     return QHttpServerResponse(
                         QByteArrayLiteral("text/plain; charset=utf-8"),
                         QByteArrayLiteral("The stand-in backend serves no installer.\n"));
                 });

    if (!testHooks) {
        return;
    }
    // Settings add up over calls: a field that is left out, or that fails its type check below,
    // keeps what an earlier call set.
    routeTestHook(
        server, QStringLiteral("/__devserver/app-update/configure"), [state](const DevJson& input) {
            if (!input.is_object()) {
                return jsonResponse(DevJson{{"code", 400}}, Status::BadRequest);
            }
            // Handled first, so one call can reset and then set: {"reset": true, "version":
            // "9.0.0"} ends as the demo manifest with that version. The counters and the last
            // query are not reset.
            if (input.value("reset", false)) {
                state->manifest = state->demo;
                state->envelope = QStringLiteral("plain");
                state->status = 200;
                state->badBody = false;
            }
            if (input.contains("version") && input["version"].is_string()) {
                setOnReleases(state->manifest, "version", input["version"]);
            }
            if (input.contains("build_number") && input["build_number"].is_string()) {
                setOnReleases(state->manifest, "build_number", input["build_number"]);
            }
            if (input.contains("release_notes") && input["release_notes"].is_string()) {
                setOnReleases(state->manifest, "release_notes", input["release_notes"]);
            }
            // The hook's "mandatory" is written to the manifest as "force_update".
            if (input.contains("mandatory") && input["mandatory"].is_boolean()) {
                setOnReleases(state->manifest, "force_update", input["mandatory"]);
            }
            if (input.contains("min_supported_version") && input["min_supported_version"].is_string()) {
                setOnReleases(state->manifest, "min_supported_version", input["min_supported_version"]);
            }
            if (input.contains("envelope") && input["envelope"].is_string()) {
                state->envelope = text(input, "envelope");
            }
            if (input.contains("status") && input["status"].is_number_integer()) {
                state->status = input["status"].get<int>();
            }
            if (input.contains("bad_body") && input["bad_body"].is_boolean()) {
                state->badBody = input["bad_body"].get<bool>();
            }
            printLine(QStringLiteral("hook app-update configure"));
            return jsonResponse(DevJson{{"code", 200}});
        });
    server.route(QStringLiteral("/__devserver/app-update/counters"),
                 QHttpServerRequest::Method::Post, [state](const QHttpServerRequest& request) {
                     if (!request.remoteAddress().isLoopback()) {
                         return QHttpServerResponse(Status::Forbidden);
                     }
                     // Totals since registration, so a test that wants the requests of one step
                     // compares two readings.
                     return jsonResponse(DevJson{{"manifest_requests", state->requests},
                                                 {"last_query", utf8(state->lastQuery)},
                                                 {"signed_requests", state->signedRequests},
                                                 {"authorized_requests", state->authorizedRequests}});
                 });
}

}  // namespace corvanta::devserver
