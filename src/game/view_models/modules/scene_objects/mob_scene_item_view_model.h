#pragma once

// The view model of a mob of the current location: whether the hits under way kill it, whether
// the player is in the home sector, whether the mob stands in a walled room the player is not
// in, and its type; and the two reports of the mob's view (its hunting target changed, the place
// where it began to die), each sent to the model as a preliminary command.

#include <cstdint>
#include <memory>

#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

class ISpSceneWrapperReadonly;
struct SceneObjectPlace;

// The mob's AI reports that the mob with this id has a hunting target now, or no longer.
struct TargetInfo {
  int32_t Id = 0;
  bool HasTarget = false;

  friend bool operator==(const TargetInfo&, const TargetInfo&) = default;
};

class MobSceneItemViewModel : public BaseActorViewModel {
 public:
  core::BoolProperty ShouldDieAfterHit;
  core::BoolProperty IsUserInOwnSector;
  core::BoolProperty IsInClosedSpace;
  core::IntProperty TypeId;

  VIEW_MODEL(MobSceneItemViewModel, BaseActorViewModel, VM_FIELD(ShouldDieAfterHit),
             VM_FIELD(IsUserInOwnSector), VM_FIELD(IsInClosedSpace), VM_FIELD(TypeId),
             VM_COMMAND(OnAttackTargetChanged), VM_COMMAND(OnDiePositionChange))

  MobSceneItemViewModel() = default;

  // The mob enters or leaves the battle state; nothing before the first Set.
  void OnAttackTargetChanged(const TargetInfo& info);
  // The model object moves to where the dying mob's view stands.
  void OnDiePositionChange(const SceneObjectPlace& place);

  // True at no health, or when the damage of the attack hits under way on the mob reaches its
  // health; attackers the scene lacks, or without a state, add nothing.
  static bool GetShouldDieAfterHit(core::GuardRef<IGameplayModelReadonly> guard,
                                   const game::SceneObject& sceneObject);
  // Whether the place's cell lies in a closed room of the scene that the signed-in player's cell
  // is not in; false without the player's object. Cells are the nearest integers, halves to even.
  static bool CheckFloorInClosedSpace(const ISpSceneWrapperReadonly& scene,
                                      const SceneObjectPlace* place);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  int32_t _id = 0;  // the object's id at the last refresh
};

}  // namespace game
