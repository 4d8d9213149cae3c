/*
 * Advances the player's state over one interval, with a module event's two hooks run around the
 * interval's own effects. NEvent::Process fixes the order of the phases, while the Full and Light
 * shells choose effects by overriding its virtual methods, and the effects themselves are calls on
 * the shared INormalizationTarget. RunEventStep guards only the hooks, turning a throw into kept
 * text; an exception from the target leaves Process.
 */
#include "game/models/gameplay/normalization/n_event_shell.h"

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& NEventLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("NEvent");
  return log;
}

// The services a shell requires; checked once a pass, since no step registers or removes one.
void RequireShellServices() {
  // Inside a pass the thread's first shell pays for the check and later ones reuse it. When
  // PullRequired throws, nothing is kept, so the next shell checks again.
  thread_local PassKept<bool> registered;
  (void)registered.Get([] {
    (void)core::PullRequired<ServerSettingsService>();
    (void)core::PullRequired<IStaticDataService>();
    return true;
  });
}

}  // namespace

NEvent::NEvent(std::unique_ptr<INEvent<IGameplayModel>> e, INormalizationTarget& target)
    : _event(std::move(e)), _target(target) {
  RequireShellServices();
  if (!_event) throw base::ArgumentNullException("e");
  _time = _event->Time();
}

template <class TStep>
bool NEvent::RunEventStep(TStep&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    // Copied into a string, because the exception object may end with the handler.
    _eventFailure = e.what();
  } catch (...) {
    _eventFailure = "an exception of an unknown type";
  }
  return false;
}

void NEvent::Process(IGameplayModel& model, base::DateTime fromDate) {
  _eventFailure.reset();
  if (fromDate > _time) {
    const INEvent<IGameplayModel>& event = *_event;
    NEventLog().WarnFormat(
        "Normalization event is processed with time less than current user's normalization "
        "time:\r\n{0} < {1}\r\n\t{2}'\r\n\t{3} {4}",
        _time, fromDate, model.User().Id(), base::TypeName(typeid(event), false), event.ToJson());
    // An event due at 10 s in a step that starts at 12 s takes 12 s as its time, so `from` equals
    // `to` below and the effects cover no time.
    _time = fromDate;
  }
  const bool prepared = RunEventStep([&] { _event->PreProcess(model, fromDate); });

  const base::DateTime to = _time;
  const base::DateTime bound = _target.StatsNormalizationBoundTime(model);
  // A server setting, which nothing in the step changes: read once for both parts.
  const bool offlineHealth = _target.OfflineHealthNormalizationEnabled(model);
  // For a step from 10 s to 20 s, a bound of 10 s skips the active part; a bound of 15 s logs the
  // error, yet health and online time still cover the step up to 20 s.
  if (bound <= fromDate) {
    NEventLog().Warn("Cannot normalize active user.");
  } else {
    // The check logs only when the bound falls inside the step.
    if (bound < to) CheckStatsNormalizationBoundTime(bound, fromDate, to);
    // Health moves at most once a step: here when the offline setting is off, otherwise in
    // Normalize, which runs whatever the bound is.
    if (!offlineHealth) _target.NormalizeHealth(model, fromDate, to, /*offline=*/false);
    TrackOnlineTime(model, fromDate, to);
  }

  Normalize(model, fromDate, to, offlineHealth);
  if (prepared) RunEventStep([&] { _event->PostProcess(model, fromDate); });
  // Last, so that it sees the health that the effects and PostProcess left.
  ProcessDying(model, to);
}

void NEvent::CheckStatsNormalizationBoundTime(base::DateTime bound, base::DateTime from,
                                              base::DateTime to) {
  if (!(bound < to)) return;
  std::string text = "Active user normalization bound is between \"fromTime\" and \"toTime\". \n";
  text += base::Format(
      "  [ FromTime: {0:HH:mm:ss fff}, ToTime: {1:HH:mm:ss fff}, Bound: {2:HH:mm:ss "
      "fff} ]\n",
      from, to, bound);
  const INEvent<IGameplayModel>& event = *_event;
  text += base::Format("  [ Shell: {0}, Event: {1} ]", base::TypeName(typeid(*this), false),
                       base::TypeName(typeid(event), false));
  NEventLog().Error(text);
}

void NEventShellFull::Normalize(IGameplayModel& model, base::DateTime from, base::DateTime to,
                                bool offlineHealth) {
  INormalizationTarget& target = Target();
  if (offlineHealth) target.NormalizeHealth(model, from, to, /*offline=*/true);
  target.NormalizeEnergy(model, from, to, /*withTransports=*/true);
  target.NormalizeCrafting(model, from, to);
}

void NEventShellFull::ProcessDying(IGameplayModel& model, base::DateTime to) {
  Target().ProcessDying(model, to);
}

void NEventShellFull::TrackOnlineTime(IGameplayModel& model, base::DateTime from,
                                      base::DateTime to) {
  Target().TrackOnlineTime(model, from, to);
}

// Crafting stays where it was, and the inherited ProcessDying and TrackOnlineTime do nothing in a
// Light step.
void NEventShellLight::Normalize(IGameplayModel& model, base::DateTime from, base::DateTime to,
                                 bool offlineHealth) {
  INormalizationTarget& target = Target();
  if (offlineHealth) target.NormalizeHealth(model, from, to, /*offline=*/true);
  target.NormalizeEnergy(model, from, to, /*withTransports=*/false);
}

}  // namespace game
