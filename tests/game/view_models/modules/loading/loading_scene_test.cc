// The start-up loading screen over the real view-model framework: the authentication and
// sign-in commands answered through scripted network commands, the recording window, scene,
// bundle, sound and error services, and the road's steps and failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/models/commands/error_source.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/login/facebook/facebook_service.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/error_codes.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/native_popup_service.h"
#include "game/view_models/common/privacy_police_resource_service.h"
#include "game/view_models/modules/loading/loading_scene_form_navigation.h"
#include "game/view_models/modules/loading/loading_scene_view_model.h"
#include "game/view_models/modules/loading/loading_video_popup_navigation.h"
#include "json/json_main.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/fake_device_service.h"
#include "support/fake_network_cmd.h"
#include "support/queued_executor.h"
#include "support/recording_facebook_service.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/recording_user_thread.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using LoadingStrings = std::vector<std::string>;
using Part = LoadingSceneViewModel::LoadingPart;
using AuthRequest =
    core::test::FakeNetworkCmd<FamilyCmdInput<AuthExtCmdFamily, AuthenticateCmdIn>,
                               FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>;
using SignInRequest = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, SignInDto>,
                                                 FamilyCmdOutput<GameCmdFamily, SignInResultDto>>;

class LoadingSoundPackages final : public ISoundPackageService {
 public:
  void Load(std::shared_ptr<IAssetBundleLoadingProgressHandler> progressHandler) override {
    handlers.push_back(std::move(progressHandler));
  }
  std::vector<std::shared_ptr<IAssetBundleLoadingProgressHandler>> handlers;
};

class LoadingQuality final : public IQualityService {
 public:
  base::MulticastEvent<>& OnQuilitySettingsChange() override { return _changed; }
  QualityLevel CurrentQualityLevel() override { return QualityLevel::Normal; }
  std::shared_ptr<const QualitySettingStorage> GetQualilitySettings() override {
    auto stored = std::make_shared<QualitySettingStorage>();
    stored->QualitySetting = QualityLevel::Low;
    return stored;
  }
  void Apply(QualityLevel level) override { applied.push_back(level); }
  std::vector<QualityLevel> applied;

 private:
  base::MulticastEvent<> _changed;
};

class LoadingPrivacyPolice final : public IPrivacyPoliceResourceService {
 public:
  std::optional<std::string> TryLoad(std::string_view /*name*/) const override {
    return std::nullopt;
  }
};

// An error service that fails itself, as a broken handler chain would.
class ThrowingLoadingErrorService final : public core::ILogicCmdErrorService {
 public:
  void Handle(const core::ErrorSource& /*source*/, const std::exception_ptr& /*e*/,
              const core::ErrorHandlePolicy& /*policy*/) override {
    throw std::runtime_error("handler chain broken");
  }
};

// The build this client runs: version 1.89 (189), its store page.
std::shared_ptr<core::BuildSettings> LoadingBuild() {
  auto build = std::make_shared<core::BuildSettings>();
  build->AuthUrl = "https://auth.test/api";
  build->ClientVersion = 189;
  build->UpdateUrl = "https://store.test/app";
  return build;
}

class LoadingSceneTest : public test::SceneSwitchFixture {
 protected:
  LoadingSceneTest() {
    Add<NativePopupService, INativePopupService>(nativePopups);
    localization->texts = {
        {"l10n:internal/loading-scene/loading#label", "Loading"},
        {"l10n:internal/loading-scene/authenticate#label", "Authenticating"},
        {"l10n:internal/loading-scene/sign-in#label", "Signing in"},
        {"l10n:internal/loading-scene/bundles#label", "Downloading bundles"},
        {"l10n:loading-scene/bundles-popup#label", "Download"},
        {"l10n:loading-scene/bundles-popup-size#description", "The game will download {0} MB"},
        {"l10n:internal/ok#button", "Ok"},
        {"l10n:internal/accept#button", "Accept"},
        {"l10n:internal/privacy-policy#button", "Privacy policy"}};
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<FamilyCmdInput<AuthExtCmdFamily, AuthenticateCmdIn>,
                                 FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>()) {
        auto request = std::make_shared<AuthRequest>(cmd);
        request->startOnExecute = true;
        authentications.push_back(request);
        return request;
      }
      if (auto cmd = order.CmdAs<FamilyCmdInput<GameCmdFamily, SignInDto>,
                                 FamilyCmdOutput<GameCmdFamily, SignInResultDto>>()) {
        auto request = std::make_shared<SignInRequest>(cmd);
        request->startOnExecute = true;
        signIns.push_back(request);
        return request;
      }
      return nullptr;
    };
  }

  void SetUp() override {
    SceneSwitchFixture::SetUp();
    nativePopups->Initialize();
  }
  void TearDown() override {
    if (viewModel) viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    sounds->handlers.clear();
    nativePopups->Uninitialize();
    SceneSwitchFixture::TearDown();
  }

  // The form opened with `explicitLogin` and its view model enabled, as the window does.
  void Show(std::shared_ptr<const ExplicitLoginData> explicitLogin = nullptr) {
    Edit([](CompositeModel& model) {
      // The cluster an authentication chain would have chosen.
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      ClusterBlock block;
      block.Cluster = GameCluster{1, std::nullopt, {"game.test"}, std::nullopt};
      state.ClusterIdToBlock.TryAdd(1, block);
      state.CurrentClusterId = 1;
    });
    navigation = LoadingSceneFormNavigation::Create(std::move(explicitLogin));
    navigation->Open();
    Frame();
    viewModel = std::make_shared<LoadingSceneViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    Frame();
  }

  // Answers the authentication with a login whose manifest is `manifest`.
  void Authenticated(std::optional<EngineManifestDtoV2> manifest) {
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
  // Answers the sign-in with the local server's new player and its static data; `settings` is
  // the game settings' JSON.
  void SignedIn(bool isNewUser, int32_t lastClientVersion = 0,
                const std::string& settings = R"({"n":{"x":60}})") {
    ASSERT_FALSE(signIns.empty());
    const std::string reply = StandInSignInReplyJson(isNewUser, lastClientVersion, settings);
    auto dto = json::FromJsonStr<SignInResultDto>(reply);
    ASSERT_TRUE(dto);
    signIns.back()->Ok(std::make_shared<FamilyCmdOutput<GameCmdFamily, SignInResultDto>>(*dto));
    signIns.back()->Finished();
    Frame();
    Frame();
  }
  // The current watched loading of the bundle service.
  test::ScriptedBundlesLoading& Loading() { return *bundles->Loadings().back(); }
  // The required bundles and the warm-up done, the sound packages reported.
  void LoadThroughTheSounds() {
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
  // The video popup shown, or null.
  std::shared_ptr<LoadingVideoPopupNavigation> Video() const {
    for (const auto& request : popups->Chain()) {
      if (auto video =
              std::dynamic_pointer_cast<LoadingVideoPopupNavigation>(request->Navigation()))
        return video;
    }
    return nullptr;
  }
  void CloseVideo() {
    if (auto video = Video(); video && video->IsOpened()) video->Close();
    Frame();
  }
  size_t SceneBundleLoads() const {
    size_t count = 0;
    for (const auto& call : bundles->Calls()) count += call.starts_with("Load ") ? 1 : 0;
    return count;
  }
  void SignInFails(int32_t code) {
    ASSERT_FALSE(signIns.empty());
    signIns.back()->Error(std::make_exception_ptr(core::LogicException(code, "refused")));
    signIns.back()->Finished();
    Frame();
  }
  // The alert on top of the popups' chain, or null.
  std::shared_ptr<AlertPopupNavigation> TopAlert() const {
    auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<AlertPopupNavigation>(current->Navigation())
                   : nullptr;
  }
  // The failures handed over to be shown (the commands' own silent reports left out).
  LoadingStrings ErrorSources() const {
    LoadingStrings sources;
    for (const auto& report : errors->Reports()) {
      if (report.policy.Type() == core::ErrorPolicyType::Default) {
        sources.push_back(report.source.Source());
      }
    }
    return sources;
  }
  std::shared_ptr<const AuthenticateCmdIn> SentAuthentication() const {
    const auto& input = authentications.back()->input;
    return input ? std::shared_ptr<const AuthenticateCmdIn>(input, &input->Value.Value) : nullptr;
  }

  template <class T>
  using Slot = core::test::ScopedService<T>;

  std::shared_ptr<plugins::ScriptedNativeDialogsPlugin> dialogs =
      std::make_shared<plugins::ScriptedNativeDialogsPlugin>();
  std::shared_ptr<NativePopupService> nativePopups = std::make_shared<NativePopupService>(dialogs);
  std::shared_ptr<test::RecordingUrlService> urls = std::make_shared<test::RecordingUrlService>();
  std::shared_ptr<test_support::FakeDeviceService> device =
      std::make_shared<test_support::FakeDeviceService>();
  std::shared_ptr<LoadingSoundPackages> sounds = std::make_shared<LoadingSoundPackages>();
  std::shared_ptr<LoadingQuality> quality = std::make_shared<LoadingQuality>();
  std::shared_ptr<test::RecordingSocialPlatformsService> socialPlatforms =
      std::make_shared<test::RecordingSocialPlatformsService>();
  std::shared_ptr<DynamicLocalSettingsService> localStore =
      std::make_shared<DynamicLocalSettingsService>(
          std::make_shared<core::test::RecordingSettingsStorage>());
  std::shared_ptr<DynamicCloudSettingsService> cloudSettings =
      std::make_shared<DynamicCloudSettingsService>(
          std::make_shared<core::test::RecordingSettingsStorage>());
  core::test::QueuedExecutor executor;

  Slot<core::ClientSettingsService> buildSlot{core::ClientSettingsService::Create(LoadingBuild())};
  Slot<IUrlService> urlSlot{urls};
  Slot<plugins::IDeviceService> deviceSlot{device};
  Slot<ISoundPackageService> soundPackageSlot{sounds};
  Slot<IQualityService> qualitySlot{quality};
  Slot<ISocialPlatformsService> socialSlot{socialPlatforms};
  Slot<IDynamicLocalSettingsService> localSlot{localStore};
  Slot<IDynamicCloudSettingsService> cloudSlot{cloudSettings};
  Slot<IPrivacyPoliceResourceService> privacySlot{std::make_shared<LoadingPrivacyPolice>()};
  Slot<IPushNotificationService> pushSlot{
      std::make_shared<test::RecordingPushNotificationService>()};
  Slot<base::IExecutor> executorSlot{std::shared_ptr<base::IExecutor>(&executor, [](auto*) {})};
  Slot<IFacebookService> facebookSlot{std::make_shared<test::RecordingFacebookService>()};
  Slot<ICorrectableTimeService> timeSlot{std::make_shared<ServerTimeService>()};
  Slot<IUserThread> userThreadSlot{std::make_shared<test::RecordingUserThread>()};
  Slot<IStaticDataCache> cacheSlot{std::make_shared<StaticDataCache>()};
  Slot<plugins::ILocalizationStorage> textsSlot{localization};
  Slot<ILocalNotificationService> localNotificationSlot{
      std::make_shared<test::RecordingLocalNotificationService>()};

  std::vector<std::shared_ptr<AuthRequest>> authentications;
  std::vector<std::shared_ptr<SignInRequest>> signIns;
  std::shared_ptr<LoadingSceneFormNavigation> navigation;
  std::shared_ptr<LoadingSceneViewModel> viewModel;
};

TEST_F(LoadingSceneTest, EnableShowsTheFirstStepAndAuthenticatesWithOneOperationPerLayer) {
  bundles->manifestHash = "hash-1";
  Show();
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 1.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Loading");
  EXPECT_EQ(screen->calls.front(), "NeverSleep");
  ASSERT_EQ(authentications.size(), 1u);
  ASSERT_TRUE(SentAuthentication());
  EXPECT_EQ(SentAuthentication()->KnownManifestHash, "hash-1");
  EXPECT_EQ(bundles->Calls(),
            (LoadingStrings{"SetMaxInProcessingFor Cached 1", "SetMaxInProcessingFor Memory 1",
                            "SetMaxInProcessingFor Network 1", "GetManifestHash"}));
}

TEST_F(LoadingSceneTest, TheForcedLoginIsTheRestartsElseTheSocialPlatformsOnADeviceWithoutState) {
  struct LoginCase {
    const char* name;
    bool restartLogin;
    bool socialCredentials;
    bool localState;
    bool cloudState;
    const char* sent;  // the kind of credentials sent, or "" for none
  };
  const LoginCase cases[] = {
      {"the restart's login wins", true, true, true, false, "f"},
      {"a fresh device with social credentials", false, true, false, false, "sp"},
      {"a local state wins over social credentials", false, true, true, false, ""},
      {"a cloud state wins over social credentials", false, true, false, true, ""},
      {"no state and no credentials", false, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    localStore->Save(c.localState ? std::make_shared<DeviceAuthState>() : nullptr);
    cloudSettings->Save(c.cloudState ? std::make_shared<DeviceAuthState>() : nullptr);
    socialPlatforms->credentials = nullptr;
    if (c.socialCredentials) {
      auto credentials = std::make_shared<SocialPlatformsCredentials>();
      credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"player", "code"};
      socialPlatforms->credentials = credentials;
    }
    std::shared_ptr<ExplicitLoginData> restartLogin;
    if (c.restartLogin) {
      restartLogin = std::make_shared<ExplicitLoginData>();
      restartLogin->FacebookCredentials = FacebookCredentials{"fb-user", "fb-token"};
    }
    Show(restartLogin);
    ASSERT_TRUE(SentAuthentication());
    const auto& sent = SentAuthentication()->ExplicitLoginData;
    const std::string kind = !sent                              ? ""
                             : sent->FacebookCredentials        ? "f"
                             : sent->SocialPlatformsCredentials ? "sp"
                                                                : "other";
    EXPECT_EQ(kind, c.sent);
    EXPECT_FALSE(navigation->ExplicitLogin()) << "the navigation no longer holds credentials";
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
  }
}

TEST_F(LoadingSceneTest, TheRepliesManifestOrTheStoredAddressGoesToTheBundleService) {
  struct ManifestCase {
    const char* name;
    bool inReply;
    bool withText;
    const char* storedLocal;  // the stored CDN address before, or null
    const char* storedCloud;
    const char* call;
  };
  const ManifestCase cases[] = {
      {"text in the reply", true, true, nullptr, nullptr, "SetManifest https://cdn.test h1"},
      {"no text in the reply", true, false, nullptr, nullptr,
       "LoadCachedManifest https://cdn.test"},
      {"no manifest, the local address", false, false, "https://local.test", "https://cloud.test",
       "LoadCachedManifest https://local.test"},
      {"no manifest, the cloud address", false, false, nullptr, "https://cloud.test",
       "LoadCachedManifest https://cloud.test"},
      {"no manifest, nothing stored", false, false, nullptr, nullptr, "LoadCachedManifest "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stored = [](const char* address) -> std::shared_ptr<ManifestSettings> {
      if (!address) return nullptr;
      auto settings = std::make_shared<ManifestSettings>();
      settings->CdnUrl = address;
      return settings;
    };
    localStore->Save(stored(c.storedLocal));
    cloudSettings->Save(stored(c.storedCloud));
    Show();
    std::optional<EngineManifestDtoV2> manifest;
    if (c.inReply) {
      manifest.emplace();
      manifest->CdnUrl = "https://cdn.test";
      manifest->ManifestHash = "h1";
      if (c.withText) manifest->ManifestSerialized = "{}";
    }
    Authenticated(manifest);
    auto calls = bundles->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end());
    EXPECT_DOUBLE_EQ(viewModel->GetReported(Part::Authenticate), 2.0);
    if (c.inReply) {
      auto kept = localStore->Get<ManifestSettings>();
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->CdnUrl, "https://cdn.test");
    }
    ASSERT_EQ(signIns.size(), 1u) << "sign-in follows";
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
  }
}

TEST_F(LoadingSceneTest, ASignInRefusedForTheAgreementOpensTheConsentAndTheBarStays) {
  Show();
  Authenticated(std::nullopt);
  SignInFails(static_cast<int32_t>(ErrorCodes::UserAgreementIsNotAccepted));
  Frame();

  EXPECT_TRUE(ErrorSources().empty()) << "no error popup";
  ASSERT_EQ(dialogs->Shown().size(), 1u);
  EXPECT_EQ(dialogs->Shown()[0].Buttons, (LoadingStrings{"Accept", "Privacy policy"}));
  EXPECT_FALSE(dialogs->Shown()[0].Cancelable);
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 3.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Authenticating");
  bool requested = false;
  for (const auto& event : analytics->Events()) requested |= event.name == "GdprRequested";
  EXPECT_TRUE(requested);
}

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
  AuthResponseDto<AuthenticateCmdOut> reply;  // neither part
  authentications.back()->Ok(
      std::make_shared<FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>(reply));
  authentications.back()->Finished();
  Frame();

  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"});
  EXPECT_TRUE(signIns.empty());
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 1.0 / 18);
}

TEST_F(LoadingSceneTest, AFailingErrorServiceShowsTheCriticalDialog) {
  Slot<core::ILogicCmdErrorService> throwing{std::make_shared<ThrowingLoadingErrorService>()};
  Show();
  AuthResponseDto<AuthenticateCmdOut> reply;
  authentications.back()->Ok(
      std::make_shared<FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>(reply));
  authentications.back()->Finished();
  Frame();
  Frame();

  ASSERT_EQ(dialogs->Shown().size(), 1u);
  const auto box = dialogs->Shown()[0];
  EXPECT_EQ(box.Caption, "Login");
  EXPECT_EQ(box.Message,
            "Critical error on loading:\r\nThe authentication reply holds no login\r\n"
            "handler chain broken");
  EXPECT_EQ(box.Buttons, LoadingStrings{"Ok"});
  EXPECT_TRUE(box.Cancelable);
}

TEST_F(LoadingSceneTest, ASignedInReturningPlayerGoesOnToTheBundlesAtSixOfEighteen) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);

  EXPECT_TRUE(ErrorSources().empty());
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 6.0 / 18);
  EXPECT_EQ(viewModel->LoadingStatus.Value(), "Signing in");
  EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
  EXPECT_EQ(popups->Records().size(), 0u) << "no size alert, no video";
}

TEST_F(LoadingSceneTest, AReturningPlayerLoadsBundlesWarmsUpLoadsSoundsAndOpensTheLocation) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  Loading().Report(0, 10);
  EXPECT_TRUE(viewModel->BundlesLoading.Value());
  Loading().Report(3, 10);
  EXPECT_EQ(viewModel->ItemsToLoad.Value(), "3 / 10");
  EXPECT_DOUBLE_EQ(viewModel->LoadingProgress.Value(), 0.3);
  EXPECT_DOUBLE_EQ(viewModel->GetReported(Part::LoadRequiredBundles), 4 * 0.3);
  Loading().Report(10, 10);
  Loading().Succeed();
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 10.0 / 18);
  auto calls = bundles->Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(LoadingStrings(calls.end() - 4, calls.end()),
            (LoadingStrings{"ResetSetMaxInProcessing Cached", "ResetSetMaxInProcessing Network",
                            "ResetSetMaxInProcessing Memory", "Warmup"}));
  Loading().Report(0, 4);
  Loading().Report(4, 4);
  Loading().Succeed();
  EXPECT_FALSE(viewModel->BundlesLoading.Value());
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 14.0 / 18);
  ASSERT_EQ(sounds->handlers.size(), 1u);
  EXPECT_TRUE(scenes->Openings().empty());

  sounds->handlers[0]->OnStart();
  sounds->handlers[0]->OnProgressChanged(1, 1);
  sounds->handlers[0]->OnOk();
  Frame();
  EXPECT_DOUBLE_EQ(viewModel->Progress.Value(), 16.0 / 18) << "the bar never reaches the end";
  EXPECT_EQ(quality->applied, std::vector<QualityLevel>{QualityLevel::Low});
  EXPECT_EQ(screen->calls, (LoadingStrings{"NeverSleep", "SystemSetting", "NeverSleep"}))
      << "the screen may sleep once the scene is asked for; its download keeps it on again";
  ASSERT_EQ(SceneBundleLoads(), 1u);
  Loading().Succeed();  // the location's bundle
  Frame();
  ASSERT_EQ(scenes->Openings().size(), 1u);
  EXPECT_FALSE(navigation->IsClosed());
  scenes->Openings()[0].request->Opened(1);
  Frame();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(sound->ListenerLayers().back(), 0);
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds);
  EXPECT_TRUE(ErrorSources().empty()) << "the opened scene stopped its watchdog";
}

TEST_F(LoadingSceneTest, OnlyANewPlayerWithTheSettingAndABundleSizeIsAskedBeforeTheDownload) {
  struct SizeCase {
    const char* name;
    bool isNewUser;
    const char* settings;
    std::optional<int64_t> size;
    bool asked;
  };
  const SizeCase cases[] = {
      {"a new player, 10 MiB", true, R"({"k":{"a":true}})", 10'485'760, true},
      {"a returning player", false, R"({"k":{"a":true}})", 10'485'760, false},
      {"nothing to download", true, R"({"k":{"a":true}})", std::nullopt, false},
      {"the setting off", true, R"({"k":{"a":false}})", 10'485'760, false},
      {"no sign-in settings", true, R"({})", 10'485'760, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serverSettings->Clear();
    bundles->requiredBundlesSize = c.size;
    Show();
    Authenticated(std::nullopt);
    SignedIn(c.isNewUser, 0, c.settings);
    auto alert = TopAlert();
    ASSERT_EQ(alert != nullptr, c.asked);
    if (c.asked) {
      EXPECT_EQ(alert->Title, "Download");
      EXPECT_EQ(alert->Description, "The game will download 10.00 MB");
      EXPECT_EQ(alert->Buttons, DialogButton::Ok);
      EXPECT_TRUE(bundles->Loadings().empty()) << "the download waits for the answer";
      alert->Close();
      alert->Click(DialogButton::Ok);
      Frame();
    }
    EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
    EXPECT_EQ(Video() != nullptr, c.isNewUser) << "a new player watches the video";
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    bundles->Reset();
    CloseVideo();
  }
}

TEST_F(LoadingSceneTest, TheFirstSceneOpensOnceWhicheverOfTheVideoAndTheSoundsEndsLast) {
  for (const bool videoFirst : {true, false}) {
    SCOPED_TRACE(videoFirst ? "the video ends first" : "the sounds end first");
    Show();
    Authenticated(std::nullopt);
    SignedIn(true);
    const size_t loadsBefore = SceneBundleLoads();
    auto video = Video();
    ASSERT_TRUE(video);
    if (videoFirst) video->RaiseFinished();
    LoadThroughTheSounds();
    if (!videoFirst) {
      EXPECT_EQ(SceneBundleLoads(), loadsBefore) << "the scene waits for the video";
      video->RaiseFinished();
    }
    video->RaiseFinished();  // a second finish opens nothing more
    EXPECT_EQ(SceneBundleLoads(), loadsBefore + 1);
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    sounds->handlers.clear();
    bundles->Reset();
    CloseVideo();
  }
}

TEST_F(LoadingSceneTest, AFirstSceneThatNeverOpensIsReportedOnceAfterItsTimeout) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  LoadThroughTheSounds();
  Loading().Succeed();  // the location's bundle
  Frame();
  ASSERT_EQ(scenes->Openings().size(), 1u);

  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds - 1);
  EXPECT_TRUE(ErrorSources().empty());
  AdvanceTimers(1);
  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"});
  AdvanceTimers(LoadingSceneViewModel::SceneOpenTimeoutSeconds);
  EXPECT_EQ(ErrorSources(), LoadingStrings{"Login"}) << "once";
  EXPECT_FALSE(navigation->IsClosed()) << "the form stays under the error popup";
}

TEST_F(LoadingSceneTest, ADownloadErrorStopsTheRoadUnderTheErrorPopup) {
  Show();
  Authenticated(std::nullopt);
  SignedIn(false);
  Loading().Report(0, 2);
  Loading().Fail(bundles::LoadingFailedError{"ui_icons", 404, "Not Found"});
  Frame();

  EXPECT_EQ(ErrorSources(), LoadingStrings{"DownloadBundle"});
  EXPECT_EQ(bundles->Calls().back(), "LoadRequired") << "no warm-up";
  EXPECT_TRUE(sounds->handlers.empty());
  EXPECT_FALSE(navigation->IsClosed());
}

TEST_F(LoadingSceneTest, ANewerBuildShowsTheVersionAlertAndEitherAnswerGoesOn) {
  localization->texts.emplace(LoadingSceneViewModel::NewVersionAvailableTitleLKey, "New version");
  for (const auto button : {DialogButton::Cancel, DialogButton::Download}) {
    SCOPED_TRACE(static_cast<int32_t>(button));
    urls->opened.clear();
    Show();
    Authenticated(std::nullopt);
    SignedIn(false, 190);
    auto alert = TopAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, "New version");
    EXPECT_EQ(alert->Buttons, DialogButton::Download | DialogButton::Cancel);
    EXPECT_TRUE(bundles->Loadings().empty());
    alert->Close();
    alert->Click(button);
    Frame();
    EXPECT_EQ(bundles->Calls().back(), "LoadRequired");
    EXPECT_EQ(urls->opened, button == DialogButton::Download
                                ? LoadingStrings{"https://store.test/app"}
                                : LoadingStrings{});
    viewModel->Disable();
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    bundles->Reset();
    CloseVideo();
  }
}

TEST_F(LoadingSceneTest, TheFormWarnsWhenTheRunIsAuthenticatedAlreadyAndGoesOn) {
  auto formErrors = [this] {
    size_t count = 0;
    for (const auto& entry : logs.Logs()) {
      count +=
          entry.Level == logging::LoggingLevel::Error && entry.Message == "Already authenticated!";
    }
    return count;
  };
  LoadingSceneFormNavigation::Create(nullptr);
  EXPECT_EQ(formErrors(), 0u);
  Edit([](CompositeModel& model) { model.Login().Auth().SetIsAuthenticated(true); });
  LoadingSceneFormNavigation::Create(nullptr);
  EXPECT_EQ(formErrors(), 1u);
  Show();
  EXPECT_EQ(authentications.size(), 1u) << "the road goes on";
}

TEST_F(LoadingSceneTest, TheSizeArgumentIsSinglePrecisionMegabytes) {
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(10'485'760)), "10.00");
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(4'194'304)), "4.00");
  EXPECT_EQ(base::Format("{0:0.00}", LoadingSceneViewModel::MegabytesOf(1)), "0.00");
}

}  // namespace
}  // namespace game
