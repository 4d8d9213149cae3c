#include "apps/local_server/time_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/crafting_records.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kTimeRulesSignIn = 1'800'000'000'000;  // on the 100 ms grid
constexpr int64_t kTimeRulesAccount = 4;
constexpr int64_t kMinute = 60 * 1000;

std::vector<std::string> ObjectsOf(const Scene& scene) {
  std::vector<std::string> objects;
  for (const auto& [id, object] : scene.Objects) {
    objects.push_back(std::to_string(id) + ":" + std::to_string(object.TypeId));
  }
  return objects;
}

class TimeRulesTest : public ::testing::Test {
 protected:
  Scene& Sector() { return state.Scenes.Sector; }
  SceneObject& Object(int32_t id) { return *Sector().Find(id); }
  // Gives `id` a current state and a next Nothing at `at`.
  void Schedule(int32_t id, ObjectState current, int64_t at) {
    SceneObject& object = Object(id);
    object.State.Current = current;
    object.State.Next = NextObjectState{ObjectState::MakeNothing(), at};
  }

  PlayerState state = NewPlayerState(kTimeRulesAccount, kTimeRulesSignIn);
  const int64_t kept = state.NormalizationTime;
};

TEST(TimeRulesGridTest, PeriodsAreWholeMillisecondsThenOnTheGrid) {
  EXPECT_EQ(NormalizeTime(1000), 1000);
  EXPECT_EQ(NormalizeTime(1050), 1100);
  EXPECT_EQ(NormalizeTime(1001), 1100);
  EXPECT_EQ(TimeAfter(0, 2.0004), 2000);
  EXPECT_EQ(TimeAfter(0, 2.0005), 2100);  // 2001 ms, then up to the grid
  EXPECT_EQ(TimeAfter(0, 2.04), 2100);
  EXPECT_EQ(TimeAfter(500, 0), 500);
}

TEST_F(TimeRulesTest, TheHourAwayReplaysTheSectorsDueStates) {
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn);
  EXPECT_EQ(state.NormalizationTime, kTimeRulesSignIn);
  // The deposit left first, freeing its place in the objects' order; the wall's upgrade then
  // added the stone walls there and removed the wooden ones.
  const std::vector<std::string> expected = {
      "1:1",       "2:50001",   "3:400003",  "4:200002",  "5:200002",  "6:200002",
      "7:200002",  "9:250001",  "10:250003", "26:200007", "12:2",      "13:3",
      "14:100006", "15:150007", "16:50027",  "17:300001", "18:200021", "19:50025",
      "20:50003",  "21:50030",  "22:100008", "23:100002", "24:100003", "25:50012"};
  EXPECT_EQ(ObjectsOf(Sector()), expected);
  EXPECT_EQ(Sector().NextObjectId, 27);
  EXPECT_FALSE(Sector().Find(8));
  EXPECT_FALSE(Sector().Find(11));
  ASSERT_TRUE(Sector().Find(26));
  EXPECT_EQ(Object(26).TypeId, 200007);
  EXPECT_EQ(Object(26).At.At.X, 20);
  EXPECT_EQ(Object(26).At.At.Y, 20);
  EXPECT_TRUE(Object(12).State.IsIdle());
  EXPECT_TRUE(Object(13).State.Next);  // the deer's state is still ahead
  EXPECT_TRUE(Object(16).Saleable->Upgrade);
  ASSERT_EQ(state.Scenes.PveScenes.size(), 1u);
  EXPECT_EQ(state.Scenes.PveScenes[0].Id, 3);

  // The rest of the gap, later: the campfire's upgrade, under the next id.
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 31 * kMinute);
  EXPECT_FALSE(Sector().Find(16));
  ASSERT_TRUE(Sector().Find(27));
  EXPECT_EQ(Object(27).TypeId, 50031);
  EXPECT_TRUE(Object(13).State.IsIdle());
  EXPECT_EQ(state.NormalizationTime, kTimeRulesSignIn + 31 * kMinute);
}

TEST_F(TimeRulesTest, AnAdvanceToAnEarlierTimeChangesNothing) {
  const std::string before = json::ToJsonStr(state);
  AdvanceTo(state, kTimeRulesAccount, kept);
  AdvanceTo(state, kTimeRulesAccount, kept - kMinute);
  EXPECT_EQ(json::ToJsonStr(state), before);
}

TEST_F(TimeRulesTest, ALandingHitKillsBelowAThousandthAndTheDeadLeaveCorpses) {
  struct Case {
    const char* name;
    double health;
    double damage;
    bool missed;
    bool dies;
  };
  const Case cases[] = {
      {"kills at 0.0005 left", 20, 19.9995, false, true},
      {"spares at 0.0015 left", 20, 19.9985, false, false},
      {"a miss does nothing", 1, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState fresh = NewPlayerState(kTimeRulesAccount, kTimeRulesSignIn);
    Scene& sector = fresh.Scenes.Sector;
    SceneObject& hog = *sector.Find(12);
    hog.State = StatePart{};
    hog.Mob->Battle.Health = c.health;
    ObjectState hit;
    hit.AttackHit = AttackHitPart{12, 1.5, c.damage, c.missed, false, std::nullopt};
    SceneObject& trap = *sector.Find(17);
    trap.State.Current = hit;
    trap.State.Next = NextObjectState{};
    trap.State.Next->State.AttackEnd = AttackEndPart{c.damage, c.missed, false};
    const int64_t at = fresh.NormalizationTime + 100;
    trap.State.Next->FromTime = at;

    AdvanceTo(fresh, kTimeRulesAccount, at);
    const SceneObject& owner = *sector.Find(17);
    EXPECT_TRUE(owner.State.Current.AttackEnd);
    EXPECT_EQ(owner.State.Next->FromTime, at + 1500);
    const SceneObject& target = *sector.Find(12);
    EXPECT_EQ(target.State.Current.Dying.has_value(), c.dies);
    if (!c.dies) continue;
    EXPECT_EQ(target.State.Current.Dying->KillerTypeId, 300001);
    EXPECT_TRUE(target.Mob->Battle.IsDead);
    EXPECT_EQ(target.State.Next->FromTime, at + 5000);  // the hog's dying time

    // The attack ends (the trap spends an attack), then the hog dies and leaves its corpse.
    AdvanceTo(fresh, kTimeRulesAccount, at + 5000);
    EXPECT_EQ(sector.Find(17)->Building->Trap->AttacksLeft, 2);
    EXPECT_FALSE(sector.Find(12));
    const int32_t corpseId = sector.NextObjectId - 1;
    ASSERT_TRUE(sector.Find(corpseId));
    EXPECT_EQ(sector.Find(corpseId)->TypeId, 25002);
    EXPECT_TRUE(sector.Find(corpseId)->Corpse);
    EXPECT_EQ(sector.Find(corpseId)->At.At.X, 30);
    ASSERT_TRUE(sector.Find(corpseId)->Storage);
    EXPECT_TRUE(sector.Inventory.Storages.ContainsKey(sector.Find(corpseId)->Storage->StorageId));
  }
}

TEST_F(TimeRulesTest, AHitOnThePlayerHurtsCursesAndWearsItsArmourAndThePlayersAttackCostsThirst) {
  // The hog hits the player for 5; the player wears the worn cap (durability 10) on its head.
  ItemStorage& equipment = *state.Inventory.Inventory.Find(2);
  ItemStorage& workshop = *state.Inventory.Inventory.Find(5);
  equipment.Add(1, *workshop.Take(0));
  SceneObject& hog = Object(12);
  hog.State = StatePart{};
  ObjectState hit;
  hit.AttackHit = AttackHitPart{1, 1, 5, false, false, std::nullopt};
  const int64_t at = kept + 100;
  Schedule(12, hit, at);
  const double health = state.Hero.BattleParameters.Health;
  const double curse = state.Hero.Curse;
  const int32_t axe = *equipment.At(6)->Equipment->Durability;
  AdvanceTo(state, kTimeRulesAccount, at);
  EXPECT_DOUBLE_EQ(state.Hero.BattleParameters.Health, health - 5);
  EXPECT_DOUBLE_EQ(state.Hero.Curse, curse + 1);  // the hog's curse per hit
  EXPECT_EQ(*equipment.At(1)->Equipment->Durability, 9);
  EXPECT_EQ(*equipment.At(6)->Equipment->Durability, axe);  // the weapon wears by its own hits

  // The player's own hit costs its axe's thirst, and its end wears the axe.
  ObjectState strike;
  strike.AttackHit = AttackHitPart{13, 1, 2, false, false, std::nullopt};
  SceneObject& player = Object(1);
  player.State.Current = strike;
  player.State.Next = NextObjectState{};
  player.State.Next->State.AttackEnd = AttackEndPart{2, false, false};
  player.State.Next->FromTime = at + 100;
  const double thirst = state.Hero.Thirst;
  AdvanceTo(state, kTimeRulesAccount, at + 100);
  EXPECT_DOUBLE_EQ(state.Hero.Thirst, thirst - 0.5);
  AdvanceTo(state, kTimeRulesAccount, at + 1100);
  EXPECT_EQ(*equipment.At(6)->Equipment->Durability, axe - 1);

  // A hit that kills the hero leaves the player dying.
  state.Hero.BattleParameters.Health = 3;
  hit.AttackHit->TargetId = 1;
  Schedule(12, hit, at + 1200);
  AdvanceTo(state, kTimeRulesAccount, at + 1200);
  EXPECT_TRUE(state.Hero.BattleParameters.IsDead);
  EXPECT_TRUE(Object(1).State.Current.Dying);
}

TEST_F(TimeRulesTest, AStrokeThatTakesTheLastChopsLeavesTheResourceMined) {
  for (int32_t power : {3, 2}) {
    SCOPED_TRACE(power);
    PlayerState fresh = NewPlayerState(kTimeRulesAccount, kTimeRulesSignIn);
    Scene& sector = fresh.Scenes.Sector;
    sector.Find(9)->Resource->Mining->ChopsRemains = 3;
    ObjectState mining;
    mining.Mining = MiningPart{9, 1, 1, power};
    SceneObject& player = *sector.Find(1);
    player.State.Current = mining;
    const int64_t at = fresh.NormalizationTime + 2000;
    player.State.Next = NextObjectState{ObjectState::MakeNothing(), at};

    AdvanceTo(fresh, kTimeRulesAccount, at);
    const SceneObject& tree = *sector.Find(9);
    EXPECT_TRUE(sector.Find(1)->State.IsIdle());
    EXPECT_EQ(tree.Resource->Mining->ChopsRemains, 3 - power);
    EXPECT_EQ(tree.State.Current.Mined.has_value(), power == 3);
    if (power != 3) continue;
    EXPECT_EQ(tree.State.Next->FromTime, at + 30000);  // the tree's drop time
    AdvanceTo(fresh, kTimeRulesAccount, at + 30000);
    EXPECT_FALSE(sector.Find(9));
  }
}

TEST_F(TimeRulesTest, OpeningAndSleepingEndWithTheirChanges) {
  ObjectState opening;
  opening.Opening = OpeningPart{14};
  Schedule(1, opening, kept + 5000);
  AdvanceTo(state, kTimeRulesAccount, kept + 5000);
  EXPECT_TRUE(Object(14).Treasure->IsOpened);
  EXPECT_TRUE(Object(1).State.IsIdle());

  // The bed's last use is the time the data had before the event: here the hog's calming at
  // kept + 1 s was processed last, long before the sleep ends.
  // The sleep restores the wounded, hungry, thirsty and cursed hero.
  const HeroLevelRow& level = LevelRowOf(state.Hero);
  const auto wound = [&] {
    state.Hero.BattleParameters.Health = 1;
    state.Hero.Hunger = 2;
    state.Hero.Thirst = 3;
    state.Hero.Curse = 4;
  };
  wound();
  ObjectState sleeping;
  sleeping.Using = UsingPart{15};
  Schedule(1, sleeping, kept + 10 * kMinute);
  AdvanceTo(state, kTimeRulesAccount, kept + 10 * kMinute);
  ASSERT_TRUE(state.Scenes.BedLastUseTime);
  EXPECT_EQ(*state.Scenes.BedLastUseTime, kept + 5 * kMinute);  // the deposit's removal
  EXPECT_TRUE(Object(1).State.IsIdle());
  EXPECT_EQ(state.Hero.BattleParameters.Health, level.Battle.MaxHealth);
  EXPECT_EQ(state.Hero.Hunger, level.MaxHunger);
  EXPECT_EQ(state.Hero.Thirst, level.MaxThirst);
  EXPECT_EQ(state.Hero.Curse, 0);

  // Using anything else only ends the state.
  state.Scenes.BedLastUseTime.reset();
  wound();
  ObjectState usingChest;
  usingChest.Using = UsingPart{3};
  Schedule(1, usingChest, kept + 11 * kMinute);
  AdvanceTo(state, kTimeRulesAccount, kept + 11 * kMinute);
  EXPECT_FALSE(state.Scenes.BedLastUseTime);
  EXPECT_EQ(state.Hero.BattleParameters.Health, 1);
  EXPECT_EQ(state.Hero.Curse, 4);
}

TEST_F(TimeRulesTest, AtOneTimeTheObjectExaminedLastGoesFirst) {
  // Two upgrades due together: the later object in the map is replaced first and gets the
  // lower new id.
  for (int32_t id : {4, 5}) {
    Object(id).TypeId = 200006;  // walls that upgrade
    Object(id).Saleable = SaleablePart{UpgradeRun{kept, kept + kMinute, {}}};
  }
  AdvanceTo(state, kTimeRulesAccount, kept + kMinute);
  ASSERT_TRUE(Sector().Find(26));
  ASSERT_TRUE(Sector().Find(27));
  EXPECT_EQ(Object(26).At.At.X, 21);  // object 5's cell
  EXPECT_EQ(Object(27).At.At.X, 20);  // object 4's
}

TEST_F(TimeRulesTest, AnUpgradedBenchTakesOverItsOrderAndItsItems) {
  SceneObject& bench = Object(2);
  const int32_t oldStorage = bench.Storage->StorageId;
  CraftingOrder order;
  order.Id = 7;
  order.RecipeId = 1;
  order.State = order_states::kActive;  // halfway through its minute at the upgrade's end
  order.BenchId = 2;
  order.SourceContainerId = Sector().Inventory.Id;
  order.SourceStorageIds = {oldStorage};
  order.TargetContainerId = order.SourceContainerId;
  order.TargetStorageIds = order.SourceStorageIds;
  state.Crafting.Orders.push_back(order);
  bench.Building->Bench->OrderId = 7;
  bench.Saleable = SaleablePart{UpgradeRun{kept, kept + kMinute / 2, {}}};
  // The new player's bench holds its recipe's ingredient.
  ASSERT_TRUE(Sector().Inventory.Find(oldStorage)->At(0));
  const double experience = state.Hero.Experience;

  AdvanceTo(state, kTimeRulesAccount, kept + kMinute / 2);
  ASSERT_FALSE(Sector().Find(2));
  const int32_t upgradedId = Sector().NextObjectId - 1;
  const SceneObject& upgraded = Object(upgradedId);
  EXPECT_EQ(upgraded.TypeId, 50040);
  EXPECT_EQ(upgraded.At.At.X, 14);
  ASSERT_TRUE(upgraded.Building->Bench);
  EXPECT_EQ(upgraded.Building->Bench->OrderId, 7);
  // The order runs in the new bench, on the items that moved into its storage.
  ASSERT_EQ(state.Crafting.Orders.size(), 1u);
  EXPECT_EQ(state.Crafting.Orders[0].BenchId, upgradedId);
  const std::vector<int32_t> storages = {upgraded.Storage->StorageId};
  EXPECT_EQ(state.Crafting.Orders[0].SourceStorageIds, storages);
  EXPECT_EQ(state.Crafting.Orders[0].TargetStorageIds, storages);
  EXPECT_FALSE(Sector().Inventory.Find(oldStorage));
  ASSERT_TRUE(Sector().Inventory.Find(upgraded.Storage->StorageId)->At(0));
  // The second level's experience goes to the hero.
  EXPECT_DOUBLE_EQ(state.Hero.Experience, experience + 5);
}

TEST_F(TimeRulesTest, ALocationExpiresOnlyWhileThePlayerIsNotInIt) {
  state.Map.InScene->SceneId = 2;
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn);
  ASSERT_EQ(state.Scenes.PveScenes.size(), 2u);
  state.Map.InScene->SceneId = 1;
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 100);
  ASSERT_EQ(state.Scenes.PveScenes.size(), 1u);
  EXPECT_EQ(state.Scenes.PveScenes[0].Id, 3);
}

TEST_F(TimeRulesTest, AGroupExpiresWithItsScenes) {
  state.Scenes.PveScenes[1].GroupId = 1;
  ScenesGroup group;
  group.Id = 1;
  group.TypeId = 500;
  group.EntranceId = 3;
  group.ActiveUntil = kept + kMinute;
  group.Scenes.Add(0, 3);
  state.Scenes.PveGroups.push_back(group);
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn);
  EXPECT_TRUE(state.Scenes.PveScenes.empty());
  EXPECT_TRUE(state.Scenes.PveGroups.empty());
}

}  // namespace
}  // namespace local_server

namespace local_server {
namespace {

TEST_F(TimeRulesTest, ARecyclerRunsItsStackItemAfterItemAndKeepsTheCurrency) {
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn);
  SceneObject& kiln = Object(20);
  ASSERT_EQ(kiln.TypeId, 50003);
  ItemStorage& storage = *Sector().Inventory.Find(kiln.Storage->StorageId);
  storage.Add(0, Rows().Inventory.Item(6)->New(2));  // two stones behind the running one
  storage.Add(3, Rows().Inventory.Item(6)->New(4));  // not a regular slot: never recycled
  RecyclerPart& recycler = *kiln.Building->Recycler;
  recycler.Offers = std::vector<int32_t>{6};
  recycler.Progress = RecyclingRun{6, 5, kTimeRulesSignIn, kTimeRulesSignIn + 30'000, 0};

  // The second run starts where the first ended; the third is still under way.
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 70'000);
  RecyclerPart& running = *Object(20).Building->Recycler;
  EXPECT_EQ(running.SoftCurrency, 10);
  ASSERT_TRUE(running.Progress);
  EXPECT_EQ(running.Progress->From, kTimeRulesSignIn + 60'000);
  EXPECT_EQ(running.Progress->Until, kTimeRulesSignIn + 90'000);
  EXPECT_EQ(running.Progress->Completed, 2);
  EXPECT_EQ(running.Progress->SoftCurrency, 5);  // on the offers: the bonus amount
  EXPECT_FALSE(storage.At(0));

  // A run keeps the amount it started with; with no stone left in a regular slot it stops.
  running.Offers.reset();
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 200'000);
  EXPECT_EQ(Object(20).Building->Recycler->SoftCurrency, 15);
  EXPECT_FALSE(Object(20).Building->Recycler->Progress);
  ASSERT_TRUE(storage.At(3));
  EXPECT_EQ(storage.At(3)->Count(), 4);
}

TEST_F(TimeRulesTest, ADyingHeroInPlayLosesHealthWhileThePlayerCountsAsActive) {
  struct Case {
    const char* name;
    bool dying;
    bool formOpen;
    int64_t advance;
    double health;
  };
  // 1 health a minute at level 2; the player counts as active for the hour after the kept time.
  const Case cases[] = {
      {"dying in its sector", true, false, 30 * kMinute, 60},
      {"a form open", true, true, 30 * kMinute, 90},
      {"not dying", false, false, 30 * kMinute, 90},
      {"past the active hour", true, false, 90 * kMinute, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState dying = NewPlayerState(kTimeRulesAccount, kTimeRulesSignIn);
    dying.Effects.All.clear();
    dying.Hero.BattleParameters.Health = 90;
    dying.Hero.IsDying = c.dying;
    if (c.formOpen) dying.OpenedForms.Forms = std::vector<int32_t>{1};
    AdvanceTo(dying, kTimeRulesAccount, kept + c.advance);
    EXPECT_NEAR(dying.Hero.BattleParameters.Health, c.health, 1e-9);
    EXPECT_FALSE(dying.Hero.BattleParameters.IsDead);
  }
}

TEST_F(TimeRulesTest, AHeroWhoseHealthRunsOutDiesOfHungerAndLeavesItsCorpse) {
  state.Effects.All.clear();
  state.Hero.BattleParameters.Health = 10;
  state.Hero.Hunger = 0;
  state.Hero.IsDying = true;
  AdvanceTo(state, kTimeRulesAccount, kept + 10 * kMinute);
  EXPECT_DOUBLE_EQ(state.Hero.BattleParameters.Health, 0);
  EXPECT_TRUE(state.Hero.BattleParameters.IsDead);
  ASSERT_TRUE(Object(1).State.Current.Dying);
  EXPECT_FALSE(Object(1).State.Current.Dying->KillerTypeId);
  EXPECT_EQ(Object(1).State.Next->FromTime,
            TimeAfter(kept + 10 * kMinute, Rows().Hero.TimeDyingSeconds));
  EXPECT_EQ(json::ToJsonStr(state.Stats.Deaths), R"({"1":1})");

  AdvanceTo(state, kTimeRulesAccount, kept + 20 * kMinute);
  EXPECT_FALSE(Sector().Find(1));
  ASSERT_TRUE(state.Scenes.Corpse);
  EXPECT_EQ(state.Scenes.Corpse->SceneId, Sector().Id);
  EXPECT_EQ(json::ToJsonStr(state.Stats.Deaths), R"({"1":1})") << "counted once";
}

}  // namespace
}  // namespace local_server

namespace local_server {
namespace {

TEST_F(TimeRulesTest, TheOnlineLoyaltyProgramCountsOnlyWhileThePlayerIsActive) {
  auto online = [&] {
    return state.Loyalty.Programs->find(loyalty_types::kPaid)->second.StayOnline->Seconds;
  };
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn);
  state.Common.LastActivityTime = kTimeRulesSignIn;
  const double before = online();
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 10 * kMinute);
  EXPECT_DOUBLE_EQ(online() - before, 600);
  // The active window is an hour from the last activity: fifty more minutes count, then none.
  AdvanceTo(state, kTimeRulesAccount, kTimeRulesSignIn + 3 * 60 * kMinute);
  EXPECT_DOUBLE_EQ(online() - before, 3600);
  const LoyaltyProgramRecord& weekly = state.Loyalty.Programs->find(loyalty_types::kWeekly)->second;
  EXPECT_FALSE(weekly.StayOnline) << "a program without the counter gains none";
}

}  // namespace
}  // namespace local_server
