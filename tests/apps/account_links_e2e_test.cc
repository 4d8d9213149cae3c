// The account links through the assembled client with the local social-login layers: the local
// Facebook user is bound to the signed-in account by the stand-in, a second link finds it bound
// to this account, and the binding comes back with the next sign-in; the local games-service
// player the start signs in is bound by the store connection and kept across a sign-in; the maker's
// account is signed up with the password's digest, and the stand-in refuses a taken e-mail (-213),
// a sign-in to another account's maker's account (-210) and, by its knob, a user it cannot
// validate (-202).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "core/app/app.h"
#include "game/models/login/commands/connect_velmora_id_cmd.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/social_platforms_service.h"
#include "game/models/login/velmora_id_password.h"
#include "game/models/protocol/error_codes.h"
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
  void SetUp() override {
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ownId = run.AccountId();
  }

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
  // A field of the stand-in's record of the signed-in account.
  template <class F>
  auto OwnAccount(F read) {
    return run.auth.World().Read([&](const local_server::World& w) {
      for (const auto& account : w.Accounts) {
        if (account.Id == ownId) return read(account);
      }
      return decltype(read(w.Accounts.front()))();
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
  int64_t ownId = 0;  // the signed-in account's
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

TEST_F(AccountLinksE2eTest, TheLocalGamesServicePlayerIsBoundByTheStartAndFoundBoundAgain) {
  const auto local =
      platform::social_logins::LoadOrCreateLocalSocialIdentities(run.dataFolder.Path());
  auto games = core::App::Get<ISocialPlatformsService>();
  ASSERT_TRUE(games);
  const auto bound = [&] {
    return OwnAccount([](const local_server::Account& a) { return a.StorePlayerId; });
  };
  // The start's silent login answers with the local player.
  ASSERT_TRUE(run.RunFramesUntil([&] { return games->PlayerId() == local.GamesPlayerId; }))
      << "the games service never signed in";
  EXPECT_TRUE(games->IsLoggedIn());
  EXPECT_EQ(bound(), std::nullopt);
  EXPECT_TRUE(games->ConnectUserToStore());
  EXPECT_TRUE(run.RunFramesUntil([&] { return bound() == local.GamesPlayerId; }))
      << "the stand-in never bound the local games-service player";

  // The binding comes back with the next start.
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(bound(), local.GamesPlayerId);
  // The secret of the games service's auth code never reaches a log line.
  for (const auto& log : run.logs.Logs()) {
    EXPECT_EQ(log.Message.find(local.GamesAuthSecret), std::string::npos) << log.Message;
  }
}

TEST_F(AccountLinksE2eTest, TheMakersAccountIsSignedUpWithTheDigestAndItsRefusalsCarryTheirCodes) {
  constexpr const char* kEmail = "wayfarer@players.invalid";
  constexpr const char* kPassword = "Kiln4Batch7";
  // Another account of the world holds a maker's account of its own.
  constexpr const char* kOtherEmail = "other@players.invalid";
  constexpr const char* kOtherPassword = "Birch9Ash2";
  run.auth.World().Change([&](local_server::World& w) {
    local_server::Account& other = w.AddGuest();
    other.Email = kOtherEmail;
    other.PasswordDigest = VelmoraIdPasswordDigest(kOtherPassword);
    other.Guest = false;
  });

  struct Case {
    const char* name;
    std::string email;
    std::string password;
    bool signUp;
    int32_t code;  // 0: accepted
  };
  const Case kCases[] = {
      {"the other account's e-mail is taken", kOtherEmail, kPassword, true,
       static_cast<int32_t>(ErrorCodes::EmailAlreadyInUse)},
      {"a sign-in to the other account's maker's account", kOtherEmail, kOtherPassword, false,
       static_cast<int32_t>(ErrorCodes::GlobalIdIsBoundToAnotherSocialId)},
      {"a sign-up with a free e-mail", kEmail, kPassword, true, 0},
      {"a sign-in to this account's own", kEmail, kPassword, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<ConnectVelmoraIdCmd> cmd =
        c.signUp ? std::make_shared<RegisterVelmoraIdCmd>(c.email, c.password)
                 : std::make_shared<ConnectVelmoraIdCmd>(c.email, c.password, false);
    const auto outcome = run.Run(cmd);
    EXPECT_EQ(outcome.finished, 1);
    if (c.code == 0) {
      EXPECT_EQ(outcome.ok, 1) << outcome.code << " " << outcome.message;
    } else {
      EXPECT_EQ(outcome.error, 1);
      EXPECT_EQ(outcome.code, c.code) << outcome.message;
    }
  }
  // The server's refusal of a user it cannot validate (the knob answers one request so) fails
  // that request alone.
  run.auth.World().Change([](local_server::World& w) { w.GlobalIdRefusalsDue = 1; });
  const auto refused = run.Run(std::make_shared<ConnectVelmoraIdCmd>(kEmail, kPassword, false));
  EXPECT_EQ(refused.error, 1);
  EXPECT_EQ(refused.code, static_cast<int32_t>(ErrorCodes::GlobalUserValidationFailed));
  EXPECT_EQ(run.Run(std::make_shared<ConnectVelmoraIdCmd>(kEmail, kPassword, false)).ok, 1);

  // The stand-in keeps the e-mail and the digest, never the password.
  EXPECT_EQ(OwnAccount([](const local_server::Account& a) { return a.Email; }), kEmail);
  EXPECT_EQ(OwnAccount([](const local_server::Account& a) { return a.PasswordDigest; }),
            VelmoraIdPasswordDigest(kPassword));
  for (const auto& log : run.logs.Logs()) {
    EXPECT_EQ(log.Message.find(kPassword), std::string::npos) << log.Message;
    EXPECT_EQ(log.Message.find(VelmoraIdPasswordDigest(kPassword)), std::string::npos)
        << log.Message;
  }
}

}  // namespace
}  // namespace game
