/*
 * Builds the player's state for scene action tests from JSON text and reads back what the actions
 * queued. The setters share one pattern: replace a part of the shared data, then call Rebuild, so
 * that the player model is made anew over it. A test therefore arranges its data first and takes
 * references to objects or storages afterwards, since those taken earlier belong to the replaced
 * records. Queued actions are then read through the player, and follow-up events are run one at a
 * time from the scene data.
 */
#include "support/scene_action_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/preliminary/preliminary_action.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {

// The base constructor has already loaded its own static rows, sector and player; this one
// replaces them.
SceneActionFixture::SceneActionFixture() {
  normalizer->normalizedTo = kSceneCmdNow;
  // Set before the first Rebuild below, because object types such as 2 and 250001 have rows only
  // in these statics.
  statics->Set(test::ReadStaticData(kSceneActionStatics));
  // A fixed seed makes each test draw the same sequence.
  data->Random = std::make_shared<StatefulRandom>(11);
  data->PreliminaryData = std::make_shared<UserPreliminaryData>();
  data->PreliminaryData->LastAppliedId = 4;
  data->NormalizationTime = kSceneCmdNow;
  data->GameSettingsData = std::make_shared<UserGameSettingsData>();
  data->GameSettingsData->InGameNotificationsEnabled = true;
  SetSector("");
  SetInventory(kSceneActionPockets, kSceneActionEquipment);
}
// Runs before the base destructor, which finds player null and so does not dispose it a second
// time.
SceneActionFixture::~SceneActionFixture() {
  // Nothing the actions queued may keep the fixture's services in a cycle.
  if (player) player->Dispose();
  player = nullptr;
  // Drained after Dispose, so that anything the disposal itself queued is met as well.
  events->Drain();
  // Rebuild left a second reference to the player in the model; it has to go too, or the player
  // would live on.
  model->player = nullptr;
}

// Both texts are spliced in after "t":, so each starts with the slot array and goes on with
// ,"s":{...}, without closing its storage. moreStorages holds complete "id":{...} members with no
// leading comma, under ids other than 1 and 2.
void SceneActionFixture::SetInventory(const std::string& pockets, const std::string& equipment,
                                      const std::string& moreStorages) {
  data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
      R"({"p":{"i":1,"n":4,"g":{"1":{"i":1,"y":1,"x":5,"t":)" + pockets +
      R"(},"2":{"i":2,"y":2,"x":5,"t":)" + equipment + "}" +
      (moreStorages.empty() ? "" : "," + moreStorages) + "}}}");
  Rebuild();
}

// The parts for the player and the hog must start with a comma, while `more` must not; its ids
// should avoid 1 to 7, taken below. The hero is reset as well, so change hero values after this
// call. The onboarding scene of the base is not kept.
void SceneActionFixture::SetSector(const std::string& more, const std::string& playerParts,
                                   const std::string& hogParts, const std::string& container) {
  // One second before now: 1798455600000 - 1000 gives 1798455599000.
  const std::string stamp = std::to_string(kSceneCmdNow.ToUnixTimeMilliseconds() - 1000);
  // Distances from the player at (5, 5) matter: the hog is 1 away, inside the attack range of 1.5;
  // the near tree is exactly 2 away, at the interaction distance; the far tree is about 8.5 away,
  // out of reach.
  std::string objects =
      Object(kActPlayer, 1, 5, 5, R"(,"x":{"i":7})" + playerParts) + "," +
      Object(kActHog, 2, 6, 5, R"(,"m":{"b":{"hp":10,"lp":)" + stamp + "}}" + hogParts) + "," +
      Object(kActTree, 250001, 5, 7, R"(,"r":{"m":{"c":8}})") + "," +
      Object(kActRush, 250003, 4, 5, R"(,"r":{})") + "," +
      Object(kActDyingHog, 2, 7, 7, R"(,"m":{"b":{"hp":0,"id":1}},"si":{"i":{"d":{}}})") + "," +
      Object(kActDeposit, 250005, 6, 6, R"(,"r":{"m":{"c":1}})") + "," +
      Object(kActFarTree, 250001, 11, 11, R"(,"r":{"m":{"c":5}})");
  if (!more.empty()) objects += "," + more;
  data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"n":20,)" +
      (container.empty() ? "" : R"("ic":)" + container + ",") + R"("so":{)" + objects + "}}}");
  // Hunger, thirst and health 50, curse 5, 10 experience, last moved 10 s ago.
  data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
      R"({"lv":1,"xp":10,"sa":50,"th":50,"cu":5,"b":{"hp":50,"lp":)" +
      std::to_string(kSceneCmdNow.ToUnixTimeMilliseconds() - 10000) + "}}");
  Rebuild();
}

// The setters for the sector and the inventory leave TransportData alone, so a mount survives
// later calls to them.
void SceneActionFixture::Mount() {
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"c":5,"t":[{"i":5,"t":1}]})");
  Rebuild();
}

// std::to_string writes six decimals, so finer fractions are rounded away.
std::shared_ptr<SceneObjectPlace> SceneActionFixture::PlaceAt(double x, double y) {
  return json::FromJsonStr<std::shared_ptr<SceneObjectPlace>>(
      R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}");
}

// The id and time are blanked in a copy of each record, so tests can compare the JSON with fixed
// text.
std::vector<std::string> SceneActionFixture::QueuedParts() {
  std::vector<std::string> parts;
  for (const auto& action : player->PreliminaryActions()->Actions()) {
    PreliminaryActionDto dto = action->ToDto();
    // Checked before the time is blanked; a mismatch fails the test but the loop goes on.
    EXPECT_EQ(dto.Time, kSceneCmdNow);
    dto.Id = 0;
    dto.Time = base::DateTime();
    parts.push_back(json::ToJsonStr(dto));
  }
  return parts;
}

// Handles one event per call, so a chain of events takes repeated calls until it returns false.
bool SceneActionFixture::RunNextEvent() {
  auto event = data->SceneData->GetNextEvent(*model, kSceneCmdNow + base::TimeSpan::FromHours(1));
  if (!event) return false;
  event->PostProcess(*model, kSceneCmdNow);
  return true;
}

}  // namespace game::test
