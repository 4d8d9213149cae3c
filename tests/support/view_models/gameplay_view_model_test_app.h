#pragma once

// A fixture for gameplay view models tested headless: the application with the test thread as
// main thread, the real composite model with its guard service, event queue and refresh queue,
// the real view queues pumped by the real game loop, a player's model with its module wrappers
// (SignIn), a clock the test sets and a localization from a table.

#include <functional>
#include <memory>
#include <utility>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "core/view_models/property.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/apps/game_loop.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/modules_user.h"
#include "support/recording_settings_storage.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/property_watch.h"

namespace game::test {

class GameplayViewModelTestApp : public core::test::MainThreadFixture {
 protected:
  using ModelEventQueue = core::EventQueue<CompositeModel, IGameplayModel, IGameplayModelReadonly,
                                           ILoginModel, ILoginModelReadonly>;
  using ModelRefreshQueue =
      core::RefreshableViewModelQueue<CompositeModel, IGameplayModelReadonly, ILoginModelReadonly>;

  static inline const base::DateTime kStart{2026, 1, 1, base::DateTimeKind::Utc};

  // The fixture's construction and registrations are defined in gameplay_view_model_test_app.cc,
  // its frames and edits in gameplay_view_model_test_app_frames.cc, compiled once for every test
  // that uses it.
  GameplayViewModelTestApp();
  ~GameplayViewModelTestApp() override;

  void SetUp() override { StartApp(); }

  // One pass of the game loop: main-thread actions, model events and then refreshes, notices,
  // inputs.
  void Frame();

  // Runs `edit` under the model's edit guard on the test thread; events raised there are
  // delivered at the next frame.
  void Edit(const std::function<void(CompositeModel&)>& edit);

  // Stores a player's model with its modules (UserWrapperChanged at the next frame).
  void SignIn();

  // Raises the player's normalization event, as the normalizer does after a normalization.
  void NormalizationTick();

  // Moves the clock by `seconds` and raises a normalization tick, then runs a frame.
  void TickAfter(double seconds);

  // The model's queues and the game loop, made in gameplay_view_model_test_app_loop.cc.
  static std::shared_ptr<ModelEventQueue> NewEventQueue(
      const std::shared_ptr<CompositeModelService>& models);
  static std::shared_ptr<ModelRefreshQueue> NewRefreshQueue(
      const std::shared_ptr<core::MainThread>& mainThread,
      const std::shared_ptr<CompositeModelService>& models);
  static std::shared_ptr<BasicGameLoop<CompositeModel>> NewLoop(
      const std::shared_ptr<core::MainThread>& mainThread,
      const std::shared_ptr<ModelEventQueue>& eventQueue,
      const std::shared_ptr<ModelRefreshQueue>& refreshQueue,
      const std::shared_ptr<core::ToViewQueue>& toViewQueue,
      const std::shared_ptr<core::ToViewModelQueue>& toViewModelQueue);

  template <class T>
  std::unique_ptr<core::test::PropertyWatch<T>> Watch(const core::IProperty<T>& property) {
    return std::make_unique<core::test::PropertyWatch<T>>(property.GetViewProperty(), frame);
  }

  // The services the player's module wrappers pull, before the application starts.
  CallLog calls;
  core::test::ScopedService<INormalizer> normalizer;
  core::test::ScopedService<IAutoRefresh> autoRefresh;
  core::test::ScopedService<IDynamicLocalSettingsService> localSettings;
  core::test::ScopedService<core::ClientSettingsService> clientSettings;

  std::shared_ptr<FakeTimeService> clock;
  core::test::ScopedService<ITimeService> timeService;
  std::shared_ptr<core::test::FakeLocalization> localization;
  core::test::ScopedService<core::ILocalization> localizationService;

  std::shared_ptr<CompositeModelService> models;
  std::shared_ptr<ModelEventQueue> eventQueue;
  std::shared_ptr<ModelRefreshQueue> refreshQueue;
  std::shared_ptr<core::ToViewQueue> toViewQueue;
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue;
  std::shared_ptr<BasicGameLoop<CompositeModel>> loop;
  test_support::LogCapture logs;
  int32_t frame = 0;  // of the last Frame()
};

}  // namespace game::test
