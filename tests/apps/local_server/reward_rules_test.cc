// The stand-in's prizes and reward chests: each kind of good goes where it belongs, chests are
// numbered on, a bad prize gives nothing, and an opened chest's rolls come from the account's
// draws and are given.

#include "apps/local_server/reward_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// A fixed time in milliseconds for the direct calls, so these results do not depend on a clock.
constexpr int64_t kRewardNow = 1'800'000'000'000;

// Adds up the entries of one good, because it may be spread over several. A bank without the list
// counts as empty.
int32_t BankCountOf(const PlayerState& state, int32_t good) {
  int32_t count = 0;
  for (const BankEntry& entry : state.Bank.NewBankItems.value_or(std::vector<BankEntry>{})) {
    if (entry.TypeId == good) count += entry.Count;
  }
  return count;
}

// Text that cannot be parsed becomes an empty prize, so a slip in a test's JSON shows up as
// missing goods and not as a crash.
PrizeRecord RewardPrizeOf(const std::string& text) {
  return json::FromJsonStr<PrizeRecord>(text).value_or(PrizeRecord{});
}

// Gives one prize holding each kind of good and follows every part to its place, then gives the
// blueprint again.
TEST(RewardPrizeTest, EachGoodGoesWhereItBelongsAndChestsAreNumberedOn) {
  PlayerState state = NewPlayerState(3, kRewardNow);
  // Kept for comparison, so most expectations are differences and do not depend on what a new
  // player starts with.
  const PlayerState before = state;
  // Crystals times their count, soft currency, pine logs into the bank, the blueprint learnt
  // once and its second copy stored, the effect once for three, two chests.
  GivePrize(state,
            RewardPrizeOf(R"({"i":{"0":3,"-1":40,"3":7,"450001":2,"1000000010":3},"c":{"1":2}})"),
            kRewardNow);
  EXPECT_DOUBLE_EQ(state.Account.Resources.Crystals, before.Account.Resources.Crystals + 3);
  EXPECT_DOUBLE_EQ(state.Account.Resources.SoftCurrency,
                   before.Account.Resources.SoftCurrency + 40);
  EXPECT_EQ(BankCountOf(state, bank_goods::kPineLog),
            BankCountOf(before, bank_goods::kPineLog) + 7);
  // The prize names an item type, while the crafting section lists blueprint ids; the item's row
  // leads from one to the other.
  const int32_t blueprint = Rows().Inventory.Item(item_types::kBlueprint)->Blueprint->BlueprintId;
  EXPECT_EQ(state.Crafting.Blueprints, std::vector<int32_t>{blueprint});
  // Of the two copies one was learnt, so one is stored.
  EXPECT_EQ(BankCountOf(state, bank_goods::kBlueprint), 1);
  EXPECT_EQ(state.Effects.All.size(), before.Effects.All.size() + 1);
  ASSERT_EQ(state.Bank.Chests.size(), before.Bank.Chests.size() + 2);
  // The two chests are appended with consecutive ids, and LastChestId moves to the second one, so
  // that a later chest cannot repeat an id.
  EXPECT_EQ(state.Bank.Chests[state.Bank.Chests.size() - 2].Id, before.Bank.LastChestId + 1);
  EXPECT_EQ(state.Bank.Chests.back().Id, before.Bank.LastChestId + 2);
  EXPECT_EQ(state.Bank.LastChestId, before.Bank.LastChestId + 2);

  // A learnt blueprint is a stored good from then on.
  GivePrize(state, RewardPrizeOf(R"({"i":{"450001":1}})"), kRewardNow);
  EXPECT_EQ(state.Crafting.Blueprints.size(), 1U);
  EXPECT_EQ(BankCountOf(state, bank_goods::kBlueprint), 2);
}

// The whole prize must be checked before any of it is given: two of the cases put 5 valid crystals
// next to the part that is refused, and those must not arrive either.
TEST(RewardPrizeTest, APrizeNamingWhatTheServerLacksOrAnAbsurdCountGivesNothing) {
  struct Case {
    std::string prize;
    std::string text;
  };
  const std::vector<Case> cases = {
      {R"({"i":{"0":5,"777":1}})", "Giver for '777' was not found."},
      {R"({"i":{"0":5},"c":{"55":1}})", "Couldn't find 55 reward chest in static data."},
      {R"({"i":{"0":-5}})", "Invalid prize count -5."},
      {R"({"c":{"1":2000000}})", "Invalid prize count 2000000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prize);
    PlayerState state = NewPlayerState(3, kRewardNow);
    const std::string before = json::ToJsonStr(state);
    // Caught by hand so that both the code and the text can be checked. ADD_FAILURE reports a
    // prize that went through without a throw.
    try {
      GivePrize(state, RewardPrizeOf(c.prize), kRewardNow);
      ADD_FAILURE() << "given";
    } catch (const RuleFault& fault) {
      EXPECT_EQ(fault.Code(), 0);
      EXPECT_EQ(std::string(fault.what()), c.text);
    }
    EXPECT_EQ(json::ToJsonStr(state), before);
  }
}

// Good 3 is rolled twice, 2 + 3 = 5, and keeps its first place ahead of good 0.
TEST(RewardChestRollTest, RollsAreGroupedByGoodInTheOrderTheyFirstCome) {
  OpenedChestRecord chest;
  chest.Rolls = {{3, 2}, {0, 1}, {3, 3}};
  const PrizeRecord prize = PrizeOfRolls(chest);
  ASSERT_TRUE(prize.Items);
  EXPECT_EQ(json::ToJsonStr(*prize.Items), R"({"3":5,"0":1})");
  // With no rolls the items are present but empty, so they can be read without a check.
  EXPECT_EQ(json::ToJsonStr(*PrizeOfRolls(OpenedChestRecord{}).Items), "{}");
}

class RewardChestOpenTest : public test::StandInPlayerFixture {
 protected:
  GameReply Open(int32_t chestId) {
    return handlers.Handle(
        Request("RewardChest.Open", R"({"r":1,"o":{"i":)" + std::to_string(chestId) + "}}"));
  }
};

// Opens the starting chest through the handler, then works out the expected result separately from
// the same seed and the same giving rule.
TEST_F(RewardChestOpenTest, TheChestLeavesTheBankAndItsDrawnRollsAreGiven) {
  const PlayerState before = Kept();
  // A new player owns exactly one chest, and the test takes its id and type from there.
  ASSERT_EQ(before.Bank.Chests.size(), 1U);
  const BankChest chest = before.Bank.Chests.front();

  const test::StandInReplyRecord reply = Read(Open(chest.Id));
  ASSERT_TRUE(reply.Output);
  // The account's draws from their seed give the same rolls.
  ServerDraws draws = ServerDraws::Seeded(account.Id);
  // This matches the server's rolls as long as the opening is the first use of the account's
  // draws; an earlier draw would shift the sequence.
  const OpenedChestRecord expected = RollChest(*Rows().RewardChests->Type(chest.TypeId), draws);
  ASSERT_EQ(expected.Rolls.size(), 2U);
  EXPECT_EQ(reply.Output->Text, R"({"p":)" + json::ToJsonStr(expected) + "}");

  const PlayerState after = Kept();
  EXPECT_TRUE(after.Bank.Chests.empty());
  EXPECT_EQ(after.Revision, before.Revision + 1);
  // Builds the expected state by giving the same prize to the state from before. Just the
  // resources and the pine logs are compared, so the different time passed here does not matter.
  PlayerState given = before;
  given.Bank.Chests.clear();
  GivePrize(given, PrizeOfRolls(expected), kRewardNow);
  EXPECT_DOUBLE_EQ(after.Account.Resources.Crystals, given.Account.Resources.Crystals);
  EXPECT_DOUBLE_EQ(after.Account.Resources.SoftCurrency, given.Account.Resources.SoftCurrency);
  EXPECT_EQ(BankCountOf(after, bank_goods::kPineLog), BankCountOf(given, bank_goods::kPineLog));

  // The chest left the bank with the first opening, so the same id can no longer be found and
  // cannot pay twice.
  const GameReply again = Open(chest.Id);
  ASSERT_TRUE(again.isFault);
  EXPECT_EQ(again.faultCode, 0);
  EXPECT_EQ(again.json, "Couldn't find chest with id [ " + std::to_string(chest.Id) + " ].");
}

}  // namespace
}  // namespace local_server
