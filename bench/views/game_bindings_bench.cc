// The cost of one frame of a window of 400 of the game's bindings: 100 integer texts with the
// format "x{0}", 100 integer activities between two values, 100 colours picked from four and 100
// sliders, every member set in the frame, then the view queue's dispatch and the handlers writing
// their controls. Beside it the same sets and dispatch with no subscriber and a plain loop doing
// the same formatting, comparisons and control writes. The engine host, the view queues and the
// bindings are the real ones.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/bindings/text_bindings.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/host.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kBindingsOfEachKind = 100;
// SetAll wraps the activity members at twice this bound, so over 100 successive values a badge is
// shown for 1 to 49 and hidden for 0 and for 50 to 99. Both outcomes of the comparison therefore
// come up.
constexpr int32_t kActivityUpperBound = 50;
// The colour members hold an index into this list. The bindings' Values, the plain loop and Shows
// must use the same order, and the size, 4, is the modulus SetAll applies.
const std::array<platform::engine::Color, 4> kBenchColours{
    platform::engine::Color{1, 0, 0, 1}, platform::engine::Color{0, 1, 0, 1},
    platform::engine::Color{0, 0, 1, 1}, platform::engine::Color{1, 1, 1, 1}};

// "T<i>", "A<i>", "C<i>" (integers), "S<i>" and "Max" (numbers).
class GameBindingsBenchViewModel final : public virtual core::IRootViewModel {
 public:
  GameBindingsBenchViewModel() {
    for (int32_t i = 0; i < kBindingsOfEachKind; ++i) {
      for (const char* prefix : {"T", "A", "C"}) {
        // The push order T, A, C fixes the layout that SetAll and the plain loop index by: row i
        // has its text at 3 * i, its activity at 3 * i + 1 and its colour at 3 * i + 2.
        ints.push_back(std::make_unique<core::IntProperty>());
        // The map keeps raw pointers. They stay valid while the vector grows, because each
        // property has its own heap allocation and just the unique_ptr moves.
        _byName.emplace(prefix + std::to_string(i), ints.back().get());
      }
      numbers.push_back(std::make_unique<core::DoubleProperty>());
      _byName.emplace("S" + std::to_string(i), numbers.back().get());
    }
    // SetAll leaves this member alone. The slider numbers run from 0 to 999 and so stay below it.
    max.Set(1000);
    _byName.emplace("Max", &max);
  }
  bool Enabled() const override { return _enabled; }
  void Enable() override {
    // Set before the event is raised, so a handler that asks Enabled() already gets true.
    _enabled = true;
    _ready.Raise();
  }
  void Disable() override { _enabled = false; }
  bool TryGetMember(std::string_view name, core::IViewModelMember*& value) override {
    // The std::less<> comparator lets the map be searched by string_view without building a
    // string. On a miss, `value` is left as the caller had it.
    const auto found = _byName.find(name);
    if (found == _byName.end()) return false;
    value = found->second;
    return true;
  }
  bool TryGetInnerViewModel(std::string_view /*name*/, core::IViewModel*& /*value*/) override {
    return false;
  }
  base::MulticastEvent<>& Ready() override { return _ready; }

  // Text, activity and colour members of each index in turn.
  std::vector<std::unique_ptr<core::IntProperty>> ints;
  std::vector<std::unique_ptr<core::DoubleProperty>> numbers;
  core::DoubleProperty max;

  // Every member a value derived from `value`: the colours' index stays in their list.
  void SetAll(int32_t value) {
    // One round per row of three. SetAll(107) gives the text 107, the activity 107 % 100 = 7, the
    // colour index 107 % 4 = 3 and, below, the slider 107.
    for (std::size_t i = 0; i < ints.size(); i += 3) {
      ints[i]->Set(value);
      ints[i + 1]->Set(value % (2 * kActivityUpperBound));
      ints[i + 2]->Set(value % static_cast<int32_t>(kBenchColours.size()));
    }
    for (const auto& number : numbers) number->Set(value % 1000);
  }

 private:
  std::map<std::string, core::IViewModelMember*, std::less<>> _byName;
  base::MulticastEvent<> _ready;
  bool _enabled = false;
};

class StillGameBindingsClock final : public platform::engine::IFrameClock {
 public:
  // Time stands still and SleepUntil returns at once, so the host gets no waiting from this clock.
  std::chrono::steady_clock::time_point Now() override { return {}; }
  void SleepUntil(std::chrono::steady_clock::time_point) override {}
};

// The host, the queues and the window of the 400 bindings, bound.
struct GameBindingsBenchWindow {
  GameBindingsBenchWindow() {
    platform::engine::HostOptions options;
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    host.emplace(std::move(options), std::make_shared<StillGameBindingsClock>());
    window = host->CreateObject("Window");
    // The window is inactive while the rows are built, so paths, formats and receivers are all in
    // place when the activation below binds them.
    window->SetActive(false);
    window->AddComponent<core::View<GameBindingsBenchViewModel>>();
    for (int32_t i = 0; i < kBindingsOfEachKind; ++i) AddRow(i);
    window->SetActive(true);
    // Fetched after the activation, since that is when the view has made its view model.
    viewModel = dynamic_cast<GameBindingsBenchViewModel*>(
        window->GetComponent<core::IView>()->DataContext()->ViewModel());
    // Delivers the pushes queued by the bind here, so that they do not fall into a later dispatch.
    toViewQueue->Dispatch();
  }
  // Ends the host ahead of the members, while the queue services are still registered and `window`
  // still holds its object. The raw control pointers must not be used after this.
  ~GameBindingsBenchWindow() { host.reset(); }

  void AddRow(int32_t i) {
    using platform::engine::GameObject;
    const std::string index = std::to_string(i);
    auto text = GameObject::Create("T" + index, *window)->AddComponent<platform::engine::Text>();
    auto textBinding = text->Owner().AddComponent<game::IntToTextBinding>();
    textBinding->Path.SetPath("T" + index);
    textBinding->Format = "x{0}";
    textBinding->TextReceiver = text;
    texts.push_back(text.get());

    // The badge is a sibling of the object carrying the binding, so hiding it does not deactivate
    // the binding's own object.
    auto badge = GameObject::Create("Badge" + index, *window);
    auto activity =
        GameObject::Create("A" + index, *window)->AddComponent<game::IntActivityBinding>();
    activity->Path.SetPath("A" + index);
    activity->CompareTypes = game::CompareTypes::BetweenTwoValues;
    activity->Reference = 0;
    activity->SecondReference = kActivityUpperBound;
    activity->ActivityTarget = badge;
    badges.push_back(badge.get());

    auto image = GameObject::Create("C" + index, *window)->AddComponent<platform::engine::Image>();
    auto colour = image->Owner().AddComponent<game::MultiColorBinding>();
    colour->Path.SetPath("C" + index);
    colour->GraphicsReceiver = image;
    colour->Values.assign(kBenchColours.begin(), kBenchColours.end());
    images.push_back(image.get());

    auto slider =
        GameObject::Create("S" + index, *window)->AddComponent<platform::engine::Slider>();
    auto sliderBinding = slider->Owner().AddComponent<game::SliderBinding>();
    sliderBinding->Slider = slider;
    sliderBinding->ValuePath.SetPath("S" + index);
    // One member feeds the maximum of all 100 sliders. As no frame sets it, the sliders' work per
    // frame comes from their values.
    sliderBinding->MaxValuePath.SetPath("Max");
    sliders.push_back(slider.get());
  }

  // Whether every control shows what SetAll(value) gave its member.
  bool Shows(int32_t value) const {
    const std::string text = "x" + std::to_string(value);
    const int32_t activity = value % (2 * kActivityUpperBound);
    // Both bounds are exclusive. For 7 the row must show "x7", a visible badge, the colour at
    // index 3 and a slider at 7; for 50 or 100 the badge must be hidden.
    const bool shown = 0 < activity && activity < kActivityUpperBound;
    const auto& colour = kBenchColours[static_cast<std::size_t>(value) % kBenchColours.size()];
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Exact float comparison holds here because whole numbers below 1000 have exact float
      // values.
      if (texts[i]->GetText() != text || badges[i]->ActiveSelf() != shown ||
          images[i]->GraphicColor != colour ||
          sliders[i]->Value() != static_cast<float>(value % 1000)) {
        return false;
      }
    }
    return true;
  }

  // Declaration order matters from here to `host`: the queues are made first, then registered as
  // services, all before the constructor's body creates the host. Destruction runs the other way.
  std::shared_ptr<core::ToViewQueue> toViewQueue = std::make_shared<core::ToViewQueue>();
  std::shared_ptr<core::ToViewModelQueue> toViewModelQueue =
      std::make_shared<core::ToViewModelQueue>();
  core::test::ScopedService<core::ToViewQueue> toViewSlot{toViewQueue};
  core::test::ScopedService<core::ToViewModelQueue> toViewModelSlot{toViewModelQueue};
  std::optional<platform::engine::Host> host;
  std::shared_ptr<platform::engine::GameObject> window;
  std::vector<platform::engine::Text*> texts;
  std::vector<platform::engine::GameObject*> badges;
  std::vector<platform::engine::Image*> images;
  std::vector<platform::engine::Slider*> sliders;
  GameBindingsBenchViewModel* viewModel = nullptr;
};

void BM_GameBindings400(benchmark::State& state) {
  GameBindingsBenchWindow bench;
  int32_t value = 7;
  bench.viewModel->SetAll(value);
  bench.toViewQueue->Dispatch();
  // Checked before timing, so bindings that write nothing are reported as an error and not as a
  // fast result.
  if (!bench.Shows(value)) {
    state.SkipWithError("the controls do not show their members");
    return;
  }
  for (auto _ : state) {
    // Each step changes the text, the colour index and the slider number: from 7 to 8 the index
    // goes from 3 to 0. The badge changes just at the edges, hidden at 50 and shown again at 101.
    bench.viewModel->SetAll(++value);
    bench.toViewQueue->Dispatch();
  }
}
BENCHMARK(BM_GameBindings400);

void BM_GameBindings400Direct(benchmark::State& state) {
  GameBindingsBenchWindow bench;
  // A second tree nobody is bound to: the same sets and dispatch, then the controls written.
  GameBindingsBenchViewModel unbound;
  // Built once outside the timed loop, so a frame pays for the formatting but not for making the
  // format.
  const base::RuntimeFormat format("x{0}");
  auto writeAll = [&] {
    for (std::size_t i = 0; i < bench.texts.size(); ++i) {
      bench.texts[i]->SetText(base::Format(format, unbound.ints[3 * i]->Value()));
      const int32_t activity = unbound.ints[3 * i + 1]->Value();
      bench.badges[i]->SetActive(0 < activity && activity < kActivityUpperBound);
      const int32_t pick = unbound.ints[3 * i + 2]->Value();
      // SetAll gives an index from 0 to 3, so the test passes each time; its cost is part of the
      // comparisons measured.
      if (pick >= 0 && pick < static_cast<int32_t>(kBenchColours.size())) {
        bench.images[i]->GraphicColor = kBenchColours[static_cast<std::size_t>(pick)];
      }
      // The range goes first, so the value is set under a maximum of 1000, above any number SetAll
      // gives.
      bench.sliders[i]->SetRange(bench.sliders[i]->MinValue(),
                                 static_cast<float>(unbound.max.Value()));
      bench.sliders[i]->SetValue(static_cast<float>(unbound.numbers[i]->Value()));
    }
  };
  int32_t value = 7;
  unbound.SetAll(value);
  bench.toViewQueue->Dispatch();
  writeAll();
  // The same check as for the bindings, so both benchmarks are held to the same result on the
  // controls.
  if (!bench.Shows(value)) {
    state.SkipWithError("the controls do not show their members");
    return;
  }
  for (auto _ : state) {
    unbound.SetAll(++value);
    bench.toViewQueue->Dispatch();
    writeAll();
  }
}
BENCHMARK(BM_GameBindings400Direct);

}  // namespace

BENCHMARK_MAIN();
