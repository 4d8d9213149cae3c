// The replies that carry credentials (sign-in, authentication, links, billing) log a failed parse
// by its length only: no excerpt of them reaches the log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/models/login/auth_network_cmds.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/network/game_request.h"
#include "game/models/network/game_response.h"
#include "game/models/payments/network/billing_network_cmds.h"
#include "json/json_exception.h"
#include "support/game_server_services.h"
#include "support/log_capture.h"
#include "support/md5_hex.h"
#include "support/secret_scan.h"

namespace game {
namespace {

// A minimal payload for the response templates that need a value type. Its field is never checked,
// because the parse fails before a value could be used.
struct SensitiveReplyValue {
  std::string Name;
  JSON_RECORD(SensitiveReplyValue, JF(Name, "n"));
};

std::vector<uint8_t> ReplyBytes(const std::string& text) { return {text.begin(), text.end()}; }

class SensitiveRepliesTest : public ::testing::Test {
 protected:
  SensitiveRepliesTest() {
    // Runs before each test body, so the services already hold credentials when the requests are
    // built.
    _services.Authenticate(
        {.UseSecureConnection = true, .UserSocialId = "uid", .AuthKey = "key", .AuthSeed = ""});
  }

  test::GameServerServices _services;
};

TEST_F(SensitiveRepliesTest, AFailedParseOfAReplyWithCredentialsLogsNoExcerpt) {
  // With this secret the cut reply reads {"l":{"i":"S3CRET-1f0c9a","k": and stops where a value
  // must follow. The parser therefore fails only after the secret, where an excerpt from the start
  // of the text would show it.
  constexpr const char* kSecret = "S3CRET-1f0c9a";
  // Each reply holds the secret in its first characters and is cut after it.
  const std::string cut = std::string(R"({"l":{"i":")") + kSecret + R"(","k":)";
  GameRequest<> signInRequest{"http://127.0.0.1/segment.ashx", "SignIn"};
  signInRequest.BuildRequest();
  AuthExtRequest<> authRequest(AuthRequestDto<>(), "http://127.0.0.1/auth",
                               "AuthenticateIncludeBundlesManifest", "POST");
  core::VelmoraRequest<> plainRequest("http://127.0.0.1/auth", "GetServers", "POST");
  BillingRequest<> billingRequest("http://127.0.0.1/billing/start");
  // The lambdas capture the requests and the cut text by reference and run in the loop below, so
  // those locals must outlive the table.
  const struct {
    const char* name;
    std::function<void()> receive;
  } cases[] = {
      {"sign-in",
       [&] {
         // The sign-in reply carries a signature after its body, separated by "!": the MD5 of the
         // pre-seed, the body and this request's own seed. It is computed over the cut text, so
         // the broken JSON and not a signature mismatch is what fails.
         const std::string signature =
             test::Md5Hex(std::string(test::GameServerServices::kResponsePreSeed) + cut +
                          signInRequest.SignatureSeed());
         GameResponse<GameRequest<>, SignInResultDto>().InitHttpOnOk(
             signInRequest, 200, "text/html", std::nullopt, ReplyBytes(cut + "!" + signature),
             core::HttpHeaders{{"user-agreement-token", "t"}});
       }},
      {"authentication and links",
       [&] {
         AuthExtResponse<>().InitHttpOnOk(authRequest, 200, "application/json", std::nullopt,
                                          ReplyBytes(cut), std::nullopt);
       }},
      {"plain authentication",
       [&] {
         detail::AuthResponseOf<void, SensitiveReplyValue>().InitHttpOnOk(
             plainRequest, 200, "application/json", std::nullopt, ReplyBytes(cut), std::nullopt);
       }},
      {"billing",
       [&] {
         BillingResponse<BillingRequest<>, SensitiveReplyValue>().InitHttpOnOk(
             billingRequest, 200, "application/json", std::nullopt, ReplyBytes(cut), std::nullopt);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps a warning logged by an earlier reply from satisfying the
    // search below.
    test_support::LogCapture logs;
    // The failure must still reach the caller as a JsonException; hiding the excerpt does not mean
    // swallowing the error.
    EXPECT_THROW(c.receive(), json::JsonException);
    auto warned = logs.Find(logging::LoggingLevel::Warn, "Failed to parse Response JSON to");
    ASSERT_TRUE(warned);
    // Finding the length marker shows that the message describes the text by its size; the scan
    // below then looks for the secret across the captured log, not just in this warning.
    EXPECT_NE(warned->Message.find(" characters>"), std::string::npos) << warned->Message;
    test_support::SecretScan scan;
    scan.Add(kSecret);
    EXPECT_EQ(scan.LeaksIn(logs), std::vector<std::string>());
  }
}

}  // namespace
}  // namespace game
