// The stand-in's raid requests: PvP switched on and off with its timeout, the report read, a
// stolen item bought back with its checks, and stolen items expiring in the advance.

#include "apps/local_server/raid_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/time_rules.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// Sends raid requests through the handlers, compares the refusals word for word or by their start,
// and rereads the kept player to see what changed and what stayed. States that a test needs at
// once, such as a timeout or a low balance, are written straight into the world first. The last
// test goes below the requests and calls AdvanceRaids with chosen times, so it needs no clock.
constexpr int64_t kRaidsDayMs = 24 * 60 * 60 * 1000;

class StandInRaidsTest : public test::StandInPlayerFixture {
 protected:
  GameReply Send(const std::string& method, const std::string& input = "{}") {
    return handlers.Handle(Request(method, R"({"r":1,"o":)" + input + "}"));
  }
  // "code text" of a refusal; "ok" when the request passes.
  std::string Outcome(const std::string& method, const std::string& input = "{}") {
    const GameReply reply = Send(method, input);
    return reply.isFault ? std::to_string(reply.faultCode) + " " + reply.json : "ok";
  }
  // The reference leads into the given world, so it is used only inside a world.Change callback.
  RaidsSection& RaidsIn(World& w) { return w.Accounts.front().Player->Raids; }
  // Adds up the matching entries, since the logs may be spread over several; an unset list counts
  // as 0. The bank's own type constant is compared here, not the one from item_types.
  static int32_t PineLogsIn(const BankStorageSection& bank) {
    int32_t count = 0;
    for (const BankEntry& entry : bank.NewBankItems.value_or(std::vector<BankEntry>())) {
      if (entry.TypeId == bank_goods::kPineLog) count += entry.Count;
    }
    return count;
  }
};

TEST_F(StandInRaidsTest, ANewPlayerHasPvpOffAttacksAndThreeLostLogsKeptForTheStaticTime) {
  const RaidsSection raids = Kept().Raids;
  EXPECT_FALSE(raids.Enabled);
  EXPECT_EQ(raids.AttacksLeft, 3);
  EXPECT_TRUE(raids.Targets);
  ASSERT_TRUE(raids.StolenItems && raids.StolenItems->All);
  ASSERT_EQ(raids.StolenItems->All->size(), 1u);
  const StolenItemEntry& logs = raids.StolenItems->All->front();
  EXPECT_EQ(logs.TypeId, item_types::kPineLog);
  EXPECT_EQ(logs.Count, 3);
  ASSERT_NE(RaidRowsOf(), nullptr);
  // One day to the first kept moment plus seven days of keeping puts the expiry 691,200,000 ms
  // after registration.
  EXPECT_EQ(logs.WillBeExpiredAt, Kept().Common.RegistrationTime + kRaidsDayMs + 7 * kRaidsDayMs)
      << "kept seven days from the first kept moment";
}

TEST_F(StandInRaidsTest, PvpSwitchesOnAndOffAndNotBeforeItsTimeout) {
  EXPECT_EQ(Outcome("Raids.DisablePvp"), "0 Expected that pvp is enabled, but it's disabled.");
  EXPECT_EQ(Outcome("Raids.EnablePvp"), "ok");
  EXPECT_TRUE(Kept().Raids.Enabled);
  EXPECT_EQ(Outcome("Raids.EnablePvp"), "0 Expected that pvp is disabled, but it's enabled.");

  // The timeout is set after PvP is switched on, because switching on clears it.
  world.Change([&](World& w) { RaidsIn(w).CanBeDisabledAt = kStartMs + 1000; });
  // The first 29 characters stop before the time in the message.
  EXPECT_EQ(Outcome("Raids.DisablePvp").substr(0, 29), "0 Couldn't disable PvP before");
  EXPECT_TRUE(Kept().Raids.Enabled) << "the refusal changes nothing";
  clock.Advance(std::chrono::seconds(1));
  EXPECT_EQ(Outcome("Raids.DisablePvp"), "ok") << "exactly at the timeout";
  EXPECT_FALSE(Kept().Raids.Enabled);
  EXPECT_EQ(Kept().Raids.CanBeDisabledAt, kStartMs + 1000) << "the timeout stays";

  EXPECT_EQ(Outcome("Raids.EnablePvp"), "ok");
  EXPECT_FALSE(Kept().Raids.CanBeDisabledAt) << "switching on clears it";
}

TEST_F(StandInRaidsTest, ReadingTheReportClearsIt) {
  world.Change([&](World& w) { RaidsIn(w).Report = RawJson{R"({"i":9001})"}; });
  EXPECT_EQ(Outcome("Raids.ReadReport"), "ok");
  EXPECT_FALSE(Kept().Raids.Report);
}

TEST_F(StandInRaidsTest, ARedeemIsCheckedThenPaysAndPutsTheItemsIntoTheBank) {
  // With three logs kept, the amounts 0 and 4 lie just outside the accepted range of 1 to 3. The
  // refusals run before the balance is read, so the entry must still be whole for the redeem that
  // follows.
  const struct {
    const char* input;
    const char* refusal;
  } refused[] = {
      {R"({"i":7,"c":1})", "0 Couldn't find stolen item with [ 7 ] id."},
      {R"({"i":1,"c":0})",
       "0 Couldn't redeem [ 1 ] stolen item: asked [ 0 ] but there are only [ 3 ]."},
      {R"({"i":1,"c":4})",
       "0 Couldn't redeem [ 1 ] stolen item: asked [ 4 ] but there are only [ 3 ]."},
  };
  for (const auto& c : refused) EXPECT_EQ(Outcome("Raids.RedeemStolenItem", c.input), c.refusal);

  const PlayerState before = Kept();
  EXPECT_EQ(Outcome("Raids.RedeemStolenItem", R"({"i":1,"c":2})"), "ok");
  PlayerState after = Kept();
  EXPECT_EQ(after.Account.Resources.SoftCurrency, before.Account.Resources.SoftCurrency - 4)
      << "two logs at their recycling value of 2";
  EXPECT_EQ(PineLogsIn(after.Bank), PineLogsIn(before.Bank) + 2);
  // A partial redeem shrinks the entry in place, 3 - 2 = 1, and it keeps its id, so the next
  // request can name it again.
  EXPECT_EQ(after.Raids.StolenItems->All->front().Count, 1);

  EXPECT_EQ(Outcome("Raids.RedeemStolenItem", R"({"i":1,"c":1})"), "ok");
  EXPECT_TRUE(Kept().Raids.StolenItems->All->empty()) << "the emptied entry goes";
}

TEST_F(StandInRaidsTest, ARedeemThePlayerCannotAffordIsRefusedWhole) {
  world.Change([&](World& w) {
    w.Accounts.front().Player->Account.Resources.SoftCurrency = 3;
    // The price is rounded per item, not on the total: two logs cost 2 + 2 = 4, more than the 3
    // held, while 2 x 1.5 = 3 would have been affordable. A single log costs 2 and leaves 1.
    RaidsIn(w).StolenItems->All->front().DurabilityCoefficient = 0.75;  // 1.5 rounds to 2 each
  });
  // Only the fault code and the space after it are compared.
  EXPECT_EQ(Outcome("Raids.RedeemStolenItem", R"({"i":1,"c":2})").substr(0, 2), "5 ");
  EXPECT_EQ(Kept().Raids.StolenItems->All->front().Count, 3);
  EXPECT_EQ(Outcome("Raids.RedeemStolenItem", R"({"i":1,"c":1})"), "ok");
  EXPECT_EQ(Kept().Account.Resources.SoftCurrency, 1);
}

TEST(StandInRaidsAdvanceTest, StolenItemsExpireAtTheirTime) {
  RaidsSection raids = NewRaids(1'000'000);
  const int64_t expiry = raids.StolenItems->All->front().WillBeExpiredAt;
  // One millisecond early the entry stays; at the expiry itself it goes, so the limit is
  // inclusive.
  AdvanceRaids(raids, expiry - 1);
  EXPECT_EQ(raids.StolenItems->All->size(), 1u);
  AdvanceRaids(raids, expiry);
  EXPECT_TRUE(raids.StolenItems->All->empty());
}

}  // namespace
}  // namespace local_server
