// The local command that remembers the location to enter on arrival.

#include "game/models/gameplay/modules/map/commands/save_auto_entering_scene_cmd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/fake_error_classifier.h"
#include "support/modules_user_cmd_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SaveAutoEnteringSceneCmdTest : public test::ModulesUserCmdFixture {
 protected:
  // The command writes into the player's map wrapper, so the player gets an empty map part to
  // write to.
  SaveAutoEnteringSceneCmdTest() { data->MapData = std::make_shared<UserMapData>(); }

  // Runs the command once and returns its callbacks in the order they fired. The list is returned
  // right after Execute, so it shows that the command completes within that call.
  std::vector<std::string> Run(std::optional<int32_t> sceneId) {
    std::vector<std::string> steps;
    auto cmd = std::make_shared<SaveAutoEnteringSceneCmd>(sceneId);
    EXPECT_EQ(cmd->Tag(), "SaveAutoEnteringSceneCmd");
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }

  core::test::ScopedService<core::IErrorClassifier> classifier{
      std::make_shared<core::test::FakeErrorClassifier>()};
};

TEST_F(SaveAutoEnteringSceneCmdTest, TheSceneIdIsSavedAndClearedWithoutAModelChange) {
  // The finished callback comes last, after success here and after an error in the test below.
  EXPECT_THAT(Run(9), ElementsAre("starting", "ok", "finished"));
  EXPECT_EQ(user->Map()->AutoEnteringSceneId(), 9);
  EXPECT_THAT(Run(std::nullopt), ElementsAre("starting", "ok", "finished"));
  EXPECT_FALSE(user->Map()->AutoEnteringSceneId().has_value());
  // The id is a local note, so nothing is queued to tell listeners that the model changed.
  EXPECT_THAT(modelEvents->Recorded(), IsEmpty());
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(SaveAutoEnteringSceneCmdTest, APlayerWithoutAMapFailsTheCommandAndReportsIt) {
  model->player = nullptr;  // the stand-in player has no modules
  // The failure does not escape from Execute: it arrives as the error callback and as a single
  // report to the error service.
  EXPECT_THAT(Run(9), ElementsAre("starting", "error", "finished"));
  EXPECT_EQ(errorService->Reports().size(), 1u);
}

}  // namespace
}  // namespace game
