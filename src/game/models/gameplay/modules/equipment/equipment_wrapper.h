#pragma once

// The battle numbers in force now for a user, as the rules shared with the server see them. It
// holds no data of its own: every answer is computed from the model, the static data and the
// user's equipment of the moment. The signed-in player's form is SpEquipmentWrapper.

#include <memory>
#include <optional>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/server_settings_service.h"

namespace game {

class ISharedModel;
class InventoryStorageWrapper;
struct SceneObject;
struct SceneObjectType;
struct StaticData;

class IEquipmentWrapperReadonly {
 public:
  // One member of the battle numbers.
  using Selector = double BattleTypeParameters::*;

  virtual ~IEquipmentWrapperReadonly() = default;

  // 1 for the current player sneaking outside battle; otherwise the owner's Accuracy.
  virtual double GetCurrentAccuracy(const SceneObject& owner) const = 0;
  // With separate attacks: 0 for the current player sneaking and against a facade part. Without
  // them: 1 for the current player sneaking outside battle against a target whose type is not a
  // building. Otherwise the owner's CriticalHitChance.
  virtual double GetCurrentCriticalHitChance(const SceneObject& owner,
                                             const SceneObject& target) const = 0;
  // With separate attacks: WallsAttack against a facade part, SneakAttack for the current player
  // sneaking outside battle, else Attack. Without them: Attack.
  virtual double GetAttack(const SceneObject& owner, const SceneObject& target) const = 0;
  // The selected number of an object: its type's numbers; for a type with a player part the
  // equipped items' sum (the belt slot left out), or the hero level's number when that sum is
  // zero. LogicException "SceneObject not contains battle parameters" for a type with neither a
  // mob nor a building part (and without a row).
  virtual double Get(const SceneObject& sceneObject, Selector selector) const = 0;
  // The selected number of the player (the player type's numbers, as Get gives them).
  virtual double GetPlayer(Selector selector) const = 0;
  // The player's `parameter` times one plus its `boost`.
  virtual double GetPlayer(Selector parameter, Selector boost) const = 0;

  // What the getters above look up for every number: the static data and the server's separate
  // attacks switch. A roll reads many numbers of one moment, so it looks them up once
  // (BeginHit) and hands them to the Hit forms, which answer as the getters do.
  struct HitLookup final {
    std::shared_ptr<const StaticData> Data;
    // The switch, looked up at the roll's first number it can change (an owner with a player
    // part, or a target that is a facade part) and kept for its others; the roll's thread only.
    // Empty until then: it changes no number of a mob's roll on anything else.
    mutable std::optional<bool> SeparateAttacks = std::nullopt;
    // The user's equipment storage, found at the roll's first player number and kept for its
    // others (a mob's roll never looks); the roll's thread only.
    mutable std::shared_ptr<InventoryStorageWrapper> Equipment = nullptr;
    mutable bool EquipmentFound = false;
  };
  virtual HitLookup BeginHit() const { return {}; }
  virtual double HitAccuracy(const HitLookup& /*lookup*/, const SceneObject& owner) const {
    return GetCurrentAccuracy(owner);
  }
  virtual double HitCriticalChance(const HitLookup& /*lookup*/, const SceneObject& owner,
                                   const SceneObject& target) const {
    return GetCurrentCriticalHitChance(owner, target);
  }
  virtual double HitAttack(const HitLookup& /*lookup*/, const SceneObject& owner,
                           const SceneObject& target) const {
    return GetAttack(owner, target);
  }
  virtual double HitNumber(const HitLookup& /*lookup*/, const SceneObject& sceneObject,
                           Selector selector) const {
    return Get(sceneObject, selector);
  }
};

class EquipmentWrapper : public GameplayWrapper<ISharedModel>,
                         public virtual IEquipmentWrapperReadonly {
 public:
  double GetCurrentAccuracy(const SceneObject& owner) const override;
  double GetCurrentCriticalHitChance(const SceneObject& owner,
                                     const SceneObject& target) const override;
  double GetAttack(const SceneObject& owner, const SceneObject& target) const override;
  double Get(const SceneObject& sceneObject, Selector selector) const override;
  double GetPlayer(Selector selector) const override;
  double GetPlayer(Selector parameter, Selector boost) const override;
  HitLookup BeginHit() const override;
  double HitAccuracy(const HitLookup& lookup, const SceneObject& owner) const override;
  double HitCriticalChance(const HitLookup& lookup, const SceneObject& owner,
                           const SceneObject& target) const override;
  double HitAttack(const HitLookup& lookup, const SceneObject& owner,
                   const SceneObject& target) const override;
  double HitNumber(const HitLookup& lookup, const SceneObject& sceneObject,
                   Selector selector) const override;
  // The allowed movement speed of the object: the mounted transport type's speed for the user's
  // mounted player, else MovementSpeed * (1 + MovementSpeedBoost).
  double GetCurrentSpeed(const SceneObject& owner) const;

 protected:
  explicit EquipmentWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  // The numbers of the hero's current level; null when there are none.
  virtual std::shared_ptr<const BattleTypeParameters> HeroLevelParameters() const = 0;

 private:
  // The numbers of a type: the type's own, or for a type with a player part the equipment's
  // aggregation over the hero level's numbers.
  double Get(const SceneObjectType& type, Selector selector) const;
  // The player's number: the sum over the equipped items (the belt slot left out), or the hero
  // level's number when that sum is zero.
  double PlayerValue(Selector selector) const;
  // The owner is the user's player and its hero sneaks; `outsideBattle` adds that no scene object
  // watches the hero.
  bool IsSneakingPlayer(const SceneObject& owner, bool outsideBattle) const;
  // The server's battle settings are present and switch separate attacks on.
  bool SeparateAttacksEnabled() const;
  // The switch as the roll of `owner` on `target` sees it: off without looking when it can change
  // none of their numbers, else the lookup's, looked up once.
  bool SeparateAttacksFor(const HitLookup& lookup, const SceneObject& owner,
                          const SceneObject& target) const;

  core::Dep<ServerSettingsService> _settings{ServiceHandle(), /*required=*/false};
};

}  // namespace game
