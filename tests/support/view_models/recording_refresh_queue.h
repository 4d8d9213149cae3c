#pragma once

// A refresh queue that only records: for fixtures whose view models hold refreshable children
// that the test does not run (their refreshes are queued and never run).

#include <vector>

#include "core/view_models/refreshable_view_model_queue.h"

namespace core::test {

template <class TModel>
class RecordingRefreshQueue final : public IRefreshableViewModelQueue<TModel> {
 public:
  void Enqueue(Refresh<TModel> refresh) override { queued.push_back(std::move(refresh)); }
  void Dequeue(const Refresh<TModel>& refresh) override { (void)refresh; }

  std::vector<Refresh<TModel>> queued;
};

}  // namespace core::test
