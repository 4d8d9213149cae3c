// The raid part's rules through the assembled application, signed in to the stand-in of the
// servers: a raider revived in the raided camp, free (the carried items lost as stolen ones, the
// raid dropped) or paid (the raid ended with its cooldown); PvP switched off not before a raid
// lets it and on again; a stolen item bought back into the bank; the attacks spent coming back one
// interval at a time over a time away; a second sign-in keeping the first session's cooldown
// and attacks; a second raid on the same target refused by its cooldown; and the report of the raid
// on the camp read. After each step the client's raid part is the stand-in's kept one at the same
// time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/hero/commands/revive_hero_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/commands/raid_user_cmd.h"
#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/raid_journey.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int64_t kRaidCasesAsh = 9001;
constexpr int64_t kRaidCasesMinuteMs = 60'000;
constexpr int32_t kRaidCasesPlayerCorpseType = 25001;
// An attack comes back each AttacksLeftRefreshTime ÷ AttacksLimit of the served rows: 60 ÷ 3.
constexpr int64_t kRaidCasesAttackIntervalMs = 20 * kRaidCasesMinuteMs;

class RaidCasesE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method : {"Raids.EnablePvp", "Raids.DisablePvp", "Raids.RedeemStolenItem",
                               "Raids.ReadReport", "Hero.Revive"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SectionDifference("ra"), "");
  }
  // The raid's whole record, the map, the account, the hero and the inventory; the client keeps
  // the PvP scene's record (only its wrapper goes) until the next whole state.
  void ExpectRevivalAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ra", "md", "cc", "ac", "in"}) {
      EXPECT_EQ(run.SectionDifference(section, {"md.gd", "md.gt", "ac.b.lp"}), "") << section;
    }
    EXPECT_EQ(run.SectionDifference("sd", {"sd.pv"}), "");
  }
  // In Ash's camp, the hero fell there (as another device saw it): the body replaced by its
  // corpse, which the scenes record; the client signed in again to see it.
  void DieInAshsCamp() {
    const int64_t arrival = test::SetOffOnRaid(run, kRaidCasesAsh);
    ASSERT_GT(arrival, run.NowMs());
    run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
    const int64_t account = run.AccountId();
    const int64_t now = run.NowMs();
    run.ChangeStandInPlayer([account, now](local_server::PlayerState& kept) {
      // The kept player as the next request would find it: in the camp.
      local_server::AdvanceTo(kept, account, now);
      ASSERT_TRUE(kept.Scenes.Pvp && kept.Map.InScene);
      local_server::Scene& camp = *kept.Scenes.Pvp;
      local_server::SceneObject* player = camp.PlayerOf(account);
      ASSERT_TRUE(player);
      const local_server::Place place = player->At;
      local_server::RemoveObject(camp, player->Id);
      const local_server::SceneObject& corpse =
          local_server::AddObject(camp, *local_server::Rows().Object(kRaidCasesPlayerCorpseType),
                                  place, kept.NormalizationTime);
      kept.Scenes.Corpse =
          local_server::CorpseLocation{kept.Map.InScene->SceneOwner, camp.Id, corpse.Id};
      kept.Hero.BattleParameters.Health = 0;
      kept.Hero.BattleParameters.IsDead = true;
    });
    ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
    run.ReadPlayer([](const SpUserWrapper& user) {
      ASSERT_TRUE(user.Scenes()->PvpScene());
      ASSERT_TRUE(user.Scenes()->Current());
      EXPECT_EQ(user.Scenes()->Current()->Id(), user.Scenes()->PvpScene()->Id());
      EXPECT_TRUE(user.Raids()->IsRaiding());
    });
    ExpectRevivalAgreement("dead in the camp");
  }

  template <class TRead>
  auto Raids(TRead read) {
    decltype(read(std::declval<const SpRaidsWrapperReadonly&>())) value{};
    run.ReadPlayer([&](const SpUserWrapper& user) { value = read(*user.Raids()); });
    return value;
  }
  static std::optional<int64_t> Ms(const std::optional<base::DateTime>& at) {
    return at ? std::optional<int64_t>(at->ToUnixTimeMilliseconds()) : std::nullopt;
  }

  // Raids Ash, arrives in the camp and leaves it: the raid ends. The cooldown on Ash it left;
  // none when a step failed (reported as a test failure).
  std::optional<int64_t> RaidAshUntilTheCooldown() {
    const int64_t arrival = test::SetOffOnRaid(run, kRaidCasesAsh);
    EXPECT_GT(arrival, run.NowMs());
    if (arrival <= run.NowMs()) return std::nullopt;
    run.Advance(std::chrono::milliseconds(arrival - run.NowMs()));
    const SignedInAssembly::Outcome left = test::LeaveCurrentScene(run);
    EXPECT_EQ(left.ok, 1) << left.message;
    return Raids(
        [](const SpRaidsWrapperReadonly& raids) { return Ms(raids.CanAttackAt(kRaidCasesAsh)); });
  }

  SignedInAssembly run;
};

TEST_F(RaidCasesE2eTest, AFreeRevivalInTheCampLosesTheCarriedItemsAndDropsTheRaid) {
  DieInAshsCamp();
  size_t stolenBefore = 0;
  run.ReadPlayer(
      [&](const SpUserWrapper& user) { stolenBefore = user.Raids()->StolenItems().All().size(); });

  const SignedInAssembly::Outcome revived = run.Run(std::make_shared<ReviveHeroCmd>(false));
  ASSERT_EQ(revived.ok, 1) << revived.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Scenes()->PvpScene());
    EXPECT_FALSE(user.Raids()->IsRaiding());
    EXPECT_FALSE(user.Raids()->CanAttackAt(kRaidCasesAsh)) << "a dropped raid leaves no cooldown";
    EXPECT_GT(user.Raids()->StolenItems().All().size(), stolenBefore)
        << "the carried items are lost as stolen ones";
  });
  ExpectRevivalAgreement("revived free");

  // The dropped raid's end time passes on both sides without a cooldown.
  const std::optional<int64_t> end =
      Raids([](const SpRaidsWrapperReadonly& raids) { return Ms(raids.RaidWillBeFinishedAt()); });
  ASSERT_TRUE(end);
  run.Advance(std::chrono::milliseconds(*end - run.NowMs() + 100));
  EXPECT_EQ(
      Raids([](const SpRaidsWrapperReadonly& raids) { return Ms(raids.RaidWillBeFinishedAt()); }),
      std::nullopt);
  ExpectRevivalAgreement("past the dropped raid's end");
}

TEST_F(RaidCasesE2eTest, APaidRevivalInTheCampEndsTheRaidWithItsCooldown) {
  DieInAshsCamp();
  const SignedInAssembly::Outcome revived = run.Run(std::make_shared<ReviveHeroCmd>(true));
  ASSERT_EQ(revived.ok, 1) << revived.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Scenes()->PvpScene());
    EXPECT_FALSE(user.Raids()->IsRaiding());
    EXPECT_TRUE(user.Raids()->CanAttackAt(kRaidCasesAsh));
    EXPECT_TRUE(user.Map()->IsOutScene());
  });
  ExpectRevivalAgreement("revived paid");
}

TEST_F(RaidCasesE2eTest, PvpGoesOffNotBeforeTheRaidAllowsAndComesOnAgain) {
  test::SetOffOnRaid(run, kRaidCasesAsh);
  const std::optional<int64_t> until =
      Raids([](const SpRaidsWrapperReadonly& raids) { return Ms(raids.CanBeDisabledAt()); });
  ASSERT_TRUE(until) << "a raid holds PvP on for a while";
  ASSERT_GT(*until, run.NowMs());
  ExpectAgreement("the raid started");

  const SignedInAssembly::Outcome early = run.Run(std::make_shared<DisablePvpCmd>());
  EXPECT_EQ(early.error, 1) << "refused before its time";
  EXPECT_TRUE(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.Enabled(); }));
  EXPECT_TRUE(run.StandInPlayer()->Raids.Enabled);
  ExpectAgreement("refused early");

  run.Advance(std::chrono::milliseconds(*until - run.NowMs()));
  const SignedInAssembly::Outcome off = run.Run(std::make_shared<DisablePvpCmd>());
  ASSERT_EQ(off.ok, 1) << "taken at its time: " << off.message;
  EXPECT_FALSE(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.Enabled(); }));
  EXPECT_FALSE(run.StandInPlayer()->Raids.Enabled);
  ExpectAgreement("switched off");

  const SignedInAssembly::Outcome on = run.Run(std::make_shared<EnablePvpCmd>());
  ASSERT_EQ(on.ok, 1) << on.message;
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return Ms(raids.CanBeDisabledAt()); }),
            std::nullopt)
      << "switched on by the player, PvP may go off at once";
  ExpectAgreement("switched on");
  const SignedInAssembly::Outcome offAgain = run.Run(std::make_shared<DisablePvpCmd>());
  EXPECT_EQ(offAgain.ok, 1) << offAgain.message;
  ExpectAgreement("switched off again");
}

TEST_F(RaidCasesE2eTest, AStolenItemIsBoughtBackIntoTheBankAlikeOnBothSides) {
  // The new player lost three pine logs before the first sign-in.
  int32_t id = 0;
  int32_t count = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto& all = user.Raids()->StolenItems().All();
    ASSERT_EQ(all.size(), 1u);
    id = all.front()->Id;
    count = all.front()->Count;
  });
  ASSERT_EQ(count, 3);

  // More than the entry holds is refused and changes nothing.
  const SignedInAssembly::Outcome tooMany = run.Run(std::make_shared<RedeemStolenItemCmd>(id, 4));
  EXPECT_EQ(tooMany.error, 1);
  ExpectAgreement("too many asked");

  const SignedInAssembly::Outcome bought = run.Run(std::make_shared<RedeemStolenItemCmd>(id, 2));
  ASSERT_EQ(bought.ok, 1) << bought.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto left = user.Raids()->StolenItems().One(id);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Count, 1);
  });
  ExpectAgreement("two bought back");
  EXPECT_EQ(run.SectionDifference("cc"), "") << "both charged the same price";
  EXPECT_EQ(run.SectionDifference("bs"), "") << "the logs are in the bank on both sides";

  const SignedInAssembly::Outcome last = run.Run(std::make_shared<RedeemStolenItemCmd>(id, 1));
  ASSERT_EQ(last.ok, 1) << last.message;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Raids()->StolenItems().One(id)) << "the emptied entry goes";
  });
  ExpectAgreement("the last one bought back");
  EXPECT_EQ(run.SectionDifference("cc"), "");
  EXPECT_EQ(run.SectionDifference("bs"), "");
}

TEST_F(RaidCasesE2eTest, AttacksComeBackOneIntervalAtATimeOverATimeAway) {
  // Another device spent every attack; the first comes back in one interval.
  const int64_t restoreAt = run.NowMs() + kRaidCasesAttackIntervalMs;
  run.ChangeStandInPlayer([&](local_server::PlayerState& player) {
    player.Raids.AttacksLeft = 0;
    player.Raids.AttacksLeftWillBeRestoredAt = restoreAt;
  });
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 0);
  ExpectAgreement("every attack spent");

  // Two and a half intervals away: two attacks are back, the third is due a half interval on.
  ASSERT_TRUE(run.SignInAgain(std::chrono::milliseconds(kRaidCasesAttackIntervalMs * 5 / 2)))
      << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 2);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.AttacksLeftWillBeRestoredAt());
            }),
            restoreAt + 2 * kRaidCasesAttackIntervalMs);
  ExpectAgreement("signed in again");

  // The third comes back in the session, by the client's timed event, and ends the restoring.
  run.Advance(std::chrono::milliseconds(kRaidCasesAttackIntervalMs / 2));
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 3);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.AttacksLeftWillBeRestoredAt());
            }),
            std::nullopt);
  ExpectAgreement("every attack back");
}

TEST_F(RaidCasesE2eTest, ASecondSignInKeepsTheFirstSessionsCooldownAndAttacks) {
  const std::optional<int64_t> cooldown = RaidAshUntilTheCooldown();
  ASSERT_TRUE(cooldown) << "the raid on Ash ended with a cooldown";
  const std::optional<int64_t> restoreAt = Raids(
      [](const SpRaidsWrapperReadonly& raids) { return Ms(raids.AttacksLeftWillBeRestoredAt()); });
  ASSERT_TRUE(restoreAt);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 2);
  ExpectAgreement("the raid ended");

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.CanAttackAt(kRaidCasesAsh));
            }),
            cooldown);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 2);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.AttacksLeftWillBeRestoredAt());
            }),
            restoreAt);
  ExpectAgreement("signed in again");

  // Away past the cooldown but not the attack's return: the cooldown ends on both sides.
  const int64_t away = *cooldown - run.NowMs() + kRaidCasesMinuteMs;
  ASSERT_LT(run.NowMs() + away, *restoreAt);
  ASSERT_TRUE(run.SignInAgain(std::chrono::milliseconds(away)))
      << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.CanAttackAt(kRaidCasesAsh));
            }),
            std::nullopt);
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) { return raids.AttacksLeft(); }), 2);
  ExpectAgreement("signed in after the cooldown");
}

TEST_F(RaidCasesE2eTest, ASecondRaidOnTheSameTargetIsRefusedByItsCooldownChangingNothing) {
  const std::optional<int64_t> cooldown = RaidAshUntilTheCooldown();
  ASSERT_TRUE(cooldown) << "the raid on Ash ended with a cooldown";
  ASSERT_GT(*cooldown, run.NowMs());
  ExpectRevivalAgreement("the raid ended");

  const int32_t hash = run.ClientHash();
  const size_t sent = run.game.Requests("Raids.RaidUser").size();
  const SignedInAssembly::Outcome again = run.Run(std::make_shared<RaidUserCmd>(kRaidCasesAsh));
  EXPECT_EQ(again.ok, 0);
  EXPECT_EQ(again.error, 1) << "refused by the cooldown";
  EXPECT_EQ(run.game.Requests("Raids.RaidUser").size(), sent) << "the client's own check refuses";
  EXPECT_EQ(run.ClientHash(), hash) << "the refusal leaves the model as it was";
  run.ReadPlayer([](const SpUserWrapper& user) {
    EXPECT_FALSE(user.Raids()->IsRaiding());
    EXPECT_TRUE(user.Map()->IsOutScene());
  });
  EXPECT_EQ(Raids([](const SpRaidsWrapperReadonly& raids) {
              return Ms(raids.CanAttackAt(kRaidCasesAsh));
            }),
            cooldown);
  ExpectRevivalAgreement("the second raid refused");
}

TEST_F(RaidCasesE2eTest, TheReportOfTheRaidOnTheCampIsReadOnBothSides) {
  // Ash raided the new player's camp before the first sign-in.
  run.ReadPlayer([](const SpUserWrapper& user) {
    ASSERT_TRUE(user.Raids()->Report());
    EXPECT_EQ(user.Raids()->Report()->AttackerId, kRaidCasesAsh);
  });
  ASSERT_TRUE(run.StandInPlayer()->Raids.Report);
  ExpectAgreement("unread");

  const SignedInAssembly::Outcome read = run.Run(std::make_shared<ReadRaidReportCmd>());
  ASSERT_EQ(read.ok, 1) << read.message;
  run.ReadPlayer([](const SpUserWrapper& user) { EXPECT_FALSE(user.Raids()->Report()); });
  EXPECT_FALSE(run.StandInPlayer()->Raids.Report);
  ExpectAgreement("read");
  ASSERT_TRUE(run.FullRefresh());
  run.ReadPlayer([](const SpUserWrapper& user) { EXPECT_FALSE(user.Raids()->Report()); });
  ExpectAgreement("the whole state after the read");
}

}  // namespace
}  // namespace game
