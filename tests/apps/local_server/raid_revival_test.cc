// The stand-in's revival of a raider who died in the raided camp: a free one loses what the hero
// carried to the defender, as stolen items, and drops the raid without a cooldown; a paid one
// keeps the items, charges the PvP scene's price and ends the raid as leaving the camp does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/raid_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

constexpr int64_t kRaidRevivalAsh = 9001;
constexpr int32_t kRaidRevivalCorpseType = 25001;
constexpr int64_t kRaidRevivalMinute = 60 * 1000;

struct RaidRevivalGood {
  int32_t TypeId = 0;
  int32_t Count = 0;
  bool operator==(const RaidRevivalGood&) const = default;
};

class StandInRaidRevivalTest : public test::StandInPlayerFixture {
 protected:
  // Out of the sector, the raid on Ash started and the hero arrived in its camp.
  StandInRaidRevivalTest() {
    Read(Send("MapManager.MoveOutScene"));
    Read(Send("Raids.RaidUser", R"({"i":)" + std::to_string(kRaidRevivalAsh) + "}"));
    clock.Advance(std::chrono::seconds(3));
    Read(Send("ConfirmActivity"));
  }

  GameReply Send(const std::string& method, const std::string& input = "{}") {
    const std::string known = std::to_string(Kept().Revision);
    return handlers.Handle(Request(method, R"({"r":)" + known + R"(,"o":)" + input + "}"));
  }

  // The hero fell in the camp: the body replaced by its corpse, which the scenes record.
  void DieInCamp() {
    const int64_t id = account.Id;
    world.Change([id](World& w) {
      PlayerState& state = *w.Accounts.front().Player;
      ASSERT_TRUE(state.Scenes.Pvp && state.Map.InScene);
      Scene& camp = *state.Scenes.Pvp;
      SceneObject* player = camp.PlayerOf(id);
      ASSERT_TRUE(player);
      const Place place = player->At;
      RemoveObject(camp, player->Id);
      const SceneObject& corpse =
          AddObject(camp, *Rows().Object(kRaidRevivalCorpseType), place, state.NormalizationTime);
      state.Scenes.Corpse = CorpseLocation{state.Map.InScene->SceneOwner, camp.Id, corpse.Id};
      state.Hero.BattleParameters.Health = 0;
      state.Hero.BattleParameters.IsDead = true;
    });
  }

  // What the hero carries in its pockets, backpack and equipment, PvP chests aside, in the
  // order a revival walks it.
  static std::vector<RaidRevivalGood> Carried(PlayerState& state) {
    std::vector<RaidRevivalGood> goods;
    ItemContainer& own = state.Inventory.Inventory;
    const auto add = [&](int32_t storageType) {
      for (auto& [id, storage] : own.Storages) {
        if (storage.TypeId != storageType) continue;
        for (const auto& [itemId, item] : storage.Items) {
          if (!item.PvpChest) goods.push_back({item.TypeId, item.Count()});
        }
      }
    };
    add(storage_types::kPockets);
    add(storage_types::kBackpackBag);
    add(storage_types::kEquipment);
    return goods;
  }
};

TEST_F(StandInRaidRevivalTest, AFreeRevivalLosesTheCarriedItemsToTheDefenderAndDropsTheRaid) {
  DieInCamp();
  PlayerState before = Kept();
  const std::vector<RaidRevivalGood> carried = Carried(before);
  ASSERT_FALSE(carried.empty());
  const size_t stolenBefore = before.Raids.StolenItems->All->size();
  const int32_t nextId = before.Raids.StolenItems->NextId;
  const int64_t raidEnd = *before.Raids.RaidWillBeFinishedAt;

  const test::StandInReplyRecord revived = Read(Send("Hero.Revive", R"({"p":0})"));
  EXPECT_EQ(revived.Output ? revived.Output->Text : "",
            R"({"n":)" + std::to_string(revived.ServerTime) + "}");
  PlayerState kept = Kept();
  EXPECT_FALSE(kept.Hero.BattleParameters.IsDead);
  EXPECT_TRUE(Carried(kept).empty()) << "nothing is left on the hero";
  for (const auto& [id, storage] : kept.Inventory.Inventory.Storages) {
    EXPECT_NE(storage.TypeId, storage_types::kBackpackBag) << "the bag went with its storage";
  }
  // One entry per item, in the walk's order, numbered on and kept for the static time.
  const std::vector<StolenItemEntry>& stolen = *kept.Raids.StolenItems->All;
  ASSERT_EQ(stolen.size(), stolenBefore + carried.size());
  for (size_t i = 0; i < carried.size(); ++i) {
    const StolenItemEntry& entry = stolen[stolenBefore + i];
    EXPECT_EQ((RaidRevivalGood{entry.TypeId, entry.Count}), carried[i]) << i;
    EXPECT_EQ(entry.Id, nextId + static_cast<int32_t>(i));
    EXPECT_EQ(entry.WillBeExpiredAt, revived.ServerTime + 7 * 24 * 60 * kRaidRevivalMinute);
  }
  const auto worn = std::find_if(stolen.begin(), stolen.end(), [](const StolenItemEntry& entry) {
    return entry.DurabilityCoefficient.has_value();
  });
  ASSERT_NE(worn, stolen.end()) << "a worn item keeps its durability as a fraction";
  EXPECT_GT(*worn->DurabilityCoefficient, 0);
  EXPECT_LE(*worn->DurabilityCoefficient, 1);

  // Home without the camp and its corpse, the raid dropped without a cooldown; its end time goes
  // when it passes.
  EXPECT_FALSE(kept.Scenes.Pvp);
  EXPECT_FALSE(kept.Scenes.Corpse);
  EXPECT_FALSE(kept.Raids.Outcome);
  EXPECT_FALSE(kept.Raids.CooldownsByUserId &&
               kept.Raids.CooldownsByUserId->ContainsKey(kRaidRevivalAsh));
  ASSERT_TRUE(kept.Map.OutScene);
  EXPECT_EQ(kept.Map.OutScene->SceneId, kept.Scenes.Sector.Id);
  EXPECT_EQ(kept.Raids.RaidWillBeFinishedAt, raidEnd);
  clock.Advance(std::chrono::milliseconds(raidEnd - revived.ServerTime + 100));
  Read(Send("Raids.ReadReport"));  // a request whose advance is kept
  kept = Kept();
  EXPECT_FALSE(kept.Raids.RaidWillBeFinishedAt);
  EXPECT_FALSE(kept.Raids.CooldownsByUserId &&
               kept.Raids.CooldownsByUserId->ContainsKey(kRaidRevivalAsh));
}

TEST_F(StandInRaidRevivalTest, APaidRevivalKeepsTheItemsChargesThePvpPriceAndEndsTheRaid) {
  DieInCamp();
  PlayerState before = Kept();
  const std::vector<RaidRevivalGood> carried = Carried(before);
  const double crystals = before.Account.Resources.Crystals;

  const test::StandInReplyRecord revived = Read(Send("Hero.Revive", R"({"p":1})"));
  const std::string now = std::to_string(revived.ServerTime);
  EXPECT_EQ(revived.Output ? revived.Output->Text : "",
            R"({"r":)" + std::to_string(revived.ServerTime + kPaidRevivalsRefreshMs) + R"(,"n":)" +
                now + "}");
  PlayerState kept = Kept();
  EXPECT_FALSE(kept.Hero.BattleParameters.IsDead);
  EXPECT_EQ(Carried(kept), carried);
  EXPECT_DOUBLE_EQ(kept.Account.Resources.Crystals, crystals - 15) << "the PvP scene's own price";
  EXPECT_EQ(kept.Hero.PaidRevivalsCount, 1);
  EXPECT_FALSE(kept.Scenes.Pvp);
  EXPECT_FALSE(kept.Scenes.Corpse);
  EXPECT_FALSE(kept.Raids.Outcome);
  EXPECT_FALSE(kept.Raids.RaidWillBeFinishedAt);
  ASSERT_TRUE(kept.Raids.CooldownsByUserId);
  EXPECT_EQ((*kept.Raids.CooldownsByUserId)[kRaidRevivalAsh],
            revived.ServerTime + 10 * kRaidRevivalMinute);
  ASSERT_TRUE(kept.Map.OutScene);
  EXPECT_EQ(kept.Map.OutScene->SceneId, kept.Scenes.Sector.Id);
}

}  // namespace
}  // namespace local_server
