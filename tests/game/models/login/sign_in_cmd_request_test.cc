// What the sign-in request carries: the saved actions, the stored queue and the client's info,
// against the loopback authentication and game servers over the local server's handlers.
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

TEST(ClientInfoTest, KeepsTheWireOrderOfItsKeysAndHashesInItsOwnOrder) {
  test_support::FakeDeviceService device("30");
  device.facts.osVersion = "6.1";
  device.facts.device = "Linux x86_64";
  device.facts.locale = "de-DE";
  device.facts.coresCount = 8;
  device.facts.screenPixelsX = 1920;
  device.facts.dpiX = 96;
  ClientInfo info(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  // What this client sends: the values without a source at their defaults, the texts without
  // one and the tracking state (none on Linux) left out.
  EXPECT_EQ(json::ToJsonStr(info),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,"hde":0,"fps":0,)"
            R"("ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"","c":"1023","r":0,)"
            R"("wsg":0,"nt":0,"o":0,"x":1920,"y":0,"dx":96,"dy":0,"ua":"","pa":"","fv":""})");
  // Every member, in wire order.
  ClientInfo full = info;
  full.IpAddress = "10.0.0.1";
  full.InputUrl = "u";
  full.ApplicationClientName = "b";
  full.AttStatus = AttStatus::Denied;
  EXPECT_EQ(json::ToJsonStr(full),
            R"({"i":0,"v":"6.1","ct":0,"n":"Linux x86_64","cn":"","a":"","l":"de-DE",)"
            R"("nl":"de-DE","p":"10.0.0.1","cc":8,"pn":"","gn":"","gm":0,"dm":0,"ab":0,)"
            R"("hde":0,"fps":0,"ui":[{"c":1,"u":"um7"},{"c":2,"u":"um9"}],"dui":"","os":"",)"
            R"("c":"1023","r":0,"wsg":0,"url":"u","nt":0,"b":"b","o":0,"x":1920,"y":0,)"
            R"("dx":96,"dy":0,"ua":"","pa":"","fv":"","att":2})");
  // The hash order differs from the wire order: swapping the values of two members that change
  // places between the orders changes the hash.
  ClientInfo swapped = info;
  swapped.ClientType = core::ClientType::Web;
  EXPECT_NE(swapped.CalcHash(), info.CalcHash());
  const ClientInfo same(&device, {{1, "um7"}, {2, "um9"}}, "1023");
  EXPECT_EQ(same.CalcHash(), info.CalcHash());
  ClientInfo otherAccounts = info;
  otherAccounts.UserInfos[1].UserSocialId = "um8";
  EXPECT_NE(otherAccounts.CalcHash(), info.CalcHash());
}

}  // namespace
}  // namespace game
