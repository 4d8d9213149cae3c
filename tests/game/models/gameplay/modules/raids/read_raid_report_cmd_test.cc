// The raid report's reading: cleared at once, kept on the server's confirmation, put back on its
// rejection.

#include "game/models/gameplay/modules/raids/commands/read_raid_report_cmd.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "json/json_main.h"
#include "support/modules_user_cmd_fixture.h"

namespace game {
namespace {

class ReadRaidReportCmdTest : public test::ModulesUserCmdFixture {
 protected:
  ReadRaidReportCmdTest() {
    // The part holds nothing but a report, whose attacker 31 identifies it when it comes back.
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"b":{"i":31}})");
  }
};

TEST_F(ReadRaidReportCmdTest, TheReportIsClearedBeforeTheReplyAndARejectionPutsItBack) {
  // The rejection has to come first: it puts the report back, so the confirmed round again starts
  // with one to clear. The other way round, the second round would find nothing.
  for (const bool rejected : {true, false}) {
    SCOPED_TRACE(rejected ? "rejected" : "confirmed");
    auto& network = Capture<void, void>();
    std::make_shared<ReadRaidReportCmd>()->Execute();
    ASSERT_TRUE(network && network->input);
    EXPECT_EQ(network->input->ServerMethod, "Raids.ReadReport");
    EXPECT_EQ(data->RaidsData->Report, nullptr) << "read at once";
    if (rejected) {
      Reject(*network);
      ASSERT_NE(data->RaidsData->Report, nullptr);
      EXPECT_EQ(data->RaidsData->Report->AttackerId, 31);
      EXPECT_EQ(Failure(), "40 Rejected");
    } else {
      network->Ok(Answer());
      network->Finished();
      EXPECT_EQ(data->RaidsData->Report, nullptr);
      // The error service keeps its reports across both rounds, so a count of 1 means that the
      // confirmed round added none.
      EXPECT_EQ(errorService->Reports().size(), 1u) << "only the earlier rejection";
    }
  }
}

TEST_F(ReadRaidReportCmdTest, APlayerWithoutAReportSendsTheReadingAndChangesNothing) {
  // With no report the command is still sent, and its undo has to cope with having nothing to
  // restore.
  data->RaidsData->Report = nullptr;
  auto& network = Capture<void, void>();
  std::make_shared<ReadRaidReportCmd>()->Execute();
  ASSERT_TRUE(network && network->input);
  Reject(*network);
  EXPECT_EQ(data->RaidsData->Report, nullptr) << "the empty undo puts nothing back";
}

}  // namespace
}  // namespace game
