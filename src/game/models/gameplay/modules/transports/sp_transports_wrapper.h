#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class IGameplayModelReadonly;
class ISceneWrapperReadonly;
class ISpSceneWrapperReadonly;
class Vec2IntRef;
struct SceneObject;
struct UserTransportData;

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper>,
                                  public virtual ISpTransportsWrapperReadonly {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  // The wrapper of the transports' container, which it reads from the player's data at every
  // call; a child of this wrapper.
  SpInventoryWrapper* Inventory() const noexcept override { return _inventory.get(); }

  // The transports' part of the player's data; InvalidOperationException without it.
  UserTransportData& Data() const;

  const std::vector<std::shared_ptr<Transport>>& All() const override;
  bool IsMounted() const override;
  std::shared_ptr<Transport> MountedTransport() const override;
  // Sets the mounted transport; the undo puts the previous one back.
  UndoStatePtr<ISharedModel> Mount(int32_t id) const;
  // Clears the mounted transport; no undo record.
  void Dismount() const;

  // The transports of a type, in list order.
  std::vector<std::shared_ptr<Transport>> Of(TransportTypeId typeId) const override;
  bool Exists(int32_t id) const { return One(id) != nullptr; }
  // By id, or LogicException (code 0) "Transport with id '{0}' was not found.".
  Transport& Required(int32_t id) const override;

  // Takes NextTransportId as the transport's id and appends it; no event.
  // InvalidOperationException when that id is held already (a counter behind the list).
  void Add(const std::shared_ptr<Transport>& transport) const;
  // Removes the transport's storage from the container, then the transport; no event.
  void Remove(const Transport& transport) const;
  // Every transport standing at (owner, the current scene's id) stands at (owner, sceneId).
  UndoStatePtr<ISharedModel> MoveOut(const ISceneWrapperReadonly& currentScene, EntityId owner,
                                     int32_t sceneId) const;

  // The first stable object of the scene that keeps the transport; null when none.
  std::shared_ptr<SceneObject> Stable(const ISceneWrapperReadonly& scene,
                                      const Transport& transport) const;
  // Whether the transport's stable in the scene (or the object) has an upgrade finishing after
  // the model clock; false without one.
  bool IsBeingUpgraded(const ISceneWrapperReadonly& scene, const Transport& transport) const;
  bool IsBeingUpgraded(const SceneObject* sceneObject) const;

  // The transport for a trip between two map cells from the scene the hero stands at, or null
  // (the hero walks): one standing there that the map lets cover the way, whose stable is not
  // being upgraded, and that is active unless the scene is not the sector. The map's state
  // error outside a scene on the map.
  std::shared_ptr<Transport> Pick(const Vec2IntRef& from, const Vec2IntRef& to) const override;
  // Never in the sector; in a group only in its entrance scene; else yes.
  bool CanMountOn(const ISpSceneWrapperReadonly& scene) const override;
  // Whether the hero can reach the transport now: it stands where the hero is (inside or on the
  // map), or travels with the hero.
  bool CanReach(const Transport& transport) const override;

  // The transport kept in a stable object; null when the object is absent, not a building,
  // without a stable part, or when its transport is missing.
  std::shared_ptr<Transport> One(const SceneObject* sceneObject) const;

  // The transports with an activity part, in list order.
  std::vector<std::shared_ptr<Transport>> Active() const override;
  // The energy of the active transports, and the sum of their types' maxima; a transport whose
  // type has no row (or no energy rules) counts 0 in the maxima.
  double TotalEnergy() const override;
  double TotalMaxEnergy() const override;
  // The energy cap of the transport's type; 0 without a row or energy rules.
  double MaxEnergyOf(const Transport& transport) const;
  // The transports standing at that scene, in list order.
  std::vector<std::shared_ptr<Transport>> At(EntityId owner, int32_t sceneId) const override;
  std::shared_ptr<Transport> One(int32_t id) const override;
  using ISpTransportsWrapperReadonly::One;

 private:
  std::shared_ptr<SpInventoryWrapper> _inventory;
};

}  // namespace game
