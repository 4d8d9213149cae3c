#pragma once

// The adventure quests over the inventory scene bed: quest types, two quest givers with their
// storages and the player's quest 3 of giver 9.

#include <memory>
#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game::test {

inline std::string QuestBedWithAfter(std::string text, const std::string& anchor,
                                     const std::string& addition) {
  text.replace(text.find(anchor), anchor.size(), anchor + addition);
  return text;
}

// Quest types: 40 (Defenders' event, giver 80001): wood 10 for a wood, then stone 5; a wood for
// the whole. 41 (giver 80001, next giver 80002): wood 2, then stone 3, no total reward. 42: three
// tasks of nothing. The givers 9 (storage 14: 10 wood at 0, 4 stone at 1) and 15 (storage 16 of
// one slot: 12 stone) stand in the sector.
// The pockets have room for 3 wood and no stone.
inline constexpr const char* kQuestTypes =
    R"("aq":{"a":[)"
    R"({"i":40,"g":80001,"t":[{"i":[{"i":3,"c":10}],"r":{"i":[{"i":3,"c":1}]}},)"
    R"({"i":[{"i":6,"c":5}]}],"r":{"i":[{"i":3,"c":1}]},"f":{"f":1}},)"
    R"({"i":41,"g":80001,"n":80002,"t":[{"i":[{"i":3,"c":2}],"r":{"i":[{"i":3,"c":2}]}},)"
    R"({"i":[{"i":6,"c":3}]}]},)"
    R"({"i":42,"g":80001,"t":[{"i":[]},{"i":[]},{"i":[]}]}]},)";

class AdventureQuestsTest : public InventorySceneCmdFixture {
 protected:
  AdventureQuestsTest() {
    std::string tables = QuestBedWithAfter(
        kSceneBedStatics, R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]},)",
        R"({"i":250040,"r":[{"i":0,"s":0,"e":5}]},{"i":250041,"r":[{"i":0,"s":0,"e":1}]},)");
    tables = QuestBedWithAfter(tables, R"({"i":1,"x":{}},)",
                               R"({"i":80001,"q":{"q":[{"i":40},{"i":41}]},"st":{"t":250040}},)"
                               R"({"i":80002,"q":{}},)");
    tables = QuestBedWithAfter(tables, R"({"client_localization":{},)", kQuestTypes);
    statics->Set(ReadStaticData(tables));
    std::string sector = QuestBedWithAfter(
        SceneBedSector(), R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}})",
        R"(,"14":{"i":14,"y":250040,"x":2,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
        R"("s":{"1":{"i":1,"t":3,"s":{"c":10}},"2":{"i":2,"t":6,"s":{"c":4}}}},)"
        R"("16":{"i":16,"y":250041,"x":1,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":6,"s":{"c":12}}}})");
    sector.replace(sector.find(R"("1":{"i":1,"t":1,)"), 0,
                   SceneBedObject(9, 80001, 6.5, 6.5, R"(,"st":{"i":14})") + "," +
                       SceneBedObject(15, 80001, 10.5, 10.5, R"(,"st":{"i":16})") + ",");
    sector.replace(sector.find(R"("ic":{"i":3,"n":12)"), 18, R"("ic":{"i":3,"n":17)");
    FillSceneBedData(*data, sector, kSceneBedContainer, true);
    SetQuests(R"({"n":5,"a":[{"i":3,"t":40,"g":{"i":9,"s":1}}]})");
  }
  void SetQuests(const std::string& json) {
    data->AdventureQuests = json::FromJsonStr<std::shared_ptr<UserAdventureQuestsData>>(json);
    Rebuild();
  }
  SpAdventureQuestsWrapper& Quests() { return *player->AdventureQuests(); }
  AdventureQuest& Quest(size_t at) { return *data->AdventureQuests->All.at(at); }
  template <class F>
  static std::string Refusal(F&& action) {
    try {
      action();
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "passed";
  }
  int32_t PocketWood() { return player->Inventory()->Pockets()->Items().OneAt(0)->Count(); }
  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
};

}  // namespace game::test
