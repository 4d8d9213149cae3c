#pragma once

// A fixture for gameplay view models tested headless: the application with the test thread as
// main thread, the real composite model with its guard service, event queue and refresh queue,
// the real view queues pumped by the real game loop, a player's model with its module wrappers
// (SignIn), a clock the test sets and a localization from a table.
//
// Light to include: the model, its queues, the loop and the player's modules are declared here
// only. The fixture is built, and its frames and edits run, in gameplay_view_model_test_app.cc,
// _loop.cc and _frames.cc, compiled once; a test includes what it uses of them itself (the
// composite model to edit it, the player's wrappers to read them, the queues to drive them).

#include <cstdint>
#include <functional>
#include <memory>

#include "base/date_time.h"
#include "support/call_log.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/main_thread_fixture.h"
#include "support/scoped_service.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/property_watch.h"

namespace core {
class ClientSettingsService;
class ToViewModelQueue;
class ToViewQueue;
template <class TModel, class... TViews>
class EventQueue;
template <class TModel, class... TViews>
class RefreshableViewModelQueue;
}  // namespace core

namespace game {
class CompositeModel;
class CompositeModelService;
class IAutoRefresh;
class IDynamicLocalSettingsService;
class IGameplayModel;
class IGameplayModelReadonly;
class ILoginModel;
class ILoginModelReadonly;
struct UserGameData;
class INormalizer;
template <class TModel>
class BasicGameLoop;
}  // namespace game

namespace game::test {

class GameplayViewModelTestApp : public core::test::MainThreadFixture {
 protected:
  using ModelEventQueue = core::EventQueue<CompositeModel, IGameplayModel, IGameplayModelReadonly,
                                           ILoginModel, ILoginModelReadonly>;
  using ModelRefreshQueue =
      core::RefreshableViewModelQueue<CompositeModel, IGameplayModelReadonly, ILoginModelReadonly>;

  static inline const base::DateTime kStart{2026, 1, 1, base::DateTimeKind::Utc};

  GameplayViewModelTestApp();
  ~GameplayViewModelTestApp() override;

  void SetUp() override { StartApp(); }

  // One pass of the game loop: main-thread actions, model events and then refreshes, notices,
  // inputs.
  void Frame();

  // Runs `edit` under the model's edit guard on the test thread; events raised there are
  // delivered at the next frame.
  void Edit(const std::function<void(CompositeModel&)>& edit);

  // Gives the player one segment ("seg0.test") in its current cluster: the game commands'
  // address, so that they reach a test's recording network factory.
  void ConnectSegment();

  // Stores a player's model with its modules (UserWrapperChanged at the next frame).
  void SignIn();
  // The same over the player's `data` (the world of player_world.h's NewPlayerWorldData, for one).
  void SignIn(std::shared_ptr<UserGameData> data);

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
