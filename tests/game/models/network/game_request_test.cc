/*
 * Checks the headers, body and signature that a game request produces when it is built, without
 * sending anything. Each test first puts sign-in, credentials or agreement data into the shared
 * services, then builds a request and compares the whole header list, so a missing, extra or
 * reordered header fails. The signature is the MD5 of the pre-seed, the JSON body if there is one,
 * and a seed made of the method, the social id and the auth key. State has to be set before the
 * build, because the build reads it.
 */
#include "game/models/network/game_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "support/game_server_services.h"
#include "support/md5_hex.h"

namespace game {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The short key is what goes on the wire: Id 5 becomes {"i":5}, and that exact text is signed.
struct RequestInput {
  int64_t Id = 0;
  JSON_RECORD(RequestInput, JF(Id, "i"));
};

class GameRequestTest : public ::testing::Test {
 protected:
  // Supplies both halves of the state: sign-in gives the locale, session and hash headers,
  // authentication gives the signin-userId, signin-authKey and signin-authSeed headers.
  void SignInAndAuthenticate() {
    _services.SignIn({.SegmentId = 1,
                      .SessionId = "sess",
                      .Locale = "en",
                      .StaticDataHash = "sd",
                      .SettingsHash = "st"});
    _services.Authenticate({.UseSecureConnection = true,
                            .UserSocialId = "uid7",
                            .AuthKey = "key",
                            .AuthSeed = "aseed"});
  }

  // Returns a copy of the headers, so a list taken from one build can be compared with the list
  // after a second build of the same request.
  static Fields Build(core::HttpRequest& request) {
    request.BuildRequest();
    return request.HttpHeaders().Fields();
  }

  test::GameServerServices _services;
  const std::string _pre = test::GameServerServices::kRequestPreSeed;
};

TEST_F(GameRequestTest, SignedInRequestCarriesEveryHeaderInOrder) {
  SignInAndAuthenticate();
  // The social id equals the authenticated one, which the agreement token header requires.
  _services.UserAgreement().SetInfo(UserAgreementInfo{.UserSocialId = "uid7", .Token = "tok"});
  GameRequest<RequestInput> request(RequestInput{.Id = 5}, "https://seg/segment.ashx",
                                    "Scene.UseBed");

  auto fields = Build(request);
  const std::string json = R"({"i":5})";
  EXPECT_EQ(fields, (Fields{{"server-method", "Scene.UseBed"},
                            {"client-ver", "10203"},
                            {"client-type", "2"},
                            {"user-agreement-token", "tok"},
                            {"locale-name", "en"},
                            {"signin-session", "sess"},
                            {"static-data-hash", "sd"},
                            {"settings-hash", "st"},
                            {"signin-userId", "uid7"},
                            {"signin-authKey", "key"},
                            {"signin-authSeed", "aseed"},
                            {"sign-code", test::Md5Hex(_pre + json + "Scene.UseBeduid7key")}}));
  // The seed is "Scene.UseBed" + "uid7" + "key" with no separators. The auth seed is missing from
  // it although it goes out as a header.
  EXPECT_EQ(request.SignatureSeed(), "Scene.UseBeduid7key");
  EXPECT_EQ(request.ContentType(), "text/html");
  EXPECT_EQ(request.HttpMethod(), "POST");
  ASSERT_TRUE(request.HttpBody());
  EXPECT_EQ(std::string(request.HttpBody()->begin(), request.HttpBody()->end()), json);

  // A retry builds again: nothing is added and the signature stays.
  EXPECT_EQ(Build(request), fields);
}

// With neither sign-in nor credentials, their headers are left out altogether rather than sent
// empty, and the signed text is just the pre-seed and the method.
TEST_F(GameRequestTest, BeforeSignInTheSeedIsTheMethodAndNoBodyIsSent) {
  GameRequest<> request("https://seg/segment.ashx", "Auth.Ping");
  EXPECT_EQ(Build(request), (Fields{{"server-method", "Auth.Ping"},
                                    {"client-ver", "10203"},
                                    {"client-type", "2"},
                                    {"sign-code", test::Md5Hex(_pre + "Auth.Ping")}}));
  EXPECT_EQ(request.SignatureSeed(), "Auth.Ping");
  EXPECT_FALSE(request.HttpBody());
}

TEST_F(GameRequestTest, EmptyValuesFollowTheirOwnRules) {
  // Sign-in headers go out even when empty; an empty credential is neither sent nor signed; the
  // auth seed is sent and never signed.
  _services.SignIn(
      {.SegmentId = 0, .SessionId = "", .Locale = "", .StaticDataHash = "", .SettingsHash = ""});
  // The empty social id drops the signin-userId header and adds nothing to the seed, which becomes
  // "User.Get" + "key".
  _services.Authenticate(
      {.UseSecureConnection = true, .UserSocialId = "", .AuthKey = "key", .AuthSeed = "aseed"});
  GameRequest<> request("https://seg/segment.ashx", "User.Get");
  EXPECT_EQ(Build(request), (Fields{{"server-method", "User.Get"},
                                    {"client-ver", "10203"},
                                    {"client-type", "2"},
                                    {"locale-name", ""},
                                    {"signin-session", ""},
                                    {"static-data-hash", ""},
                                    {"settings-hash", ""},
                                    {"signin-authKey", "key"},
                                    {"signin-authSeed", "aseed"},
                                    {"sign-code", test::Md5Hex(_pre + "User.Getkey")}}));
}

TEST_F(GameRequestTest, AgreementTokenOnlyForTheAuthenticatedSocialId) {
  AuthServerCredentials auth{
      .UseSecureConnection = true, .UserSocialId = "uid7", .AuthKey = "", .AuthSeed = ""};
  struct Case {
    // A null pointer stands for not being authenticated. The last row shows that an empty social
    // id in the agreement does not count as a match for missing credentials.
    const AuthServerCredentials* auth;
    std::optional<UserAgreementInfo> info;
    bool sent;
  } cases[] = {
      {&auth, UserAgreementInfo{"uid7", "tok"}, true},
      {&auth, UserAgreementInfo{"UID7", "tok"}, false},  // ordinal
      {&auth, UserAgreementInfo{"uid8", "tok"}, false},
      {&auth, UserAgreementInfo{"uid7", ""}, false},
      {&auth, std::nullopt, false},
      {nullptr, UserAgreementInfo{"uid7", "tok"}, false},
      {nullptr, UserAgreementInfo{"", "tok"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(GameRequest<>::ValidateToken(c.auth, c.info), c.sent);
}

// The refusal comes before any header is added, so a failed build leaves the header list empty.
TEST_F(GameRequestTest, IsSentAsPostOnly) {
  GameRequest<> request("https://seg/segment.ashx", "User.Get");
  request.UseHttpGet();
  EXPECT_THROW(request.BuildRequest(), base::NotSupportedException);
  EXPECT_TRUE(request.HttpHeaders().Fields().empty());
}

}  // namespace
}  // namespace game
