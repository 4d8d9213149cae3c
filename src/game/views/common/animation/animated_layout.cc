/*
 * Staggers the show animations of sibling items and feeds time to shaders. An item finds its
 * controller at creation, then registers and plays either there or at enabling, as the
 * controller's condition says, and leaves the list when disabled. The controller's Play restarts
 * each listed item that still exists, which is how the binding replays a layout. Items and
 * controller hold each other through ObjectRef and check that the target is still there before
 * use. The shader components are independent of the layout and share only the wrapped clock.
 */
#include "game/views/common/animation/animated_layout.h"

#include <algorithm>
#include <cmath>

#include "core/view_models/collection.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"

namespace game {

void AnimatedLayoutController::Register(const std::shared_ptr<AnimatedLayoutItem>& item) {
  if (!item) return;
  const bool listed = std::any_of(_players.begin(), _players.end(),
                                  [&](const auto& player) { return player.Get() == item; });
  if (!listed) _players.emplace_back(item);
}

void AnimatedLayoutController::Unregister(const AnimatedLayoutItem& item) {
  // Entries whose item no longer exists are dropped along with the given one.
  std::erase_if(_players, [&](const auto& player) {
    auto held = player.Get();
    return !held || held.get() == &item;
  });
}

void AnimatedLayoutController::Play() {
  const auto players = _players;  // an item may unregister while it plays
  for (const auto& player : players) {
    if (auto item = player.Get()) item->Play();
  }
}

int AnimatedLayoutItem::CompareTo(const AnimatedLayoutItem& other) const {
  const auto mine = GetTransform().GetSiblingIndex();
  const auto theirs = other.GetTransform().GetSiblingIndex();
  return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void AnimatedLayoutItem::OnCreate() {
  _animation =
      Animation.Get() ? Animation.Get() : Owner().GetComponent<platform::engine::Animation>();
  // The controller is looked up on the direct parent only; without one the item logs an error and
  // disables itself.
  auto parent = Owner().Parent();
  auto controller = parent ? parent->GetComponent<AnimatedLayoutController>() : nullptr;
  if (!controller) {
    platform::engine::Console::Error("No Animated layout controller found...", *this);
    SetEnabled(false);
    return;
  }
  _animatedLayoutController = controller;
  if (controller->WhenToPlay() == PlayCondition::OnAwake) RegisterAndPlay();
}

void AnimatedLayoutItem::OnEnable() {
  auto controller = _animatedLayoutController.Get();
  if (controller && controller->WhenToPlay() == PlayCondition::OnEnable) RegisterAndPlay();
}

void AnimatedLayoutItem::OnDisable() {
  if (_coroutine) StopRoutine(_coroutine);
  _coroutine = {};
  if (auto controller = _animatedLayoutController.Get()) controller->Unregister(*this);
}

void AnimatedLayoutItem::RegisterAndPlay() {
  auto controller = _animatedLayoutController.Get();
  if (!controller) return;
  controller->Register(std::static_pointer_cast<AnimatedLayoutItem>(shared_from_this()));
  Play();
}

void AnimatedLayoutItem::Play() {
  // A running routine is stopped first, so an item has at most one and a replay starts from the
  // clip's beginning.
  if (_coroutine) StopRoutine(_coroutine);
  _coroutine = {};
  if (!Owner().ActiveInHierarchy()) return;
  _coroutine = StartRoutine(PlayRoutine());
}

platform::engine::Routine AnimatedLayoutItem::PlayRoutine() {
  auto animation = _animation.Get();
  auto clip = animation ? animation->Clip.Get() : nullptr;
  auto controller = _animatedLayoutController.Get();
  if (!clip || !controller) {
    _coroutine = {};
    co_return;
  }
  const std::string name = clip->Name();
  if (auto* state = animation->State(name)) {
    // Zero speed and time before Play keep the item in its starting pose during the wait.
    state->Speed = 0.0f;
    state->Time = 0.0f;
  }
  animation->Play(name);
  // With an initial delay of 0.2 and a delay of 0.1, the item at sibling index 3 waits 0.2 + 0.3 =
  // 0.5 seconds.
  const float wait = controller->InitialDelay() +
                     controller->Delay() * static_cast<float>(GetTransform().GetSiblingIndex());
  // The animation is released before each yield and fetched again afterwards, so the suspended
  // routine does not keep it alive and must expect it to be gone.
  animation.reset();
  co_yield std::make_shared<platform::engine::WaitSeconds>(wait);
  animation = _animation.Get();
  if (!animation) {
    _coroutine = {};
    co_return;
  }
  animation->Stop();
  // The speed has to return to 1 before the second Play, or the clip would stay frozen on its
  // first frame.
  if (auto* state = animation->State(name)) state->Speed = 1.0f;
  animation->Play(name);
  animation.reset();
  while (true) {
    animation = _animation.Get();
    if (!animation || !animation->IsPlaying()) break;
    animation.reset();
    co_yield nullptr;
  }
  // Clearing the handle on every way out keeps Play and OnDisable from stopping a routine that has
  // already ended.
  _coroutine = {};
}

void AnimatedLayoutBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _collection = pathwalker.FindCollection(&Path);
  subscriber.Subscribe(_collection, [this] {
    if (auto controller = LayoutController.Get()) controller->Play();
  });
}

namespace {

float ShaderTimeNow(float maxPeriod) {
  const auto now = static_cast<float>(platform::engine::Time::ScaledTimeSinceStart());
  // With a period of 1, a time of 2.75 gives 0.75; a period of zero or less turns the wrapping
  // off.
  return maxPeriod > 0.0f ? std::fmod(now, maxPeriod) : now;
}

}  // namespace

void ShaderTime::OnStart() {
  Materials.clear();
  for (const auto& reference : RendererToSetTime) {
    auto renderer = reference.Get();
    if (!renderer) continue;
    // Missing renderers and null materials are left out here, so OnUpdate can use the list without
    // checks.
    if (auto material = renderer->GetMaterial()) Materials.push_back(std::move(material));
  }
}

void ShaderTime::OnUpdate() {
  if (Materials.empty()) return;
  const float t = ShaderTimeNow(MaxPeriod);
  const int id = platform::engine::Shader::PropertyToID(ShaderTimeName);
  // For t = 0.5 the vector is (0.025, 0.5, 1, 1.5).
  for (const auto& material : Materials) material->SetVector(id, {t / 20.0f, t, 2 * t, 3 * t});
}

void ShaderTimeGlobal::OnUpdate() {
  platform::engine::Shader::SetGlobalFloat(ShaderTimeName, ShaderTimeNow(MaxPeriod));
}

}  // namespace game
