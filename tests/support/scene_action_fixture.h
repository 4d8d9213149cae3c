#pragma once

// The bed of the real-time scene actions and the events they start: the scene commands' bed with
// a sector of fighters and resources, a hero with battle numbers, pockets and equipment, and the
// normalizer answering kSceneCmdNow, so that an action happens then.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"

namespace game::test {

// Hero level 1: health 100, speed 2, attack 5 in a range of 1.5 with accuracy 1, the hit after
// 0.4 s and the end 0.6 s later, 2.5 s a mining stroke; gathering costs 3 hunger and an attack
// 2 thirst; a paid revival with the corpse in the sector costs 10 crystals and 5 more for each
// one before, at most 12 more. Items: wood 3 (stack 50), stone 6 (stack 20), an axe 8 (Weapon, wear
// 5, thirst cost 4), a helmet 9 (Head, wear 1), a belt 10 (Belt, wear 1), a bag 11 (Backpack, wear
// 5, its storage of type 41: Regular 0-2). Pockets (type 1): two Regular slots; equipment (type 2):
// Weapon 0, Head 1, Belt 2, Backpack 3; a corpse's storage (type 40): Regular 0-9. Objects: Player;
// Hog 2 (health 10, attack 3, curse 1.5 a hit, 7 experience a kill, no dying time); PineTreeSmall
// 250001 (the axe takes 5 chops, 2 wood, 4 experience a chop, dropped 4 s after); Rush 250003 (no
// mining); a stone deposit 250005 (the axe takes 5 chops, 1 stone). Interaction distance 2.
inline constexpr const char* kSceneActionStatics =
    R"({"client_localization":{},)"
    R"("h":{"li":[{"e":1000,"p":{"h":100,"s":2,"a":5,"k":1.5,"c":1,"q":0.4,"v":0.6},)"
    R"("u":100,"t":100,"r":50,"c":2.5}],"h":3,"p":2,"rl":{"700":{"b":10,"i":5,"m":12}}},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}},)"
    R"({"i":8,"t":{"m":1},"q":{"p":[106],"m":40,"d":5,"w":{"h":4}}},)"
    R"({"i":9,"t":{"m":1},"q":{"p":[103],"m":20,"d":1}},)"
    R"({"i":10,"t":{"m":1},"q":{"p":[107],"m":20,"d":1}},)"
    R"({"i":11,"t":{"m":1},"q":{"p":[100],"m":30,"d":5,"k":{"s":41}}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":2}]},)"
    R"({"i":2,"r":[{"i":106,"s":0,"e":1},{"i":103,"s":1,"e":2},{"i":107,"s":2,"e":3},)"
    R"({"i":100,"s":3,"e":4}]},{"i":40,"r":[{"i":0,"s":0,"e":10}]},)"
    R"({"i":41,"r":[{"i":0,"s":0,"e":3}]}]},)"
    R"("s":{"d":2,"s":[{"i":1,"x":{}},{"i":25001,"c":{}},)"
    R"({"i":2,"m":{"p":{"h":10,"s":2,"a":3,"k":1.5,"c":1,"q":0.4,"v":0.6,"u":1.5},"e":7}},)"
    R"({"i":250001,"r":{"m":{"c":{"8":5},"e":5,"d":4},"p":{"3":{"c":2}},"e":4}},)"
    R"({"i":250003,"r":{"p":{"3":{"c":1}}}},)"
    R"({"i":250005,"r":{"m":{"c":{"8":5},"e":5},"p":{"6":{"c":1}}}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

// Ids of the fighters' sector.
enum SceneActionObject : int32_t {
  kActPlayer = 1,
  kActHog = 2,
  kActTree = 3,
  kActRush = 4,
  kActDyingHog = 5,
  kActDeposit = 6,
  kActFarTree = 7,
};

class SceneActionFixture : public SceneCmdFixture {
 protected:
  SceneActionFixture();
  ~SceneActionFixture() override;

  // Pockets: 45 wood in slot 0. Equipment: the axe (durability 12) as the weapon, the helmet
  // (durability 5) and the belt (durability 5).
  static constexpr const char* kSceneActionPockets =
      R"([{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":45}}})";
  static constexpr const char* kSceneActionEquipment =
      R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],"s":{"1":{"i":1,"t":8,"e":{"s":12}},)"
      R"("2":{"i":2,"t":9,"e":{"s":5}},"3":{"i":3,"t":10,"e":{"s":5}}})";

  // The player's container with pockets (storage 1) and equipment (storage 2), each given as its
  // slot list and items, and the storages given; the model anew.
  void SetInventory(const std::string& pockets, const std::string& equipment,
                    const std::string& moreStorages = "");

  // The sector: the player at (5, 5), the hog at (6, 5), the tree (8 chops) at (5, 7), the rush
  // at (4, 5), a dying hog at (7, 7), the deposit (1 chop) at (6, 6), a tree at (11, 11); and
  // `more` objects; the player's and the hog's records end with the parts given; the scene's
  // container when given. The hero anew, and the model.
  void SetSector(const std::string& more, const std::string& playerParts = "",
                 const std::string& hogParts = "", const std::string& container = "");

  void Mount();

  static std::shared_ptr<SceneObjectPlace> PlaceAt(double x, double y);

  // Runs a command and returns its announcements.
  template <class TCmd>
  std::vector<std::string> RunAction(const std::shared_ptr<TCmd>& cmd) {
    std::vector<std::string> steps;
    cmd->IfStarting([&] { steps.push_back("starting"); })
        .IfOk([&] { steps.push_back("ok"); })
        .IfError([&] { steps.push_back("error"); })
        .IfFinished([&] { steps.push_back("finished"); });
    cmd->Execute();
    return steps;
  }
  // The kind parts of the queued actions' records, in order (the id and time checked apart).
  std::vector<std::string> QueuedParts();

  // The next due event of the player's scenes within an hour, processed at its time; false
  // without one.
  bool RunNextEvent();

  std::shared_ptr<SceneObject> Obj(int32_t id) { return Sector().Object(id); }
  UserHeroData& Hero() { return *data->HeroData; }
  InventoryStorage& PlayerStorage(int32_t id) {
    return *data->InventoryData->Inventory->Storages[id];
  }

 private:
  Slot<IBattleLogService> _battleLogSlot{std::make_shared<BattleLogService>()};
};

}  // namespace game::test
