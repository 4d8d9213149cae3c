/*
 * Advances a list of steps one call at a time. Turn looks at the running step's Pending, then asks
 * the dropped-action rewind, the step's lost rule and its check, in that order, and moves the
 * index only when none of them objects. Model reads go through ReadPlayer, and a read that yields
 * nothing keeps the step in place, so the same question is asked on the next call. Once a problem
 * text is set, later turns answer Failed without touching the steps.
 */
#include "apps/headless_client/scripted_player.h"

#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace apps {

PlayerActions PlayerActionsOf(const game::SpUserWrapper& user) {
  const auto* actions =
      dynamic_cast<const game::PreliminaryActionsWrapper*>(user.PreliminaryActions());
  const auto& data = user.Data()->PreliminaryData;
  return {actions && !actions->Actions().empty(), data ? data->LastAppliedId : 0};
}

std::shared_ptr<ScriptedPlayer::Pending> FinishedPending(bool ok) {
  auto pending = std::make_shared<ScriptedPlayer::Pending>();
  pending->ok = ok;
  pending->finished = true;
  return pending;
}

std::shared_ptr<ScriptedPlayer::Pending> FailedPending(std::string problem) {
  auto pending = std::make_shared<ScriptedPlayer::Pending>();
  pending->problem = std::move(problem);
  pending->finished = true;
  return pending;
}

ScriptedPlayer::ScriptedPlayer(ConsoleOutput& output, std::string target, std::vector<Step> steps,
                               Finish finish)
    : _output(output),
      _target(std::move(target)),
      _steps(std::move(steps)),
      _finish(std::move(finish)) {}

std::string ScriptedPlayer::NameOf(const Step& step) const {
  return step.detail && !step.detail->empty() ? *step.detail : step.name;
}

std::string ScriptedPlayer::Problem() const {
  if (!_problem.empty() || _next >= _steps.size()) return _problem;
  return "the run ended during the step \"" + _steps[_next].name + "\"";
}

ScriptedPlayer::Outcome ScriptedPlayer::Fail(std::string problem) {
  _problem = std::move(problem);
  _running.reset();
  return Outcome::Failed;
}

bool ScriptedPlayer::RewindToLostStep() {
  std::optional<PlayerActions> actions = ReadPlayer(PlayerActionsOf);
  return actions && RewindToLostStep(actions->lastApplied);
}

// Entries without an id belong to skipped steps and are passed over. With recorded ids 4, none, 7,
// 9 and a last applied id of 5, the player goes back to index 2 and forgets the entries from there
// on.
bool ScriptedPlayer::RewindToLostStep(int32_t lastApplied) {
  for (size_t i = 0; i < _appliedAt.size(); ++i) {
    if (!_appliedAt[i] || *_appliedAt[i] <= lastApplied) continue;
    _output.Status(_target + " " + NameOf(_steps[i]) +
                   " undone before the server took it: again from there");
    _next = i;
    _appliedAt.resize(i);
    _running.reset();
    return true;
  }
  return false;
}

ScriptedPlayer::Outcome ScriptedPlayer::Turn() {
  if (!_problem.empty()) return Outcome::Failed;
  if (_ended) return Outcome::Reached;
  if (_running) {
    if (!_running->finished) return Outcome::Running;
    const Step& step = _steps[_next];
    if (!_running->ok) {
      const std::string why = _running->problem.empty() ? "" : ": " + _running->problem;
      _output.Status(_target + " " + NameOf(step) + " failed" + why);
      return Fail("the step \"" + step.name + "\" failed" + why);
    }
    if (_rewindDropped) {
      std::optional<PlayerActions> actions = ReadPlayer(PlayerActionsOf);
      if (!actions) return Outcome::Running;
      if (_appliedAt.size() <= _next) _appliedAt.resize(_next + 1);
      // Recorded once per run of the step, because its check may take many frames. If 7 was
      // recorded and a later frame reads 6, the call below sees the drop and starts this step
      // over.
      if (!_appliedAt[_next]) _appliedAt[_next] = actions->lastApplied;
      if (RewindToLostStep(actions->lastApplied)) return Outcome::Running;
    }
    if (step.lost) {
      std::optional<bool> lost = ReadPlayer(step.lost);
      if (!lost) return Outcome::Running;
      if (*lost) {
        _output.Status(_target + " " + NameOf(step) + " undone before the server took it: again");
        _running.reset();
        return Outcome::Running;
      }
    }
    if (step.check) {
      std::optional<std::optional<std::string>> checked =
          ReadPlayer([&step](const game::SpUserWrapper& user) { return step.check(user); });
      // No outer value means the model could not be read, no inner value that the effect has not
      // shown yet; both wait for another turn.
      if (!checked || !*checked) return Outcome::Running;
      if (!(*checked)->empty()) {
        _output.Status(_target + " " + NameOf(step) + " failed: " + **checked);
        return Fail("the step \"" + step.name + "\" did not hold: " + **checked);
      }
    }
    _output.Status(_target + " " + NameOf(step) + " ok");
    _running.reset();
    // Control falls through from here, so the next step can start in the same call that ended this
    // one.
    ++_next;
  }
  if (_next < _steps.size()) {
    const Step& step = _steps[_next];
    if (_rewindDropped) _appliedAt.resize(_next);
    if (step.skip) {
      std::optional<std::optional<std::string>> skipped =
          ReadPlayer([&step](const game::SpUserWrapper& user) { return step.skip(user); });
      if (!skipped) return Outcome::Running;
      if (*skipped) {
        if (!step.quietSkip) _output.Status(_target + " " + step.name + " skipped: " + **skipped);
        ++_next;
        return Outcome::Running;
      }
    }
    // A null answer leaves nothing running, so the next turn asks the skip rule again before it
    // tries the start again.
    _running = step.start();
    return Outcome::Running;
  }
  Outcome outcome = Outcome::Reached;
  if (_finish) {
    outcome = _finish(*this);
  } else {
    _output.Status(_target + " reached");
  }
  // Remembered so that the finish neither runs nor prints a second time.
  if (outcome == Outcome::Reached) _ended = true;
  return outcome;
}

}  // namespace apps
