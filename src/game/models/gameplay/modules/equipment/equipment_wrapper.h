#pragma once

// The battle numbers in force now for a user, as the rules shared with the server see them. It
// holds no data of its own: every answer is computed from the model, the static data and the
// user's equipment of the moment. The signed-in player's form is SpEquipmentWrapper.

#include <memory>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"

namespace game {

class ISharedModel;
struct SceneObject;

class IEquipmentWrapperReadonly {
 public:
  // One member of the battle numbers.
  using Selector = double BattleTypeParameters::*;

  virtual ~IEquipmentWrapperReadonly() = default;

  // The selected number of an object: its type's numbers; for a type with a player part the
  // equipped items' sum (the belt slot left out), or the hero level's number when that sum is
  // zero. LogicException "SceneObject not contains battle parameters" for a type with neither a
  // mob nor a building part (and without a row).
  virtual double Get(const SceneObject& sceneObject, Selector selector) const = 0;
};

class EquipmentWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IEquipmentWrapperReadonly {
 public:
  double Get(const SceneObject& sceneObject, Selector selector) const override;
  // The allowed movement speed of the object: the mounted transport type's speed for the user's
  // mounted player, else MovementSpeed * (1 + MovementSpeedBoost).
  double GetCurrentSpeed(const SceneObject& owner) const;

 protected:
  explicit EquipmentWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  // The numbers of the hero's current level; null when there are none.
  virtual std::shared_ptr<const BattleTypeParameters> HeroLevelParameters() const = 0;
};

}  // namespace game
