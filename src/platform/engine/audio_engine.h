#pragma once

// The audio middleware's gate. The Linux form plays nothing: it keeps the middleware's state
// (initialised and suspended flags, base paths, loaded file packages and banks, the last value of
// each global parameter, the default listener) and records every call in order, so tests read
// what the game asked of it. Main thread only (the thread that made it; another thread's call
// throws); the host makes one and initialises it.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/creator_thread.h"

namespace platform::engine {

class GameObject;

enum class AudioResult : int32_t {
  Success = 1,
  Fail = 2,
  FileNotFound = 66,
  InvalidId = 14,
  NotInitialized = 102,
  AlreadyLoaded = 105,
};

// "Success", "Fail", …
std::string_view ToString(AudioResult result) noexcept;

class IAudioEngine {
 public:
  virtual ~IAudioEngine() = default;

  virtual AudioResult Init() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Term() = 0;
  // A folder where file packages are looked up by file name.
  virtual AudioResult AddBasePath(const std::filesystem::path& folder) = 0;
  virtual AudioResult LoadFilePackage(std::string_view fileName, uint32_t& packageId) = 0;
  virtual AudioResult UnloadFilePackage(uint32_t packageId) = 0;
  virtual AudioResult LoadBank(std::string_view name, bool decode) = 0;
  virtual AudioResult UnloadBank(std::string_view name) = 0;
  // The playing id; 0 when the event could not be posted. `target` may be none.
  virtual uint32_t PostEvent(std::string_view eventName, const GameObject* target) = 0;
  virtual AudioResult SetRtpcValue(std::string_view name, float value) = 0;
  virtual AudioResult SetDefaultListener(const GameObject* listener) = 0;
  virtual AudioResult Suspend() = 0;
  virtual AudioResult WakeupFromSuspend() = 0;
  virtual AudioResult RenderAudio() = 0;
};

// One recorded call.
struct AudioCall {
  std::string op;      // the operation's name: "LoadBank", "PostEvent", …
  std::string name;    // the event, bank, parameter, package file or path; empty otherwise
  std::string target;  // "<object name>#<instance id>", or empty
  float value = 0.0f;  // the parameter's value, the package id, or the decode flag (0 / 1)
  AudioResult result = AudioResult::Success;
  uint64_t frame = 0;  // the host's frame count at the call
  std::thread::id thread;
};

class LinuxAudioEngine final : public IAudioEngine {
 public:
  AudioResult Init() override;
  bool IsInitialized() const override { return _initialized; }
  void Term() override;
  AudioResult AddBasePath(const std::filesystem::path& folder) override;
  AudioResult LoadFilePackage(std::string_view fileName, uint32_t& packageId) override;
  AudioResult UnloadFilePackage(uint32_t packageId) override;
  AudioResult LoadBank(std::string_view name, bool decode) override;
  AudioResult UnloadBank(std::string_view name) override;
  uint32_t PostEvent(std::string_view eventName, const GameObject* target) override;
  AudioResult SetRtpcValue(std::string_view name, float value) override;
  AudioResult SetDefaultListener(const GameObject* listener) override;
  AudioResult Suspend() override;
  AudioResult WakeupFromSuspend() override;
  AudioResult RenderAudio() override;

  // Makes every later call of `op` (for `name` only, when given) answer `result`.
  void ScriptFailure(std::string op, AudioResult result, std::string name = {});
  void ClearScriptedFailures() { _failures.clear(); }

  const std::vector<AudioCall>& Calls() const noexcept { return _calls; }
  void ClearCalls() { _calls.clear(); }
  bool IsSuspended() const noexcept { return _suspended; }
  const std::vector<std::filesystem::path>& BasePaths() const noexcept { return _basePaths; }
  // Loaded package file names by id.
  const std::map<uint32_t, std::string>& LoadedPackages() const noexcept { return _packages; }
  const std::vector<std::string>& LoadedBanks() const noexcept { return _banks; }
  std::optional<float> RtpcValue(std::string_view name) const;
  // The default listener as "<object name>#<instance id>"; empty without one.
  const std::string& DefaultListener() const noexcept { return _listener; }

 private:
  AudioResult Record(std::string op, std::string name, const GameObject* target, float value,
                     AudioResult result);
  std::optional<AudioResult> ScriptedFor(std::string_view op, std::string_view name) const;

  struct ScriptedFailure {
    std::string op;
    std::string name;
    AudioResult result;
  };

  bool _initialized = false;
  bool _suspended = false;
  std::vector<std::filesystem::path> _basePaths;
  std::map<uint32_t, std::string> _packages;
  uint32_t _nextPackageId = 1;
  uint32_t _nextPlayingId = 1;
  std::vector<std::string> _banks;
  std::map<std::string, float, std::less<>> _rtpc;
  std::string _listener;
  std::vector<ScriptedFailure> _failures;
  std::vector<AudioCall> _calls;
  base::CreatorThread _thread;
};

// The live host's audio engine; none without a host.
IAudioEngine* CurrentAudioEngine() noexcept;

}  // namespace platform::engine
