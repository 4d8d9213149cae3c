/*
 * Checks an alliance command from request to reply by driving it against a fake network command
 * and a fake alliance wrapper. KickCmd and the wrapper write to one shared call log, so a test can
 * check the order of hooks across both. A test calls Execute first, which makes the fake, then
 * Starting to get the request, and then Reply, which delivers the output and finishes the command.
 */
#include "game/models/commands/alliance_logic_cmds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "support/fake_network_cmd.h"
#include "support/game_cmd_fixture.h"
#include "support/game_test_forms.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using AllianceInput = AllianceCmdInput<AllianceRequestDto<int32_t>>;
using AllianceOutput = AllianceCmdOutput<AllianceResponseDto<std::string>>;
using AllianceNetworkCmd = core::test::FakeNetworkCmd<AllianceInput, AllianceOutput>;

class KickCmd final : public AllianceLogicCmd<int32_t, std::string> {
 public:
  explicit KickCmd(test::CallLog& log) : _log(log) { SetServerMethod("Alliance.Kick"); }

  std::string CurrentUrl() const { return Url(); }

  std::shared_ptr<AllianceNetworkCmd> network;

 protected:
  int32_t Start(const IGameplayModelReadonly& /*model*/) override {
    _log.push_back("Start");
    return 42;
  }
  void OnOkPartial(IGameplayModel& /*model*/, const int32_t& input,
                   const std::string& output) override {
    _log.push_back("OnOkPartial(" + std::to_string(input) + ", " + output + ")");
  }
  void OnOkFull(IGameplayModel& /*model*/, const int32_t& input,
                const std::string& output) override {
    _log.push_back("OnOkFull(" + std::to_string(input) + ", " + output + ")");
  }
  // In place of the factory's.
  std::shared_ptr<core::INetworkCmd> CreateNetworkCmd(const INetworkCmdFactory&) override {
    // shared_from_this needs an owning shared_ptr, so the tests build the command with
    // make_shared. Each call replaces the previous fake, so after a second Execute this member
    // belongs to the new run.
    network = std::make_shared<AllianceNetworkCmd>(shared_from_this());
    return network;
  }

 private:
  test::CallLog& _log;
};

class AllianceLogicCmdsTest : public test::GameCmdFixture {
 protected:
  AllianceLogicCmdsTest() {
    // 77 is both the alliance id expected in the request and the key of the note, whose SegmentId
    // 1 leads to the seg1 host in the command's address.
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 77);
    model->alliance->revision = 8;
    model->notes.notes[77].SegmentId = 1;
  }

  void Reply(KickCmd& cmd, ResponseKind kind) {
    // The kind must be set before Ok, because handling the output consults the wrapper to choose
    // between OnOkPartial and OnOkFull.
    model->alliance->kind = kind;
    auto output = std::make_shared<AllianceOutput>(AllianceResponseDto<std::string>());
    output->Value.Value = "kicked";
    cmd.network->Ok(output);
    cmd.network->Finished();
  }
};

TEST_F(AllianceLogicCmdsTest, ACommandGoesToItsAllianceSegmentAndMergesTheReply) {
  auto cmd = std::make_shared<KickCmd>(log);
  EXPECT_EQ(cmd->CurrentUrl(), "https://seg1.test:8443/segment.ashx");

  cmd->Execute();
  auto input = cmd->network->Starting();
  EXPECT_EQ(input->Value.Value, 42);
  EXPECT_EQ(input->Value.AllianceId, 77);
  EXPECT_EQ(input->Value.KnownAllianceRevision, 8);
  EXPECT_EQ(input->ServerMethod, "Alliance.Kick");
  Reply(*cmd, ResponseKind::Partial);

  cmd->Execute();
  cmd->network->Starting();
  Reply(*cmd, ResponseKind::Full);
  EXPECT_THAT(log, ElementsAre("Start", "Alliance.SetRequest", "Alliance.ProcessResponse",
                               "OnOkPartial(42, kicked)", "Start", "Alliance.SetRequest",
                               "Alliance.ProcessResponse", "OnOkFull(42, kicked)"));
}

TEST_F(AllianceLogicCmdsTest, ACommandNeedsTheLoadedAllianceAndItsNote) {
  auto messageOf = [this] {
    try {
      std::make_shared<KickCmd>(log);
    } catch (const base::InvalidOperationException& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  model->notes.notes.clear();
  EXPECT_EQ(messageOf(), "Alliance note not found");
  // The notes are still empty here, so the second message also shows that the alliance is looked
  // up before its note.
  model->alliance.reset();
  EXPECT_EQ(messageOf(), "Alliance not found");
}

TEST_F(AllianceLogicCmdsTest, AReplyOfAnUnknownKindIsTheCommandsError) {
  auto cmd = std::make_shared<KickCmd>(log);
  cmd->Execute();
  cmd->network->Starting();
  // The output itself is well formed and only the kind is unknown; the failure ends up in an error
  // report under the server method instead of being thrown out of Reply.
  Reply(*cmd, static_cast<ResponseKind>(5));
  auto reports = errorService->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source.Source(), "Alliance.Kick");
  EXPECT_NE(base::DescribeException(reports[0].exception).find("Unknown response kind"),
            std::string::npos);
}

}  // namespace
}  // namespace game
