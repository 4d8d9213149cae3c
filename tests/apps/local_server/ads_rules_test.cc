// The stand-in's session chests and rewarded videos: the free gift's rules in order and the
// claimed card, and each kind of video with its check, its grant and its cool-down.

#include "apps/local_server/ads_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "apps/local_server/ads_records.h"
#include "apps/local_server/crafting_commands.h"
#include "apps/local_server/effect_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"
#include "json/record.h"

namespace local_server {
namespace {

// Drives ApplyAdsCommand on an in-memory player and checks the session chest commands and the
// rewarded video command by their answers, their refusal texts and the state they leave. The
// fixture signs a new player in at a fixed time and seeds the draws from the account id. Command
// works on the fixture's own state and draws, so its changes carry over to the next step, while
// Refusal tries a command on copies. Steps within a test build on each other and must keep their
// order.
constexpr int64_t kAdsAccount = 7;
// 2027-01-15 08:00:00 UTC.
constexpr int64_t kAdsSignIn = 1'768'464'000'000;
constexpr int32_t kAdsBenchType = 50001;
constexpr int64_t kAdsMinuteMs = 60'000;

struct GiftRecord {
  SessionChestRecord Chest;
  JSON_RECORD(GiftRecord, JF(Chest, "c"));
};

class StandInAdsTest : public ::testing::Test {
 protected:
  StandInAdsTest() {
    AdvanceTo(state, kAdsAccount, kAdsSignIn);
    // Cleared after the advance, so an effect already held by then can't let the first free gift
    // through.
    state.Effects.All.clear();
  }

  CommandAnswer Command(const std::string& method, const std::string& input = "") {
    return ApplyAdsCommand(state, kAdsAccount, draws, method, RawJson{input}, Now());
  }
  // The command's refusal as "code text", run on a copy; "ok" when it passes.
  std::string Refusal(const std::string& method, const std::string& input = "") {
    // Both the state and the draws are copied, so a probe that passes neither grants anything nor
    // uses up a roll that a later Command would get.
    PlayerState copy = state;
    ServerDraws copyDraws = draws;
    try {
      ApplyAdsCommand(copy, kAdsAccount, copyDraws, method, RawJson{input}, Now());
    } catch (const RuleFault& fault) {
      return std::to_string(fault.Code()) + " " + fault.what();
    }
    return "ok";
  }
  std::string Video(const std::string& request) { return R"({"x":)" + request + "}"; }
  int64_t Now() const { return state.NormalizationTime; }
  void AddEffect(int32_t typeId) {
    Effect effect;
    effect.Id = 99;
    effect.TypeId = typeId;
    effect.StartTime = Now();
    state.Effects.All.push_back(effect);
  }
  bool HasEffect(int32_t typeId) const {
    for (const Effect& effect : state.Effects.All) {
      if (effect.TypeId == typeId) return true;
    }
    return false;
  }
  // Gives a reference into the sector itself, so a change made through it changes state. A missing
  // type throws logic_error and not RuleFault, so it can't pass for a refusal.
  SceneObject& ObjectOfType(int32_t typeId) {
    for (auto& [id, object] : state.Scenes.Sector.Objects) {
      if (object.TypeId == typeId) return object;
    }
    throw std::logic_error("no object of the type");
  }

  // Starts before the sign-in by the first gap; the constructor body, which runs after the members
  // are built, advances it to kAdsSignIn.
  PlayerState state = NewPlayerState(kAdsAccount, kAdsSignIn - kFirstSignInGapMs);
  ServerDraws draws = ServerDraws::Seeded(kAdsAccount);
};

TEST_F(StandInAdsTest, TheFreeGiftNeedsTheEffectAndFollowsTheRulesInOrder) {
  // A new player's chest was given a day before the player began: none now, none today.
  EXPECT_FALSE(state.SessionChests.Current);
  EXPECT_EQ(state.SessionChests.TodayGivenTimes, 0);
  EXPECT_EQ(state.SessionChests.LastGivenTime,
            state.Common.RegistrationTime - 24 * 60 * kAdsMinuteMs);
  EXPECT_EQ(Refusal("SessionChests.Give"),
            "0 Session chest cannot be given: the user has no effect.");
  AddEffect(effect_types::kFreeSessionChest);

  const CommandAnswer given = Command("SessionChests.Give");
  ASSERT_TRUE(given.output);
  const auto gift = json::FromJsonStr<GiftRecord>(*given.output);
  ASSERT_TRUE(gift);
  const std::optional<SessionChestRecord> chest = gift->Chest;
  ASSERT_EQ(chest->Rewards.size(), 3u);
  for (const SessionChestCardRecord& card : chest->Rewards) {
    ASSERT_TRUE(card.Prize.Items);
    ASSERT_EQ(card.Prize.Items->size(), 1u);
    const auto& [good, count] = *card.Prize.Items->begin();
    EXPECT_TRUE(good == -1 || good == 0 || good == 3) << good;
    EXPECT_TRUE(count >= 1 && count <= 3) << count;
  }
  EXPECT_EQ(state.SessionChests.TodayGivenTimes, 1);
  EXPECT_EQ(state.SessionChests.LastGivenTime, Now());
  EXPECT_EQ(json::ToJsonStr(*state.SessionChests.Current), json::ToJsonStr(*chest));

  // A pending chest and the pause would both refuse here, since LastGivenTime equals Now(). The
  // text shows that the pending chest is checked first.
  EXPECT_EQ(Refusal("SessionChests.Give"), "0 Session chest cannot be given: already given.");
  // Three cards have indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(Refusal("SessionChest.ClaimReward", R"({"i":3})"),
            "0 Session chest cannot be claimed: prize at [ 3 ] doesn't exist.");
  // Read before the claim, because the checks below look at the growth and not the balance: a card
  // of good -1 and count 2 must add 2 to the soft currency.
  const double soft = state.Account.Resources.SoftCurrency;
  const double crystals = state.Account.Resources.Crystals;
  const CommandAnswer claimed = Command("SessionChest.ClaimReward", R"({"i":0})");
  ASSERT_TRUE(claimed.output);
  EXPECT_EQ(*claimed.output, R"({"p":)" + json::ToJsonStr(chest->Rewards[0].Prize) + "}");
  EXPECT_FALSE(state.SessionChests.Current);
  const auto& [good, count] = *chest->Rewards[0].Prize.Items->begin();
  if (good == -1) {
    EXPECT_DOUBLE_EQ(state.Account.Resources.SoftCurrency - soft, count);
  } else if (good == 0) {
    EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals - crystals, count);
  }
  EXPECT_EQ(Refusal("SessionChest.ClaimReward", R"({"i":0})"),
            "0 Session chest cannot be claimed: chest is not available.");

  // Searching with rfind from position 0 matches only at the start of the text. What follows the
  // prefix depends on the time values, so it is left out of the comparison.
  EXPECT_EQ(Refusal("SessionChests.Give")
                .rfind("0 Session chest cannot be given: not enough time elapsed. [ Last: ", 0),
            0u);
  state.SessionChests.LastGivenTime = Now() - 30 * kAdsMinuteMs;
  EXPECT_EQ(Refusal("SessionChests.Give"), "ok") << "exactly the pause passes";
  // The pause is still met from the step above, which leaves the count of 3 as the reason to
  // refuse.
  state.SessionChests.TodayGivenTimes = 3;
  EXPECT_EQ(Refusal("SessionChests.Give"), "0 Session chest cannot be given: max count exceeded.");
  // 540 minutes before 08:00 UTC is 23:00 on the previous day. The stored count still reads 3, so
  // passing shows that it is judged together with the day of LastGivenTime.
  state.SessionChests.LastGivenTime = Now() - 9 * 60 * kAdsMinuteMs;  // the day before
  EXPECT_EQ(Refusal("SessionChests.Give"), "ok") << "a new day counts from nothing";
}

TEST_F(StandInAdsTest, EachVideoGrantsItsKindAndThenCoolsDown) {
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", Video("{}")),
            "0 Advertisement cannot be shown: unknown type. [ Input: {} ]");

  // The session chest by video: no effect needed.
  const CommandAnswer chest = Command("Ads.ProcessRewardedVideoUntrusted", Video(R"({"s":{}})"));
  ASSERT_TRUE(chest.output);
  ASSERT_TRUE(state.SessionChests.Current);
  EXPECT_EQ(*chest.output,
            R"({"x":{"s":{"c":)" + json::ToJsonStr(*state.SessionChests.Current) + "}}}");
  EXPECT_EQ(state.Ads.Watched->find(ads_types::kSessionChest)->second, Now());
  // The pending chest goes and the last gift moves back 60 minutes, past the 30-minute pause, so
  // neither can refuse and the cool-down is what remains.
  state.SessionChests.Current.reset();
  state.SessionChests.LastGivenTime = Now() - 60 * kAdsMinuteMs;
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", Video(R"({"s":{}})")),
            "0 Advertisement cannot be shown: cooldown for 'SessionChest' has not elapsed yet.");

  // A pending reward's prize.
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", Video(R"({"r":{"i":4}})")),
            "0 Reward with id '4' was not found.");
  AdsRewardRecord pending;
  pending.Id = 4;
  pending.TypeId = 1;
  pending.Until = Now() + 60 * kAdsMinuteMs;
  pending.Prize = json::FromJsonStr<PrizeRecord>(R"({"i":{"-1":5}})");
  // Calling emplace makes a fresh list whether or not one was held before, so this is its only
  // entry and the list must be empty after the claim.
  state.Ads.Rewards.emplace().push_back(pending);
  const double soft = state.Account.Resources.SoftCurrency;
  const CommandAnswer reward =
      Command("Ads.ProcessRewardedVideoUntrusted", Video(R"({"r":{"i":4}})"));
  ASSERT_TRUE(reward.output);
  EXPECT_EQ(*reward.output, R"({"x":{"r":{"p":{"i":{"-1":5}}}}})");
  EXPECT_DOUBLE_EQ(state.Account.Resources.SoftCurrency - soft, 5);
  EXPECT_TRUE(state.Ads.Rewards->empty());

  // One boost of the bench's order.
  SceneObject& bench = ObjectOfType(kAdsBenchType);
  const std::string boost = Video(R"({"c":{"i":)" + std::to_string(bench.Id) + "}}");
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", boost),
            "0 Bench crafting is not in progress.");
  // An unknown object refuses with code 171 and not 0; only the code is compared.
  EXPECT_EQ(
      Refusal("Ads.ProcessRewardedVideoUntrusted", Video(R"({"c":{"i":999}})")).rfind("171 ", 0),
      0u);
  ApplyCraftingCommand(state, kAdsAccount, "Crafting.StartBench",
                       RawJson{R"({"b":)" + std::to_string(bench.Id) + "}"});
  ASSERT_EQ(state.Crafting.Orders.size(), 1u);
  const CommandAnswer boosted = Command("Ads.ProcessRewardedVideoUntrusted", boost);
  ASSERT_TRUE(boosted.output);
  EXPECT_EQ(*boosted.output, R"({"x":{"c":{}}})");
  ASSERT_FALSE(state.Crafting.Orders.empty()) << "five iterations' ingredients: one boosted";
  EXPECT_EQ(state.Crafting.Orders[0].CraftedCount, 1);
  // This second boost runs on a copy without the clock being advanced, so it passes only if the
  // first one started no cool-down.
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", boost), "ok") << "no cool-down";

  // The effects, refused while a status offer is held.
  PurchasedOffer status;
  status.Id = 77;
  status.RewardType = 4;
  state.Bank.PurchasedOffers.push_back(status);
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", Video(R"({"e":{}})")),
            "0 Advertisement cannot be shown: status offer is active.");
  // Takes back the offer pushed above, or the next command would be refused as well.
  state.Bank.PurchasedOffers.pop_back();
  const CommandAnswer effects = Command("Ads.ProcessRewardedVideoUntrusted", Video(R"({"e":{}})"));
  ASSERT_TRUE(effects.output);
  EXPECT_EQ(*effects.output, R"({"x":{"e":{}}})");
  // The constructor cleared the effects and this test adds none by hand, so the one found came
  // from the video.
  EXPECT_TRUE(HasEffect(effect_types::kFreeSessionChest));
  EXPECT_EQ(Refusal("Ads.ProcessRewardedVideoUntrusted", Video(R"({"e":{}})")),
            "0 Advertisement cannot be shown: cooldown for 'Effects' has not elapsed yet.");
}

}  // namespace
}  // namespace local_server
