// PvP chests opened on the thief's table (the orders: their fill, start checks, boost price,
// stop and the opening event) and the stolen items (added at death, bought back, expired).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/empty_pvp_chest_opened_notification.h"
#include "game/models/gameplay/modules/raids/events/n_event_pvp_chest_opened.h"
#include "game/models/gameplay/modules/raids/events/n_event_stolen_item_expired.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/events/n_event_upgrade.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_time_service.h"
#include "support/inventory_bed.h"
#include "support/pvp_chest_bed.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using test::kOrderNow;
using test::OrderScene;
using test::OrderStatics;
// Exercises the chest orders and the stolen items directly on the player's raids wrapper, without
// commands or network. Build fills the data from JSON, a test calls a check or a change, and the
// result is read from the data, the storage's JSON or the queued events. Changes hand back an undo
// that is run against the model to show what it restores. Timed events are applied by calling
// PostProcess by hand, so no test has to wait for an order or an entry to run out.
constexpr int64_t kMinuteMs = 60000;

// Compared with the whole result of TakeEvents, so an extra event fails the test as much as a
// missing one.
const std::vector<std::string> kStolenChanged{
    "SpStolenItemsWrapper.OnChanged(IGameplayModelReadonly)"};
// A redeem changes both the balance and the stolen list, and its undo queues the same two events
// again.
const std::vector<std::string> kRedeemChanged{
    "AccountWrapper.OnChanged(IGameplayModelReadonly)",
    "SpStolenItemsWrapper.OnChanged(IGameplayModelReadonly)"};

class RaidChestsTest : public ::testing::Test, protected test::InventoryBed {
 protected:
  // The fake time is set before Build, so the data is built at kOrderNow.
  RaidChestsTest() {
    time->Set(kOrderNow);
    Build();
  }

  // Can be called again within a test: it replaces the data sections, so running orders and
  // earlier balances are gone and pointers taken before belong to the old data. The arguments
  // choose whether the chest lies in the opening slot, the table's type, whether the chest is
  // empty, and the table's bonus as JSON text.
  void Build(bool opened = true, int32_t table = 50030, bool empty = false,
             const std::string& bonus = "0.5") {
    statics->Set(test::ReadStaticData(OrderStatics(bonus)));
    data->HeroData =
        json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"xp":10,"b":{"hp":10}})");
    data->SceneData =
        json::FromJsonStr<std::shared_ptr<UserSceneData>>(OrderScene(opened, table, empty));
    data->MapData = std::make_shared<UserMapData>();
    data->MapData->InSceneState =
        std::make_shared<UserMapStateInScene>(EntityId::User(7), 1, kOrderNow);
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":40,"t":100}})");
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"n":1,"b":[]})");
    // The next order gets id 5 and the next stolen entry id 4. Entry 3 is already there: 3 pieces
    // of type 6 at half durability.
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(
        R"({"n":5,"l":{"n":4,"i":[{"i":3,"t":6,"c":3,"e":1798460000000,"d":0.5}]}})");
    data->GameSettingsData = json::FromJsonStr<std::shared_ptr<UserGameSettingsData>>(R"({"i":1})");
    data->NormalizationTime = kOrderNow;
    SetContainer(R"({"i":1,"n":2,"g":{"1":{"i":1,"y":1,"x":4,"t":[],"s":{}}}})");
  }

  SpRaidsWrapper& Raids() const { return *player->Raids(); }
  const ISceneWrapperReadonly& Sector() const { return *player->Scenes()->Sector(); }
  // Turns a refusal into its code and message, as in "5 ...", and gives "ok" when the step passes.
  // Only LogicException is caught; any other exception fails the test.
  std::string Failure(const std::function<void()>& step) {
    try {
      step();
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
    return "ok";
  }
  // The whole storage as text, so that one comparison covers both items and slots when a test
  // checks that nothing changed or that an undo was complete.
  std::string TableJson() const {
    const ISceneWrapperReadonly& sector = Sector();
    return json::ToJsonStr(*sector.Inventory()->RequiredStorage(20)->Storage());
  }

  // Has to be declared before timeSlot, which is initialised from it.
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  core::test::ScopedService<ITimeService> timeSlot{time};
};

// The time is divided by one plus the bonus: 90 / (1 + 0.5) = 60 minutes. The order stores a route
// to the chest, index 12 of storage 20, and not the chest itself. Undoing the start also turns the
// counter back from 6 to 5.
TEST_F(RaidChestsTest, AStartedOrderOpensTheChestOverItsTimeDividedByTheTablesBonus) {
  auto undo = Raids().Orders().Start(Sector(), 2);
  ASSERT_EQ(Raids().Orders().All().size(), 1u);
  const auto order = Raids().Orders().All().front();
  EXPECT_EQ(json::ToJsonStr(*order),
            R"({"i":5,"a":2,"r":1798455600000,"c":)" +
                std::to_string(kOrderNow.ToUnixTimeMilliseconds() + 60 * kMinuteMs) +
                R"(,"s":{"c":3,"s":20,"i":12},"t":{"c":3,"s":20}})")
      << "90 minutes on a 0.5 bonus are 60";
  EXPECT_EQ(data->RaidsData->NextOrderId, 6);
  undo->Undo(model);
  EXPECT_TRUE(Raids().Orders().All().empty());
  EXPECT_EQ(data->RaidsData->NextOrderId, 5);

  // A bonus of -1 or below would divide by zero or less: no bonus.
  Build(true, 50030, false, "-1");
  (void)Raids().Orders().Start(Sector(), 2);
  EXPECT_EQ(Raids().Orders().All().front()->WillBeCompletedAt,
            kOrderNow + base::TimeSpan::FromMinutes(90));
}

TEST_F(RaidChestsTest, StartChecksRunInOrder) {
  const std::string chest = ToString(static_cast<InventoryItemTypeId>(20));
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 2, kOrderNow); }), "ok");
  EXPECT_NE(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 99, kOrderNow); }), "ok")
      << "the scene's own lookup";
  // The chest expires 60 minutes after kOrderNow. The check takes its moment from the argument, so
  // no clock has to move, and the expiry moment itself already counts as expired. That makes both
  // times in the message equal.
  const base::DateTime late = kOrderNow + base::TimeSpan::FromMinutes(60);
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 2, late); }),
            base::Format("0 Couldn't start opening: chest was expired at [ {0} ] while now is "
                         "[ {0} ].",
                         late))
      << "expired at the very moment";
  (void)Raids().Orders().Start(Sector(), 2);
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 2, kOrderNow); }),
            "0 Couldn't start opening: Another chest is already opening.");

  // Building anew also drops the order started above, which would otherwise be reported as another
  // chest already opening.
  Build(false);
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 2, kOrderNow); }),
            "0 Couldn't start opening: didn't find chest in PvpChestOpen in [ 2 ] table.");
  // Start refuses a missing chest by itself, even when EnsureCanStart was not called first.
  EXPECT_EQ(Failure([&] { (void)Raids().Orders().Start(Sector(), 2); }),
            "0 Couldn't start opening: didn't find chest in PvpChestOpen in [ 2 ] table.")
      << "the fill without a chest";
  // The chest is in its slot again, so the table's type is the only thing left to refuse.
  Build(true, 50101);
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanStart(Sector(), 2, kOrderNow); }),
            "0 Couldn't start opening: expected [ 2 ] to be [ ThiefsTable ], but got [ " +
                ToString(static_cast<SceneObjectTypeId>(50101)) + " ].");
}

TEST_F(RaidChestsTest, ABoostCostsTheCeilingOfTheMinutesLeftAndACompletedOrderCannotBeBoosted) {
  (void)Raids().Orders().Start(Sector(), 2);
  const auto order = Raids().Orders().All().front();
  const auto& rows = *statics->Data();
  // The order is the live object from the list, so setting its end here is what the price and the
  // checks below see. 10.2 minutes at 3 crystals are 30.6, rounded up to 31.
  order->WillBeCompletedAt = kOrderNow + base::TimeSpan::FromMilliseconds(612000);  // 10.2 min
  EXPECT_EQ(order->BoostPrice(kOrderNow, rows).Crystals, 31);
  // Eleven minutes on, the order ended 0.8 minutes ago; the price stops at 0 rather than turning
  // negative and paying crystals out.
  EXPECT_EQ(order->BoostPrice(kOrderNow + base::TimeSpan::FromMinutes(11), rows).Crystals, 0)
      << "never below 0";
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanBoost(5, kOrderNow); }), "ok");
  // One crystal short of the 31, which is refused with code 5; the 40 from Build passed the same
  // check a line earlier.
  data->AccountData->Resources->Crystals = 30;
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanBoost(5, kOrderNow); }).substr(0, 2), "5 ");
  // An order counts as completed from its end moment on, not only after it.
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanBoost(5, order->WillBeCompletedAt); }),
            "0 Couldn't boost [ 5 ] order: it's already completed.");
  EXPECT_EQ(Failure([&] { Raids().Orders().EnsureCanBoost(6, kOrderNow); }),
            "0 Couldn't find order with [ 6 ] id. There are only: [ 5 → " +
                ToString(static_cast<InventoryItemTypeId>(20)) + " ].");

  // The balance is still 30, below the price, and Boost goes through all the same. Having enough
  // crystals is the caller's duty, checked by EnsureCanBoost beforehand.
  auto undo = Raids().Orders().Boost(5, kOrderNow);
  EXPECT_TRUE(order->IsCompleted(kOrderNow));
  undo->Undo(model);
  // The undo puts back the exact former end, including the 0.2 minutes.
  EXPECT_EQ(order->WillBeCompletedAt, kOrderNow + base::TimeSpan::FromMilliseconds(612000));
}

TEST_F(RaidChestsTest, StoppingTakesTheChestAndTheOrderAndItsUndoPutsBothBack) {
  (void)Raids().Orders().Start(Sector(), 2);
  // Taken after the start, as this is the state the undo of the stop must bring back.
  const std::string started = TableJson();
  auto undo = Raids().Orders().Stop(5);
  EXPECT_TRUE(Raids().Orders().All().empty());
  EXPECT_EQ(TableJson().find(R"({"i":12,"m":3})"), std::string::npos) << "the slot goes too";
  undo->Undo(model);
  EXPECT_EQ(TableJson(), started);
  EXPECT_EQ(Raids().Orders().All().size(), 1u);
}

TEST_F(RaidChestsTest, AnOpenedChestPutsItsGoodsIntoTheTableAndGoesWithItsOrder) {
  // Build runs again for both cases, so the second does not see the table left by the first.
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty chest" : "chest with goods");
    Build(true, 50030, empty);
    (void)Raids().Orders().Start(Sector(), 2);
    const auto order = Raids().Orders().All().front();
    (void)TakeEvents();
    // Applied at kOrderNow although the order ends 60 minutes later: PostProcess opens the chest
    // whenever it is called, and waiting for the right time is left to its caller.
    NEventPvpChestOpened(order->WillBeCompletedAt, order).PostProcess(model, kOrderNow);
    EXPECT_TRUE(Raids().Orders().All().empty());
    const std::string table = TableJson();
    EXPECT_EQ(table.find(R"({"i":12,"m":3})"), std::string::npos);
    // The goods, type 3, must lie in the table exactly when the chest held some; opening an empty
    // chest must not create an item.
    EXPECT_EQ(table.find(R"("t":3,"s":{"c":3})") != std::string::npos, !empty) << table;
    const auto events = TakeEvents();
    EXPECT_NE(
        std::find(events.begin(), events.end(), "SpRaidsWrapper.OnChanged(IGameplayModelReadonly)"),
        events.end());
    // The player is told only about an empty chest, since goods show in the table by themselves.
    // With goods the queue has to be empty.
    const auto notification = player->Notifications()->Dequeue();
    EXPECT_EQ(notification != nullptr, empty);
    if (notification) {
      EXPECT_NE(dynamic_cast<const EmptyPvpChestOpenedNotification*>(notification.get()), nullptr);
    }
  }
}

// The order finds its chest through the stored route. When the route leads to an empty slot, the
// order is still removed and the raids event still queued, so that it cannot block the table for
// later starts, but the storage is left untouched.
TEST_F(RaidChestsTest, AnOrderWhoseChestIsGoneIsRemovedWithoutOpening) {
  (void)Raids().Orders().Start(Sector(), 2);
  const auto order = Raids().Orders().All().front();
  order->OpeningChestRoute.Index = 11;  // an empty store slot: the chest was moved away
  const std::string before = TableJson();
  (void)TakeEvents();
  NEventPvpChestOpened(order->WillBeCompletedAt, order).PostProcess(model, kOrderNow);
  EXPECT_TRUE(Raids().Orders().All().empty());
  EXPECT_EQ(TableJson(), before) << "nothing opened";
  const auto events = TakeEvents();
  EXPECT_NE(
      std::find(events.begin(), events.end(), "SpRaidsWrapper.OnChanged(IGameplayModelReadonly)"),
      events.end());
}

TEST_F(RaidChestsTest, AnUpgradedTableTakesTheRunningOrderWithItsBonusFromTheFirstStart) {
  (void)Raids().Orders().Start(Sector(), 2);
  const auto order = Raids().Orders().All().front();
  SpSceneWrapper& sector = *player->Scenes()->Sector();
  NEventUpgrade(kOrderNow, sector.RequiredObject(2), sector).PostProcess(model, kOrderNow);
  // Looked up by the type after the upgrade, 50031; the order must now carry the id of whichever
  // object that is.
  const auto table = sector.RequiredObject(SceneObjectTypeId{50031});
  EXPECT_EQ(order->TableId, table->Id);
  EXPECT_EQ(order->StartedAt, kOrderNow);
  // The new bonus applies to the whole opening: 90 / (1 + 1) = 45 minutes, where the old table
  // needed 60.
  EXPECT_EQ(order->WillBeCompletedAt, kOrderNow + base::TimeSpan::FromMinutes(45))
      << "90 minutes on a bonus of 1";
  // ChestTypeId resolves the order's route against the model, so this holds only if the chest and
  // the route to it moved together.
  EXPECT_EQ(order->ChestTypeId(model), static_cast<InventoryItemTypeId>(20)) << "the chest moved";
}

// A new entry takes the counter's id, 4, and expires 7 days after now. Undoing it removes the
// entry but leaves the counter at 5, unlike an order's start, whose undo also restores the
// counter. For a PvP chest, type 20, Add records nothing and raises no error.
TEST_F(RaidChestsTest, LostItemsAreRecordedButAPvpChestIsNot) {
  InventoryItem stone;
  stone.TypeId = static_cast<InventoryItemTypeId>(6);
  auto undo = Raids().StolenItems().Add(stone, 4);
  ASSERT_EQ(Raids().StolenItems().All().size(), 2u);
  const auto entry = Raids().StolenItems().All().back();
  EXPECT_EQ(json::ToJsonStr(*entry),
            R"({"i":4,"t":6,"c":4,"e":)" +
                std::to_string(kOrderNow.ToUnixTimeMilliseconds() + 7 * 24 * 60 * kMinuteMs) + "}");
  undo->Undo(model);
  EXPECT_EQ(Raids().StolenItems().All().size(), 1u);
  EXPECT_EQ(data->RaidsData->StolenItems->NextId, 5) << "the counter stays increased";

  InventoryItem chest;
  chest.TypeId = static_cast<InventoryItemTypeId>(20);
  (void)Raids().StolenItems().Add(chest, 1);
  EXPECT_EQ(Raids().StolenItems().All().size(), 1u);
}

TEST_F(RaidChestsTest, ABuyBackPaysTheDurabilityPriceAndPutsTheGoodIntoTheBank) {
  EXPECT_EQ(Failure([&] { Raids().StolenItems().EnsureCanRedeem(3, 2); }), "ok");
  // The count must lie between 1 and the entry's own count, so with 3 left both 0 and 4 are
  // refused; an unknown id is refused before any count is looked at.
  const struct {
    int32_t id;
    int32_t count;
    std::string failure;
  } refused[] = {
      {9, 1, "0 Couldn't find stolen item with [ 9 ] id."},
      {3, 0, "0 Couldn't redeem [ 3 ] stolen item: asked [ 0 ] but there are only [ 3 ]."},
      {3, 4, "0 Couldn't redeem [ 3 ] stolen item: asked [ 4 ] but there are only [ 3 ]."},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Failure([&] { Raids().StolenItems().EnsureCanRedeem(c.id, c.count); }), c.failure);
  }
  // Three pieces cost 3 × 2 = 6, so 5 is one too few and gives code 5.
  data->AccountData->Resources->SoftCurrency = 5;
  EXPECT_EQ(Failure([&] { Raids().StolenItems().EnsureCanRedeem(3, 3); }).substr(0, 2), "5 ")
      << "3 at 2 each";
  data->AccountData->Resources->SoftCurrency = 100;

  const auto entry = Raids().StolenItems().One(3);
  (void)TakeEvents();
  auto undo = Raids().StolenItems().Redeem(3, 3);
  // A recycling value of 4 at durability 0.5 makes 2 apiece, so 3 pieces take 6 from 100.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 94) << "4 at half durability is 2";
  EXPECT_TRUE(Raids().StolenItems().All().empty()) << "none left";
  // The stone arrives as its bank good 501, with the bank's next id, 1, and keeps its durability
  // of 0.5.
  EXPECT_EQ(json::ToJsonStr(*data->BankStorageData->NewBankItems),
            R"([{"i":1,"t":501,"c":3,"d":0.5}])");
  EXPECT_EQ(TakeEvents(), kRedeemChanged);

  undo->Undo(model);
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 100);
  ASSERT_EQ(Raids().StolenItems().All().size(), 1u);
  // The very same entry object comes back, not a copy, so pointers taken before the redeem stay
  // valid after its undo.
  EXPECT_EQ(Raids().StolenItems().All().front(), entry);
  EXPECT_EQ(entry->Count, 3);
  EXPECT_EQ(json::ToJsonStr(*data->BankStorageData->NewBankItems), "[]");
  EXPECT_EQ(TakeEvents(), kRedeemChanged);
}

TEST_F(RaidChestsTest, APriceBeyondTheIntegerRangeIsClampedAndNeverAffordedByWrapping) {
  // The entry's count is raised as well, otherwise the check for too many pieces would refuse
  // before any price is worked out.
  Raids().StolenItems().One(3)->Count = std::numeric_limits<int32_t>::max();
  data->AccountData->Resources->SoftCurrency = 1e12;
  // count × 2 does not fit 32 bits: the price stays at the largest value instead of wrapping.
  EXPECT_EQ(Failure([&] {
              Raids().StolenItems().EnsureCanRedeem(3, std::numeric_limits<int32_t>::max());
            }),
            "ok");
  (void)Raids().StolenItems().Redeem(3, std::numeric_limits<int32_t>::max());
  // The true price, 4294967294, would wrap to -2 in 32 bits and add to the balance. Clamped to
  // 2147483647, it is affordable from 1e12 and is charged in full.
  EXPECT_EQ(data->AccountData->Resources->SoftCurrency, 1e12 - std::numeric_limits<int32_t>::max());
}

TEST_F(RaidChestsTest, AnExpiredEntryGoes) {
  const auto entry = Raids().StolenItems().One(3);
  (void)TakeEvents();
  // The entry goes although kOrderNow is passed as the present: like the chest event, this one
  // does not compare times itself.
  NEventStolenItemExpired(entry->WillBeExpiredAt, entry).PostProcess(model, kOrderNow);
  EXPECT_TRUE(Raids().StolenItems().All().empty());
  EXPECT_EQ(
      Failure([&] { (void)Raids().StolenItems().Required(static_cast<InventoryItemTypeId>(6)); }),
      "0 Couldn't find stolen item with [ " + ToString(static_cast<InventoryItemTypeId>(6)) +
          " ] type id.");
  EXPECT_EQ(TakeEvents(), kStolenChanged);
}

}  // namespace
}  // namespace game
