/*
 * Drives the bundle loading sequence as a chain of callbacks, each step starting the next: Start,
 * ApplyManifest, SignIn (with Accept at most once between two sign-ins), LoadRequired, Warmup and,
 * if asked for, LoadSoundPackages. The state lives in a shared road object that BundleRoadDriver
 * only reads. Command callbacks hold the road strongly, while the load and sound callbacks reach
 * it weakly. A step name is noted before its work begins, so the list stays in order even when a
 * step ends inside the call that starts it.
 */
#include "support/bundle_road_driver.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/commands/accept_user_agreement_cmd.h"
#include "game/models/login/commands/authenticate_cmd.h"
#include "game/models/login/commands/sign_in_cmd.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "support/sign_in_driver.h"

namespace test_support {

namespace {

// One list serves both setting and resetting the limits, so each layer that was limited is also
// reset.
constexpr bundles::LoadingLayer kBundleRoadLayers[] = {
    bundles::LoadingLayer::Cached, bundles::LoadingLayer::Memory, bundles::LoadingLayer::Network};

}  // namespace

// The fields are public for BundleRoadDriver's getters. An instance must be owned by a shared_ptr,
// since the steps call shared_from_this and weak_from_this.
class BundleRoadDriverRoad : public std::enable_shared_from_this<BundleRoadDriverRoad> {
 public:
  BundleRoadDriverRoad(int32_t layerLimit, bool soundPackages)
      : _layerLimit(layerLimit), _soundPackages(soundPackages) {}

  void Start();

  int32_t _layerLimit;
  bool _soundPackages;
  bool _started = false;
  // Set at either end of the road, success or failure; _loaded is set only on success, so done
  // without loaded means the road failed.
  bool _done = false;
  bool _loaded = false;
  // Set by Fail alone. A failed bundle load leaves it null and keeps its error in that load's
  // record.
  std::exception_ptr _error;
  std::vector<std::string> _steps;
  std::optional<std::string> _knownHash;
  std::optional<int64_t> _requiredSize;
  WatchedBundleLoad _required;
  WatchedBundleLoad _warmup;
  WatchedSoundLoad _sounds;

 private:
  class SoundHandler;

  void ApplyManifest(const std::optional<game::EngineManifestDtoV2>& manifest);
  void SignIn(const game::UserSocialData& socialData);
  void Accept(const game::UserSocialData& socialData);
  void LoadRequired(const std::shared_ptr<const game::GameSettings>& gameSettings);
  void Warmup();
  void LoadSoundPackages();
  // The watcher of one load, reporting into `load`; `onOk` runs after the ok is noted.
  std::shared_ptr<game::ILoggedBundlesLoading> Watch(
      WatchedBundleLoad BundleRoadDriverRoad::*load, const std::string& name,
      std::function<void(BundleRoadDriverRoad&)> onOk);
  void Fail(std::exception_ptr e);

  std::shared_ptr<game::IBundleService> _service;
  std::shared_ptr<game::ILoggedBundlesLoading> _loading;
};

void BundleRoadDriverRoad::Start() {
  // The flag is exchanged before anything else, so a second Start throws without touching the
  // steps or records of the first.
  if (std::exchange(_started, true)) {
    throw base::InvalidOperationException("The bundle road driver has started already");
  }
  _service = core::PullRequired<game::IBundleService>().Get();
  // Read before the command is made, so it is the hash the request carries, not one a new manifest
  // brings later.
  _knownHash = _service->GetManifestHash();
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::AuthenticateCmd>(_knownHash);
  cmd->IfOk([self](auto& c) {
       // Whatever ApplyManifest or SignIn throws here ends the road through Fail, so a waiting
       // test sees Done instead of running out of frames.
       try {
         const auto& output = c.Output()->Value.Value;
         if (!output.Success) {
           throw core::LogicException(0, "The authentication reply holds no login");
         }
         self->ApplyManifest(output.Success->EngineManifestDtoV2);
         self->SignIn(output.Success->SocialData.value_or(game::UserSocialData()));
       } catch (...) {
         self->Fail(std::current_exception());
       }
     })
      .IfError([self](auto& c) { self->Fail(c.Exception()); });
  _steps.emplace_back("Authenticate");
  cmd->Execute();
}

void BundleRoadDriverRoad::ApplyManifest(const std::optional<game::EngineManifestDtoV2>& manifest) {
  // Thrown into the catch of Start's ok handler, so a reply without a manifest gives
  // "Authenticate", "Failed" and no sign-in.
  if (!manifest) throw base::InvalidOperationException("The authentication sent no manifest");
  const std::string cdnUrl = manifest->CdnUrl.value_or("");
  // The presence of the text decides, not the hash: without it the service loads its stored
  // manifest and takes only the CDN address from the reply.
  if (manifest->ManifestSerialized) {
    _steps.emplace_back("Manifest from the reply");
    _service->SetManifest(cdnUrl, manifest->ManifestSerialized, manifest->ManifestHash);
  } else {
    _steps.emplace_back("Stored manifest");
    _service->LoadCachedManifest(cdnUrl);
  }
}

void BundleRoadDriverRoad::SignIn(const game::UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::SignInCmd>(socialData);
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->IfOk([self](auto& c) {
       try {
         const auto& result = c.Output()->Value.SignInResult;
         if (!result) throw core::LogicException(0, "The sign-in reply holds no result");
         self->LoadRequired(result->GameSettings);
       } catch (...) {
         self->Fail(std::current_exception());
       }
     })
      .IfError([self, socialData](auto& c) {
        // The step list doubles as the retry guard. A first agreement refusal gives "SignIn",
        // "UserAgreement.Accept", "SignIn"; if the second sign-in is refused the same way, the
        // earlier accept is found and the road fails instead of looping.
        if (IsAgreementRefusal(c.Exception()) &&
            std::find(self->_steps.begin(), self->_steps.end(), "UserAgreement.Accept") ==
                self->_steps.end()) {
          self->Accept(socialData);
        } else {
          self->Fail(c.Exception());
        }
      });
  _steps.emplace_back("SignIn");
  cmd->Execute();
}

void BundleRoadDriverRoad::Accept(const game::UserSocialData& socialData) {
  auto self = shared_from_this();
  auto cmd = std::make_shared<game::AcceptUserAgreementCmd>(
      std::vector<int32_t>{static_cast<int32_t>(game::UserAgreement::ProcessingPersonalDataEu)});
  // Signs in again with the same social data; the refused attempt gave no settings, so loading can
  // start only from the new reply.
  cmd->IfOk([self, socialData] { self->SignIn(socialData); }).IfError([self](auto& c) {
    self->Fail(c.Exception());
  });
  _steps.emplace_back("UserAgreement.Accept");
  cmd->Execute();
}

void BundleRoadDriverRoad::LoadRequired(
    const std::shared_ptr<const game::GameSettings>& gameSettings) {
  // Failover settings are optional, and when present they must reach the service before the loads
  // begin.
  if (gameSettings && gameSettings->NetworkFailover) {
    _service->SetFailoverSettings(*gameSettings->NetworkFailover);
  }
  _requiredSize = _service->GetRequiredBundlesSize();
  for (const auto layer : kBundleRoadLayers) _service->SetMaxInProcessingFor(layer, _layerLimit);
  _loading =
      Watch(&BundleRoadDriverRoad::_required, "LoadRequired", [](BundleRoadDriverRoad& road) {
        // The limits apply to the required load only; they are reset before Warmup starts so that
        // it runs at the service's own.
        for (const auto layer : kBundleRoadLayers) road._service->ResetSetMaxInProcessing(layer);
        road.Warmup();
      });
  _steps.emplace_back("LoadRequired");
  auto loading = _loading;  // held while the load may end inside the call
  loading->LoadRequired();
}

void BundleRoadDriverRoad::Warmup() {
  // Replaces the required load's watcher from within that watcher's ok callback. If the load ended
  // inside LoadRequired's call, the local copy there keeps the old object alive until the call
  // returns.
  _loading = Watch(&BundleRoadDriverRoad::_warmup, "Warmup", [](BundleRoadDriverRoad& road) {
    // With sound packages the road is not done yet: SoundHandler's OnOk sets both flags later.
    if (road._soundPackages) {
      road.LoadSoundPackages();
      return;
    }
    road._loaded = true;
    road._done = true;
  });
  _steps.emplace_back("Warmup");
  auto loading = _loading;
  loading->Warmup();
}

// Reports into the road, reached weakly: the sound service holds the handler while its routine
// runs.
class BundleRoadDriverRoad::SoundHandler final : public game::IAssetBundleLoadingProgressHandler {
 public:
  explicit SoundHandler(std::weak_ptr<BundleRoadDriverRoad> road) : _road(std::move(road)) {}

  void OnStart() override {
    if (auto road = _road.lock()) ++road->_sounds.starts;
  }
  void OnProgressChanged(int32_t progress, int32_t maxValue) override {
    if (auto road = _road.lock()) road->_sounds.counts.emplace_back(progress, maxValue);
  }
  void OnLoadingProgressChanged(float progress) override {
    if (auto road = _road.lock()) road->_sounds.progress.push_back(progress);
  }
  void OnOk() override {
    auto road = _road.lock();
    if (!road) return;
    ++road->_sounds.oks;
    // Keeps how many errors came before this ok: two failed packages followed by the ok add a 2.
    road->_sounds.errorsAtOk.push_back(road->_sounds.errors.size());
    road->_steps.emplace_back("SoundPackages ok");
    road->_loaded = true;
    road->_done = true;
  }
  void OnError(const bundles::LoadingFailedError& error) override {
    // Only recorded. A failed package does not end the road, which goes on waiting for OnOk.
    if (auto road = _road.lock()) road->_sounds.errors.push_back(error);
  }

 private:
  std::weak_ptr<BundleRoadDriverRoad> _road;
};

void BundleRoadDriverRoad::LoadSoundPackages() {
  _steps.emplace_back("SoundPackages");
  try {
    // A package list the client cannot use passes out of the call.
    core::PullRequired<game::ISoundPackageService>()->Load(
        std::make_shared<SoundHandler>(weak_from_this()));
  } catch (...) {
    Fail(std::current_exception());
  }
}

// The member pointer picks the record to fill, _required or _warmup, so both loads share these
// handlers. The name prefixes the step: "Warmup" gives "Warmup ok" or "Warmup failed".
std::shared_ptr<game::ILoggedBundlesLoading> BundleRoadDriverRoad::Watch(
    WatchedBundleLoad BundleRoadDriverRoad::*load, const std::string& name,
    std::function<void(BundleRoadDriverRoad&)> onOk) {
  // The road holds the loading: its callbacks reach the road weakly.
  std::weak_ptr<BundleRoadDriverRoad> weak = weak_from_this();
  auto loading = _service->WatchProgress();
  loading
      ->OnStart([weak, load] {
        if (auto self = weak.lock()) ++((*self).*load).starts;
      })
      .OnProgress([weak, load](int32_t loaded, int32_t total) {
        if (auto self = weak.lock()) ((*self).*load).counts.emplace_back(loaded, total);
      })
      .OnLoadingProgress([weak, load](float progress, int64_t loaded, int64_t total) {
        if (auto self = weak.lock()) ((*self).*load).progress.push_back({progress, loaded, total});
      })
      .OnError([weak, load, name](const bundles::LoadingFailedError& error) {
        auto self = weak.lock();
        if (!self) return;
        ((*self).*load).errors.push_back(error);
        self->_steps.push_back(name + " failed");
        // Ends the road without Fail, so no "Failed" step is added and onOk, which would start the
        // next step, is not run from here.
        self->_done = true;
      })
      .OnOk([weak, load, name, onOk = std::move(onOk)] {
        auto self = weak.lock();
        if (!self) return;
        ++((*self).*load).oks;
        // Noted before onOk, which may add the next step at once: "LoadRequired ok" must precede
        // "Warmup".
        self->_steps.push_back(name + " ok");
        onOk(*self);
      })
      .OnComplete([weak, load] {
        if (auto self = weak.lock()) ++((*self).*load).completes;
      });
  return loading;
}

void BundleRoadDriverRoad::Fail(std::exception_ptr e) {
  _error = std::move(e);
  _steps.emplace_back("Failed");
  _done = true;
}

BundleRoadDriver::BundleRoadDriver(int32_t layerLimit, bool soundPackages)
    : _road(std::make_shared<BundleRoadDriverRoad>(layerLimit, soundPackages)) {}

void BundleRoadDriver::Start() { _road->Start(); }

bool BundleRoadDriver::Done() const { return _road->_done; }
bool BundleRoadDriver::Loaded() const { return _road->_loaded; }
std::exception_ptr BundleRoadDriver::Error() const { return _road->_error; }
std::vector<std::string> BundleRoadDriver::Steps() const { return _road->_steps; }
std::optional<std::string> BundleRoadDriver::KnownHash() const { return _road->_knownHash; }
std::optional<int64_t> BundleRoadDriver::RequiredSize() const { return _road->_requiredSize; }
// The records are returned as copies, so one taken during a load does not grow; call again for
// later reports.
WatchedBundleLoad BundleRoadDriver::Required() const { return _road->_required; }
WatchedBundleLoad BundleRoadDriver::Warmup() const { return _road->_warmup; }
WatchedSoundLoad BundleRoadDriver::SoundPackages() const { return _road->_sounds; }

}  // namespace test_support
