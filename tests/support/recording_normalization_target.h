#pragma once

// Stand-ins for the player as the normalizer sees it: RecordingNormalizationTarget keeps the
// normalization time and the snapshot's values as plain fields, moves health and energy at fixed
// rates per minute, and logs every effect with its step as seconds after `origin` ("Energy
// 10.3-11 transports"); ScriptedNormalizable offers the events of a list of times, each until it
// was processed. Used under the test's one thread.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/format.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

class RecordingNormalizationTarget final : public INormalizationTarget {
 public:
  explicit RecordingNormalizationTarget(base::DateTime origin)
      : origin(origin), time(origin), bound(origin + base::TimeSpan::FromHours(1)) {}

  // Seconds after `origin`, shortest form ("10.3", "11").
  std::string At(base::DateTime value) const {
    return base::Format("{0:0.###}", (value - origin).TotalSeconds());
  }

  std::span<const LazyNormalizable> Normalizables(IGameplayModel& /*model*/) override {
    return normalizables;
  }
  base::DateTime Time(IGameplayModel& /*model*/) override { return time; }
  void SetTime(IGameplayModel& /*model*/, base::DateTime value) override { time = value; }

  FullModeState Snapshot(IGameplayModel& /*model*/) override {
    log.push_back("Snapshot");
    return {time, health, hunger, thirst, energy};
  }
  void Restore(IGameplayModel& /*model*/, const FullModeState& state) override {
    log.push_back("Restore");
    time = state.NormalizationTime;
    health = state.Health;
    hunger = state.Hunger;
    thirst = state.Thirst;
    energy = state.Energy;
  }
  void Announce(IGameplayModel& /*model*/) override { log.push_back("Announce " + At(time)); }

  base::DateTime StatsNormalizationBoundTime(IGameplayModel& /*model*/) override { return bound; }
  bool OfflineHealthNormalizationEnabled(IGameplayModel& /*model*/) override { return offline; }

  void NormalizeHealth(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to,
                       bool offlineStep) override {
    log.push_back("Health " + Step(from, to) + (offlineStep ? " offline" : ""));
    health -= healthLossPerMinute * (to - from).TotalMinutes();
  }
  void NormalizeEnergy(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to,
                       bool withTransports) override {
    log.push_back("Energy " + Step(from, to) + (withTransports ? " transports" : ""));
    energy += energyPerMinute * (to - from).TotalMinutes();
  }
  void NormalizeCrafting(IGameplayModel& /*model*/, base::DateTime from,
                         base::DateTime to) override {
    log.push_back("Crafting " + Step(from, to));
  }
  void ProcessDying(IGameplayModel& /*model*/, base::DateTime to) override {
    log.push_back("Dying " + At(to));
  }
  void TrackOnlineTime(IGameplayModel& /*model*/, base::DateTime from, base::DateTime to) override {
    log.push_back("Online " + Step(from, to));
  }

  const base::DateTime origin;
  base::DateTime time;   // the normalization time
  base::DateTime bound;  // the active period's end
  bool offline = false;
  double health = 100;
  double hunger = 50;
  double thirst = 40;
  double energy = 10;
  double healthLossPerMinute = 0;
  double energyPerMinute = 0;
  std::vector<LazyNormalizable> normalizables;
  CallLog log;

 private:
  std::string Step(base::DateTime from, base::DateTime to) const { return At(from) + "-" + At(to); }
};

// Offers, at or before the bound asked, the earliest of `times` not yet processed; its events log
// "<name> pre <from>" and "<name> post <from>" into the target's log and, when processed, are
// struck from the list. With `sticky` an event stays offered after it ran (a part that does not
// move on); with `throws` its PostProcess throws "<name> cannot be processed" after logging, and
// it stays offered.
class ScriptedNormalizable final : public INormalizable<IGameplayModel> {
 public:
  ScriptedNormalizable(std::string name, RecordingNormalizationTarget& target,
                       std::vector<base::DateTime> times)
      : name(std::move(name)), times(std::move(times)), _target(target) {}

  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& /*model*/,
                                                        base::DateTime time) override {
    ++asked;
    if (times.empty() || times.front() > time) return nullptr;
    return std::make_unique<Event>(*this, times.front());
  }

  std::string name;
  std::vector<base::DateTime> times;  // ascending
  bool sticky = false;
  bool throws = false;
  int32_t asked = 0;

 private:
  class Event final : public NEventBase<IGameplayModel> {
   public:
    Event(ScriptedNormalizable& part, base::DateTime time) : NEventBase(time), _part(part) {}
    std::string ToJson() const override { return "{\"p\":\"" + _part.name + "\"}"; }

   protected:
    void OnPreProcess(IGameplayModel& /*model*/, base::DateTime from) override {
      _part._target.log.push_back(_part.name + " pre " + _part._target.At(from));
    }
    void OnPostProcess(IGameplayModel& /*model*/, base::DateTime from) override {
      _part._target.log.push_back(_part.name + " post " + _part._target.At(from));
      if (_part.throws) throw std::runtime_error(_part.name + " cannot be processed");
      if (!_part.sticky && !_part.times.empty()) _part.times.erase(_part.times.begin());
    }

   private:
    ScriptedNormalizable& _part;
  };

  RecordingNormalizationTarget& _target;
};

}  // namespace game::test
