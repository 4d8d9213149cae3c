/*
 * Checks how a dead hero is revived, free or for crystals, by running ReviveHero on a player state
 * built in memory. DeadHeroWithCorpseInSector prepares that state, Revive sends the command, and
 * the tests then inspect the answer, the hero and the storages. A free revival moves what the hero
 * carried into the corpse; a paid one keeps it, removes the corpse and raises the next price.
 * Refused revivals must leave the serialised state exactly as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"

namespace local_server {
namespace {

constexpr int64_t kRevivalAccount = 11;
// In milliseconds; it serves as both the sign-in time and the default time of the revival, so no
// time passes between them.
constexpr int64_t kRevivalSignIn = 1'800'000'000'000;
constexpr int32_t kRevivalCorpseType = 25001;

// RefreshTime is optional because only a paid revival answers with "r"; a free one sends "n"
// alone.
struct ReviveAnswer {
  std::optional<int64_t> RefreshTime;
  int64_t Now = 0;
  JSON_RECORD(ReviveAnswer, JF(RefreshTime, "r"), JF(Now, "n"));
};

// A player whose hero died in its sector: the body replaced by its corpse, which the scenes
// record.
PlayerState DeadHeroWithCorpseInSector() {
  PlayerState state = NewPlayerState(kRevivalAccount, kRevivalSignIn);
  AdvanceTo(state, kRevivalAccount, kRevivalSignIn);
  Scene& sector = state.Scenes.Sector;
  SceneObject* player = sector.PlayerOf(kRevivalAccount);
  // Copied by value before the player's object is removed, because the pointer must not be used
  // after that.
  const Place place = player->At;
  RemoveObject(sector, player->Id);
  const SceneObject& corpse =
      AddObject(sector, *Rows().Object(kRevivalCorpseType), place, kRevivalSignIn);
  // Revival finds the corpse through this record, so it has to name the same scene and object that
  // were just created.
  state.Scenes.Corpse = CorpseLocation{PlayerState::OwnerOf(kRevivalAccount), sector.Id, corpse.Id};
  state.Hero.BattleParameters.Health = 0;
  state.Hero.BattleParameters.IsDead = true;
  // Hunger and the watchers are set to values a revived hero must not have, so ExpectRevived can
  // tell that they were reset.
  state.Hero.Hunger = 3;
  state.Hero.WatchedBySceneObjects = std::vector<int32_t>{12};
  return state;
}

// The command's "p" selects the kind of revival: 1 is paid, 0 is free.
CommandAnswer Revive(PlayerState& state, bool paid, int64_t now = kRevivalSignIn) {
  return ReviveHero(state, kRevivalAccount, RawJson{paid ? R"({"p":1})" : R"({"p":0})"}, now);
}

// Follows the corpse record to its object and from there to its storage in the sector's inventory.
// Use it only while the corpse exists; a paid revival clears the record it starts from.
const ItemStorage& CorpseStorage(PlayerState& state) {
  const SceneObject* corpse = state.Scenes.Sector.Find(state.Scenes.Corpse->SceneObjectId);
  return *state.Scenes.Sector.Inventory.Find(corpse->Storage->StorageId);
}

// Counts the items in the first storage of the type. A missing storage and an empty one both give
// 0, so a test that needs the storage gone has to look for it itself.
size_t ItemsIn(PlayerState& state, int32_t storageType) {
  for (auto& [id, storage] : state.Inventory.Inventory.Storages) {
    if (storage.TypeId == storageType) return storage.Items.size();
  }
  return 0;
}

// The hero must be back at the level-2 caps of 120 health and 100 hunger and thirst, with no
// curse. It must also be outside any scene, on the map at the given one.
void ExpectRevived(const PlayerState& state, int32_t outAt) {
  const HeroSection& hero = state.Hero;
  EXPECT_FALSE(hero.BattleParameters.IsDead);
  EXPECT_DOUBLE_EQ(hero.BattleParameters.Health, 120);
  EXPECT_DOUBLE_EQ(hero.Hunger, 100);
  EXPECT_DOUBLE_EQ(hero.Thirst, 100);
  EXPECT_DOUBLE_EQ(hero.Curse, 0);
  EXPECT_FALSE(hero.WatchedBySceneObjects);
  EXPECT_FALSE(state.Map.InScene);
  ASSERT_TRUE(state.Map.OutScene);
  EXPECT_EQ(state.Map.OutScene->SceneId, outAt);
}

TEST(HeroRevivalTest, AFreeRevivalLeavesTheItemsInTheCorpseAndTheHeroAtHome) {
  PlayerState state = DeadHeroWithCorpseInSector();
  // Counted before the revival, which empties these storages. The backpack itself is counted as
  // equipment and its content separately.
  const size_t carried = ItemsIn(state, storage_types::kPockets) +
                         ItemsIn(state, storage_types::kBackpackBag) +
                         ItemsIn(state, storage_types::kEquipment);
  const CommandAnswer answer = Revive(state, false);
  EXPECT_EQ(*answer.output, R"({"n":)" + std::to_string(kRevivalSignIn) + "}");
  ExpectRevived(state, state.Scenes.Sector.Id);
  EXPECT_EQ(ItemsIn(state, storage_types::kPockets), 0u);
  EXPECT_EQ(ItemsIn(state, storage_types::kEquipment), 0u);
  // The bag's content went first, then the backpack without its storage.
  const ItemStorage& corpse = CorpseStorage(state);
  // Equal counts mean that nothing was lost or doubled on the way into the corpse.
  EXPECT_EQ(corpse.Items.size(), carried);
  for (const auto& [id, item] : corpse.Items) {
    if (item.TypeId == item_types::kBackpack) {
      EXPECT_FALSE(item.Equipment->Backpack);
    }
  }
  // Here the storage itself must be gone, which ItemsIn couldn't tell from an empty one.
  for (const auto& [id, storage] : state.Inventory.Inventory.Storages) {
    EXPECT_NE(storage.TypeId, storage_types::kBackpackBag);
  }
  EXPECT_EQ(ItemsIn(state, storage_types::kWorkshop), 2u) << "the workshop stays";
  EXPECT_EQ(state.Hero.PaidRevivalsCount, 0);
}

TEST(HeroRevivalTest, PaidRevivalsCostMoreEachTimeTakeTheCorpseAndResetAtTheirRefresh) {
  PlayerState state = DeadHeroWithCorpseInSector();
  // Saved now because the paid revival clears the record, and the sector is searched for this id
  // afterwards.
  const int32_t corpseId = state.Scenes.Corpse->SceneObjectId;
  const CommandAnswer first = Revive(state, true);
  const ReviveAnswer read = *json::FromJsonStr<ReviveAnswer>(*first.output);
  EXPECT_EQ(read.Now, kRevivalSignIn);
  EXPECT_EQ(*read.RefreshTime, kRevivalSignIn + kPaidRevivalsRefreshMs);
  ExpectRevived(state, state.Scenes.Sector.Id);
  // With no paid revival counted yet the price is 10, leaving 90 of the 100 crystals.
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, 100 - 10);
  EXPECT_FALSE(state.Scenes.Corpse);
  EXPECT_FALSE(state.Scenes.Sector.Find(corpseId));
  EXPECT_GT(ItemsIn(state, storage_types::kPockets), 0u) << "a paid revival keeps the items";
  EXPECT_EQ(state.Hero.PaidRevivalsCount, 1);

  // Dead again: the second costs its increase more and keeps the first refresh time.
  PlayerState again = DeadHeroWithCorpseInSector();
  // A new dead hero takes over the account and the paid count, so the second price starts from one
  // counted revival: 15, leaving 90 - 15 = 75.
  again.Account = state.Account;
  again.Hero.PaidRevivalsCount = state.Hero.PaidRevivalsCount;
  again.Hero.PaidRevivalsRefreshTime = state.Hero.PaidRevivalsRefreshTime;
  Revive(again, true);
  EXPECT_DOUBLE_EQ(again.Account.Resources.Crystals, 90 - 15);
  EXPECT_EQ(again.Hero.PaidRevivalsRefreshTime, state.Hero.PaidRevivalsRefreshTime);

  // The reset happens at the refresh time itself, not only after it.
  AdvanceTo(again, kRevivalAccount, kRevivalSignIn + kPaidRevivalsRefreshMs);
  EXPECT_EQ(again.Hero.PaidRevivalsCount, 0);
  EXPECT_FALSE(again.Hero.PaidRevivalsRefreshTime);
}

TEST(HeroRevivalTest, ARevivalTheRulesDoNotAllowChangesNothing) {
  struct Case {
    std::string name;
    std::function<void(PlayerState&)> prepare;
    bool paid;
    int32_t code;
    std::string message;
  };
  // Without a corpse the two kinds of revival fail differently: free with code 354, paid with code
  // 0. The last row has 9 crystals, one short of the first price of 10.
  const std::vector<Case> cases = {
      {"alive", [](PlayerState& state) { state.Hero.BattleParameters.IsDead = false; }, false, 354,
       "Cannot revive: hero is not dead."},
      {"still dying",
       [](PlayerState& state) {
         // The prepared state has no body in the sector any more, so one is added back, tied to
         // the account and marked as dying.
         SceneObject& body = AddObject(state.Scenes.Sector, *Rows().Object(1), Place{}, 0);
         body.Player = PlayerPart{kRevivalAccount};
         body.State.Current = ObjectState{};
         body.State.Current.Dying = DyingPart{};
       },
       false, 354, "Cannot revive: hero is still dying."},
      {"no corpse, free", [](PlayerState& state) { state.Scenes.Corpse.reset(); }, false, 354,
       "Cannot revive: corpse was not found."},
      {"no corpse, paid", [](PlayerState& state) { state.Scenes.Corpse.reset(); }, true, 0,
       "Cannot revive: paid revival is not available."},
      {"too few crystals", [](PlayerState& state) { state.Account.Resources.Crystals = 9; }, true,
       5,
       R"(User doesn't have enough resources.Required [ {"g":10,"t":0} ] but has [ {"g":9,"t":500} ].)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerState state = DeadHeroWithCorpseInSector();
    c.prepare(state);
    // Taken after prepare, so the comparison at the end covers only what Revive did.
    const std::string before = json::ToJsonStr(state);
    try {
      Revive(state, c.paid);
      // Reached only if no fault was thrown; without it an accepted revival could pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), c.code);
      EXPECT_EQ(std::string(fault.what()), c.message);
    }
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

}  // namespace
}  // namespace local_server
