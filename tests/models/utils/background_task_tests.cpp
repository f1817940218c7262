#include "services/utils/background_task.h"
#include "services/utils/serial_queue.h"

#include "task_outcome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanta {
namespace {

struct WorkerReport {
    int doubled = 0;
    bool offUiThread = false;
};

WorkerReport doubleOnWorker(int value) {
    return {value * 2, QThread::currentThread() != QCoreApplication::instance()->thread()};
}

int failOnWorker(std::string message) {
    throw std::invalid_argument(message);
}

TEST(BackgroundTaskTest, RunsOffTheUiThreadAndResumesOnIt) {
    // GIVEN a coroutine on the UI thread awaiting a worker
    bool resumedOnUi = false;
    auto task = [&]() -> QCoro::Task<WorkerReport> {
        WorkerReport report = co_await runBackgroundTask(&doubleOnWorker, 21);
        resumedOnUi = QThread::currentThread() == QCoreApplication::instance()->thread();
        co_return report;
    };

    // WHEN it completes THEN the work ran on a worker and the caller is back on the UI thread
    const WorkerReport report = QCoro::waitFor(task());
    EXPECT_EQ(report.doubled, 42);
    EXPECT_TRUE(report.offUiThread);
    EXPECT_TRUE(resumedOnUi);
}

TEST(BackgroundTaskTest, CallbackExceptionReachesTheAwaiterWithItsType) {
    // GIVEN a callback that throws WHEN awaited THEN the same exception type and text arrive
    auto task = []() -> QCoro::Task<std::string> {
        try {
            co_await runBackgroundTask(&failOnWorker, std::string("bad input"));
        } catch (const std::invalid_argument& error) {
            co_return std::string(error.what());
        }
        co_return std::string("no error");
    };
    EXPECT_EQ(QCoro::waitFor(task()), "bad input");
}

TEST(BackgroundTaskTest, YieldLetsQueuedEventsRunFirst) {
    // GIVEN an event queued before the yield
    bool queuedRan = false;
    auto task = [&]() -> QCoro::Task<bool> {
        QTimer::singleShot(0, [&] { queuedRan = true; });
        const bool before = queuedRan;
        co_await yieldToUiIdle();
        co_return !before && queuedRan;
    };

    // WHEN the loop yields THEN the queued event has run by the time it continues
    EXPECT_TRUE(QCoro::waitFor(task()));
}

TEST(SerialQueueTest, JobsRunOneAtATimeInOrderAndErrorsStayWithTheirJob) {
    // GIVEN three jobs that suspend mid-way, the second of which fails
    SerialQueue queue;
    std::vector<std::string> log;
    auto job = [&log](std::string name, bool fail) {
        return [&log, name, fail]() -> QCoro::Task<> {
            log.push_back(name + " start");
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            log.push_back(name + " end");
            if (fail) {
                throw std::runtime_error(name);
            }
        };
    };
    auto first = queue.enqueue(job("a", false));
    auto second = queue.enqueue(job("b", true));
    queue.enqueue(job("c", false));
    EXPECT_EQ(queue.pendingCount(), 3);

    // WHEN the queue drains
    QCoro::waitFor(queue.whenIdle());

    // THEN no job overlapped another, in queue order, and only the failing job reports it
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end", "c start",
                                             "c end"}));
    EXPECT_EQ(test::awaitOutcome(std::move(first)).error, nullptr);
    const std::exception_ptr error = test::awaitOutcome(std::move(second)).error;
    ASSERT_NE(error, nullptr);
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
    EXPECT_FALSE(queue.isBusy());
}

TEST(SerialQueueTest, QueuedJobsFinishAfterTheQueueIsGone) {
    // GIVEN a queue holding a running job and a waiting one
    int finished = 0;
    QCoro::Task<> last;
    {
        SerialQueue queue;
        auto job = [&finished]() -> QCoro::Task<> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            ++finished;
        };
        queue.enqueue(job);
        last = queue.enqueue(job);
    }

    // WHEN the queue's owner is destroyed first THEN both jobs still run to the end
    QCoro::waitFor(last);
    EXPECT_EQ(finished, 2);
}

}  // namespace
}  // namespace corvanta
