#pragma once

// Stand-ins for the services the user thread gives a turn, and its profiler. Each records its
// calls into one CallLog ("ActivityConfirmer.TryConfirm", "DailyUpdates.TryProcess",
// "AllianceLoader.TryLoad", "Profiler.Start(name, thread)", "Profiler.Stop"), runs the test's
// `onCall` hook if set (a latch, a throw) and then throws when `fail` is set. The log is written
// by the tick's thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/activity_confirmer.h"
#include "game/models/gameplay/auto_refresh/daily_updates.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_loader.h"
#include "platform/engine/profiler.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

// The part the three pollers share: the record, the hook and the failure.
class RecordingStep {
 public:
  std::function<void()> onCall;
  bool fail = false;

 protected:
  RecordingStep(CallLog& log, std::string name) : _log(log), _name(std::move(name)) {}
  ~RecordingStep() = default;

  // Records the call, whether the guard was lent to it, then the hook and the failure.
  void Record(bool guardAcquired = true) {
    _log.push_back(guardAcquired ? _name : _name + "(no guard)");
    if (onCall) onCall();
    if (fail) throw std::runtime_error(_name + " failed");
  }

 private:
  CallLog& _log;
  const std::string _name;
};

class RecordingActivityConfirmer final : public IActivityConfirmer, public RecordingStep {
 public:
  explicit RecordingActivityConfirmer(CallLog& log)
      : RecordingStep(log, "ActivityConfirmer.TryConfirm") {}
  void TryConfirm(core::GuardRef<IGameplayModel> guard) override { Record(guard.Acquired()); }
};

// A DailyUpdates without its clock or commands: TryProcess only records.
class RecordingDailyUpdates final : public DailyUpdates, public RecordingStep {
 public:
  explicit RecordingDailyUpdates(CallLog& log)
      : DailyUpdates(nullptr), RecordingStep(log, "DailyUpdates.TryProcess") {}
  void TryProcess() override { Record(); }
};

class RecordingAllianceLoader final : public IAllianceLoader, public RecordingStep {
 public:
  explicit RecordingAllianceLoader(CallLog& log) : RecordingStep(log, "AllianceLoader.TryLoad") {}
  void TryLoad(core::GuardRef<IGameplayModel> guard) override { Record(guard.Acquired()); }
};

class RecordingProfiler final : public platform::engine::IProfiler {
 public:
  explicit RecordingProfiler(CallLog& log) : _log(log) {}
  void Start(std::string_view name, std::string_view threadName) override {
    _log.push_back("Profiler.Start(" + std::string(name) + ", " + std::string(threadName) + ")");
  }
  void Stop() override { _log.push_back("Profiler.Stop"); }

 private:
  CallLog& _log;
};

}  // namespace game::test
