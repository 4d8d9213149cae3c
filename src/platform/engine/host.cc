/*
 * Drives the engine's frame: one live instance owns the long-lived roots, and its scene manager
 * owns the rest of the world. RunFrame without arguments works out a frame time from the clock or
 * a fixed step and hands it to the overload that runs the phases in order. Component hooks are
 * reached through GameObject's walk of the live lists, while lookups work on copied root lists.
 * Work that must not happen in mid-walk (messages from other threads, deferred destroys, the quit)
 * is queued or flagged and picked up at a set point of the frame.
 */
#include "platform/engine/host.h"

#include <cassert>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/graphic.h"
#include "platform/engine/input.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/transform.h"

namespace platform::engine {
namespace {

// Steps per second for fixed-step timing when the target rate is zero or negative, so the division
// in RunFrame has a positive divisor.
constexpr int kUnthrottledFixedStepRate = 30;

}  // namespace

Host::Host(HostOptions options, std::shared_ptr<IFrameClock> clock)
    : _options(std::move(options)), _clock(clock ? std::move(clock) : SteadyFrameClock()) {
  Host* expected = nullptr;
  // Claims the single slot before any shared state is touched. When this throws, the destructor
  // does not run, so the live host keeps its place in _current.
  if (!_current.compare_exchange_strong(expected, this)) {
    throw base::InvalidOperationException("Another engine host is alive.");
  }
  if (!_options.persistentDataPath.empty()) {
    std::error_code error;
    // True only when the directory was newly made, so an existing directory keeps its permissions.
    if (std::filesystem::create_directories(_options.persistentDataPath, error)) {
      std::filesystem::permissions(_options.persistentDataPath, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
    }
  }
  Application::SetVersion(_options.applicationVersion);
  Application::SetPersistentDataPath(_options.persistentDataPath.string());
  Application::SetDataPath(_options.dataPath.string());
  TextAsset::SetFolder(_options.resourcesPath);
  _audio->Init();
}

Host::~Host() {
  // Runs while _current still points here, so hooks called during the destruction can still reach
  // the host and Time.
  DestroyAll();
  TextAsset::SetFolder({});
  _current.store(nullptr, std::memory_order_release);
}

void Host::CheckMainThread() const {
  assert(std::this_thread::get_id() == _mainThread && "engine objects are main-thread only");
}

std::shared_ptr<GameObject> Host::CreateObject(std::string name) {
  CheckMainThread();
  auto object = GameObject::Create(std::move(name));
  AddObject(object);
  return object;
}

void Host::AddObject(const std::shared_ptr<GameObject>& object) {
  if (!object) throw base::ArgumentNullException("object");
  if (object->IsDestroyed()) {
    throw base::InvalidOperationException("The object " + object->Name() + " is destroyed.");
  }
  if (object->Parent()) object->GetTransform().SetParent(nullptr, true);
  if (object->_inWorld) {
    // Already a long-lived root: returning here keeps it from being listed twice.
    if (!object->_scene) return;
    object->DetachFromWorld();  // from its scene to the long-lived objects
  }
  // Listed before it is placed, because placing can activate it and its hooks may look it up
  // through FindObject.
  _objects.push_back(object);
  object->PlaceInWorld(nullptr);
}

std::vector<std::shared_ptr<GameObject>> Host::WorldRoots() const {
  auto roots = _objects;
  for (const auto& scene : _sceneManager.LoadedScenes()) {
    const auto sceneRoots = scene->RootObjects();
    roots.insert(roots.end(), sceneRoots.begin(), sceneRoots.end());
  }
  return roots;
}

void Host::ForgetRoot(const GameObject& object) {
  if (object._scene) {
    object._scene->ForgetRoot(object);
    return;
  }
  std::erase_if(_objects,
                [&](const std::shared_ptr<GameObject>& root) { return root.get() == &object; });
}

std::vector<std::shared_ptr<GameObject>> Host::FindObjectsWithTag(std::string_view tag) const {
  std::vector<std::shared_ptr<GameObject>> found;
  const auto roots = WorldRoots();
  // A stack filled in reverse, so the first root is popped first. With roots A and B and a child
  // A1 of A, the order is A, A1, B.
  std::vector<std::shared_ptr<GameObject>> pending(roots.rbegin(), roots.rend());
  while (!pending.empty()) {
    auto object = std::move(pending.back());
    pending.pop_back();
    // Skips the whole subtree, since nothing below an inactive object is active in the hierarchy.
    if (!object->ActiveInHierarchy()) continue;
    if (object->CompareTag(tag)) found.push_back(object);
    const auto children = object->Children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return found;
}

std::shared_ptr<GameObject> Host::FindObject(std::string_view name) const {
  const auto roots = WorldRoots();
  std::vector<std::shared_ptr<GameObject>> pending(roots.rbegin(), roots.rend());
  while (!pending.empty()) {
    auto object = std::move(pending.back());
    pending.pop_back();
    if (!object->ActiveInHierarchy()) continue;
    if (object->Name() == name) return object;
    const auto children = object->Children();
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

void Host::SendMessage(std::string objectName, std::string method, std::string text) {
  if (std::this_thread::get_id() == _mainThread) {
    DeliverMessage(objectName, method, text);
    return;
  }
  MainThreadQueue::Shared().Post(
      [objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        // Looks the host up again when the queue runs it, as the one that posted may be gone by
        // then; without a live host the message is dropped.
        if (Host* host = Host::Current()) host->DeliverMessage(objectName, method, text);
      });
}

void Host::DeliverMessage(const std::string& objectName, const std::string& method,
                          const std::string& text) {
  const auto object = FindObject(objectName);
  if (!object) {
    Console::Warning("SendMessage " + method + ": no object named " + objectName);
    return;
  }
  bool received = false;
  for (const auto& component : object->Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* receiver = dynamic_cast<IMessageReceiver*>(component.get())) {
      // The call stands left of the || so that later receivers still get the message after one has
      // accepted it.
      received = receiver->ReceiveMessage(method, text) || received;
    }
  }
  if (!received) Console::Warning("SendMessage " + method + " has no receiver on " + objectName);
}

template <class F>
void Host::ForEachComponent(std::optional<FramePass> only, F&& f) {
  // The live lists: a hook may add objects or components, which join from the next pass.
  GameObject::WalkWorld(*this, only, +f);
}

void Host::DestroyAtFrameEnd(std::shared_ptr<Object> object) {
  if (!object) return;
  _deferredDestroys.push_back(std::move(object));
}

void Host::RunDeferredDestroys() {
  // Destroys requested by these destructions wait for the next frame.
  auto pending = std::exchange(_deferredDestroys, {});
  for (const auto& object : pending) DestroyImmediate(*object);
}

void Host::RunFrame() {
  if (_paused || _finished) return;
  const int rate = Application::TargetFrameRate();
  if (_options.timing == HostOptions::Timing::FixedStep) {
    RunFrame(1.0f / static_cast<float>(rate > 0 ? rate : kUnthrottledFixedStepRate));
    return;
  }
  auto now = _clock->Now();
  float delta = 0.0f;
  if (_hasPreviousFrame) {
    if (rate > 0) {
      const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / rate));
      // At a rate of 50 the period is 20 ms. With the last scheduled start at 100 ms the target is
      // 120: arriving at 112 sleeps, arriving at 125 runs at once and still schedules 120, and
      // arriving at 145 re-bases to 145.
      const auto target = _scheduledFrameStart + period;
      if (now < target) {
        _clock->SleepUntil(target);
        now = _clock->Now();
        // Keeps the target and not the wake-up time, so oversleeping does not add up over the
        // frames.
        _scheduledFrameStart = target;
      } else if (now - target > period) {
        _scheduledFrameStart = now;  // late by more than a period: no burst of catch-up frames
      } else {
        _scheduledFrameStart = target;
      }
    } else {
      _scheduledFrameStart = now;
    }
    // Measured between actual starts, not scheduled ones, so the delta includes any oversleep.
    delta = std::chrono::duration<float>(now - _previousFrameStart).count();
  } else {
    _scheduledFrameStart = now;
  }
  _previousFrameStart = now;
  _hasPreviousFrame = true;
  RunFrame(delta);
}

void Host::RunFrame(float deltaTime) {
  CheckMainThread();
  if (_paused || _finished) return;
  _frameCount.fetch_add(1, std::memory_order_relaxed);
  const uint64_t frame = _frameCount.load(std::memory_order_relaxed);
  _deltaTime = deltaTime;
  // An exponential average; the first frame starts it.
  _smoothDeltaTime =
      frame == 1 ? deltaTime : _smoothDeltaTime + (deltaTime - _smoothDeltaTime) * 0.2f;
  _timeSinceStart += deltaTime;
  // Uses the scale in force as the frame begins: 0.02 s at scale 0.5 adds 0.01. A later change in
  // the frame alters DeltaTime at once but not this sum.
  _scaledTimeSinceStart += static_cast<double>(deltaTime * _timeScale);
  Input::BeginFrame();
  MainThreadQueue::Shared().Drain();
  // A hook a type does not override is Component's empty one: called once, it leaves its pass.
  ForEachComponent(FramePass::Start, [](Component& c) {
    if (c._started) return;
    // Set before the hook runs, so a nested pass cannot start the component twice.
    c._started = true;
    c.SyncFramePasses();
    if (c._frameHooks & Component::FramePassBit(FramePass::Start)) c.Call(&Component::OnStart);
  });
  ForEachComponent(FramePass::Update, [](Component& c) {
    // Checked at each visit because an earlier hook may have disabled the component, and one added
    // during the Start pass is not started until the next frame.
    if (c._started && c.IsActiveAndEnabled() &&
        (c._frameHooks & Component::FramePassBit(FramePass::Update))) {
      c.Call(&Component::OnUpdate);
    }
  });
  _routines.StepFrame(frame);
  _sceneManager.Step(frame);
  Resources::StepPending(frame);
  ForEachComponent(FramePass::LateUpdate, [](Component& c) {
    if (c._started && c.IsActiveAndEnabled() &&
        (c._frameHooks & Component::FramePassBit(FramePass::LateUpdate))) {
      c.Call(&Component::OnLateUpdate);
    }
  });
  // After the late update, so meshes dirtied by any of the hooks above are rebuilt in the same
  // frame.
  Graphic::RebuildDirtyGraphics();
  _routines.StepEndOfFrame(frame);
  RunDeferredDestroys();
  // A throwing handler is logged here so that a requested quit still runs.
  try {
    FrameEnded.Raise();
  } catch (...) {
    Console::Error("Host.FrameEnded: " + base::DescribeException(std::current_exception()));
  }
  if (_quitRequested.load()) RunQuit();
}

void Host::Pause() {
  if (_paused || _finished) return;
  // Set before the hooks, so a frame or a second Pause requested from one of them does nothing.
  _paused = true;
  ForEachComponent(std::nullopt, [](Component& c) { c.CallPause(true); });
}

void Host::Resume() {
  if (!_paused || _finished) return;
  _paused = false;
  ForEachComponent(std::nullopt, [](Component& c) { c.CallPause(false); });
}

void Host::RunQuit() {
  // Every component hears of the quit while the whole world still exists; destruction starts only
  // afterwards.
  ForEachComponent(std::nullopt, [](Component& c) { c.Call(&Component::OnAppQuit); });
  DestroyAll();
  _finished = true;
}

void Host::DestroyAll() {
  RunDeferredDestroys();
  _sceneManager.UnloadAll();
  // Iterates a copy, since ForgetRoot erases from _objects and would invalidate the iterators.
  auto objects = _objects;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) DestroyImmediate(**it);
  _objects.clear();
}

float Time::DeltaTime() {
  auto* host = Host::Current();
  return host ? host->DeltaTime() : 0.0f;
}

float Time::SmoothDeltaTime() {
  auto* host = Host::Current();
  return host ? host->SmoothDeltaTime() : 0.0f;
}

float Time::UnscaledDeltaTime() {
  auto* host = Host::Current();
  return host ? host->UnscaledDeltaTime() : 0.0f;
}

double Time::TimeSinceStart() {
  auto* host = Host::Current();
  return host ? host->TimeSinceStart() : 0.0;
}

double Time::ScaledTimeSinceStart() {
  auto* host = Host::Current();
  return host ? host->ScaledTimeSinceStart() : 0.0;
}

uint64_t Time::FrameCount() {
  auto* host = Host::Current();
  return host ? host->FrameCount() : 0;
}

float Time::TimeScale() {
  auto* host = Host::Current();
  // Falls back to 1, not 0, so that multiplying by the scale changes nothing when no host is
  // alive.
  return host ? host->TimeScale() : 1.0f;
}

void Time::SetTimeScale(float scale) {
  if (auto* host = Host::Current()) host->SetTimeScale(scale);
}

}  // namespace platform::engine
