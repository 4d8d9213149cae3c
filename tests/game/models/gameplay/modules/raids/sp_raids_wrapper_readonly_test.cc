// What readers see of the raid state: the properties over the player's raid part, the targets'
// queries and the checks the raid commands run, with their messages.
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"

namespace game {
namespace {

// The fixture reads through the read-only base of a real wrapper, over a record whose raid part
// each test supplies as JSON.
class SpRaidsWrapperReadonlyTest : public ::testing::Test {
 protected:
  // Replaces the whole part and merges nothing: a key missing from `json` falls back to its
  // default, whatever was held before.
  void Hold(const char* json) {
    record->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(json);
  }
  // Turns a check into text that can be compared: the exception's message, or "passed" when
  // nothing was thrown. Checks of the raid state must fail with code 0, which is tested here for
  // all of them.
  std::string Failure(const std::function<void()>& check) {
    try {
      check();
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 0);
      return e.what();
    }
    return "passed";
  }

  // The order of these members matters: the wrapper is built from the model and the record, and
  // the reference binds to the wrapper.
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> record = std::make_shared<UserGameData>();
  SpRaidsWrapper wrapper{model, 7, record};
  const SpRaidsWrapperReadonly& raids = wrapper;
};

TEST_F(SpRaidsWrapperReadonlyTest, WithoutARaidPartEveryReadAnswersNothing) {
  // The record starts without a raid part, so each read below has to handle null and answer with
  // zero, false, an absent value or an empty list.
  EXPECT_EQ(raids.Raids(), nullptr);
  EXPECT_EQ(raids.AttacksLeft(), 0);
  EXPECT_FALSE(raids.Enabled());
  EXPECT_FALSE(raids.IsUnderRaid() || raids.IsRaiding() || raids.IsUnderFinishedRaid());
  EXPECT_FALSE(raids.IncomeAttackerId() || raids.LastAttackerId() || raids.CanBeAttackedAt());
  EXPECT_FALSE(raids.TargetsWillBeRefreshedAt()) << "absent without targets";
  EXPECT_TRUE(raids.Targets().empty());
  EXPECT_FALSE(raids.CanAttackAt(9001));
  EXPECT_TRUE(raids.StolenItems().All().empty());
  EXPECT_TRUE(raids.Orders().All().empty());
  // Asking for one category throws even here, while the list of all targets is simply empty; the
  // brackets of the message then enclose no names.
  EXPECT_EQ(Failure([&] { (void)raids.Targets(RaidTargets::Category::Skull1); }),
            "Couldn't find item with [ Skull1 ] category: only [  ] are presented.");
}

TEST_F(SpRaidsWrapperReadonlyTest, AnIncomingRaidIsFinishedOnlyOnceItsDamageIsSet) {
  // The raid going on names 9001 and the last attacker is 9003, so a mix-up of the two would show.
  // "d" is left out, which means that the damage is not known yet.
  Hold(R"({"i":{"i":1,"a":9001},"k":9003})");
  EXPECT_TRUE(raids.IsUnderRaid());
  EXPECT_FALSE(raids.IsUnderFinishedRaid());
  EXPECT_EQ(raids.IncomeAttackerId(), 9001);
  EXPECT_EQ(raids.LastAttackerId(), 9003);
  // What counts is that the map is present, not that it has entries: a raid that damaged nothing
  // is finished too.
  raids.Raids()->Income->Damage.emplace();
  EXPECT_TRUE(raids.IsUnderFinishedRaid()) << "an empty map is set";
}

TEST_F(SpRaidsWrapperReadonlyTest, TargetsAreFoundByCategoryAndAMissingOneNamesThosePresent) {
  // Category 1 (Skull2) appears twice, around category 0 (Skull1), to show how duplicates are
  // treated.
  Hold(R"({"u":{"i":[{"c":1,"i":[5,6]},{"c":0,"i":[7]},{"c":1,"i":[8]}],"r":60000}})");
  EXPECT_EQ(raids.Targets(RaidTargets::Category::Skull2), (std::vector<int64_t>{5, 6}))
      << "the first item of the category";
  // The list of all targets joins every item in stored order, so the 8 that the lookup by category
  // passes over is included.
  EXPECT_EQ(raids.Targets(), (std::vector<int64_t>{5, 6, 7, 8}));
  EXPECT_EQ(raids.TargetsWillBeRefreshedAt(), base::DateTime::FromUnixTimeMilliseconds(60000));
  // The message lists the items as they are stored, without sorting or merging, hence Skull2
  // twice.
  EXPECT_EQ(Failure([&] { (void)raids.Targets(RaidTargets::Category::Skull3); }),
            "Couldn't find item with [ Skull3 ] category: only [ Skull2, Skull1, Skull2 ] are "
            "presented.");
}

TEST_F(SpRaidsWrapperReadonlyTest, ChecksFailWithTheirMessagesAndTheRecordsAsJson) {
  // Everything is present at once, so each check for absence fails and each for presence passes.
  // The outgoing raid has no "p", yet its message shows "p":0, because that member is written even
  // at its default.
  Hold(R"({"f":true,"i":{"i":1,"a":9001,"p":2.5},"o":{"i":3,"a":9002},"c":{"9002":1000}})");
  const base::DateTime cooldown = base::DateTime::FromUnixTimeMilliseconds(1000);
  const struct {
    const char* name;
    std::function<void()> check;
    std::string failure;
  } cases[] = {
      {"EnsurePvpDisabled", [&] { raids.EnsurePvpDisabled(); },
       "Expected that pvp is disabled, but it's enabled."},
      {"EnsureIsNotUnderRaid", [&] { raids.EnsureIsNotUnderRaid(); },
       R"(Expected that user has no income raid, but got: "{"i":1,"a":9001,"p":2.5}".)"},
      {"EnsureIsNotRaiding", [&] { raids.EnsureIsNotRaiding(); },
       R"(Expected that has no outcome raid, but got: "{"i":3,"a":9002,"p":0}".)"},
      {"EnsureHasNoCooldown", [&] { raids.EnsureHasNoCooldown(9002); },
       base::Format("Expected that has no cooldown for [ 9002 ] user, but got: \"{0}\".",
                    cooldown)},
      {"EnsurePvpEnabled", [&] { raids.EnsurePvpEnabled(); }, "passed"},
      {"EnsureIsUnderRaid", [&] { raids.EnsureIsUnderRaid(); }, "passed"},
      {"EnsureIsRaiding", [&] { raids.EnsureIsRaiding(); }, "passed"},
      {"EnsureHasNoCooldown of another user", [&] { raids.EnsureHasNoCooldown(9001); }, "passed"},
  };
  // The case's name is attached to a mismatch, since the loop otherwise gives no hint which check
  // failed.
  for (const auto& c : cases) EXPECT_EQ(Failure(c.check), c.failure) << c.name;

  // The same checks from the other side: with an empty part the results swap.
  Hold("{}");
  const struct {
    const char* name;
    std::function<void()> check;
    std::string failure;
  } empty[] = {
      {"EnsurePvpEnabled", [&] { raids.EnsurePvpEnabled(); },
       "Expected that pvp is enabled, but it's disabled."},
      {"EnsureIsUnderRaid", [&] { raids.EnsureIsUnderRaid(); },
       "Expected that user is under raid, but got nothing."},
      {"EnsureIsRaiding", [&] { raids.EnsureIsRaiding(); },
       "Expected that user is raiding, but got nothing."},
      {"EnsurePvpDisabled", [&] { raids.EnsurePvpDisabled(); }, "passed"},
      {"EnsureIsNotUnderRaid", [&] { raids.EnsureIsNotUnderRaid(); }, "passed"},
      {"EnsureIsNotRaiding", [&] { raids.EnsureIsNotRaiding(); }, "passed"},
  };
  for (const auto& c : empty) EXPECT_EQ(Failure(c.check), c.failure) << c.name;
}

TEST_F(SpRaidsWrapperReadonlyTest, ACooldownWhoseTimeHasPassedStillCountsUntilItIsRemoved) {
  // The entry ended one second after the Unix epoch. Code that compared it with the current time
  // would treat it as gone.
  Hold(R"({"c":{"9002":1000}})");
  // Far past the entry's time: only the cooldown event removes it.
  EXPECT_EQ(raids.CanAttackAt(9002), base::DateTime::FromUnixTimeMilliseconds(1000));
  EXPECT_NE(Failure([&] { raids.EnsureHasNoCooldown(9002); }), "passed");
}

TEST_F(SpRaidsWrapperReadonlyTest, ReadsFollowARaidPartReplacedAsAWhole) {
  Hold(R"({"r":2,"f":true})");
  EXPECT_EQ(raids.AttacksLeft(), 2);
  // This part has no "f", so PvP reading as off shows that nothing of the first part is left over.
  // The wrapper was not rebuilt in between.
  Hold(R"({"r":3,"l":{"n":2,"i":[{"i":1,"t":100,"c":3,"e":1000}]},"p":[{"i":4,"a":70}]})");
  EXPECT_EQ(raids.AttacksLeft(), 3);
  EXPECT_FALSE(raids.Enabled());
  ASSERT_EQ(raids.StolenItems().All().size(), 1u);
  // The lookup hands out the held object itself, not a copy.
  EXPECT_EQ(raids.StolenItems().One(1), raids.Raids()->StolenItems->All->front());
  // The cast selects the overload that searches by item type: type 100 belongs to the entry with
  // id 1.
  EXPECT_EQ(raids.StolenItems().One(static_cast<InventoryItemTypeId>(100))->Id, 1);
  // 2 is the next free id, not that of an entry, and an unknown id gives null without throwing.
  EXPECT_EQ(raids.StolenItems().One(2), nullptr);
  EXPECT_EQ(raids.Orders().One(4)->TableId, 70);
  EXPECT_EQ(raids.Orders().One(5), nullptr);
}

}  // namespace
}  // namespace game
