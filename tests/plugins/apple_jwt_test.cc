#include "plugins/apple_authentication/apple_jwt.h"

#include <gtest/gtest.h>

#include <string>

#include "base/exceptions.h"

namespace plugins {
namespace {

// {"alg":"RS256","kid":"k1"}: 35 characters, so one "=" is appended.
constexpr const char* kHeader = "eyJhbGciOiJSUzI1NiIsImtpZCI6ImsxIn0";
// iss, aud, sub, exp, iat, email, email_verified and is_private_email: 2 characters over, "==".
constexpr const char* kPayload =
    "eyJpc3MiOiJodHRwczovL2FwcGxlaWQudGVzdCIsImF1ZCI6ImFwcCIsInN1YiI6IjAwMS54IiwiZXhwIjoxNzAwMDAw"
    "MDAwLCJpYXQiOjE2OTAwMDAwMDAsImVtYWlsIjoiYUBiLmMiLCJlbWFpbF92ZXJpZmllZCI6InRydWUiLCJpc19wcml2"
    "YXRlX2VtYWlsIjp0cnVlfQ";

TEST(AppleJwtTest, ReadsHeaderAndPayloadAndKeepsTheSignature) {
  AppleJwt jwt(std::string(kHeader) + "." + kPayload + ".sig-_nature");
  ASSERT_TRUE(jwt.Header().has_value());
  EXPECT_EQ(jwt.Header()->Algorithm, "RS256");
  EXPECT_EQ(jwt.Header()->DeveloperIdKey, "k1");
  ASSERT_TRUE(jwt.Payload().has_value());
  EXPECT_EQ(jwt.Payload()->Issuer, "https://appleid.test");
  EXPECT_EQ(jwt.Payload()->Audience, "app");
  EXPECT_EQ(jwt.Payload()->Subject, "001.x");
  EXPECT_EQ(jwt.Payload()->ExpiredTime, 1700000000);
  EXPECT_EQ(jwt.Payload()->IssuedAt, 1690000000);
  EXPECT_EQ(jwt.Payload()->EmailVerified, "true");
  EXPECT_TRUE(jwt.Payload()->IsPrivateEmail);
  EXPECT_EQ(jwt.Email(), "a@b.c");
  EXPECT_EQ(jwt.Signature(), "sig-_nature");
}

TEST(AppleJwtTest, Base64UrlMapsItsAlphabetAndPadsByLength) {
  // "-" and "_" stand for "+" and "/"; the padding is put back from the length.
  EXPECT_EQ(AppleJwt::DecodeBase64Url("eyJlbWFpbCI6Ij8_PiJ9"), R"({"email":"??>"})");
  EXPECT_EQ(AppleJwt::DecodeBase64Url("eyJlbWFpbCI6Ij4-Pj8ifQ"), R"({"email":">>>?"})");
  EXPECT_EQ(AppleJwt::DecodeBase64Url("e30"), "{}");
  // Six characters take "==".
  EXPECT_EQ(AppleJwt::DecodeBase64Url("eyJhIjp9"), R"({"a":})");
  EXPECT_EQ(AppleJwt::DecodeBase64Url("eyJhIg"), R"({"a")");
  EXPECT_EQ(AppleJwt(std::string("e30.eyJlbWFpbCI6ImE_fmIifQ.")).Email(), "a?~b");
}

TEST(AppleJwtTest, RefusesMissingTokensAndWrongPartCounts) {
  try {
    AppleJwt jwt(std::nullopt);
    FAIL() << "no exception";
  } catch (const base::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "token");
  }
  for (const char* token : {"", "e30.e30", "e30.e30.s.x", "e30"}) {
    try {
      AppleJwt jwt(token);
      FAIL() << token;
    } catch (const base::ArgumentException& e) {
      EXPECT_EQ(std::string(e.what()).find("Invalid token parts count"), 0u) << e.what();
      EXPECT_EQ(e.ParamName(), "token");
    }
  }
}

TEST(AppleJwtTest, PartsThatAreNotBase64OrNotJsonFailTheParse) {
  EXPECT_ANY_THROW(AppleJwt("e30.a.s"));         // one character over: no base64 length
  EXPECT_ANY_THROW(AppleJwt("e3!.e30.s"));       // not in the alphabet
  EXPECT_ANY_THROW(AppleJwt("eyJhIjp9.e30.s"));  // {"a":} is no JSON
  AppleJwt nulls("bnVsbA.bnVsbA.s");             // null reads as no record
  EXPECT_FALSE(nulls.Header().has_value());
  EXPECT_FALSE(nulls.Email().has_value());
}

}  // namespace
}  // namespace plugins
