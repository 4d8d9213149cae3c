// The cost of one frame of a bound window: 400 bindings on 400 members of one view-model tree
// (300 paths in the window's view model, 100 through an inner view model named by a master path),
// every member set in the frame, then the view queue's dispatch and the 400 handlers writing their
// texts. Beside it the same sets and dispatch with no subscriber and a plain loop writing the same
// texts (direct member access); the same frame with 3-name paths (two inner view models deeper,
// the 100 also under the master); the first bind of the window at its activation; and a rebind of
// the whole window after an unbind (the walk is cached). The engine host, the view queues and the
// bindings are the real ones.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "core/views/binding.h"
#include "core/views/binding_master_path.h"
#include "core/views/game_object_extensions.h"
#include "core/views/view.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kOuterMembers = 300;
constexpr int32_t kInnerMembers = 100;

// A view model of many integer members named "V0", "V1", ..., and an optional inner one "Inner".
class WideBenchViewModel : public virtual core::IRootViewModel {
 public:
  explicit WideBenchViewModel(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      values.push_back(std::make_unique<core::IntProperty>());
      _byName.emplace("V" + std::to_string(i), values.back().get());
    }
  }
  bool Enabled() const override { return _enabled; }
  void Enable() override {
    _enabled = true;
    _ready.Raise();
  }
  void Disable() override { _enabled = false; }
  bool TryGetMember(std::string_view name, core::IViewModelMember*& value) override {
    const auto found = _byName.find(name);
    if (found == _byName.end()) return false;
    value = found->second;
    return true;
  }
  bool TryGetInnerViewModel(std::string_view name, core::IViewModel*& value) override {
    if (name != "Inner" || !inner) return false;
    value = inner.get();
    return true;
  }
  base::MulticastEvent<>& Ready() override { return _ready; }

  std::vector<std::unique_ptr<core::IntProperty>> values;
  std::shared_ptr<WideBenchViewModel> inner;

 private:
  std::map<std::string, core::IViewModelMember*, std::less<>> _byName;
  base::MulticastEvent<> _ready;
  bool _enabled = false;
};

// 300 members, and 100 in "Inner": the labels' paths are "V<i>".
class WindowBenchViewModel final : public WideBenchViewModel {
 public:
  static constexpr std::string_view kPathPrefix = "";

  WindowBenchViewModel() : WideBenchViewModel(kOuterMembers) {
    inner = std::make_shared<WideBenchViewModel>(kInnerMembers);
  }
  WideBenchViewModel& Outer() { return *this; }
  WideBenchViewModel& InnerLeaves() { return *inner; }
};

// The same members two inner view models deeper: the labels' paths are "Inner.Inner.V<i>", the
// 100 under the master "Inner" reaching one level further.
class DeepWindowBenchViewModel final : public WideBenchViewModel {
 public:
  static constexpr std::string_view kPathPrefix = "Inner.Inner.";

  DeepWindowBenchViewModel() : WideBenchViewModel(0) {
    inner = std::make_shared<WideBenchViewModel>(0);
    inner->inner = std::make_shared<WideBenchViewModel>(kOuterMembers);
    inner->inner->inner = std::make_shared<WideBenchViewModel>(kInnerMembers);
  }
  WideBenchViewModel& Outer() { return *inner->inner; }
  WideBenchViewModel& InnerLeaves() { return *inner->inner->inner; }
};

// Writes its integer member into its object's text.
class IntTextBenchBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath Path;

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override { registrator.Register(&Path); }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    _property = pathwalker.FindProperty<int32_t>(&Path);
    _text = Owner().GetComponent<platform::engine::Text>().get();
    subscriber.Subscribe(_property, [this] { _text->SetText(std::to_string(_property->Value())); });
  }
  void UnbindMembers() override { _property = nullptr; }

 private:
  std::shared_ptr<core::ViewProperty<int32_t>> _property;
  platform::engine::Text* _text = nullptr;
};

class StillBenchClock final : public platform::engine::IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return {}; }
  void SleepUntil(std::chrono::steady_clock::time_point) override {}
};

// The host, the queues and the window with its 400 bound labels (bound at once unless not asked).
template <class TViewModel>
struct BenchWindowOf {
  explicit BenchWindowOf(bool bind = true) {
    platform::engine::HostOptions options;
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    host.emplace(std::move(options), std::make_shared<StillBenchClock>());
    root = host->CreateObject("Windows");
    Build();
    if (bind) Activate();
  }
  ~BenchWindowOf() { host.reset(); }

  // A new inactive window under the root, in place of the last one.
  void Build() {
    if (window) platform::engine::DestroyImmediate(*window);
    texts.clear();
    viewModel = nullptr;
    window = platform::engine::GameObject::Create("Window", *root);
    window->SetActive(false);
    window->AddComponent<core::View<TViewModel>>();
    for (int32_t i = 0; i < kOuterMembers; ++i) AddLabel(*window, i);
    auto group = platform::engine::GameObject::Create("InnerGroup", *window);
    group->AddComponent<core::BindingMasterPath>()->MasterPath = "Inner";
    for (int32_t i = 0; i < kInnerMembers; ++i) AddLabel(*group, i);
  }
  // The first bind: activation, then the dispatch of the pushes.
  void Activate() {
    window->SetActive(true);
    viewModel =
        dynamic_cast<TViewModel*>(window->GetComponent<core::IView>()->DataContext()->ViewModel());
    toViewQueue->Dispatch();
  }

  void AddLabel(platform::engine::GameObject& parent, int32_t i) {
    auto label = platform::engine::GameObject::Create("L" + std::to_string(i), parent);
    texts.push_back(label->AddComponent<platform::engine::Text>().get());
    label->AddComponent<IntTextBenchBinding>()->Path.SetPath(std::string(TViewModel::kPathPrefix) +
                                                             "V" + std::to_string(i));
  }
  // Every member a new value.
  void SetAll(int32_t value) {
    for (const auto& property : viewModel->Outer().values) property->Set(value);
    for (const auto& property : viewModel->InnerLeaves().values) property->Set(value);
  }
  bool Shows(int32_t value) const {
    const std::string text = std::to_string(value);
    for (const auto* label : texts) {
      if (label->GetText() != text) return false;
    }
    return true;
  }

  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  core::test::ScopedService<core::ToViewQueue> toViewSlot{toViewQueue};
  core::test::ScopedService<core::ToViewModelQueue> toViewModelSlot{toViewModelQueue};
  std::optional<platform::engine::Host> host;
  std::shared_ptr<platform::engine::GameObject> root;
  std::shared_ptr<platform::engine::GameObject> window;
  std::vector<platform::engine::Text*> texts;  // outer labels first, then the inner ones
  TViewModel* viewModel = nullptr;
};

using BenchWindow = BenchWindowOf<WindowBenchViewModel>;

// One frame: every member set, then the dispatch.
template <class TViewModel>
void RunWindowFrameBench(benchmark::State& state) {
  BenchWindowOf<TViewModel> bench;
  int32_t value = 1;
  bench.SetAll(value);
  bench.toViewQueue->Dispatch();
  if (!bench.Shows(value)) {
    state.SkipWithError("the labels do not show their members");
    return;
  }
  for (auto _ : state) {
    bench.SetAll(++value);
    bench.toViewQueue->Dispatch();
  }
}

void BM_WindowFrame400(benchmark::State& state) {
  RunWindowFrameBench<WindowBenchViewModel>(state);
}
BENCHMARK(BM_WindowFrame400);

// The same frame through 3-name paths and masters (resolved once, at the bind).
void BM_WindowFrame400DeepPaths(benchmark::State& state) {
  RunWindowFrameBench<DeepWindowBenchViewModel>(state);
}
BENCHMARK(BM_WindowFrame400DeepPaths);

void BM_WindowFrame400Direct(benchmark::State& state) {
  BenchWindow bench;
  // A second tree nobody is bound to: the same sets and dispatch, then direct reads.
  WindowBenchViewModel unbound;
  auto setAll = [&](int32_t value) {
    for (const auto& property : unbound.values) property->Set(value);
    for (const auto& property : unbound.inner->values) property->Set(value);
  };
  auto writeAll = [&] {
    std::size_t i = 0;
    for (const auto& property : unbound.values) {
      bench.texts[i++]->SetText(std::to_string(property->Value()));
    }
    for (const auto& property : unbound.inner->values) {
      bench.texts[i++]->SetText(std::to_string(property->Value()));
    }
  };
  int32_t value = 1;
  setAll(value);
  bench.toViewQueue->Dispatch();
  writeAll();
  if (!bench.Shows(value)) {
    state.SkipWithError("the labels do not show their members");
    return;
  }
  for (auto _ : state) {
    setAll(++value);
    bench.toViewQueue->Dispatch();
    writeAll();
  }
}
BENCHMARK(BM_WindowFrame400Direct);

// The first bind of the window: its activation (registration, walk, lookups, subscriptions, the
// view model made) and the dispatch of the pushes. A fresh inactive window each time, untimed.
void BM_WindowBind400(benchmark::State& state) {
  BenchWindow bench(false);
  bench.viewModel = nullptr;
  bench.Activate();
  bench.SetAll(3);
  bench.toViewQueue->Dispatch();
  if (!bench.Shows(3)) {
    state.SkipWithError("the bound labels do not show their members");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    bench.Build();
    state.ResumeTiming();
    bench.Activate();
  }
}
BENCHMARK(BM_WindowBind400);

// Unbind and bind again every binding of the window, then the dispatch of their pushes.
void BM_WindowRebind400(benchmark::State& state) {
  BenchWindow bench;
  auto rebind = [&] {
    core::ForEachComponentRecursive<core::IBinding>(
        bench.window.get(), [](core::IBinding& binding) { binding.Unbind(); }, true);
    core::ForEachComponentRecursive<core::IBinding>(
        bench.window.get(), [](core::IBinding& binding) { binding.Bind(); }, true);
    bench.toViewQueue->Dispatch();
  };
  bench.SetAll(7);
  rebind();
  if (!bench.Shows(7)) {
    state.SkipWithError("the rebound labels do not show their members");
    return;
  }
  for (auto _ : state) rebind();
}
BENCHMARK(BM_WindowRebind400);

}  // namespace

BENCHMARK_MAIN();
