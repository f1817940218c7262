/*
 * Acts as the cloud side of a sync, keeping JSON documents in a list that uploads extend and
 * downloads read. Each call is logged first, then may park at a gate, then may fail with a code
 * the test has set, and only then touches the files. Gates and failures are used up by the call
 * that meets them, so the following call runs normally. The test can seed files beforehand and
 * inspect both files and calls afterwards.
 */
#pragma once

#include "services/network/network_errors.h"

#include "coroutine_gate.h"
#include "services/backend/backend_api_exception.h"
#include "services/sync/practice_data_cloud.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace corvanta::testing {

// The sync's backend calls over files held in memory, named as the stand-in names them
// ("<timestamp>.json"). Records every call; a patch against an unknown file, or one that does
// not apply, answers code 1. A gate parks the next call of a kind until the test releases it.
class FakePracticeDataCloud final : public PracticeDataCloud {
public:
    struct Stored {
        PracticeDataFile file;
        Json content;
    };

    // Server order: newest first, as the history lists them.
    std::vector<Stored> files;
    // "history", "download <name>", "whole <ts>", "patch <target> <ts>".
    QStringList calls;
    // Set once the failure checks pass, even if the patch then turns out not to apply.
    Json lastPatch;
    Json lastWhole;
    // Taken by the next call of any kind that gets past its gate. If an upload code is set as
    // well, this one is thrown first and the other stays for a later upload.
    std::optional<int> failNextCode;
    // Only the next upload, whole or patch, fails with this code.
    std::optional<int> failNextUploadCode;
    // The next download's reply cannot be read: a FormatException with this text.
    std::optional<QString> unreadableNextDownload;
    // Borrowed pointers: the gate must live until the parked call has resumed.
    CoroutineGate* historyGate = nullptr;
    CoroutineGate* patchGate = nullptr;
    // Transfer events each upload reports, in order.
    std::vector<BackendTransferProgress> uploadEvents;

    // Adds at the front without looking for an equal name; store() is the one that replaces.
    void givenFile(const QString& name, const Json& content, const QString& source = "cloud") {
        files.insert(files.begin(),
                     Stored{PracticeDataFile{name, source, QString(), 100}, content});
    }
    // The pointer goes into the file list and is valid only until that list changes. Null when no
    // file has the name.
    const Stored* named(const QString& name) const {
        for (const Stored& stored : files) {
            if (stored.file.name == name) {
                return &stored;
            }
        }
        return nullptr;
    }
    int count(const QString& kind) const {
        int n = 0;
        for (const QString& call : calls) {
            // Compares the first word only, so "patch 1.json 2" counts as "patch". Refused calls
            // count too.
            n += call.section(QLatin1Char(' '), 0, 0) == kind ? 1 : 0;
        }
        return n;
    }

    QCoro::Task<std::vector<PracticeDataFile>> getPracticeDataHistoryFiles(QString) override {
        calls << QStringLiteral("history");
        if (historyGate) {
            // Clearing the pointer while taking it lets a second call pass while the first is
            // still parked.
            auto wait = std::exchange(historyGate, nullptr)->wait();
            co_await wait;
        }
        failIfAsked();
        // Built after the wait, so files added meanwhile are listed.
        std::vector<PracticeDataFile> list;
        for (const Stored& stored : files) {
            list.push_back(stored.file);
        }
        co_return list;
    }
    QCoro::Task<Json> downloadPracticeDataFile(QString, PracticeDataFile file,
                                               BackendProgressCallback onProgress) override {
        calls << QStringLiteral("download ") + file.name;
        failIfAsked();
        if (const std::optional<QString> text = std::exchange(unreadableNextDownload, std::nullopt)) {
            throw FormatException(*text);
        }
        if (onProgress) {
            onProgress({BackendTransferDirection::download, 100, 100});
        }
        // Looked up after progress is reported, so a missing file still gives a progress event
        // before its 404.
        const Stored* stored = named(file.name);
        if (!stored) {
            throw BackendApiException(QStringLiteral("no such file"), 404);
        }
        // The extra key goes into a copy; the stored content stays as uploaded and later patches
        // are applied without it.
        Json reply = stored->content;
        reply["__corvanta_downloaded_file"] = stored->file.toJson();
        co_return reply;
    }
    QCoro::Task<QString> uploadPracticeData(Json snapshot, QString,
                                            BackendProgressCallback onProgress,
                                            QString timestamp) override {
        calls << QStringLiteral("whole ") + timestamp;
        failIfAsked();
        failUploadIfAsked();
        report(onProgress);
        lastWhole = snapshot;
        store(timestamp, snapshot);
        co_return QStringLiteral("whole stored");
    }
    QCoro::Task<QString> uploadPracticeDataPatch(QString cloudFileName, QString,
                                                 BackendProgressCallback onProgress, Json patch,
                                                 QString timestamp) override {
        calls << QStringLiteral("patch ") + cloudFileName + QLatin1Char(' ') + timestamp;
        if (patchGate) {
            auto wait = std::exchange(patchGate, nullptr)->wait();
            co_await wait;
        }
        failIfAsked();
        failUploadIfAsked();
        lastPatch = patch;
        // Found after the wait, so a file stored or removed while the call was parked makes a
        // difference here.
        const Stored* base = named(cloudFileName);
        if (!base) {
            throw BackendApiException(QStringLiteral("send the whole data"), 1);
        }
        Json patched;
        try {
            // Gives a new document and leaves the base as it was. The base stays listed unless the
            // new timestamp gives the same name.
            patched = base->content.patch(patch);
        } catch (const std::exception&) {
            throw BackendApiException(QStringLiteral("send the whole data"), 1);
        }
        // Reached only when the patch applied, so a refused patch reports no transfer events.
        report(onProgress);
        store(timestamp, patched);
        co_return QStringLiteral("patch stored");
    }

private:
    void failIfAsked() {
        if (const std::optional<int> code = std::exchange(failNextCode, std::nullopt)) {
            throw BackendApiException(QStringLiteral("refused"), *code);
        }
    }
    void failUploadIfAsked() {
        if (const std::optional<int> code = std::exchange(failNextUploadCode, std::nullopt)) {
            throw BackendApiException(QStringLiteral("refused"), *code);
        }
    }
    void report(const BackendProgressCallback& onProgress) {
        for (const BackendTransferProgress& event : uploadEvents) {
            if (onProgress) {
                onProgress(event);
            }
        }
    }
    // Storing an existing name moves it to the front: with 3, 2, 1 in the list, storing 1 again
    // gives 1, 3, 2. Names stay unique among uploaded files.
    void store(const QString& timestamp, const Json& content) {
        const QString name = timestamp + QStringLiteral(".json");
        std::erase_if(files, [&](const Stored& stored) { return stored.file.name == name; });
        givenFile(name, content);
    }
};

}  // namespace corvanta::testing
