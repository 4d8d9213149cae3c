#pragma once

// The built-in scenario of --until economy: once the signed-in player stands in its scene, the
// economy's commands run one at a time through the client's model against the server: the bank
// visited and its opening logged, a stored good moved into the pockets, a reward chest opened, a
// retention day taken, an offer bought for crystals, a hero recipe crafted until the
// normalization finishes it, the bench started and boosted, the kiln started, boosted and
// collected, a session chest by video and its first card claimed, an effects video, the paid
// loyalty program's first step and a crystal pack bought on the development host's road. Before
// each step the driver asks the model's own checks and skips, on its status line, a step whose
// goods are used up or whose pause has not passed. Each step starts only when the one before
// succeeded and its effect shows in the model; a move by a preliminary action holds only once a
// reply took it, and runs again when a full update dropped it before. Driven by the main loop,
// one call per frame, on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless_client/console_output.h"

namespace game {
class SpUserWrapper;
}

namespace apps {

class EconomyScenario {
 public:
  enum class Outcome { Running, Reached, Failed };
  // A command's outcome, filled on whichever thread announces it.
  struct Pending;

  explicit EconomyScenario(ConsoleOutput& output);

  // One frame's turn: starts the next step when the previous one is done.
  Outcome Turn();
  // Why the scenario failed; while it runs, the step under way.
  std::string Problem() const;

 private:
  struct Step {
    std::string name;
    // Why the step does not run now (its goods used up, its pause not passed); none: it runs.
    std::function<std::optional<std::string>(const game::SpUserWrapper&)> skip;
    // Starts the step's command and answers its outcome; none to try again next frame (the
    // model is busy).
    std::function<std::shared_ptr<Pending>()> start;
    // After the command succeeded: none while the effect has not shown yet, else the problem
    // with it (empty: it holds).
    std::function<std::optional<std::string>(const game::SpUserWrapper&)> check;
    // What the step did, as its start or check worded it; empty: `name`.
    std::shared_ptr<std::string> detail;
    // After the command succeeded, before its check: true when its effect is gone without the
    // server having taken it, and the step starts over; none: it never is.
    std::function<bool(const game::SpUserWrapper&)> lost = nullptr;
  };

  void BuildSteps();

  ConsoleOutput& _output;
  std::vector<Step> _steps;
  size_t _next = 0;
  std::shared_ptr<Pending> _running;
  bool _checking = false;
  std::string _problem;
};

}  // namespace apps
