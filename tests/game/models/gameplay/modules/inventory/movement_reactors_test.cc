// The storage kinds' rules on item moves while the player stands in the home sector: the bench
// (recipe ingredients, one slot per ingredient, upgrade ingredients, no swaps out, experience for
// finished products), the treasure (closed loot, keys up to their count, no key swaps), the
// iterative workstation, the quest giver (each slot its quest's item up to its count, nothing
// out), the reach of the storages' owners, and the horse's storage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/item_mover.h"
#include "game/models/gameplay/modules/inventory/mover/movement_reactor.h"
#include "game/models/gameplay/modules/inventory/reactors/bench_movement_reactor.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::StartsWith;

const base::DateTime kReactorNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// The inventory bed's items and storages, with a bench's storage type 250010 (Regular 0-2,
// Crafting 3, Upgrade 4-5), a treasure's 250011 (Keyhole 0-2, Regular 3-6), a workstation's 250012
// (Regular 0-3), a quest giver's 250040 (Regular 0-3) and the horse's 100000 (Regular 0-3,
// TransportBackpack 4). Scene objects: the player 1, the bench 50001 (upgrade: 8 stone), the
// treasure 60010 (2 keys), the workstation 60011 (upgrade: 10 wood), the quest giver 80001;
// interaction distance 3. Recipe 5 makes 4 arrows for 2 wood and 1 stone, with 10 experience.
// Quest type 40 asks for 10 wood and 5 stone in its first task, 1 key in its second.
constexpr const char* kReactorStatics =
    R"({"client_localization":{},)"
    R"("aq":{"a":[{"i":40,"t":[{"i":[{"i":3,"c":10},{"i":6,"c":5}]},{"i":[{"i":10,"c":1}]}]}]},)"
    R"("h":{"li":[{"e":1000},{"e":2000}]},)"
    R"("cr":{"r":[{"d":5,"r":7,"a":4,"x":10,"i":{"x":[{"i":3,"c":2},{"i":6,"c":1}]}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}},{"i":6,"t":{"m":20}},{"i":7,"t":{"m":10}},)"
    R"({"i":8,"t":{"m":1},"q":{"p":[106],"m":40,"d":5,"w":{}}},)"
    R"({"i":9,"t":{"m":1},"q":{"p":[100],"m":30,"d":5,"k":{"s":250001}}},)"
    R"({"i":10,"t":{"m":1},"k":{}},{"i":11,"t":{"m":5},"f":{"h":8}}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":5}]},)"
    R"({"i":2,"r":[{"i":100,"s":0,"e":1},{"i":106,"s":1,"e":2},{"i":7,"s":2,"e":3}]},)"
    R"({"i":250001,"r":[{"i":0,"s":0,"e":6}]},)"
    R"({"i":250010,"r":[{"i":0,"s":0,"e":3},{"i":1,"s":3,"e":4},{"i":5,"s":4,"e":6}]},)"
    R"({"i":250011,"r":[{"i":4,"s":0,"e":3},{"i":0,"s":3,"e":7}]},)"
    R"({"i":250012,"r":[{"i":0,"s":0,"e":4}]},{"i":250040,"r":[{"i":0,"s":0,"e":4}]},)"
    R"({"i":100000,"r":[{"i":0,"s":0,"e":4},{"i":200,"s":4,"e":5}]}]},)"
    R"("s":{"d":3,"s":[{"i":1,"x":{}},)"
    R"({"i":50001,"st":{"t":250010},"b":{"e":{}},"sa":{"u":{"u":{"x":[{"i":6,"c":8}]}}}},)"
    R"({"i":60010,"st":{"t":250011},"t":{"k":[{"i":10,"c":2}]}},)"
    R"({"i":60011,"st":{"t":250012},"b":{"i":{}},"sa":{"u":{"u":{"x":[{"i":3,"c":10}]}}}},)"
    R"({"i":80001,"q":{},"st":{"t":250040}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

std::string ReactorObject(int32_t id, int32_t type, int32_t x, const std::string& parts) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(x) + R"(.5,"y":5.5},"a":0})" +
         parts + "}";
}

// The sector 1 with its container 3: the bench's storage 10 (wood 4 at 0, arrows 4 at 3 in
// Crafting, stone 6 at 4 in Upgrade), the treasure's 11 (a key at 0, stone 5 at 1) and the
// workstation's 12 (wood 4 at 0), and the quest giver 5's 13 (wood 4 at 0). `benchRecipe` selects
// the bench's recipe; `far` puts the treasure and the workstation out of reach.
std::string ReactorScene(bool benchRecipe, bool treasureOpen, bool far) {
  const int32_t x = far ? 10 : 6;
  const std::string objects = ReactorObject(1, 1, 5, R"(,"x":{"i":7})") + "," +
                              ReactorObject(2, 50001, 6,
                                            std::string(R"(,"st":{"i":10},"b":{"b":{)") +
                                                (benchRecipe ? R"("r":5)" : "") + "}}") +
                              "," +
                              ReactorObject(3, 60010, x,
                                            std::string(R"(,"st":{"i":11},"tr":{"o":)") +
                                                (treasureOpen ? "1" : "0") + "}") +
                              "," + ReactorObject(4, 60011, x, R"(,"st":{"i":12},"b":{"i":{}})") +
                              "," + ReactorObject(5, 80001, 6, R"(,"st":{"i":13})");
  return R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":50,"ic":{"i":3,"n":14,"g":{)"
         R"("10":{"i":10,"y":250010,"x":4,"t":[{"i":0,"m":1},{"i":3,"m":2},{"i":4,"m":3}],)"
         R"("s":{"1":{"i":1,"t":3,"s":{"c":4}},"2":{"i":2,"t":7,"s":{"c":4}},)"
         R"("3":{"i":3,"t":6,"s":{"c":6}}}},)"
         R"("11":{"i":11,"y":250011,"x":3,"t":[{"i":0,"m":1},{"i":3,"m":2}],)"
         R"("s":{"1":{"i":1,"t":10},"2":{"i":2,"t":6,"s":{"c":5}}}},)"
         R"("12":{"i":12,"y":250012,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":4}}}},)"
         R"("13":{"i":13,"y":250040,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":4}}}}}},)"
         R"("so":{)" +
         objects + "}}}";
}

// The player's pockets: wood 45 at 0, stone 12 at 1, keys at 2 and 3, index 4 free.
constexpr const char* kReactorContainer =
    R"({"i":1,"n":3,"g":{)"
    R"("1":{"i":1,"y":1,"x":5,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3},{"i":3,"m":4}],)"
    R"("s":{"1":{"i":1,"t":3,"s":{"c":45}},"2":{"i":2,"t":6,"s":{"c":12}},)"
    R"("3":{"i":3,"t":10},"4":{"i":4,"t":10}}},)"
    R"("2":{"i":2,"y":2,"x":1,"t":[],"s":{}}}})";

// The transports' container 5: the horse's storage 1 with a key at 0, and a storage 2 that no
// transport owns; the horse stands at `sceneId` of the player.
std::string ReactorTransports(int32_t sceneId) {
  return R"({"t":[{"i":1,"t":1,"s":1,"o":{"f":{"i":7,"t":0},"h":)" + std::to_string(sceneId) +
         R"(}}],"i":{"i":5,"n":3,"g":{"1":{"i":1,"y":100000,"x":2,"t":[{"i":0,"m":1}],)"
         R"("s":{"1":{"i":1,"t":10}}},"2":{"i":2,"y":100000,"x":1,"t":[],"s":{}}}}})";
}

// The same horse, whose storage 1 also holds at 1 a backpack linking storage 2, which holds a key.
std::string ReactorTransportsWithBag(int32_t sceneId) {
  return R"({"t":[{"i":1,"t":1,"s":1,"o":{"f":{"i":7,"t":0},"h":)" + std::to_string(sceneId) +
         R"(}}],"i":{"i":5,"n":3,"g":{"1":{"i":1,"y":100000,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
         R"("s":{"1":{"i":1,"t":10},"2":{"i":2,"t":9,"s":{"c":1},"e":{"s":30,"b":{"s":2}}}}},)"
         R"("2":{"i":2,"y":100000,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":10}}}}}})";
}

class MovementReactorsTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  MovementReactorsTest() {
    statics->Set(test::ReadStaticData(kReactorStatics));
    Build(true, false, false);
  }

  void Build(bool benchRecipe, bool treasureOpen, bool far) {
    data->HeroData =
        json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"xp":10,"b":{"hp":10}})");
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        ReactorScene(benchRecipe, treasureOpen, far));
    data->MapData = std::make_shared<UserMapData>();
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kReactorNow);
    data->NormalizationTime = kReactorNow;
    data->AdventureQuests = json::FromJsonStr<std::shared_ptr<UserAdventureQuestsData>>(
        R"({"a":[{"i":3,"t":40,"g":{"i":5,"s":1}}]})");
    SetContainer(kReactorContainer);
  }

  void Move(const MoveRoute& route, std::optional<int32_t> count = std::nullopt) {
    const ItemMover mover(route, count, nullptr);
    mover.Validate(static_cast<const ISharedModelReadonly&>(model), kReactorNow);
    mover.Apply(model, kReactorNow);
  }
  std::optional<core::LogicException> Refusal(const MoveRoute& route,
                                              std::optional<int32_t> count = std::nullopt) {
    try {
      ItemMover(route, count, nullptr)
          .Validate(static_cast<const ISharedModelReadonly&>(model), kReactorNow);
    } catch (const core::LogicException& e) {
      return e;
    }
    return std::nullopt;
  }
  std::string Outcome(const MoveRoute& route, std::optional<int32_t> count = std::nullopt) {
    const auto refusal = Refusal(route, count);
    return refusal ? std::to_string(refusal->Code()) + " " + refusal->what() : "ok";
  }
  // The bench reactor asked alone, by its two forms: what Validate throws, and what Refusal hands
  // back or throws; "ok" or "code message" each.
  std::pair<std::string, std::string> BenchOutcomes(const MoveRoute& route, int32_t count) {
    const IMovementReactorReadonly* bench = nullptr;
    for (const auto& reactor : player->Inventories()->Reactors()) {
      if (dynamic_cast<const BenchMovementReactor*>(reactor.get())) bench = reactor.get();
    }
    const auto text = [](int32_t code, const char* message) {
      return std::to_string(code) + " " + message;
    };
    std::pair<std::string, std::string> outcomes{"ok", "ok"};
    try {
      bench->Validate(route, count, kReactorNow);
    } catch (const core::LogicException& e) {
      outcomes.first = text(e.Code(), e.what());
    }
    try {
      if (const MovementRefusal refusal = bench->Refusal(route, count, kReactorNow)) {
        outcomes.second = text(refusal.Code, refusal.Message);
      }
    } catch (const core::LogicException& e) {
      outcomes.second = text(e.Code(), e.what());
    }
    return outcomes;
  }
};

TEST_F(MovementReactorsTest, ABenchTakesItsRecipesIngredientsOneSlotEach) {
  struct Case {
    const char* name;
    MoveRoute route;
    std::optional<int32_t> count;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"wood onto the bench's wood", {1, 1, 0, 3, 10, 0}, 3, "ok"},
      {"wood into a second Regular slot",
       {1, 1, 0, 3, 10, 1},
       3,
       "110 Only one slot can be occupied."},
      {"stone into a free Regular slot", {1, 1, 1, 3, 10, 1}, 1, "ok"},
      {"a key into the bench",
       {1, 1, 2, 3, 10, 1},
       std::nullopt,
       "110 Only items from selected recipe's ingredients can be moved to the bench."},
      {"two stone more into the upgrade slots", {1, 1, 1, 3, 10, 5}, 2, "ok"},
      {"three stone more into the upgrade slots",
       {1, 1, 1, 3, 10, 5},
       3,
       "110 Too many ingredients supplied."},
      {"wood into the upgrade slots",
       {1, 1, 0, 3, 10, 5},
       1,
       "110 Cannot put the item to workstation."},
      {"bench wood onto the pockets' stone",
       {3, 10, 0, 1, 1, 1},
       std::nullopt,
       "110 Cannot swap items."},
      {"bench wood into a free pocket", {3, 10, 0, 1, 1, 4}, std::nullopt, "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Outcome(c.route, c.count), c.outcome);
    // The reactor alone: the count asked, or one unit where the outcome does not hang on it.
    const std::pair<std::string, std::string> alone = BenchOutcomes(c.route, c.count.value_or(1));
    EXPECT_EQ(alone.first, c.outcome);
    EXPECT_EQ(alone.second, c.outcome);
  }
  Build(false, false, false);
  EXPECT_EQ(Outcome({1, 1, 0, 3, 10, 0}, 1), "3 Bench has no selected recipe.");
  EXPECT_EQ(BenchOutcomes({1, 1, 0, 3, 10, 0}, 1),
            std::make_pair(std::string("3 Bench has no selected recipe."),
                           std::string("3 Bench has no selected recipe.")));
}

TEST_F(MovementReactorsTest, FinishedProductsTakenFromABenchGiveTheirShareOfExperience) {
  // Wood out of the bench's Regular slot onto the pockets' wood gives none.
  Move({3, 10, 0, 1, 1, 0}, 2);
  EXPECT_DOUBLE_EQ(player->Hero()->Experience(), 10);
  Move({3, 10, 3, 1, 1, 4}, 2);
  // 2 of the recipe's 4 units of 10 experience, onto the hero's 10.
  EXPECT_DOUBLE_EQ(player->Hero()->Experience(), 15);
  EXPECT_EQ(Inventory().Pockets()->Items().OneAt(4)->Count(), 2);
}

// A recipe making fewer than one unit per iteration has no share to give: the products still
// move, and the hero's experience stays.
TEST_F(MovementReactorsTest, ARecipeMakingLessThanOneUnitGivesNoExperience) {
  for (const char* count : {R"("a":0)", R"("a":-2)"}) {
    SCOPED_TRACE(count);
    std::string text = kReactorStatics;
    text.replace(text.find(R"("a":4)"), 5, count);
    statics->Set(test::ReadStaticData(text));
    Build(true, false, false);
    Move({3, 10, 3, 1, 1, 4}, 2);
    EXPECT_DOUBLE_EQ(player->Hero()->Experience(), 10);
    EXPECT_EQ(Inventory().Pockets()->Items().OneAt(4)->Count(), 2);
  }
}

TEST_F(MovementReactorsTest, ATreasureTakesKeysUpToItsCountAndKeepsItsLootWhileClosed) {
  EXPECT_EQ(Outcome({3, 11, 3, 1, 1, 4}), "3 Chest is closed.");
  EXPECT_EQ(Outcome({1, 1, 1, 3, 11, 4}), "3 Chest is closed.");
  EXPECT_EQ(Outcome({1, 1, 2, 3, 11, 0}), "110 Cannot swap keys.");
  EXPECT_EQ(Outcome({3, 11, 0, 1, 1, 2}), "110 Cannot swap keys.");
  // One key lies in the keyhole and two are needed: a second fits, a third does not.
  Move({1, 1, 2, 3, 11, 1});
  const std::string third = Outcome({1, 1, 3, 3, 11, 2});
  EXPECT_THAT(third, StartsWith("106 Too many keys of type "));
  EXPECT_THAT(third,
              ::testing::HasSubstr(". Stored count: 2, supplied count: 1, expected count: 2."));
  // Keys leave a closed treasure freely.
  EXPECT_EQ(Outcome({3, 11, 0, 1, 1, 4}), "ok");

  Build(true, true, false);
  EXPECT_EQ(Outcome({1, 1, 2, 3, 11, 1}), "110 Cannot move keys: treasure is already opened.");
  EXPECT_EQ(Outcome({3, 11, 3, 1, 1, 4}), "ok");
}

TEST_F(MovementReactorsTest, AnIterativeWorkstationTakesItsIngredientsAndGivesNothingBack) {
  EXPECT_EQ(Outcome({1, 1, 0, 3, 12, 1}, 6), "ok");
  EXPECT_EQ(Outcome({1, 1, 0, 3, 12, 1}, 7), "110 Too many ingredients supplied.");
  EXPECT_EQ(Outcome({1, 1, 1, 3, 12, 1}, 1), "110 Cannot put the item to workstation.");
  EXPECT_EQ(Outcome({3, 12, 0, 1, 1, 4}, 1), "110 Cannot move from iterative workstation.");
}

TEST_F(MovementReactorsTest, AQuestGiversSlotTakesOnlyItsQuestsItemUpToItsCount) {
  struct Case {
    const char* name;
    MoveRoute route;
    std::optional<int32_t> count;
    std::string outcome;
  };
  const std::vector<Case> cases = {
      {"wood up to the asked 10", {1, 1, 0, 3, 13, 0}, 6, "ok"},
      {"wood over the asked 10",
       {1, 1, 0, 3, 13, 0},
       7,
       "0 Couldn't move [ PineLog | 7 ] to [ 0 ] slot: expected no more than [ 10 ], but has [ 11 "
       "]."},
      // The mover's count: the whole pocket stack, as much as the giver's stack takes.
      {"the whole wood stack",
       {1, 1, 0, 3, 13, 0},
       std::nullopt,
       "0 Couldn't move [ PineLog | 45 ] to [ 0 ] slot: expected no more than [ 10 ], but has [ 49 "
       "]."},
      {"stone into the free second slot", {1, 1, 1, 3, 13, 1}, 5, "ok"},
      {"stone over its 5",
       {1, 1, 1, 3, 13, 1},
       6,
       "0 Couldn't move [ Stone | 6 ] to [ 1 ] slot: expected no more than [ 5 ], but has [ 6 ]."},
      {"wood into the stone's slot",
       {1, 1, 0, 3, 13, 1},
       1,
       "0 Couldn't move [ PineLog | 1 ] to [ 1 ] slot: expected [ Stone ] to be moved."},
      // The second task's item comes third, after the first task's two.
      {"a key into the third slot", {1, 1, 2, 3, 13, 2}, std::nullopt, "ok"},
      {"stone into the key's slot",
       {1, 1, 1, 3, 13, 2},
       1,
       "0 Couldn't move [ Stone | 1 ] to [ 2 ] slot: expected [ 10 ] to be moved."},
      {"wood past the quest's items",
       {1, 1, 0, 3, 13, 3},
       1,
       "0 Couldn't move [ PineLog | 1 ] to [ 3 ] slot: no item is expected there."},
      {"the giver's wood back into the pockets", {3, 13, 0, 1, 1, 4}, std::nullopt, "ok"},
      {"the giver's wood into the bench",
       {3, 13, 0, 3, 10, 0},
       std::nullopt,
       "0 Couldn't move [ PineLog | 4 ] to [ 0 ] slot from quest giver slots."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Outcome(c.route, c.count), c.outcome);
  }

  // The slot's present units are read at each move.
  Move({1, 1, 0, 3, 13, 0}, 6);
  EXPECT_EQ(
      Outcome({1, 1, 0, 3, 13, 0}, 1),
      "0 Couldn't move [ PineLog | 1 ] to [ 0 ] slot: expected no more than [ 10 ], but has [ "
      "11 ].");
  // A giver whose quest the player does not hold takes nothing.
  data->AdventureQuests->All.front()->Giver->Id = 4;
  EXPECT_EQ(Outcome({1, 1, 1, 3, 13, 1}, 1), "0 Couldn't find quest with [ 5 ] giver.");
}

TEST_F(MovementReactorsTest, TheStoragesOwnersMustBeWithinReach) {
  Build(true, false, true);
  EXPECT_THAT(Outcome({1, 1, 0, 3, 12, 1}, 1), StartsWith("150 "));
  EXPECT_EQ(Outcome({1, 1, 0, 3, 10, 0}, 1), "ok") << "the bench stands beside the player";
  // A storage that no object of the scene owns has no place to measure from.
  EXPECT_EQ(Outcome({1, 1, 0, 3, 99, 0}, 1),
            "171 Storage owner was not found. [ InventoryId: 3, StorageId: 99 ]");
  // A busy player moves nothing.
  data->SceneData->SectorScene->Object(1)->StateInfo->NextState =
      std::make_shared<NextSceneObjectState>();
  EXPECT_EQ(Refusal({1, 1, 0, 1, 1, 4}, 1).value().Code(), 3);
}

TEST_F(MovementReactorsTest, TheHorsesStorageMovesOnlyWhileTheHorseIsWithinReach) {
  data->TransportData = json::FromJsonStr<std::shared_ptr<UserTransportData>>(ReactorTransports(1));
  Rebuild();
  EXPECT_EQ(Outcome({5, 1, 0, 1, 1, 4}), "ok");
  EXPECT_EQ(Outcome({1, 1, 2, 5, 2, 0}), "0 Cannot move item: transport was not found.");
  data->TransportData = json::FromJsonStr<std::shared_ptr<UserTransportData>>(ReactorTransports(2));
  Rebuild();
  EXPECT_EQ(Outcome({5, 1, 0, 1, 1, 4}), "0 Cannot move item: transport cannot be reached.");
}

TEST_F(MovementReactorsTest, TheBagOfABackpackInTheHorsesStorageIsTheHorses) {
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(ReactorTransportsWithBag(1));
  Rebuild();
  EXPECT_EQ(Outcome({5, 2, 0, 1, 1, 4}), "ok");
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(ReactorTransportsWithBag(2));
  Rebuild();
  EXPECT_EQ(Outcome({5, 2, 0, 1, 1, 4}), "0 Cannot move item: transport cannot be reached.");
}

}  // namespace
}  // namespace game
