#pragma once

// The start-up loading screen over the real view-model framework (LoadingSceneTest): the
// authentication and sign-in commands answered through scripted network commands, the recording
// window, scene, bundle, sound and error services.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/cache/static_data_cache.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_cloud_settings_service.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_thread.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_envelope.h"
#include "game/models/login/auth_wrapper.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_dto.h"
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
#include "plugins/device/device_service.h"
#include "plugins/localization/localization_storage.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"
#include "support/fake_device_service.h"
#include "support/fake_network_cmd.h"
#include "support/queued_executor.h"
#include "support/recording_facebook_service.h"
#include "support/recording_local_notification_service.h"
#include "support/recording_payment_service.h"
#include "support/recording_push_notification_service.h"
#include "support/recording_settings_storage.h"
#include "support/recording_social_platforms_service.h"
#include "support/recording_url_service.h"
#include "support/recording_user_thread.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

using LoadingStrings = std::vector<std::string>;
using Part = LoadingSceneViewModel::LoadingPart;
using AuthRequest =
    core::test::FakeNetworkCmd<FamilyCmdInput<AuthExtCmdFamily, AuthenticateCmdIn>,
                               FamilyCmdOutput<AuthExtCmdFamily, AuthenticateCmdOut>>;
using SignInRequest = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, SignInDto>,
                                                 FamilyCmdOutput<GameCmdFamily, SignInResultDto>>;
using MapSizeRequest = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, void>,
                                                  FamilyCmdOutput<GameCmdFamily, GetMapSizeOut>>;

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
std::shared_ptr<core::BuildSettings> LoadingBuild();

class LoadingSceneTest : public test::SceneSwitchFixture {
 protected:
  LoadingSceneTest();

  void SetUp() override;
  void TearDown() override;

  // The form opened with `explicitLogin` and its view model enabled, as the window does.
  void Show(std::shared_ptr<const ExplicitLoginData> explicitLogin = nullptr);

  // Answers the authentication with a login whose manifest is `manifest`.
  void Authenticated(std::optional<EngineManifestDtoV2> manifest);
  // Answers the sign-in with the local server's new player and its static data; `settings` is
  // the game settings' JSON; the reply says the hero was revived when `revivedOnSignIn` is set.
  // `adjust` changes the player's data before it is answered.
  void SignedIn(bool isNewUser, int32_t lastClientVersion = 0,
                const std::string& settings = R"({"n":{"x":60}})",
                const std::function<void(UserGameData&)>& adjust = {});
  // The first scene: the map's size answered, or the location's bundle
  // loaded; then the scene reports that it has opened.
  void OpenTheFirstScene();
  // The names of the popups shown, in order, from the record `from` on.
  LoadingStrings ShownPopups(size_t from = 0) const;
  // The current watched loading of the bundle service.
  test::ScriptedBundlesLoading& Loading() { return *bundles->Loadings().back(); }
  // The required bundles and the warm-up done, the sound packages reported.
  void LoadThroughTheSounds();
  // The video popup shown, or null.
  std::shared_ptr<LoadingVideoPopupNavigation> Video() const;
  void CloseVideo();
  size_t SceneBundleLoads() const;
  void SignInFails(int32_t code);
  // The alert on top of the popups' chain, or null.
  std::shared_ptr<AlertPopupNavigation> TopAlert() const;
  // The failures handed over to be shown (the commands' own silent reports left out).
  LoadingStrings ErrorSources() const;
  std::shared_ptr<const AuthenticateCmdIn> SentAuthentication() const;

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
  Slot<IPaymentService> paymentSlot{std::make_shared<test::RecordingPaymentService>()};

  std::vector<std::shared_ptr<AuthRequest>> authentications;
  std::vector<std::shared_ptr<SignInRequest>> signIns;
  std::vector<std::shared_ptr<MapSizeRequest>> mapSizes;
  bool revivedOnSignIn = false;
  std::shared_ptr<LoadingSceneFormNavigation> navigation;
  std::shared_ptr<LoadingSceneViewModel> viewModel;
};

}  // namespace game::test
