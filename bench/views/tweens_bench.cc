// The cost of one frame of 500 running tweens on 500 objects: position, anchored position, colour,
// canvas-group alpha and rotation (the quaternion lerp) tweens, a third each of Once with long
// durations, Loop and PingPong, on the default curve, stepped by the engine host's routine runner.
// Beside it a plain loop computing the same eased fractions with the same curve and writing the
// same values, and the host's frame with the tweens stopped. Each reports the heap allocations of
// its timed frames per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/views/common/tweens/tweener.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/animation_curve.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/host.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"
#include "views/counting_new.h"

namespace {

using platform::engine::Color;
using platform::engine::Vector3;

// The kind goes by i % 5 and the style by i % 3, so all 15 pairs occur: 100 tweens of each kind,
// with 167 Once, 167 Loop and 166 PingPong.
constexpr int kTweenCount = 500;
constexpr float kTweenFrameTime = 1.0f / 60.0f;

class StillTweenClock final : public platform::engine::IFrameClock {
 public:
  std::chrono::steady_clock::time_point Now() override { return {}; }
  void SleepUntil(std::chrono::steady_clock::time_point) override {}
};

// What the plain loop needs of each tween: its kind, style, duration, ends and target.
struct DirectTween {
  // 0 is position, 1 anchored position, 2 colour, 3 canvas-group alpha and anything else rotation.
  // The switches in AddTween and WriteDirectTween must agree on these numbers.
  int kind = 0;
  game::TweenStyle style = game::TweenStyle::Once;
  float duration = 1.0f;
  float elapsed = 0.0f;
  bool forward = true;
  Vector3 from;
  Vector3 to;
  Color colorFrom;
  Color colorTo;
  // AddTween fills just the pointer that belongs to the kind and leaves the other three null, so a
  // write must pick its target by `kind`.
  platform::engine::Transform* transform = nullptr;
  platform::engine::RectTransform* rect = nullptr;
  platform::engine::Image* image = nullptr;
  platform::engine::CanvasGroup* group = nullptr;
};

// 500 objects, each with one tween of the five kinds in turn, started.
struct TweensBench {
  TweensBench() {
    platform::engine::HostOptions options;
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    host.emplace(std::move(options), std::make_shared<StillTweenClock>());
    auto root = host->CreateObject("Tweens");
    for (int i = 0; i < kTweenCount; ++i) AddTween(*root, i);
    host->RunFrame(kTweenFrameTime);  // starts the components
  }
  ~TweensBench() { host.reset(); }

  static game::TweenStyle StyleOf(int i) {
    switch (i % 3) {
      case 0:
        return game::TweenStyle::Once;
      case 1:
        return game::TweenStyle::Loop;
      default:
        return game::TweenStyle::PingPong;
    }
  }

  void AddTween(platform::engine::GameObject& root, int i) {
    auto object = platform::engine::GameObject::Create("T" + std::to_string(i), root);
    DirectTween direct;
    direct.kind = i % 5;
    direct.style = StyleOf(i);
    // A Once tween of 1000 seconds lasts about 60000 frames, to stay running through the timing.
    // The others take 1.00 to 1.06 seconds by i % 7, which spreads their turns over several
    // frames: tween 4 is a Loop of 1.04 seconds.
    direct.duration =
        direct.style == game::TweenStyle::Once ? 1000.0f : 1.0f + 0.01f * static_cast<float>(i % 7);
    direct.from = Vector3{0, 0, 0};
    direct.to = Vector3{100, 50, 90};
    direct.colorFrom = Color{1, 0, 0, 1};
    direct.colorTo = Color{0, 0, 1, 0};
    game::Tweener* tweener = nullptr;
    switch (direct.kind) {
      case 0: {
        direct.transform = &object->GetTransform();
        tweener = object->AddComponent<game::TweenPosition>().get();
        break;
      }
      case 1: {
        // The component to be written is added before its tween, as in the colour and alpha cases,
        // so it is already on the object when the tween arrives.
        direct.rect = object->AddComponent<platform::engine::RectTransform>().get();
        tweener = object->AddComponent<game::TweenAnchoredPosition>().get();
        break;
      }
      case 2: {
        direct.image = object->AddComponent<platform::engine::Image>().get();
        auto tween = object->AddComponent<game::TweenColor>();
        // Colours have their own pair of ends. The vector ends set further down for all kinds play
        // no part in the plain loop's colour write.
        tween->_colorFrom = direct.colorFrom;
        tween->_colorTo = direct.colorTo;
        tweener = tween.get();
        break;
      }
      case 3: {
        direct.group = object->AddComponent<platform::engine::CanvasGroup>().get();
        // Alpha is taken from x alone, so the end is 1 there instead of the 100 used for
        // positions.
        direct.to = Vector3{1, 0, 0};
        tweener = object->AddComponent<game::TweenCanvasGroupAlpha>().get();
        break;
      }
      default: {
        direct.transform = &object->GetTransform();
        auto tween = object->AddComponent<game::TweenRotation>();
        // Selects the mode that the default case of WriteDirectTween reproduces.
        tween->UseQuaternionLerp = true;
        tweener = tween.get();
        break;
      }
    }
    // Ends, duration and style are all set before Play, so the tween starts with its final
    // settings.
    tweener->_from = direct.from;
    tweener->_to = direct.to;
    tweener->SetDuration(direct.duration);
    tweener->SetTweenStyle(direct.style);
    tweener->Play();
    tweeners.push_back(tweener);
    directs.push_back(direct);
  }

  bool AllRunning() const {
    return std::all_of(tweeners.begin(), tweeners.end(),
                       [](const game::Tweener* tweener) { return tweener->Running(); });
  }

  std::optional<platform::engine::Host> host;
  std::vector<game::Tweener*> tweeners;
  std::vector<DirectTween> directs;
};

void ReportTweenAllocations(benchmark::State& state, std::int64_t before) {
  // Read after the timed loop, when the count covers the frames that ran. With 1000 frames and
  // 2000 allocations the counter shows 2; with no frames it shows 0 instead of dividing by zero.
  const auto frames = static_cast<double>(state.iterations());
  const auto allocations = static_cast<double>(bench::CountedAllocations() - before);
  state.counters["allocs_per_frame"] = frames > 0 ? allocations / frames : 0.0;
}

void BM_Tweens500(benchmark::State& state) {
  TweensBench bench;
  if (!bench.AllRunning()) {
    state.SkipWithError("the tweens are not running");
    return;
  }
  // Taken after the objects are built and checked, so the setup's allocations stay out of the
  // figure.
  const std::int64_t before = bench::CountedAllocations();
  for (auto _ : state) bench.host->RunFrame(kTweenFrameTime);
  ReportTweenAllocations(state, before);
  // Asked again after the timing: a run long enough to finish the Once tweens would have measured
  // fewer than 500, and is reported as an error.
  if (!bench.AllRunning()) state.SkipWithError("a tween stopped");
}
BENCHMARK(BM_Tweens500);

// The same host frame with every tween stopped: what the engine's frame costs the 500 objects
// without a routine to step.
void BM_Tweens500Stopped(benchmark::State& state) {
  TweensBench bench;
  for (auto* tweener : bench.tweeners) tweener->Stop();
  const std::int64_t before = bench::CountedAllocations();
  for (auto _ : state) bench.host->RunFrame(kTweenFrameTime);
  ReportTweenAllocations(state, before);
}
BENCHMARK(BM_Tweens500Stopped);

// The fraction of one step, as the runner computes it.
float DirectTweenStep(DirectTween& tween) {
  tween.elapsed += kTweenFrameTime;
  // The clamp makes the step that passes the duration land exactly on an end: 1 going forward, 0
  // going back. The fraction is taken before the reset below, so that end value is written.
  const float p = std::clamp(tween.elapsed / tween.duration, 0.0f, 1.0f);
  const float fraction = tween.forward ? p : 1.0f - p;
  if (tween.elapsed >= tween.duration && tween.style != game::TweenStyle::Once) {
    // The overshoot is dropped, not carried over. A duration of 1.01 is passed at step 61, at
    // about 1.0167, and the next round starts from 0. A Once tween skips this and stays at
    // fraction 1.
    tween.elapsed = 0.0f;
    if (tween.style == game::TweenStyle::PingPong) tween.forward = !tween.forward;
  }
  return fraction;
}

void WriteDirectTween(const DirectTween& tween, float c) {
  switch (tween.kind) {
    case 0:
      tween.transform->SetLocalPosition(game::TweenLerp(tween.from, tween.to, c));
      break;
    case 1: {
      const Vector3 value = game::TweenLerp(tween.from, tween.to, c);
      // z is left out: at c = 1 the vector (100, 50, 90) is written as (100, 50).
      tween.rect->SetAnchoredPosition(platform::engine::Vector2{value.x, value.y});
      break;
    }
    case 2: {
      // The channels are blended by hand here, so the fraction is limited first. Halfway, red,
      // blue and alpha are each 0.5.
      const float t = std::clamp(c, 0.0f, 1.0f);
      const Color& a = tween.colorFrom;
      const Color& b = tween.colorTo;
      tween.image->GraphicColor = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t,
                                   a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
      break;
    }
    case 3:
      tween.group->Alpha = game::TweenLerp(tween.from, tween.to, c).x;
      break;
    default: {
      const auto a = platform::engine::Quaternion::Euler(tween.from);
      const auto b = platform::engine::Quaternion::Euler(tween.to);
      platform::engine::Quaternion q{a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c,
                                     a.z + (b.z - a.z) * c, a.w + (b.w - a.w) * c};
      // Blending two unit quaternions component by component generally gives one shorter than 1,
      // so it is scaled back to unit length before it is used as a rotation.
      const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
      // Written as a negation so that NaN is caught as well as zero; the transform then keeps its
      // last rotation.
      if (!(length > 0.0f)) break;
      q = {q.x / length, q.y / length, q.z / length, q.w / length};
      tween.transform->SetLocalRotation(q);
      break;
    }
  }
}

void BM_Tweens500Direct(benchmark::State& state) {
  TweensBench bench;
  // The tweens are stopped and the timed loop runs no host frame, so the figure holds the plain
  // loop's work alone. The host's share is what BM_Tweens500Stopped measures.
  for (auto* tweener : bench.tweeners) tweener->Stop();
  // Made before the allocation count is read, so building the curve is not charged to the frames.
  const auto curve = platform::engine::AnimationCurve::Linear01();
  const std::int64_t before = bench::CountedAllocations();
  for (auto _ : state) {
    for (auto& tween : bench.directs)
      WriteDirectTween(tween, curve.Evaluate(DirectTweenStep(tween)));
  }
  ReportTweenAllocations(state, before);
}
BENCHMARK(BM_Tweens500Direct);

}  // namespace

BENCHMARK_MAIN();
