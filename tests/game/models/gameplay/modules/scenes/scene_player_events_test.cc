// What the scene's combat and gathering events do to the player: the thirst of its own attacks,
// the curse and wear of hits it takes, the weapon's wear, the end of a killed mob's watching, the
// death notification, and a mining stroke's hunger, wear and loot.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/scenes/commands/mine_resource_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/log_capture.h"
#include "support/scene_action_fixture.h"

namespace game {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using enum test::SceneActionObject;

// An absolute time in Unix milliseconds, as text for the JSON, counted from the fixed test clock
// so that the due times do not depend on when the tests run.
std::string DueIn(int64_t milliseconds) {
  return std::to_string(test::kSceneCmdNow.ToUnixTimeMilliseconds() + milliseconds);
}

// A current state and, 100 ms on, the next one.
std::string PlayerEventState(const std::string& current, const std::string& next) {
  // The leading comma lets the text follow an object's other fields, so an empty string in its
  // place leaves the object without this extra state.
  return R"(,"si":{"i":)" + current + R"(,"n":{"i":)" + next + R"(,"t":)" + DueIn(100) + "}}";
}

// A hit in progress on the given target. std::to_string writes the damage with six decimals, so 4
// becomes 4.000000, still a valid JSON number, and the miss is written as 1 or 0.
std::string HitState(int32_t targetId, double damage, bool missed) {
  return R"({"h":{"t":)" + std::to_string(targetId) + R"(,"x":0.6,"d":)" + std::to_string(damage) +
         R"(,"m":)" + (missed ? "1" : "0") + "}}";
}

// The tests put a state with a due successor on the player or the hog, let RunNextEvent carry out
// that change, and then read the hero, the items and the objects. Most states are written by hand,
// so a test can start in the middle of an attack or a stroke.
class ScenePlayerEventsTest : public test::SceneActionFixture {
 protected:
  // The durability of the item in the player's storage; -1 for an item that is gone.
  int32_t Durability(int32_t storageId, int32_t itemId) {
    std::shared_ptr<InventoryItem> item;
    if (!PlayerStorage(storageId).Items.TryGetValue(itemId, item)) return -1;
    // Only for items that have equipment info with a durability, since both are read unchecked.
    return *item->EquipmentInfo->Durability;
  }
  // A missing item counts as 0 here, while Durability gives -1, which cannot be mistaken for an
  // item worn down to 0.
  int32_t CountOf(int32_t storageId, int32_t itemId) {
    std::shared_ptr<InventoryItem> item;
    if (!PlayerStorage(storageId).Items.TryGetValue(itemId, item)) return 0;
    return item->Count();
  }
  // The notifications queued, oldest first, taken out of the queue.
  std::vector<std::shared_ptr<const IGameNotification>> TakeNotifications() {
    std::vector<std::shared_ptr<const IGameNotification>> taken;
    while (auto notification = player->Notifications()->Dequeue()) taken.push_back(notification);
    return taken;
  }
  // Empties the whole queue and drops the notifications of other types, so a second call for
  // another type finds only what was queued in between.
  template <class T>
  std::vector<std::shared_ptr<const T>> NotificationsOf() {
    std::vector<std::shared_ptr<const T>> found;
    for (const auto& notification : TakeNotifications()) {
      if (auto typed = std::dynamic_pointer_cast<const T>(notification)) found.push_back(typed);
    }
    return found;
  }
};

TEST_F(ScenePlayerEventsTest, AHitOnThePlayerCursesItAndWearsItsArmourUnlessItMissed) {
  // Each pass sets the sector and the inventory again, so the second starts from the same numbers
  // as the first.
  for (const bool missed : {false, true}) {
    SCOPED_TRACE(missed);
    const double damage = missed ? 0 : 4;
    // The second text goes to the player's object and the third to the hog's; here the hog is the
    // one hitting.
    SetSector("", "", PlayerEventState(HitState(kActPlayer, damage, missed), R"({"x":{"d":4}})"));
    SetInventory(kSceneActionPockets, kSceneActionEquipment);
    ASSERT_TRUE(RunNextEvent());

    EXPECT_EQ(Hero().BattleParameters->Health, 50 - damage);
    // The hog's 1.5 a hit.
    EXPECT_DOUBLE_EQ(Hero().Curse, missed ? 5 : 6.5);
    // A hit that lands takes 1 off the helmet's 5, and a miss takes nothing.
    EXPECT_EQ(Durability(2, 2), missed ? 5 : 4) << "the helmet";
    EXPECT_EQ(Durability(2, 3), 5) << "the belt never";
    EXPECT_EQ(Durability(2, 1), 12) << "the weapon never";
    // The attacker moves on to the end of its attack whether it hit or missed.
    EXPECT_NE(Obj(kActHog)->StateInfo->CurrentState->AttackEndState, nullptr);
  }
}

// For a dead target the damage and the curse are skipped, but the armour's wear is not: the helmet
// still goes from 5 to 4.
TEST_F(ScenePlayerEventsTest, AHitOnADeadPlayerStillWearsItsArmour) {
  SetSector("", "", PlayerEventState(HitState(kActPlayer, 4, false), R"({"x":{"d":4}})"));
  Hero().BattleParameters->IsDead = true;
  ASSERT_TRUE(RunNextEvent());
  EXPECT_EQ(Hero().BattleParameters->Health, 50) << "no damage";
  EXPECT_DOUBLE_EQ(Hero().Curse, 5);
  EXPECT_EQ(Durability(2, 2), 4);
}

TEST_F(ScenePlayerEventsTest, ThePlayersOwnHitCostsTheWeaponsThirstAndEndsSneakingAlsoWhenMissed) {
  for (const bool missed : {false, true}) {
    SCOPED_TRACE(missed);
    const double damage = missed ? 0 : 4;
    SetSector("", PlayerEventState(HitState(kActHog, damage, missed), R"({"x":{"d":4}})"));
    // Set in each pass, because the hit is expected to clear it.
    Hero().IsSneaking = true;
    ASSERT_TRUE(RunNextEvent());

    // The hero starts with 50, and the axe takes 4 for the attack even when it misses.
    EXPECT_DOUBLE_EQ(Hero().Thirst, 46) << "the axe's cost, not the base cost";
    EXPECT_FALSE(Hero().IsSneaking);
    EXPECT_EQ(Obj(kActHog)->MobInfo->BattleParameters->Health, 10 - damage);
    EXPECT_EQ(Durability(2, 2), 5) << "only the target's armour wears";
  }
}

TEST_F(ScenePlayerEventsTest, WithoutAWeaponTheAttackCostsTheBaseThirst) {
  // With empty equipment there is no weapon to give a cost, so the base 2 is taken from 50.
  SetInventory(kSceneActionPockets, "[]");
  SetSector("", PlayerEventState(HitState(kActHog, 4, false), R"({"x":{"d":4}})"));
  ASSERT_TRUE(RunNextEvent());
  EXPECT_DOUBLE_EQ(Hero().Thirst, 48);
}

TEST_F(ScenePlayerEventsTest, AKillByThePlayerEndsTheMobsWatchingAndGainsItsExperience) {
  // The hog has 10 health, so a damage of 10 is just enough to kill it.
  SetSector("", PlayerEventState(HitState(kActHog, 10, false), R"({"x":{"d":10}})"));
  // Object 9 is there to show that only the killed mob leaves the list.
  Hero().WatchedBySceneObjects = std::vector<int32_t>{kActHog, 9};
  // Read before the event, so the check is on the gain of 7 and not on the hero's starting
  // experience.
  const double experience = Hero().Experience;
  ASSERT_TRUE(RunNextEvent());

  EXPECT_TRUE(Obj(kActHog)->MobInfo->BattleParameters->IsDead);
  EXPECT_NE(Obj(kActHog)->StateInfo->CurrentState->DyingState, nullptr);
  EXPECT_THAT(*Hero().WatchedBySceneObjects, ElementsAre(9));
  EXPECT_DOUBLE_EQ(Hero().Experience, experience + 7);
}

// The weapon wears at the end of the attack and not at the hit: here the player is already in the
// attack's end state, and leaving it takes 5 off the axe's 12. A miss leaves it at 12.
TEST_F(ScenePlayerEventsTest, ThePlayersAttackEndWearsTheWeaponUnlessTheAttackMissed) {
  for (const bool missed : {false, true}) {
    SCOPED_TRACE(missed);
    SetSector("", PlayerEventState(R"({"x":{"d":4,"m":)" + std::string(missed ? "1" : "0") + "}}",
                                   R"({"n":{}})"));
    SetInventory(kSceneActionPockets, kSceneActionEquipment);
    ASSERT_TRUE(RunNextEvent());
    EXPECT_EQ(Durability(2, 1), missed ? 12 : 7);
    EXPECT_EQ(Durability(2, 2), 5);
    EXPECT_NE(Me().StateInfo->CurrentState->NothingState, nullptr);
  }
}

TEST_F(ScenePlayerEventsTest, ThePlayersDeathQueuesOneDeathNotification) {
  // The player is already dying; the due change ends that state and takes the body out of the
  // scene.
  SetSector("", PlayerEventState(R"({"d":{}})", R"({"n":{}})"));
  ASSERT_TRUE(RunNextEvent());
  EXPECT_EQ(Obj(kActPlayer), nullptr);
  EXPECT_EQ(NotificationsOf<PlayerDieNotification>().size(), 1u);
}

// The stroke is started by the real command here, so the test covers the way from the command to
// the state change that follows it.
TEST_F(ScenePlayerEventsTest, AStrokeFeedsOnHungerWearsTheInstrumentAndLeavesTheRest) {
  auto cmd = std::make_shared<MineResourceCmd>(kActTree, PlaceAt(5, 6));
  ASSERT_THAT(RunAction(cmd), ElementsAre("starting", "ok", "finished"));
  // Throws away what the command itself announced, so the list taken later holds only the events
  // of the stroke.
  TakeEvents();
  ASSERT_TRUE(RunNextEvent());

  EXPECT_EQ(Obj(kActTree)->ResourceInfo->MiningInfo->ChopsRemains, 3);
  EXPECT_EQ(Obj(kActTree)->StateInfo->CurrentState->NothingState != nullptr, true);
  EXPECT_DOUBLE_EQ(Hero().Hunger, 47);
  EXPECT_EQ(Durability(2, 1), 7);
  // The tree still has chops left, so the stroke brings nothing into the pockets.
  EXPECT_EQ(CountOf(1, 1), 45) << "no loot yet";
  EXPECT_NE(Me().StateInfo->CurrentState->NothingState, nullptr);
  const auto announced = TakeEvents();
  EXPECT_THAT(announced, Contains("InventoryWrapper.OnChanged(IGameplayModelReadonly)"));
  // Stops the test before back() is called on a list that is too short.
  ASSERT_GE(announced.size(), 2u);
  EXPECT_THAT(announced.back(), StartsWith("ScenesWrapper.OnObjectChanged")) << "the mine last";
}

// One stroke is enough to finish this deposit, so the mined state, the loot and its notification
// all come from a single event.
TEST_F(ScenePlayerEventsTest, TheLastStrokePutsTheLootAndNotifiesWhatWasPlaced) {
  auto cmd = std::make_shared<MineResourceCmd>(kActDeposit, PlaceAt(5, 6));
  ASSERT_THAT(RunAction(cmd), ElementsAre("starting", "ok", "finished"));
  ASSERT_TRUE(RunNextEvent());

  EXPECT_NE(Obj(kActDeposit)->StateInfo->CurrentState->MinedState, nullptr);
  const auto collected = NotificationsOf<ItemCollectedNotification>();
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0]->Item()->Id, InventoryItemTypeId{6});
  EXPECT_EQ(collected[0]->Count(), 1);
  // Added up over all stacks, so the check does not depend on which stack or item id the loot went
  // to.
  int32_t stones = 0;
  for (const auto& [id, item] : PlayerStorage(1).Items) {
    if (item->TypeId == InventoryItemTypeId{6}) stones += item->Count();
  }
  EXPECT_EQ(stones, 1);
}

TEST_F(ScenePlayerEventsTest, LootThatDoesNotFitIsDroppedWithoutANotification) {
  // Two slots, each with a full stack of 50, leave no room for the loot. The text closes the list
  // of slots itself and goes on with the items, so it must fit the JSON it is placed in.
  SetInventory(R"([{"i":0,"m":1},{"i":1,"m":2}],"s":{"1":{"i":1,"t":3,"s":{"c":50}},)"
               R"("2":{"i":2,"t":3,"s":{"c":50}}})",
               kSceneActionEquipment);
  SetSector("", PlayerEventState(R"({"m":{"t":6,"s":2,"i":1,"e":1}})", R"({"n":{}})"));
  ASSERT_TRUE(RunNextEvent());

  // The deposit is used up even though its loot found no place.
  EXPECT_NE(Obj(kActDeposit)->StateInfo->CurrentState->MinedState, nullptr);
  EXPECT_THAT(NotificationsOf<ItemCollectedNotification>(), IsEmpty());
  EXPECT_EQ(CountOf(1, 1), 50);
  EXPECT_EQ(CountOf(1, 2), 50);
  // Still the two old stacks: nothing was added as a third item.
  EXPECT_EQ(PlayerStorage(1).Items.size(), 2u);
}

TEST_F(ScenePlayerEventsTest, AStrokeWhoseInstrumentIsGoneStillLandsAndAsksForTheServersState) {
  // Item 99 is in neither storage, so the state names an instrument that cannot be found when the
  // stroke lands.
  SetSector("", PlayerEventState(R"({"m":{"t":3,"s":2,"i":99,"e":2}})", R"({"n":{}})"));
  test_support::LogCapture logs;
  ASSERT_TRUE(RunNextEvent());

  // The chops and the hunger are still counted; only the wear is left out, as there is no item to
  // take it from.
  EXPECT_EQ(Obj(kActTree)->ResourceInfo->MiningInfo->ChopsRemains, 6);
  EXPECT_DOUBLE_EQ(Hero().Hunger, 47);
  EXPECT_EQ(Durability(2, 1), 12) << "the axe in the equipment is another item";
  EXPECT_NE(Me().StateInfo->CurrentState->NothingState, nullptr);
  // The local state no longer fits the stroke it holds, so a refresh is forced as well as an error
  // logged.
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "the instrument is gone"));
}

TEST_F(ScenePlayerEventsTest, TheEffectsScaleTheThirstOfAnAttackAndTheCurseOfAHit) {
  // The player and the hog hit each other; the player's effect doubles both.
  SetSector("", PlayerEventState(HitState(kActHog, 1, false), R"({"x":{"d":1}})"),
            PlayerEventState(HitState(kActPlayer, 1, false), R"({"x":{"d":1}})"));
  // Set after the sector and followed by Rebuild, so that the model is built again with the
  // effects in its data.
  data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
      R"({"n":2,"e":[{"i":1,"p":1,"z":{"x":2},"n":{"c":2}}]})");
  Rebuild();
  // Both hits are due at the same moment, so two events are run to cover them. Their order does
  // not matter to the sums.
  ASSERT_TRUE(RunNextEvent());
  ASSERT_TRUE(RunNextEvent());
  // 50 less twice 4 is 42; the curse below is 5 plus twice 1.5, which is 8.
  EXPECT_DOUBLE_EQ(Hero().Thirst, 42) << "the axe's 4, doubled";
  EXPECT_DOUBLE_EQ(Hero().Curse, 8) << "the hog's 1.5, doubled";
}

}  // namespace
}  // namespace game
