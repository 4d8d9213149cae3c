#pragma once

// A progress value that grows by a fixed step on each per-tick refresh up to its maximum. It never
// asks for the ticks itself: its owner enables them on its subscriber.
//
// Threads: main thread only, as every view model.

#include "core/models/guards/guard.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class SimpleProgressViewModel : public RootGameplayRefreshableViewModel {
 public:
  core::DoubleProperty CurrentTime;
  core::DoubleProperty MaxTime;

  VIEW_MODEL(SimpleProgressViewModel, RootGameplayRefreshableViewModel, VM_FIELD(CurrentTime),
             VM_FIELD(MaxTime))

  // A new maximum and step; the current value is kept.
  void Set(double maxTime, double step);

 protected:
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  double _maxTime = 0;
  double _currentTime = 0;
  double _step = 0;
};

}  // namespace game
