// The visit of a location reported to the challenges' tracking: a local command announcing its
// start, success and end, under the edit guard the caller holds or one of its own.

#include "game/models/gameplay/modules/challenges/commands/challenges_track_scene_visit_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

class ChallengesTrackSceneVisitCmdTest : public test::SceneSwitchFixture {
 protected:
  std::vector<std::string> Run() {
    std::vector<std::string> steps;
    auto cmd = std::make_shared<ChallengesTrackSceneVisitCmd>(static_cast<SceneTypeId>(1));
    cmd->IfStarting([&steps] { steps.emplace_back("starting"); })
        .IfOk([&steps] { steps.emplace_back("ok"); })
        .IfError([&steps] { steps.emplace_back("error"); })
        .IfFinished([&steps] { steps.emplace_back("finished"); });
    EXPECT_EQ(cmd->Tag(), "TrackSceneVisitCmd");
    cmd->Execute();
    Frame();
    return steps;
  }
};

TEST_F(ChallengesTrackSceneVisitCmdTest, RunsUnderItsOwnGuardOrTheOneTheCallerHolds) {
  SignInWorld();
  EXPECT_EQ(Run(), (std::vector<std::string>{"starting", "ok", "finished"}));
  Edit([](CompositeModel&) {
    // The command is made and run while this thread holds the edit guard.
    auto cmd = std::make_shared<ChallengesTrackSceneVisitCmd>(static_cast<SceneTypeId>(1));
    cmd->Execute();
    EXPECT_EQ(cmd->Exception(), nullptr);
  });
  EXPECT_EQ(Run(), (std::vector<std::string>{"starting", "ok", "finished"}));
  EXPECT_TRUE(errors->Reports().empty());
}

}  // namespace
}  // namespace game
