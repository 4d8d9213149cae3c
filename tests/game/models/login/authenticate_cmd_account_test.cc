// The device-state commands after an authentication end to end: logoff, the store, device token
// and Facebook links; the real composite model and stores, the transport and the loopback
// authentication server over the local server's handlers.
#include "game/models/login/commands/authenticate_cmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/login/authenticate_cmd_fixture.h"
#include "game/models/login/commands/connect_facebook_cmd.h"
#include "game/models/login/commands/connect_to_store_cmd.h"
#include "game/models/login/commands/logoff_cmd.h"
#include "game/models/login/commands/set_device_token_cmd.h"
#include "game/models/login/facebook/commands/facebook_cmds.h"
#include "game/models/login/facebook/service/facebook_service.h"
#include "support/scripted_facebook_sdk.h"

namespace game {
namespace {

using test::AuthenticateCmdTest;
using test::kMethod;
using test::ScopedService;

// Logging off carries the device state and runs IfOk on the server's empty reply.
TEST_F(AuthenticateCmdTest, LogoffSendsTheDeviceStateAndSucceedsOnTheEmptyReply) {
  // The account must exist before the logoff, because this command works on the device state that
  // an authentication leaves behind.
  ASSERT_TRUE(RunAuthenticate().ok);
  bool ok = false;
  int finished = 0;
  auto cmd = std::make_shared<LogoffCmd>();
  cmd->IfOk([&ok] { ok = true; });
  cmd->IfFinished([&finished] { ++finished; });
  cmd->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
  // RunToEnd waits only for the finished callback. The drain lets work still queued for the main
  // thread run before the flag is read, so the checks below do not rest on the order of the two
  // callbacks.
  DrainMainThread();
  EXPECT_TRUE(ok);
  EXPECT_FALSE(cmd->Exception());
  auto requests = auth.Requests("Logoff");
  ASSERT_EQ(requests.size(), 1u);
  // Only the key of the device state is looked for, not its value, so the check holds whatever
  // account the server made.
  EXPECT_NE(requests[0].body.find(R"("u":)"), std::string::npos) << requests[0].body;
}

// Runs a device-state command to its end; true when it succeeded.
template <class TCmd>
bool RunAccountCmd(const std::shared_ptr<TCmd>& cmd,
                   const std::function<bool(const std::function<bool()>&)>& runToEnd) {
  // The flags live on the heap and the callbacks hold them by value. The wait below is an EXPECT,
  // since ASSERT cannot be used in a function that returns a value, so after a failed wait the
  // function still returns and a late callback must not write to a dead local.
  auto ok = std::make_shared<bool>(false);
  auto finished = std::make_shared<int>(0);
  cmd->IfOk([ok] { *ok = true; });
  cmd->IfFinished([finished] { ++*finished; });
  cmd->Execute();
  EXPECT_TRUE(runToEnd([&] { return *finished > 0; }));
  // The wait ends at the first finished callback; a count of exactly one also catches a second one
  // that came in the same stretch.
  EXPECT_EQ(*finished, 1);
  return *ok;
}

// The binding of the store account comes back as a chain, which runs before the command ends.
TEST_F(AuthenticateCmdTest, ConnectToStoreRunsTheReplysChainBeforeItEnds) {
  ASSERT_TRUE(RunAuthenticate().ok);
  SocialPlatformsCredentials credentials;
  credentials.GooglePlayGamesCredentials.emplace();
  credentials.GooglePlayGamesCredentials->PlayerId = "g-77";
  auto cmd = std::make_shared<ConnectToStoreCmd>(credentials);
  // The account is read inside IfOk and not after the run. Only there does it show that the chain
  // of the reply had already been applied when success was announced; a chain run later would
  // leave storeBound false.
  const DeviceUser* boundInOk = nullptr;
  bool storeBound = false;
  cmd->IfOk([this, &storeBound, &boundInOk] {
    boundInOk = Auth().GetCurrent();
    storeBound =
        boundInOk && boundInOk->StoreCredentials && boundInOk->StoreCredentials->PlayerId == "g-77";
  });
  int finished = 0;
  cmd->IfFinished([&finished] { ++finished; });
  cmd->Execute();
  ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
  DrainMainThread();
  EXPECT_TRUE(storeBound);
  auto requests = auth.Requests("ConnectToStore");
  ASSERT_EQ(requests.size(), 1u);
  // The pattern stops after the player id with its braces open, so further fields of the
  // credentials may follow without breaking the match.
  EXPECT_NE(requests[0].body.find(R"("o":{"f":{"gpgs":{"pid":"g-77")"), std::string::npos)
      << requests[0].body;
}

// Two commands show when the device type is read. The first runs under the fixture's own device
// type and sends 0. The second is made under that same type, which changes before Execute, and
// sends 6; a type captured in the constructor would have sent 0 again.
TEST_F(AuthenticateCmdTest, DeviceTokenGoesWithTheDeviceTypeReadWhenTheRequestIsBuilt) {
  ASSERT_TRUE(RunAuthenticate().ok);
  EXPECT_TRUE(RunAccountCmd(std::make_shared<SetDeviceTokenCmd>("push-1"),
                            [this](const auto& done) { return RunToEnd(done); }));
  auto requests = auth.Requests("SetDeviceTokenExt");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find(R"("o":{"d":0,"t":"push-1"})"), std::string::npos)
      << requests[0].body;  // Linux goes as None

  auto token = std::make_shared<SetDeviceTokenCmd>("push-2");
  // This must stay between the making of the command and its run, or the test no longer tells the
  // two moments apart.
  deviceService->facts.deviceType = plugins::DeviceType::Mac;
  EXPECT_TRUE(RunAccountCmd(token, [this](const auto& done) { return RunToEnd(done); }));
  // Requests gives back all requests of the method so far, so the second command's request is at
  // index 1.
  requests = auth.Requests("SetDeviceTokenExt");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(R"("o":{"d":6,"t":"push-2"})"), std::string::npos)
      << requests[1].body;
}

// Adds a Facebook service to the authentication fixture: a scripted SDK inside the real plugin
// wrapper and the real service, registered for as long as the test lives.
class FacebookAccountTest : public AuthenticateCmdTest {
 protected:
  // The constructor body runs after all members are set up, so the service is already registered
  // when it initializes. The destructor body runs before they are destroyed, so it is still
  // registered while it shuts down. Both wait for the end of the work.
  FacebookAccountTest() { facebook->Initialize().Wait(); }
  ~FacebookAccountTest() override { facebook->Uninitialize().Wait(); }

  // Declared before the service, whose initializer reads it; members are initialized in the order
  // of declaration.
  std::shared_ptr<platform::test::ScriptedFacebookSdk> sdk =
      std::make_shared<platform::test::ScriptedFacebookSdk>();
  std::shared_ptr<FacebookService> facebook =
      std::make_shared<FacebookService>(std::make_shared<plugins::Facebook>(sdk));

 private:
  // Last of the three members, so it is destroyed first and the registration ends before the
  // fixture lets go of the service.
  ScopedService<IFacebookService> _facebookService{facebook};
};

// The known social id's number is the account to bind to; the envelope carries the logged-in
// Facebook user, and nothing while Facebook is logged out.
TEST_F(FacebookAccountTest, ConnectFacebookSendsTheKnownIdAndTheFacebookUser) {
  ASSERT_TRUE(RunAuthenticate().ok);
  // No access token is set yet, so the authentication request has no Facebook part. This is the
  // logged-out half of the test.
  EXPECT_EQ(auth.Requests(kMethod)[0].body.find(R"("f":)"), std::string::npos);
  sdk->accessToken = platform::social_logins::FacebookAccessToken{"1001", "fb-token"};
  auth.ScriptReply("ConnnectToFacebookEx", R"({"o":{}})");
  auth.ScriptReply("ConnnectToFacebookEx", R"({"o":{}})");
  auto run = [this](const auto& done) { return RunToEnd(done); };
  // "um42" with false goes out as "k":42 and "p":0. Without a known id and with true, the "r" part
  // is left out entirely and "p" is 1.
  EXPECT_TRUE(RunAccountCmd(std::make_shared<ConnectFacebookCmd>("um42", false), run));
  EXPECT_TRUE(RunAccountCmd(std::make_shared<ConnectFacebookCmd>(std::nullopt, true), run));
  auto requests = auth.Requests("ConnnectToFacebookEx");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].body.find(R"("o":{"r":{"k":42},"p":0})"), std::string::npos)
      << requests[0].body;
  EXPECT_NE(requests[0].body.find(R"("f":{"i":"1001","a":"fb-token"})"), std::string::npos);
  EXPECT_NE(requests[1].body.find(R"("o":{"p":1})"), std::string::npos) << requests[1].body;
  // The token belongs in the request only; the debug log must not show it.
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Debug, "fb-token"));
}

TEST_F(FacebookAccountTest, LoginAndConnectBindsOrReportsTheOtherAccount) {
  ASSERT_TRUE(RunAuthenticate().ok);
  sdk->loginAnswer = platform::test::ScriptedFacebookSdk::Raw(R"({"access_token":"fb-token"})");
  struct Case {
    const char* name;
    const char* reply;
    LoginAndConnectFacebookResultType result;
    bool ok;
  };
  // An empty output means the link was made. An output with an "e" part names another account,
  // here 77, and asks for a new login there. A failure record in place of the output counts as a
  // connection error. Only the first of them is a success of the command.
  const std::vector<Case> cases = {
      {"bound", R"({"o":{}})", LoginAndConnectFacebookResultType::SuccessBound, true},
      {"elsewhere", R"({"o":{"e":{"i":77,"e":true,"v":false,"c":-270}}})",
       LoginAndConnectFacebookResultType::NeedsToRelogin, false},
      {"failure", R"({"f":{"c":-216,"m":"No"}})",
       LoginAndConnectFacebookResultType::ConnectionError, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auth.ScriptReply("ConnnectToFacebookEx", c.reply);
    auto cmd = std::make_shared<LoginAndConnectFacebookCmd>();
    bool ok = false;
    int finished = 0;
    cmd->IfOk([&ok] { ok = true; });
    cmd->IfFinished([&finished] { ++finished; });
    cmd->Execute();
    ASSERT_TRUE(RunToEnd([&] { return finished > 0; }));
    // The output is read in the failing cases too: a command that ends without IfOk still says
    // why.
    EXPECT_EQ(cmd->Output().ResultType, c.result);
    EXPECT_EQ(ok, c.ok);
    // Just the "elsewhere" reply carries details of the other account. The ASSERT guards the two
    // reads after it, which would otherwise go through an empty value.
    if (c.result == LoginAndConnectFacebookResultType::NeedsToRelogin) {
      ASSERT_TRUE(cmd->Output().ConnectionError);
      EXPECT_EQ(cmd->Output().ConnectionError->UserId, 77);
      EXPECT_TRUE(cmd->Output().ConnectionError->BoundToGlobalId);
    }
  }
  // One request for each of the three cases, so neither failure made the command send again.
  EXPECT_EQ(auth.Requests("ConnnectToFacebookEx").size(), 3u);
}

}  // namespace
}  // namespace game
