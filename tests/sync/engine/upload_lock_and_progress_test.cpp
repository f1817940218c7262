/*
 * Checks three pieces around an upload without running a sync: the per-account queue, the mapper
 * from transferred bytes to a progress value and message, and the bridge that puts those values on
 * a processing task. The queue test holds its first action at a gate and reads the recorded order
 * afterwards. The mapper is driven by a table of events, each row listing the exact reports
 * expected. The bridge is tested first as a plain function and then through its callback against
 * the shared overlay.
 */
#include "sync_engine_fixture.h"

#include "services/sync/practice_data_sync_messages.h"
#include "uii18n.h"
#include "widgets/app_processing_controller.h"

namespace corvanta::testing {
namespace {

using Mapper = CloudTransferProgressMapper;

TEST(UploadLock, actionsOfOneAccountRunInOrderAndAFailureDoesNotBlockTheNext) {
    // GIVEN two actions of one account (its e-mail written two ways) and one of another account
    QStringList order;
    CoroutineGate gate;
    // Spaces around the address and its letter case must not matter: this user and the next have
    // to land in the same queue.
    LoginUser upper;
    upper.email = QStringLiteral("  Learner@Corvanta.TEST ");
    LoginUser lower;
    lower.email = QStringLiteral("learner@corvanta.test");
    LoginUser other;
    other.email = QStringLiteral("other@corvanta.test");
    // The three lambdas are coroutines that reach their captures through the closure, so they stay
    // named locals that outlive the tasks.
    const auto failing = [&]() -> QCoro::Task<int> {
        order << "first starts";
        auto wait = gate.wait();
        co_await wait;
        order << "first fails";
        throw std::runtime_error("upload failed");
    };
    const auto second = [&]() -> QCoro::Task<int> {
        order << "second runs";
        co_return 2;
    };
    const auto elsewhere = [&]() -> QCoro::Task<int> {
        order << "other account runs";
        co_return 3;
    };

    // WHEN they are queued while the first waits
    auto a = CloudDataUploadService::runExclusive<int>(failing, upper);
    auto b = CloudDataUploadService::runExclusive<int>(second, lower);
    auto c = CloudDataUploadService::runExclusive<int>(elsewhere, other);
    // Awaited while the gate is still closed: if the other account shared the first one's queue,
    // this could not finish, as the release comes only afterwards.
    const auto third = test::awaitOutcome(std::move(c));
    gate.release();
    const auto first = test::awaitOutcome(std::move(a));
    const auto next = test::awaitOutcome(std::move(b));

    // THEN the other account did not wait, the second waited for the first's failure
    EXPECT_EQ(third.value, 3);
    EXPECT_TRUE(first.error);
    EXPECT_EQ(next.value, 2);
    EXPECT_EQ(order,
              QStringList({"first starts", "other account runs", "first fails", "second runs"}));
    // Equal keys are what put the two spellings in one queue.
    EXPECT_EQ(CloudDataUploadService::accountKey(upper.email),
              CloudDataUploadService::accountKey(lower.email));
}

struct ProgressCase {
    const char* name;
    bool preflightFetch;
    // (direction upload?, transferred, total or -1)
    std::vector<std::tuple<bool, qint64, qint64>> events;
    // "<value or none>:<message key or text>"
    std::vector<std::string> reports;
};

class ProgressMapping : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressMapping, reportsTheMappedValues) {
    const ProgressCase& c = GetParam();
    std::vector<std::string> reports;
    Mapper mapper(c.preflightFetch
                      ? Mapper::forPreflightFetch()
                      : Mapper::forUpload(QStringLiteral("up"), QStringLiteral("saving")),
                  [&](std::optional<double> value, QString message) {
                      const std::string number =
                          value ? QString::number(*value, 'f', 3).toStdString() : "none";
                      reports.push_back(number + ":" + message.toStdString());
                  });
    for (const auto& [upload, done, total] : c.events) {
        BackendTransferProgress event;
        event.direction =
            upload ? BackendTransferDirection::upload : BackendTransferDirection::download;
        event.bytesTransferred = done;
        // A total of -1 leaves the event's total unset, which is how an unknown size reaches the
        // mapper.
        if (total >= 0) {
            event.totalBytes = total;
        }
        mapper(event);
    }
    EXPECT_EQ(reports, c.reports);
}

// In the first row 3 of 1000 is a step of 0.003 and is dropped, 10 of 1000 is reported as 0.010,
// and the step back to 5 adds nothing. In the second, 0.995 is held at 0.990, then the full size
// gives 1.000 with the saving text, once. A repeated unknown total is silent until a ratio has
// come between. A preflight fetch shows its own upload as 0.000 and lets the download run from
// 0.250 to 1.000. The translated texts are looked up when the table is expanded, before the tests
// run.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressMapping,
    ::testing::Values(
        ProgressCase{"uploadStepsBelowHalfAPercentAreDropped",
                     false,
                     {{true, 0, 1000}, {true, 3, 1000}, {true, 10, 1000}, {true, 5, 1000}},
                     {"0.000:up", "0.010:up"}},
        ProgressCase{"uploadIsCappedBelowOneUntilFullySentOnce",
                     false,
                     {{true, 995, 1000}, {true, 1000, 1000}, {true, 1000, 1000}},
                     {"0.990:up", "1.000:saving"}},
        ProgressCase{"downloadOfAnUploadIsDropped", false, {{false, 50, 100}}, {}},
        ProgressCase{"unknownTotalsReportOnceAfterARatio",
                     false,
                     {{true, 1, -1}, {true, 2, -1}, {true, 500, 1000}, {true, 3, -1}},
                     {"none:up", "0.500:up", "none:up"}},
        ProgressCase{"preflightFetchMapsTheDownloadAndNotTheUpload",
                     true,
                     {{true, 10, 100}, {false, 25, 100}, {false, 100, 100}},
                     {"0.000:" + UiI18n::tr("common.upload.file").toStdString(),
                      "0.250:" + UiI18n::tr("common.sync.cloud.data").toStdString(),
                      "1.000:" + UiI18n::tr("common.sync.cloud.data").toStdString()}}),
    [](const auto& info) { return std::string(info.param.name); });

// GIVEN sync progress on its way to a processing task THEN a value is clamped, and without one
// only the messages that start a transfer show an empty bar.
TEST(ProgressBridge, clampsValuesAndStartsTransfersAtZero) {
    using Bridge = PracticeDataProgressBridge;
    EXPECT_EQ(Bridge::normalizeProgress(1.5, QString()), 1.0);
    EXPECT_EQ(Bridge::normalizeProgress(-0.2, QString()), 0.0);
    // The leading space shows that the message is trimmed before it is matched against the texts
    // that start a transfer.
    EXPECT_EQ(Bridge::normalizeProgress(
                  std::nullopt, QLatin1Char(' ') + UiI18n::tr("common.download.cloud.file")),
              0.0);
    // No value and no transfer start stays empty, so the task shows no bar instead of an empty
    // one.
    EXPECT_EQ(Bridge::normalizeProgress(std::nullopt, UiI18n::tr("common.parse.data")),
              std::nullopt);
}

// GIVEN a processing task and the callback the sync reports its progress through THEN each
// report moves the task's message and bar, a blank message shows the fallback, and a cancelled
// task hears nothing more.
TEST(ProgressBridge, theCallbackMovesItsTaskUntilTheTaskIsCancelled) {
    AppProcessingController* overlay = AppProcessingController::instance();
    const AppProcessingTaskPtr task = overlay->show(QStringLiteral("starting"));
    const SyncProgressCallback report =
        PracticeDataProgressBridge::createCallback(task, QStringLiteral("syncing"));
    // Reads the overlay's current state at each call, so it checks what is displayed and not what
    // was passed to the callback.
    const auto shown = [&] {
        return QStringLiteral("%1:%2").arg(overlay->state().message,
                                           overlay->state().progress
                                               ? QString::number(*overlay->state().progress)
                                               : QStringLiteral("none"));
    };

    report(0.4, QStringLiteral("uploading"));
    EXPECT_EQ(shown(), QStringLiteral("uploading:0.4"));
    report(2.0, QStringLiteral("uploading"));
    EXPECT_EQ(shown(), QStringLiteral("uploading:1"));
    // The blank report also clears the full bar left by the one before it.
    report(std::nullopt, QStringLiteral("  "));
    EXPECT_EQ(shown(), QStringLiteral("syncing:none"));
    report(std::nullopt, UiI18n::tr("common.upload.file"));
    EXPECT_EQ(shown(), UiI18n::tr("common.upload.file") + QStringLiteral(":0"));

    overlay->cancelActive();
    ASSERT_TRUE(task->isCancelled());
    // Taken after the cancel, since cancelling may itself change what is shown; only the late
    // report must leave no trace.
    const QString afterCancel = shown();
    report(0.7, QStringLiteral("late"));
    EXPECT_EQ(shown(), afterCancel);
    // The overlay is one instance for the whole process, so a task left open would still be there
    // for a later test that counts its entries.
    task->close();
}

}  // namespace
}  // namespace corvanta::testing
