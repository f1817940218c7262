// The heavy learner's upload to the cloud after one answer, beside one parse of its practice
// data, each pair timed in turns with the answer saved before each round:
// - the patch against the cloud baseline built over the books the answer changed, and encoded
//   as the request's payload (goal ≤ 0.5×);
// - the whole upload path as the learner's upload runs it (the stored data and the baseline
//   read, the history checked, the patch built and encoded, the new baseline saved), over a
//   cloud that encodes what it is sent and answers at once (goal ≤ 2×).
#include "services/backend/backend_payload_codec.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/sync/cloud_practice_data_sync_service.h"
#include "services/utils/json_parse.h"
#include "services/utils/json_patch_compare.h"

#include "floor_reporter.h"
#include "heavy_learner_data.h"
#include "stored_learner.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using corvanta::Json;
using corvanta::PracticeDataStorage;

constexpr int kRounds = 12;
// The whole path takes seconds a round on this learner.
constexpr int kWholeRounds = 6;

const QString kEmail = QStringLiteral("bench@example.com");

// The backend's side for the uploads: what it is sent is encoded as the real request encodes
// it, and it lists the files it took, newest first.
class EncodingCloud final : public corvanta::PracticeDataCloud {
public:
    std::vector<corvanta::PracticeDataFile> files;
    qint64 lastPayloadBytes = 0;

    QCoro::Task<std::vector<corvanta::PracticeDataFile>> getPracticeDataHistoryFiles(
        QString) override {
        co_return files;
    }
    QCoro::Task<Json> downloadPracticeDataFile(QString, corvanta::PracticeDataFile,
                                               corvanta::BackendProgressCallback) override {
        throw corvanta::BackendApiException(QStringLiteral("not kept"), 404);
    }
    QCoro::Task<QString> uploadPracticeData(Json snapshot, QString,
                                            corvanta::BackendProgressCallback,
                                            QString timestamp) override {
        co_return co_await take(std::move(snapshot), timestamp);
    }
    QCoro::Task<QString> uploadPracticeDataPatch(QString, QString,
                                                 corvanta::BackendProgressCallback, Json patch,
                                                 QString timestamp) override {
        co_return co_await take(std::move(patch), timestamp);
    }

private:
    QCoro::Task<QString> take(Json value, QString timestamp) {
        const QString payload = co_await m_codec.encryptAsync(std::move(value));
        lastPayloadBytes = payload.size();
        files.insert(files.begin(), corvanta::PracticeDataFile{timestamp + QStringLiteral(".json"),
                                                               QStringLiteral("cloud"), QString(),
                                                               lastPayloadBytes});
        co_return QStringLiteral("stored");
    }

    corvanta::PracticeDataCodec m_codec;
};

corvanta::LoginUser learner() {
    corvanta::LoginUser user;
    user.email = kEmail;
    return user;
}

// One answer: the first word of a section of book `round % 40` takes a new answer, saved as the
// practice saves a book.
void answerOnce(int round) {
    const std::string key = corvanta::bench::heavyBookId(round % corvanta::bench::kHeavyBooks);
    const auto book = corvanta::bench::await(
        PracticeDataStorage::readCorpusField(QString::fromStdString(key)));
    Json changed = book.value_or(Json::array());
    Json& word = changed[0]["chapter_data"][round % corvanta::bench::kSections]["words_data"][0];
    word["input_value"] = "answer " + std::to_string(round);
    word["correct"] = round % 2 == 0;
    PracticeDataStorage storage;
    corvanta::bench::await(storage.saveField(QString::fromStdString(key), std::move(changed), true));
    corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const std::string text = corvanta::jsonDump(corvanta::bench::heavyLearner());
    corvanta::bench::storePracticeData(root, corvanta::jsonParse(text));
    std::printf("practice data: %.1f MiB of text\n",
                static_cast<double>(text.size()) / (1024.0 * 1024.0));

    auto cloud = std::make_shared<EncodingCloud>();
    corvanta::CloudPracticeDataSyncService::Options options;
    options.cloud = cloud;
    corvanta::CloudPracticeDataSyncService service(std::move(options));
    // The first upload is whole and leaves the baseline every later one is a patch against.
    const corvanta::CloudDataUploadResult first =
        corvanta::bench::await(service.uploadCurrentData(learner()));
    corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
    if (!first.uploaded) {
        std::printf("the first upload did not go up: %s\n", qPrintable(first.message));
        return 1;
    }
    const auto parse = [&] { benchmark::DoNotOptimize(corvanta::jsonParse(text)); };

    // The patch and its encoding alone, over what the upload path diffs: the baseline and the
    // stored data, and the books the answer made dirty.
    int round = 0;
    Json target;
    std::optional<Json> baseline;
    std::vector<std::string> keys;
    qint64 patchBytes = 0;
    const corvanta::bench::AlternatedTimes patch = corvanta::bench::alternate(
        kRounds, parse,
        [&] {
            const Json built = corvanta::buildJsonPatch(
                *baseline, target, corvanta::ShardKeySet(keys.begin(), keys.end()));
            const QString payload =
                corvanta::bench::await(corvanta::PracticeDataCodec().encryptAsync(built));
            patchBytes = payload.size();
        },
        [&] {
            // As after an upload: only what this round's answer changes is dirty.
            PracticeDataStorage::clearDirtyShardKeys();
            answerOnce(round++);
            const std::shared_ptr<const Json> stored =
                corvanta::bench::await(PracticeDataStorage::readCorpusData());
            target = Json{{"corpus_data", *stored}};
            baseline = corvanta::bench::await(PracticeDataStorage::readCloudData());
            keys.clear();
            for (const QString& key : PracticeDataStorage::dirtyShardKeys().value_or(QStringList())) {
                keys.push_back(key.toStdString());
            }
            keys.push_back("timestamp");
        });
    std::printf("patch payload %lld bytes over %zu dirty keys\n",
                static_cast<long long>(patchBytes), keys.size());
    corvanta::bench::printAlternated("sync upload after one answer, the patch built and encoded",
                                     patch, "one parse of its practice data", 0.5);

    bool allPatches = true;
    const corvanta::bench::AlternatedTimes whole = corvanta::bench::alternate(
        kWholeRounds, parse,
        [&] {
            const corvanta::CloudDataUploadResult result =
                corvanta::bench::await(service.uploadCurrentData(learner()));
            corvanta::bench::await(PracticeDataStorage::whenWritesIdle());
            allPatches = allPatches && result.uploaded;
        },
        [&] { answerOnce(round++); });
    std::printf("last upload's payload %lld bytes; every round uploaded: %s\n",
                static_cast<long long>(cloud->lastPayloadBytes), allPatches ? "yes" : "no");
    corvanta::bench::printAlternated("sync upload after one answer, the whole upload path", whole,
                                     "one parse of its practice data", 2.0);
    service.dispose();
    return allPatches ? 0 : 1;
}
