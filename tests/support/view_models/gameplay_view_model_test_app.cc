#include "support/view_models/gameplay_view_model_test_app.h"

#include <memory>

namespace game::test {

GameplayViewModelTestApp::GameplayViewModelTestApp()
    : normalizer(std::make_shared<RecordingNormalizer>(calls)),
      autoRefresh(std::make_shared<FakeAutoRefresh>()),
      localSettings(std::make_shared<DynamicLocalSettingsService>(
          std::make_shared<core::test::RecordingSettingsStorage>())),
      clientSettings(core::ClientSettingsService::Create(std::make_shared<core::BuildSettings>())),
      clock(std::make_shared<FakeTimeService>()),
      timeService(clock),
      localization(std::make_shared<core::test::FakeLocalization>()),
      localizationService(localization),
      models(std::make_shared<CompositeModelService>()),
      eventQueue(NewEventQueue(models)),
      refreshQueue(NewRefreshQueue(mainThread, models)),
      toViewQueue(std::make_shared<core::ToViewQueue>()),
      toViewModelQueue(std::make_shared<core::ToViewModelQueue>()),
      loop(NewLoop(mainThread, eventQueue, refreshQueue, toViewQueue, toViewModelQueue)) {
  Add<CompositeModelService, core::IGuardService<CompositeModel>,
      core::IGuardService<IGameplayModel>, core::IGuardService<IGameplayModelReadonly>,
      core::IGuardService<ILoginModel>, core::IGuardService<ILoginModelReadonly>>(models);
  Add<ModelEventQueue, core::IEventQueue<CompositeModel>, core::IEventQueue<IGameplayModel>,
      core::IEventQueue<IGameplayModelReadonly>, core::IEventQueue<ILoginModel>,
      core::IEventQueue<ILoginModelReadonly>>(eventQueue);
  Add<ModelRefreshQueue, core::IRefreshableViewModelQueue<CompositeModel>,
      core::IRefreshableViewModelQueue<IGameplayModelReadonly>,
      core::IRefreshableViewModelQueue<ILoginModelReadonly>>(refreshQueue);
  Add<core::ToViewQueue>(toViewQueue);
  Add<core::ToViewModelQueue>(toViewModelQueue);
  clock->SetUtcNow(kStart);
}

GameplayViewModelTestApp::~GameplayViewModelTestApp() = default;

}  // namespace game::test
