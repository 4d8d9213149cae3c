#pragma once

// The scripted player of the --until scenarios: a scenario's steps run one at a time through the
// client's model against the server, at most one step starting a frame. Each step has a name, a
// skip rule asked before it starts (a step whose goods are used up or whose pause has not passed
// is skipped, on its status line), a start that sends its command, a check that holds once the
// command's effect shows in the model, and a lost rule that starts it over when a full update
// dropped its effect before the server took it. Every step prints one status line,
// "<target> <step> ok", "<target> <step> skipped: <why>" or "<target> <step> failed[: <what>]", and
// the run "<target> reached" at the end (or what the scenario's own finish prints). A failed step
// ends the scenario, and its problem names the step. Driven by the main loop, one call per frame,
// on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/console_output.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace apps {

// Runs `read` on the signed-in player's model under a read guard; none while another thread holds
// the model or no player is signed in.
template <class F>
auto ReadPlayer(F&& read)
    -> std::optional<decltype(read(std::declval<const game::SpUserWrapper&>()))> {
  auto models = core::App::Get<core::IGuardService<game::IGameplayModelReadonly>>();
  if (!models) return std::nullopt;
  auto guard = models->TryRead();
  if (!guard.Acquired() || !guard.Model()->HasUser()) return std::nullopt;
  const auto* user = dynamic_cast<const game::SpUserWrapper*>(&guard.Model()->User());
  if (!user || !user->Data()) return std::nullopt;
  return read(*user);
}

class ScriptedPlayer {
 public:
  enum class Outcome { Running, Reached, Failed };

  // A command's outcome, filled on whichever thread announces it.
  struct Pending {
    std::atomic<bool> finished{false};
    std::atomic<bool> ok{false};
    // Why it failed, written before `finished`; empty: the step's failure line says no more.
    std::string problem;
  };

  // A rule read on the player's model: a text or none.
  using Rule = std::function<std::optional<std::string>(const game::SpUserWrapper&)>;

  struct Step {
    std::string name;
    // Why the step does not run now; none: it runs. No rule: it always runs.
    Rule skip = nullptr;
    // Starts the step's command and answers its outcome; none to try again next frame (the
    // model is busy).
    std::function<std::shared_ptr<Pending>()> start = nullptr;
    // After the command succeeded: none while the effect has not shown yet, else the problem
    // with it (empty: it holds). No rule: it holds at once.
    Rule check = nullptr;
    // What the step did, as its start or check worded it; empty: `name`.
    std::shared_ptr<std::string> detail = nullptr;
    // After the command succeeded, before its check: true when its effect is gone without the
    // server having taken it, and the step starts over; no rule: it never is.
    std::function<bool(const game::SpUserWrapper&)> lost = nullptr;
    // A skip prints no line (a step for what may not have happened, such as a window opened).
    bool quietSkip = false;
  };

  // What runs once every step is done, a call a frame until it answers another outcome than
  // Running; none: the "<target> reached" line.
  using Finish = std::function<Outcome(ScriptedPlayer&)>;

  ScriptedPlayer(ConsoleOutput& output, std::string target, std::vector<Step> steps,
                 Finish finish = nullptr);

  // Steps that applied a preliminary action past the server's last one go again when a full
  // update dropped it: the player records the last action applied when each step's command
  // finished, and starts over from the first step whose actions the model no longer holds.
  void RewindDroppedActions() { _rewindDropped = true; }

  // One frame's turn: ends the running step when it is done and starts the next.
  Outcome Turn();
  // Why the scenario failed; while it runs, the step under way.
  std::string Problem() const;
  // Ends the scenario with `problem`.
  Outcome Fail(std::string problem);

  ConsoleOutput& Output() { return _output; }
  const std::string& Target() const { return _target; }
  // When the player rewinds dropped actions: a reply dropped the actions of a step done, and the
  // player goes back to it (its line printed). False when none did, or the model is busy.
  bool RewindToLostStep();

 private:
  std::string NameOf(const Step& step) const;
  bool RewindToLostStep(int32_t lastApplied);

  ConsoleOutput& _output;
  std::string _target;
  std::vector<Step> _steps;
  Finish _finish;
  bool _rewindDropped = false;
  size_t _next = 0;
  std::shared_ptr<Pending> _running;
  // Of each step done so far: the id of the last preliminary action applied when its command
  // finished.
  std::vector<std::optional<int32_t>> _appliedAt;
  std::string _problem;
  bool _ended = false;
};

// The id of the last preliminary action applied, and whether some wait for a reply that takes
// them.
struct PlayerActions {
  bool unsent = false;
  int32_t lastApplied = 0;
};
PlayerActions PlayerActionsOf(const game::SpUserWrapper& user);

// Starts the command, its outcome reported to the answered Pending.
template <class TCmd>
std::shared_ptr<ScriptedPlayer::Pending> StartedCommand(const std::shared_ptr<TCmd>& cmd) {
  auto pending = std::make_shared<ScriptedPlayer::Pending>();
  cmd->IfOk([pending] { pending->ok = true; });
  cmd->IfFinished([pending] { pending->finished = true; });
  cmd->Execute();
  return pending;
}

// A step's start that sends no command: finished at once, successful or not.
std::shared_ptr<ScriptedPlayer::Pending> FinishedPending(bool ok);
// A step's start that could not act: failed at once, its line and the run's problem saying why.
std::shared_ptr<ScriptedPlayer::Pending> FailedPending(std::string problem);

}  // namespace apps
