/*
 * Checks the transport rules straight on their data: building a transport from its type row, the
 * horse a new player starts with, and the Transport.Charge command. The first test works on rows
 * and a bare section; the other two take a NewPlayerState made at one fixed sign-in time and read
 * or change its transports section in place. A transport only holds the id of its storage, so bag
 * and fuel are reached through the section's own Inventory.
 */
#include "apps/local_server/transport_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kTransportRulesSignIn = 1'800'000'000'000;
// Times here are in milliseconds, so 5 h is 18,000,000 added to the sign-in time.
constexpr int64_t kTransportRulesHourMs = 60 * 60 * 1000;

TEST(TransportRulesTest, AFreshTransportHasFullEnergyAndAnActivityThatHasRunOut) {
  const TransportTypeRow& horse = *Rows().Transport.Type(kHorseTransportType);
  EXPECT_EQ(horse.StorageId, storage_types::kHorse);
  const Transport fresh = NewTransportOf(horse);
  EXPECT_EQ(fresh.TypeId, kHorseTransportType);
  ASSERT_TRUE(fresh.EnergyInfo);
  EXPECT_DOUBLE_EQ(fresh.EnergyInfo->Energy, 60);
  ASSERT_TRUE(fresh.ActivityInfo);
  // An activity that ended at 0 is present but over, which differs from the absent one of a type
  // that has no activity at all.
  EXPECT_EQ(fresh.ActivityInfo->UntilTime, 0);
  EXPECT_FALSE(fresh.AtSceneState);

  // A row with neither energy nor activity settings: the transport made from it must leave both
  // unset instead of filling in zeros.
  TransportTypeRow bare;
  bare.Id = 5;
  bare.StorageId = storage_types::kHorseBag;
  TransportsSection transports;
  transports.NextTransportId = 4;
  const Transport& added = AddTransport(transports, bare, TransportAtScene{OwnerId{7, 0}, 1});
  // The new transport takes the counter's value and the counter then moves on, 4 to 5, so the next
  // one cannot get the same id.
  EXPECT_EQ(added.Id, 4);
  EXPECT_EQ(transports.NextTransportId, 5);
  EXPECT_FALSE(added.EnergyInfo);
  EXPECT_FALSE(added.ActivityInfo);
  // StorageId means two things: on the row it is a storage type, on the transport the id of one
  // storage in the section's inventory, whose TypeId leads back to the row's.
  ASSERT_TRUE(transports.Inventory.Find(added.StorageId));
  EXPECT_EQ(transports.Inventory.Find(added.StorageId)->TypeId, storage_types::kHorseBag);
  // Compared by address: Find hands out the stored element itself, so changes made through it
  // reach the section.
  EXPECT_EQ(transports.Find(4), &transports.Transports.back());
  EXPECT_FALSE(transports.Find(1));
}

TEST(TransportRulesTest, ANewPlayersHorseStandsAtItsStableChargedWithItsBagAndFuel) {
  PlayerState state = NewPlayerState(7, kTransportRulesSignIn);
  TransportsSection& transports = state.Transports;
  EXPECT_EQ(transports.NextTransportId, 2);
  EXPECT_FALSE(transports.MountedTransportId);
  EXPECT_EQ(transports.Inventory.Id, 2);
  ASSERT_EQ(transports.Transports.size(), 1u);
  const Transport& horse = transports.Transports.front();
  ASSERT_TRUE(horse.AtSceneState);
  EXPECT_EQ(horse.AtSceneState->SceneOwner, PlayerState::OwnerOf(7));
  EXPECT_EQ(horse.AtSceneState->SceneId, state.Scenes.Sector.Id);
  EXPECT_FALSE(horse.MovingState);
  EXPECT_DOUBLE_EQ(horse.EnergyInfo->Energy, 30);
  EXPECT_EQ(horse.ActivityInfo->UntilTime, kTransportRulesSignIn + 5 * kTransportRulesHourMs);
  const TransportActivityRow& activity = *Rows().Transport.Type(horse.TypeId)->ActivityInfo;
  // The row's limit is in ticks of 100 ns, 10,000 to a millisecond, hence the factor: 5 h is
  // 18,000,000 ms or 180,000,000,000 ticks.
  EXPECT_LE((horse.ActivityInfo->UntilTime - horse.ActivityInfo->FromTime) * 10'000,
            activity.MaxTimeTicks);

  // Counted because the loop alone would pass without meeting a single stable.
  int stables = 0;
  for (const auto& [id, object] : state.Scenes.Sector.Objects) {
    if (object.Building && object.Building->Stable) {
      ++stables;
      EXPECT_EQ(object.Building->Stable->TransportId, horse.Id);
    }
  }
  EXPECT_EQ(stables, 1);

  const ItemStorage& storage = *transports.Inventory.Find(horse.StorageId);
  const StorageTypeRow& type = *Rows().Inventory.Storage(storage.TypeId);
  const Item* bag = nullptr;
  int32_t fuel = 0;
  for (const ItemSlot& slot : storage.Slots) {
    const Item& item = storage.Items[slot.ItemId];
    // A slot knows only its index; what may lie there comes from the storage's type row.
    const int32_t slotType = type.SlotTypeAt(slot.Index);
    if (slotType == slot_types::kTransportBackpack) bag = &item;
    if (slotType == slot_types::kFuel) fuel += item.Count();
    EXPECT_LE(item.Count(), Rows().Inventory.Item(item.TypeId)->MaxStackSizeIn(&type));
  }
  ASSERT_TRUE(bag);
  ASSERT_TRUE(bag->Equipment && bag->Equipment->Backpack);
  // The bag is an item with a storage of its own, which must exist in the same inventory as the
  // horse's.
  EXPECT_TRUE(transports.Inventory.Find(bag->Equipment->Backpack->StorageId));
  EXPECT_EQ(fuel, 3);

  // The section travels with its keys and comes back whole.
  const std::string text = json::ToJsonStr(state.Transports);
  // Comparing the two texts covers each member that is written, without needing an equality
  // operator on the section.
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<TransportsSection>(text)), text);
}

TEST(TransportRulesTest, AChargeBurnsWholeFuelUntilTheLimitAndRefusesWithoutFuel) {
  PlayerState state = NewPlayerState(7, kTransportRulesSignIn);
  TransportsSection& transports = state.Transports;
  const int64_t now = kTransportRulesSignIn;
  Transport& horse = transports.Transports.front();
  ItemStorage& storage = *transports.Inventory.Find(horse.StorageId);
  // Reads the slot anew on each call, and an emptied slot counts as 0, which the last charge
  // relies on.
  const auto fuel = [&storage] { return storage.At(9) ? storage.At(9)->Count() : 0; };
  ASSERT_EQ(fuel(), 3);

  // 5 h left, 4 h a charge, at most 10 h: two charges, the second cut short.
  const int64_t from = horse.ActivityInfo->FromTime;
  CommandAnswer answer =
      ApplyTransportCommand(state, 7, "Transport.Charge", RawJson{R"({"x":1})"}, now);
  // The end moves from now + 5 h to now + 9 h, and the second charge's now + 13 h is cut to now +
  // 10 h. That burns 2 of the 3 fuel.
  EXPECT_EQ(horse.ActivityInfo->UntilTime, now + 10 * kTransportRulesHourMs);
  EXPECT_EQ(horse.ActivityInfo->FromTime, from);
  EXPECT_EQ(fuel(), 1);
  EXPECT_EQ(*answer.output, R"({"a":)" + json::ToJsonStr(*horse.ActivityInfo) + "}");

  // Full: nothing is burnt.
  ApplyTransportCommand(state, 7, "Transport.Charge", RawJson{R"({"x":1})"}, now);
  EXPECT_EQ(fuel(), 1);

  // An inactive horse gets a new activity from now with one charge.
  horse.ActivityInfo.reset();
  ApplyTransportCommand(state, 7, "Transport.Charge", RawJson{R"({"x":1})"}, now);
  EXPECT_EQ(horse.ActivityInfo->FromTime, now);
  EXPECT_EQ(horse.ActivityInfo->UntilTime, now + 4 * kTransportRulesHourMs);
  // With the end at now + 4 h, below the limit, the refusal that follows comes from the missing
  // fuel and not from a full horse.
  EXPECT_EQ(fuel(), 0);

  for (const auto& [input, message] : std::vector<std::pair<std::string, std::string>>{
           {R"({"x":1})", "Transport with id 1 cannot be charged."},
           {R"({"x":5})", "Transport with id '5' was not found."}}) {
    SCOPED_TRACE(input);
    try {
      ApplyTransportCommand(state, 7, "Transport.Charge", RawJson{input}, now);
      // Records the failure without leaving the loop, so the other input is still tried.
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(std::string(fault.what()), message);
      EXPECT_EQ(fault.Code(), input == R"({"x":1})" ? 700 : 0);
    }
  }
}

}  // namespace
}  // namespace local_server
