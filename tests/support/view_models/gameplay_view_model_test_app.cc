/*
 * Builds the models, queues and loop a view-model test runs on, and registers them under the
 * interfaces that view models ask for. The event and refresh queues work on one models service,
 * and the loop gets those same queues together with the main thread the refresh queue uses. The
 * clock is set last, to a fixed start time.
 */
#include "support/view_models/gameplay_view_model_test_app.h"

#include <memory>

#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/game_loop.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/normalizer.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_settings_storage.h"

namespace game::test {

// Members are initialised in the order the class declares them, not the order of this list. The
// declarations must therefore keep models ahead of both queues built on it, clock ahead of
// timeService, and every queue ahead of loop.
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
  // One object serves every listed interface, so a full and a read-only guard are asked of the
  // same models service.
  Add<CompositeModelService, core::IGuardService<CompositeModel>,
      core::IGuardService<IGameplayModel>, core::IGuardService<IGameplayModelReadonly>,
      core::IGuardService<ILoginModel>, core::IGuardService<ILoginModelReadonly>>(models);
  Add<ModelEventQueue, core::IEventQueue<CompositeModel>, core::IEventQueue<IGameplayModel>,
      core::IEventQueue<IGameplayModelReadonly>, core::IEventQueue<ILoginModel>,
      core::IEventQueue<ILoginModelReadonly>>(eventQueue);
  // Unlike the event queue, this one is listed only for the composite model and the two read-only
  // models.
  Add<ModelRefreshQueue, core::IRefreshableViewModelQueue<CompositeModel>,
      core::IRefreshableViewModelQueue<IGameplayModelReadonly>,
      core::IRefreshableViewModelQueue<ILoginModelReadonly>>(refreshQueue);
  Add<core::ToViewQueue>(toViewQueue);
  Add<core::ToViewModelQueue>(toViewModelQueue);
  // timeService was built from this same clock, so setting it here reaches both.
  clock->SetUtcNow(kStart);
}

// Defaulted here, where the includes above complete types the members may need for destruction.
GameplayViewModelTestApp::~GameplayViewModelTestApp() = default;

}  // namespace game::test
