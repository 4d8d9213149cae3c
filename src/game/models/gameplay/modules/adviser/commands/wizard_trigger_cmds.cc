#include "game/models/gameplay/modules/adviser/commands/wizard_trigger_cmds.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// Runs `count` on the player's adviser wrapper under the edit guard.
template <class F>
void CountOnWizard(core::IGuardService<IGameplayModel>& models, const WizardTrigger* trigger,
                   F&& count) {
  if (!trigger) throw base::ArgumentNullException("trigger");
  auto guard = models.EditOrUseCurrent();
  WizardWrapper* wizard = guard.Model()->User().Wizard();
  if (!wizard) throw base::InvalidOperationException("The player has no adviser counters.");
  count(*wizard, *trigger);
}

}  // namespace

void WizardTriggerShownCmd::Start() {
  Notifier().OnStarting();
  CountOnWizard(*_models, _trigger.get(), [](WizardWrapper& wizard, const WizardTrigger& trigger) {
    wizard.OnShown(trigger);
  });
  Notifier().OnOk();
  Notifier().OnFinished();
}

void WizardTriggerCompletedCmd::Start() {
  Notifier().OnStarting();
  CountOnWizard(*_models, _trigger.get(), [](WizardWrapper& wizard, const WizardTrigger& trigger) {
    wizard.OnCompleted(trigger);
  });
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
