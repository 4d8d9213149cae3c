// The road of one alliance join through the assembled application, signed in to the stand-in of
// the servers: the open alliance 77 is found, applied to (once refused by a scripted fault and
// undone) and the application withdrawn; then the player joins it, the stand-in's whole update
// makes the player a member, and the next tick loads the alliance. Once the player has a membership
// part, it is the stand-in's kept one after each step.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr int64_t kJoinE2eAlliance = 77;  // the world's open alliance
constexpr int32_t kJoinE2eFaultCode = 8;

class AllianceJoinE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Find", "Alliance.AddRequest", "Alliance.CancelRequest", "Alliance.Join",
          "Alliance.Get", "GetAllianceNotes", "GetUserNotes"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SectionDifference("ld"), "");
  }
  bool HasRequest() {
    bool found = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto& requests = user.Alliance()->Requests();
      found = std::any_of(requests.begin(), requests.end(), [](const auto& request) {
        return request && request->AllianceId == kJoinE2eAlliance;
      });
    });
    return found;
  }
  std::optional<AllianceMemberRankId> Rank() {
    std::optional<AllianceMemberRankId> rank;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (user.Alliance()->Id() == kJoinE2eAlliance) rank = user.Alliance()->RankId();
    });
    return rank;
  }
  // Whether the composite model holds alliance 77 loaded, resp. its note.
  bool Loaded() {
    bool loaded = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpAllianceWrapperReadonly* alliance =
          dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
      loaded = alliance && alliance->Id() == kJoinE2eAlliance;
    });
    return loaded;
  }
  bool NoteCached() {
    bool cached = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      cached = dynamic_cast<const IGameplayModelReadonly&>(user.Model())
                   .AllianceNotes()
                   .Contains(kJoinE2eAlliance);
    });
    return cached;
  }

  SignedInAssembly run;
};

TEST_F(AllianceJoinE2eTest, TheOpenAllianceIsFoundAppliedToAndJoinedThenLoadedAtTheNextTick) {
  auto find = std::make_shared<FindAlliancesCmd>(0, 10);
  find->SetForJoin(true);
  const SignedInAssembly::Outcome found = run.Run(find);
  ASSERT_EQ(found.ok, 1) << found.message;
  EXPECT_TRUE(NoteCached()) << "alliance 77 is among the found ones";

  const int32_t before = run.ClientHash();
  run.game.ScriptFault("Alliance.AddRequest", kJoinE2eFaultCode, "Refused for the test.");
  const SignedInAssembly::Outcome refused =
      run.Run(std::make_shared<AddAllianceRequestCmd>(kJoinE2eAlliance));
  EXPECT_EQ(refused.code, kJoinE2eFaultCode) << refused.message;
  EXPECT_FALSE(HasRequest());
  EXPECT_EQ(run.ClientHash(), before) << "the refused application is undone";

  ASSERT_EQ(run.Run(std::make_shared<AddAllianceRequestCmd>(kJoinE2eAlliance)).ok, 1);
  EXPECT_TRUE(HasRequest());
  ExpectAgreement("applied");
  ASSERT_EQ(run.Run(std::make_shared<CancelAllianceRequestCmd>(kJoinE2eAlliance)).ok, 1);
  EXPECT_FALSE(HasRequest());
  ExpectAgreement("the application withdrawn");

  const SignedInAssembly::Outcome joined =
      run.Run(std::make_shared<JoinAllianceCmd>(kJoinE2eAlliance));
  ASSERT_EQ(joined.ok, 1) << joined.message;
  EXPECT_EQ(Rank(), AllianceMemberRankId::Invited)
      << "the record holds alliance 77 until the update";
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(Rank(), AllianceMemberRankId::Member);
  ExpectAgreement("joined");
  run.Advance(std::chrono::seconds(1));
  // The tick sends the alliance's fetch; its reply comes over loopback: a bounded wait.
  EXPECT_TRUE(run.RunFramesUntil([&] { return Loaded(); })) << "the next tick loads the alliance";
}

}  // namespace
}  // namespace game
