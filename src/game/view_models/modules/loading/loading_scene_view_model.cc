/*
 * Drives the start-up road as a chain of asynchronous steps: authenticate, sign in, check the
 * download size, load bundles, warm them up, load sound, open the first scene. A step is started
 * from the success path of the one before it, so a failure that reaches OnError or the error
 * service leaves the road where it stopped. Callbacks hold the view model weakly and re-enter it
 * through lock(), while members such as _command, _loading and _scene hold the step in progress.
 * For a new user a video plays beside the downloads, and the scene waits for both. The greeting
 * popups run on a FirstEntry, which does not need the view model.
 */
#include "game/view_models/modules/loading/loading_scene_view_model.h"

#include <chrono>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "bundles/bundle_manifest.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/login/sign_in_settings.h"
#include "game/models/protocol/error_codes.h"
#include "game/models/settings/network_failover_settings.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/catch_and_route.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "game/view_models/common/native_popup_navigation.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/hero_select/hero_select_popup_navigation.h"
#include "game/view_models/modules/loading/loading_video_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener.h"
#include "game/view_models/modules/scenes/location_scene_navigation.h"
#include "game/view_models/modules/scenes/map_scene_navigation.h"
#include "game/view_models/modules/sound/sound_loading_progress_log_handler.h"
#include "logging/log_manager.h"

namespace game {
namespace {

using Part = LoadingSceneViewModel::LoadingPart;

// The logger is looked up on the first call and the reference is kept for later ones.
logging::ILog& LoadingSceneLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LoadingSceneViewModel");
  return log;
}

// An exception_ptr can be inspected only by rethrowing it. A null pointer, another exception type
// or a LogicException with another code all give false, so the caller treats them as ordinary
// sign-in errors.
bool IsUserAgreementRefusal(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code() == static_cast<int32_t>(ErrorCodes::UserAgreementIsNotAccepted);
  } catch (...) {
  }
  return false;
}

// Used by LoadRequiredBundles when the server settings hold no NetworkFailoverSettings.
constexpr int32_t kLoadingSceneParallelDefault = 10;

}  // namespace

// Gives the weighted value, or 0 before OnEnabled has built the tracker. A half-loaded
// LoadRequiredBundles, weight 4, reads 2 and not 0.5, so a comparison with "done" has to use the
// part's weight.
double LoadingSceneViewModel::GetReported(LoadingPart part) const {
  return _progress ? _progress->GetReported(part) : 0;
}

// Binary megabytes: 5,242,880 bytes give 5. The float rounds byte counts above 2^24, which does
// not show in a label with two decimals.
float LoadingSceneViewModel::MegabytesOf(int64_t bytes) noexcept {
  return static_cast<float>(bytes) * (1 / 1024.f) * (1 / 1024.f);
}

// The parts are installed before any step starts, because Report throws for a part that is not
// installed.
void LoadingSceneViewModel::OnEnabled() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    _screenService->NeverSleep();
    // A new tracker for each enabling: Install refuses a part it already has, and OnReport refuses
    // a second listener.
    _progress = std::make_unique<Progress_t>();
    _progress->Install(Part::Empty, 1, "l10n:internal/loading-scene/loading#label")
        .Install(Part::Authenticate, 2, "l10n:internal/loading-scene/authenticate#label")
        .Install(Part::SignIn, 3, "l10n:internal/loading-scene/sign-in#label")
        .Install(Part::LoadRequiredBundles, 4, "l10n:internal/loading-scene/bundles#label")
        .Install(Part::BundlesWarmUp, 4, "l10n:internal/loading-scene/bundles-warmup#label")
        .Install(Part::InitializeCommunity, 2, "l10n:internal/loading-scene/community#label")
        .Install(Part::LoadRequiredSoundPackages, 1, "l10n:internal/loading-scene/sound#label")
        .Install(Part::OpenScene, 1, "l10n:internal/loading-scene/open-scene#label");
    // The view model owns the tracker and the tracker owns this listener, so a strong pointer here
    // would be a cycle that keeps both alive.
    auto weak = WeakFrom(this);
    _progress->OnReport([weak](Progress_t& progress) {
      auto self = weak.lock();
      if (!self) return;
      self->Progress.Set(progress.Progress());
      self->LoadingStatus.SetLocalizedValue(progress.Description());
    });
    _gdpr->Enable();
    // Comes after OnReport so that the listener shows the first label at once. The weights add up
    // to 18, so the bar starts at 1/18, about 0.06.
    _progress->Report(Part::Empty, 1);
    GameVersion.Set(_deviceService->VersionCode());
    Authenticate();
  });
}

// Lets go of the timer and of the steps in progress. _progress stays, because a callback that
// still arrives while the view model is alive reports to it without a null check.
void LoadingSceneViewModel::OnDisabled() {
  DisposeWatchdog();
  _gdpr->Disable();
  _command = nullptr;
  _loading = nullptr;
  _soundHandler = nullptr;
  _popup = nullptr;
  _video = nullptr;
  _scene = nullptr;
}

// Chooses the login in order: the one a restart handed over, then one made from the social
// platform's credentials, and otherwise null, which stands for the standard flow.
void LoadingSceneViewModel::Authenticate() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    std::shared_ptr<const ExplicitLoginData> explicitLogin;
    if (const auto& navigation = Navigation()) {
      // Copied before the next call, since ExplicitLogin returns a reference to the very member
      // that ForgetExplicitLogin sets to null.
      explicitLogin = navigation->ExplicitLogin();
      navigation->ForgetExplicitLogin();
    }
    if (!explicitLogin) explicitLogin = TryCreateExplicitLoginData();
    // One item at a time on each layer during login; LoadRequiredBundles replaces these three
    // limits with the parallel count.
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Cached, 1);
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Memory, 1);
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Network, 1);

    auto weak = WeakFrom(this);
    auto cmd = std::make_shared<AuthenticateCmd>(_bundleService->GetManifestHash(),
                                                 std::move(explicitLogin));
    cmd->SetErrorPolicy(core::ErrorHandlePolicy(core::ErrorPolicyType::Default, true));
    cmd->IfStarting([weak](auto&) {
         if (auto self = weak.lock()) self->LogEvent("AuthStarted");
       })
        .IfOk([weak](auto& c) {
          auto self = weak.lock();
          if (!self) return;
          // The callback may run long after the outer CatchAndRoute has returned, so it needs one
          // of its own for its exceptions to reach OnError.
          CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] {
            const auto& output = c.Output()->Value.Value;
            // A reply can be Ok as a command and still carry no login; the throw keeps the code
            // below from reading an empty Success.
            if (!output.Success) {
              throw core::LogicException(0, "The authentication reply holds no login");
            }
            self->_progress->Report(Part::Authenticate, 1);
            self->LogEvent("AuthCompleted");
            // Set before SignIn, so the bundle service has its manifest when the later steps ask
            // it for sizes and downloads.
            self->SetManifest(output.Success->EngineManifestDtoV2);
            self->SignIn(output.Success->SocialData.value_or(UserSocialData()));
          });
        })
        .IfError([weak](auto&) {
          if (auto self = weak.lock()) self->LogEvent("AuthError");
        });
    // If IfOk runs inside Execute, SignIn overwrites _command; the local cmd still holds this
    // command until Execute returns.
    _command = cmd;
    cmd->Execute();
  });
}

// Offers the platform credentials only on a device with no stored login: a DeviceAuthState in
// either the local or the cloud settings is enough to return null. Null is also the answer while
// the platforms have no credentials yet, so the caller needs no separate error path.
std::shared_ptr<const ExplicitLoginData> LoadingSceneViewModel::TryCreateExplicitLoginData() {
  if (_localSettings->Get<DeviceAuthState>() || _cloudSettings->Get<DeviceAuthState>()) {
    return nullptr;
  }
  auto credentials = _socialPlatforms->Credentials();
  if (!credentials) {
    LoadingSceneLog().Warn("Authenticate. Social platforms not ready!. Standard login flow");
    return nullptr;
  }
  LoadingSceneLog().Debug("Authenticate. Find social platforms credentials. Try login with it.");
  return ExplicitLoginData::FromSocialPlatformsCredential(credentials);
}

// Three cases. No manifest in the reply: the cached one is loaded with the address stored earlier,
// and the stored record is left alone. A manifest with a serialized body: that body is used. A
// manifest without a body: the cached one is loaded, but with the address from this reply.
void LoadingSceneViewModel::SetManifest(const std::optional<EngineManifestDtoV2>& manifest) {
  if (!manifest) {
    _bundleService->LoadCachedManifest(CachedCdnUrl());
    return;
  }
  // Saved before the manifest is applied, so a later start whose reply has no manifest can find
  // the address through CachedCdnUrl.
  auto stored = std::make_shared<ManifestSettings>();
  stored->CdnUrl = manifest->CdnUrl;
  _localSettings->Save(std::move(stored));
  const std::string cdnUrl = manifest->CdnUrl.value_or("");
  if (manifest->ManifestSerialized) {
    _bundleService->SetManifest(cdnUrl, manifest->ManifestSerialized, manifest->ManifestHash);
  } else {
    _bundleService->LoadCachedManifest(cdnUrl);
  }
}

// A local record decides even when its CdnUrl is absent; the cloud copy is read only when there is
// no local record at all. The result is then an empty string, never an error.
std::string LoadingSceneViewModel::CachedCdnUrl() {
  auto stored = _localSettings->Get<ManifestSettings>();
  if (!stored) stored = _cloudSettings->Get<ManifestSettings>();
  return stored && stored->CdnUrl ? *stored->CdnUrl : std::string();
}

// Can run more than once on a road: OnSignInFailed calls it again with the same data after the
// user agreement step. Each call makes a new command.
void LoadingSceneViewModel::SignIn(const UserSocialData& socialData) {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    if (auto advertisement = _advertisement.Get()) {
      plugins::IAppTracking& tracking = advertisement->AppTracking();
      // The outcome of FetchStatus is not read here; the sign-in command is sent either way.
      if (tracking.Status() == plugins::TrackingAuthorizationStatus::NotDetermined) {
        LoadingSceneLog().Warn("ATT is not Determined. Request permission for tracking...");
        tracking.FetchStatus();
      }
    } else {
      LoadingSceneLog().Debug("IAdvertisementService not registered: skipped");
    }
    LoadingSceneLog().Warn("IDFV state: " + _deviceService->VendorIdentifier());
    auto weak = WeakFrom(this);
    auto cmd = std::make_shared<SignInCmd>(socialData);
    // Silent leaves the reporting to OnSignInFailed, which must first tell a refused user
    // agreement from a real error.
    cmd->SetErrorPolicy(core::ErrorHandlePolicy(core::ErrorPolicyType::Silent, true));
    cmd->IfStarting([weak](auto&) {
         if (auto self = weak.lock()) self->LogEvent("SignInStart");
       })
        .IfOk([weak](auto& c) {
          auto self = weak.lock();
          if (!self) return;
          CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] {
            const auto& result = c.Output()->Value.SignInResult;
            if (!result) throw core::LogicException(0, "The sign-in reply holds no result");
            self->OnSignedIn(result->IsUserRevived, result->IsNewUser, result->LastClientVersion,
                             result->GameSettings);
          });
        })
        .IfError([weak, socialData](auto& c) {
          // socialData is the lambda's own copy. The reference SignIn was given may be gone when
          // the reply arrives, and a repeated sign-in needs the data again.
          if (auto self = weak.lock()) self->OnSignInFailed(socialData, c.Exception());
        });
    _command = cmd;
    cmd->Execute();
  });
}

// Keeps the two user flags for the later steps and then compares versions. With a client version
// of 120 and a last version of 125 the update alert opens; with 125 or more, or with no build
// settings, the road goes straight on to the size check.
void LoadingSceneViewModel::OnSignedIn(bool isUserRevived, bool isNewUser,
                                       int32_t lastClientVersion,
                                       const std::shared_ptr<const GameSettings>& gameSettings) {
  _progress->Report(Part::SignIn, 1);
  _isUserRevived = isUserRevived;
  _isNewUser = isNewUser;
  LogEvent("SignInCompleted", {{"isNewUser", isNewUser ? "True" : "False"}});
  // Without the server's section the bundle downloads take the defaults its absent fields give.
  _bundleService->SetFailoverSettings(gameSettings && gameSettings->NetworkFailover
                                          ? *gameSettings->NetworkFailover
                                          : NetworkFailoverSettings());
  auto build = _clientSettings->Get<core::BuildSettings>();
  if (!build || build->ClientVersion >= lastClientVersion) {
    CheckRequiredAssetsSize();
    return;
  }
  auto weak = WeakFrom(this);
  const std::string updateUrl = build->UpdateUrl;
  auto alert = std::make_shared<AlertPopupNavigation>();
  alert->Title = _localization->Localize(NewVersionAvailableTitleLKey);
  alert->Description = _localization->Localize(NewVersionAvailableLKey);
  alert->Buttons = DialogButton::Download | DialogButton::Cancel;
  alert->IfClick([weak, updateUrl](AlertPopupNavigation&, DialogButton button) {
    auto self = weak.lock();
    if (!self) return;
    // The update is optional: the road continues after Download as well as after Cancel. It waits
    // for the click, because nothing else calls the size check in this case.
    CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] {
      if (button == DialogButton::Download) self->_urlService->OpenUrl(updateUrl);
      self->CheckRequiredAssetsSize();
    });
  });
  _popup = alert;
  alert->Open();
}

// A refused agreement is a detour and not an error: the consent step gets a callback that signs in
// again, and nothing goes to the error service. For any other failure the error is handled and
// logged, and no further step is started.
void LoadingSceneViewModel::OnSignInFailed(const UserSocialData& socialData,
                                           const std::exception_ptr& e) {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    if (IsUserAgreementRefusal(e)) {
      LogEvent("GdprRequested");
      auto weak = WeakFrom(this);
      _gdpr->Init([weak, socialData] {
        if (auto self = weak.lock()) self->SignIn(socialData);
      });
      return;
    }
    _errorService->Handle(core::ErrorSource::Auth("SignIn"), e, core::ErrorHandlePolicy::Default);
    LogEvent("SignInError", {{"Error", base::ExceptionMessage(e)}});
  });
}

// Tells a new user how much will be downloaded before it starts. The alert has only an Ok button,
// so it announces the size and offers no way to decline; the click starts the download.
void LoadingSceneViewModel::CheckRequiredAssetsSize() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    _requiredBundleSize = _bundleService->GetRequiredBundlesSize();
    auto signInSettings = _serverSettings->Get<SignInSettings>();
    // All conditions must hold: the server asks for the question, the size is known and at least 1
    // byte, and the user is new. The optional is tested before it is dereferenced. A returning
    // user goes straight to loading whatever the size.
    const bool ask = signInSettings && signInSettings->AskLoadBundles && _requiredBundleSize &&
                     *_requiredBundleSize >= 1 && _isNewUser;
    if (!ask) {
      LoadRequiredBundles();
      return;
    }
    LogEvent("BundleSizeWarningShow");
    // For 5,242,880 bytes the text shows 5.00.
    const std::string size = base::Format("{0:0.00}", MegabytesOf(*_requiredBundleSize));
    auto weak = WeakFrom(this);
    auto alert = std::make_shared<AlertPopupNavigation>();
    alert->Title = _localization->Localize(BundlesDownloadTitleKey);
    alert->Description = _localization->LocalizeFormat(BundlesDownloadDescription, size);
    alert->Buttons = DialogButton::Ok;
    alert->IfClick([weak](AlertPopupNavigation&, DialogButton) {
      if (auto self = weak.lock()) self->LoadRequiredBundles();
    });
    _popup = alert;
    alert->Open();
  });
}

// Starts the video, if there is one, before the download, so that the two run side by side.
// Success leads to WarmUp; an error is reported and starts nothing more.
void LoadingSceneViewModel::LoadRequiredBundles() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    if (_isNewUser) {
      OpenVideo();
    } else {
      // With no video to wait for, the flag is already true when the sound step ends, and that
      // step opens the scene itself.
      _videoFinished = true;
    }
    int32_t parallel = kLoadingSceneParallelDefault;
    if (auto failover = _serverSettings->Get<NetworkFailoverSettings>()) {
      parallel = failover->GetMaxParallelProcessingCount();
    }
    // Replaces the limit of one set in Authenticate, and must come before LoadRequired so that
    // this download runs with it.
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Cached, parallel);
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Memory, parallel);
    _bundleService->SetMaxInProcessingFor(bundles::LoadingLayer::Network, parallel);

    auto weak = WeakFrom(this);
    // The base for ElapsedSeconds in the completion event; the sound step sets it anew for its own
    // timing.
    _startTime = base::DateTime::UtcNow();
    auto loading = _bundleService->WatchProgress();
    loading
        ->OnStart([weak, parallel] {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("BudnlesDownloadStarted", {{"ParallelCount", std::to_string(parallel)}});
          self->BundlesLoading.Set(true);
        })
        .OnProgress([weak](int32_t done, int32_t total) {
          auto self = weak.lock();
          if (!self) return;
          // Two bars get the same numbers. At 30 of 120, LoadingProgress shows 0.25 for this step
          // alone, while the part's value becomes 4 x 0.25 = 1 and the overall bar stands at (1 +
          // 2 + 3 + 1) / 18, about 0.39.
          self->SetFullProgress(done, total);
          self->SetBundleProgress(Part::LoadRequiredBundles, done, total);
        })
        .OnError([weak](const bundles::LoadingFailedError& error) {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("BudnlesDownloadError", {{"Error", error.Message}});
          self->ReportDownloadFailure("DownloadBundle", error.ToString());
        })
        .OnOk([weak] {
          auto self = weak.lock();
          if (!self) return;
          CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] {
            if (self->_isNewUser) {
              self->LogEvent("BudnlesDownloadCompleted", {{"Time", self->ElapsedSeconds()}});
            } else {
              self->LogEvent("BudnlesDownloadCompleted");
            }
            // Fills the part even if no progress callback came before, and moves the overall bar
            // to 10/18.
            self->_progress->Report(Part::LoadRequiredBundles, 1);
            // Drops this step's parallel limits before the warm-up starts its own loading.
            self->_bundleService->ResetSetMaxInProcessing(bundles::LoadingLayer::Cached);
            self->_bundleService->ResetSetMaxInProcessing(bundles::LoadingLayer::Network);
            self->_bundleService->ResetSetMaxInProcessing(bundles::LoadingLayer::Memory);
            self->WarmUp();
          });
        });
    _loading = loading;
    loading->LoadRequired();  // held by `loading` while it may end inside the call
  });
}

// The scene needs both the end of the video and the end of the sound step, and whichever comes
// last opens it. If the video ends first, only the flag is set here and the sound step's OnOk
// reads it later.
void LoadingSceneViewModel::OpenVideo() {
  auto weak = WeakFrom(this);
  auto video = std::make_shared<LoadingVideoPopupNavigation>();
  video
      ->IfOpen([weak](LoadingVideoPopupNavigation&) {
        if (auto self = weak.lock()) self->_videoFinished = false;
      })
      .IfPlayFinished([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->_videoFinished = true;
        // The threshold works because this part has weight 1, so its full value is 1. With a
        // weight of 2, half of the sound packages would already pass the test.
        if (self->GetReported(Part::LoadRequiredSoundPackages) >= 1) {
          self->OpenScene(self->_isUserRevived);
        }
      });
  _video = video;
  video->Open();
}

// Second pass through the bundle service, built like the download but reported under its own part.
// It starts only after the required bundles are loaded, and its success leads to the sound step.
void LoadingSceneViewModel::WarmUp() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    // The flag stays raised until this step's OnOk lowers it.
    BundlesLoading.Set(true);
    auto weak = WeakFrom(this);
    auto loading = _bundleService->WatchProgress();
    loading
        ->OnStart([weak] {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("WarmupStart");
          // A value of 0 leaves the overall bar where it is but makes the warm-up label current
          // before the first item is done.
          self->_progress->Report(Part::BundlesWarmUp, 0);
        })
        .OnProgress([weak](int32_t done, int32_t total) {
          auto self = weak.lock();
          if (!self) return;
          self->SetFullProgress(done, total);
          self->SetBundleProgress(Part::BundlesWarmUp, done, total);
        })
        .OnError([weak](const bundles::LoadingFailedError& error) {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("WarmupError", {{"Error", error.Message}});
          self->ReportDownloadFailure("Warmup", error.ToString());
        })
        .OnOk([weak] {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("WarmupComplete");
          self->BundlesLoading.Set(false);
          self->LoadRequiredSoundPackages();
        });
    _loading = loading;
    loading->Warmup();
  });
}

// Two kinds of progress arrive. The package count feeds the overall bar and the item label, while
// the loading fraction goes only to LoadingProgress. OnComplete ends the timing and lowers the
// loading flag; OnOk alone moves the road on.
void LoadingSceneViewModel::LoadRequiredSoundPackages() {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    // Also here: packages already on the disk end without running the start action.
    _startTime = base::DateTime::UtcNow();
    auto weak = WeakFrom(this);
    auto handler = std::make_shared<SoundLoadingProgressLogHandler>();
    handler
        ->OnStart([weak] {
          auto self = weak.lock();
          if (!self) return;
          // Restarts the clock when loading really begins, so the logged time leaves out the wait
          // before it.
          self->_startTime = base::DateTime::UtcNow();
          self->LogEvent("SoundLoadStart");
          self->BundlesLoading.Set(true);
        })
        .OnProgress([weak](int32_t index, int32_t count) {
          if (auto self = weak.lock())
            self->SetBundleProgress(Part::LoadRequiredSoundPackages, index, count);
        })
        .OnLoadingProgress([weak](float progress) {
          if (auto self = weak.lock()) self->SetSoundBankLoadingProgress(progress);
        })
        .OnError([weak](const bundles::LoadingFailedError& error) {
          auto self = weak.lock();
          if (!self) return;
          self->LogEvent("SoundLoadError", {{"Error", error.Message}});
          self->ReportDownloadFailure("SoundsDownload", "Sound " + error.ToString());
        })
        .OnComplete([weak] {
          auto self = weak.lock();
          if (!self) return;
          if (self->_isNewUser) {
            self->LogEvent("SoundLoadComplete", {{"Time", self->ElapsedSeconds()}});
          } else {
            self->LogEvent("SoundLoadComplete");
          }
          self->BundlesLoading.Set(false);
        })
        .OnOk([weak] {
          auto self = weak.lock();
          if (!self) return;
          CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] {
            // Reported before _videoFinished is read. If the video is still playing, its end
            // callback finds this value of 1 and opens the scene itself.
            self->_progress->Report(Part::LoadRequiredSoundPackages, 1);
            if (self->_videoFinished) self->OpenScene(self->_isUserRevived);
          });
        });
    // Stored before Load, so the handler has an owner in the view model while the packages load.
    _soundHandler = handler;
    _soundPackageService->Load(handler);
  });
}

// Opens the location the user was last in, or the map when the model names no current scene. Both
// the video and the sound callbacks may call this.
void LoadingSceneViewModel::OpenScene(bool isRevive) {
  // The first call sets the flag and goes on; later ones return here. The flag is raised before
  // the work, so an exception below does not let a second call try again.
  if (std::exchange(_sceneRequested, true)) return;
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    LogEvent("FirstSceneStart");
    _qualityService->Apply(_qualityService->GetQualilitySettings()->QualitySetting);
    int32_t genderChanges = 0;
    std::string fileId;
    {
      // The braces end the read guard before any navigation starts. The gender count and file id
      // are copied out because the wrappers are reached through the guard's model and are not used
      // after it.
      auto guard = _models->Read();
      const ISpUserWrapperReadonly& user = guard.Model()->User();
      if (const StatsWrapperReadonly* stats = user.Stats()) genderChanges = stats->GenderChanges();
      const ISpScenesWrapperReadonly* scenes = user.Scenes();
      // No scenes wrapper or no current scene leaves fileId empty, which selects the map below.
      if (const ISpSceneWrapperReadonly* current = scenes ? scenes->Current() : nullptr) {
        fileId = current->FileId();
      }
    }
    // Reported when the scene is requested, not when it has opened, since the form is closed soon
    // after the opening.
    _progress->Report(Part::OpenScene, 1);
    _screenService->SystemSetting();

    auto weak = WeakFrom(this);
    // A request dropped by the scene service before its scene opened stops the road visibly.
    auto onClosedUnopened = [weak](const std::string& name, bool opened) {
      auto self = weak.lock();
      // A close after a normal opening is the everyday case and is ignored; only a close with
      // opened still false becomes an error.
      if (!self || opened) return;
      self->DisposeWatchdog();
      self->OnError(std::make_exception_ptr(
          base::TimeoutException(base::Format("Scene '{0}' was closed before it opened", name))));
    };
    if (fileId.empty()) {
      auto navigation = std::make_shared<MapSceneNavigation>();
      // Shared by the open and close callbacks of this one navigation, so the close callback can
      // tell whether the scene ever opened, even after the view model is gone.
      auto opened = std::make_shared<bool>(false);
      navigation
          ->IfOpen([weak, opened, isRevive](MapSceneNavigation&) {
            *opened = true;
            auto self = weak.lock();
            if (!self) return;
            // The lambda may capture self by reference because OnSceneOpened calls it before
            // returning.
            self->OnSceneOpened(core::LayerId::Map,
                                [&self, isRevive] { self->GreetOnTheMap(isRevive); });
          })
          .IfClose([onClosedUnopened, opened](MapSceneNavigation&) {
            onClosedUnopened("MapScene", *opened);
          });
      _scene = navigation;
      // Started before Open, so that a scene that opens inside the call finds the timer and
      // disposes of it.
      StartSceneWatchdog("MapScene");
      navigation->Open();
      return;
    }
    // For a name the check rejects, no navigation and no watchdog is created.
    if (!LocationSceneNavigation::CheckSceneName(fileId, *_errorService)) return;
    auto navigation = std::make_shared<LocationSceneNavigation>(fileId);
    auto opened = std::make_shared<bool>(false);
    navigation
        ->IfOpen([weak, opened, genderChanges](LocationSceneNavigation&) {
          *opened = true;
          auto self = weak.lock();
          if (!self) return;
          // Same path as for the map, but with the Ground layer for the sound listener and the
          // gender count, read earlier, for the greeting.
          self->OnSceneOpened(core::LayerId::Ground,
                              [&self, genderChanges] { self->GreetInTheLocation(genderChanges); });
        })
        .IfClose([onClosedUnopened, opened, fileId](LocationSceneNavigation&) {
          onClosedUnopened(fileId, *opened);
        });
    _scene = navigation;
    StartSceneWatchdog(fileId);
    navigation->Open();
  });
}

// The flag and the timer come first, so a timeout already queued on the main thread does nothing
// when its turn comes. The loading form is then closed before greet opens popups. The caller's
// locked self keeps this object alive if closing the form lets go of it.
void LoadingSceneViewModel::OnSceneOpened(core::LayerId listenerLayer,
                                          const std::function<void()>& greet) {
  _sceneOpened = true;
  DisposeWatchdog();
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    LogEvent("FirstSceneOpenComplete");
    _soundService->MoveListenerToLayer(static_cast<int32_t>(listenerLayer));
    if (const auto& navigation = Navigation(); navigation && navigation->IsOpened()) {
      navigation->Close();
    }
    greet();
  });
}

// A revived user sees the death popup first, and the store connection and the other popups wait
// until it closes. The close callback holds entry strongly, because the loading form is closed by
// then and the view model may no longer exist.
void LoadingSceneViewModel::GreetOnTheMap(bool isRevive) {
  auto entry = MakeFirstEntry();
  if (!isRevive) {
    entry->TryOpenPopups();
    return;
  }
  auto death = std::make_shared<DeathPopupNavigation>(true);
  death->IfClose([entry](DeathPopupNavigation&) {
    entry->TryConnectToStore();
    entry->TryOpenPopups();
  });
  death->Open();
}

// Offers the hero choice to a user who has never changed gender, provided the static data lists
// appearances: a count of 0 opens the hero popup, a count of 1 goes to the first popup instead.
// Missing static data also takes the second path.
void LoadingSceneViewModel::GreetInTheLocation(int32_t genderChanges) {
  auto entry = MakeFirstEntry();
  const auto data = _staticData->Data();
  const bool appearances = data && data->UserHero && data->UserHero->Appearances;
  if (!appearances || genderChanges != 0) {
    entry->TryShowFirstPopup();
    return;
  }
  auto heroSelect = std::make_shared<HeroSelectPopupNavigation>();
  heroSelect->IfClose([entry](HeroSelectPopupNavigation&) { entry->TryConnectToStore(); });
  heroSelect->Open();
}

// Copies the flag and the shared services out of the view model, so the greeting can outlive it.
std::shared_ptr<const LoadingSceneViewModel::FirstEntry> LoadingSceneViewModel::MakeFirstEntry() {
  auto entry = std::make_shared<FirstEntry>();
  entry->isNewUser = _isNewUser;
  entry->firstPopupOpener = _firstPopupOpener;
  entry->models = _models.Get();
  entry->socialPlatforms = _socialPlatforms.Get();
  entry->errorService = _errorService.Get();
  return entry;
}

void LoadingSceneViewModel::FirstEntry::TryOpenPopups() const {
  Run([](const FirstEntry& entry) {
    // Both openers work under the same guard, the map event first. If it throws, the first-popup
    // opener is skipped and Run reports the error.
    auto guard = entry.models->ReadOrUseCurrent();
    MapEventPopupOpener().TryShowPopup(guard);
    entry.firstPopupOpener->TryShowPopup(guard, entry.isNewUser, false);
  });
}

// The location's variant of TryOpenPopups, without the map event popup.
void LoadingSceneViewModel::FirstEntry::TryShowFirstPopup() const {
  Run([](const FirstEntry& entry) {
    auto guard = entry.models->ReadOrUseCurrent();
    entry.firstPopupOpener->TryShowPopup(guard, entry.isNewUser, false);
  });
}

void LoadingSceneViewModel::FirstEntry::TryConnectToStore() const {
  Run([](const FirstEntry& entry) {
    LoadingSceneLog().Debug("Try connect to store");
    // Without credentials there is only a warning; the popups that follow in the caller still run.
    if (entry.socialPlatforms->Credentials()) {
      entry.socialPlatforms->ConnectUserToStore();
    } else {
      LoadingSceneLog().Warn("Authenticate. Social platforms not ready!. Continue...");
    }
  });
}

// Stops every exception of a greeting step here, since the steps also run from popup close
// callbacks with no CatchAndRoute around them. A failed store connection therefore does not keep
// TryOpenPopups from running after it.
void LoadingSceneViewModel::FirstEntry::Run(
    const std::function<void(const FirstEntry&)>& step) const {
  try {
    step(*this);
  } catch (...) {
    LoadingSceneLog().Error("Error on login", std::current_exception());
    ReportLoadingError(*errorService, std::current_exception());
  }
}

// Turns a scene that never opens into a TimeoutException for OnError. The timer callback only
// passes the work on to the main thread, where the state is checked.
void LoadingSceneViewModel::StartSceneWatchdog(const std::string& sceneName) {
  DisposeWatchdog();
  auto weak = WeakFrom(this);
  // Taken now and captured, so the timer callback need not reach into the view model for it.
  std::shared_ptr<core::IMainThreadEvents> mainThreadEvents = _mainThreadEvents.Get();
  _watchdog = _timerFactory->Create(
      [weak, mainThreadEvents, sceneName](core::ITimer&) {
        // On a pool thread: nothing of the view model is touched here.
        mainThreadEvents->DispatchOrEnqueue("LoadingSceneViewModel.Watchdog", [weak, sceneName] {
          auto self = weak.lock();
          // Time passes between queuing and running, so everything is checked again: the view
          // model may be gone or disabled, the scene may have opened, or the timer may have been
          // disposed of.
          if (!self || !self->Enabled() || self->_sceneOpened || !self->_watchdog) return;
          self->DisposeWatchdog();
          self->OnError(std::make_exception_ptr(base::TimeoutException(base::Format(
              "Scene '{0}' did not open within {1} s", sceneName, SceneOpenTimeoutSeconds))));
        });
      },
      std::chrono::seconds(SceneOpenTimeoutSeconds), base::Ticks(-1));
}

void LoadingSceneViewModel::DisposeWatchdog() {
  // The member is null before Dispose runs, so a second call does nothing and a queued timeout
  // sees that it was cancelled.
  if (_watchdog) std::exchange(_watchdog, nullptr)->Dispose();
}

// Testing current for 0 avoids 0 / 0 when there is nothing to load. The cast keeps the fraction: 3
// of 4 gives 0.75, where integer division would give 0. The label reads "3 / 4".
void LoadingSceneViewModel::SetBundleProgress(LoadingPart part, int32_t current, int32_t total) {
  _progress->Report(part, current == 0 ? 0.0 : static_cast<double>(current) / total);
  ItemsToLoad.Set(base::Format("{0} / {1}", current, total));
}

// The unweighted bar of the current step, which starts again from 0 with each step, unlike the
// overall Progress.
void LoadingSceneViewModel::SetFullProgress(int32_t current, int32_t total) {
  LoadingProgress.Set(current == 0 ? 0.0 : static_cast<double>(current) / total);
}

// Takes the fraction as it comes, with no division and no clamping.
void LoadingSceneViewModel::SetSoundBankLoadingProgress(float progress) {
  LoadingProgress.Set(static_cast<double>(progress));
}

// Wraps the text in an exception because the error service takes an exception_ptr. The source
// names the failed step: DownloadBundle, Warmup or SoundsDownload.
void LoadingSceneViewModel::ReportDownloadFailure(std::string_view source,
                                                  const std::string& message) {
  CatchAndRoute(*this, &LoadingSceneViewModel::OnError, [&] {
    _errorService->Handle(core::ErrorSource::Auth(std::string(source)),
                          std::make_exception_ptr(DownloadBundleException(message)),
                          core::ErrorHandlePolicy::Default);
  });
}

void LoadingSceneViewModel::LogEvent(std::string_view name,
                                     const core::IFirebaseService::Parameters& parameters) {
  // Analytics is optional: without the service the event is dropped and the road goes on.
  if (auto analytics = _analytics.Get()) analytics->LogEvent(name, parameters);
}

// Seconds since _startTime was last set, with one decimal: 12.34 becomes 12.3.
std::string LoadingSceneViewModel::ElapsedSeconds() const {
  return base::Format("{0:F1}", (base::DateTime::UtcNow() - _startTime).TotalSeconds());
}

// The handler given to CatchAndRoute throughout. It logs first, so the cause is on record even if
// the reporting below fails.
void LoadingSceneViewModel::OnError(const std::exception_ptr& e) {
  LoadingSceneLog().Error("Error on login", e);
  ReportLoadingError(*_errorService, e);
}

// Takes the service as a parameter and uses no view model state, so FirstEntry can call it after
// the form is gone. It falls back in stages: the error service, then a native dialog with both
// messages, then the log alone.
void LoadingSceneViewModel::ReportLoadingError(core::ILogicCmdErrorService& errorService,
                                               const std::exception_ptr& e) {
  try {
    errorService.Handle(core::ErrorSource::Auth("Login"), e, core::ErrorHandlePolicy::Default);
  } catch (...) {
    const std::string first = base::ExceptionMessage(e);
    // Read before the nested try, while the error service's own failure is still the current
    // exception; e is the original cause.
    const std::string second = base::ExceptionMessage(std::current_exception());
    LoadingSceneLog().Error("Critical error on error handling: " + first, e);
    try {
      std::make_shared<NativePopupNavigation>(
          "Login", "Critical error on loading:\r\n" + first + "\r\n" + second, DialogButton::Ok,
          true)
          ->Open();
    } catch (...) {
      LoadingSceneLog().Error("The critical error dialog failed", std::current_exception());
    }
  }
}

}  // namespace game
