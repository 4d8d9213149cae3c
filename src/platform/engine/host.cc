#include "platform/engine/host.h"

#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "platform/engine/application.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/text_asset.h"

namespace platform::engine {
namespace {

constexpr int kUnthrottledFixedStepRate = 30;

}  // namespace

Host::Host(HostOptions options, std::shared_ptr<IFrameClock> clock)
    : _options(std::move(options)), _clock(clock ? std::move(clock) : SteadyFrameClock()) {
  Host* expected = nullptr;
  if (!_current.compare_exchange_strong(expected, this)) {
    throw base::InvalidOperationException("Another engine host is alive.");
  }
  if (!_options.persistentDataPath.empty()) {
    std::error_code error;
    if (std::filesystem::create_directories(_options.persistentDataPath, error)) {
      std::filesystem::permissions(_options.persistentDataPath, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
    }
  }
  Application::SetVersion(_options.applicationVersion);
  Application::SetPersistentDataPath(_options.persistentDataPath.string());
  Application::SetDataPath(_options.dataPath.string());
  TextAsset::SetFolder(_options.resourcesPath);
}

Host::~Host() {
  DestroyAll();
  TextAsset::SetFolder({});
  _current.store(nullptr, std::memory_order_release);
}

std::shared_ptr<GameObject> Host::CreateObject(std::string name) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  _objects.push_back(object);
  return object;
}

template <class F>
void Host::ForEachComponent(F&& f) {
  // Copies: a hook may add objects or components, which join from the next pass.
  const auto objects = _objects;
  for (const auto& object : objects) {
    if (!object->IsAlive() || !object->ActiveSelf()) continue;
    for (const auto& component : object->Components()) {
      if (component->Enabled()) f(*component);
    }
  }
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
      const auto target = _scheduledFrameStart + period;
      if (now < target) {
        _clock->SleepUntil(target);
        now = _clock->Now();
        _scheduledFrameStart = target;
      } else if (now - target > period) {
        _scheduledFrameStart = now;  // late by more than a period: no burst of catch-up frames
      } else {
        _scheduledFrameStart = target;
      }
    } else {
      _scheduledFrameStart = now;
    }
    delta = std::chrono::duration<float>(now - _previousFrameStart).count();
  } else {
    _scheduledFrameStart = now;
  }
  _previousFrameStart = now;
  _hasPreviousFrame = true;
  RunFrame(delta);
}

void Host::RunFrame(float deltaTime) {
  if (_paused || _finished) return;
  _frameCount.fetch_add(1, std::memory_order_relaxed);
  _deltaTime = deltaTime;
  _timeSinceStart += deltaTime;
  MainThreadQueue::Shared().Drain();
  ForEachComponent([](Component& c) {
    if (c._started) return;
    c._started = true;
    c.Call(&Component::OnStart);
  });
  ForEachComponent([](Component& c) {
    if (c._started) c.Call(&Component::OnUpdate);
  });
  ForEachComponent([](Component& c) {
    if (c._started) c.Call(&Component::OnLateUpdate);
  });
  if (_quitRequested.load()) RunQuit();
}

void Host::Pause() {
  if (_paused || _finished) return;
  _paused = true;
  ForEachComponent([](Component& c) { c.CallPause(true); });
}

void Host::Resume() {
  if (!_paused || _finished) return;
  _paused = false;
  ForEachComponent([](Component& c) { c.CallPause(false); });
}

void Host::RunQuit() {
  ForEachComponent([](Component& c) { c.Call(&Component::OnAppQuit); });
  DestroyAll();
  _finished = true;
}

void Host::DestroyAll() {
  auto objects = std::exchange(_objects, {});
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->Destroy();
}

float Time::DeltaTime() {
  auto* host = Host::Current();
  return host ? host->DeltaTime() : 0.0f;
}

float Time::UnscaledDeltaTime() {
  auto* host = Host::Current();
  return host ? host->UnscaledDeltaTime() : 0.0f;
}

double Time::TimeSinceStart() {
  auto* host = Host::Current();
  return host ? host->TimeSinceStart() : 0.0;
}

uint64_t Time::FrameCount() {
  auto* host = Host::Current();
  return host ? host->FrameCount() : 0;
}

float Time::TimeScale() {
  auto* host = Host::Current();
  return host ? host->TimeScale() : 1.0f;
}

void Time::SetTimeScale(float scale) {
  if (auto* host = Host::Current()) host->SetTimeScale(scale);
}

}  // namespace platform::engine
