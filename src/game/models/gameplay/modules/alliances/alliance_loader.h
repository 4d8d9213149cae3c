#pragma once

// Loads the player's alliance when the model needs one; the alliance module implements it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "base/atomic_shared_ptr.h"
#include "base/date_time.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/models/commands/cmd_interfaces.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class CompositeModel;
class ITimeService;

class IAllianceLoader {
 public:
  virtual ~IAllianceLoader() = default;

  // The user thread's turn, with the tick's edit guard: starts loading the player's alliance
  // when one is needed and none is loading, and returns at once otherwise.
  virtual void TryLoad(core::GuardRef<IGameplayModel> guard) = 0;
};

// Keeps the composite model's loaded alliance in step with the player's membership: a leader or
// member gets the alliance fetched, a changed or gone alliance id drops the
// loaded one first. At most one fetch is in flight; a failed one pauses the loader for Delay().
//
// Threads: TryLoad runs on the user thread under the tick's edit guard; the fetch's callbacks
// where its commands deliver them. The fetch in flight is an atomic; the earliest time of the next
// fetch is written under the composite model's edit guard and read under the tick's.
class AllianceLoader final : public core::Service, public IAllianceLoader {
 public:
  static base::TimeSpan Delay() { return base::TimeSpan::FromSeconds(15); }

  // Makes the fetch of an alliance (GetAllianceCmd::Make) with its error and finished callbacks
  // bound, not executed yet.
  using FetchFactory = std::function<std::shared_ptr<core::ILogicCmd<>>(
      int64_t allianceId, std::function<void()> onError, std::function<void()> onFinished)>;

  // ArgumentNullException "createFetch" without one.
  explicit AllianceLoader(FetchFactory createFetch);

  void TryLoad(core::GuardRef<IGameplayModel> guard) override;

 protected:
  void GetServices(core::Services& services) override;
  // Forgets the fetch in flight: its callbacks then change nothing of the loader's.
  base::Task OnUninitialize() override;

 private:
  void Reset();
  void StartFetch(int64_t allianceId);

  const FetchFactory _createFetch;
  core::Dep<core::IGuardService<CompositeModel>> _models;
  core::Dep<ITimeService> _time;
  base::AtomicSharedPtr<core::ILogicCmd<>> _fetch;
  std::optional<base::DateTime> _earliest;
};

}  // namespace game
