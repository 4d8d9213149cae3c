#pragma once

// The frame's model step of the form benchmarks, apart from the game loop: main-thread actions,
// the model events, the refresh pass (only when the events could be delivered, as the loop does)
// and the view queues, with the number of twins it queued for the views.

#include <cstdint>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"

namespace game::bench {

template <class TMainThread, class TEvents, class TRefreshes>
int32_t ModelStep(TMainThread& mainThread, TEvents& events, TRefreshes& refreshes,
                  core::ToViewQueue& toView, core::ToViewModelQueue& toViewModel) {
  mainThread.Dispatch();
  if (events.TryDispatch()) refreshes.TryRefresh();
  const int32_t queued = toView.Count();
  toView.Dispatch();
  toViewModel.Dispatch();
  return queued;
}

}  // namespace game::bench
