// The reports' commands: removing and clearing reports on the server's confirmation.
#include "game/models/gameplay/modules/reports/commands/reports_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "reports_wrapper_fixture.h"
#include "support/fake_network_cmd.h"
#include "support/modules_user_cmd_fixture.h"

namespace game {
namespace {

using test::Ids;
using test::kChanged;
using test::Moved;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ClearInput = FamilyCmdInput<UserCmdFamily>;
using ClearOutput = FamilyCmdOutput<UserCmdFamily>;
using RemoveInput = FamilyCmdInput<UserCmdFamily, RemoveReportsIn>;
using RemoveOutput = FamilyCmdOutput<UserCmdFamily>;

// Every test starts from three held reports, ids 1 to 3, with NextId at 4, one past the largest
// id. The commands work on this data, so a test reads their effect straight from the record.
class ReportsCmdsTest : public test::ModulesUserCmdFixture {
 protected:
  ReportsCmdsTest() {
    data->ReportsData = std::make_shared<UserReportsData>();
    data->ReportsData->NextId = 4;
    data->ReportsData->All.emplace();
    for (int32_t id : {1, 2, 3}) {
      auto report = Moved();
      report->Id = id;
      data->ReportsData->All->push_back(report);
    }
  }

  // Dereferences the list without a check, so it needs the record and its list to be present; the
  // constructor sees to both.
  std::vector<int32_t> Held() const { return Ids(*data->ReportsData->All); }
  // A confirmation in which just the revision is set. It names no reports, so a change in the held
  // list after it comes from the command's own handling of the reply.
  static std::shared_ptr<ClearOutput> Partial() {
    UserResponseDto<> reply;
    reply.UserRevision = 5;
    return std::make_shared<ClearOutput>(reply);
  }
};

TEST_F(ReportsCmdsTest, RemoveSendsTheIdsAndRemovesThemAfterThePartialUpdate) {
  std::shared_ptr<core::test::FakeNetworkCmd<RemoveInput, RemoveOutput>> network;
  // The capture by reference hands the fake out to the test. The pointer stays null until Execute
  // makes the factory answer an order, which is why it is asserted before use.
  factory->answerWith = [&network](const NetworkCmdOrder& order) {
    network = std::make_shared<core::test::FakeNetworkCmd<RemoveInput, RemoveOutput>>(
        order.CmdAs<RemoveInput, RemoveOutput>());
    network->startOnExecute = true;
    return network;
  };
  // Id 8 is not held. It is still sent to the server as given, and the local removal passes over
  // it: 1, 2, 3 becomes 2.
  auto cmd = std::make_shared<RemoveReportsCmd>(std::vector<int32_t>{1, 3, 8});
  cmd->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Reports.Remove");
  EXPECT_EQ(json::ToJsonStr(network->input->Value.Value), R"({"i":[1,3,8]})");
  EXPECT_THAT(Held(), ElementsAre(1, 2, 3)) << "nothing before the server confirms";

  network->Ok(Partial());
  network->Finished();
  EXPECT_THAT(Held(), ElementsAre(2));
  // One event covers the whole batch, though two reports went.
  EXPECT_THAT(modelEvents->Recorded(), ElementsAre(kChanged));
  EXPECT_THAT(errorService->Reports(), IsEmpty());
}

TEST_F(ReportsCmdsTest, ClearEmptiesTheListOnConfirmationAndARejectionChangesNothing) {
  std::shared_ptr<core::test::FakeNetworkCmd<ClearInput, ClearOutput>> network;
  // Each order gets a new fake and overwrites the pointer, so after the second Execute the replies
  // go to the second command, not to the rejected one.
  factory->answerWith = [&network](const NetworkCmdOrder& order) {
    network = std::make_shared<core::test::FakeNetworkCmd<ClearInput, ClearOutput>>(
        order.CmdAs<ClearInput, ClearOutput>());
    network->startOnExecute = true;
    return network;
  };
  auto rejected = std::make_shared<ClearReportsCmd>();
  rejected->Execute();
  ASSERT_TRUE(network && network->input);
  EXPECT_EQ(network->input->ServerMethod, "Reports.Clear");
  network->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  network->Finished();
  // The rejected command leaves the list whole, which also gives the second command something to
  // clear.
  EXPECT_THAT(Held(), ElementsAre(1, 2, 3));

  auto cmd = std::make_shared<ClearReportsCmd>();
  cmd->Execute();
  network->Ok(Partial());
  network->Finished();
  EXPECT_THAT(Held(), IsEmpty());
  // Clearing keeps the counter, so the next report gets id 4 and no old id comes back.
  EXPECT_EQ(data->ReportsData->NextId, 4);
}

}  // namespace
}  // namespace game
