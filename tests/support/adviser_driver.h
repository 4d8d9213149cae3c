#pragma once

// The adviser as the model's tests drive it: what the adviser service of the scene views does
// each frame, over the player's adviser triggers and counters. On registering, the condition of
// every static trigger is built in data order (`WizardWrapperReadonly::Condition`) and the
// reachable ones are kept. Each step of the test's clock runs the timers down; once a second, the
// triggers of a priority at least that of the shown hint are evaluated: for each object the hero
// passes by (`PassBy`), in order, the first trigger satisfied in that object's `Nearby` context,
// else the first satisfied in the empty context. The one found is shown (a shown hint is not
// shown again, nor its time renewed) through `WizardTriggerShownCmd`, which counts it; with none
// found, a hint whose exposure time ran out, or that has none, is hidden.
//
// The conditions are evaluated under a read guard of the gameplay model, which is released before
// `WizardTriggerShownCmd` takes its edit guard. Main thread; the guard and static data services
// are the App's.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"

namespace game::test {

class AdviserDriver {
 public:
  // Seconds between two evaluations.
  static constexpr double kLoopDelaySeconds = 1.0;

  // Builds the reachable triggers' conditions anew; the shown hint stays.
  void Register();
  // The objects of the current scene the hero passes by, in order, with the hero at `place`.
  void PassBy(std::vector<int32_t> objectIds, std::shared_ptr<SceneObjectPlace> place);
  // One frame of `delta`.
  void Step(base::TimeSpan delta);

  std::optional<WizardTriggerId> CurrentTriggerId() const { return _current; }
  // The triggers kept at the last registration, in data order.
  std::vector<WizardTriggerId> Kept() const;

 private:
  struct Entry {
    std::shared_ptr<const WizardTrigger> trigger;
    std::unique_ptr<IWizardTriggerCondition> condition;
  };

  std::shared_ptr<const WizardTrigger> Choose() const;
  void Show(const std::shared_ptr<const WizardTrigger>& trigger);
  void Hide();

  std::vector<Entry> _entries;
  std::vector<int32_t> _passingBy;
  std::shared_ptr<SceneObjectPlace> _place;
  std::optional<WizardTriggerId> _current;
  int32_t _priority = -1;
  std::optional<double> _timeLeft;  // seconds of the shown hint
  double _loopDelay = 0;
};

}  // namespace game::test
