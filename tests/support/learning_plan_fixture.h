#pragma once

// A plan controller over stored practice data, loaded, without an online book index: added
// books keep their catalogue counts. Header-only: only the plan's tests include it.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "fake_timers.h"
#include "pages/learning_plan/learning_plan_language.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/practice_data/practice_data_storage.h"
#include "services/utils/background_task.h"
#include "task_outcome.h"
#include "toast_texts.h"
#include "widgets/app_info_message.h"
#include "widgets/app_processing_controller.h"

namespace corvanta::testing {

inline std::unique_ptr<LearningPlanController> loadedPlanController(
    const Json& stored, FakeTimers& timers, AppProcessingController& processing) {
    PracticeDataSaveOptions options;
    options.notifyCloudSync = false;
    EXPECT_TRUE(test::awaitOutcome(PracticeDataStorage().saveCorpusData(stored, options))
                    .value.value_or(false));
    auto plan = std::make_unique<LearningPlanController>(nullptr, timers.timers());
    plan->setProcessingController(&processing);
    plan->setBookIndexFetch([](QString, QString, QString) -> QCoro::Task<Json> {
        co_await yieldToUiIdle();
        throw std::runtime_error("offline");
    });
    EXPECT_FALSE(test::awaitOutcome(plan->load()).error);
    return plan;
}

}  // namespace corvanta::testing
