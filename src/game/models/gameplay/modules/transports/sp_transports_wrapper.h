#pragma once

// The signed-in player's transports, over the player's data.

#include <memory>
#include <optional>
#include <vector>

#include "core/models/events/event.h"
#include "game/models/gameplay/entity_id.h"

#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/modules/transports/transports_wrapper.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class IGameplayModelReadonly;
class SpInventoryWrapper;
struct SceneObject;

class SpTransportsWrapper final : public SpSharedWrapper<TransportsWrapper> {
 public:
  SpTransportsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData);

  // The wrapper of the transports' container, which it reads from the player's data at every
  // call; a child of this wrapper.
  SpInventoryWrapper* Inventory() const noexcept { return _inventory.get(); }

  // The transports changed. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"Transports.OnChanged"};

  const std::vector<std::shared_ptr<Transport>>& All() const override;
  bool IsMounted() const override;
  std::shared_ptr<Transport> MountedTransport() const override;
  // Sets the mounted transport; the undo puts the previous one back.
  UndoStatePtr<ISharedModel> Mount(int32_t id) const;
  // Clears the mounted transport; no undo record.
  void Dismount() const;

  // The transport kept in a stable object; null when the object is absent, not a building,
  // without a stable part, or when its transport is missing.
  std::shared_ptr<Transport> One(const SceneObject* sceneObject) const;

  // The transports with an activity part, in list order.
  std::vector<std::shared_ptr<Transport>> Active() const;
  // The energy of the active transports, and the sum of their types' maxima; a transport whose
  // type has no row (or no energy rules) counts 0 in the maxima.
  double TotalEnergy() const;
  double TotalMaxEnergy() const;
  // The energy cap of the transport's type; 0 without a row or energy rules.
  double MaxEnergyOf(const Transport& transport) const;
  // The transports standing at that scene, in list order.
  std::vector<std::shared_ptr<Transport>> At(EntityId owner, int32_t sceneId) const;
  // By id, or null (also for no id).
  std::shared_ptr<Transport> One(int32_t id) const;
  std::shared_ptr<Transport> One(std::optional<int32_t> id) const {
    return id ? One(*id) : nullptr;
  }

 private:
  std::shared_ptr<SpInventoryWrapper> _inventory;
};

}  // namespace game
