// An alliance command end to end: sent to its alliance's segment, and merged from a partial
// reply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/models/commands/alliance_logic_cmds.h"
#include "support/game_test_forms.h"
#include "support/user_exchange_fixture.h"

namespace game {
namespace {

using test::RecordSteps;
using test::UserExchangeTest;
using test_support::ReceivedRequest;
using test_support::Reply;
using ::testing::ElementsAre;

// Runs one alliance command against the loopback server and checks its route, its body and its
// merge. Start supplies the input, the request adds the alliance's id and revision, and the
// reply's value comes back with the input to one of the OnOk hooks. Both hooks write to the log
// shared with the fake alliance, so the log shows which of them ran and in what order.
class ExchangeKickCmd final : public AllianceLogicCmd<int32_t, std::string> {
 public:
  explicit ExchangeKickCmd(test::CallLog& log) : _log(log) { SetServerMethod("Alliance.Kick"); }

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override { return 42; }
  void OnOkPartial(IGameplayModel& /*model*/, const int32_t& member,
                   const std::string& result) override {
    _log.push_back("OnOkPartial(" + std::to_string(member) + ", " + result + ")");
  }
  void OnOkFull(IGameplayModel& /*model*/, const int32_t& /*member*/,
                const std::string& /*result*/) override {
    _log.push_back("OnOkFull");
  }

 private:
  test::CallLog& _log;
};

TEST_F(UserExchangeTest, AnAllianceCommandGoesToItsSegmentAndMergesAPartialReply) {
  model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 77);
  // Id 77 and revision 8 return as "i" and "r" in the expected body, next to Start's 42 as "o".
  model->alliance->revision = 8;
  // The alliance lives on segment 1; nothing listens on the player's segment 0.
  model->login.auth.clusters[1].SegmentAddresses = {"127.0.0.1:1", server.SegmentAddress()};
  // Picks index 1 of the address list, the loopback server, so the request arrives only if the
  // route comes from this note.
  model->notes.notes[77].SegmentId = 1;
  // Holds a value but no alliance state, so the merge must take OnOkPartial.
  server.On("Alliance.Kick",
            [](const ReceivedRequest&) { return Reply::Json(R"({"v":0,"o":"kicked"})"); });
  auto cmd = std::make_shared<ExchangeKickCmd>(log);
  RecordSteps(*cmd, steps, "kick");
  cmd->Execute();
  ASSERT_TRUE(RunUntilStep(steps, "kick:finished"));
  EXPECT_EQ(steps.Steps(), (std::vector<std::string>{"kick:ok", "kick:finished"}));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].body, R"({"o":42,"i":77,"r":8})");
  EXPECT_THAT(log, ElementsAre("Alliance.SetRequest", "Alliance.ProcessResponse",
                               "OnOkPartial(42, kicked)"));
  EXPECT_TRUE(Idle());  // alliance commands do not queue
}

}  // namespace
}  // namespace game
