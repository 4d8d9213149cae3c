#pragma once

// A signed-in player's model with the static item and storage types of the inventory tests and
// the player's container over a record the test writes: pockets (storage 1, Regular 0-4),
// equipment (storage 2: Backpack 0, Weapon 1, Repair 2) and a backpack's bag (storage 3, Regular
// 0-5). Item types: wood 3 (stack 50), stone 6 (20), arrows 7 (10), an axe 8 (Weapon, durability
// 40, wear 5, mines the resource 60001), a backpack 9 (Backpack, wear 5), a key 10, cheese 11
// (food, stack 5), and bread 12 (food without health). Storage type 250000 is a chest (Regular
// 0-3, Keyhole 4, Regular 8-9, stack increase 5). A test fixture's base beside ::testing::Test.

#include <memory>
#include <string>

#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "support/modules_user.h"

namespace game::test {

inline constexpr const char* kInventoryBedStatics =
    R"({"client_localization":{},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}},{"i":7,"t":{"m":10}},)"
    R"({"i":8,"t":{"m":1},"q":{"p":[106],"m":40,"d":5,"w":{}}},)"
    R"({"i":9,"t":{"m":1},"q":{"p":[100],"m":30,"d":5,"k":{"s":250001}}},)"
    R"({"i":10,"t":{"m":1},"k":{}},{"i":11,"t":{"m":5},"f":{"h":8}},{"i":12,"t":{"m":5},"f":{"g":4}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":5}]},)"
    R"({"i":2,"r":[{"i":100,"s":0,"e":1},{"i":106,"s":1,"e":2},{"i":7,"s":2,"e":3}]},)"
    R"({"i":250001,"r":[{"i":0,"s":0,"e":6}]},)"
    R"({"i":250000,"r":[{"i":0,"s":0,"e":4},{"i":4,"s":4,"e":5},{"i":0,"s":8,"e":10}],"a":5}]},)"
    R"("s":{"s":[{"i":60001,"r":{"m":{"c":{"8":1}}}},{"i":60002}],"v":[],"b":[],"t":[{"i":700}]}})";

// Pockets: wood 45, stone 12, an axe of durability 12; equipment: the backpack linked to the bag
// and an axe of durability 7; the bag: wood 20.
inline constexpr const char* kInventoryBedContainer =
    R"({"i":1,"n":4,"g":{)"
    R"("1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
    R"("s":{"1":{"i":1,"t":3,"s":{"c":45}},"2":{"i":2,"t":6,"s":{"c":12}},)"
    R"("3":{"i":3,"t":8,"s":{"c":1},"e":{"s":12}}}},)"
    R"("2":{"i":2,"y":2,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
    R"("s":{"1":{"i":1,"t":9,"s":{"c":1},"e":{"s":30,"b":{"s":3}}},)"
    R"("2":{"i":2,"t":8,"s":{"c":1},"e":{"s":7}}}},)"
    R"("3":{"i":3,"y":250001,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":20}}}}}})";

struct InventoryBed : ModulesUserBed {
  InventoryBed();
  ~InventoryBed();

  // The player's container anew from its JSON, and the player's model over the record.
  void SetContainer(const std::string& container);
  void Rebuild();
  SpInventoryWrapper& Inventory() const { return *player->Inventory(); }
  InventoryContainer& Container() const { return *data->InventoryData->Inventory; }
  std::string ContainerJson() const;
  // The events queued since the last call, forgotten.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> recorded = events->Recorded();
    events->Deliver();
    return recorded;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ModulesUser> player;
};

}  // namespace game::test
