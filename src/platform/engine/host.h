#pragma once

// The frame host: it owns the long-lived engine objects and runs their components frame by frame
// on the thread that drives it (the main thread). One host lives at a time; the facades Time and
// Application forward to it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/event_handlers.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/component.h"
#include "platform/engine/frame_clock.h"
#include "platform/engine/routines.h"
#include "platform/engine/scene_manager.h"

namespace platform::engine {

struct HostOptions {
  std::string applicationVersion;            // the build's version text ("1.89")
  std::filesystem::path persistentDataPath;  // created 0700 when missing; may be empty
  std::filesystem::path dataPath;            // Application::DataPath (read-only), may be empty
  std::filesystem::path resourcesPath;       // the text assets' folder (TextAsset), may be empty
  enum class Timing { RealTime, FixedStep } timing = Timing::RealTime;
};

class Host {
 public:
  // A second live host is an InvalidOperationException. Without a clock: the steady clock.
  explicit Host(HostOptions options, std::shared_ptr<IFrameClock> clock = nullptr);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  // Destroys the objects that are still alive (no OnAppQuit).
  ~Host();

  // The live host or null; any thread may ask, only the main thread uses it.
  static Host* Current() noexcept { return _current.load(std::memory_order_acquire); }

  // Long-lived: kept across scene loads.
  std::shared_ptr<GameObject> CreateObject(std::string name);
  // Keeps a root (a fresh object or a copy made from a template) as a long-lived object, taking
  // it from its parent; it activates at once when active.
  void AddObject(const std::shared_ptr<GameObject>& object);
  // The long-lived roots, in creation order.
  std::vector<std::shared_ptr<GameObject>> Objects() const { return _objects; }
  // Every root in the world: the long-lived ones, then each loaded scene's, in load order.
  std::vector<std::shared_ptr<GameObject>> WorldRoots() const;
  SceneManager& Scenes() { return _sceneManager; }
  // The first object active in the world with that name, depth first over WorldRoots; null when
  // none has it.
  std::shared_ptr<GameObject> FindObject(std::string_view name) const;
  // Delivers the method with its text to each live component of the named object that receives
  // messages (IMessageReceiver), in order. On the main thread at once; from another thread queued
  // on the shared main-thread queue, so it arrives in the next frame. A missing object or a
  // method no component has is written to the console as a warning.
  void SendMessage(std::string objectName, std::string method, std::string text);
  // The active objects in the world with that tag, depth first.
  std::vector<std::shared_ptr<GameObject>> FindObjectsWithTag(std::string_view tag) const;

  // One frame: real time paces frame k to start₀ + k / TargetFrameRate (re-read every frame,
  // re-based after a frame late by more than one period) with the time since the previous frame
  // start as delta (the first 0); fixed step uses exactly 1 / TargetFrameRate (1/30 when
  // unthrottled) and never sleeps. Nothing while paused or after the quit.
  void RunFrame();
  // An explicit frame time, in phases: the input buttons latched; the shared main-thread queue
  // drained (engine completions); OnStart for components not started; OnUpdate; the routines that
  // are due, then the scene loads and unloads stepped; OnLateUpdate; the routines waiting for the
  // end of the frame; the deferred destroys; FrameEnded; then the quit when one was requested.
  void RunFrame(float deltaTime);

  // Raised at the end of each frame, after the deferred destroys (the screen dump's hook).
  base::MulticastEvent<> FrameEnded;

  // Destroys `object` after the end-of-frame routines of the current frame (of the next one
  // outside a frame).
  void DestroyAtFrameEnd(std::shared_ptr<Object> object);
  RoutineRunner& Routines() { return _routines; }

  // OnAppPause(true / false) to every component in creation order; no frames while paused.
  void Pause();
  void Resume();
  bool Paused() const { return _paused; }

  // Honoured at the end of the current (or next) frame: OnAppQuit to every component in creation
  // order, then every object destroyed in reverse. Any thread.
  void RequestQuit() { _quitRequested.store(true); }
  bool QuitRequested() const { return _quitRequested.load(); }
  // True once the quit has run.
  bool Finished() const { return _finished; }

  // Frames begun so far; any thread.
  uint64_t FrameCount() const { return _frameCount.load(std::memory_order_relaxed); }
  float DeltaTime() const { return _deltaTime * _timeScale; }
  float UnscaledDeltaTime() const { return _deltaTime; }
  // The scaled frame time smoothed over recent frames.
  float SmoothDeltaTime() const { return _smoothDeltaTime * _timeScale; }
  // Unscaled and scaled seconds of the frames begun so far.
  double TimeSinceStart() const { return _timeSinceStart; }
  double ScaledTimeSinceStart() const { return _scaledTimeSinceStart; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  const HostOptions& Options() const { return _options; }
  // Debug builds check that the frame, the objects and the scenes are used on the thread that
  // made the host.
  void CheckMainThread() const;
  IFrameClock& Clock() const { return *_clock; }
  // The audio middleware, initialised with the host.
  LinuxAudioEngine& Audio() { return *_audio; }

 private:
  friend class GameObject;

  // Every live component; with `only`, those waiting for that frame pass (and maybe others).
  template <class F>
  void ForEachComponent(std::optional<FramePass> only, F&& f);
  void RunQuit();
  void DestroyAll();
  void ForgetRoot(const GameObject& object);
  void RunDeferredDestroys();
  void DeliverMessage(const std::string& objectName, const std::string& method,
                      const std::string& text);

  static constinit inline std::atomic<Host*> _current{nullptr};

  HostOptions _options;
  std::thread::id _mainThread = std::this_thread::get_id();
  std::shared_ptr<IFrameClock> _clock;
  std::vector<std::shared_ptr<GameObject>> _objects;
  std::vector<std::shared_ptr<Object>> _deferredDestroys;
  RoutineRunner _routines;
  std::unique_ptr<LinuxAudioEngine> _audio = std::make_unique<LinuxAudioEngine>();
  SceneManager _sceneManager{*this};
  std::atomic<uint64_t> _frameCount{0};
  std::atomic<bool> _quitRequested{false};
  bool _paused = false;
  bool _finished = false;
  float _deltaTime = 0.0f;
  float _smoothDeltaTime = 0.0f;
  float _timeScale = 1.0f;
  double _timeSinceStart = 0.0;
  double _scaledTimeSinceStart = 0.0;
  bool _hasPreviousFrame = false;
  std::chrono::steady_clock::time_point _previousFrameStart;
  std::chrono::steady_clock::time_point _scheduledFrameStart;
};

// The frame times of the live host; 0 without one.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float SmoothDeltaTime();
  static double TimeSinceStart();
  static double ScaledTimeSinceStart();
  static uint64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);
};

}  // namespace platform::engine
