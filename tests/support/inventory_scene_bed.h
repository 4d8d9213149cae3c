#pragma once

// The scene bed, a world of the player fixture (player_world.h) with the player standing in the
// home sector, and its parts for other fixtures. Item types: wood 3 (stack 50), stone 6 (20), a
// chair 20 placed as the furniture 70001, a spawner 21 placed as 70002 (5 charges), a bench kit 22
// placed as the bench 50001. Storage types: pockets 1 (Regular 0-2), equipment 2 (Backpack 0,
// Belt 1), furniture 4 (Furniture 0-1), a resource's 250020 (Regular 0-4). Object types: the
// player 1, the resource 60 (4 experience), the mine 61, the chair, the spawner, the bench 50001
// (storage 250010: Regular 0-2, Upgrade 3-4; upgrade: 8 stone), the treasure 60010 (storage
// 250011: Keyhole 0-2, Regular 3-6; two keys 10). Recipe 5 makes 4 arrows for 2 wood and 1
// stone. The hero's level collects in 2 s; gathering costs 1.5 hunger; the interaction distance
// is 3.
//
// The sector 1 (container 3): the player 1 at (5.5, 5.5), the resource 2 beside it with wood 10
// and stone 5 in storage 11, the chair 3 and the spawner 4 (3 charges left), the mine 5 and the
// bench 6 far off, the bench 7 (recipe 5; wood 4 at 0 of storage 12) and the closed treasure 8
// (storage 13, empty) near; the furniture storage 10 holds a chair at 0. The player's container 1:
// pockets wood 47, stone 20, stone 20; the belt wood 46. The hero: level 1, hunger 50.

#include <memory>
#include <string>
#include <string_view>

#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/player_world.h"

namespace game::test {

inline const base::DateTime kSceneBedNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

inline constexpr const char* kSceneBedStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000,"u":100,"t":100,"c":2}],"h":1.5},)"
    R"("ra":{"c":2},"cr":{"r":[{"d":5,"r":7,"a":4,"x":10,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}},{"i":7,"t":{"m":10}},)"
    R"({"i":20,"t":{"m":1},"e":70001},{"i":21,"t":{"m":1},"e":70002},{"i":22,"t":{"m":1},"e":50001},{"i":10,"t":{"m":1},"k":{}},)"
    R"({"i":9,"t":{"m":1},"q":{"p":[100],"m":30,"d":5,"k":{"s":250001}}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]},)"
    R"({"i":2,"r":[{"i":100,"s":0,"e":1},{"i":107,"s":1,"e":2}]},)"
    R"({"i":4,"r":[{"i":3,"s":0,"e":2}]},)"
    R"({"i":250001,"r":[{"i":0,"s":0,"e":2}]},)"
    R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":5,"s":3,"e":5}]},)"
    R"({"i":250011,"r":[{"i":4,"s":0,"e":3},{"i":0,"s":3,"e":7}]},)"
    R"({"i":250020,"r":[{"i":0,"s":0,"e":5}]}]},)"
    R"("s":{"d":3,"s":[{"i":1,"x":{}},{"i":60,"r":{"e":4},"st":{"t":250020}},)"
    R"({"i":61,"r":{"m":{"d":5}}},)"
    R"({"i":70001,"f":{},"n":20,"a":1},{"i":70002,"f":{},"b":{"w":{"s":5}},"n":21,"a":1},)"
    R"({"i":50001,"b":{"e":{}},"n":22,"a":1,"st":{"t":250010},"sa":{"u":{"u":{"x":[{"i":6,"c":8}]}}}},)"
    R"({"i":60010,"st":{"t":250011},"t":{"k":[{"i":10,"c":2}]}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

// A scene object's JSON as the sector's "so" map holds it, `parts` appended to its fields.
std::string SceneBedObject(int32_t id, int32_t type, double x, double y, const std::string& parts);

// The scenes of the bed: the sector 1 with its objects and container.
std::string SceneBedSector();

inline constexpr const char* kSceneBedContainer =
    R"({"i":1,"n":4,"g":{)"
    R"("1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
    R"("s":{"1":{"i":1,"t":3,"s":{"c":47}},"2":{"i":2,"t":6,"s":{"c":20}},)"
    R"("3":{"i":3,"t":6,"s":{"c":20}}}},)"
    R"("2":{"i":2,"y":2,"x":2,"t":[{"i":1,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":46}}}}}})";

// The player's data of the bed: the scenes, the player's container, the hero, the map (in the
// sector when `inSector`, else on the map), the clock and the game settings.
void FillSceneBedData(UserGameData& data, const std::string& scenes, const std::string& container,
                      bool inSector);

// The player's world of the scene bed.
struct InventorySceneBed : PlayerWorld {
  InventorySceneBed();

  // The sector and the player's container from their JSON; the player stands in the sector
  // when `inSector`, else on the map.
  void BuildSceneBed(const std::string& scenes, const std::string& container, bool inSector);
};

}  // namespace game::test
