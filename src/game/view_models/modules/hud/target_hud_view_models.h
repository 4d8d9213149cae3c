#pragma once

// The panels of the location HUD that show the object the hero fights: the attack target (a mob
// or a trap) and the building under attack. Children of the HUD root made with it; each refreshes
// on the scenes' targets event and, while it shows a target, follows the target's health at every
// normalization tick. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/app/services.h"
#include "core/models/guards/model_ref.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

struct SceneObject;
struct SceneObjectType;

class TargetHudViewModel : public GameplayRefreshableViewModel {
 public:
  // The armour values at which one, two and three shields start.
  static constexpr double OneShieldArmor = 1;
  static constexpr double TwoShieldsArmor = 7;
  static constexpr double ThreeShieldsArmor = 13;

  // Rounded up, resp. cut, to whole numbers.
  core::DoubleProperty TargetCurrentHealth;
  core::DoubleProperty TargetMaxHealth;
  core::StringProperty TargetName;
  // The shields to draw, 0 to 3.
  core::IntProperty TargetArmor;

  VIEW_MODEL(TargetHudViewModel, GameplayRefreshableViewModel, VM_FIELD(TargetCurrentHealth),
             VM_FIELD(TargetMaxHealth), VM_FIELD(TargetName), VM_FIELD(TargetArmor))

 protected:
  TargetHudViewModel() = default;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Follows the shown object's health; the object stays readable after the model dropped it.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

  // The target of `id` in the current scene when it has a static type; null otherwise.
  std::shared_ptr<game::SceneObject> TargetObject(const IGameplayModelReadonly& model,
                                                  std::optional<int32_t> id) const;
  // The type's name text, or empty.
  void SetName(const SceneObjectType& type);
  // The object's live health (the mob part's, else the building part's) rounded up; none
  // without either.
  static std::optional<double> CurrentHealthOf(const game::SceneObject& object);

  core::ModelRef<game::SceneObject> Target;
  core::Dep<IStaticDataService> Static = core::PullRequired<IStaticDataService>();
};

class AttackTargetHudViewModel final : public TargetHudViewModel {
 public:
  core::Property<std::optional<int32_t>> AttackTargetId;
  core::IntProperty TypeId;
  core::BoolProperty ShowTopTargetHud;

  VIEW_MODEL(AttackTargetHudViewModel, TargetHudViewModel, VM_FIELD(AttackTargetId),
             VM_FIELD(TypeId), VM_FIELD(ShowTopTargetHud))

  AttackTargetHudViewModel() = default;

  // The shields of a type: none for the player look-alike mobs, else by the mob's armour, or the
  // building's; none without either.
  static int32_t Armor(const SceneObjectType& type);
  // The 24 player look-alike mob types.
  static bool IsFakePvpPlayer(SceneObjectTypeId typeId);

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

class BuildingTargetHudViewModel final : public TargetHudViewModel {
 public:
  core::Property<std::optional<int32_t>> BuildingTargetId;

  VIEW_MODEL(BuildingTargetHudViewModel, TargetHudViewModel, VM_FIELD(BuildingTargetId))

  BuildingTargetHudViewModel() = default;

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
};

}  // namespace game
