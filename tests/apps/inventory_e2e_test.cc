// The player's items through the assembled application, signed in to the stand-in of the
// servers: a batch of moves, uses and a collect goes to the stand-in in one request and a full
// refresh at the same time changes nothing; a move the stand-in refuses gives the client its
// whole data; the item commands are each refused once by a scripted fault, which brings the
// client's model back to its hash before, and then confirmed; the put and supply commands move
// what they plan on both sides. After each step the client's sections are the stand-in's kept
// ones at the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_treasure_map_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/place_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/commands/name_chest_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_resources_cmd.h"
#include "game/models/gameplay/modules/skills/commands/repair_item_with_toolbox_cmd.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The new player's world, as the stand-in makes it.
constexpr int32_t kInventoryE2ePlayer = 1;
constexpr int32_t kInventoryE2eBench = 2;
constexpr int32_t kInventoryE2eChest = 3;
constexpr int32_t kInventoryE2eRush = 10;
constexpr int32_t kInventoryE2eOwn = 1;     // the player's container
constexpr int32_t kInventoryE2eSector = 3;  // the home sector's container
constexpr int32_t kInventoryE2eFaultCode = 8;
constexpr int32_t kInventoryE2eBeltSlot = 7;  // the equipment's first Belt slot
// The paid loyalty program's online time: both sides count it with the model's time, which a
// taken state moves on by the poll's grid step.
constexpr const char* kInventoryE2eOnlineTime = "data.lp.l.3.o";

// What a user request carries of the queued actions.
struct InventoryE2eChanges {
  std::vector<PreliminaryActionDto> Actions;
  JSON_RECORD(InventoryE2eChanges, JF(Actions, "a"));
};
struct InventoryE2eRequest {
  std::optional<InventoryE2eChanges> Changes;
  JSON_RECORD(InventoryE2eRequest, JF(Changes, "l"));
};

// The kind of a sent action by its wire key.
std::string InventoryE2eKind(const PreliminaryActionDto& action) {
  if (action.MoveItem) return "v";
  if (action.ApplyItem) return "x";
  if (action.Collect) return "c";
  if (action.Position) return "p";
  return "?";
}

class InventoryE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    ASSERT_TRUE(kept);
    for (const auto& [id, storage] : kept->Inventory.Inventory.Storages) {
      if (storage.TypeId == local_server::storage_types::kPockets) pockets = id;
      if (storage.TypeId == local_server::storage_types::kEquipment) equipment = id;
      if (storage.TypeId == local_server::storage_types::kBackpackBag) bag = id;
      if (storage.TypeId == local_server::storage_types::kWorkshop) workshop = id;
    }
    for (const auto& [id, storage] : kept->Scenes.Sector.Inventory.Storages) {
      if (storage.TypeId == local_server::storage_types::kFurniture) sectorFurniture = id;
      if (storage.TypeId == local_server::storage_types::kSmallChest) chest = id;
    }
    ASSERT_NE(pockets * equipment * bag * workshop * sectorFurniture * chest, 0);
    ExpectAgreement("after the sign-in");
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    // The stand-in keeps no time of the battle parameters' last change; the client holds it at
    // its default.
    for (const char* section : {"in", "ac", "tr", "md", "sk", "cc"}) {
      EXPECT_EQ(run.SectionDifference(section, {"ac.b.lp"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  // A named request carries the queued actions to the stand-in.
  void Send(const std::string& chestName) {
    SignedInAssembly::Outcome named =
        run.Run(std::make_shared<NameChestCmd>(kInventoryE2eChest, chestName));
    EXPECT_EQ(named.ok, 1) << named.message;
  }

  std::shared_ptr<MoveItemCmd> Move(int32_t fromStorage, int32_t fromIndex, int32_t toStorage,
                                    int32_t toIndex, std::optional<int32_t> count = std::nullopt,
                                    int32_t fromContainer = kInventoryE2eOwn,
                                    int32_t toContainer = kInventoryE2eOwn) {
    auto cmd = std::make_shared<MoveItemCmd>();
    cmd->From(fromContainer, fromStorage, fromIndex).To(toContainer, toStorage, toIndex);
    if (count) cmd->Count(*count);
    return cmd;
  }

  // The type and count in a slot of the player's container on the client; {0, 0} when empty.
  std::pair<int32_t, int32_t> ClientSlot(int32_t storageId, int32_t index) {
    std::pair<int32_t, int32_t> held{0, 0};
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const IInventoryWrapperReadonly* own = user.Inventories()->One(kInventoryE2eOwn);
      const auto storage = own ? own->Storage(storageId) : nullptr;
      const auto item = storage ? storage->Items().OneAt(index) : nullptr;
      if (item) held = {static_cast<int32_t>(item->TypeId), item->Count()};
    });
    return held;
  }

  // The cells of the player's scenes on the world map.
  size_t MapCells() {
    size_t cells = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      cells = static_cast<size_t>(user.Data()->MapData->ScenePositions.Count());
    });
    return cells;
  }

  // Runs a local command whose moves travel with the next user request. That request is refused
  // once by a fault: the stand-in takes none of the moves, and the client keeps them queued (the
  // fault is the carrier's, not theirs); the next request carries them and both sides agree.
  void MovesKeptOverARefusedCarrier(const std::string& what,
                                    const std::function<SignedInAssembly::Outcome()>& step,
                                    const std::string& chestName) {
    SCOPED_TRACE(what);
    const int32_t before = run.ClientHash();
    std::optional<local_server::PlayerState> keptBefore = run.StandInPlayer();
    ASSERT_TRUE(keptBefore);
    ASSERT_EQ(step().ok, 1);
    const int32_t moved = run.ClientHash();
    EXPECT_NE(moved, before);

    run.game.ScriptFault("Scene.NameChest", kInventoryE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused =
        run.Run(std::make_shared<NameChestCmd>(kInventoryE2eChest, chestName));
    EXPECT_EQ(refused.code, kInventoryE2eFaultCode) << refused.message;
    EXPECT_EQ(run.ClientHash(), moved);
    std::optional<local_server::PlayerState> keptRefused = run.StandInPlayer();
    ASSERT_TRUE(keptRefused);
    EXPECT_EQ(json::ToJsonStr(keptRefused->Inventory), json::ToJsonStr(keptBefore->Inventory));
    EXPECT_EQ(json::ToJsonStr(keptRefused->Scenes), json::ToJsonStr(keptBefore->Scenes));

    Send(chestName);
    ExpectAgreement(what);
  }

  SignedInAssembly run;
  int32_t pockets = 0;
  int32_t equipment = 0;
  int32_t bag = 0;
  int32_t workshop = 0;
  int32_t sectorFurniture = 0;
  int32_t chest = 0;
};

TEST_F(InventoryE2eTest, ABatchOfMovesUsesAndACollectGoesInOneRequestAndAFullRefreshKeepsIt) {
  using local_server::item_types::kPineLog;
  using local_server::item_types::kStone;
  const std::vector<std::function<SignedInAssembly::Outcome()>> batch = {
      [&] { return run.Run(Move(pockets, 0, bag, 11, 5)); },  // split onto a free slot
      [&] { return run.Run(Move(bag, 11, pockets, 0)); },     // stack it back
      [&] { return run.Run(Move(bag, 0, bag, 1)); },          // swap logs and stones
      [&] { return run.Run(Move(pockets, 1, bag, 0)); },      // stones onto stones
      [&] { return run.Run(Move(bag, 0, pockets, 1, 3)); },   // split into the emptied pocket
      [&] { return run.Run(Move(pockets, 2, pockets, 5)); },  // swap arrows and fuel
      [&] { return run.Run(std::make_shared<ApplyItemCmd>(kInventoryE2eOwn, pockets, 3, 1)); },
      [&] { return run.Run(Move(bag, 2, bag, 12, 4)); },       // split the arrows
      [&] { return run.Run(Move(bag, 12, pockets, 5)); },      // onto the pocket's arrows
      [&] { return run.Run(Move(bag, 6, equipment, 1)); },     // equip the cap
      [&] { return run.Run(Move(bag, 3, pockets, 3)); },       // cheese onto cheese
      [&] { return run.Run(Move(pockets, 0, bag, 13, 10)); },  // logs into the backpack
      [&] { return run.Run(Move(bag, 13, bag, 1)); },          // onto the backpack's logs
      [&] { return run.Run(Move(bag, 7, bag, 8)); },           // swap the blueprint and scroll
      [&] { return run.Run(Move(equipment, 1, bag, 6)); },     // take the cap off
      [&] { return run.Run(Move(pockets, 2, bag, 14)); },      // the fuel into the backpack
      [&] { return run.Run(Move(bag, 14, pockets, 2)); },      // and back
      [&] { return run.Run(std::make_shared<ApplyItemCmd>(kInventoryE2eOwn, pockets, 3, 1)); },
      [&] {
        return run.Run(std::make_shared<SetSceneObjectPlaceCmd>(kInventoryE2ePlayer,
                                                                SignedInAssembly::PlaceAt(31, 12)));
      },
      [&] {
        return run.Run(
            std::make_shared<CollectItemCmd>(kInventoryE2eRush, SignedInAssembly::PlaceAt(31, 12)));
      },
  };
  const std::vector<std::string> kinds = {"v", "v", "v", "v", "v", "v", "x", "v", "v", "v",
                                          "v", "v", "v", "v", "v", "v", "v", "x", "p", "c"};
  auto autoRefresh = core::App::Get<IAutoRefresh>();
  ASSERT_TRUE(autoRefresh);
  const size_t before = run.game.Requests().size();
  // No poll takes part of the batch while it is made.
  autoRefresh->SetAllowed(false);
  for (size_t step = 0; step < batch.size(); ++step) {
    const SignedInAssembly::Outcome done = batch[step]();
    EXPECT_EQ(done.ok, 1) << "step " << step << ": " << done.message;
  }
  Send("Sorted");
  autoRefresh->SetAllowed(true);

  std::vector<std::vector<PreliminaryActionDto>> carried;
  const std::vector<test_support::ReceivedRequest> requests = run.game.Requests();
  for (size_t i = before; i < requests.size(); ++i) {
    std::optional<InventoryE2eRequest> request;
    try {
      request = json::FromJsonStr<InventoryE2eRequest>(requests[i].body);
    } catch (const std::exception&) {
      continue;
    }
    if (request && request->Changes && !request->Changes->Actions.empty()) {
      carried.push_back(request->Changes->Actions);
    }
  }
  ASSERT_EQ(carried.size(), 1u) << "one request carries the batch";
  const std::vector<PreliminaryActionDto>& sent = carried.front();
  ASSERT_EQ(sent.size(), kinds.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(InventoryE2eKind(sent[i]), kinds[i]) << i;
    EXPECT_EQ(sent[i].Id, sent.front().Id + static_cast<int32_t>(i)) << i;
  }
  EXPECT_EQ(ClientSlot(bag, 1), std::make_pair(kPineLog, 24));
  EXPECT_EQ(ClientSlot(pockets, 1), std::make_pair(kStone, 3));
  ExpectAgreement("the batch sent");

  // The rush is collected once its collect state ends.
  run.Advance(std::chrono::seconds(30));
  Send("Collected");
  // The rush's wood fills the empty belt slot first.
  EXPECT_EQ(ClientSlot(equipment, kInventoryE2eBeltSlot), std::make_pair(kPineLog, 2));
  ExpectAgreement("the rush collected");

  const std::string held = run.ClientData();
  ASSERT_TRUE(run.FullRefresh());
  // The refresh's poll waits for the user thread's next tick, one grid step on: only the model's
  // time and the activity stamp move with it. The battle parameters' last change is the
  // stand-in's value once a whole state was taken.
  EXPECT_EQ(SignedInAssembly::JsonDifference(
                run.ClientData(), held, "data",
                {"data.t", "data.cd.e", "data.ac.b.lp", kInventoryE2eOnlineTime}),
            "");
  ExpectAgreement("the full refresh");
}

TEST_F(InventoryE2eTest, AMoveTheStandInRefusesGivesTheClientTheWholeState) {
  // Another device has taken the logs out of the first pocket meanwhile.
  run.ChangeStandInPlayer(
      [&](local_server::PlayerState& kept) { kept.Inventory.Inventory.Find(pockets)->Take(0); });
  ASSERT_EQ(run.Run(Move(pockets, 0, bag, 15)).ok, 1);
  EXPECT_NE(ClientSlot(bag, 15).first, 0);
  Send("Refused");
  EXPECT_EQ(ClientSlot(bag, 15).first, 0);
  EXPECT_EQ(ClientSlot(pockets, 0).first, 0);
  ExpectAgreement("the stand-in's data taken");
}

TEST_F(InventoryE2eTest, EachItemCommandRefusedOnceIsUndoneThenConfirmedOnBothSides) {
  struct Step {
    const char* method;
    std::function<SignedInAssembly::Outcome()> run;
  };
  const std::vector<Step> steps = {
      {"Skills.RepairItemWithToolbox",
       [&] { return run.Run(std::make_shared<RepairItemWithToolboxCmd>()); }},
      {"Inventory.ApplyTreasureMap",
       [&] {
         return run.Run(std::make_shared<ApplyTreasureMapCmd>(kInventoryE2eOwn, bag, 10,
                                                              SignedInAssembly::PlaceAt(10, 10)));
       }},
      {"Inventory.PlaceItem",
       [&] {
         return run.Run(std::make_shared<PlaceItemCmd>(kInventoryE2eSector, sectorFurniture, 0,
                                                       SignedInAssembly::PlaceAt(8, 12),
                                                       SignedInAssembly::PlaceAt(10, 10)));
       }},
  };
  const size_t cells = MapCells();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.method);
    const int32_t before = run.ClientHash();
    run.game.ScriptFault(step.method, kInventoryE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused = step.run();
    EXPECT_EQ(refused.error, 1);
    EXPECT_EQ(refused.code, kInventoryE2eFaultCode) << refused.message;
    EXPECT_EQ(run.ClientHash(), before);
    ExpectAgreement("refused");

    const SignedInAssembly::Outcome confirmed = step.run();
    EXPECT_EQ(confirmed.ok, 1) << confirmed.message;
    EXPECT_NE(run.ClientHash(), before);
    ExpectAgreement("confirmed");
  }

  EXPECT_EQ(MapCells(), cells + 1) << "the treasure map's location is on the map";

  // The placed campfire is collected back into the player's items.
  std::optional<local_server::PlayerState> kept = run.StandInPlayer();
  ASSERT_TRUE(kept);
  const int32_t campfire = kept->Scenes.Sector.NextObjectId - 1;
  EXPECT_EQ(
      run.Run(std::make_shared<CollectItemCmd>(campfire, SignedInAssembly::PlaceAt(10, 10))).ok, 1);
  run.Advance(std::chrono::seconds(30));
  Send("Campfire collected");
  ExpectAgreement("the campfire collected");
}

TEST_F(InventoryE2eTest, TheCrystalRepairThePutIntoTheChestAndTheBenchSupplyAgree) {
  const int32_t before = run.ClientHash();
  run.game.ScriptFault("Skills.RepairItemWithResources", kInventoryE2eFaultCode,
                       "Refused for the test.");
  const SignedInAssembly::Outcome refused = run.Run(std::make_shared<RepairItemWithResourcesCmd>());
  EXPECT_EQ(refused.code, kInventoryE2eFaultCode) << refused.message;
  EXPECT_EQ(run.ClientHash(), before);
  const SignedInAssembly::Outcome repaired =
      run.Run(std::make_shared<RepairItemWithResourcesCmd>());
  EXPECT_EQ(repaired.ok, 1) << repaired.message;
  ExpectAgreement("the crystal repair");

  // Everything from the backpack into the chest, from beside it.
  std::shared_ptr<PutItemsCmd> put;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const IInventoryWrapperReadonly* own = user.Inventories()->One(kInventoryE2eOwn);
    const IInventoryWrapperReadonly* sector = user.Inventories()->One(kInventoryE2eSector);
    ASSERT_TRUE(own && sector);
    const auto from = own->Storage(bag);
    const auto to = sector->Storage(chest);
    ASSERT_TRUE(from && to);
    put = std::make_shared<PutItemsCmd>();
    put->SetPlayerPlace(SignedInAssembly::PlaceAt(16, 10))
        .From(*own, {from.get()})
        .To(*sector, {to.get()});
  });
  ASSERT_TRUE(put);
  MovesKeptOverARefusedCarrier(
      "the backpack put into the chest", [&] { return run.Run(put); }, "Stocked");

  // Some of the bench's first ingredient into a free pocket, so that the supply has a stack to
  // fill.
  int32_t benchStorage = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto bench = user.Scenes()->Sector()->Object(kInventoryE2eBench);
    ASSERT_TRUE(bench && bench->StorageInfo);
    benchStorage = bench->StorageInfo->StorageId;
  });
  ASSERT_NE(benchStorage, 0);
  ASSERT_EQ(ClientSlot(pockets, 11), std::make_pair(0, 0));
  auto taken = Move(benchStorage, 0, pockets, 11, 5, kInventoryE2eSector, kInventoryE2eOwn);
  taken->SetPlayerPlace(SignedInAssembly::PlaceAt(13, 10));
  run.Advance(std::chrono::seconds(1));  // the walk from the chest to the bench
  const SignedInAssembly::Outcome took = run.Run(taken);
  ASSERT_EQ(took.ok, 1) << took.message;
  Send("Taken");
  EXPECT_EQ(ClientSlot(pockets, 11).second, 5);
  ExpectAgreement("the bench's ingredient taken");

  MovesKeptOverARefusedCarrier(
      "the bench supplied",
      [&] {
        auto supply = std::make_shared<SupplyItemsForBenchCmd>(kInventoryE2eBench);
        supply->SetPlayerPlace(SignedInAssembly::PlaceAt(13, 10));
        return run.Run(supply);
      },
      "Supplied");

  // A second sign-in over the same world shows all of it.
  const std::string held = run.ClientData();
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(SignedInAssembly::JsonDifference(
                run.ClientData(), held, "data",
                {"data.t", "data.cd", "data.ac.b.lp", kInventoryE2eOnlineTime}),
            "");
  ExpectAgreement("signed in again");
}

}  // namespace
}  // namespace game
