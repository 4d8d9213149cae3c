/*
 * Runs both counting commands through one sequence: check the trigger, open an edit guard, find
 * the player's adviser wrapper, then let the subclass's Count choose the counter.
 */
#include "game/models/gameplay/modules/adviser/commands/wizard_trigger_cmds.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void WizardTriggerCountCmd::Start() {
  Notifier().OnStarting();
  if (!_trigger) throw base::ArgumentNullException("trigger");
  {
    auto guard = _models->EditOrUseCurrent();
    WizardWrapper* wizard = guard.Model()->User().Wizard();
    if (!wizard) throw base::InvalidOperationException("The player has no adviser counters.");
    Count(*wizard, *_trigger);
  }
  // The inner block has ended, so this command's guard object is gone before OnOk and OnFinished
  // run.
  Notifier().OnOk();
  Notifier().OnFinished();
}

void WizardTriggerShownCmd::Count(WizardWrapper& wizard, const WizardTrigger& trigger) {
  wizard.OnShown(trigger);
}

void WizardTriggerCompletedCmd::Count(WizardWrapper& wizard, const WizardTrigger& trigger) {
  wizard.OnCompleted(trigger);
}

}  // namespace game
