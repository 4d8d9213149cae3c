#include "game/view_models/common/ai_debug_log_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "logging/log.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using logging::LoggingLevel;

class AiDebugLogServiceTest : public ::testing::Test {
 protected:
  AiDebugLogServiceTest() { service->Initialize().Wait(); }
  ~AiDebugLogServiceTest() override { service->Uninitialize().Wait(); }

  test::CallLog log;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  core::test::ScopedService<core::IGuardService<IGameplayModelReadonly>> modelsSlot{
      std::shared_ptr<core::IGuardService<IGameplayModelReadonly>>(models,
                                                                   &models->GameplayReadonly())};
  std::shared_ptr<AiDebugLogService> service = std::make_shared<AiDebugLogService>();
};

TEST_F(AiDebugLogServiceTest, WhileOffOnlyAFailureIsLoggedAndNothingIsKept) {
  test_support::LogCapture logs;
  service->WriteAiStateLog("Idle", "Attack", "Completed", "done");
  EXPECT_FALSE(logs.Contains(LoggingLevel::Debug, "Idle"));

  service->WriteAiStateLog("Gather", "Idle", "Failed", "no tool");
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Warn, "[Ai] [Scene: ()] Gather [Failed - no tool] --> Idle"));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Error, "[AI] Goal failed"));
  EXPECT_TRUE(service->GetAllLogs().empty());
}

TEST_F(AiDebugLogServiceTest, WhileOnEntriesAreKeptOldestFirstUpToTheLimit) {
  service->SetEnabledPlayerAiLogs(true);
  test_support::LogCapture logs;
  service->WriteAiStateLog(std::nullopt, "Idle", std::nullopt, std::nullopt);
  EXPECT_TRUE(logs.Contains(LoggingLevel::Debug, "[Ai] [Scene: ()]  [ - ] --> Idle"));
  for (size_t i = 1; i <= AiDebugLogService::MaxLogsCount; ++i) {
    service->WriteAiStateLog("Idle", "Goal" + std::to_string(i), "Completed", "");
  }
  const auto all = service->GetAllLogs();
  ASSERT_EQ(all.size(), AiDebugLogService::MaxLogsCount);
  EXPECT_EQ(all.front().NextGoalName, "Goal1");
  EXPECT_EQ(all.back().NextGoalName, "Goal100");

  // Switching off keeps the entries; Clear empties the queue.
  service->SetEnabledPlayerAiLogs(false);
  EXPECT_EQ(service->GetAllLogs().size(), AiDebugLogService::MaxLogsCount);
  service->Clear();
  EXPECT_TRUE(service->GetAllLogs().empty());
}

TEST_F(AiDebugLogServiceTest, ThePlayersGoalIsKeptAsSet) {
  EXPECT_FALSE(service->PlayerGoal());
  service->SetPlayerGoal("Gather");
  EXPECT_EQ(service->PlayerGoal(), "Gather");
  service->SetPlayerGoal(std::nullopt);
  EXPECT_FALSE(service->PlayerGoal());
}

}  // namespace
}  // namespace game
