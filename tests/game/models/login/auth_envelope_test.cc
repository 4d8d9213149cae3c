/*
 * Checks the JSON form of the authentication envelopes in both directions. Requests are built in
 * code and compared as exact text, which fixes member names, member order and the omission of
 * unset members. Replies are parsed from literal text and read back field by field, with one
 * action for each parameter kind and one of an unknown type.
 */
#include "game/models/login/auth_envelope.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/models/login/authenticate_dto.h"
#include "game/models/login/explicit_login_data.h"
#include "json/json_main.h"

namespace game {
namespace {

// Turns an empty parse result into an exception, so a test stops there instead of dereferencing
// nothing.
template <class T>
T ReadEnvelope(std::string_view text) {
  auto read = json::FromJsonStr<T>(text);
  if (!read) throw std::runtime_error("no record");
  return *std::move(read);
}

struct LoginInput {
  std::optional<std::string> KnownManifestHash;
  JSON_RECORD(LoginInput, JF(KnownManifestHash, "kh"));
};

TEST(AuthEnvelopeTest, RequestCarriesTheStateTheIdentityAndTheInput) {
  AuthRequestDto<> envelope;
  envelope.AppId = core::AppId::Velmora;
  envelope.ClientVersion = "104";
  envelope.DeviceLocale = "en";
  envelope.ServerGroup = "g";
  envelope.DeviceAuthState = DeviceAuthState{};
  // The empty device state is still written, as "s" with an empty "u", while the action results,
  // never set, leave no "r".
  EXPECT_EQ(json::ToJsonStr(envelope), R"({"a":1,"c":"104","l":"en","sg":"g","s":{"u":{}}})");

  // The results are optional: emplace creates the list, and only then can an entry be added.
  envelope.ActionResults.emplace().push_back(
      DeviceAuthActionResult{AskQuestionResultParams{3, 4, "p"}});
  // Wraps a copy of the plain envelope; its input is written as "o" in front of the envelope's own
  // members.
  AuthRequestDto<LoginInput> withInput(envelope, LoginInput{"mh"});
  EXPECT_EQ(json::ToJsonStr(withInput), R"({"o":{"kh":"mh"},"a":1,"c":"104","l":"en","sg":"g",)"
                                        R"("s":{"u":{}},"r":[{"q":{"i":3,"s":4,"p":"p"}}]})");
}

TEST(AuthEnvelopeTest, ReplyReadsActionsOfEveryKindTheFailureAndTheOutput) {
  auto reply = ReadEnvelope<AuthResponseDto<AuthenticateExtResultHintDto>>(
      R"({"a":[{"t":1,"r":{"c":4,"u":{"g":{"c":{"i":9,"a":"k"}}}}},{"t":2,"n":{"h":"h2","d":{"i":4,"s":["x.test:1"]}}},)"
      R"({"t":3,"e":{"t":"td"}},{"t":10,"c":{"c":4}},{"t":20,"q":{"i":1,"o":[{"i":2,"r":1,"a":[{"t":200}]}]}},)"
      R"({"t":100,"s":{"d":"x"}},{"t":10000,"l":{"m":"M.N","d":"{}"}},{"t":77}],)"
      R"("f":{"c":-5,"m":"bad"},"o":{"e":"a@b.c"}})");
  ASSERT_EQ(reply.Actions.size(), 8u);
  EXPECT_EQ(reply.Actions[0].ReplaceClusterBlockParams->ClusterBlock->Guest->Credentials->Id, 9);
  EXPECT_EQ(reply.Actions[1].ReplaceConnectionDataParams->Cluster->SegmentAddresses[0], "x.test:1");
  EXPECT_EQ(reply.Actions[2].ReplaceStateTransparendDataParams->TransparentData, "td");
  EXPECT_EQ(reply.Actions[3].SetClusterParams->ClusterId, 4);
  ASSERT_EQ(reply.Actions[4].AskQuestionParams->Options.size(), 1u);
  // Actions nest: an option of a question carries its own list, read by the same rules, and type
  // 200 in it becomes SaveState.
  EXPECT_EQ(reply.Actions[4].AskQuestionParams->Options[0].Actions[0].Type,
            DeviceAuthActionType::SaveState);
  EXPECT_EQ(reply.Actions[6].CallGameServerMethodParams->Method, "M.N");
  EXPECT_EQ(static_cast<int32_t>(reply.Actions[7].Type), 77);  // unknown types are kept
  ASSERT_TRUE(reply.Fail.has_value());
  EXPECT_EQ(reply.Fail->Code, -5);
  EXPECT_EQ(reply.Fail->Message, "bad");
  EXPECT_EQ(reply.Value.Email, "a@b.c");

  // An empty object is a valid reply: no actions and no failure, rather than a parse error.
  auto plain = ReadEnvelope<AuthResponseDto<>>("{}");
  EXPECT_TRUE(plain.Actions.empty());
  EXPECT_FALSE(plain.Fail.has_value());
}

}  // namespace
}  // namespace game
