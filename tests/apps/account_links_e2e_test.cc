// The account links through the assembled client with the local social-login layers: the local
// Facebook user is bound to the signed-in account by the stand-in, a second link finds it bound
// to this account, and the binding comes back with the next sign-in.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "platform/social_logins/local_social_identities.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;
using ResultType = LoginAndConnectFacebookResultType;

class AccountLinksE2eTest : public ::testing::Test {
 protected:
  static SignedInAssembly::Options LocalLayers() {
    SignedInAssembly::Options options;
    options.localSocialLogins = true;
    return options;
  }
  void SetUp() override { ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError()); }

  // The Facebook user the stand-in keeps on the signed-in account.
  std::optional<std::string> BoundFacebookId() {
    const int64_t id = run.AccountId();
    return run.auth.World().Read([id](const local_server::World& w) {
      for (const auto& account : w.Accounts) {
        if (account.Id == id) return account.FacebookId;
      }
      return std::optional<std::string>();
    });
  }
  std::optional<ResultType> Link() {
    auto link = std::make_shared<LoginAndConnectFacebookCmd>();
    const auto outcome = run.Run(link);
    EXPECT_EQ(outcome.error, 0) << outcome.code << " " << outcome.message;
    if (outcome.ok != 1) return std::nullopt;
    return link->Output().ResultType;
  }

  SignedInAssembly run{LocalLayers()};
};

TEST_F(AccountLinksE2eTest, TheLocalFacebookUserIsBoundOnceAndKeptAcrossASignIn) {
  const auto local =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(run.dataFolder.Path());
  EXPECT_EQ(BoundFacebookId(), std::nullopt);
  EXPECT_EQ(Link(), ResultType::SuccessBound);
  EXPECT_EQ(BoundFacebookId(), local.FacebookUserId);
  EXPECT_EQ(Link(), ResultType::AlreadyBoundToThisId);

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(Link(), ResultType::AlreadyBoundToThisId);
  EXPECT_EQ(BoundFacebookId(), local.FacebookUserId);
  // The link's token never reaches a log line.
  for (const auto& log : run.logs.Logs()) {
    EXPECT_EQ(log.Message.find(local.FacebookToken), std::string::npos) << log.Message;
    EXPECT_EQ(log.Entry.find(local.FacebookToken), std::string::npos) << log.Entry;
  }
}

}  // namespace
}  // namespace game
