#include "game/view_models/modules/inventory/simple_progress_view_model.h"

#include <limits>

namespace game {

void SimpleProgressViewModel::Set(double maxTime, double step) {
  _maxTime = maxTime;
  _step = step;
  MaxTime.Set(maxTime);
  CurrentTime.Set(_currentTime);
  MarkAsDirty();
}

void SimpleProgressViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  (void)guard;
  // The value may pass the maximum by less than one step, and stops there.
  if (!(_maxTime > 0) || !(_maxTime - _currentTime > std::numeric_limits<double>::denorm_min())) {
    return;
  }
  _currentTime += _step;
  MaxTime.Set(_maxTime);
  CurrentTime.Set(_currentTime);
}

}  // namespace game
