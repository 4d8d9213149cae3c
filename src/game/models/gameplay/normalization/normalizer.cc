/*
 * Drives the player's state forward by repeatedly selecting the earliest due event, wrapping it in
 * a shell and processing it, then closing the remaining gap with an empty event. Each turn reads
 * the normalization time back from the target, which ProcessShell has moved, so the target holds
 * the progress and the loop holds only counters. Events that threw are remembered in _passedOver,
 * which the selection consults through the review callback; without it the loop would receive the
 * same event again.
 */
#include "game/models/gameplay/normalization/normalizer.h"

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/normalization/n_event_shell.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/normalization/reviewed_event_selection.h"
#include "game/models/gameplay/normalization/time_grid.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& NormalizerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("Normalizer");
  return log;
}

std::string_view ToString(NormalizationMode mode) noexcept {
  return mode == NormalizationMode::Light ? "Light" : "Full";
}

std::string EventTypeName(const INEvent<IGameplayModel>& event) {
  return base::TypeName(typeid(event), false);
}

}  // namespace

Normalizer::Normalizer(std::shared_ptr<ITimeService> timeService,
                       std::shared_ptr<INormalizationTarget> target, int32_t maxEventsPerCall)
    : _timeService(std::move(timeService)),
      _target(std::move(target)),
      _maxEventsPerCall(maxEventsPerCall) {
  if (!_timeService) throw base::ArgumentNullException("timeService");
  if (!_target) throw base::ArgumentNullException("target");
}

void Normalizer::SetMode(IGameplayModel& model, NormalizationMode mode, bool restore) {
  // Setting the current mode again changes nothing, so a second request for Light cannot overwrite
  // the snapshot with values that Light steps have already moved.
  if (mode == _mode.load()) return;
  _mode.store(mode);
  if (mode == NormalizationMode::Light) {
    _fullModeState = _target->Snapshot(model);
  } else if (restore && _fullModeState) {
    _target->Restore(model, *_fullModeState);
    _fullModeState.reset();
  }
  NormalizerLog().InfoFormat("{0} normalization mode set [Time: {1}]", ToString(mode),
                             _target->Time(model));
}

base::DateTime Normalizer::NormalizeTime(base::DateTime time) const {
  return game::NormalizeTime(time);
}

base::DateTime Normalizer::NormalizeNow() const {
  return game::NormalizeTime(_timeService->UtcNow());
}

base::DateTime Normalizer::Normalize(IGameplayModel& model, bool lite) {
  return Normalize(model, _timeService->UtcNow(), lite);
}

base::DateTime Normalizer::Normalize(IGameplayModel& model, base::DateTime time, bool lite) {
  const base::DateTime t = game::NormalizeTime(time, lite);
  const base::DateTime start = _target->Time(model);
  // Only a strictly later start returns here: when the two are equal, events due exactly at `t`
  // are still processed.
  if (start > t) return start;

  const NormalizationPassScope pass;
  const NormalizationMode mode = _mode.load();
  bool processed = false;
  bool capped = false;
  if (mode == NormalizationMode::Full) {
    const auto normalizables = _target->Normalizables(model);
    // A change of either the address or the id drops the remembered events, as their part indexes
    // and JSON describe the former player's records. The address is only compared, never
    // dereferenced.
    if (const auto& user = model.User();
        &user != _passedOverUser || user.Id() != _passedOverUserId) {
      _passedOver.clear();
      _passedOverUser = &user;
      _passedOverUserId = user.Id();
    }
    const ReviewOfferedEvent review = [this](size_t part, const INEvent<IGameplayModel>* offered,
                                             base::DateTime bound) {
      return PassesOver(part, offered, bound);
    };
    int32_t count = 0;
    size_t part = 0;
    while (auto event = SelectReviewedNextEvent(model, normalizables, t, review, part)) {
      // Tested after the selection, so the cap counts as reached only when one more event is
      // waiting: with a cap of 3, three due events finish normally and a fourth stops the loop
      // unprocessed.
      if (count == _maxEventsPerCall) {
        const auto& next = *event;
        NormalizerLog().ErrorFormat(
            "Normalization stopped after {0} events at {1}, next {2} at {3}: a full refresh is "
            "required",
            count, _target->Time(model), base::TypeName(typeid(next), false), next.Time());
        if (auto autoRefresh = core::Pull<IAutoRefresh>().Get()) {
          autoRefresh->SetForceRefreshRequired(true);
        }
        capped = true;
        break;
      }
      ++count;
      NEventShellFull shell(std::move(event), *_target);
      ProcessShell(model, shell);
      // Must run while the shell lives, since the shell owns the event that PassOver describes.
      if (shell.EventFailure()) PassOver(part, shell);
      processed = true;
    }
  }

  const base::DateTime reached = _target->Time(model);
  // After a cap no final step runs, because it would carry the time past events that are still
  // due. With `reached` at 12.3 s and `t` at 12.7 s, a lite call does nothing more, as 12.3 is not
  // below 12, while any other call steps to 12.7.
  if (!capped && (reached < RoundDownToSeconds(t) || (!lite && reached < t))) {
    auto final = std::make_unique<NEventEmpty>(t);
    if (mode == NormalizationMode::Light) {
      NEventShellLight shell(std::move(final), *_target);
      ProcessShell(model, shell);
    } else {
      NEventShellFull shell(std::move(final), *_target);
      ProcessShell(model, shell);
    }
  } else if (!processed) {
    return reached;
  }

  _target->Announce(model);
  return _target->Time(model);
}

void Normalizer::ProcessShell(IGameplayModel& model, NEvent& shell) {
  BeginNormalizationEvent();
  // Read before SetTime, which would otherwise make every step zero-length. The hooks therefore
  // run with the target's time already at the end of the step.
  const base::DateTime from = _target->Time(model);
  if (from <= shell.Time()) {
    _target->SetTime(model, shell.Time());
  } else {
    NormalizerLog().WarnFormat("NEvent normalization time is in past: {0} < {1}, {2}, {3}",
                               shell.Time(), from, base::TypeName(typeid(shell), false),
                               model.User().Id());
  }
  shell.Process(model, from);
}

// How a failed event is moved past: the parts search their records afresh at every step and keep
// nothing, so the part that offered the event would offer it again at once. Its type, due time
// and JSON are remembered with the part, and while the part offers that same event the selection
// leaves the part out: its events wait, every other part's go on. The part has moved on, and is
// searched again, once it offers nothing up to a bound that reaches the remembered time or an
// event due after it (the full refresh asked for may bring a record that no longer holds it).
bool Normalizer::PassesOver(size_t part, const INEvent<IGameplayModel>* offered,
                            base::DateTime bound) {
  bool passes = false;
  // Take an entry due at 10 s. No offer up to 9 s proves nothing and keeps it; no offer up to 10
  // s, or an offer due at 11 s, drops it. An offer due at 8 s keeps the entry but is let through,
  // so an earlier event of the same part still runs.
  std::erase_if(_passedOver, [&](const PassedOverEvent& entry) {
    if (entry.Part != part) return false;
    if (!offered) return bound >= entry.Time;
    if (offered->Time() > entry.Time) return true;
    // Time and type are compared first, so the JSON is built only for a likely match.
    if (offered->Time() == entry.Time && EventTypeName(*offered) == entry.Type &&
        offered->ToJson() == entry.Json) {
      passes = true;
    }
    return false;
  });
  return passes;
}

void Normalizer::PassOver(size_t part, const NEvent& shell) {
  const INEvent<IGameplayModel>& event = shell.Event();
  PassedOverEvent passed{part, EventTypeName(event), event.Time(), event.ToJson()};
  NormalizerLog().ErrorFormat(
      "{0} {1} due at {2} failed and is passed over: {3}; a full refresh is required", passed.Type,
      passed.Json, passed.Time, *shell.EventFailure());
  if (auto autoRefresh = core::Pull<IAutoRefresh>().Get()) {
    autoRefresh->SetForceRefreshRequired(true);
  }
  // Moved only after the log has used its strings. From here on, the next selection in the same
  // call already leaves the event out.
  _passedOver.push_back(std::move(passed));
}

}  // namespace game
