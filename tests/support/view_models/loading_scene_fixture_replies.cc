// The loading fixture's replies to the client's requests and its readings of what was shown,
// apart from its making (loading_scene_fixture.cc).
#include "support/view_models/loading_scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace game::test {

// Plays the server's success answer: the reply is built first, then handed over with Ok, ended
// with Finished and followed by a frame. Exactly one request must have been captured. A failed
// ASSERT leaves only this helper, so the calling test goes on.
void LoadingSceneTest::Authenticated(std::optional<EngineManifestDtoV2> manifest) {
  ASSERT_EQ(authentications.size(), 1u);
  AuthResponseDto<AuthenticateCmdOut> reply;
  AuthenticateExtResultSuccessDto success;
  success.SocialData = UserSocialData();
  success.SocialData->SocialId = "um42";
  success.EngineManifestDtoV2 = std::move(manifest);
  success.GameAuthKey = "game-key";
  success.GameAuthSeed = "game-seed";
  reply.Value.Success = std::move(success);
  authentications.back()->Ok(
      std::make_shared<FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>(reply));
  authentications.back()->Finished();
  Frame();
}

// Parses the reply from JSON rather than filling it field by field. It answers the latest captured
// sign-in, so after a retry the earlier requests stay as they were.
void LoadingSceneTest::SignedIn(bool isNewUser, int32_t lastClientVersion,
                                const std::string& settings,
                                const std::function<void(UserGameData&)>& adjust) {
  ASSERT_FALSE(signIns.empty());
  const std::string reply = StandInSignInReplyJson(isNewUser, lastClientVersion, settings);
  auto dto = json::FromJsonStr<SignInResultDto>(reply);
  ASSERT_TRUE(dto);
  // Both edits must come before Ok, because the answer is built from *dto at that point.
  if (revivedOnSignIn) dto->SignInResult->IsUserRevived = true;
  if (adjust) {
    ASSERT_TRUE(dto->SignInResult->User.GameData);
    adjust(*dto->SignInResult->User.GameData);
  }
  signIns.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, SignInResultDto>>(*dto));
  signIns.back()->Finished();
  Frame();
  Frame();
}

// Loading() looks up the newest loading on every call, so the two Succeed calls can reach
// different loadings. Keeping its result in a variable would send the second one to the finished
// loading.
void LoadingSceneTest::LoadThroughTheSounds() {
  Loading().Report(0, 2);
  Loading().Report(2, 2);
  Loading().Succeed();
  Loading().Succeed();  // the warm-up
  ASSERT_EQ(sounds->handlers.size(), 1u);
  sounds->handlers[0]->OnStart();
  sounds->handlers[0]->OnProgressChanged(1, 1);
  sounds->handlers[0]->OnOk();
  Frame();
}

// A captured map size request decides the branch: with one, the map is answered; without one, the
// newest bundle loading is completed. Exactly one scene opening may be on record afterwards.
void LoadingSceneTest::OpenTheFirstScene() {
  if (!mapSizes.empty()) {
    mapSizes.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>(
        *json::FromJsonStr<GetMapSizeOut>(
            R"({"m":{"x":0,"y":0,"v":399,"u":399},"s":{"x":0,"y":0,"v":0,"u":0}})")));
    mapSizes.back()->Finished();
  } else {
    Loading().Succeed();  // the location's bundle
  }
  Frame();
  ASSERT_EQ(scenes->Openings().size(), 1u);
  scenes->Openings()[0].request->Opened(1);
  Frame();
}

// `from` counts records of every kind, not only shows: with Show A, Close A, Show B, a `from` of 1
// gives just B. A value past the end gives an empty list.
LoadingStrings LoadingSceneTest::ShownPopups(size_t from) const {
  LoadingStrings names;
  const auto records = popups->Records();
  for (size_t i = from; i < records.size(); ++i) {
    if (records[i].op == "Show") names.push_back(records[i].name);
  }
  return names;
}

std::shared_ptr<LoadingVideoPopupNavigation> LoadingSceneTest::Video() const {
  for (const auto& request : popups->Chain()) {
    if (auto video = std::dynamic_pointer_cast<LoadingVideoPopupNavigation>(request->Navigation()))
      return video;
  }
  return nullptr;
}

// Without an open video this only runs a frame.
void LoadingSceneTest::CloseVideo() {
  if (auto video = Video(); video && video->IsOpened()) video->Close();
  Frame();
}

size_t LoadingSceneTest::SceneBundleLoads() const {
  size_t count = 0;
  // The space in the prefix keeps out calls whose name merely begins with Load.
  for (const auto& call : bundles->Calls()) count += call.starts_with("Load ") ? 1 : 0;
  return count;
}

void LoadingSceneTest::SignInFails(int32_t code) {
  ASSERT_FALSE(signIns.empty());
  signIns.back()->Error(std::make_exception_ptr(core::LogicException(code, "refused")));
  signIns.back()->Finished();
  Frame();
}

// Looks at the current popup only, so an alert covered by another popup gives null.
std::shared_ptr<AlertPopupNavigation> LoadingSceneTest::TopAlert() const {
  auto current = popups->Current();
  return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation()) : nullptr;
}

LoadingStrings LoadingSceneTest::ErrorSources() const {
  LoadingStrings sources;
  for (const auto& report : errors->Reports()) {
    if (report.policy.Type() == core::ErrorPolicyType::Default) {
      sources.push_back(report.source.Source());
    }
  }
  return sources;
}

// The result points at the inner value but shares ownership of the whole input, which therefore
// lives as long as the caller holds it. An authentication must have been captured first.
std::shared_ptr<const AuthenticateCmdIn> LoadingSceneTest::SentAuthentication() const {
  const auto& input = authentications.back()->input;
  return input ? std::shared_ptr<const AuthenticateCmdIn>(input, &input->Value.Value) : nullptr;
}

}  // namespace game::test
