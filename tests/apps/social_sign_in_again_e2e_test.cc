// A second sign-in over the same world through the assembled application: the player's own
// alliance, made in the first session, is kept on both sides and loaded again at the new
// session's first tick, with the membership part and the chat rooms the stand-in keeps.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

class SocialSignInAgainE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.Get", "GetAllianceNotes", "GetUserNotes"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  std::optional<int64_t> MembershipId() {
    std::optional<int64_t> id;
    run.ReadPlayer([&](const SpUserWrapper& user) { id = user.Alliance()->Id(); });
    return id;
  }
  // Whether the composite model holds the alliance loaded.
  bool Loaded(int64_t id) {
    bool loaded = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpAllianceWrapperReadonly* alliance =
          dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
      loaded = alliance && alliance->Id() == id;
    });
    return loaded;
  }
  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ld", "z"}) {
      EXPECT_EQ(run.SectionDifference(section), "") << section;
    }
  }

  SignedInAssembly run;
};

TEST_F(SocialSignInAgainE2eTest, TheKeptAllianceIsLoadedAgainAtTheSecondSessionsFirstTick) {
  auto create =
      std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Ours", "en", AllianceLogo{});
  create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
  const SignedInAssembly::Outcome created = run.Run(create);
  ASSERT_EQ(created.ok, 1) << created.message;
  ASSERT_TRUE(run.FullRefresh());
  const std::optional<int64_t> id = MembershipId();
  ASSERT_TRUE(id) << "the player is in the new alliance";
  run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(run.RunFramesUntil([&] { return Loaded(*id); })) << "the first session loads it";
  ExpectAgreement("the alliance made");

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(MembershipId(), id);
  ExpectAgreement("signed in again");
  run.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(run.RunFramesUntil([&] { return Loaded(*id); }))
      << "the second session's first tick loads the kept alliance";
  ExpectAgreement("the alliance loaded again");
}

}  // namespace
}  // namespace game
