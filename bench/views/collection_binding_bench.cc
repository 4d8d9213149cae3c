// The cost of bringing a 50-row list in step with its collection after a change that gives 10
// rows new items and leaves 40 as they were: the collection's dispatch, the 10 item views rebound
// in place (two text bindings a row), the dispatch of their pushes; the 40 untouched rows cost one
// comparison each. The engine host, the view queues, the layer lookup and the bindings are the
// real ones.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/views/binding.h"
#include "core/views/collection_binding.h"
#include "core/views/view.h"
#include "core/views/view_components.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/text.h"
#include "support/scoped_service.h"
#include "support/views/fixed_layer_service.h"

namespace {

// Times one update of a bound list by swapping item pointers in a plain vector, pushing the
// collection and draining the to-view queue until the label texts are written. A fixture builds
// the screen, the row template and all row view models once, so an iteration creates no row view
// models. Two sets of replacement rows take turns at the same positions, while the kept rows
// return as the same pointers. The resulting texts are read back once before timing, and a
// mismatch skips the run.
constexpr int32_t kListRows = 50;
// Has to divide the row count evenly, because filling and checking both use the quotient as a
// stride: 50 / 10 = 5 puts the changed rows at 0, 5, ... 45. With 15, the stride of 3 would fill
// rows 0 to 42 while the check also expected changes at 45 and 48.
constexpr int32_t kChangedRows = 10;

class ListRowBenchViewModel final : public core::RootSimpleViewModel {
 public:
  core::StringProperty Title;
  core::StringProperty Note;
  VIEW_MODEL(ListRowBenchViewModel, RootSimpleViewModel, VM_FIELD(Title), VM_FIELD(Note))
};

// A collection whose items the benchmark sets.
class ListRowsBench final : public core::CollectionBase {
 public:
  std::shared_ptr<core::IRootViewModel> Item(int32_t index) const override {
    // An index outside the vector throws; a negative one becomes a huge unsigned value and throws
    // too.
    return items.at(static_cast<std::size_t>(index));
  }
  int32_t Count() const override { return static_cast<int32_t>(items.size()); }

  // Plain storage: assigning to it notifies nobody, so a change has to be followed by a push of
  // the collection.
  std::vector<std::shared_ptr<core::IRootViewModel>> items;
};

class ListBenchViewModel final : public core::RootSimpleViewModel {
 public:
  ListRowsBench Rows;
  VIEW_MODEL(ListBenchViewModel, RootSimpleViewModel, VM_FIELD(Rows))
};

// Writes its text member into its object's text.
class ListTextBenchBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath Path;

  ENGINE_COMPONENT(ListTextBenchBinding, Component, EF(Path));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override { registrator.Register(&Path); }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    _property = pathwalker.FindProperty<std::optional<std::string>>(&Path);
    // Looked up on the binding's own object, so the text component has to sit beside it. Both
    // members are set before the subscription because its callback reads them; a property without
    // a value writes an empty text.
    _text = Owner().GetComponent<platform::engine::Text>().get();
    subscriber.Subscribe(_property, [this] { _text->SetText(_property->Value().value_or("")); });
  }
  void UnbindMembers() override { _property = nullptr; }

 private:
  std::shared_ptr<core::ViewProperty<std::optional<std::string>>> _property;
  platform::engine::Text* _text = nullptr;
};

// Time stands still at the clock's epoch and sleeping returns at once, so no real waiting through
// this clock enters the measurement.
class ListBenchClock final : public platform::engine::IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return {}; }
  void SleepUntil(std::chrono::steady_clock::time_point) override {}
};

std::shared_ptr<core::IRootViewModel> ListBenchRow(const std::string& title) {
  auto row = std::make_shared<ListRowBenchViewModel>();
  row->Title.Set(title);
  // The second text is derived from the first ("a3" gives "a3!"), which lets the check work out
  // both from the row's index.
  row->Note.Set(title + "!");
  return row;
}

// The host, the queues, a layer and the screen with its bound list.
struct ListBench {
  ListBench() {
    auto& registry = platform::engine::ComponentRegistry::Shared();
    core::RegisterViewComponents(registry);  // the item views are copied through it
    registry.Register<ListTextBenchBinding>();
    platform::engine::HostOptions options;
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    // Built here rather than in the member list, so that the component types are registered before
    // the host exists.
    host.emplace(std::move(options), std::make_shared<ListBenchClock>());
    auto ui = host->CreateObject("UI");
    ui->SetLayer(5);
    layers->AddLayer(2, ui);

    screen = platform::engine::GameObject::Create("Screen", *ui);
    // Kept inactive while the view, the list, its path and its template are put together;
    // activated only once they are all set.
    screen->SetActive(false);
    screen->AddComponent<core::View<ListBenchViewModel>>();
    auto list = platform::engine::GameObject::Create("List", *screen);
    list->SetLayer(5);
    // Created without a parent and left inactive: it serves as the source of the item views and is
    // not a row itself.
    rowTemplate = platform::engine::GameObject::Create("Row");
    rowTemplate->SetActive(false);
    rowTemplate->AddComponent<core::View<>>();
    // The order matters: the check reads child 0 as the title and child 1 as the note. Each name
    // serves as both the object's name and the binding's path.
    for (const char* member : {"Title", "Note"}) {
      auto label = platform::engine::GameObject::Create(member, *rowTemplate);
      label->AddComponent<platform::engine::Text>();
      label->AddComponent<ListTextBenchBinding>()->Path.SetPath(member);
    }
    rows = list->AddComponent<core::CollectionBinding>();
    rows->Path.SetPath("Rows");
    rows->Template = rowTemplate;
    screen->SetActive(true);
    // Borrowed from the screen's data context, and read only after the screen is activated.
    viewModel = dynamic_cast<ListBenchViewModel*>(
        screen->GetComponent<core::IView>()->DataContext()->ViewModel());

    for (int32_t i = 0; i < kListRows; ++i) kept.push_back(ListBenchRow("r" + std::to_string(i)));
    for (int32_t i = 0; i < kChangedRows; ++i) {
      changed[0].push_back(ListBenchRow("a" + std::to_string(i)));
      changed[1].push_back(ListBenchRow("b" + std::to_string(i)));
    }
  }
  // Members are destroyed in reverse order, which would release the rows, template and screen
  // before the host. The explicit reset ends the host first, while those references and the
  // service slots still stand.
  ~ListBench() { host.reset(); }

  // The kept rows with every fifth one taken from the `set`th changed list.
  void Show(int set) {
    auto& items = viewModel->Rows.items;
    // Starts again from the kept rows, so nothing of the previously shown set remains; the 40
    // others keep the identical pointers.
    items = kept;
    constexpr auto kStride = static_cast<std::size_t>(kListRows / kChangedRows);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kChangedRows); ++i) {
      // For example, item 3 of the set lands on row 15.
      items[i * kStride] = changed[set][i];
    }
    viewModel->Rows.Push();
    toViewQueue->Dispatch();  // the list in step, the rebound rows' pushes queued
    toViewQueue->Dispatch();  // their texts written
  }
  bool Shows(int set) const {
    const auto& views = rows->Views();
    if (views.size() != static_cast<std::size_t>(kListRows)) return false;
    for (std::size_t i = 0; i < views.size(); ++i) {
      const auto view = views[i].Get();
      // Inverts the placement: row 15 of set 0 has 15 % 5 == 0 and 15 / 5 = 3, so it must read
      // "a3" and "a3!", while row 16 must read "r16".
      const bool isChanged = i % (kListRows / kChangedRows) == 0;
      const std::string title = isChanged ? std::string(set == 0 ? "a" : "b") +
                                                std::to_string(i / (kListRows / kChangedRows))
                                          : "r" + std::to_string(i);
      auto& owner = view->Owner();
      if (owner.GetChild(0)->GetComponent<platform::engine::Text>()->GetText() != title ||
          owner.GetChild(1)->GetComponent<platform::engine::Text>()->GetText() != title + "!") {
        return false;
      }
    }
    return true;
  }

  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  std::shared_ptr<core::test::FixedLayerService> layers =
      std::make_shared<core::test::FixedLayerService>();
  // Declared after the services they are given and before the host, so the slots are filled before
  // the host starts.
  core::test::ScopedService<core::ToViewQueue> toViewSlot{toViewQueue};
  core::test::ScopedService<core::ToViewModelQueue> toViewModelSlot{toViewModelQueue};
  core::test::ScopedService<core::ILayerService> layerSlot{layers};
  std::optional<platform::engine::Host> host;
  std::shared_ptr<platform::engine::GameObject> screen;
  std::shared_ptr<platform::engine::GameObject> rowTemplate;
  std::shared_ptr<core::CollectionBinding> rows;
  ListBenchViewModel* viewModel = nullptr;
  std::vector<std::shared_ptr<core::IRootViewModel>> kept;
  std::vector<std::shared_ptr<core::IRootViewModel>> changed[2];
};

void BM_CollectionBinding50(benchmark::State& state) {
  ListBench bench;
  bench.Show(0);
  // Ending the warm-up on set 1 means that the first timed pass, with set 0, already changes ten
  // rows.
  bench.Show(1);
  if (!bench.Shows(1)) {
    state.SkipWithError("the rows do not show their items");
    return;
  }
  int set = 0;
  for (auto _ : state) {
    bench.Show(set);
    // Showing the same set twice would assign the same pointers again and leave no row to rebind.
    set = 1 - set;
  }
}
BENCHMARK(BM_CollectionBinding50);

}  // namespace
