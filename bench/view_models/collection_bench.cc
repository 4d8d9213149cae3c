// The cost of synchronising a collection of 50 rows, as a screen's refresh does with its list:
// every row refilled with a changed value (each row's property queued), then the to-view
// dispatch that tells the list and the rows. The to-view queue is the real one, registered for
// the benchmark's scope.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kRows = 50;

// One row of a list: shows one value of its data item.
class ListRowViewModel final : public core::RootSimpleViewModel,
                               public core::ISettableViewModel<int32_t> {
 public:
  core::IntProperty Value;
  VIEW_MODEL(ListRowViewModel, core::RootSimpleViewModel, VM_FIELD(Value))

  void Set(const int32_t& value) override { Value.Set(value); }
};

// A synchronisation of 50 rows whose values all changed, and the dispatch of the notices.
void BM_CollectionSync50(benchmark::State& state) {
  auto toViewQueue = std::make_shared<core::ToViewQueue>();
  auto toViewModelQueue = std::make_shared<core::ToViewModelQueue>();
  core::test::ScopedService<core::ToViewQueue> toView{toViewQueue};
  core::test::ScopedService<core::ToViewModelQueue> toViewModel{toViewModelQueue};
  core::Collection<ListRowViewModel> rows;
  int32_t seen = 0;
  rows.GetViewCollection()->OnChange().Subscribe([&] { seen = rows.Count(); });
  std::vector<int32_t> data(kRows);
  int32_t value = 0;
  auto sync = [&] {
    ++value;
    for (int32_t i = 0; i < kRows; ++i) data[static_cast<size_t>(i)] = value + i;
    core::CollectionSetterExtensions::Set(rows, data);
    toViewQueue->Dispatch();
  };
  // The first synchronisation makes the rows, the second changes them, as every timed one does.
  sync();
  sync();
  bool synced = seen == kRows && rows.Count() == kRows;
  for (int32_t i = 0; synced && i < kRows; ++i) {
    synced = rows.At(i)->Value.GetViewProperty()->Value() == value + i;
  }
  if (!synced) {
    state.SkipWithError("the rows or their views do not show the data");
    return;
  }
  for (auto _ : state) sync();
  benchmark::DoNotOptimize(seen);
  state.counters["per_row"] =
      benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollectionSync50);

}  // namespace
