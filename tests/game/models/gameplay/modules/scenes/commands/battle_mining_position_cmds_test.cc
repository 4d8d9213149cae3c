// The real-time scene commands and the preliminary actions they start: battle state, automatic
// battle, attack, mining, the player's reset, an object's place and sneaking, each checked in its
// order, applied at once and queued with its wire part.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/commands/sneak_cmd.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/commands/change_auto_battle_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/change_battle_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/mine_resource_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/reset_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/scene_attack_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_scene_object_place_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "json/json_main.h"
#include "support/scene_action_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using enum test::SceneActionObject;

// Runs each scene command through the fixture and compares three things: the outcome as one
// string, the events it raised, and the wire records it left among the player's preliminary
// actions. Outcome folds a run's steps into "ok" or the failure text, Queued serialises the queue,
// and QueuedRecord builds the text to expect. TakeEvents empties the event list as it reads it, so
// a test that arranges state first takes the events before it acts. In these tests the first
// queued action gets id 5 and the next one 6, while a failed command adds nothing.
constexpr const char* kActionObjectChanged =
    "ScenesWrapper.OnObjectChanged(IGameplayModelReadonly, shared_ptr<SceneObject>)";
constexpr const char* kActionHeroChanged = "UserHeroWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kActionHouseChanged =
    "ScenesWrapper.OnHouseStateChange(IGameplayModelReadonly)";

class BattleMiningPositionCmdsTest : public test::SceneActionFixture {
 protected:
  // The record an action queued as its `id`-th, with the kind part given.
  static std::string QueuedRecord(int32_t id, const std::string& part) {
    // The part is a bare key and value with no outer braces or leading comma, so id 6 with "s":{}
    // gives {"i":6,"t":<now>,"s":{}}. The time is the fixture's fixed now; an action stamped with
    // another time would not match.
    return R"({"i":)" + std::to_string(id) + R"(,"t":)" +
           std::to_string(test::kSceneCmdNow.ToUnixTimeMilliseconds()) + "," + part + "}";
  }
  // Goes through the same serialiser as the queued action, so the numbers come out in the same
  // form on both sides of a comparison.
  static std::string PlaceJson(double x, double y) { return json::ToJsonStr(*PlaceAt(x, y)); }
  // The wire records of the queued actions, in order.
  std::vector<std::string> Queued() {
    // Each action is turned into its wire form first, so the tests compare what would be sent and
    // not the action's own fields. Queue order is kept, which ElementsAre depends on.
    std::vector<std::string> records;
    for (const auto& action : player->PreliminaryActions()->Actions()) {
      records.push_back(json::ToJsonStr(action->ToDto()));
    }
    return records;
  }
  // Runs the command; on a failure, its code and message, else "ok".
  template <class TCmd>
  std::string Outcome(const std::shared_ptr<TCmd>& cmd) {
    // A run has to give exactly three steps, "starting", then "ok" or "error", then "finished".
    // The check for the error case is an EXPECT, so a run with other steps marks the test failed
    // and still returns the failure text for the caller to compare.
    const auto steps = RunAction(cmd);
    if (steps == std::vector<std::string>{"starting", "ok", "finished"}) return "ok";
    EXPECT_THAT(steps, ElementsAre("starting", "error", "finished"));
    return Failure();
  }
  // The default place (5, 6) is one cell from (5, 5), where the player stands, so an ordinary call
  // covers the step towards the mine as well as the stroke.
  std::string Mine(int32_t id, double x = 5, double y = 6) {
    return Outcome(std::make_shared<MineResourceCmd>(id, PlaceAt(x, y)));
  }
};

// Each row breaks a rule and names the answer expected for it. The full pockets row breaks two,
// having no axe either, and so proves which of them is looked at first.
TEST_F(BattleMiningPositionCmdsTest, MiningChecksItsRulesInOrderAndChangesNothingWhenOneFails) {
  // These strings are fragments that SetInventory puts into a larger document: a list of slots,
  // then "s" with the items by key. A slot's "m" names the key of its item, so a changed key has
  // to be changed in both places.
  const std::string stone20 = R"({"i":2,"t":6,"s":{"c":20}})";
  const std::string full = R"([{"i":0,"m":1},{"i":1,"m":2}],"s":{"1":{"i":1,"t":3,"s":{"c":50}},)"
                           R"("2":)" +
                           stone20 + "}";
  const std::string noAxe = R"([{"i":1,"m":2}],"s":{"2":{"i":2,"t":9,"e":{"s":5}}})";
  // The axe is there but its inner "s", the durability, is 0. The row that uses it therefore gets
  // past the missing instrument answer, 159, and fails with code 3.
  const std::string wornAxe = R"([{"i":0,"m":1}],"s":{"1":{"i":1,"t":8,"e":{"s":0}}})";
  struct Row {
    const char* name;
    // Runs after the common reset in the loop, so a row states just its difference from the normal
    // scene.
    std::function<void()> arrange;
    int32_t target;
    // Compared as a prefix. "171 " and "3 " therefore pin the code alone, while longer texts pin
    // the message too.
    const char* failure;
    // Where the player mines from: one cell on, or where it stands.
    double y = 6;
  };
  const Row rows[] = {
      {"an unknown object", [] {}, 99, "171 "},
      {"a busy player", [&] { SetSector("", R"(,"si":{"i":{"c":{"t":4}}})"); }, kActTree,
       "3 Invalid object state: must be nothing."},
      {"a player with a next state",
       [&] {
         // The current state is idle and the next one is due 500 ms from now, so the first state
         // check passes and the pending state is what stops the command.
         SetSector("", R"(,"si":{"i":{"n":{}},"n":{"i":{"n":{}},"t":)" +
                           std::to_string(test::kSceneCmdNow.ToUnixTimeMilliseconds() + 500) +
                           "}}");
       },
       kActTree, "3 Invalid object state: must be without next."},
      {"a far resource", [] {}, kActFarTree, "150 Object is too far."},
      {"a resource that is not a mine", [] {}, kActRush, "0 Cannot mine: 'Rush' is not mine."},
      // The room comes before the instrument: no axe either.
      {"full pockets", [&] { SetInventory(full, noAxe); }, kActTree,
       "109 Cannot mine: inventory is full."},
      {"no instrument", [&] { SetInventory(kSceneActionPockets, noAxe); }, kActTree,
       "159 Player does not have instrument neither equipped nor in inventory."},
      {"a worn-out instrument", [&] { SetInventory(kSceneActionPockets, wornAxe); }, kActTree,
       "3 "},
      // Standing still: a mounted player moves at its horse's speed, which it has none of here.
      {"a mounted player", [&] { Mount(); }, kActTree,
       "0 Invalid transport state: must be dismounted.", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Transport, sector and inventory are all put back before the row's own change, so no row
    // depends on what an earlier one left behind.
    data->TransportData = nullptr;
    SetSector("");
    SetInventory(kSceneActionPockets, kSceneActionEquipment);
    row.arrange();
    // Drops the events raised by the arrangement; otherwise the check for no events at the end of
    // the row would see them.
    TakeEvents();
    // The state and the place are kept from before the run and compared with what the player holds
    // afterwards, so a command that changed them before finding the broken rule would be noticed.
    const auto state = Me().StateInfo->CurrentState;
    const auto place = Me().Place;
    EXPECT_THAT(Mine(row.target, 5, row.y), StartsWith(row.failure));
    EXPECT_EQ(Me().StateInfo->CurrentState, state);
    EXPECT_EQ(Me().Place, place);
    EXPECT_THAT(Queued(), IsEmpty());
    EXPECT_THAT(TakeEvents(), IsEmpty());
  }
}

// The power is the smallest of three numbers. With durability 12 it is min(5, 8, 12) = 5, and with
// durability 2 it is min(5, 8, 2) = 2.
TEST_F(BattleMiningPositionCmdsTest, AStrokeTakesTheLeastOfAllowanceChopsAndDurability) {
  struct Row {
    int32_t durability;
    int32_t power;
  };
  // The axe may take 5 chops of the tree's 8; the instrument's durability caps it.
  for (const Row row : {Row{12, 5}, Row{2, 2}}) {
    SCOPED_TRACE(row.durability);
    SetSector("");
    SetInventory(kSceneActionPockets, R"([{"i":0,"m":1}],"s":{"1":{"i":1,"t":8,"e":{"s":)" +
                                          std::to_string(row.durability) + "}}}");
    // Switched on beforehand so that the check below can tell that mining ends sneaking; the
    // switch would otherwise be off in any case.
    Hero().IsSneaking = true;
    TakeEvents();
    ASSERT_EQ(Mine(kActTree), "ok");

    const StateObjectInfo& state = *Me().StateInfo;
    ASSERT_NE(state.CurrentState->MiningState, nullptr);
    const MiningStateObjectInfo& mining = *state.CurrentState->MiningState;
    EXPECT_EQ(mining.TargetId, kActTree);
    EXPECT_EQ(mining.InstrumentStorageId, 2);
    // The key of the axe in the inventory text above, where slot 0 points to item 1.
    EXPECT_EQ(mining.InstrumentId, 1);
    EXPECT_EQ(mining.Power, row.power);
    // The stroke is timed by a pending idle state: the player mines now and is due to be idle 2500
    // ms later. The assertion comes first because the next lines read through the pointer.
    ASSERT_NE(state.NextState, nullptr);
    EXPECT_NE(state.NextState->State->NothingState, nullptr);
    EXPECT_EQ(state.NextState->FromTime,
              test::kSceneCmdNow + base::TimeSpan::FromMilliseconds(2500));
    EXPECT_DOUBLE_EQ(Me().Place->Y(), 6);
    EXPECT_FALSE(Hero().IsSneaking);
    EXPECT_EQ(Obj(kActTree)->ResourceInfo->MiningInfo->ChopsRemains, 8) << "the event's to take";
    // One object event covers the new state, the step and the end of sneaking; no separate hero
    // event is raised.
    EXPECT_THAT(TakeEvents(), ElementsAre(kActionObjectChanged));
    // The tree is not used up: no loot travels.
    ASSERT_FALSE(Queued().empty());
    EXPECT_THAT(Queued().back(), EndsWith(R"("m":{"i":3,"p":)" + PlaceJson(5, 6) + "}}"));
  }
}

// The "l" part is sent when the stroke takes the last of the mine. Here a power of 1 does that,
// while 5 chops of the tree's 8 would leave 3 and send no "l".
TEST_F(BattleMiningPositionCmdsTest, TheStrokeThatUsesTheMineUpCarriesItsLoot) {
  ASSERT_EQ(Mine(kActDeposit, 5, 6), "ok");
  EXPECT_EQ(Me().StateInfo->CurrentState->MiningState->Power, 1);
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(
                            5, R"("m":{"i":6,"p":)" + PlaceJson(5, 6) + R"(,"l":{"6":1}})")));
}

TEST_F(BattleMiningPositionCmdsTest, BattleStateWatchesAndUnwatchesAMobOnly) {
  EXPECT_EQ(Outcome(std::make_shared<ChangeBattleStateCmd>(kActHog, true)), "ok");
  // Guards the dereferences that follow, since reading an empty optional is undefined.
  ASSERT_TRUE(Hero().WatchedBySceneObjects.has_value());
  EXPECT_THAT(*Hero().WatchedBySceneObjects, ElementsAre(kActHog));
  EXPECT_THAT(TakeEvents(), ElementsAre(kActionHeroChanged));
  EXPECT_EQ(Outcome(std::make_shared<ChangeBattleStateCmd>(kActHog, false)), "ok");
  // Unwatching empties the list but leaves the optional set, so the list can still be read here
  // and at the end of the test.
  EXPECT_THAT(*Hero().WatchedBySceneObjects, IsEmpty());
  EXPECT_THAT(TakeEvents(), ElementsAre(kActionHeroChanged));
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(5, R"("b":{"o":2,"s":1})"),
                                    QueuedRecord(6, R"("b":{"o":2,"s":0})")));

  // The three refusals have different codes: 0 for an object that is no mob, 168 for a dying mob,
  // 171 for an unknown id. None may touch the list or add to the two records already queued.
  EXPECT_EQ(Outcome(std::make_shared<ChangeBattleStateCmd>(kActRush, true)),
            "0 Cannot process battle state: owner is not mob.");
  EXPECT_EQ(Outcome(std::make_shared<ChangeBattleStateCmd>(kActDyingHog, true)),
            "168 Cannot process battle state: owner is dying.");
  EXPECT_THAT(Outcome(std::make_shared<ChangeBattleStateCmd>(99, true)), StartsWith("171 "));
  EXPECT_THAT(*Hero().WatchedBySceneObjects, IsEmpty());
  EXPECT_EQ(Queued().size(), 2u);
}

// The command carries the wanted value and does not flip the current one, so both values are run,
// and each is queued as 1 or 0.
TEST_F(BattleMiningPositionCmdsTest, AutomaticBattleSetsTheHerosSwitchWithoutACheck) {
  EXPECT_EQ(Outcome(std::make_shared<ChangeAutoBattleStateCmd>(true)), "ok");
  EXPECT_TRUE(Hero().IsAutoBattleEnabled);
  EXPECT_EQ(Outcome(std::make_shared<ChangeAutoBattleStateCmd>(false)), "ok");
  EXPECT_FALSE(Hero().IsAutoBattleEnabled);
  EXPECT_THAT(Queued(),
              ElementsAre(QueuedRecord(5, R"("ab":{"b":1})"), QueuedRecord(6, R"("ab":{"b":0})")));
}

TEST_F(BattleMiningPositionCmdsTest, AnAttackStartsTheAttackersHitAndSendsItsRoll) {
  auto attack = std::make_shared<SceneAttackCmd>();
  // Both places are given by the caller and come back in the wire part as "op" and "tp", next to
  // the ids "o" and "t".
  attack->SetOwner(kActPlayer, PlaceAt(5, 5)).SetTarget(kActHog, PlaceAt(6, 5));
  EXPECT_EQ(Outcome(attack), "ok");
  ASSERT_NE(Me().StateInfo->CurrentState->AttackHitState, nullptr);
  const AttackHitStateObjectInfo& hit = *Me().StateInfo->CurrentState->AttackHitState;
  EXPECT_EQ(hit.TargetId, kActHog);
  EXPECT_FALSE(hit.Missed) << "accuracy 1";
  // The three rolled numbers are written whatever they are.
  const std::string part = R"("z":{"o":1,"op":)" + PlaceJson(5, 5) + R"(,"t":2,"tp":)" +
                           PlaceJson(6, 5) + R"(,"d":)" + json::ToJsonStr(hit.Damage) +
                           R"(,"m":0,"c":)" + (hit.Critical ? "1" : "0") + "}";
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(5, part)));

  // The hit's own checks: a resource is no target.
  auto rush = std::make_shared<SceneAttackCmd>();
  // The hog attacks this time, as the player is still in the hit started above. The refusal queues
  // nothing, so the count stays at 1.
  rush->SetOwner(kActHog, PlaceAt(6, 5)).SetTarget(kActRush, PlaceAt(4, 5));
  EXPECT_THAT(Outcome(rush), StartsWith("153 "));
  EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(BattleMiningPositionCmdsTest, AResetIdlesThePlayerAndNeedsTheSceneAndThePlayer) {
  // The player starts both busy and with a state pending in 500 ms, so the reset has to replace
  // the first and drop the second. A leftover next state would still be waiting after the reset.
  SetSector("", R"(,"si":{"i":{"c":{"t":4}},"n":{"i":{"n":{}},"t":)" +
                    std::to_string(test::kSceneCmdNow.ToUnixTimeMilliseconds() + 500) + "}}");
  TakeEvents();
  EXPECT_EQ(Outcome(std::make_shared<ResetStateCmd>()), "ok");
  EXPECT_NE(Me().StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_EQ(Me().StateInfo->NextState, nullptr);
  EXPECT_THAT(TakeEvents(), ElementsAre(kActionObjectChanged));
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(5, R"("o":{})")));

  // Without the player's object; then with a form open, without a current scene.
  static_cast<void>(Sector().RemoveObject(kActPlayer));
  // The scene is found here and the player is not. In the next step both are missing and the scene
  // is the one reported, which shows that it is looked for first.
  EXPECT_EQ(Outcome(std::make_shared<ResetStateCmd>()), "1 Player not found");
  data->OpenedFormsData = json::FromJsonStr<std::shared_ptr<UserOpenedFormsData>>(R"({"i":[1]})");
  EXPECT_EQ(Outcome(std::make_shared<ResetStateCmd>()), "1 Current scene not found");
  EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(BattleMiningPositionCmdsTest, APositionMovesTheObjectWithinItsSpeed) {
  EXPECT_EQ(Outcome(std::make_shared<SetSceneObjectPlaceCmd>(kActHog, PlaceAt(7, 5))), "ok");
  EXPECT_DOUBLE_EQ(Obj(kActHog)->Place->X(), 7);
  // The move stamps the mob with the current time, and the speed check of the next move counts
  // from that stamp.
  EXPECT_EQ(Obj(kActHog)->MobInfo->BattleParameters->LastPositionChangedAt, test::kSceneCmdNow);
  // The object's event comes before the house's, and ElementsAre holds them to that order.
  EXPECT_THAT(TakeEvents(), ElementsAre(kActionObjectChanged, kActionHouseChanged));
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(5, R"("p":{"i":2,"p":)" + PlaceJson(7, 5) + "}")));

  // Just moved: no time has passed for another cell.
  EXPECT_THAT(Outcome(std::make_shared<SetSceneObjectPlaceCmd>(kActHog, PlaceAt(10, 5))),
              StartsWith("0 User is too fast"));
  EXPECT_THAT(Outcome(std::make_shared<SetSceneObjectPlaceCmd>(99, PlaceAt(7, 5))),
              StartsWith("171 "));
  EXPECT_DOUBLE_EQ(Obj(kActHog)->Place->X(), 7);
  EXPECT_EQ(Queued().size(), 1u);
}

// The command takes no argument and flips the switch, so two runs cancel out. The two records have
// the same part and differ in id; losing one of them would leave the opposite state.
TEST_F(BattleMiningPositionCmdsTest, TwoSneaksLeaveTheSwitchAsItWasAndABusyPlayerCannotSneak) {
  EXPECT_EQ(Outcome(std::make_shared<SneakCmd>()), "ok");
  EXPECT_TRUE(Hero().IsSneaking);
  EXPECT_EQ(Outcome(std::make_shared<SneakCmd>()), "ok");
  EXPECT_FALSE(Hero().IsSneaking);
  EXPECT_THAT(TakeEvents(), ElementsAre(kActionObjectChanged, kActionObjectChanged));
  EXPECT_THAT(Queued(), ElementsAre(QueuedRecord(5, R"("s":{})"), QueuedRecord(6, R"("s":{})")));

  SetSector("", R"(,"si":{"i":{"c":{"t":4}}})");
  EXPECT_EQ(Outcome(std::make_shared<SneakCmd>()), "3 Invalid object state: must be nothing.");
  // Puts the player back to idle before mounting, so that the busy state cannot be what stops the
  // last command.
  SetSector("");
  Mount();
  EXPECT_EQ(Outcome(std::make_shared<SneakCmd>()),
            "0 Invalid transport state: must be dismounted.");
  EXPECT_FALSE(Hero().IsSneaking);
}

}  // namespace
}  // namespace game
