// What the sign-in request carries: the saved actions and the stored queue, against the loopback
// authentication and game servers over the local server's handlers.
#include "game/models/login/commands/sign_in_cmd.h"

#include <gtest/gtest.h>

#include "game/models/login/sign_in_cmd_fixture.h"

namespace game {
namespace {

using test::kNow;
using test::SignInCmdTest;

TEST_F(SignInCmdTest, SavedActionsGoOnlyForTheSameClientVersion) {
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  for (const int32_t version : {1022, 1023}) {
    SCOPED_TRACE(version);
    auto saved = std::make_shared<PreliminaryActionsSettings>();
    saved->ClientVersion = version;
    saved->NotSentActions.emplace_back();
    saved->NotSentActions.back().Id = 77;
    DynamicLocalSettingsService(localStore)
        .Save(std::shared_ptr<const PreliminaryActionsSettings>(saved));
    game.ScriptFault("SignIn", -5, "enough");
    Execute(std::make_shared<SignInCmd>(UserSocialData()));
    const std::string body = game.Requests("SignIn").back().body;
    EXPECT_NE(body.find(R"("ui":[{"c":1,"u":")" + SocialId() + R"("}])"), std::string::npos)
        << body;
    EXPECT_EQ(body.find(R"("a":[{"i":77)") != std::string::npos, version == 1023) << body;
  }
}

TEST_F(SignInCmdTest, AStoredQueueGoesOutWithSignInAsItWasStored) {
  ASSERT_TRUE(Execute(std::make_shared<AuthenticateCmd>()));
  DrainMainThread();
  // An attack goes back as its record writes it; the bank-visit kind's members are not known to
  // this client: they go back as they were read.
  const std::string actions =
      R"([{"i":5,"t":)" + std::to_string(kNow) +
      R"(,"z":{"o":12,"op":{"p":{"x":1.5,"y":-2},"a":90},"t":7,"tp":{"p":{"x":2,"y":-2},"a":0},)"
      R"("d":4,"m":0,"c":1},"dd":{"rd":-5}},)"
      R"({"i":6,"t":)" +
      std::to_string(kNow + 100) + R"(,"vb":{"f":[3,"3"]},"dd":{"rd":0}}])";
  auto stored = json::FromJsonStr<PreliminaryActionsSettings>(R"({"v":1023,"a":)" + actions + "}");
  ASSERT_TRUE(stored);
  DynamicLocalSettingsService(localStore)
      .Save(std::make_shared<const PreliminaryActionsSettings>(*stored));
  game.ScriptFault("SignIn", -5, "enough");
  Execute(std::make_shared<SignInCmd>(UserSocialData()));
  const std::string body = game.Requests("SignIn").back().body;
  EXPECT_NE(body.find(R"("a":)" + actions), std::string::npos) << body;
}

}  // namespace
}  // namespace game
