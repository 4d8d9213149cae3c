// The put and supply commands: the moves they plan on simulations and start, one preliminary
// move each, and what they refuse.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_for_adventure_quest_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/movement_simulation.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Replaces the anchor in the text with the anchor and the addition.
std::string WithAfter(std::string text, const std::string& anchor, const std::string& addition) {
  // An anchor that is not in the text makes find return npos, and replace then throws
  // std::out_of_range, so an outdated anchor stops the test instead of leaving the JSON unchanged.
  // Only the first occurrence gets the addition.
  text.replace(text.find(anchor), anchor.size(), anchor + addition);
  return text;
}

// Moves read as container.storage.slot: 1 is the player's own container and 3 the sector's, so
// "1.2.1 -> 1.1.0 x3" takes 3 from slot 1 of storage 2 to slot 0 of storage 1.
class PutAndSupplyCmdsTest : public test::InventorySceneCmdFixture {
 protected:
  // Records each handler call in order, so ElementsAre("ok") proves that the success handler ran
  // exactly once and the error handler not at all. The handlers go on before Execute, and they
  // hold the local list by reference, so the command must have finished when Run returns.
  template <class TCmd>
  std::vector<std::string> Run(const std::shared_ptr<TCmd>& cmd) {
    std::vector<std::string> steps;
    cmd->IfOk([&] { steps.push_back("ok"); }).IfError([&] { steps.push_back("error"); });
    cmd->Execute();
    return steps;
  }
  // A missing storage and an empty slot both read as 0, so an expected 0 does not tell the two
  // apart.
  int32_t CountAt(const std::shared_ptr<InventoryStorageWrapper>& storage, int32_t index) {
    const auto item = storage ? storage->Items().OneAt(index) : nullptr;
    return item ? item->Count() : 0;
  }
  std::shared_ptr<InventoryStorageWrapper> SectorStorage(int32_t id) {
    return player->Scenes()->Sector()->Inventory()->Storage(id);
  }
};

// The target caps the move: the pockets hold 47 wood of a stack of 50, so 3 of the 46 go and 43
// stay in the belt. A partial move still counts as success.
TEST_F(PutAndSupplyCmdsTest, AStackMovesOnlyAsFarAsTheTargetsHaveRoom) {
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(1, 2, 1).To(1, {1});
  EXPECT_THAT(Run(cmd), ElementsAre("ok"));
  // The pockets' wood takes 3 of the belt's 46; the stones leave no free slot.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.2.1 -> 1.1.0 x3"));
  EXPECT_EQ(CountAt(player->Inventory()->Equipment(), 1), 43);
  EXPECT_EQ(CountAt(player->Inventory()->Pockets(), 0), 50);
  EXPECT_EQ(cmd->Input().ToStorageIds, std::vector<int32_t>{1});
}

// The handler is owed in every outcome, a failed planning included, so a caller can rely on it to
// continue.
TEST_F(PutAndSupplyCmdsTest, AfterMovesRunsOnceTheLastPlannedMoveHasRunOrAtOnce) {
  struct Case {
    const char* name;
    int32_t fromStorage;
    int32_t fromIndex;
    size_t moves;  // queued when the handler runs
    const char* outcome;
  };
  const Case cases[] = {
      {"the belt's wood: one move", 2, 1, 1, "ok"},
      {"the full pockets' wood: no move", 1, 0, 0, "ok"},
      {"an empty slot: the planning fails", 1, 9, 0, "error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue carries over from case to case, so the handler counts from the length it had when
    // the case began.
    const size_t before = QueuedMoves().size();
    std::vector<size_t> ran;
    auto cmd = std::make_shared<PutItemCmd>();
    cmd->From(1, c.fromStorage, c.fromIndex).To(1, {1}).AfterMoves([&] {
      ran.push_back(QueuedMoves().size() - before);
    });
    EXPECT_THAT(Run(cmd), ElementsAre(c.outcome));
    // One element shows that the handler ran once; its value shows when. For the belt's wood a 1
    // means the move was already queued, where a handler called too early would record 0.
    EXPECT_THAT(ran, ElementsAre(c.moves));
  }
}

TEST_F(PutAndSupplyCmdsTest, AStackPutIntoItsOwnStorageIsNoTargetOfItsOwnMove) {
  // The pockets' 47 wood: the sector's wood takes 40 and its first free slot the 7 left, since
  // the rest of the stack itself is nothing to top up.
  const std::shared_ptr<const InventoryStorageWrapperReadonly> pockets =
      player->Inventory()->Pockets();
  const auto wood = pockets->Items().OneAt(0);
  // The stack's own storage is deliberately among the targets. Were its slot counted as room, 3 of
  // the 47 would be planned onto the stack they come from.
  const std::vector<std::shared_ptr<const InventoryStorageWrapperReadonly>> targets{
      SectorStorage(11), pockets};
  // Each planned move is a command of its own and changes nothing until it runs, so the loop
  // executes them in the planned order.
  for (const auto& move : pockets->Move(*wood, std::nullopt, targets, SlotTypeId::Regular)) {
    EXPECT_THAT(Run(move), ElementsAre("ok"));
  }
  // Slot 0 holds 10 wood, so 40 fill it to 50. Slot 1 is taken by stone, which makes slot 2 the
  // first free one for the other 7.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.1.0 -> 3.11.0 x40", "1.1.0 -> 3.11.2 x7"));
  EXPECT_EQ(LastFailure(), "none");
}

TEST_F(PutAndSupplyCmdsTest, AStackWithNowhereElseToGoStaysWithoutAMove) {
  // Full pockets: the wood's only room is its own slot.
  auto stay = std::make_shared<PutItemCmd>();
  stay->From(1, 1, 0).To(1, {1});
  EXPECT_THAT(Run(stay), ElementsAre("ok"));
  EXPECT_THAT(QueuedMoves(), IsEmpty());
  EXPECT_EQ(CountAt(player->Inventory()->Pockets(), 0), 47);
  EXPECT_EQ(LastFailure(), "none");
}

TEST_F(PutAndSupplyCmdsTest, AnItemInNoSlotOfTheStoragePlansNoMove) {
  const auto pockets = player->Inventory()->Pockets();
  // The stone at 2 (item 3): the equipment holds no item of that id.
  const auto stranger = pockets->Items().OneAt(2);
  const auto target = SectorStorage(11);
  std::vector<MovementSimulationReadonly> simulations;
  simulations.push_back(std::as_const(*target).AsSimulation());
  // The plan takes pointers into the vector, so nothing may be added to it after this line: a
  // reallocation would leave them dangling.
  std::vector<MovementSimulationReadonly*> planned{&simulations.front()};
  // This is the control: the same item and target do give moves when the source storage holds the
  // item, so the empty plan below comes from the source and not from a lack of room.
  EXPECT_EQ(pockets->Move(*stranger, planned).size(), 2u)
      << "15 onto the stone, 5 into a free slot";
  EXPECT_TRUE(std::as_const(*player->Inventory()->Equipment())
                  .Move(*stranger, std::nullopt, planned, SlotTypeId::Regular)
                  .empty());
}

// The stacks are planned one after another against the same simulated target. The first stone
// stack puts 15 onto the 5 in slot 1 and 5 into slot 3; the second then tops up slot 3 with 15 and
// opens slot 4 with 5. Planned on the untouched storage, both would claim the same room.
TEST_F(PutAndSupplyCmdsTest, PuttingAllPlansEveryStackOnTheRoomTheOnesBeforeLeft) {
  auto cmd = std::make_shared<PutItemsCmd>();
  std::vector<size_t> ran;  // the moves queued when the handler runs
  // The null entry in the source list is passed over: the command still succeeds and its moves
  // come from the pockets alone.
  cmd->From(*player->Inventory(), {player->Inventory()->Pockets().get(), nullptr})
      .To(*player->Scenes()->Sector()->Inventory(), {SectorStorage(11).get()})
      .AfterMoves([&] { ran.push_back(QueuedMoves().size()); });
  EXPECT_THAT(Run(cmd), ElementsAre("ok"));
  EXPECT_THAT(ran, ElementsAre(6u)) << "once, after the last move";
  EXPECT_THAT(QueuedMoves(),
              ElementsAre("1.1.0 -> 3.11.0 x40", "1.1.0 -> 3.11.2 x7", "1.1.1 -> 3.11.1 x15",
                          "1.1.1 -> 3.11.3 x5", "1.1.2 -> 3.11.3 x15", "1.1.2 -> 3.11.4 x5"));
  const auto target = SectorStorage(11);
  EXPECT_EQ(CountAt(target, 0), 50);
  EXPECT_EQ(CountAt(target, 2), 7);
  EXPECT_EQ(CountAt(target, 3), 20);
  EXPECT_EQ(CountAt(target, 4), 5);
  // A slot emptied by a move loses its item altogether; no entry with a count of zero stays
  // behind.
  EXPECT_TRUE(player->Inventory()->Pockets()->Data().Items.empty());
  EXPECT_EQ(LastFailure(), "none");
}

// The amount is a full stack and not what one run of the recipe needs: 4 + 46 = 50 wood. One stone
// stack covers the 20 stone, so the second, in slot 2, stays whole.
TEST_F(PutAndSupplyCmdsTest, ABenchIsFilledToFullStacksOfItsRecipesIngredients) {
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForBenchCmd>(7)), ElementsAre("ok"));
  // Wood up to a stack of 50 onto the bench's 4, stone up to 20 from the first stone stack.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.1.0 -> 3.12.0 x46", "1.1.1 -> 3.12.1 x20"));
  EXPECT_EQ(CountAt(SectorStorage(12), 0), 50);
  EXPECT_EQ(CountAt(SectorStorage(12), 1), 20);
  EXPECT_EQ(CountAt(player->Inventory()->Pockets(), 2), 20);
}

TEST_F(PutAndSupplyCmdsTest, SuppliesRefuseObjectsTheyDoNotServeAndMoveNothing) {
  struct Case {
    const char* name;
    std::shared_ptr<core::WrapperLogicCmd<>> cmd;
    std::string failure;
  };
  // The expected text starts with the failure's code: a wrong kind of object gives 2, while a
  // missing upgrade price, like the two wrong states tested after the loop, gives 3.
  const std::vector<Case> cases = {
      {"a treasure for a bench", std::make_shared<SupplyItemsForBenchCmd>(8),
       "2 Specified object is not a bench."},
      {"a bench for a treasure", std::make_shared<SupplyKeysForTreasureCmd>(7),
       "2 Specified object is not a treasure."},
      {"a bench for a workstation", std::make_shared<SupplyItemsForWorkstationCmd>(7),
       "2 Specified object is not a workstation."},
      {"a treasure for an upgrade", std::make_shared<SupplyItemsForUpgradeCmd>(8),
       "3 60010 doesn't have upgrade price."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(Run(c.cmd), ElementsAre("error"));
    EXPECT_EQ(LastFailure(), c.failure);
  }
  // The scene data is changed in place after the loop, so object 8 is still a treasure and fails
  // on its state, not on its kind. The recipe is taken from bench 7 below in the same way.
  data->SceneData->SectorScene->Object(8)->TreasureInfo->IsOpened = true;
  EXPECT_THAT(Run(std::make_shared<SupplyKeysForTreasureCmd>(8)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "3 Treasure is already opened.");
  data->SceneData->SectorScene->Object(7)->BuildingInfo->BenchInfo->RecipeId.reset();
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForBenchCmd>(7)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "3 Bench has no selected recipe.");
  EXPECT_THAT(QueuedMoves(), IsEmpty());
}

TEST_F(PutAndSupplyCmdsTest, ASupplyThatFindsNothingToMoveSucceeds) {
  // The treasure wants two keys; neither pockets nor backpack hold one.
  EXPECT_THAT(Run(std::make_shared<SupplyKeysForTreasureCmd>(8)), ElementsAre("ok"));
  EXPECT_THAT(QueuedMoves(), IsEmpty());
  // The bench's upgrade wants 8 stone in its Upgrade slots.
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForUpgradeCmd>(7)), ElementsAre("ok"));
  // The 8 stone go to slot 3 of the bench's storage, not to slot 1, where the recipe's stone goes.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.1.1 -> 3.12.3 x8"));
}

// The scene bed with a quest giver 9 (type 80001, storage 14 of type 250040: Regular 0-4,
// holding 2 wood at 0) whose quest 3 of type 40 asks for 10 wood, then 5 stone; the backpack (item
// 9 in the equipment) links the bag 3 with stone 3 at 0 and wood 4 at 1.
class AdventureQuestSupplyTest : public PutAndSupplyCmdsTest {
 protected:
  // The base fixture has already built its scene, so the static data, the sector, the container
  // and the quests are replaced first and Rebuild comes last.
  AdventureQuestSupplyTest() {
    std::string tables =
        WithAfter(test::kSceneBedStatics, R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]},)",
                  R"({"i":250040,"r":[{"i":0,"s":0,"e":5}]},)");
    tables = WithAfter(tables, R"({"i":1,"x":{}},)", R"({"i":80001,"q":{},"st":{"t":250040}},)");
    tables =
        WithAfter(tables, R"({"client_localization":{},)",
                  R"("aq":{"a":[{"i":40,"t":[{"i":[{"i":3,"c":10}]},{"i":[{"i":6,"c":5}]}]}]},)");
    statics->Set(test::ReadStaticData(tables));
    std::string sector =
        WithAfter(test::SceneBedSector(), R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}})",
                  R"(,"14":{"i":14,"y":250040,"x":2,"t":[{"i":0,"m":1}],)"
                  R"("s":{"1":{"i":1,"t":3,"s":{"c":2}}}})");
    // Replacing zero characters inserts the quest giver in front of object 1, hence the comma
    // after it.
    sector.replace(sector.find(R"("1":{"i":1,"t":1,)"), 0,
                   test::SceneBedObject(9, 80001, 6.5, 6.5, R"(,"st":{"i":14})") + ",");
    // In each storage, "t" pairs a slot index with the id of an item in "s", so a new item needs
    // an entry in both. "x" is one above the storage's highest item id, and "n" one above the
    // highest storage id.
    const std::string container =
        R"({"i":1,"n":4,"g":{)"
        R"("1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
        R"("s":{"1":{"i":1,"t":3,"s":{"c":47}},"2":{"i":2,"t":6,"s":{"c":20}},)"
        R"("3":{"i":3,"t":6,"s":{"c":20}}}},)"
        R"("2":{"i":2,"y":2,"x":2,"t":[{"i":0,"m":1}],"s":{"1":{"i":1,"t":9,"e":{"s":30,"b":{"s":3}}}}},)"
        R"("3":{"i":3,"y":250001,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
        R"("s":{"1":{"i":1,"t":6,"s":{"c":3}},"2":{"i":2,"t":3,"s":{"c":4}}}}}})";
    test::FillSceneBedData(*data, sector, container, true);
    data->AdventureQuests = json::FromJsonStr<std::shared_ptr<UserAdventureQuestsData>>(
        R"({"a":[{"i":3,"t":40,"g":{"i":9,"s":1}}]})");
    Rebuild();
  }
};

TEST_F(AdventureQuestSupplyTest, EachTaskLineFillsItsOwnSlotFromTheBackpackFirst) {
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForAdventureQuestCmd>(9)), ElementsAre("ok"));
  // Wood: 8 missing beside the 2 held, 4 from the bag, 4 from the pockets; stone: 3, then 2.
  EXPECT_THAT(QueuedMoves(), ElementsAre("1.3.1 -> 3.14.0 x4", "1.1.0 -> 3.14.0 x4",
                                         "1.3.0 -> 3.14.1 x3", "1.1.1 -> 3.14.1 x2"));
  EXPECT_EQ(CountAt(SectorStorage(14), 0), 10);
  EXPECT_EQ(CountAt(SectorStorage(14), 1), 5);
  EXPECT_EQ(CountAt(player->Inventory()->Pockets(), 0), 43);
  EXPECT_EQ(LastFailure(), "none");
}

TEST_F(AdventureQuestSupplyTest, OnlyAQuestGiverWithAQuestOfThePlayerIsSupplied) {
  // Object 7 is a bench, so the refusal comes before any quest is looked for.
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForAdventureQuestCmd>(7)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "0 [ CarpentersBench ] is not a quest giver.");
  // The giver is matched by scene as well as by object id: with scene 2 the quest no longer
  // belongs to object 9 of this sector. The scene is put back below, so that the next failure
  // comes from the quest's type alone.
  data->AdventureQuests->All.front()->Giver->SceneId = 2;
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForAdventureQuestCmd>(9)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "0 Couldn't find quest with [ 9 ] giver.");
  data->AdventureQuests->All.front()->Giver->SceneId = 1;
  data->AdventureQuests->All.front()->TypeId = 41;
  EXPECT_THAT(Run(std::make_shared<SupplyItemsForAdventureQuestCmd>(9)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "0 Couldn't find [ 41 ] adventure quest. There are only [ 40 ].");
  EXPECT_THAT(QueuedMoves(), IsEmpty());
}

}  // namespace
}  // namespace game
