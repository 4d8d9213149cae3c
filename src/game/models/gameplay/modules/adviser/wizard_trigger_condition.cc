/*
 * Decides whether an adviser trigger's conditions hold now (Satisfied) or may still come to hold
 * (Reachable). Both calls enter through WizardTriggerCondition, which finds the node's record,
 * hands it to the subclass's overload and applies Not. And and Or pass the call on to two child
 * conditions, while the leaves compare the record with the player's state. When the context
 * carries a ConditionPass, several leaves read from it instead of the model, so a change to a rule
 * must be made on both routes.
 */
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "game/models/gameplay/modules/adviser/condition_pass.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition_factory.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

using StoragePtr = IInventoryWrapperReadonly::ReadonlyStoragePtr;

// Equal holds when value and bound differ by less than this: 49.9995 matches 50, while 49.99 does
// not.
constexpr double kParameterEqualTolerance = 0.001;

// The 64-bit result lets callers add several storages without overflowing 32 bits.
int64_t CountIn(const StoragePtr& storage, InventoryItemTypeId item) {
  return storage ? storage->Items().CountOf(item) : 0;
}

// The pockets and the equipped backpack, looked up once for the counts of one condition; an
// absent one counts 0.
struct PocketsWithBackpack {
  explicit PocketsWithBackpack(const IInventoryWrapperReadonly& inventory)
      : pockets(inventory.Pockets()), backpack(inventory.Backpack()) {}

  // Has the same name and meaning as ConditionPass::Carried, which is what lets
  // HasIngredientsNotProduct take either one. Worn equipment is left out of both.
  int64_t Carried(InventoryItemTypeId item) const {
    return CountIn(pockets, item) + CountIn(backpack, item);
  }

  StoragePtr pockets;
  StoragePtr backpack;
};

// The product is in none of the pockets and backpack, and every ingredient is there in full;
// `carried` is a PocketsWithBackpack or the pass's counts.
template <class TCarried>
bool HasIngredientsNotProduct(const ItemRecipe& recipe, const TCarried& carried) {
  if (carried.Carried(static_cast<InventoryItemTypeId>(recipe.ProductId)) > 0) return false;
  // A recipe without an ingredient list asks for nothing, so not carrying the product is enough.
  if (!recipe.Price.Ingredients) return true;
  // One short ingredient fails the recipe: if it needs 5 and 2 units, a player carrying 5 and 1
  // does not pass.
  return std::all_of(recipe.Price.Ingredients->begin(), recipe.Price.Ingredients->end(),
                     [&](const IngredientTypeInfo& ingredient) {
                       return carried.Carried(static_cast<InventoryItemTypeId>(
                                  ingredient.ItemTypeId)) >= ingredient.Count;
                     });
}

// A player without a map counts as outside any scene.
bool IsInScene(const ISpUserWrapperReadonly& user) {
  const SpMapWrapperReadonly* map = user.Map();
  return map && map->IsInScene();
}

// Null stands both for a player without a scenes module and for a module with no current scene.
const ISpSceneWrapperReadonly* AdviserCurrentScene(const ISpUserWrapperReadonly& user) {
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// The player must have a normalization module, as the pointer is used without a null test.
// Conditions prefer the pass's time when the pass has one.
base::DateTime NormalizationTimeOf(const ISpUserWrapperReadonly& user) {
  return user.Normalization()->Time();
}

// Exposure and cooldown tests have nothing to compare without the adviser's wrapper, so its
// absence throws instead of reading as an unmet condition.
const WizardWrapperReadonly& WizardOf(const ISpUserWrapperReadonly& user) {
  const WizardWrapperReadonly* wizard = user.Wizard();
  if (!wizard) throw base::InvalidOperationException("The player has no adviser module.");
  return *wizard;
}

// Each flag set adds one way to pass, and no flags means nothing passes. With 3 (Less and Equal)
// and a bound of 50, the values 20 and 50 pass and 51 fails.
bool PassesComparison(ComparisonKindId comparison, double value, double bound) {
  const auto flags = static_cast<int32_t>(comparison);
  return ((flags & static_cast<int32_t>(ComparisonKindId::Less)) != 0 && value < bound) ||
         ((flags & static_cast<int32_t>(ComparisonKindId::Equal)) != 0 &&
          std::abs(value - bound) < kParameterEqualTolerance) ||
         ((flags & static_cast<int32_t>(ComparisonKindId::Greater)) != 0 && value > bound);
}

// The switch has no default, so compilers that warn about unhandled enumerators can point out a
// new kind. A number outside the enum falls through to the throw below.
double ParameterValue(const SpMapWrapperReadonly& map, const IUserHeroWrapperReadonly& hero,
                      HeroParameterKindId parameter) {
  switch (parameter) {
    case HeroParameterKindId::Health:
      return hero.BattleParameters().Health;
    case HeroParameterKindId::Thirst:
      return hero.Thirst();
    case HeroParameterKindId::Hunger:
      return hero.Hunger();
    case HeroParameterKindId::Curse:
      return hero.Curse();
    case HeroParameterKindId::Energy:
      return map.Energy();
  }
  throw base::InvalidOperationException("Invalid HeroParameterKindId was supplied. (" +
                                        std::to_string(static_cast<int32_t>(parameter)) + ")");
}

}  // namespace

// ---- The base ----

template <class TInfo>
WizardTriggerCondition<TInfo>::WizardTriggerCondition(std::shared_ptr<const WizardTrigger> trigger,
                                                      int32_t index)
    : _trigger(std::move(trigger)), _index(index) {
  if (!_trigger) throw base::ArgumentNullException("trigger");
  // A bad index does not throw here: _node stays null, and Node raises the error when the
  // condition is first tested. The pointer stays valid because _trigger shares ownership of the
  // tree it points into.
  if (_index >= 0 && static_cast<size_t>(_index) < _trigger->Tree.size()) {
    _node = &_trigger->Tree[static_cast<size_t>(_index)];
  }
}

template <class TInfo>
const WizardTriggerNode& WizardTriggerCondition<TInfo>::Node() const {
  if (_index < 0 || static_cast<size_t>(_index) >= _trigger->Tree.size()) {
    // typeid on *this names the concrete condition class, so the message tells which kind of node
    // was wrong.
    throw base::InvalidOperationException("Invalid node supplied for " +
                                          base::TypeName(typeid(*this), false) + ": info is null.");
  }
  return _trigger->Tree[static_cast<size_t>(_index)];
}

// Throws when the node lacks the record this condition reads, which happens when the condition's
// kind and the node's content disagree.
template <class TInfo>
const TInfo& WizardTriggerCondition<TInfo>::RequiredInfo(const WizardTriggerNode& node) const {
  const std::optional<TInfo>& info = Info(node);
  if (!info) {
    throw base::InvalidOperationException("Invalid node supplied for " +
                                          base::TypeName(typeid(*this), false) + ": info is null.");
  }
  return *info;
}

template <class TInfo>
const TInfo& WizardTriggerCondition<TInfo>::HeldInfo() const {
  // Threads that race here each find the same address inside the constant trigger, so storing it
  // twice does no harm. Relaxed order is enough because the pointer publishes no new data; the
  // record existed before the condition did.
  const TInfo* info = _info.load(std::memory_order_relaxed);
  if (!info) {
    info = &RequiredInfo(Node());
    _info.store(info, std::memory_order_relaxed);
  }
  return *info;
}

template <class TInfo>
bool WizardTriggerCondition<TInfo>::Satisfied(const IGameplayModelReadonly& model,
                                              const ConditionContext& context) const {
  // This must come before the use of _node: for an index outside the tree it throws, so _node is
  // not null on the next line.
  const TInfo& info = HeldInfo();
  // Comparing with Not inverts the result when Not is set: true against true gives false, and
  // false against true gives true. The subclass gets a copy of the context with this trigger set,
  // which ExposureCondition needs.
  return Satisfied(model, info, context.For(*_trigger)) != _node->Not;
}

// The node and its record are checked before Not is looked at, so a malformed node throws even
// when it is inverted.
template <class TInfo>
bool WizardTriggerCondition<TInfo>::Reachable(const IGameplayModelReadonly& model) const {
  const WizardTriggerNode& node = Node();
  const TInfo& info = RequiredInfo(node);
  // An inverted condition counts as reachable without a test, because an inner condition that can
  // no longer hold makes the inverted one true.
  return node.Not || Reachable(model, info, *_trigger);
}

// The template's member bodies are in this file, so other files link against these instantiations.
// A new record type needs its own line here.
template class WizardTriggerCondition<BinaryWizardTrigger>;
template class WizardTriggerCondition<BuildingTriggerInfo>;
template class WizardTriggerCondition<EquippedTriggerInfo>;
template class WizardTriggerCondition<ExposureTriggerInfo>;
template class WizardTriggerCondition<GlobalCooldownTriggerInfo>;
template class WizardTriggerCondition<ItemTriggerInfo>;
template class WizardTriggerCondition<LevelTriggerInfo>;
template class WizardTriggerCondition<NearbyTriggerInfo>;
template class WizardTriggerCondition<ParameterTriggerInfo>;
template class WizardTriggerCondition<RecipeTriggerInfo>;
template class WizardTriggerCondition<SceneTriggerInfo>;
template class WizardTriggerCondition<SceneObjectsCountTriggerInfo>;
template class WizardTriggerCondition<TreasureLootTriggerInfo>;

// ---- And, Or ----

BinaryCondition::BinaryCondition(const std::shared_ptr<const WizardTrigger>& trigger, int32_t index,
                                 const IWizardTriggerConditionFactory& factory)
    : WizardTriggerCondition(trigger, index),
      _left(factory.Create(trigger, 2 * index + 1)),
      _right(factory.Create(trigger, 2 * index + 2)) {}

// The operands are full conditions that apply their own Not, and this node's Not comes afterwards
// in the base.
bool AndCondition::Satisfied(const IGameplayModelReadonly& model,
                             const BinaryWizardTrigger& /*info*/,
                             const ConditionContext& context) const {
  // The right side is not tested when the left is false, so a cheap or often false operand is best
  // placed on the left. An exception the right side would throw then does not occur either.
  return _left->Satisfied(model, context) && _right->Satisfied(model, context);
}

bool AndCondition::Reachable(const IGameplayModelReadonly& model,
                             const BinaryWizardTrigger& /*info*/,
                             const WizardTrigger& /*trigger*/) const {
  // True means that neither side rules itself out, not that both can hold at once. At level 3, the
  // ranges 1 to 5 and 10 to 20 are each reachable, though no level satisfies both.
  return _left->Reachable(model) && _right->Reachable(model);
}

bool OrCondition::Satisfied(const IGameplayModelReadonly& model,
                            const BinaryWizardTrigger& /*info*/,
                            const ConditionContext& context) const {
  // The right side is tested only when the left is false. The context goes on unchanged, so both
  // sides read the same pass and passing-by object.
  return _left->Satisfied(model, context) || _right->Satisfied(model, context);
}

bool OrCondition::Reachable(const IGameplayModelReadonly& model,
                            const BinaryWizardTrigger& /*info*/,
                            const WizardTrigger& /*trigger*/) const {
  // One side that may still come to hold keeps the whole node alive.
  return _left->Reachable(model) || _right->Reachable(model);
}

// ---- The leaves ----

bool BuildingCondition::Satisfied(const IGameplayModelReadonly& model,
                                  const BuildingTriggerInfo& info,
                                  const ConditionContext& /*context*/) const {
  // Reads the sector, not the current scene, so the result does not depend on which scene is
  // current.
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  // A missing sector counts as 0 placed objects, which still satisfies a Count of 0.
  const int32_t placed = sector ? sector->GetPlacedObjectsCount(info.BuildingId) : 0;
  return placed >= info.Count;
}

bool EquippedCondition::Satisfied(const IGameplayModelReadonly& model,
                                  const EquippedTriggerInfo& info,
                                  const ConditionContext& /*context*/) const {
  const IInventoryWrapperReadonly* inventory = model.User().Inventory();
  const StoragePtr equipment = inventory ? inventory->Equipment() : nullptr;
  // A slot is empty when equipment has no entry for it, and a player without an inventory or
  // equipment has every slot empty.
  if (info.EmptyCheck) {
    return !equipment ||
           !equipment->Slots().Exists(static_cast<SlotTypeId>(info.EmptyCheck->SlotTypeId));
  }
  // Here missing equipment means false, since the item cannot be worn.
  if (info.ItemCheck) return equipment && equipment->Items().Exists(info.ItemCheck->ItemTypeId);
  return false;
}

bool ExposureCondition::Satisfied(const IGameplayModelReadonly& model,
                                  const ExposureTriggerInfo& info,
                                  const ConditionContext& context) const {
  const ConditionPass* pass = context.Pass;
  // Falls back to the model when the pass found no wrapper, and WizardOf then throws if the model
  // has none either.
  const WizardWrapperReadonly& wizard =
      pass && pass->Wizard() ? *pass->Wizard() : WizardOf(model.User());
  const auto id = static_cast<int32_t>(context.Trigger->Id);
  const bool inScene = pass ? pass->IsInScene() : IsInScene(model.User());
  // The scene limit is skipped outside a scene. Reaching a limit already fails: with PerScene 1,
  // one exposure in this scene blocks the hint.
  if (inScene && wizard.GetSceneExposures(id) >= info.PerScene) return false;
  if (wizard.GetSessionExposures(id) >= info.PerSession) return false;
  if (wizard.GetTotalExposures(id) >= info.PerPlayer) return false;
  // Completions is an upper bound too: with 1, a single completion stops the trigger.
  return wizard.GetCompletions(id) < info.Completions;
}

// Leaves out the scene limit, which Satisfied applies only inside a scene and so need not block
// the hint later. The other three limits match those in Satisfied and must be kept in step with
// them.
bool ExposureCondition::Reachable(const IGameplayModelReadonly& model,
                                  const ExposureTriggerInfo& info,
                                  const WizardTrigger& trigger) const {
  const WizardWrapperReadonly& wizard = WizardOf(model.User());
  const auto id = static_cast<int32_t>(trigger.Id);
  return wizard.GetSessionExposures(id) < info.PerSession &&
         wizard.GetTotalExposures(id) < info.PerPlayer &&
         wizard.GetCompletions(id) < info.Completions;
}

bool GlobalCooldownCondition::Satisfied(const IGameplayModelReadonly& model,
                                        const GlobalCooldownTriggerInfo& info,
                                        const ConditionContext& context) const {
  const ConditionPass* pass = context.Pass;
  const base::DateTime last = pass && pass->Wizard() ? pass->Wizard()->GetLastExposureTime()
                                                     : WizardOf(model.User()).GetLastExposureTime();
  // MinValue stands for no exposure yet, so there is nothing to wait for, and the player's time is
  // not read at all.
  if (last == base::DateTime::MinValue()) return true;
  const base::DateTime now =
      pass && pass->HasTime() ? pass->Time() : NormalizationTimeOf(model.User());
  // A difference of two instants cannot leave the range, as adding the cooldown could.
  return now - last >= info.Time;
}

bool ItemCondition::Satisfied(const IGameplayModelReadonly& model, const ItemTriggerInfo& info,
                              const ConditionContext& context) const {
  if (const ConditionPass* pass = context.Pass) {
    // Without an inventory the player holds 0 units, so only a Count of 0 or less is met. The
    // route without a pass answers alike.
    if (!pass->HasInventory()) return info.Count <= 0;
    return pass->CarriedOrWorn(info.Item) >= info.Count;
  }
  const IInventoryWrapperReadonly* inventory = model.User().Inventory();
  if (!inventory) return info.Count <= 0;
  // All three storages count together: 2 in the pockets, 3 in the backpack and 1 worn satisfy a
  // Count of 6.
  const int64_t held = CountIn(inventory->Pockets(), info.Item) +
                       CountIn(inventory->Backpack(), info.Item) +
                       CountIn(inventory->Equipment(), info.Item);
  return held >= info.Count;
}

bool LevelCondition::Satisfied(const IGameplayModelReadonly& model, const LevelTriggerInfo& info,
                               const ConditionContext& context) const {
  if (const ConditionPass* pass = context.Pass) {
    // HeroLevel is 0 without a hero, so the hero must be tested too; otherwise a range starting at
    // 0 would match a player who has none.
    return pass->Hero() && info.Min <= pass->HeroLevel() && pass->HeroLevel() < info.Max;
  }
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  if (!hero) return false;
  const int32_t level = hero->Level();
  // With Min 5 and Max 10, levels 5 to 9 pass and level 10 does not.
  return info.Min <= level && level < info.Max;
}

bool LevelCondition::Reachable(const IGameplayModelReadonly& model, const LevelTriggerInfo& info,
                               const WizardTrigger& /*trigger*/) const {
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  // Min is not tested, because a hero below it may still rise into the range. With Min 5 and Max
  // 10, level 3 is reachable though not yet satisfied, while level 10 is neither.
  return hero && hero->Level() < info.Max;
}

bool NearbyCondition::Satisfied(const IGameplayModelReadonly& /*model*/,
                                const NearbyTriggerInfo& info,
                                const ConditionContext& context) const {
  // The regular check passes no object and no place, so this leaf is false there and can hold only
  // in a nearby check.
  if (!context.PassingBy || !context.PlayerPlace || !info.Objects) return false;
  const SceneObject& object = *context.PassingBy;
  const auto type = static_cast<int32_t>(object.TypeId);
  if (std::find(info.Objects->begin(), info.Objects->end(), type) == info.Objects->end()) {
    return false;
  }
  // Both positions must be present before X and Y are compared.
  if (!object.Place || !object.Place->Position || !context.PlayerPlace->Position) return false;
  const double dx = object.Place->X() - context.PlayerPlace->X();
  const double dy = object.Place->Y() - context.PlayerPlace->Y();
  // The distance is a straight line and the bound is included: offsets of 3 and 4 give 5, which
  // passes at a Distance of 5 but not at 4.9.
  return std::sqrt(dx * dx + dy * dy) <= info.Distance;
}

bool ParameterCondition::Satisfied(const IGameplayModelReadonly& model,
                                   const ParameterTriggerInfo& info,
                                   const ConditionContext& context) const {
  if (const ConditionPass* pass = context.Pass) {
    const IUserHeroWrapperReadonly* hero = pass->Hero();
    // The null tests come first because the later terms and ParameterValue use the hero and the
    // map. A dead hero or one out of a scene fails whatever the parameter is.
    if (!hero || !pass->Map() || hero->BattleParameters().IsDead || pass->IsOutScene()) {
      return false;
    }
    return PassesComparison(info.Comparison, ParameterValue(*pass->Map(), *hero, info.Parameter),
                            info.Value);
  }
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  const SpMapWrapperReadonly* map = user.Map();
  // Must keep the same four exclusions as the pass's route above.
  if (!hero || !map || hero->BattleParameters().IsDead || map->IsOutScene()) return false;
  return PassesComparison(info.Comparison, ParameterValue(*map, *hero, info.Parameter), info.Value);
}

bool RecipeCondition::Satisfied(const IGameplayModelReadonly& model, const RecipeTriggerInfo& info,
                                const ConditionContext& context) const {
  if (const ConditionPass* pass = context.Pass) {
    // The type is written as game::StaticData because inside this class the plain name StaticData
    // is the method called on the same line.
    const game::StaticData* data = pass->Static(StaticData());
    const auto recipe = data && data->Crafting ? data->Crafting->Recipe(info.RecipeId) : nullptr;
    if (!recipe) return false;
    if (!pass->Hero() || !pass->HasInventory()) return false;
    // A recipe without a required level is open to every level. With one, equality is enough: a
    // requirement of 7 passes at level 7 and fails at 6.
    if (recipe->RequiredUserLevel && *recipe->RequiredUserLevel > pass->HeroLevel()) return false;
    // The pass can stand in for PocketsWithBackpack because it offers Carried too, which saves
    // walking the storages for each recipe.
    return HasIngredientsNotProduct(*recipe, *pass);
  }
  const auto data = StaticData().Data();
  const auto recipe = data && data->Crafting ? data->Crafting->Recipe(info.RecipeId) : nullptr;
  if (!recipe) return false;
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly* hero = user.Hero();
  const IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!hero || !inventory) return false;
  if (recipe->RequiredUserLevel && *recipe->RequiredUserLevel > hero->Level()) return false;
  // Worn items count neither as ingredients nor as the product, unlike in ItemCondition, which
  // includes equipment.
  return HasIngredientsNotProduct(*recipe, PocketsWithBackpack(*inventory));
}

bool SceneCondition::Satisfied(const IGameplayModelReadonly& model, const SceneTriggerInfo& info,
                               const ConditionContext& context) const {
  const ConditionPass* pass = context.Pass;
  int32_t type = 0;
  if (pass) {
    // Both tests are needed: a current scene may be known while the map says the hero is not in
    // it, and SceneType is 0 without a scene.
    if (!pass->IsInScene() || !pass->Scene()) return false;
    type = pass->SceneType();
  } else {
    const ISpUserWrapperReadonly& user = model.User();
    if (!IsInScene(user)) return false;
    const ISpSceneWrapperReadonly* scene = AdviserCurrentScene(user);
    if (!scene) return false;
    type = static_cast<int32_t>(scene->TypeId());
  }
  // An empty list matches no scene, so it does not mean any scene.
  if (std::find(info.Scenes.begin(), info.Scenes.end(), type) == info.Scenes.end()) return false;
  if (!info.AfterStayingFor) return true;
  const ISpUserWrapperReadonly& user = model.User();
  const base::DateTime now = pass && pass->HasTime() ? pass->Time() : NormalizationTimeOf(user);
  // The map is known to exist because the in-scene test above passed, and its in-scene state is
  // relied on to be there as well. With a stay of 30 seconds, a hero who entered at 12:00:00
  // passes from 12:00:30 on.
  return now - user.Map()->InSceneState()->FromTime >= *info.AfterStayingFor;
}

bool SceneObjectsCountCondition::Satisfied(const IGameplayModelReadonly& model,
                                           const SceneObjectsCountTriggerInfo& info,
                                           const ConditionContext& /*context*/) const {
  const ISpSceneWrapperReadonly* scene = AdviserCurrentScene(model.User());
  // No scene is false even for a Count of 0, whereas a scene without objects satisfies that Count.
  if (!scene) return false;
  int32_t count = 0;
  if (const Scene::Objects* objects = scene->Objects()) {
    for (const auto& [id, object] : *objects) {
      if (object && object->TypeId == info.TypeId) ++count;
    }
  }
  // The match is exact: with a Count of 2, a third object of the type makes the condition false
  // again.
  return count == info.Count;
}

bool TreasureLootCondition::Satisfied(const IGameplayModelReadonly& model,
                                      const TreasureLootTriggerInfo& info,
                                      const ConditionContext& /*context*/) const {
  const ISpSceneWrapperReadonly* scene = AdviserCurrentScene(model.User());
  if (!scene) return false;
  const std::shared_ptr<SceneObject> object = scene->Object(info.TypeId);
  // TreasureInfo is read below without a null test, so objects that are not treasures must be
  // turned away here.
  if (!object || !object->IsTreasure()) return false;
  const IInventoryWrapperReadonly* inventory = scene->Inventory();
  const StoragePtr storage = inventory ? inventory->Storage(object.get()) : nullptr;
  if (info.EmptyCheck) {
    // Loot not yet generated would also show no storage, so the flag separates a treasure that has
    // been emptied from one whose content is still unknown.
    return object->TreasureInfo->IsLootGenerated && (!storage || storage->IsEmpty());
  }
  // The count must match exactly, and a missing storage counts as 0, so a Count of 0 holds when
  // the item is not there.
  if (info.ItemCheck) return CountIn(storage, info.ItemCheck->ItemTypeId) == info.ItemCheck->Count;
  return false;
}

}  // namespace game
