#include "apps/local_server/game_handlers.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world_store.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/stand_in_json.h"

namespace local_server {
namespace {

class GameHandlersTest : public ::testing::Test {
 protected:
  GameHandlersTest() {
    account = world.Change([](World& w) { return w.AddGuest(); });
  }

  GameRequest Request(std::string method, std::string body = "{}") {
    GameRequest request;
    request.serverMethod = std::move(method);
    request.userId = account.SocialId();
    request.authKey = account.GameAuthKey;
    request.body = std::move(body);
    return request;
  }

  WorldStore world{NewWorld()};
  GameHandlers handlers{world};
  Account account;
};

TEST_F(GameHandlersTest, CallersAreCheckedByAccountKeyAndSession) {
  struct Case {
    const char* name;
    std::optional<std::string> userId;
    std::optional<std::string> authKey;
  };
  const Case cases[] = {
      {"no user", std::nullopt, account.GameAuthKey},
      {"unknown user", "um999", account.GameAuthKey},
      {"not a social id", "xx1", account.GameAuthKey},
      {"wrong key", account.SocialId(), "wrong"},
      {"no key", account.SocialId(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRequest request = Request("SignIn");
    request.userId = c.userId;
    request.authKey = c.authKey;
    GameReply reply = handlers.Handle(request);
    EXPECT_TRUE(reply.isFault);
    EXPECT_EQ(reply.faultCode, -200);
  }
  // Before sign-in there is no session to match.
  GameReply reply = handlers.Handle(Request("Ping"));
  EXPECT_TRUE(reply.isFault);
  EXPECT_EQ(reply.faultCode, -99);
}

TEST_F(GameHandlersTest, SignInNeedsTheAgreementThenGivesANewSessionAndLeavesKnownTablesOut) {
  GameReply refused = handlers.Handle(Request("SignIn"));
  EXPECT_TRUE(refused.isFault);
  EXPECT_EQ(refused.faultCode, -16);

  GameReply accepted = handlers.Handle(Request("UserAgreement.Accept", R"({"a":[1]})"));
  ASSERT_FALSE(accepted.isFault);
  EXPECT_EQ(accepted.json, R"({"t":"tok-1"})");

  GameRequest signIn = Request("SignIn");
  signIn.agreementToken = "tok-1";
  GameReply first = handlers.Handle(signIn);
  ASSERT_FALSE(first.isFault) << first.json;
  EXPECT_EQ(first.agreementToken, "tok-1");
  auto reply = json::FromJsonStr<game::SignInResultDto>(first.json);
  ASSERT_TRUE(reply && reply->SignInResult);
  EXPECT_EQ(reply->SignInResult->SessionId, "sess-1");
  EXPECT_TRUE(reply->SignInResult->IsNewUser);
  EXPECT_EQ(reply->SignInResult->User.UserId, account.Id);
  ASSERT_TRUE(reply->SignInResult->User.GameData);
  EXPECT_TRUE(reply->StaticData);

  signIn.body = R"({"h":[")" + StaticDataHash() + R"("]})";
  reply = json::FromJsonStr<game::SignInResultDto>(handlers.Handle(signIn).json);
  ASSERT_TRUE(reply && reply->SignInResult);
  EXPECT_EQ(reply->SignInResult->SessionId, "sess-2");
  EXPECT_FALSE(reply->SignInResult->IsNewUser);
  EXPECT_FALSE(reply->StaticData);

  // Only the current session is taken, the fault echoing a valid token; a wrong one is not.
  GameRequest ping = Request("Ping");
  ping.session = "sess-1";
  ping.agreementToken = "tok-1";
  GameReply stale = handlers.Handle(ping);
  EXPECT_EQ(stale.faultCode, -99);
  EXPECT_EQ(stale.agreementToken, "tok-1");
  ping.session = "sess-2";
  ping.agreementToken = "tok-0";
  ping.serverMethod = "LogOpenBank";
  GameReply answered = handlers.Handle(ping);
  EXPECT_FALSE(answered.isFault);
  EXPECT_EQ(answered.json, "{}");
  EXPECT_FALSE(answered.agreementToken);
}

// A signed request for a method the server does not serve is a fault naming it, never a success,
// and changes nothing of the player.
TEST_F(GameHandlersTest, AMethodTheServerDoesNotServeIsAFaultNamingIt) {
  world.Change([](World& w) { w.AgreementRequired = false; });
  ASSERT_FALSE(handlers.Handle(Request("SignIn")).isFault);
  // The player's kept record, as text.
  const auto kept = [&] {
    return world.Read([](const World& w) {
      return w.Accounts.front().Player ? json::ToJsonStr(*w.Accounts.front().Player) : "";
    });
  };
  const std::string before = kept();
  for (const char* method : {"Ping", "Notes.Forget", "Alliance.Promote", "RateApp", ""}) {
    SCOPED_TRACE(method);
    GameRequest request = Request(method);
    request.session = "sess-1";
    const GameReply reply = handlers.Handle(request);
    EXPECT_TRUE(reply.isFault);
    EXPECT_EQ(reply.faultCode, 0);
    EXPECT_EQ(reply.json, "Unknown method '" + std::string(method) + "'");
  }
  EXPECT_EQ(kept(), before);
}

// The sign-in's game settings hold a section for every record of the landed modules, read by the
// client's records; the sound packages only from a server that serves them. The social and
// quests models' sections are theirs to add.
TEST_F(GameHandlersTest, TheGameSettingsServeTheLandedModulesSectionsAndTheSoundsWhereServed) {
  world.Change([](World& w) { w.AgreementRequired = false; });
  GameHandlers withSounds{world};
  withSounds.ServeSoundPackages();
  for (GameHandlers* server : {&handlers, &withSounds}) {
    const bool sounds = server == &withSounds;
    SCOPED_TRACE(sounds ? "with the sound packages" : "without");
    const GameReply signedIn = server->Handle(Request("SignIn"));
    ASSERT_FALSE(signedIn.isFault) << signedIn.json;
    const auto reply = json::FromJsonStr<game::SignInResultDto>(signedIn.json);
    ASSERT_TRUE(reply && reply->SignInResult && reply->SignInResult->GameSettings);
    const game::GameSettings& settings = *reply->SignInResult->GameSettings;
    ASSERT_TRUE(settings.NetworkFailover);
    EXPECT_EQ(settings.NetworkFailover->BundleTimeouts, (std::vector<int32_t>{180, 300}));
    EXPECT_EQ(settings.NetworkFailover->BundleRequestIntervals, std::vector<int32_t>{3000});
    EXPECT_EQ(settings.NetworkFailover->MaxParallelProcessingCount, 10);
    ASSERT_TRUE(settings.Bank && settings.Bank->BankTabs);
    EXPECT_FALSE(settings.Bank->BankTabs->empty());
    ASSERT_TRUE(settings.AppRate);
    EXPECT_TRUE(settings.AppRate->Enabled);
    EXPECT_EQ(settings.AppRate->Level, 10);
    EXPECT_TRUE(settings.AutoRefresh);
    EXPECT_TRUE(settings.BadConnection);
    for (const bool present :
         {settings.Common.has_value(), settings.Billing.has_value(),
          settings.Normalization.has_value(), settings.TrackedMap.has_value(),
          settings.Map.has_value(), settings.Localization.has_value(),
          settings.LoyaltyProgram.has_value(), settings.Battle.has_value(),
          settings.SignIn.has_value(), settings.Loot.has_value(), settings.Scene.has_value(),
          settings.Hero.has_value(), settings.Inventory.has_value(), settings.Skills.has_value(),
          settings.SessionChests.has_value(), settings.Ads.has_value()}) {
      EXPECT_TRUE(present);
    }
    EXPECT_EQ(settings.SoundPackages.has_value(), sounds);
    if (sounds) {
      ASSERT_TRUE(settings.SoundPackages->SoundPackageDownloadUrl);
      EXPECT_TRUE(settings.SoundPackages->SoundPackageDownloadUrl->ends_with("/sounds"));
      ASSERT_TRUE(settings.SoundPackages->SoundPackages);
      ASSERT_EQ(settings.SoundPackages->SoundPackages->size(), 1U);
      EXPECT_EQ(settings.SoundPackages->SoundPackages->front().Name, "ambient");
      EXPECT_EQ(settings.SoundPackages->SoundPackages->front().Versions,
                std::vector<std::string>{"1.89"});
    }
  }
}

TEST_F(GameHandlersTest, UserCommandsGetTheServerTimeAndOnlyTheLongPollIsHeld) {
  world.Change([](World& w) { w.AgreementRequired = false; });
  const GameReply signedIn = handlers.Handle(Request("SignIn"));
  ASSERT_FALSE(signedIn.isFault);
  struct Case {
    const char* method;
    bool userCommand;
    bool longPoll;
  };
  const Case cases[] = {
      {"AutoRefresh", true, true},           {"ConfirmActivity", true, false},
      {"DailyUpdates.Process", true, false}, {"Reports.Clear", true, false},
      {"Reports.Remove", true, false},       {"LogOpenBank", false, false},
      {"User.Hang", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    GameRequest request = Request(c.method);
    request.session = "sess-1";
    const GameReply reply = handlers.Handle(request);
    ASSERT_FALSE(reply.isFault);
    EXPECT_EQ(GameHandlers::IsLongPoll(c.method), c.longPoll);
    if (!c.userCommand) {
      EXPECT_EQ(reply.json, "{}");
      continue;
    }
    const auto envelope = json::FromJsonStr<game::UserResponseDto<>>(reply.json);
    ASSERT_TRUE(envelope);
    EXPECT_GT(envelope->ServerTime.ToUnixTimeMilliseconds(), 0);
    EXPECT_EQ(envelope->ServerTime.ToUnixTimeMilliseconds() % 100, 0);
    EXPECT_EQ(envelope->UserRevision, 0);
  }
}

TEST_F(GameHandlersTest, TheTablesHashIsDerivedFromTheServedText) {
  const std::string& text = StaticDataText();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ASSERT_EQ(EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr), 1);
  char hex[3];
  std::string expected = "sd-";
  for (unsigned int i = 0; i < 4; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    expected += hex;
  }
  EXPECT_EQ(StaticDataHash(), expected);
  // A device that cached the tables of an older set under "sd1" gets the served ones.
  world.Change([](World& w) { w.AgreementRequired = false; });
  GameRequest signIn = Request("SignIn", R"({"h":["sd1"]})");
  auto reply = json::FromJsonStr<game::SignInResultDto>(handlers.Handle(signIn).json);
  ASSERT_TRUE(reply && reply->SignInResult);
  EXPECT_EQ(reply->SignInResult->StaticDataHash, StaticDataHash());
  EXPECT_TRUE(reply->StaticData);
}

TEST_F(GameHandlersTest, ThePlayersDataIsMadeAtTheFirstSignInAndKept) {
  world.Change([](World& w) { w.AgreementRequired = false; });
  const GameReply first = handlers.Handle(Request("SignIn"));
  ASSERT_FALSE(first.isFault) << first.json;
  const std::optional<PlayerState> made =
      world.Read([](const World& w) { return w.Accounts.front().Player; });
  ASSERT_TRUE(made);
  auto reply = json::FromJsonStr<game::SignInResultDto>(first.json);
  ASSERT_TRUE(reply && reply->SignInResult);
  // Kept an hour before the sign-in, so the client brings it forward itself.
  EXPECT_EQ(made->NormalizationTime,
            reply->SignInResult->ServerTime.ToUnixTimeMilliseconds() - kFirstSignInGapMs);
  EXPECT_NE(first.json.find(R"("g":)" + json::ToJsonStr(*made)), std::string::npos);

  // A later sign-in hands out the same kept data, not a new one.
  const GameReply second = handlers.Handle(Request("SignIn"));
  EXPECT_NE(second.json.find(R"("g":)" + json::ToJsonStr(*made)), std::string::npos);

  // An account of a world kept before players had data gets its data at its next sign-in.
  world.Change([](World& w) { w.Accounts.front().Player.reset(); });
  const std::string older = test::WorldJson(world.Snapshot());
  EXPECT_EQ(older.find(R"("pl":)"), std::string::npos);
  handlers.Handle(Request("SignIn"));
  EXPECT_TRUE(world.Read([](const World& w) { return w.Accounts.front().Player.has_value(); }));
}

// The admin methods are a development server's: elsewhere each is refused with code 6 and
// changes nothing; on a development server the same request reaches the rules.
TEST_F(GameHandlersTest, TheAdminMethodsAreRefusedOffADevelopmentServer) {
  world.Change([](World& w) {
    w.AgreementRequired = false;
    w.IsDevServer = false;
  });
  ASSERT_FALSE(handlers.Handle(Request("SignIn")).isFault);
  for (const char* method :
       {"Scene.Admin.SwitchScene", "Scene.Admin.AddObject", "Inventory.Admin.AddItem"}) {
    SCOPED_TRACE(method);
    GameRequest request = Request(method, R"({"s":1,"m":"","x":1,"y":1,"c":1})");
    request.session = "sess-1";
    const GameReply refused = handlers.Handle(request);
    EXPECT_TRUE(refused.isFault);
    EXPECT_EQ(refused.faultCode, 6);
    EXPECT_EQ(refused.json, "Method is disabled.");
    world.Change([](World& w) { w.IsDevServer = true; });
    const GameReply served = handlers.Handle(request);
    EXPECT_FALSE(served.isFault && served.faultCode == 6) << served.json;
    world.Change([](World& w) { w.IsDevServer = false; });
  }
}

// A popup's show is counted by its type; a request without a type is refused and counts nothing.
TEST_F(GameHandlersTest, APopupShowIsCountedByItsType) {
  world.Change([](World& w) { w.AgreementRequired = false; });
  ASSERT_FALSE(handlers.Handle(Request("SignIn")).isFault);
  const auto shown = [&](const std::string& body) {
    GameRequest request = Request("Popups.LogOnShow", body);
    request.session = "sess-1";
    return handlers.Handle(request);
  };
  const auto counted = [&](int32_t type) {
    return world.Read([type](const World& w) {
      int32_t count = 0;
      w.Accounts.front().Player->Stats.PopupShows.TryGetValue(type, count);
      return count;
    });
  };
  EXPECT_EQ(shown(R"({"i":1})").json, "{}");
  EXPECT_EQ(shown(R"({"i":1})").json, "{}");
  EXPECT_EQ(shown(R"({"i":3})").json, "{}");
  EXPECT_TRUE(shown("{").isFault);
  EXPECT_TRUE(shown("").isFault);
  EXPECT_EQ(counted(1), 2);
  EXPECT_EQ(counted(3), 1);
}

}  // namespace
}  // namespace local_server
