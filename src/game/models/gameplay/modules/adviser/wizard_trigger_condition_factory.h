#pragma once

// Builds the condition of one node of a trigger's tree, and with an And or Or node its operands,
// recursively: the whole tree from node 0.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"

namespace game {

struct WizardTrigger;

class IWizardTriggerConditionFactory {
 public:
  virtual ~IWizardTriggerConditionFactory() = default;

  // The condition of node `index`.
  virtual std::unique_ptr<IWizardTriggerCondition> Create(
      const std::shared_ptr<const WizardTrigger>& trigger, int32_t index) const = 0;
};

class WizardTriggerConditionFactory final : public IWizardTriggerConditionFactory {
 public:
  // The first record the node holds decides the kind, in the order And, Or, Building, Item,
  // Nearby, Parameter, Recipe, Scene, Exposure, Level, GlobalCooldown, TreasureLoot, Equipped,
  // SceneObjectsCount. ArgumentException "Could not process trigger '{0}' (id: {1})." (the id's
  // member name and number) for a node without a record, and for a node the tree does not hold
  // (an operand past a short array); ArgumentNullException "trigger" without a trigger.
  std::unique_ptr<IWizardTriggerCondition> Create(
      const std::shared_ptr<const WizardTrigger>& trigger, int32_t index) const override;
};

}  // namespace game
