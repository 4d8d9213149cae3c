// The stand-in's PvP chests: the thief's table of the home sector, the neighbours' camps, and a
// chest opened on the table (started, stopped, boosted and completed in the advance).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/static_set.h"
#include "base/date_time.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Checks the chest rules at two levels: the first tests call the rule functions on states built in
// place, while the fixture's tests send requests through the handlers and then reread the kept
// player. The fixture starts each of its tests with one chest in the table's open slot. Starting a
// chest only records an order with an end time; the goods appear when a later request runs the
// advance past that time, so a test moves the clock and then sends ConfirmActivity.
constexpr int32_t kThiefsTableType = 50030;
constexpr int32_t kOpenSlot = 8;

// Zero stands for a scene without the table, so a test asserts against it before it relies on the
// id.
int32_t TableIdOf(const Scene& scene) {
  for (const auto& [id, object] : scene.Objects) {
    if (object.TypeId == kThiefsTableType) return id;
  }
  return 0;
}

// The pointer leads into the scene's own objects and is good only while that object stays there;
// null means no chest.
const SceneObject* PvpChestIn(const Scene& scene) {
  for (const auto& [id, object] : scene.Objects) {
    if (object.TypeId == kPvpChestObjectType) return &object;
  }
  return nullptr;
}

// Goes from the table object to its storage id, then to that storage in the scene's inventory.
// Neither lookup is checked, so the scene must hold a table with a storage. The reference lives no
// longer than the scene.
ItemStorage& TableStorage(Scene& scene) {
  return *scene.Inventory.Find(scene.Find(TableIdOf(scene))->Storage->StorageId);
}

TEST(StandInRaidWorldTest, TheHomeSectorHasAThiefsTableAndTheNeighboursWithOneACamp) {
  PlayerState state = NewPlayerState(7, 1'800'000'000'000);
  Scene& sector = state.Scenes.Sector;
  ASSERT_NE(TableIdOf(sector), 0);
  const ItemStorage& table = TableStorage(sector);
  EXPECT_EQ(Rows().Inventory.Storage(table.TypeId)->SlotTypeAt(kOpenSlot),
            slot_types::kPvpChestOpen);
  EXPECT_TRUE(table.Slots.empty());
  EXPECT_TRUE(state.Raids.Report) << "an unread report of a raid before the first sign-in";
  EXPECT_EQ(state.Raids.LastAttackerId, 9001);

  const World world = NewWorld();
  std::vector<int64_t> camps;
  for (const auto& [userId, record] : world.NeighbourCamps) {
    camps.push_back(userId);
    const Neighbour* neighbour = FindNeighbour(world.Neighbours, userId);
    ASSERT_TRUE(neighbour);
    EXPECT_TRUE(neighbour->Note.HasThiefsTable);
    // A copy, because the world is const here and TableStorage takes a scene it may change.
    Scene camp = record.Camp;
    EXPECT_TRUE(TableStorage(camp).Slots.empty()) << "no chest waits on the camp's table";
    const SceneObject* chest = PvpChestIn(camp);
    ASSERT_TRUE(chest && chest->Storage);
    EXPECT_EQ(camp.Inventory.Find(chest->Storage->StorageId)->Slots.size(), 2u) << "two stacks";
  }
  // The vector comparison covers the order as well, so the camps must come out by ascending user
  // id.
  EXPECT_EQ(camps, (std::vector<int64_t>{9001, 9002, 9003}));
}

TEST(StandInRaidWorldTest, ARaidersCollectMakesTheCampsChestAChestItemOfItsGoods) {
  constexpr int64_t kCollectedAt = 1'800'000'100'000;
  PlayerState state = NewPlayerState(7, 1'800'000'000'000);
  // The camp is copied out, since the temporary world is gone at the end of this statement.
  Scene camp = NewWorld().NeighbourCamps[9001].Camp;
  const SceneObject* chest = PvpChestIn(camp);
  ASSERT_TRUE(chest);
  // The id is saved now because the second collect removes the object that the pointer refers to.
  const int32_t chestId = chest->Id;
  SceneObject owner;
  owner.State.Current.Collect = TargetPart{chestId};
  const auto carriedChests = [&] {
    std::vector<Item> chests;
    for (const ItemStorage* storage : PocketsWithBackpack(state)) {
      for (const auto& [id, item] : storage->Items) {
        if (item.PvpChest) chests.push_back(item);
      }
    }
    return chests;
  };

  CompleteCollect(state, camp, owner, kCollectedAt);
  EXPECT_TRUE(camp.Find(chestId)) << "without a raid of the player's own the chest stays";
  EXPECT_TRUE(carriedChests().empty());

  // The outcome is the only thing that changes between the two collects, so it alone accounts for
  // the chest leaving the camp for the player's pockets.
  state.Raids.Outcome.emplace();
  state.Raids.Outcome->DefenderId = 9001;
  CompleteCollect(state, camp, owner, kCollectedAt);
  EXPECT_FALSE(camp.Find(chestId));
  const std::vector<Item> chests = carriedChests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_EQ(chests[0].TypeId, item_types::kPvpChest);
  // Comparing the JSON text checks the defender, the goods with their order and the expiry at
  // once. The expiry is 1,800,000,100,000 + 86,400,000 = 1,800,086,500,000.
  EXPECT_EQ(json::ToJsonStr(*chests[0].PvpChest),
            json::ToJsonStr(PvpChestPart{
                9001,
                {{item_types::kPineLog, 6, std::nullopt}, {item_types::kStone, 4, std::nullopt}},
                kCollectedAt + 1440 * 60 * 1000}))
      << "the goods by type, kept for the item type's 1,440 minutes";
}

class StandInChestsTest : public test::StandInPlayerFixture {
 protected:
  StandInChestsTest() {
    Send("ConfirmActivity");  // brings the hour away forward
    world.Change([](World& w) {
      Scene& sector = w.Accounts.front().Player->Scenes.Sector;
      // The expiry lies an hour past kStartMs, far beyond the two minutes at most that these tests
      // advance, so the chest is refused as expired only where a test rewrites that time.
      Item chest = Rows().Inventory.Item(item_types::kPvpChest)->New(1);
      chest.PvpChest = PvpChestPart{
          9001,
          {{item_types::kPineLog, 6, std::nullopt}, {item_types::kStone, 4, std::nullopt}},
          kStartMs + 60 * 60 * 1000};
      TableStorage(sector).Add(kOpenSlot, std::move(chest));
    });
    tableId = TableIdOf(Kept().Scenes.Sector);
  }

  // A request of a client behind the kept revision that knows the server's present time.
  GameReply Send(const std::string& method, const std::string& input = "{}") {
    const int64_t now = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
    // The time is cut down to a whole 100 ms, so 123,456 becomes 123,400 and the client's time is
    // never ahead of the server's.
    return handlers.Handle(Request(
        method, R"({"r":1,"t":)" + std::to_string(now - now % 100) + R"(,"o":)" + input + "}"));
  }
  // Folds a reply into one string, such as "171 Object with '999' was not found.", so that one
  // comparison checks both code and text. The output of a request that passes is dropped.
  std::string Outcome(const std::string& method, const std::string& input) {
    const GameReply reply = Send(method, input);
    return reply.isFault ? std::to_string(reply.faultCode) + " " + reply.json : "ok";
  }
  std::string Table() const { return R"({"i":)" + std::to_string(tableId) + "}"; }
  // Returns the storage by value, because a reference into the local state would dangle after the
  // return.
  ItemStorage KeptTable() {
    PlayerState kept = Kept();
    return TableStorage(kept.Scenes.Sector);
  }
  // An unset list reads as an empty one, so the tests needn't tell the two apart.
  std::vector<ChestOpenOrderRecord> Orders() {
    return Kept().Raids.Orders.value_or(std::vector<ChestOpenOrderRecord>());
  }
  double Crystals() { return Kept().Account.Resources.Crystals; }

  int32_t tableId = 0;
};

TEST_F(StandInChestsTest, AStartedChestOpensInTheAdvanceIntoTheTablesStorage) {
  const int64_t startedAt = Read(Send("Raids.StartPvpChestOpen", Table())).ServerTime;
  const std::vector<ChestOpenOrderRecord> orders = Orders();
  ASSERT_EQ(orders.size(), 1u);
  const ChestOpenOrderRecord& order = orders.front();
  EXPECT_EQ(order.Id, 1);
  EXPECT_EQ(Kept().Raids.NextOrderId, 2);
  EXPECT_EQ(order.TableId, tableId);
  // Both times count from the reply's own server time. The end is 120,000 / 1.1 = 109,090.9,
  // rounded to 109,091 ms later.
  EXPECT_EQ(order.StartedAt, startedAt);
  // Two minutes over the table's bonus of 0.1 and 1, to the millisecond.
  EXPECT_EQ(order.WillBeCompletedAt, startedAt + std::llround(120'000 / 1.1));
  // The chest's storage is also the target, which is why the goods turn up on the table itself
  // below.
  EXPECT_EQ(order.OpeningChestRoute.Index, kOpenSlot);
  EXPECT_EQ(order.OpeningChestRoute.StorageId, order.TargetStorageRoute.StorageId);
  EXPECT_EQ(Outcome("Raids.StartPvpChestOpen", Table()),
            "0 Couldn't start opening: Another chest is already opening.");

  // Two minutes pass the end at 109,091 ms, but the chest opens only once the next request runs
  // the advance.
  clock.Advance(std::chrono::minutes(2));
  Send("ConfirmActivity");
  const ItemStorage table = KeptTable();
  EXPECT_FALSE(table.At(kOpenSlot)) << "the chest is gone";
  // The goods fill the first slots in the order the chest lists them.
  ASSERT_TRUE(table.At(0) && table.At(1));
  EXPECT_EQ(table.At(0)->TypeId, item_types::kPineLog);
  EXPECT_EQ(table.At(0)->Count(), 6);
  EXPECT_EQ(table.At(1)->TypeId, item_types::kStone);
  EXPECT_EQ(table.At(1)->Count(), 4);
  EXPECT_TRUE(Orders().empty());
}

TEST_F(StandInChestsTest, ABoostChargesTheMinutesLeftAndCompletesAtOnce) {
  Send("Raids.StartPvpChestOpen", Table());
  clock.Advance(std::chrono::seconds(30));
  const double before = Crystals();
  const test::StandInReplyRecord boosted = Read(Send("Raids.BoostPvpChestOpen", R"({"i":1})"));
  // 79.1 s left of 109.1: 1.32 minutes at 3 crystals is 3.96, charged as 4.
  ASSERT_TRUE(boosted.Output);
  EXPECT_EQ(boosted.Output->Text, R"({"p":{"g":4,"t":0}})");
  EXPECT_EQ(before - Crystals(), 4);
  // A boost moves the order's end to the present and leaves the order in the list, so a second
  // boost finds it and is refused as completed rather than as unknown.
  EXPECT_EQ(Orders().front().WillBeCompletedAt, boosted.ServerTime);
  EXPECT_EQ(Outcome("Raids.BoostPvpChestOpen", R"({"i":1})"),
            "0 Couldn't boost [ 1 ] order: it's already completed.");
  EXPECT_EQ(Outcome("Raids.BoostPvpChestOpen", R"({"i":5})"),
            "0 Couldn't find order with [ 5 ] id.");
  // The goods still need an advance, so the clock moves a little and another request follows.
  clock.Advance(std::chrono::milliseconds(100));
  Send("ConfirmActivity");
  EXPECT_TRUE(Orders().empty());
  EXPECT_TRUE(KeptTable().At(0));
}

TEST_F(StandInChestsTest, AStopDropsTheChestAndItsOrder) {
  Send("Raids.StartPvpChestOpen", Table());
  // A wrong id is refused and leaves order 1 in place for the next stop.
  EXPECT_EQ(Outcome("Raids.StopPvpChestOpen", R"({"i":2})"),
            "0 Couldn't find order with [ 2 ] id.");
  EXPECT_EQ(Outcome("Raids.StopPvpChestOpen", R"({"i":1})"), "ok");
  EXPECT_TRUE(Orders().empty());
  EXPECT_TRUE(KeptTable().Slots.empty()) << "the chest went with the order, its goods unopened";
}

TEST_F(StandInChestsTest, AStartIsRefusedWithoutAThiefsTableAChestOrATimeLeft) {
  const std::string table = std::to_string(tableId);
  // An unknown object has a fault code of its own, while the refusals about the table and its
  // chest share code 0.
  EXPECT_EQ(Outcome("Raids.StartPvpChestOpen", R"({"i":999})"),
            "171 Object with '999' was not found.");
  EXPECT_EQ(Outcome("Raids.StartPvpChestOpen", R"({"i":2})"),
            "0 Couldn't start opening: expected [ 2 ] to be [ ThiefsTable ], but got [ "
            "CarpentersBench ].");
  world.Change([](World& w) {
    Item* chest = TableStorage(w.Accounts.front().Player->Scenes.Sector).At(kOpenSlot);
    chest->PvpChest->WillExpireAt = kStartMs;
  });
  // Only the first 53 characters are compared, which leaves out the rest of the printed time.
  EXPECT_EQ(Outcome("Raids.StartPvpChestOpen", Table()).substr(0, 53),
            "0 Couldn't start opening: chest was expired at [ 1800");
  // The chest is taken away after the expiry check, as that check needs one in the slot.
  world.Change(
      [](World& w) { TableStorage(w.Accounts.front().Player->Scenes.Sector).Take(kOpenSlot); });
  EXPECT_EQ(
      Outcome("Raids.StartPvpChestOpen", Table()),
      "0 Couldn't start opening: didn't find chest in PvpChestOpen in [ " + table + " ] table.");
  EXPECT_TRUE(Orders().empty());
}

}  // namespace
}  // namespace local_server
