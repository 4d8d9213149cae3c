#include "game/models/network/game_server_url.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"
#include "support/log_capture.h"

namespace game {
namespace {

TEST(GameServerUrlTest, SecureUnlessTheServerSaysNotAndInsecureServersAreAllowed) {
  AuthServerCredentials secure;
  AuthServerCredentials insecure;
  insecure.UseSecureConnection = false;
  struct Case {
    const AuthServerCredentials* credentials;
    bool allowInsecure;
    const char* url;
  } cases[] = {
      {nullptr, false, "https://10.0.0.1:8080/segment.ashx"},
      {nullptr, true, "https://10.0.0.1:8080/segment.ashx"},
      {&secure, true, "https://10.0.0.1:8080/segment.ashx"},
      {&insecure, true, "http://10.0.0.1:8080/segment.ashx"},
      {&insecure, false, "https://10.0.0.1:8080/segment.ashx"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameServerUrl::Create("10.0.0.1:8080", c.credentials, c.allowInsecure), c.url);
  }
}

TEST(GameServerUrlTest, WarnsWhenItRefusesPlainHttp) {
  AuthServerCredentials insecure;
  insecure.UseSecureConnection = false;
  test_support::LogCapture capture;
  EXPECT_TRUE(GameServerUrl::UseSecureConnection(&insecure, false));
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Warn, "staying on https"));
}

TEST(GameServerUrlTest, SegmentAddressesMustBeHostAndPort) {
  for (const char* good : {"seg1.example.net", "seg1.example.net:443", "127.0.0.1:1", "[::1]:65535",
                           "[2001:db8::1]", "my_host-2"}) {
    EXPECT_TRUE(GameServerUrl::IsValidSegmentAddress(good)) << good;
  }
  for (const char* bad : {"", ":80", "host:", "host:0", "host:65536", "host:8a", "host:123456",
                          "user@host", "host/path", "host?x", "host#x", "ho st", "host\r\nX: y",
                          "[::1", "[]", "[::g]", "[::1]x", "host:80:81", "http://host"}) {
    EXPECT_FALSE(GameServerUrl::IsValidSegmentAddress(bad)) << bad;
  }
  EXPECT_THROW(GameServerUrl::Create("evil.net/x?", nullptr, false), base::ArgumentException);
}

}  // namespace
}  // namespace game
