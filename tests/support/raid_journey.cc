#include "support/raid_journey.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"

#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"

namespace game::test {

SignedInAssembly::Outcome LeaveCurrentScene(SignedInAssembly& run) {
  // Stays null when there is no current scene, no player in it or no place; the command is run all
  // the same.
  std::shared_ptr<SceneObjectPlace> place;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* scene = user.Scenes()->Current();
    std::shared_ptr<SceneObject> player = scene ? scene->Player() : nullptr;
    // The clone lets the command hold a place of its own after the read has ended.
    if (player && player->Place) place = player->Place->Clone();
  });
  return run.Run(std::make_shared<MoveOutSceneCmd>(place));
}

int64_t SetOffOnRaid(SignedInAssembly& run, int64_t target) {
  const SignedInAssembly::Outcome left = LeaveCurrentScene(run);
  // A failed expectation doesn't stop the function, so the raid command is sent even if leaving
  // failed.
  EXPECT_EQ(left.ok, 1) << left.message;
  const SignedInAssembly::Outcome raided = run.Run(std::make_shared<RaidUserCmd>(target));
  EXPECT_EQ(raided.ok, 1) << raided.message;
  run.Advance(std::chrono::seconds(1));
  // Remains 0 when the map shows no movement, which callers can take as not having set off.
  int64_t arrival = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    if (user.Map()->MovingState()) {
      arrival = user.Map()->MovingState()->ArriveTime.ToUnixTimeMilliseconds();
    }
  });
  return arrival;
}

std::string KeptRaids(SignedInAssembly& run) {
  const auto player = run.StandInPlayer();
  return player ? json::ToJsonStr(player->Raids) : std::string();
}

int64_t KeptRaidDefender(SignedInAssembly& run) {
  const auto player = run.StandInPlayer();
  // 0 covers both a missing player and a player without a raid outcome.
  return player && player->Raids.Outcome ? player->Raids.Outcome->DefenderId : 0;
}

bool KeptRaidReport(SignedInAssembly& run) {
  const auto player = run.StandInPlayer();
  // False likewise covers a missing player, not only a missing report.
  return player && player->Raids.Report.has_value();
}

}  // namespace game::test
