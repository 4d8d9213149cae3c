/*
 * Answers audio calls from state held in memory and logs them. A typical operation checks the
 * thread first, so a foreign call touches nothing, then refuses when not initialised, then gives a
 * scripted failure, and only then looks at or changes its own state. That order decides which
 * result wins when several apply. Nearly every path ends in Record, which both logs the call and
 * supplies the return value.
 */
#include "platform/engine/audio_engine.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace platform::engine {
namespace {

// Turns the object into text at the time of the call, so a record needs no live object later. An
// object named Door with id 12 gives "Door#12".
std::string AudioTargetName(const GameObject* target) {
  if (target == nullptr) return {};
  return target->Name() + "#" + std::to_string(target->GetInstanceID());
}

}  // namespace

std::string_view ToString(AudioResult result) noexcept {
  switch (result) {
    case AudioResult::Success:
      return "Success";
    case AudioResult::Fail:
      return "Fail";
    case AudioResult::FileNotFound:
      return "FileNotFound";
    case AudioResult::InvalidId:
      return "InvalidId";
    case AudioResult::NotInitialized:
      return "NotInitialized";
    case AudioResult::AlreadyLoaded:
      return "AlreadyLoaded";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Fail";
}

void LinuxAudioEngine::ScriptFailure(std::string op, AudioResult result, std::string name) {
  _failures.push_back({std::move(op), std::move(name), result});
}

// Empty for a parameter not set since the last Term, which tells it apart from one set to 0.
std::optional<float> LinuxAudioEngine::RtpcValue(std::string_view name) const {
  auto found = _rtpc.find(name);
  if (found == _rtpc.end()) return std::nullopt;
  return found->second;
}

// Scans in the order the failures were scripted and the first match wins. With "LoadBank" scripted
// for any name and then again for one bank, that bank still gets the first result.
std::optional<AudioResult> LinuxAudioEngine::ScriptedFor(std::string_view op,
                                                         std::string_view name) const {
  for (const auto& failure : _failures) {
    if (failure.op == op && (failure.name.empty() || failure.name == name)) return failure.result;
  }
  return std::nullopt;
}

// Hands `result` back unchanged so that callers can log and return in one statement. Without a
// current host the frame is recorded as 0.
AudioResult LinuxAudioEngine::Record(std::string op, std::string name, const GameObject* target,
                                     float value, AudioResult result) {
  Host* host = Host::Current();
  _calls.push_back({std::move(op), std::move(name), AudioTargetName(target), value, result,
                    host ? host->FrameCount() : 0, std::this_thread::get_id()});
  return result;
}

// A scripted failure leaves both flags as they were. A repeated successful Init clears the
// suspended flag but keeps loaded packages, banks and parameters.
AudioResult LinuxAudioEngine::Init() {
  _thread.Check();
  if (auto scripted = ScriptedFor("Init", {})) return Record("Init", {}, nullptr, 0, *scripted);
  _initialized = true;
  _suspended = false;
  return Record("Init", {}, nullptr, 0, AudioResult::Success);
}

// Works whether or not the engine is initialised. Recorded calls, scripted failures and the id
// counters survive: after packages 1 and 2, a Term and a new Init, the next package gets id 3.
void LinuxAudioEngine::Term() {
  _thread.Check();
  _initialized = false;
  _suspended = false;
  _basePaths.clear();
  _packages.clear();
  _banks.clear();
  _rtpc.clear();
  _listener.clear();
  Record("Term", {}, nullptr, 0, AudioResult::Success);
}

AudioResult LinuxAudioEngine::AddBasePath(const std::filesystem::path& folder) {
  _thread.Check();
  std::string name = folder.string();
  if (!_initialized) return Record("AddBasePath", name, nullptr, 0, AudioResult::NotInitialized);
  if (auto scripted = ScriptedFor("AddBasePath", name)) {
    return Record("AddBasePath", name, nullptr, 0, *scripted);
  }
  // A folder added twice is kept once and still answers Success. Whether it exists is not checked
  // here; a wrong folder shows up later as FileNotFound in LoadFilePackage.
  if (std::find(_basePaths.begin(), _basePaths.end(), folder) == _basePaths.end()) {
    _basePaths.push_back(folder);
  }
  return Record("AddBasePath", name, nullptr, 0, AudioResult::Success);
}

AudioResult LinuxAudioEngine::LoadFilePackage(std::string_view fileName, uint32_t& packageId) {
  _thread.Check();
  std::string name(fileName);
  if (!_initialized) {
    return Record("LoadFilePackage", name, nullptr, 0, AudioResult::NotInitialized);
  }
  if (auto scripted = ScriptedFor("LoadFilePackage", name)) {
    return Record("LoadFilePackage", name, nullptr, 0, *scripted);
  }
  // The map is keyed by id, so a name needs a scan. The id already in use goes into the record
  // only; `packageId` is written on success alone.
  for (const auto& [id, loaded] : _packages) {
    if (loaded == name) {
      return Record("LoadFilePackage", name, nullptr, static_cast<float>(id),
                    AudioResult::AlreadyLoaded);
    }
  }
  bool found = false;
  for (const auto& folder : _basePaths) {
    // With an error code, a folder that is missing or cannot be read counts as not holding the
    // file, and the search goes on instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / name, error)) {
      found = true;
      break;
    }
  }
  if (!found) return Record("LoadFilePackage", name, nullptr, 0, AudioResult::FileNotFound);
  packageId = _nextPackageId++;
  _packages.emplace(packageId, name);
  return Record("LoadFilePackage", name, nullptr, static_cast<float>(packageId),
                AudioResult::Success);
}

AudioResult LinuxAudioEngine::UnloadFilePackage(uint32_t packageId) {
  _thread.Check();
  // Looked up before the checks so that refused calls are recorded with the file name too. An
  // unknown id has an empty name, so only failures scripted without a name match it.
  auto found = _packages.find(packageId);
  std::string name = found == _packages.end() ? std::string() : found->second;
  auto value = static_cast<float>(packageId);
  if (!_initialized) {
    return Record("UnloadFilePackage", name, nullptr, value, AudioResult::NotInitialized);
  }
  if (auto scripted = ScriptedFor("UnloadFilePackage", name)) {
    return Record("UnloadFilePackage", name, nullptr, value, *scripted);
  }
  if (found == _packages.end()) {
    return Record("UnloadFilePackage", name, nullptr, value, AudioResult::InvalidId);
  }
  // `name` is a copy, so it outlives the erased entry and can still be recorded.
  _packages.erase(found);
  return Record("UnloadFilePackage", name, nullptr, value, AudioResult::Success);
}

// Keeps only the bank's name: no file is looked for, and `decode` ends up in the record alone.
AudioResult LinuxAudioEngine::LoadBank(std::string_view name, bool decode) {
  _thread.Check();
  std::string bank(name);
  float flag = decode ? 1.0f : 0.0f;
  if (!_initialized) return Record("LoadBank", bank, nullptr, flag, AudioResult::NotInitialized);
  if (auto scripted = ScriptedFor("LoadBank", bank)) {
    return Record("LoadBank", bank, nullptr, flag, *scripted);
  }
  if (std::find(_banks.begin(), _banks.end(), bank) != _banks.end()) {
    return Record("LoadBank", bank, nullptr, flag, AudioResult::AlreadyLoaded);
  }
  _banks.push_back(bank);
  return Record("LoadBank", bank, nullptr, flag, AudioResult::Success);
}

AudioResult LinuxAudioEngine::UnloadBank(std::string_view name) {
  _thread.Check();
  std::string bank(name);
  if (!_initialized) return Record("UnloadBank", bank, nullptr, 0, AudioResult::NotInitialized);
  if (auto scripted = ScriptedFor("UnloadBank", bank)) {
    return Record("UnloadBank", bank, nullptr, 0, *scripted);
  }
  auto found = std::find(_banks.begin(), _banks.end(), bank);
  // An unknown bank answers Fail, while an unknown package id answers InvalidId.
  if (found == _banks.end()) return Record("UnloadBank", bank, nullptr, 0, AudioResult::Fail);
  _banks.erase(found);
  return Record("UnloadBank", bank, nullptr, 0, AudioResult::Success);
}

uint32_t LinuxAudioEngine::PostEvent(std::string_view eventName, const GameObject* target) {
  _thread.Check();
  std::string name(eventName);
  AudioResult result = AudioResult::Success;
  if (!_initialized) {
    result = AudioResult::NotInitialized;
  } else if (auto scripted = ScriptedFor("PostEvent", name)) {
    result = *scripted;
  }
  // A playing id is used up only by a successful post: success, failure, success give 1, 0, 2.
  // Neither loaded banks nor the suspended flag affect the result.
  uint32_t playingId = result == AudioResult::Success ? _nextPlayingId++ : 0;
  Record("PostEvent", std::move(name), target, static_cast<float>(playingId), result);
  return playingId;
}

AudioResult LinuxAudioEngine::SetRtpcValue(std::string_view name, float value) {
  _thread.Check();
  std::string parameter(name);
  if (!_initialized) {
    return Record("SetRtpcValue", parameter, nullptr, value, AudioResult::NotInitialized);
  }
  if (auto scripted = ScriptedFor("SetRtpcValue", parameter)) {
    return Record("SetRtpcValue", parameter, nullptr, value, *scripted);
  }
  // Reached only on success, so a refused call leaves the parameter's earlier value readable
  // through RtpcValue.
  _rtpc.insert_or_assign(parameter, value);
  return Record("SetRtpcValue", parameter, nullptr, value, AudioResult::Success);
}

AudioResult LinuxAudioEngine::SetDefaultListener(const GameObject* listener) {
  _thread.Check();
  if (!_initialized) {
    return Record("SetDefaultListener", {}, listener, 0, AudioResult::NotInitialized);
  }
  // Stores text, not the pointer, so a later rename of the object does not show. A null listener
  // clears it.
  _listener = AudioTargetName(listener);
  return Record("SetDefaultListener", {}, listener, 0, AudioResult::Success);
}

AudioResult LinuxAudioEngine::Suspend() {
  _thread.Check();
  if (!_initialized) return Record("Suspend", {}, nullptr, 0, AudioResult::NotInitialized);
  // Only the flag changes; other operations go on answering as before, and suspending twice
  // succeeds.
  _suspended = true;
  return Record("Suspend", {}, nullptr, 0, AudioResult::Success);
}

AudioResult LinuxAudioEngine::WakeupFromSuspend() {
  _thread.Check();
  if (!_initialized) {
    return Record("WakeupFromSuspend", {}, nullptr, 0, AudioResult::NotInitialized);
  }
  _suspended = false;
  return Record("WakeupFromSuspend", {}, nullptr, 0, AudioResult::Success);
}

AudioResult LinuxAudioEngine::RenderAudio() {
  _thread.Check();
  if (!_initialized) return Record("RenderAudio", {}, nullptr, 0, AudioResult::NotInitialized);
  // Changes no state; the record is its whole effect.
  return Record("RenderAudio", {}, nullptr, 0, AudioResult::Success);
}

IAudioEngine* CurrentAudioEngine() noexcept {
  Host* host = Host::Current();
  return host ? &host->Audio() : nullptr;
}

}  // namespace platform::engine
