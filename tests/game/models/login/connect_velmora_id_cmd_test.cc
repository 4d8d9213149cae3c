// Linking the maker's account against the loopback authentication server: what the request
// carries in place of the password, the re-send after a chain with results, and the Silent path.
#include "game/models/login/commands/connect_velmora_id_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/static_data.h"
#include "game/models/login/velmora_id_password.h"
#include "support/answering_auth_processor.h"
#include "support/auth_cmd_fixture.h"

namespace game {
namespace {

// The name is taken from the command class, so the scripted replies and the recorded requests
// below are looked up under the same method the command declares.
constexpr const char* kConnectMethod = ConnectVelmoraIdCmd::kServerMethod;
// The tests compare this address byte for byte, in the request body and in the stored credentials,
// so its capital letters must come through unchanged.
constexpr const char* kConnectEmail = "Player@Example.com";
constexpr const char* kConnectPassword = "s3cret-Pass";

class ConnectVelmoraIdCmdTest : public test::AuthCmdFixture {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without a signed-in user.
  void SetUp() override { ASSERT_TRUE(Authenticate()); }

  static std::string ValueOf(bool create) {
    return std::string(R"("o":{"n":)") + (create ? "1" : "0") + R"(,"c":{"e":")" + kConnectEmail +
           R"(","p":")" + VelmoraIdPasswordDigest(kConnectPassword) + R"("}})";
  }
};

TEST_F(ConnectVelmoraIdCmdTest, SignUpAndSignInSendTheEmailAndTheDigestNeverThePassword) {
  struct Case {
    std::shared_ptr<ConnectVelmoraIdCmd> cmd;
    bool create;
  };
  // The sign-up command is held through a ConnectVelmoraIdCmd pointer, so one loop body checks
  // both; the flag only selects the n expected in the request.
  for (const Case& c :
       {Case{std::make_shared<ConnectVelmoraIdCmd>(kConnectEmail, kConnectPassword, false), false},
        Case{std::make_shared<RegisterVelmoraIdCmd>(kConnectEmail, kConnectPassword), true}}) {
    SCOPED_TRACE(c.create);
    auth.ScriptReply(kConnectMethod, R"({"o":{"c":1}})");
    auto outcome = Run(c.cmd);
    ASSERT_EQ(outcome.ok, 1);
    EXPECT_TRUE(c.cmd->Output()->Value.Value.Confirmed);
    auto requests = auth.Requests(kConnectMethod);
    ASSERT_FALSE(requests.empty());
    // The newest request is taken, since the list may still hold the one from the first case.
    const std::string& body = requests.back().body;
    EXPECT_NE(body.find(ValueOf(c.create)), std::string::npos) << body;
    EXPECT_EQ(body.find(kConnectPassword), std::string::npos);
  }
  // ValueOf calls the same digest function as the check above, so this length is the only check in
  // the test that does not compare the digest with itself.
  EXPECT_EQ(VelmoraIdPasswordDigest(kConnectPassword).size(), 128u);
}

// The typed password is wiped after the first request: a re-send must carry the same digest,
// not the digest of an empty password.
TEST_F(ConnectVelmoraIdCmdTest, AReSendAfterChainResultsCarriesTheSameDigest) {
  class AnsweringCmd final : public ConnectVelmoraIdCmd {
   public:
    AnsweringCmd() : ConnectVelmoraIdCmd(kConnectEmail, kConnectPassword, false) {}

   protected:
    std::shared_ptr<IAuthActionsProcessor> CreateProcessor(ILoginModel& model) override {
      // The qualified call reaches the base class's processor, which is then wrapped; an
      // unqualified call would recurse into this override without end.
      return std::make_shared<test::AnsweringProcessor>(
          ConnectVelmoraIdCmd::CreateProcessor(model));
    }
  };
  // Two replies are queued for one Run. The first carries an action with id 3 and c 0, so the
  // command answers the action and sends again; the second confirms with c 1.
  auth.ScriptReply(kConnectMethod, R"({"a":[{"t":20,"q":{"i":3}}],"o":{"c":0}})");
  auth.ScriptReply(kConnectMethod, R"({"o":{"c":1}})");
  auto outcome = Run(std::make_shared<AnsweringCmd>());
  ASSERT_EQ(outcome.ok, 1);
  auto requests = auth.Requests(kConnectMethod);
  // The exact count makes index 1 the re-send, which must carry both the result for action 3 and
  // the unchanged value.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":3,"s":2,"p":"chosen"}}])"), std::string::npos);
  EXPECT_NE(requests[1].body.find(ValueOf(false)), std::string::npos) << requests[1].body;
}

// Against the stand-in's handler: the sign-up binds through the server's chain, a sign-in with
// the same password is confirmed, a wrong password and a taken e-mail fail with their codes.
TEST_F(ConnectVelmoraIdCmdTest, TheLinkReachesTheDeviceUserOnlyThroughTheServersChain) {
  // This step must come first: it creates the account that the sign-in and both failing cases
  // below rely on.
  ASSERT_EQ(Run(std::make_shared<RegisterVelmoraIdCmd>(kConnectEmail, kConnectPassword)).ok, 1);
  const DeviceUser* user = Auth().GetCurrent();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->IsGuest());
  ASSERT_TRUE(user->GlobalCredentials);
  EXPECT_EQ(user->GlobalCredentials->Email, kConnectEmail);
  EXPECT_FALSE(user->GlobalCredentials->Password) << "the client never stores the digest";

  auto signIn = std::make_shared<ConnectVelmoraIdCmd>(kConnectEmail, kConnectPassword, false);
  ASSERT_EQ(Run(signIn).ok, 1);
  EXPECT_TRUE(signIn->Output()->Value.Value.Confirmed);

  struct Case {
    std::shared_ptr<ConnectVelmoraIdCmd> cmd;
    int32_t code;
  };
  // The second case repeats the sign-up with the right password and still fails, so a matching
  // password does not turn a sign-up into a sign-in.
  for (const Case& c :
       {Case{std::make_shared<ConnectVelmoraIdCmd>(kConnectEmail, "wrong", false), -1009},
        Case{std::make_shared<RegisterVelmoraIdCmd>(kConnectEmail, kConnectPassword), -213}}) {
    auto outcome = Run(c.cmd);
    ASSERT_EQ(outcome.error, 1);
    EXPECT_EQ(CodeOf(outcome.exception), c.code);
  }
}

TEST_F(ConnectVelmoraIdCmdTest, AFailureIsReportedUnderTheSilentPolicyWithoutTheDigest) {
  auth.ScriptReply(kConnectMethod, R"({"f":{"c":-213,"m":"Email already in use"}})");
  auto cmd = std::make_shared<RegisterVelmoraIdCmd>(kConnectEmail, kConnectPassword);
  auto outcome = Run(cmd);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(CodeOf(outcome.exception), -213);
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The source is built from the command's own tag, which ties the single report to this command
  // and not to the request layer in general.
  EXPECT_EQ(reports[0].source, core::ErrorSource::Auth(cmd->Tag()));
  EXPECT_EQ(reports[0].policy, core::ErrorHandlePolicy::Silent);
  const std::string digest = VelmoraIdPasswordDigest(kConnectPassword);
  // Both texts are searched because the request carries the digest in the password's place, so
  // either could slip into a log entry that quotes the body.
  for (const auto& log : logs.Logs()) {
    EXPECT_EQ(log.Entry.find(digest), std::string::npos) << log.Entry;
    EXPECT_EQ(log.Entry.find(kConnectPassword), std::string::npos) << log.Entry;
  }
}

}  // namespace
}  // namespace game
