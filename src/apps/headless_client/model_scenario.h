#pragma once

// The built-in scenario of --until model-synced: once the signed-in player stands in its scene,
// commands run one at a time through the client's model against the server (items moved, split,
// stacked, swapped and equipped, food eaten, the horse charged, the hero renamed, a ride out to
// the first PvE location, or the nearest forest tile, and back home), each step printed on its own
// status line. A full update that dropped preliminary actions the server never took sends the
// scenario back to the step that made the first of them. Then the client asks for the whole state,
// and the run reaches its target when the model's digest before and after that refresh is the same.
// Driven by the main loop, one call per frame, on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless_client/console_output.h"

namespace apps {

// The part of the player's model that does not drift in a short run, section by section, as
// canonical JSON texts: every item container; the hero's name, appearance, level, experience and
// dead flag; the map state records, cells and traces; the transports without their energy; the
// skills; the effects without their tick times; the opened forms. Doubles are rounded to six
// decimals. None while another thread holds the model.
struct ModelDigest {
  std::vector<std::pair<std::string, std::string>> sections;  // (name, text), in a fixed order
  // The name of the first section that differs from `other`; empty when both are equal.
  std::string FirstDifference(const ModelDigest& other) const;
};
std::optional<ModelDigest> CurrentModelDigest();

class ModelScenario {
 public:
  enum class Outcome { Running, Synced, Differs, Failed };
  // A command's outcome, filled on whichever thread announces it.
  struct Pending;

  explicit ModelScenario(ConsoleOutput& output);

  // One frame's turn: starts the next step when the previous one is done.
  Outcome Turn();
  // Why the scenario failed, or which section differed.
  const std::string& Problem() const { return _problem; }

 private:
  struct Step {
    std::string name;
    // Starts the step's command and answers its outcome; none to try again next frame (the
    // model is busy). A step without a command answers a finished outcome.
    std::function<std::shared_ptr<Pending>()> start;
    // Holds once the step's effect shows in the model (an arrival); none: at once.
    std::function<bool()> settled;
    // What the step did, as its start worded it; none or empty: `name`.
    std::shared_ptr<std::string> detail;
  };

  void BuildSteps();
  // A reply whose preliminary actions the server refused restores its state, and the client
  // drops what it held: every step from the first one that applied an action past
  // `lastApplied` (the model's now) runs again. False when none did.
  bool RewindToLostStep(int32_t lastApplied);

  ConsoleOutput& _output;
  std::vector<Step> _steps;
  size_t _next = 0;
  std::shared_ptr<Pending> _running;
  // Of each step done so far: the id of the last preliminary action applied when its command
  // finished.
  std::vector<std::optional<int32_t>> _appliedAt;
  std::optional<ModelDigest> _before;
  bool _refreshAsked = false;
  std::string _problem;
};

}  // namespace apps
