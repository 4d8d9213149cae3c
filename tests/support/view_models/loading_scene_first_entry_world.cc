// The first entry fixture's edits of the player's record and of the static data, apart from the
// loading fixture: the records are read and written here.
#include "support/view_models/loading_scene_first_entry_world.h"

#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"

namespace game::test {

void EnterWorld(UserGameData& data, const EntryWorld& world, base::DateTime now) {
  // A null scene state means the player stands on the map; otherwise the record keeps whatever
  // location it came with.
  if (world.onTheMap) data.MapData->InSceneState = nullptr;
  if (world.report) {
    data.RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"b":{"i":12}})");
  } else if (data.RaidsData) {
    data.RaidsData->Report = nullptr;  // the stand-in's new player holds one
  }
  if (world.mapEvent) {
    auto event = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":40,"t":990,"sx":10,"sy":10})");
    // The event ends one hour after the `now` passed in, so it is active at sign-in whatever date
    // the test clock shows.
    event->ActiveUntil = now + base::TimeSpan::FromHours(1);
    if (!data.SceneData->PveScenes) data.SceneData->PveScenes.emplace();
    data.SceneData->PveScenes->Add(event);
    // The event is placed relative to the player's sector scene, which must exist and have a
    // position: with home at (5, 7) the event lands at (8, 7). The key 40 below has to equal the
    // scene's id in the JSON above, since positions are looked up by scene id.
    const auto home = data.MapData->ScenePositions[data.SceneData->SectorScene->Id]->Position;
    data.MapData->ScenePositions.Set(
        40, UserScenePosition::Make(std::make_shared<Vec2IntRef>(home->X + 3, home->Y),
                                    UserScenePositionKind::Normal));
  }
  // The record may come without stats, so they are created before the count is written; the count
  // is set even when it is 0.
  if (!data.StatsData) data.StatsData = std::make_shared<UserStatsData>();
  data.StatsData->GenderChanges = world.genderChanges;
}

// Edits go to a copy, which the caller has to set as the static data itself. A null result means
// there is no hero part to edit, and LoadInto asserts on it.
std::shared_ptr<StaticData> EntryStatics(const StaticData& served, const EntryWorld& world) {
  auto data = test::CopyStaticData(served);
  if (!data->UserHero) return nullptr;
  if (!world.appearances) data->UserHero->Appearances = nullptr;
  if (world.mapEvent) {
    // Type 990 is the one the event scene in EnterWorld refers to. Both functions test the same
    // `mapEvent` flag, so they must be called with the same world, or the scene would name a type
    // the static data lacks.
    data->UserScene->Scenes->push_back(
        json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":990,"p":{"h":24,"v":{}}})"));
  }
  return data;
}

}  // namespace game::test
