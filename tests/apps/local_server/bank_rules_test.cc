// The stand-in's bank storage: a new player's goods, additions in both storage forms, and the
// visit of the storage tab carried by a user request.

#include "apps/local_server/bank_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world_store.h"
#include "base/date_time.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

TEST(BankRulesTest, ANewPlayersStorageIsAnEntryListOfGoodsTheStaticSetKnows) {
  const PlayerState state = NewPlayerState(7, 1'800'000'000'000);
  const BankStorageSection& bank = state.Bank;
  // The list is dereferenced below, so its absence has to end the test here.
  ASSERT_TRUE(bank.NewBankItems);
  EXPECT_FALSE(bank.Items);
  EXPECT_FALSE(bank.Visited);
  // The counter stands one past the ids in use, 1 to 3. The request tests count on this when they
  // address the first added entry as 4.
  EXPECT_EQ(bank.NextBankItemId, 4);
  EXPECT_EQ(json::ToJsonStr(*bank.NewBankItems),
            R"([{"i":1,"t":3,"c":25},{"i":2,"t":11,"c":1,"d":0.5},{"i":3,"t":200001,"c":1}])");
  // Follows each entry from its good to the inventory item behind it. The two have separate type
  // ids, so a good that is known doesn't prove that its item is.
  for (const BankEntry& entry : *bank.NewBankItems) {
    const BankGoodRow* good = Rows().Bank.Good(entry.TypeId);
    ASSERT_TRUE(good) << entry.TypeId;
    ASSERT_TRUE(good->InventoryData);
    EXPECT_TRUE(Rows().Inventory.Item(good->InventoryData->ItemTypeId)) << entry.TypeId;
  }
  // The currencies and the effect good are goods of their own kinds.
  ASSERT_TRUE(Rows().Bank.Good(bank_goods::kCrystals));
  EXPECT_TRUE(Rows().Bank.Good(bank_goods::kCrystals)->ResourcesData);
  ASSERT_TRUE(Rows().Bank.Good(bank_goods::kExperienceIncrease50P12H));
  EXPECT_TRUE(Rows().Bank.Good(bank_goods::kExperienceIncrease50P12H)->EffectData);
  // An id without a row gives an empty result, which callers have to check before use.
  EXPECT_FALSE(Rows().Bank.Good(12345));

  const std::string whole = json::ToJsonStr(state);
  // Within the whole player state the storage sits under "bs", with the next id written ahead of
  // the entries.
  EXPECT_NE(whole.find(R"("bs":{"n":4,"b":[{"i":1,"t":3,"c":25})"), std::string::npos) << whole;
}

TEST(BankRulesTest, AnAdditionJoinsItsTypesFirstEntryUnlessItHasACoefficient) {
  // In the entry list, goods without a coefficient gather in the first entry of their type, as
  // the client adds them; goods with one, and goods of a type not held, get a new entry.
  BankStorageSection list = NewBankStorage();
  // 25 logs are held, so the first entry grows to 30. No entry is made, and the counter stays at
  // 4.
  list.Add(bank_goods::kPineLog, 5);
  ASSERT_EQ(list.NewBankItems->size(), 3u);
  EXPECT_EQ(list.NewBankItems->front().Count, 30);
  EXPECT_EQ(list.NextBankItemId, 4);
  list.Add(bank_goods::kStoneAxe, 1);
  EXPECT_EQ(list.NewBankItems->size(), 3u) << "joins the axe's entry whatever its coefficient";
  EXPECT_EQ(list.NewBankItems->at(1).Count, 2);
  // The coefficient forces a new entry although logs are held: it takes id 4 and moves the counter
  // to 5.
  list.Add(bank_goods::kPineLog, 2, 0.5);
  ASSERT_EQ(list.NewBankItems->size(), 4u);
  EXPECT_EQ(list.NewBankItems->back().Id, 4);
  EXPECT_EQ(list.NewBankItems->back().Count, 2);
  EXPECT_EQ(list.NewBankItems->back().DurabilityCoefficient, 0.5);
  EXPECT_EQ(list.NextBankItemId, 5);
  // Crystals aren't held yet, so even without a coefficient they get an entry of their own, with
  // id 5.
  list.Add(bank_goods::kCrystals, 3);
  ASSERT_EQ(list.NewBankItems->size(), 5u);
  EXPECT_EQ(list.NewBankItems->back().Id, 5);

  BankStorageSection byType;
  // Creating the map, even empty, is what selects the storage form by type; the entry list stays
  // absent through the additions below.
  byType.Items.emplace();
  byType.Add(bank_goods::kPineLog, 5);
  byType.Add(bank_goods::kPineLog, 7);
  byType.Add(bank_goods::kStoneAxe, 1, 0.25);
  EXPECT_FALSE(byType.NewBankItems);
  // Entries of this form are found by their type, so they use up no ids: the counter stays at 1
  // and an entry's id at 0.
  EXPECT_EQ(byType.NextBankItemId, 1);
  ASSERT_EQ(byType.Items->size(), 2u);
  // Both additions of logs end in one entry, 5 + 7 = 12.
  EXPECT_EQ((*byType.Items)[bank_goods::kPineLog].Count, 12);
  EXPECT_EQ((*byType.Items)[bank_goods::kPineLog].Id, 0);
  EXPECT_EQ((*byType.Items)[bank_goods::kStoneAxe].DurabilityCoefficient, 0.25);

  // The map form reads back from its wire form.
  const std::optional<BankStorageSection> read =
      json::FromJsonStr<BankStorageSection>(json::ToJsonStr(byType));
  ASSERT_TRUE(read && read->Items);
  EXPECT_EQ((*read->Items)[bank_goods::kPineLog].Count, 12);
}

TEST(BankRulesTest, OnlyTheVisitRecordIsTheBanksAction) {
  BankStorageSection bank = NewBankStorage();
  // Neither another kind of record nor text that isn't JSON is taken: both return false and leave
  // the visit unset.
  EXPECT_FALSE(ApplyBankPreliminaryAction(bank, RawJson{R"({"i":1,"t":5,"of":{"t":2}})"}));
  EXPECT_FALSE(ApplyBankPreliminaryAction(bank, RawJson{"not json"}));
  EXPECT_FALSE(bank.Visited);
  // The presence of "vb" decides; an empty object is enough.
  EXPECT_TRUE(ApplyBankPreliminaryAction(bank, RawJson{R"({"i":1,"t":5,"vb":{}})"}));
  EXPECT_TRUE(bank.Visited);
}

class BankRequestsTest : public test::StandInPlayerFixture {
 protected:
  // Takes the request's inner input, where "d" names an entry by its id and "i" names a good by
  // its type.
  GameReply Move(const std::string& input) {
    return handlers.Handle(
        Request("MoveBankItemToInventory",
                R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + "}"));
  }
  int32_t CarriedUnits(int32_t typeId) {
    // The storages come back as pointers into this state, so it needs a name and has to outlive
    // the count.
    PlayerState state = Kept();
    return UnitsIn(PocketsWithBackpack(state), slot_types::kRegular, typeId);
  }
  // Gives a copy of the entries, or an empty list when the storage has no entry list.
  std::vector<BankEntry> Entries() {
    return Kept().Bank.NewBankItems.value_or(std::vector<BankEntry>{});
  }
  // A second entry of a type the new player's storage holds (an addition would join the first).
  void AppendEntry(int32_t typeId, int32_t count) {
    world.Change([&](World& w) {
      BankStorageSection& bank = w.Accounts.front().Player->Bank;
      // Bypasses Add but keeps its numbering: the entry takes the counter's value, 4 in a new
      // storage, and the counter moves on to 5.
      bank.NewBankItems->push_back(BankEntry{bank.NextBankItemId++, typeId, count, std::nullopt});
    });
  }
};

TEST_F(BankRequestsTest, AnOrdinaryGoodMovesOneStackAtATimeKeepingItsShareOfDurability) {
  AppendEntry(bank_goods::kPineLog, 60);
  // Counted beforehand, since the player may already carry logs; the checks below look only at the
  // difference.
  const int32_t logs = CarriedUnits(item_types::kPineLog);
  // The entry of 60 (id 4) gives one stack of 50 and keeps 10.
  const test::StandInReplyRecord moved = Read(Move(R"({"d":4})"));
  EXPECT_FALSE(moved.Output);
  EXPECT_EQ(CarriedUnits(item_types::kPineLog), logs + 50);
  ASSERT_EQ(Entries().size(), 4u);
  EXPECT_EQ(Entries().back().Count, 10);

  // By good: the first entry of pine logs, 25, goes whole and leaves the storage.
  Read(Move(R"({"i":3})"));
  // The first move brought 50 and this one 25, so the player carries 75 more than at the start.
  EXPECT_EQ(CarriedUnits(item_types::kPineLog), logs + 75);
  ASSERT_EQ(Entries().size(), 3u);
  EXPECT_EQ(Entries().front().TypeId, bank_goods::kStoneAxe);

  // The axe keeps half of its 40 durability.
  const int32_t axes = CarriedUnits(item_types::kStoneAxe);
  // Entry 2 is the axe with coefficient 0.5, so the item made from it should have 40 * 0.5 = 20
  // durability.
  Read(Move(R"({"d":2})"));
  EXPECT_EQ(CarriedUnits(item_types::kStoneAxe), axes + 1);
  PlayerState state = Kept();
  bool halved = false;
  // The axe's slot isn't known and other axes may be carried, so each storage is searched for one
  // with the halved durability.
  for (ItemStorage* storage : PocketsWithBackpack(state)) {
    for (const auto& [id, item] : storage->Items) {
      if (item.TypeId == item_types::kStoneAxe && item.Equipment &&
          item.Equipment->Durability == 20) {
        halved = true;
      }
    }
  }
  EXPECT_TRUE(halved);
}

TEST_F(BankRequestsTest, FurnitureGoesWholeIntoTheHomeSectorsFurnitureStorage) {
  AppendEntry(bank_goods::kCampfire, 2);
  // Counts items and not units, so two campfires have to show up as two separate items.
  auto furnitureCount = [this] {
    int32_t count = 0;
    for (const auto& [id, storage] : Kept().Scenes.Sector.Inventory.Storages) {
      if (storage.TypeId != storage_types::kFurniture) continue;
      for (const auto& [itemId, item] : storage.Items) {
        count += item.TypeId == item_types::kCampfire ? 1 : 0;
      }
    }
    return count;
  };
  const int32_t before = furnitureCount();
  Read(Move(R"({"d":4})"));
  // Both campfires arrive through a single move, and entry 4 is gone from the storage afterwards.
  EXPECT_EQ(furnitureCount(), before + 2);
  for (const BankEntry& entry : Entries()) EXPECT_NE(entry.Id, 4);
}

TEST_F(BankRequestsTest, AMoveTheStorageOrTheInventoryCannotServeIsRefusedAndChangesNothing) {
  // No crystals are held, so the addition makes a new entry with id 4. The last case below moves
  // it and is refused, as crystals are a resource good and not an inventory item.
  world.Change([](World& w) { w.Accounts.front().Player->Bank.Add(bank_goods::kCrystals, 5); });
  struct Case {
    std::string input;
    int32_t code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {R"({"d":99})", 0, "Couldn't find bank item with [ 99 ] id."},
      {R"({"i":6})", 0, "Bank item '6' was not found."},
      {R"({"d":4})", 202, "[ 0 ] is not an inventory item."},
  };
  // The storage is kept as text, so one comparison after the refusals covers its entries, its
  // counter and the visit.
  const std::string before = json::ToJsonStr(Kept().Bank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const GameReply reply = Move(c.input);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  EXPECT_EQ(json::ToJsonStr(Kept().Bank), before);

  // Every regular slot carried is taken by an item that does not stack.
  world.Change([](World& w) {
    PlayerState& state = *w.Accounts.front().Player;
    const ItemTypeRow& axe = *Rows().Inventory.Item(item_types::kStoneAxe);
    for (ItemStorage* storage : PocketsWithBackpack(state)) {
      const StorageTypeRow& type = *Rows().Inventory.Storage(storage->TypeId);
      // Each axe takes the index just found, so the loop ends once the storage has no free regular
      // slot.
      while (std::optional<int32_t> free = FreeIndex(*storage, type, slot_types::kRegular)) {
        storage->Add(*free, axe.New(1));
      }
    }
  });
  // The axe's entry can be moved when there is room, as an earlier test shows, so the full slots
  // are the only reason left for this refusal.
  const GameReply full = Move(R"({"d":2})");
  ASSERT_TRUE(full.isFault);
  EXPECT_EQ(full.faultCode, 203);
  EXPECT_EQ(full.json, "Cannot apply item: no space in inventory.");
  // The text from before the slots were filled still fits, as filling them touches the carried
  // storages and not the bank.
  EXPECT_EQ(json::ToJsonStr(Kept().Bank), before);
}

TEST_F(BankRequestsTest, TheVisitRidesWithAnyUserRequestAndTheOpeningLogIsAnswered) {
  const int64_t revision = Kept().Revision;
  const std::string at = std::to_string(Kept().NormalizationTime);
  // The visit record travels in the request's own list of actions under "l", in the form
  // ApplyBankPreliminaryAction takes.
  const GameReply reply = handlers.Handle(
      Request("AutoRefresh", R"({"r":)" + std::to_string(revision) + R"(,"l":{"a":[{"i":1,"t":)" +
                                 at + R"(,"vb":{}}]}})"));
  const test::StandInReplyRecord read = Read(reply);
  EXPECT_EQ(read.Revision, revision + 1);
  EXPECT_FALSE(read.FullReason);
  EXPECT_NE(reply.json.find(R"("u":{"a":[]})"), std::string::npos) << reply.json;
  EXPECT_TRUE(Kept().Bank.Visited);

  const GameReply logged = handlers.Handle(Request("LogOpenBank", R"({"b":2,"m":{"m":0}})"));
  ASSERT_FALSE(logged.isFault);
  EXPECT_EQ(logged.json, "{}");
  // The log call is answered without a new revision: the kept one is still the one the refresh
  // made.
  EXPECT_EQ(Kept().Revision, revision + 1);
}

}  // namespace
}  // namespace local_server
