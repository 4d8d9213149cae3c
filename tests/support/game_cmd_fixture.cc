#include "support/game_cmd_fixture.h"

#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/auth_server_credentials.h"
#include "game/models/network/network_cmd_factory.h"
#include "logging/log_manager.h"

namespace game::test {

namespace {

// Forwards to the real UTC clock: two reads in one test may differ, and a test cannot set the time
// here.
struct GameCmdClock final : ITimeService {
  base::DateTime UtcNow() const override { return base::DateTime::UtcNow(); }
};

}  // namespace

// `events` is built from `mainThread`, `model` from `models` and `queue` from `autoRefresh`, so
// the class must keep declaring those first. The login, gameplay and read-only slots share
// ownership of `models` while pointing at one of its guards.
GameCmdServices::GameCmdServices()
    : mainThread(std::make_shared<core::test::FakeMainThread>()),
      events(std::make_shared<core::test::FakeMainThreadEvents>(mainThread)),
      errorService(std::make_shared<core::test::RecordingLogicCmdErrorService>()),
      models(std::make_shared<FakeCompositeModelService>(log)),
      model(models->Model()),
      settings(ServerSettingsService::Create()),
      clientSettings(core::ClientSettingsService::Create(std::make_shared<core::BuildSettings>())),
      normalizer(std::make_shared<RecordingNormalizer>(log)),
      autoRefresh(std::make_shared<FakeAutoRefresh>()),
      queue(std::make_shared<UserLogicCmdQueue>(autoRefresh)),
      _mainThreadSlot(mainThread),
      _eventsSlot(events),
      _errorServiceSlot(errorService),
      _loginSlot(
          std::shared_ptr<core::IGuardService<ILoginModelReadonly>>(models, &models->Login())),
      _gameplaySlot(
          std::shared_ptr<core::IGuardService<IGameplayModel>>(models, &models->Gameplay())),
      _readonlySlot(std::shared_ptr<core::IGuardService<IGameplayModelReadonly>>(
          models, &models->GameplayReadonly())),
      _settingsSlot(settings),
      _clientSettingsSlot(clientSettings),
      _staticSlot(std::make_shared<StaticDataService>()),
      _timeSlot(std::make_shared<GameCmdClock>()),
      _normalizerSlot(normalizer),
      _queueSlot(queue),
      _factorySlot(std::make_shared<NetworkCmdFactory>()) {
  logging::LogManager::TryInitializeDefault();
  auto& auth = model->login.auth;
  // The current id has to be a key of `clusters`; both are 1 here.
  auth.currentClusterId = 1;
  auth.clusters[1].SegmentAddresses = {"seg0.test", "seg1.test:8443"};
  settings->Put(std::make_shared<AuthServerCredentials>());
}

// Members are destroyed after this body, so both settings services still exist when they are
// cleared.
GameCmdServices::~GameCmdServices() {
  settings->Clear();
  clientSettings->Clear();
}

}  // namespace game::test
