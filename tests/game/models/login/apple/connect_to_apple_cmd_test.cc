// Linking an Apple ID against the loopback authentication server, with the real model and
// transport: the request's value, both reply forms and the failure path.
#include "game/models/login/apple/connect_to_apple_cmd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/static_data.h"
#include "support/auth_cmd_fixture.h"
#include "support/loopback_world.h"

namespace game {
namespace {

constexpr const char* kAppleMethod = ConnectToAppleCmd::kServerMethod;
// The test of the server's chain expects player id 001 for this token, so the two have to change
// together.
constexpr const char* kToken = "eyJhbGciOiJFUzI1NiJ9.eyJzdWIiOiIwMDEifQ.c2ln";

class ConnectToAppleCmdTest : public test::AuthCmdFixture {
 protected:
  // The command needs an authenticated device. A fatal failure here makes GoogleTest skip the test
  // body.
  void SetUp() override { ASSERT_TRUE(Authenticate()); }
};

// The expected text includes the closing braces, so the first case also proves that no "r" member
// follows the token; with 42 the value goes on with "r":{"k":42}.
TEST_F(ConnectToAppleCmdTest, TheValueCarriesTheTokenAndTheKnownUserOnlyWhenGiven) {
  struct Case {
    std::optional<int64_t> knownUserId;
    std::string value;
  };
  for (const Case& c : {Case{std::nullopt, std::string(R"("o":{"it":")") + kToken + R"("})"},
                        Case{42, std::string(R"("o":{"it":")") + kToken + R"(","r":{"k":42}})"}}) {
    SCOPED_TRACE(c.value);
    // The content of the reply does not matter here; it just lets the command succeed so that its
    // request can be inspected.
    auth.ScriptReply(kAppleMethod, R"({"o":{"p":"apl1"}})");
    auto cmd = std::make_shared<ConnectToAppleCmd>(kToken, c.knownUserId);
    auto outcome = Run(cmd);
    ASSERT_EQ(outcome.ok, 1);
    auto requests = auth.Requests(kAppleMethod);
    ASSERT_FALSE(requests.empty());
    // Both rounds talk to the same server, so the last request is the one that belongs to this
    // case.
    const std::string& body = requests.back().body;
    EXPECT_NE(body.find(c.value), std::string::npos) << body;
    EXPECT_NE(body.find(R"("s":{"u":{)"), std::string::npos) << "the device state goes along";
  }
}

// An Apple ID of another account is an answer, not a failure: the caller offers the switch.
TEST_F(ConnectToAppleCmdTest, BothReplyFormsReachTheSuccessCallback) {
  auth.ScriptReply(kAppleMethod, R"({"o":{"p":"apl1"}})");
  auto linked = std::make_shared<ConnectToAppleCmd>(kToken, std::nullopt);
  ASSERT_EQ(Run(linked).ok, 1);
  // Refers into the command's output, so linked has to stay alive while it is read.
  const ConnectToAppleCmdOut& made = linked->Output()->Value.Value;
  EXPECT_EQ(made.PlayerId, "apl1");
  EXPECT_FALSE(made.Error);

  // "e" and "f" get different values, 1 and 0, so that mixing up the two flags would be noticed.
  auth.ScriptReply(kAppleMethod, R"({"o":{"e":{"i":77,"e":1,"f":0,"c":-270}}})");
  auto taken = std::make_shared<ConnectToAppleCmd>(kToken, std::nullopt);
  auto outcome = Run(taken);
  ASSERT_EQ(outcome.ok, 1);
  // A filled Error in the output still counts as success: the error callback stays silent, and
  // nothing reaches the error reports checked below.
  EXPECT_EQ(outcome.error, 0);
  const ConnectToAppleCmdOut& other = taken->Output()->Value.Value;
  EXPECT_FALSE(other.PlayerId);
  ASSERT_TRUE(other.Error);
  EXPECT_EQ(other.Error->UserId, 77);
  EXPECT_TRUE(other.Error->BoundToVelmoraId);
  EXPECT_FALSE(other.Error->BoundToFacebookId);
  EXPECT_EQ(other.Error->Code, -270);

  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info, "ConnectToAppleCmd OnOk"));
  EXPECT_TRUE(errors->Reports().empty());
}

// The link itself comes only through the server's chain: the stand-in binds the token's subject
// and its block replaces the user. The same Apple ID on another account is an answer naming it.
TEST_F(ConnectToAppleCmdTest, TheLinkReachesTheDeviceUserThroughTheServersChain) {
  // No reply is scripted here, so the loopback server answers from its own accounts.
  auto cmd = std::make_shared<ConnectToAppleCmd>(kToken, std::nullopt);
  ASSERT_EQ(Run(cmd).ok, 1);
  EXPECT_EQ(cmd->Output()->Value.Value.PlayerId, "001");
  // Read after the command has finished, since the user changes through the server's block and not
  // through the reply itself.
  const DeviceUser* user = Auth().GetCurrent();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(user->IsGuest());
  ASSERT_TRUE(user->AppleCredentials);
  EXPECT_EQ(user->AppleCredentials->PlayerId, "001");

  const int64_t other = auth.World().Change([](auto& world) {
    // Takes the Apple id off the accounts first. The device's user got 001 from the first command,
    // and the new guest is meant to be its sole holder.
    for (auto& account : world.Accounts) account.ApplePlayerId.reset();
    auto& holder = world.AddGuest();
    holder.ApplePlayerId = "001";
    holder.Email = "holder@example.com";
    return holder.Id;
  });
  auto taken = std::make_shared<ConnectToAppleCmd>(kToken, std::nullopt);
  ASSERT_EQ(Run(taken).ok, 1);
  const auto& error = taken->Output()->Value.Value.Error;
  ASSERT_TRUE(error);
  // The id is the one returned when the guest was added, which shows that the reply names the
  // actual holder.
  EXPECT_EQ(error->UserId, other);
  EXPECT_TRUE(error->BoundToVelmoraId);
  EXPECT_FALSE(error->BoundToFacebookId);
  EXPECT_EQ(error->Code, -270);
}

// The server's fault code has to survive as the code of the exception, -216, with the error
// callback run once and the success callback not at all.
TEST_F(ConnectToAppleCmdTest, AFaultIsLoggedAndReportedUnderTheCommandsTag) {
  auth.ScriptFault(kAppleMethod, -216, "No external bindings provided");
  auto cmd = std::make_shared<ConnectToAppleCmd>(kToken, std::nullopt);
  auto outcome = Run(cmd);
  EXPECT_EQ(outcome.ok, 0);
  ASSERT_EQ(outcome.error, 1);
  EXPECT_EQ(CodeOf(outcome.exception), -216);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Info,
                            "ConnectToAppleCmd OnError No external bindings provided"));
  auto reports = errors->Reports();
  ASSERT_EQ(reports.size(), 1u);
  // The source includes the command's own tag, so a report can be traced to the command that
  // failed.
  EXPECT_EQ(reports[0].source, core::ErrorSource::Auth(cmd->Tag()));
  // The token is a credential and must not appear in any captured log entry, including those
  // written while the fault is handled.
  for (const auto& log : logs.Logs()) {
    EXPECT_EQ(log.Entry.find(kToken), std::string::npos) << log.Entry;
  }
}

}  // namespace
}  // namespace game
