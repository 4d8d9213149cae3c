// Linking the maker's account against the loopback authentication server: what the request
// carries in place of the password, the re-send after a chain with results, and the Silent path.
#include "game/models/login/commands/connect_velmora_id_cmd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/login/velmora_id_password.h"
#include "support/answering_auth_processor.h"
#include "support/auth_cmd_fixture.h"

namespace game {
namespace {

constexpr const char* kMethod = ConnectVelmoraIdCmd::kServerMethod;
constexpr const char* kEmail = "Player@Example.com";
constexpr const char* kPassword = "s3cret-Pass";

class ConnectVelmoraIdCmdTest : public test::AuthCmdFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Authenticate()); }

  static std::string ValueOf(bool create) {
    return std::string(R"("o":{"n":)") + (create ? "1" : "0") + R"(,"c":{"e":")" + kEmail +
           R"(","p":")" + VelmoraIdPasswordDigest(kPassword) + R"("}})";
  }
};

TEST_F(ConnectVelmoraIdCmdTest, SignUpAndSignInSendTheEmailAndTheDigestNeverThePassword) {
  struct Case {
    std::shared_ptr<ConnectVelmoraIdCmd> cmd;
    bool create;
  };
  for (const Case& c :
       {Case{std::make_shared<ConnectVelmoraIdCmd>(kEmail, kPassword, false), false},
        Case{std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword), true}}) {
    SCOPED_TRACE(c.create);
    auth.ScriptReply(kMethod, R"({"o":{"c":1}})");
    auto outcome = Run(c.cmd);
    ASSERT_EQ(outcome.ok, 1);
    EXPECT_TRUE(c.cmd->Output()->Value.Value.Confirmed);
    auto requests = auth.Requests(kMethod);
    ASSERT_FALSE(requests.empty());
    const std::string& body = requests.back().body;
    EXPECT_NE(body.find(ValueOf(c.create)), std::string::npos) << body;
    EXPECT_EQ(body.find(kPassword), std::string::npos);
  }
  EXPECT_EQ(VelmoraIdPasswordDigest(kPassword).size(), 128u);
}

// The typed password is wiped after the first request: a re-send must carry the same digest,
// not the digest of an empty password.
TEST_F(ConnectVelmoraIdCmdTest, AReSendAfterChainResultsCarriesTheSameDigest) {
  class AnsweringCmd final : public ConnectVelmoraIdCmd {
   public:
    AnsweringCmd() : ConnectVelmoraIdCmd(kEmail, kPassword, false) {}

   protected:
    std::shared_ptr<IAuthActionsProcessor> CreateProcessor(ILoginModel& model) override {
      return std::make_shared<test::AnsweringProcessor>(
          ConnectVelmoraIdCmd::CreateProcessor(model));
    }
  };
  auth.ScriptReply(kMethod, R"({"a":[{"t":20,"q":{"i":3}}],"o":{"c":0}})");
  auth.ScriptReply(kMethod, R"({"o":{"c":1}})");
  auto outcome = Run(std::make_shared<AnsweringCmd>());
  ASSERT_EQ(outcome.ok, 1);
  auto requests = auth.Requests(kMethod);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[1].body.find(R"("r":[{"q":{"i":3,"s":2,"p":"chosen"}}])"), std::string::npos);
  EXPECT_NE(requests[1].body.find(ValueOf(false)), std::string::npos) << requests[1].body;
}

// Against the stand-in's handler: the sign-up binds through the server's chain, a sign-in with
// the same password is confirmed, a wrong password and a taken e-mail fail with their codes.
TEST_F(ConnectVelmoraIdCmdTest, TheLinkReachesTheDeviceUserOnlyThroughTheServersChain) {
  ASSERT_EQ(Run(std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword)).ok, 1);
  const DeviceUser* user = Auth().GetCurrent();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->IsGuest());
  ASSERT_TRUE(user->GlobalCredentials);
  EXPECT_EQ(user->GlobalCredentials->Email, kEmail);
  EXPECT_FALSE(user->GlobalCredentials->Password) << "the client never stores the digest";

  auto signIn = std::make_shared<ConnectVelmoraIdCmd>(kEmail, kPassword, false);
  ASSERT_EQ(Run(signIn).ok, 1);
  EXPECT_TRUE(signIn->Output()->Value.Value.Confirmed);

  struct Case {
    std::shared_ptr<ConnectVelmoraIdCmd> cmd;
    int32_t code;
  };
  for (const Case& c : {Case{std::make_shared<ConnectVelmoraIdCmd>(kEmail, "wrong", false), -1009},
                        Case{std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword), -213}}) {
    auto outcome = Run(c.cmd);
    ASSERT_EQ(outcome.error, 1);
    EXPECT_EQ(CodeOf(outcome.exception), c.code);
  }
}

TEST_F(ConnectVelmoraIdCmdTest, AFailureIsReportedUnderTheSilentPolicyWithoutTheDigest) {
  auth.ScriptReply(kMethod, R"({"f":{"c":-213,"m":"Email already in use"}})");
  auto cmd = std::make_shared<RegisterVelmoraIdCmd>(kEmail, kPassword);
  auto outcome = Run(cmd);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(CodeOf(outcome.exception), -213);
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].source, core::ErrorSource::Auth(cmd->Tag()));
  EXPECT_EQ(reports[0].policy, core::ErrorHandlePolicy::Silent);
  const std::string digest = VelmoraIdPasswordDigest(kPassword);
  for (const auto& log : logs.Logs()) {
    EXPECT_EQ(log.Entry.find(digest), std::string::npos) << log.Entry;
    EXPECT_EQ(log.Entry.find(kPassword), std::string::npos) << log.Entry;
  }
}

}  // namespace
}  // namespace game
