#pragma once

// The adviser's two local commands: a hint shown ("WizardTriggerShownCmd") and a trigger completed
// ("WizardTriggerCompletedCmd") are counted by the player's adviser wrapper, under the gameplay
// model's edit guard (the one this thread holds, or a new one); nothing goes to the server, the
// counts ride with the next user request. A read guard cannot be joined for an edit: whoever
// evaluates the conditions under one releases it before running these.

#include <memory>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"

namespace game {

class WizardWrapper;

// Counts one trigger on the player's adviser wrapper: the two commands differ only in the count.
class WizardTriggerCountCmd : public core::WrapperLogicCmd<> {
 protected:
  WizardTriggerCountCmd(std::string name, std::shared_ptr<const WizardTrigger> trigger)
      : WrapperLogicCmd(std::move(name)), _trigger(std::move(trigger)) {}

  void Start() final;
  virtual void Count(WizardWrapper& wizard, const WizardTrigger& trigger) = 0;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  const std::shared_ptr<const WizardTrigger> _trigger;
};

class WizardTriggerShownCmd final : public WizardTriggerCountCmd {
 public:
  explicit WizardTriggerShownCmd(std::shared_ptr<const WizardTrigger> trigger)
      : WizardTriggerCountCmd("WizardTriggerShownCmd", std::move(trigger)) {}

 protected:
  void Count(WizardWrapper& wizard, const WizardTrigger& trigger) override;
};

class WizardTriggerCompletedCmd final : public WizardTriggerCountCmd {
 public:
  explicit WizardTriggerCompletedCmd(std::shared_ptr<const WizardTrigger> trigger)
      : WizardTriggerCountCmd("WizardTriggerCompletedCmd", std::move(trigger)) {}

 protected:
  void Count(WizardWrapper& wizard, const WizardTrigger& trigger) override;
};

}  // namespace game
