// The raid commands' checks, their changes before the reply and the rejections that take them
// back: PvP switched on and off, and a stolen item bought back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// 2027-01-03 00:00:00 UTC, on the normalization grid.
constexpr int64_t kPvpNowMs = 1'798'934'400'000;

// Starts with PvP on and a timeout that ran out 100 seconds before the fixed clock, so switching
// off is allowed at first. Stolen entry 1 holds 3 stones with no durability given, so a stone
// costs its full 4 soft currency out of 100.
class RaidCommandsTest : public test::ModulesUserCmdFixture {
 protected:
  RaidCommandsTest() {
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(
        R"({"f":1,"v":1798934300000,"l":{"n":2,"i":[{"i":1,"t":6,"c":3,"e":1799539200000}]}})");
    data->AccountData =
        json::FromJsonStr<std::shared_ptr<UserAccountData>>(R"({"r":{"g":40,"t":100}})");
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"n":1,"b":[]})");
    // Stone 6 is bought back for its recycling value of 4 as the bank good 501.
    const auto statics =
        std::dynamic_pointer_cast<StaticDataService>(core::Pull<IStaticDataService>().Get());
    statics->Set(
        test::ReadStaticData(R"({"client_localization":{},"d":{"i":[{"i":501,"v":{"i":6}}]},)"
                             R"("i":{"i":[{"i":6,"t":{"m":20},"y":{"s":4}}],"s":[]}})"));
  }

  UserRaidsData& Raids() const { return *data->RaidsData; }
  double SoftCurrency() const { return data->AccountData->Resources->SoftCurrency; }

  base::ScopedClockOverride clock{base::Ticks{0},
                                  base::DateTime::FromUnixTimeMilliseconds(kPvpNowMs).Ticks()};
};

TEST_F(RaidCommandsTest, PvpSwitchesAtOnceAndARejectionSwitchesItBack) {
  // Copied before any command runs, because switching on clears the field and the rejection has to
  // bring this value back.
  const base::DateTime until = *Raids().CanBeDisabledAt;
  {
    auto& network = Capture<void, void>();
    std::make_shared<DisablePvpCmd>()->Execute();
    ASSERT_TRUE(network && network->input);
    EXPECT_EQ(network->input->ServerMethod, "Raids.DisablePvp");
    EXPECT_FALSE(Raids().Enabled);
    EXPECT_EQ(Raids().CanBeDisabledAt, until) << "switching off keeps the timeout";
    Reject(*network);
    EXPECT_TRUE(Raids().Enabled);
    EXPECT_EQ(Failure(), "40 Rejected");
  }
  // Set by hand and not by a command, so the old timeout is still there when EnablePvpCmd runs.
  Raids().Enabled = false;
  {
    auto& network = Capture<void, void>();
    std::make_shared<EnablePvpCmd>()->Execute();
    ASSERT_TRUE(network && network->input);
    EXPECT_EQ(network->input->ServerMethod, "Raids.EnablePvp");
    EXPECT_TRUE(Raids().Enabled);
    // The client does not work out a new timeout itself. Until the reply it has none, which the
    // check before switching off treats as no limit.
    EXPECT_FALSE(Raids().CanBeDisabledAt) << "absent until the reply brings it";
    Reject(*network);
    EXPECT_FALSE(Raids().Enabled);
    // The undo restores both fields; putting back only the flag would lose the timeout.
    EXPECT_EQ(Raids().CanBeDisabledAt, until);
    EXPECT_EQ(Failure(), "40 Rejected");
  }
  EXPECT_TRUE(modelEvents->Recorded().empty()) << "switching queues no event, nor does its undo";
}

// The timeout is inclusive: now equal to it passes, now 100 ms short of it is refused. With no
// timeout at all nothing holds the switch back. Switching in either direction is refused when PvP
// is already in the wanted state.
TEST_F(RaidCommandsTest, PvpIsSwitchedOffFromItsTimeoutOnAndOnlyWhenOn) {
  const base::DateTime now = base::DateTime::FromUnixTimeMilliseconds(kPvpNowMs);
  const struct {
    const char* name;
    bool enabled;
    std::optional<base::DateTime> until;
    std::string failure;  // empty: sent
  } cases[] = {
      {"at the timeout", true, now, ""},
      {"without a timeout", true, std::nullopt, ""},
      {"before the timeout", true, now + base::TimeSpan::FromMilliseconds(100),
       "0 Specified value " + (now + base::TimeSpan::FromMilliseconds(100)).ToString() +
           " must be less or equal to " + now.ToString() + "."},
      {"already off", false, std::nullopt, "0 Expected that pvp is enabled, but it's disabled."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both fields are set anew for each case, since a case that succeeds leaves PvP off.
    Raids().Enabled = c.enabled;
    Raids().CanBeDisabledAt = c.until;
    auto& network = Capture<void, void>();
    std::make_shared<DisablePvpCmd>()->Execute();
    if (c.failure.empty()) {
      // Void commands carry no input to compare here, so it is enough that a request was made; it
      // is then answered to let the command finish.
      ASSERT_TRUE(network);
      network->Ok(Answer());
      network->Finished();
      EXPECT_FALSE(Raids().Enabled);
    } else {
      EXPECT_FALSE(network && network->input) << "nothing sent";
      EXPECT_EQ(Failure(), c.failure);
      // A refusal must come before the local change, so the flag still has the value the case gave
      // it.
      EXPECT_EQ(Raids().Enabled, c.enabled);
    }
  }
  // The last case left PvP off, and EnablePvpCmd would then be allowed.
  Raids().Enabled = true;
  auto& network = Capture<void, void>();
  std::make_shared<EnablePvpCmd>()->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure(), "0 Expected that pvp is disabled, but it's enabled.");
}

// Two stones at 4 take 8 from 100, leaving 92, and one of the 3 stays in the entry. This happens
// before the reply; the rejection restores both the balance and the count, so neither may be given
// back without the other.
TEST_F(RaidCommandsTest, ARedeemPaysAndTakesTheItemsAtOnceAndARejectionPutsThemBack) {
  auto& network = Capture<RedeemStolenItemIn, void>();
  std::make_shared<RedeemStolenItemCmd>(1, 2)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Raids.RedeemStolenItem");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"i":1,"c":2})");
  EXPECT_EQ(SoftCurrency(), 92);
  EXPECT_EQ(Raids().StolenItems->All->front()->Count, 1);
  // Other changes queue events too, so the stolen items' event is only searched for in the list.
  const auto changed = modelEvents->Recorded();
  EXPECT_NE(std::find(changed.begin(), changed.end(),
                      "SpStolenItemsWrapper.OnChanged(IGameplayModelReadonly)"),
            changed.end());
  Reject(*network);
  EXPECT_EQ(SoftCurrency(), 100);
  EXPECT_EQ(Raids().StolenItems->All->front()->Count, 3);
  EXPECT_EQ(Failure(), "40 Rejected");
}

// The checks run before the request and before any local change. The last case asks for 3 stones
// at 4 each, 12 in all, with 11 at hand, and must leave the entry's count at 3.
TEST_F(RaidCommandsTest, ARedeemThatFailsItsChecksSendsNothing) {
  const struct {
    int32_t id, count;
    const char* failure;
  } cases[] = {
      {9, 1, "0 Couldn't find stolen item with [ 9 ] id."},
      {1, 4, "0 Couldn't redeem [ 1 ] stolen item: asked [ 4 ] but there are only [ 3 ]."},
  };
  for (const auto& c : cases) {
    auto& network = Capture<RedeemStolenItemIn, void>();
    std::make_shared<RedeemStolenItemCmd>(c.id, c.count)->Execute();
    EXPECT_FALSE(network && network->input);
    EXPECT_EQ(Failure(), c.failure);
  }
  data->AccountData->Resources->SoftCurrency = 11;
  auto& network = Capture<RedeemStolenItemIn, void>();
  std::make_shared<RedeemStolenItemCmd>(1, 3)->Execute();
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(Failure().substr(0, 2), "5 ") << "12 soft currency asked";
  EXPECT_EQ(Raids().StolenItems->All->front()->Count, 3);
}

}  // namespace
}  // namespace game
