/*
 * Checks how the service reports AI goal changes: what a WriteAiStateLog call sends to the logger
 * and which entries the service keeps in its own queue. Keeping entries depends on
 * SetEnabledPlayerAiLogs, while the report of a failed goal does not. The first fixture runs the
 * service over fake models, where the scene part of a line comes out empty. The second runs it in
 * a sector and gives the scene type a known name through the static data. Both wait for Initialize
 * before the first write and for Uninitialize before the surroundings go away.
 */
#include "game/view_models/common/ai_debug_log_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log.h"
#include "support/fake_composite_model.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/static_data_copy.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;

class AiDebugLogServiceTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the fake models are already registered when the
  // service starts. The destructor body likewise runs before the members are destroyed.
  AiDebugLogServiceTest() { service->Initialize().Wait(); }
  ~AiDebugLogServiceTest() override { service->Uninitialize().Wait(); }

  test::CallLog log;
  std::shared_ptr<test::FakeCompositeModelService> models =
      std::make_shared<test::FakeCompositeModelService>(log);
  // The aliasing shared_ptr points at the gameplay part but shares ownership of the whole
  // composite fake, so the part cannot outlive its owner.
  core::test::ScopedService<core::IGuardService<IGameplayModelReadonly>> modelsSlot{
      std::shared_ptr<core::IGuardService<IGameplayModelReadonly>>(models,
                                                                   &models->GameplayReadonly())};
  std::shared_ptr<AiDebugLogService> service = std::make_shared<AiDebugLogService>();
};

TEST_F(AiDebugLogServiceTest, WhileOffOnlyAFailureIsLoggedAndNothingIsKept) {
  test_support::LogCapture logs;
  service->WriteAiStateLog("Idle", "Attack", "Completed", "done");
  EXPECT_FALSE(logs.Contains(LoggingLevel::Debug, "Idle"));

  // The status is compared with case: "failed" counts as an ordinary result, so it stays unlogged
  // while the service is off.
  service->WriteAiStateLog("Gather", "Idle", "failed", "case differs");
  EXPECT_FALSE(logs.Contains(LoggingLevel::Warn, "case differs")) << "not a failure";
  EXPECT_FALSE(logs.Contains(LoggingLevel::Error, "[AI] Goal failed"));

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
  // Absent values are written as empty text. That leaves two spaces where the previous goal would
  // stand and a bare " - " between the brackets.
  EXPECT_TRUE(logs.Contains(LoggingLevel::Debug, "[Ai] [Scene: ()]  [ - ] --> Idle"));
  // With the "Idle" entry above, the loop makes 101 writes for 100 places. Only that oldest entry
  // is dropped, which puts Goal1 in front.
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

// Over the signed-in new player in its home sector.
class AiDebugLogInSceneTest : public test::SectorViewModelFixture {
 protected:
  void SetUp() override {
    // The base fixture has to be up before the service starts in it; TearDown undoes the two in
    // reverse order.
    SectorViewModelFixture::SetUp();
    service->Initialize().Wait();
  }
  void TearDown() override {
    service->Uninitialize().Wait();
    SectorViewModelFixture::TearDown();
  }

  std::shared_ptr<AiDebugLogService> service = std::make_shared<AiDebugLogService>();
};

TEST_F(AiDebugLogInSceneTest, AnEntryNamesTheCurrentScenesTypeAndTheNameOfItsId) {
  SceneTypeId sectorType{};
  {
    // The guard lives only in this block, so the model is released before the service is called
    // below.
    const auto guard = Read();
    sectorType = guard.Model()->User().Scenes()->Current()->TypeId();
  }
  // The edit is made on a copy, and Set then hands the changed copy to the service in one step.
  auto data = test::CopyStaticData(*statics->Data());
  for (const auto& type : *data->UserScene->Scenes) {
    if (type && type->Id == sectorType) type->Name = LocalizedText::From("Camp");
  }
  // Cache runs after the rename and before Set, so anything it derives from the scene rows sees
  // the new name.
  data->UserScene->Cache();
  statics->Set(data);
  service->SetEnabledPlayerAiLogs(true);
  test_support::LogCapture logs;
  service->WriteAiStateLog("Idle", "Gather", "Completed", "tree near");
  const auto all = service->GetAllLogs();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all.front().SceneName, "Camp");
  // The id is the text of the scene's type id, not an id of this one scene.
  EXPECT_EQ(all.front().SceneId, ToString(sectorType));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Debug, "[Ai] [Scene: Camp(" + ToString(sectorType) +
                                                     ")] Idle [Completed - tree near] --> Gather"));
}

}  // namespace
}  // namespace game
