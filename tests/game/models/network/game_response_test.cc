/*
 * Checks how a raw reply becomes a parsed output, a server fault or an error. The body is decoded
 * to text, split into JSON and signature at a "!" after the last "}", verified, and only then
 * parsed. The signature depends on the seed of the request being answered, so the fixture builds
 * its request before any reply is received. A fault skips the verification, and a reply without an
 * agreement token clears the stored agreement.
 */
#include "game/models/network/game_response.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/network/game_request.h"
#include "json/json_exception.h"
#include "support/game_server_services.h"
#include "support/md5_hex.h"

namespace game {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct ResponseOutput {
  std::string Name;
  JSON_RECORD(ResponseOutput, JF(Name, "n"));
};

using Response = GameResponse<GameRequest<>, ResponseOutput>;

class GameResponseTest : public ::testing::Test {
 protected:
  // The seed of the built request is "Shop.List" + "uid" + "key", and both Sign and the response
  // check rely on it.
  GameResponseTest() {
    _services.Authenticate(
        {.UseSecureConnection = true, .UserSocialId = "uid", .AuthKey = "key", .AuthSeed = ""});
    _request.BuildRequest();
  }

  // The signature the server puts after a JSON text's UTF-8 bytes.
  std::string Sign(const std::string& jsonUtf8) const {
    return test::Md5Hex(std::string(test::GameServerServices::kResponsePreSeed) + jsonUtf8 +
                        _request.SignatureSeed());
  }

  // The default headers carry an agreement token, so tests that don't concern the agreement leave
  // it untouched. Signature, fault and parse errors leave through InitHttpOnOk as exceptions.
  std::shared_ptr<Response> Receive(const std::vector<uint8_t>& body,
                                    const std::string& contentType = "text/html; charset=utf-8",
                                    const std::optional<core::HttpHeaders>& headers =
                                        core::HttpHeaders{{"user-agreement-token", "t"}}) {
    auto response = std::make_shared<Response>();
    response->InitHttpOnOk(_request, 200, contentType, std::nullopt, body, headers);
    return response;
  }

  // Returns the caught exception so that a test can check its code and message. An exception of
  // another type passes through and fails the test, and E must be constructible from a string for
  // the fallback value.
  template <class E>
  static E Failure(const std::function<void()>& f) {
    try {
      f();
    } catch (const E& e) {
      return e;
    }
    ADD_FAILURE() << "no failure";
    return E("none");
  }

  test::GameServerServices _services;
  GameRequest<> _request{"https://seg/segment.ashx", "Shop.List"};
};

TEST_F(GameResponseTest, VerifiedReplyIsParsed) {
  const std::string json = R"({"n":"sword"})";
  auto response = Receive(Bytes(json + "!" + Sign(json)));
  EXPECT_EQ(response->Json(), json);
  ASSERT_TRUE(response->Dto());
  EXPECT_EQ(response->Dto()->Name, "sword");
}

TEST_F(GameResponseTest, ByteOrderMarkAndNonAsciiUtf8AreSignedAsReceived) {
  // The last letter is written \x65 because a plain e is a hex digit and would be read as part of
  // the \xA9 escape. The text also holds "! }" inside the string, which must not be taken for the
  // separator.
  const std::string json = "{\"n\":\"\xC3\xA9p\xC3\xA9\x65 ! }\"}";  // "!" inside the text
  auto response = Receive(Bytes("\xEF\xBB\xBF" + json + "!" + Sign(json)));
  EXPECT_EQ(response->Dto()->Name, "\xC3\xA9p\xC3\xA9\x65 ! }");
}

// The server signed a text that begins with a mark: it is not JSON, whatever the signature.
TEST_F(GameResponseTest, ASecondByteOrderMarkIsPartOfTheSignedTextAndDoesNotParse) {
  // One leading mark is dropped before the check; the second stays in the text, so it has to be
  // signed too and then breaks the parse.
  const std::string mark = "\xEF\xBB\xBF";
  const std::string json = R"({"n":"sword"})";
  EXPECT_THROW(Receive(Bytes(mark + mark + json + "!" + Sign(mark + json))), json::JsonException);
  // Signed over the JSON without the second mark, the reply fails its check.
  auto e =
      Failure<core::LogicException>([&] { Receive(Bytes(mark + mark + json + "!" + Sign(json))); });
  EXPECT_STREQ(e.what(), "Invalid response signature");
}

TEST_F(GameResponseTest, OtherCharsetsAreVerifiedOverTheirUtf8) {
  const std::string utf8 = "{\"n\":\"\xC3\xA9\"}";
  // The same letter is one byte, E9, in Latin-1 and two, C3 A9, in UTF-8. The server signs the
  // UTF-8 form, so the reply must be converted before it is verified.
  const std::string latin1 = "{\"n\":\"\xE9\"}";
  auto response = Receive(Bytes(latin1 + "!" + Sign(utf8)), "text/html; charset=iso-8859-1");
  EXPECT_EQ(response->Dto()->Name, "\xC3\xA9");
}

TEST_F(GameResponseTest, BadSignaturesAreRefused) {
  const std::string json = R"({"n":"x"})";
  std::string upper = Sign(json);
  // The same digest in upper case must fail, as the comparison is case-sensitive. The cast to
  // unsigned char is needed because toupper is undefined for negative char values.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& body :
       {json + "!" + upper, json, json + "!", json + "!" + test::Md5Hex("other"),
        // A "!" before the last "}" is no separator.
        std::string(R"({"n":"x!)") + Sign(R"({"n":"x)") + "\"}"}) {
    auto e = Failure<core::LogicException>([&] { Receive(Bytes(body)); });
    EXPECT_EQ(e.Code(), 0) << body;
    EXPECT_STREQ(e.what(), "Invalid response signature") << body;
  }
}

TEST_F(GameResponseTest, FaultIsThrownWithItsCodeAndNeverVerified) {
  auto response = std::make_shared<Response>();
  // The leading e marks a fault. The signature after the "!" is not valid for this text, yet the
  // server's code and message come through instead of a signature error. The response is created
  // outside the lambda so its parsed fault can be read after the throw.
  auto e = Failure<core::LogicException>([&] {
    response->InitHttpOnOk(_request, 200, "text/html", std::nullopt,
                           Bytes(R"(e{"c":9,"m":"Static data changed"}!0badc0de)"), std::nullopt);
  });
  EXPECT_EQ(e.Code(), 9);
  EXPECT_STREQ(e.what(), "Static data changed");
  EXPECT_EQ(response->Json(), R"({"c":9,"m":"Static data changed"})");
  ASSERT_TRUE(response->FaultDto());
  EXPECT_EQ(response->FaultDto()->Code, 9);
}

TEST_F(GameResponseTest, EmptyBodyFailsTheCheckAndUnreadableJsonFailsTheParse) {
  auto e = Failure<core::LogicException>([&] { Receive({}); });
  EXPECT_STREQ(e.what(), "Invalid response signature");

  // Correctly signed, so it passes the check, but an array cannot be read into a record.
  const std::string json = "[1]";
  EXPECT_THROW(Receive(Bytes(json + "!" + Sign(json))), json::JsonException);
}

TEST_F(GameResponseTest, ReplyWithoutAgreementTokenClearsTheAgreement) {
  const std::string json = R"({"n":"x"})";
  Receive(Bytes(json + "!" + Sign(json)));  // carries the token
  EXPECT_TRUE(_services.UserAgreement().SetInfoCalls().empty());
  Receive(Bytes(json + "!" + Sign(json)), "text/html",
          core::HttpHeaders{{"User-Agreement-Token", ""}});
  Receive(Bytes(json + "!" + Sign(json)), "text/html", core::HttpHeaders{});
  // The reply with a token adds no call; the empty header and the absent one add one each, which
  // makes two.
  EXPECT_EQ(_services.UserAgreement().SetInfoCalls().size(), 2u);

  auto failed = std::make_shared<Response>();  // a failure without a reply
  // No reply arrived, so nothing is known about the agreement and the count stays at two.
  failed->InitHttpOnError(_request, std::make_exception_ptr(base::TimeoutException("t")),
                          std::nullopt, 0);
  EXPECT_EQ(_services.UserAgreement().SetInfoCalls().size(), 2u);
}

}  // namespace
}  // namespace game
