/*
 * Fills the two target panels from the scenes' target ids. Each Refresh looks up the object
 * through TargetObject, resolves its static type, publishes name, armour and maximum health from
 * the type and current health from the object, then stores the object in Target and switches the
 * normalization ticks on. From then on RefreshOnNormalized updates only the current health. When
 * no fitting target is left, the id is cleared and the ticks are switched off.
 */
#include "game/view_models/modules/hud/target_hud_view_models.h"

#include <cmath>

#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/scenes/battle_object_parameters.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/mob_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// Cuts the fraction, so 99.7 becomes 99. A type without battle parameters gives 0.
double WholeMaxHealth(const BattleTypeParameters* parameters) {
  return static_cast<double>(TruncateToInt32(parameters ? parameters->MaxHealth : 0));
}

}  // namespace

void TargetHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const ISpScenesWrapperReadonly* scenes = model.User().Scenes()) {
    // Only a change of targets is listened to here; changes in health arrive through the
    // normalization ticks that Refresh switches on.
    subscriber.Enable(scenes->OnTargetsChanged);
  }
}

void TargetHudViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const std::shared_ptr<game::SceneObject>& object = Target.Get(guard);
  if (!object) return;
  // An object without battle parameters leaves the last health on display.
  if (const auto health = CurrentHealthOf(*object)) TargetCurrentHealth.Set(*health);
}

// Finds the object only; the callers check its kind and resolve its static type. The tests run in
// this order because the user must be known to exist before its scenes are asked for.
std::shared_ptr<game::SceneObject> TargetHudViewModel::TargetObject(
    const IGameplayModelReadonly& model, std::optional<int32_t> id) const {
  if (!id || !model.HasUser() || !model.User().Scenes()) return nullptr;
  const ISpSceneWrapperReadonly* scene = model.User().Scenes()->Current();
  return scene ? scene->Object(*id) : nullptr;
}

void TargetHudViewModel::SetName(const SceneObjectType& type) {
  TargetName.SetLocalizedValue(
      type.DescriptionInfo ? LocalizedText::ToText(type.DescriptionInfo->Name) : std::nullopt);
}

// A mob part with battle parameters wins over a building part; one without them falls through to
// the building.
std::optional<double> TargetHudViewModel::CurrentHealthOf(const game::SceneObject& object) {
  const BattleObjectParameters* live = nullptr;
  if (object.MobInfo && object.MobInfo->BattleParameters) {
    live = object.MobInfo->BattleParameters.get();
  } else if (object.BuildingInfo && object.BuildingInfo->BattleParameters) {
    live = object.BuildingInfo->BattleParameters.get();
  }
  if (!live) return std::nullopt;
  // Rounding up keeps a target with 0.2 health at 1, so 0 appears only when nothing is left.
  return static_cast<double>(TruncateToInt32(std::ceil(live->Health)));
}

// A range test over the enumerators: it relies on the look-alike types being numbered without a
// gap for others, as any type numbered between these two ends would count as one.
bool AttackTargetHudViewModel::IsFakePvpPlayer(SceneObjectTypeId typeId) {
  return typeId >= SceneObjectTypeId::PlayerWeakMan1 &&
         typeId <= SceneObjectTypeId::PlayerExtraWoman3;
}

int32_t AttackTargetHudViewModel::Armor(const SceneObjectType& type) {
  if (IsFakePvpPlayer(type.Id)) return 0;
  const BattleTypeParameters* parameters = nullptr;
  if (type.MobInfo && type.MobInfo->BattleParameters) {
    parameters = type.MobInfo->BattleParameters.get();
  } else if (type.BuildingInfo) {
    parameters = type.BuildingInfo->BattleParameters.get();
  }
  const double armor = parameters ? parameters->Armor : 0;
  // The thresholds are tested from the highest down, since a high value passes the lower ones too.
  // Armour 13 gives 3 shields, 12.9 gives 2, 7 gives 2 and 0.5 gives none.
  if (armor >= ThreeShieldsArmor) return 3;
  if (armor >= TwoShieldsArmor) return 2;
  if (armor >= OneShieldArmor) return 1;
  return 0;
}

void AttackTargetHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const std::optional<int32_t> id = model.HasUser() && model.User().Scenes()
                                        ? model.User().Scenes()->AttackTargetId()
                                        : std::nullopt;
  const auto object = TargetObject(model, id);
  const auto data = Static->Data();
  // A target that is neither mob nor trap, or whose static data is not there, ends up with a null
  // type and is treated like no target.
  const auto type =
      object && data && (object->IsMob() || object->IsTrap()) ? object->Type(*data) : nullptr;
  if (!type) {
    // Name, armour and health keep their last values; the empty id and the cleared flag tell that
    // there is no target.
    AttackTargetId.Set(std::nullopt);
    ShowTopTargetHud.Set(false);
    Subscriber.DisableOnNormalized();
    return;
  }
  // A trap is not a mob, so its maximum health comes from the building part of its type.
  const BattleTypeParameters* parameters =
      type->IsMob() ? (type->MobInfo ? type->MobInfo->BattleParameters.get() : nullptr)
                    : (type->BuildingInfo ? type->BuildingInfo->BattleParameters.get() : nullptr);
  TypeId.Set(static_cast<int32_t>(type->Id));
  ShowTopTargetHud.Set(true);
  TargetMaxHealth.Set(WholeMaxHealth(parameters));
  TargetArmor.Set(Armor(*type));
  SetName(*type);
  AttackTargetId.Set(id);
  // Set at once, so the panel need not wait for the first tick to show the new target's health.
  if (const auto health = CurrentHealthOf(*object)) TargetCurrentHealth.Set(*health);
  // Target is replaced before the ticks are enabled, because RefreshOnNormalized reads its object
  // from there.
  Target = core::ModelRef<game::SceneObject>(guard, object);
  Subscriber.EnableOnNormalized(guard);
}

void BuildingTargetHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const std::optional<int32_t> id = model.HasUser() && model.User().Scenes()
                                        ? model.User().Scenes()->BuildingTargetId()
                                        : std::nullopt;
  const auto object = TargetObject(model, id);
  const auto data = Static->Data();
  // Only buildings pass here; a mob or trap id gives a null type and clears the panel.
  const auto type = object && data && object->IsBuilding() ? object->Type(*data) : nullptr;
  if (!type) {
    BuildingTargetId.Set(std::nullopt);
    Subscriber.DisableOnNormalized();
    return;
  }
  // This panel draws no shields, whatever armour the building's type has.
  TargetArmor.Set(0);
  TargetMaxHealth.Set(
      WholeMaxHealth(type->BuildingInfo ? type->BuildingInfo->BattleParameters.get() : nullptr));
  SetName(*type);
  BuildingTargetId.Set(id);
  if (const auto health = CurrentHealthOf(*object)) TargetCurrentHealth.Set(*health);
  // The same order as for the attack target: first the object, then the ticks that read it.
  Target = core::ModelRef<game::SceneObject>(guard, object);
  Subscriber.EnableOnNormalized(guard);
}

}  // namespace game
