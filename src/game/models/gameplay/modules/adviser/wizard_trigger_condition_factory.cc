/*
 * Turns one slot of a trigger's node array into the condition object for the record found there.
 * And and Or conditions receive this factory and call back into it for their operands, so one call
 * for the root returns an owner of the whole tree.
 */
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition_factory.h"

#include "base/exceptions.h"
#include "base/format.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"

namespace game {

std::unique_ptr<IWizardTriggerCondition> WizardTriggerConditionFactory::Create(
    const std::shared_ptr<const WizardTrigger>& trigger, int32_t index) const {
  if (!trigger) throw base::ArgumentNullException("trigger");
  if (index >= 0 && static_cast<size_t>(index) < trigger->Tree.size()) {
    const WizardTriggerNode& node = trigger->Tree[static_cast<size_t>(index)];
    // Passing the factory itself is what makes the build recursive: an And at node 1 asks for
    // nodes 3 and 4. Operand indices are larger than their parent's, so the recursion ends at a
    // leaf or past the array.
    if (node.And) return std::make_unique<AndCondition>(trigger, index, *this);
    if (node.Or) return std::make_unique<OrCondition>(trigger, index, *this);
    if (node.BuildingInfo) return std::make_unique<BuildingCondition>(trigger, index);
    if (node.ItemInfo) return std::make_unique<ItemCondition>(trigger, index);
    if (node.NearbyInfo) return std::make_unique<NearbyCondition>(trigger, index);
    if (node.ParameterInfo) return std::make_unique<ParameterCondition>(trigger, index);
    if (node.RecipeInfo) return std::make_unique<RecipeCondition>(trigger, index);
    if (node.SceneInfo) return std::make_unique<SceneCondition>(trigger, index);
    if (node.ExposureInfo) return std::make_unique<ExposureCondition>(trigger, index);
    if (node.LevelInfo) return std::make_unique<LevelCondition>(trigger, index);
    if (node.GlobalCooldownInfo) return std::make_unique<GlobalCooldownCondition>(trigger, index);
    if (node.TreasureLootInfo) return std::make_unique<TreasureLootCondition>(trigger, index);
    if (node.EquippedInfo) return std::make_unique<EquippedCondition>(trigger, index);
    if (node.SceneObjectsCount) {
      return std::make_unique<SceneObjectsCountCondition>(trigger, index);
    }
  }
  // Thrown from an operand, this also abandons the parents under construction, so no partial tree
  // is returned: with three nodes, an And at node 1 fails on node 3.
  throw base::ArgumentException(base::Format("Could not process trigger '{0}' (id: {1}).",
                                             trigger->Id, static_cast<int32_t>(trigger->Id)));
}

}  // namespace game
