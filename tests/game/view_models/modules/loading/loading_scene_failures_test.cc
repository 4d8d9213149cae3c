// The start-up loading screen's failed steps: a sign-in refused for the agreement or with another
// error, an authentication without a login, a scene name that is not a plain bundle name and an
// error service that fails itself.

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_template.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "support/view_models/loading_scene_fixture.h"

namespace game::test {
namespace {

// This refusal is no error for the player but a question: the consent dialog takes the place of
// the error popup and cannot be dismissed without an answer.
TEST_F(LoadingSceneTest, ASignInRefusedForTheAgreementOpensTheConsentAndTheBarStays) {
  Show();
  Authenticated(std::nullopt);
  SignInFails(static_cast<int32_t>(ErrorCodes::UserAgreementIsNotAccepted));
  Frame();

  EXPECT_TRUE(ErrorSources().empty()) << "no error popup";
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_EQ(dialogs->Shown()[0].Buttons, (LoadingStrings{"Accept", "Privacy policy"}));
  EXPECT_FALSE(dialogs->Shown()[0].Cancelable);
  // The screen (1) and the authentication (2) are done; the refused sign-in adds nothing of its 3,
  // and the status text stays at the earlier step.
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 3.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Authenticating");
  bool requested = false;
  // Looks through the whole list, since the event need not be the last one.
  for (const auto& event : analytics->Events()) requested |= event.name == "GdprRequested";
  EXPECT_TRUE(requested);
}

// Any code other than the agreement's takes the usual way: one report with the default policy, one
// analytics event with the error's text, and no download.
TEST_F(LoadingSceneTest, OtherSignInErrorsGoToTheErrorServiceAndTheRoadStops) {
  Show();
  Authenticated(std::nullopt);
  SignInFails(5);

  ASSERT_EQ(ErrorSources(), LoadingStrings{"SignIn"});
  EXPECT_EQ(errors->Reports().back().source.Type(), core::ErrorSourceType::Auth);
  EXPECT_EQ(errors->Reports().back().policy, core::ErrorHandlePolicy::Default);
  EXPECT_EQ(analytics->Events().back().name, "SignInError");
  EXPECT_EQ(analytics->Events().back().parameters,
            (core::IFirebaseService::Parameters{{"Error", "refused"}}));
  EXPECT_TRUE(bundles->Loadings().empty());
  EXPECT_TRUE(dialogs->Shown().empty());
}

TEST_F(LoadingSceneTest, AnAuthenticationWithoutALoginIsAFailedStep) {
  Show();
  // The command itself succeeds, but its reply is left empty, so the step has to notice the
  // missing login on its own.
  AuthResponseDto<AuthenticateCmdOut> reply;  // neither part
  authentications.back()->Ok(
      std::make_shared<FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>(reply));
  authentications.back()->Finished();
  Frame();

  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"});
  EXPECT_TRUE(signIns.empty());
  // Only the enabled screen counts; the failed authentication does not add its 2.
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 1.0 / 18);
}

TEST_F(LoadingSceneTest, ASceneNameThatIsNoPlainBundleNameFailsAsADownloadAtOnce) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false, 0, R"({"n":{"x":60}})", [](UserGameData& data) {
    // The name holds a path instead of a plain file name. It is refused before any load is
    // started, yet reported in the same way as a failed download.
    data.SceneData->SectorScene->Template->FileId = "../user_sector";
  });
  LoadThroughTheSounds();

  EXPECT_EQ(ErrorSources(), LoadingStrings{"DownloadSceneBundle"});
  // The cast answers null for an exception of another type, so this checks the kind of the
  // failure.
  EXPECT_NE(base::ExceptionAs<DownloadBundleException>(errors->Reports().back().exception),
            nullptr);
  EXPECT_EQ(SceneBundleLoads(), 0u) << "no navigation opened";
  EXPECT_TRUE(scenes->Openings().empty());
  // Well past the timeout there is still one error, so the watchdog was not started for a scene
  // that was not asked for.
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds + 10);
  EXPECT_EQ(ErrorSources(), LoadingStrings{"DownloadSceneBundle"}) << "no watchdog";
}

TEST_F(LoadingSceneTest, AFailingErrorServiceShowsTheCriticalDialog) {
  // In place before the screen is shown, so that the failing step meets a service which throws
  // while handling it.
  Slot<core::ILogicCmdErrorService> throwing{std::make_shared<ThrowingLoadingErrorService>()};
  Show();
  AuthResponseDto<AuthenticateCmdOut> reply;
  authentications.back()->Ok(
      std::make_shared<FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>(reply));
  authentications.back()->Finished();
  Frame();
  Frame();

  ASSERT_EQ(dialogs->Shown().size(), 1u);
  // The caption names the failed step. The message holds the step's own error first and then the
  // error service's, so neither hides the other.
  const auto box = dialogs->Shown()[0];
  EXPECT_EQ(box.Caption, "Login");
  EXPECT_EQ(box.Message,
            "Critical error on loading:\r\nThe authentication reply holds no login\r\n"
            "handler chain broken");
  EXPECT_EQ(box.Buttons, LoadingStrings{"Ok"});
  EXPECT_TRUE(box.Cancelable);
}

}  // namespace
}  // namespace game::test
