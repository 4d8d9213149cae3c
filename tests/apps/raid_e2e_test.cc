// A raid through the assembled application, signed in to the stand-in of the servers: out of the
// sector, the raid on Ash started, the journey and the camp brought by the next poll, the arrival
// into the camp by the timed event, and the raid ended by leaving the camp or by its time; a PvP
// chest opened on the sector's thief's table and boosted. After each step the client's raid part,
// map, scenes and account are the stand-in's kept ones at the same time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "base/exceptions.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/raids/commands/pvp_chest_cmds.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/raid_journey.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The raid's target. The same id is expected back as the key of the cooldown and as the user the
// carried chest was stolen from.
constexpr int64_t kRaidE2eAsh = 9001;
constexpr int32_t kRaidE2eThiefsTable = 50030;
// StartOpeningPvpChestCmd is given only the table's id, not a slot, so both chest tests put the
// chest into this slot before running it.
constexpr int32_t kRaidE2eOpenSlot = 8;

class RaidE2eTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without a session.
  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  // Compares both sides at the present moment; the trace names the step in each failure. Once a
  // raid has ended, run FullRefresh first: the client still records the PvP scene until then,
  // which is why the tests compare single sections right after a raid.
  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ra", "md", "cc"}) {
      EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt"}), "") << section;
    }
    EXPECT_EQ(run.SceneDifference(), "");
  }

  SignedInAssembly::Outcome Leave() { return test::LeaveCurrentScene(run); }
  // Returns the arrival as a time in milliseconds on the same clock as NowMs, not as a duration;
  // callers subtract NowMs to get the time to wait.
  int64_t SetOffForAsh() { return test::SetOffOnRaid(run, kRaidE2eAsh); }

  SignedInAssembly run;
};

TEST_F(RaidE2eTest, ARaidTravelsIntoTheCampAndEndsWhenTheHeroLeavesIt) {
  const int64_t arrival = SetOffForAsh();
  // The difference goes to Advance below, so the arrival has to lie ahead of the clock.
  ASSERT_GT(arrival, run.NowMs());
  run.ReadPlayer([&](const SpUserWrapper& user) {
    ASSERT_TRUE(user.Scenes()->PvpScene());
    // The journey has to lead to the very scene the poll brought, not merely to some scene.
    EXPECT_EQ(user.Map()->MovingState()->ToSceneId, user.Scenes()->PvpScene()->Id());
    EXPECT_TRUE(user.Raids()->IsRaiding());
  });
  ExpectAgreement("the journey");

  // Moves the clock exactly to the arrival. No command is run: the timed event alone has to bring
  // the hero into the camp.
  run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* current = user.Scenes()->Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Id(), user.Scenes()->PvpScene()->Id());
    EXPECT_TRUE(current->Player());
  });
  ExpectAgreement("the arrival in the camp");

  const SignedInAssembly::Outcome left = Leave();
  ASSERT_EQ(left.ok, 1) << left.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Scenes()->PvpScene());
    EXPECT_FALSE(user.Raids()->IsRaiding());
    // Leaving before the raid's time is up still leaves a cooldown on the target.
    EXPECT_TRUE(user.Raids()->CanAttackAt(kRaidE2eAsh));
    EXPECT_TRUE(user.Map()->IsOutScene());
  });
  // The client's record keeps the PvP scene (only its wrapper goes) until the next whole state.
  for (const char* section : {"ra", "md"}) {
    EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt"}), "") << section;
  }
  EXPECT_EQ(run.SectionDifference("sd", {"sd.pv"}), "");
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the whole state after the raid");
}

TEST_F(RaidE2eTest, AChestOpensOnTheThiefsTableAlikeOnBothSidesAndABoostEndsItAtOnce) {
  // A chest taken in an earlier raid waits in the open slot of the sector's thief's table.
  int32_t tableId = 0;
  run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    local_server::Scene& sector = player.Scenes.Sector;
    for (auto& [id, object] : sector.Objects) {
      if (object.TypeId == kRaidE2eThiefsTable) tableId = id;
    }
    local_server::Item chest =
        local_server::Rows().Inventory.Item(local_server::item_types::kPvpChest)->New(1);
    // Six pine logs taken from Ash, with a time one hour ahead (3'600'000 ms). The test itself
    // advances the clock by only 30.2 seconds, so that time is not reached.
    chest.PvpChest =
        local_server::PvpChestPart{kRaidE2eAsh,
                                   {{local_server::item_types::kPineLog, 6, std::nullopt}},
                                   run.NowMs() + 3'600'000};
    // The table names its storage by id, and the sector's inventory holds the storage itself. The
    // chest is moved in, so the local variable must not be used afterwards.
    sector.Inventory.Find(sector.Find(tableId)->Storage->StorageId)
        ->Add(kRaidE2eOpenSlot, std::move(chest));
  });
  ASSERT_NE(tableId, 0);
  ASSERT_TRUE(run.FullRefresh());

  const SignedInAssembly::Outcome started =
      run.Run(std::make_shared<StartOpeningPvpChestCmd>(tableId));
  ASSERT_EQ(started.ok, 1) << started.message;
  ExpectAgreement("the opening started");
  // Lets part of the opening pass, so that the boost cuts short one already under way.
  run.Advance(std::chrono::seconds(30));
  const SignedInAssembly::Outcome boosted = run.Run(std::make_shared<BoostPvpChestOpenCmd>(1));
  ASSERT_EQ(boosted.ok, 1) << boosted.message;
  // Both charged the same crystals; the client opens the completed chest at once, the stand-in
  // with its next advance.
  EXPECT_EQ(run.SectionDifference("cc"), "");
  run.Advance(std::chrono::milliseconds(200));
  run.ReadPlayer(
      [](const SpUserWrapper& user) { EXPECT_TRUE(user.Raids()->Orders().All().empty()); });
  ExpectAgreement("the chest opened");
}

// Where the player carries a PvP chest: its container, storage and slot; none without one.
struct CarriedChest {
  int32_t containerId = 0;
  int32_t storageId = 0;
  int32_t index = -1;
  std::shared_ptr<const InventoryItem> item;
};
// Returns the first PvP chest in the order of storages and slots, or the default value when there
// is no inventory or no chest.
CarriedChest CarriedChestOf(const SpUserWrapper& user) {
  CarriedChest found;
  const IInventoryWrapperReadonly* own = user.Inventory();
  if (!own) return found;
  for (const auto& storage : own->Storages()) {
    for (const auto& slot : storage->Storage()->Slots) {
      std::shared_ptr<InventoryItem> item;
      // A slot can be empty, and a filled one holds only an item id, so the item is looked up in
      // the storage; an id with no entry is passed over.
      if (!slot || !storage->Storage()->Items.TryGetValue(slot->ItemId, item)) continue;
      if (item && item->IsPvpChest()) return {own->Id(), storage->Id(), slot->Index, item};
    }
  }
  return found;
}

TEST_F(RaidE2eTest, TheCampsChestIsCarriedHomeAndOpensOnTheThiefsTableAlikeOnBothSides) {
  const int64_t arrival = SetOffForAsh();
  ASSERT_GT(arrival, run.NowMs());
  run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
  int32_t chestId = 0;
  std::shared_ptr<SceneObjectPlace> place;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* camp = user.Scenes()->Current();
    ASSERT_TRUE(camp && camp->Player());
    const auto chest = camp->Object(SceneObjectTypeId::SmallChestPvPLootbox);
    ASSERT_TRUE(chest);
    chestId = chest->Id;
    // A copy, because the command that needs the place is built after this read has ended.
    place = camp->Player()->Place->Clone();
  });
  // A failed ASSERT inside the lambda leaves only the lambda, so the test has to check the result
  // again before going on.
  ASSERT_NE(chestId, 0);
  const SignedInAssembly::Outcome collecting =
      run.Run(std::make_shared<CollectItemCmd>(chestId, place));
  ASSERT_EQ(collecting.ok, 1) << collecting.message;
  run.Advance(std::chrono::seconds(3));  // the hero's collect time
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Scenes()->Current()->Object(chestId)) << "the chest left the camp";
    const CarriedChest carried = CarriedChestOf(user);
    ASSERT_TRUE(carried.item) << "the chest is carried";
    EXPECT_EQ(carried.item->PvpChest->StolenFromUserId, kRaidE2eAsh);
    ASSERT_TRUE(carried.item->PvpChest->Items);
    EXPECT_EQ(carried.item->PvpChest->Items->size(), 2u) << "the logs and the stones";
  });
  ExpectAgreement("the chest taken");
  // ExpectAgreement does not cover the inventory, where the chest now lies, so that section is
  // compared on its own.
  EXPECT_EQ(run.SectionDifference("in"), "");

  const SignedInAssembly::Outcome left = Leave();
  ASSERT_EQ(left.ok, 1) << left.message;
  // Leaving the camp puts the hero on the map outside any scene; this enters the sector, as the
  // check on the current scene below confirms.
  const SignedInAssembly::Outcome entered = run.Run(std::make_shared<MoveInSceneCmd>());
  ASSERT_EQ(entered.ok, 1) << entered.message;
  // The client's record keeps the camp until the next whole state.
  ASSERT_TRUE(run.FullRefresh());
  ExpectAgreement("the chest carried home");
  // The player walks to the thief's table at (8, 22) and puts the chest into its open slot.
  run.Advance(std::chrono::seconds(3));
  std::shared_ptr<MoveItemCmd> move;
  int32_t tableId = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const ISpSceneWrapperReadonly* sector = user.Scenes()->Current();
    ASSERT_TRUE(sector && sector->Id() == user.Scenes()->Sector()->Id());
    const auto table = sector->Object(SceneObjectTypeId::ThiefsTable);
    const auto storage = table ? sector->Inventory()->Storage(table.get()) : nullptr;
    const CarriedChest carried = CarriedChestOf(user);
    ASSERT_TRUE(storage && carried.item);
    tableId = table->Id;
    move = std::make_shared<MoveItemCmd>();
    // Source and target are each named by container, storage and slot: from the player's inventory
    // to the sector's. The place sent along, (8, 21), is one step from the table at (8, 22).
    move->From(carried.containerId, carried.storageId, carried.index)
        .To(sector->Inventory()->Id(), storage->Id(), kRaidE2eOpenSlot)
        .Count(1)
        .SetPlayerPlace(SceneObjectPlace::Create(8, 21));
  });
  // Still null when a check in the lambda failed; stops the test before an empty command is run.
  ASSERT_TRUE(move);
  const SignedInAssembly::Outcome moved = run.Run(move);
  ASSERT_EQ(moved.ok, 1) << moved.message;
  const SignedInAssembly::Outcome started =
      run.Run(std::make_shared<StartOpeningPvpChestCmd>(tableId));
  ASSERT_EQ(started.ok, 1) << started.message;
  const SignedInAssembly::Outcome boosted = run.Run(std::make_shared<BoostPvpChestOpenCmd>(1));
  ASSERT_EQ(boosted.ok, 1) << boosted.message;
  run.Advance(std::chrono::milliseconds(200));
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_TRUE(user.Raids()->Orders().All().empty());
    EXPECT_FALSE(CarriedChestOf(user).item);
  });
  ExpectAgreement("the carried chest opened");
  EXPECT_EQ(run.SectionDifference("in"), "");
}

TEST_F(RaidE2eTest, ARaidEndsByItsTimeAlikeOnBothSides) {
  const int64_t arrival = SetOffForAsh();
  ASSERT_GT(arrival, run.NowMs());
  run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
  int64_t end = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    if (auto at = user.Raids()->RaidWillBeFinishedAt()) end = at->ToUnixTimeMilliseconds();
  });
  // Also catches a raid without an end time, since end then stays 0.
  ASSERT_GT(end, run.NowMs());
  // Goes 100 ms past the end, so that the end has passed on both sides before they are compared.
  run.Advance(std::chrono::milliseconds(end - run.NowMs() + 100));
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Raids()->IsRaiding());
    EXPECT_FALSE(user.Scenes()->PvpScene());
    const auto cooldown = user.Raids()->CanAttackAt(kRaidE2eAsh);
    ASSERT_TRUE(cooldown);
    // The cooldown is ten minutes (600,000 ms) counted from the raid's end, not from when it is
    // noticed: with an end at 5,000,000 it is 5,600,000, though the clock already reads 5,000,100.
    EXPECT_EQ(cooldown->ToUnixTimeMilliseconds(), end + 10 * 60 * 1000);
  });
  for (const char* section : {"ra", "md"}) {
    EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt"}), "") << section;
  }
  EXPECT_EQ(run.SectionDifference("sd", {"sd.pv"}), "");
}

}  // namespace
}  // namespace game
