// The transport commands: charging turns fuel into activity, applied at once and undone on a
// rejection (mounting: transport_cmds_test.cc; dismounting: transport_dismount_cmd_test.cc).

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport_cmds_fixture.h"

namespace game {
namespace {

using test::TransportCmdsTest;

// Horse 1 begins inactive with 5 fuel, so the activity is counted from the current time. The third
// charge would reach 12 h but is cut to 10 h, and it still costs a whole fuel.
TEST_F(TransportCmdsTest, ChargingAnInactiveHorseTakesWholeChargesUpToTheLongestActivity) {
  Inside(11);
  // Comparing this hash after the rejection shows that the rollback restores all the hashed player
  // state, beyond the fuel and activity checked by name.
  const int32_t before = user->CalcHash();
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Transport.Charge");
  // 4 h, 8 h, then 10 h capped: three of the five fuel.
  EXPECT_EQ(FuelOf(1), 2);
  ASSERT_TRUE(Horse(0).ActivityInfo);
  EXPECT_EQ(Horse(0).ActivityInfo->FromTime, test::kTransportsNow);
  EXPECT_EQ(Horse(0).ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));

  // The charge was applied before any reply came, so the rejection has to return all three fuel
  // and remove the activity, not just leave it at zero length.
  Reject(*network);
  EXPECT_EQ(FuelOf(1), 5);
  EXPECT_FALSE(Horse(0).ActivityInfo);
  EXPECT_EQ(user->CalcHash(), before);
}

// A reply can succeed and still carry no activity. The command then cannot confirm its own result,
// so it undoes the charge as on a rejection and also asks for a forced refresh.
TEST_F(TransportCmdsTest, AChargeReplyWithoutActivityTakesTheChargeBack) {
  Inside(11);
  const int32_t before = user->CalcHash();
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  ASSERT_TRUE(network && network->input);
  network->Ok(Answer(ChargeTransportOut()));
  network->Finished();
  EXPECT_EQ(FuelOf(1), 5);
  EXPECT_FALSE(Horse(0).ActivityInfo);
  EXPECT_EQ(user->CalcHash(), before);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired()) << "the next poll brings the whole state";
}

// The 10 h limit is measured from now and not from FromTime: with a start 1 h ago, a limit on the
// total length would stop at +9 h. Two charges take the fuel from 5 to 3.
TEST_F(TransportCmdsTest, AChargedHorseKeepsItsStartAndAFullOneTakesNoFuel) {
  Inside(11);
  auto& horse = Horse(0);
  horse.ActivityInfo.emplace();
  horse.ActivityInfo->FromTime = test::kTransportsNow - base::TimeSpan::FromHours(1);
  horse.ActivityInfo->UntilTime = test::kTransportsNow + base::TimeSpan::FromHours(2);
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(FuelOf(1), 3);  // 2 h and two charges of 4 h reach the 10 h
  EXPECT_EQ(horse.ActivityInfo->FromTime, test::kTransportsNow - base::TimeSpan::FromHours(1));
  EXPECT_EQ(horse.ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));
  // The reply repeats the activity already applied, so the charge stands. A default reply here
  // would take it back and spoil the second half of the test.
  ChargeTransportOut out;
  out.ActivityInfo = *horse.ActivityInfo;
  network->Ok(Answer(out));
  network->Finished();

  // The horse still has the full 10 h ahead of it, so not even one charge is taken and the fuel
  // stays at 3.
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(FuelOf(1), 3);
  EXPECT_EQ(horse.ActivityInfo->UntilTime, test::kTransportsNow + base::TimeSpan::FromHours(10));
  Reject(*network);
}

// Horse 2 is active for 5 more hours, so a 4 h charge would fit under the limit. Its empty storage
// is what makes the command refuse.
TEST_F(TransportCmdsTest, AHorseWithoutFuelOrChargingRulesCannotBeCharged) {
  Inside(11);
  auto& network = Capture<ChargeTransportIn, ChargeTransportOut>();
  std::make_shared<ChargeTransportCmd>(2)->Execute();
  EXPECT_EQ(Failure(), "700 Transport with id 2 cannot be charged.");
  // A charge that adds no time would never end.
  auto statics = test::ReadStaticData(test::kTransportsStatic);
  // Horse 1 still has its 5 fuel, which leaves the zero charge time as the only reason for the
  // second refusal.
  statics->Transport->Types[0]->ActivityInfo->TimePerCharge = base::TimeSpan();
  staticData->Set(statics);
  std::make_shared<ChargeTransportCmd>(1)->Execute();
  EXPECT_EQ(Failure(), "700 Transport with id 1 cannot be charged.");
  // The same capture covers both commands, so this one check shows that neither refusal sent a
  // request.
  EXPECT_FALSE(network && network->input);
  EXPECT_EQ(FuelOf(1), 5);
}

}  // namespace
}  // namespace game
