/*
 * Writes a small sector as JSON and turns it, with a hero, a map, a clock and settings, into the
 * records of a player's data. SceneBedObject writes one object, SceneBedSector joins eight of them
 * with their storages, and FillSceneBedData parses the result into the data. FillSceneBedData
 * changes only the records, so its caller has to rebuild the player afterwards, as BuildSceneBed
 * does.
 */
#include "support/inventory_scene_bed.h"

#include <memory>
#include <string>
#include <string_view>

#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace game::test {

// The id is written both as the map key and as `i`, so the two cannot disagree. `parts` is pasted
// in before the closing brace and must be empty or begin with a comma. Object 3 with type 70001 at
// (3.5, 8.5) and no parts becomes
// "3":{"i":3,"t":70001,"p":{"p":{"x":3.500000,"y":8.500000},"a":0}}.
std::string SceneBedObject(int32_t id, int32_t type, double x, double y, const std::string& parts) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + R"(},"a":0})" + parts + "}";
}

// Objects 2, 7 and 8 name their storages by id in `st`: 11, 12 and 13. Those ids have to match the
// entries under `ic`, so change both together.
std::string SceneBedSector() {
  const std::string objects =
      SceneBedObject(1, 1, 5.5, 5.5, R"(,"x":{"i":7})") + "," +
      SceneBedObject(2, 60, 6.5, 5.5, R"(,"st":{"i":11},"r":{})") + "," +
      SceneBedObject(3, 70001, 3.5, 8.5, "") + "," +
      SceneBedObject(4, 70002, 8.5, 8.5, R"(,"b":{"w":{"s":3}})") + "," +
      SceneBedObject(5, 61, 15.5, 15.5, R"(,"r":{})") + "," +
      SceneBedObject(6, 50001, 15.5, 3.5, R"(,"b":{"b":{}})") + "," +
      SceneBedObject(7, 50001, 6.5, 3.5, R"(,"st":{"i":12},"b":{"b":{"r":5}})") + "," +
      SceneBedObject(8, 60010, 4.5, 6.5, R"(,"st":{"i":13},"tr":{"o":0})");
  return R"({"so":{"i":1,"t":700,"sx":20,"sy":20,"sc":1,"n":50,"ic":{"i":3,"n":12,"g":{)"
         R"("10":{"i":10,"y":4,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":20}}},)"
         R"("11":{"i":11,"y":250020,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
         R"("s":{"1":{"i":1,"t":3,"s":{"c":10}},"2":{"i":2,"t":6,"s":{"c":5}}}},)"
         R"("12":{"i":12,"y":250010,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":4}}}},)"
         R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}}}},)"
         R"("so":{)" +
         objects + "}}}";
}

void FillSceneBedData(UserGameData& data, const std::string& scenes, const std::string& container,
                      bool inSector) {
  data.HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
      R"({"lv":1,"xp":10,"sa":50,"th":50,"b":{"hp":10}})");
  data.SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes);
  data.MapData = std::make_shared<UserMapData>();
  // The scenes are filled in either case; only this state tells a player in the sector from one on
  // the map. Its user id 7 is the number object 1 carries in `x`.
  if (inSector) {
    data.MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kSceneBedNow);
  }
  data.NormalizationTime = kSceneBedNow;
  data.GameSettingsData = std::make_shared<UserGameSettingsData>();
  data.GameSettingsData->InGameNotificationsEnabled = true;
  // The container is pasted in as the value of `p`, so it must be one complete JSON object.
  data.InventoryData =
      json::FromJsonStr<std::shared_ptr<UserInventoryData>>(R"({"p":)" + container + "}");
}

InventorySceneBed::InventorySceneBed() : PlayerWorld(std::string_view(kSceneBedStatics)) {
  BuildSceneBed(SceneBedSector(), kSceneBedContainer, true);
}

void InventorySceneBed::BuildSceneBed(const std::string& scenes, const std::string& container,
                                      bool inSector) {
  FillSceneBedData(*data, scenes, container, inSector);
  Rebuild();
}

}  // namespace game::test
