/*
 * Exercises GameServerUrl through tables of literal inputs: the url it builds from a segment
 * address, the loopback test, the address check and the warning logged when plain http is refused.
 * Create is the entry point that joins these parts, as it checks the address, settles the scheme
 * and puts the address between the scheme and the fixed path. The scheme depends on the
 * credentials, the client's permission and, without a marked reply, on whether the host is
 * loopback.
 */
#include "game/models/network/game_server_url.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"
#include "support/log_capture.h"

namespace game {
namespace {

// After an authentication reply: https unless the server says not and the client allows it.
// Before one (no record, or a record no reply made): plain http only to a loopback host the client
// allows it for.
TEST(GameServerUrlTest, TheReplysWordOrBeforeItTheClientsOwnRulePicksTheScheme) {
  AuthServerCredentials secure;
  secure.FromAuthenticationReply = true;
  // A copy of the marked record, so the two differ in UseSecureConnection alone and a different
  // scheme can come from nothing else.
  AuthServerCredentials insecure = secure;
  insecure.UseSecureConnection = false;
  const AuthServerCredentials unmarked;  // secure by default, but no server's word
  struct Case {
    const char* address;
    const AuthServerCredentials* credentials;
    bool allowInsecure;
    const char* url;
  } cases[] = {
      {"10.0.0.1:8080", &secure, true, "https://10.0.0.1:8080/segment.ashx"},
      {"127.0.0.1:8080", &secure, true, "https://127.0.0.1:8080/segment.ashx"},
      {"10.0.0.1:8080", &insecure, true, "http://10.0.0.1:8080/segment.ashx"},
      {"10.0.0.1:8080", &insecure, false, "https://10.0.0.1:8080/segment.ashx"},
      {"127.0.0.1:8080", nullptr, true, "http://127.0.0.1:8080/segment.ashx"},
      {"[::1]:8080", nullptr, true, "http://[::1]:8080/segment.ashx"},
      {"localhost", nullptr, true, "http://localhost/segment.ashx"},
      {"127.0.0.1:8080", nullptr, false, "https://127.0.0.1:8080/segment.ashx"},
      {"10.0.0.1:8080", nullptr, true, "https://10.0.0.1:8080/segment.ashx"},
      {"127.0.0.1:8080", &unmarked, true, "http://127.0.0.1:8080/segment.ashx"},
      {"127.0.0.1:8080", &unmarked, false, "https://127.0.0.1:8080/segment.ashx"},
      {"10.0.0.1:8080", &unmarked, true, "https://10.0.0.1:8080/segment.ashx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameServerUrl::Create(c.address, c.credentials, c.allowInsecure), c.url)
        << c.address << (c.credentials ? "" : ", no credentials") << ", allowed "
        << c.allowInsecure;
  }
}

TEST(GameServerUrlTest, LoopbackAddressesAreTheLoopbackHostWithAnyPort) {
  for (const char* loopback : {"127.0.0.1", "127.0.0.1:1", "localhost:8443", "[::1]", "[::1]:80"}) {
    EXPECT_TRUE(GameServerUrl::IsLoopbackAddress(loopback)) << loopback;
  }
  for (const char* other : {"", "10.0.0.1", "127.0.0.10", "127.0.0.1.example.net",
                            "localhost.example.net", "[::1]x", "[::2]:80", "seg0.test"}) {
    EXPECT_FALSE(GameServerUrl::IsLoopbackAddress(other)) << other;
  }
}

TEST(GameServerUrlTest, WarnsWhenItRefusesPlainHttp) {
  AuthServerCredentials insecure;
  insecure.FromAuthenticationReply = true;
  insecure.UseSecureConnection = false;
  test_support::LogCapture capture;
  // The address is loopback and the reply says not secure, yet the missing permission wins and the
  // answer stays true.
  EXPECT_TRUE(GameServerUrl::UseSecureConnection("127.0.0.1:8080", &insecure, false));
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Warn, "staying on https"));
}

TEST(GameServerUrlTest, SegmentAddressesMustBeHostAndPort) {
  for (const char* good : {"seg1.example.net", "seg1.example.net:443", "127.0.0.1:1", "[::1]:65535",
                           "[2001:db8::1]", "my_host-2"}) {
    EXPECT_TRUE(GameServerUrl::IsValidSegmentAddress(good)) << good;
  }
  // Port 0 and 65536 lie just outside the accepted 1 to 65535. The other entries hold characters
  // that would move the rest of the url into another part, or a line break that would end a header
  // line.
  for (const char* bad : {"", ":80", "host:", "host:0", "host:65536", "host:8a", "host:123456",
                          "user@host", "host/path", "host?x", "host#x", "ho st", "host\r\nX: y",
                          "[::1", "[]", "[::g]", "[::1]x", "host:80:81", "http://host"}) {
    EXPECT_FALSE(GameServerUrl::IsValidSegmentAddress(bad)) << bad;
  }
  // Pasted in unchecked, this address would turn the fixed path into a query on another path, so
  // Create throws before it builds a url.
  EXPECT_THROW(GameServerUrl::Create("evil.net/x?", nullptr, false), base::ArgumentException);
}

}  // namespace
}  // namespace game
