#pragma once

// The developers' battle log: while switched on, one text line for every resolved attack hit of
// the current scene, written to the class logger at debug level and kept in memory so the admin
// form can print them at once. The buffer keeps the newest lines up to its limit; the oldest go
// first.
//
// Threads: hits are written under the model's edit guard (the user thread or a command), the
// admin form reads, clears and toggles on the main thread. The switch is atomic; the buffer is
// read and written only under _mutex, which no other lock is taken under.

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "core/app/service.h"

namespace game {

class IGameplayModel;
struct SceneObject;

class IBattleLogService {
 public:
  virtual ~IBattleLogService() = default;

  virtual bool EnabledBattleLogs() const = 0;
  virtual void SetEnabledBattleLogs(bool value) = 0;
  // Nothing while switched off; otherwise logs and keeps the hit's line. The health of both
  // objects is read for the model's user.
  virtual void WriteLog(IGameplayModel& model, const SceneObject& owner, const SceneObject& target,
                        double damage, bool missed, bool critical) = 0;
  virtual void Clear() = 0;
  // Every kept line in order, each followed by a line break; the lines stay.
  virtual std::string GetAllLogs() const = 0;
};

class BattleLogService final : public core::Service, public IBattleLogService {
 public:
  static constexpr size_t kMaxLines = 10'000;

  // ArgumentOutOfRangeException for a limit of 0.
  explicit BattleLogService(size_t maxLines = kMaxLines);

  bool EnabledBattleLogs() const override { return _enabled.load(); }
  void SetEnabledBattleLogs(bool value) override { _enabled.store(value); }
  void WriteLog(IGameplayModel& model, const SceneObject& owner, const SceneObject& target,
                double damage, bool missed, bool critical) override;
  void Clear() override;
  std::string GetAllLogs() const override;

  // The line of one hit at the device's local time now.
  static std::string FormatLine(IGameplayModel& model, const SceneObject& owner,
                                const SceneObject& target, double damage, bool missed,
                                bool critical);

 private:
  const size_t _maxLines;
  std::atomic<bool> _enabled{false};
  mutable std::mutex _mutex;        // guards _buffer
  std::deque<std::string> _buffer;  // oldest first
};

}  // namespace game
